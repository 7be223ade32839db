#pragma once

#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;
class SqliteDatabase;

// Column names with text values, in the order they were set.
using DatabaseRecord = QList<QPair<QString, QString>>;

// The rows of one select, read one at a time. Every value is read as text: an integer as its
// decimal digits, NULL as empty text. Edit, update and delete act on the table row the current
// record came from, also when the select did not list the key column.
class RecordSet
{
public:
    ~RecordSet();
    RecordSet(const RecordSet &) = delete;
    RecordSet &operator=(const RecordSet &) = delete;

    bool eof() const { return m_atEnd; }
    void moveNext();

    int columnIndex(const QString &name) const; // -1 when the select has no such column
    QString text(int column) const;
    QString field(const QString &name) const;
    // For reading many rows fast: the text as SQLite holds it, valid only until the next
    // moveNext, and the value as a 64-bit integer (SQLite's conversion; NULL gives 0).
    QByteArrayView utf8(int column) const;
    qint64 integer(int column) const;

    // Errors of these go to the connection's error flag and message.
    void edit();
    void setField(const QString &name, const QString &value);
    void update();
    void deleteRecord();

private:
    friend class SqliteDatabase;
    RecordSet(SqliteDatabase &db, sqlite3_stmt *statement, int firstColumn, QString table);
    bool checkEditable();

    SqliteDatabase &m_db;
    sqlite3_stmt *m_statement = nullptr;
    int m_firstColumn = 0;  // 1 when column 0 holds the row's rowid
    QString m_table;        // empty when the rows cannot be written back
    bool m_atEnd = false;
    bool m_editing = false;
    DatabaseRecord m_changes;
};

// One connection to an SQLite file. Errors are values: every operation sets the error flag and
// message of the connection, which describe the most recent operation.
class SqliteDatabase
{
public:
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    void setDatabaseFile(const QString &path) { m_path = path; }
    QString databaseFile() const { return m_path; }
    // Creates the missing folders and an empty database file; never changes an existing file.
    bool connect();

    std::unique_ptr<RecordSet> fieldSchema(const QString &table);
    std::unique_ptr<RecordSet> select(const QString &sql);
    void execute(const QString &sql);
    void insert(const QString &table, const DatabaseRecord &record);
    void commit();

    bool error() const { return m_error; }
    QString errorMessage() const { return m_errorMessage; }

private:
    friend class RecordSet;
    void setResult(int code);
    void setFailure(const QString &message);
    sqlite3_stmt *prepare(const QString &sql);
    bool write(const QString &sql, const QStringList &values, std::optional<qint64> rowid = {});

    QString m_path;
    sqlite3 *m_db = nullptr;
    bool m_error = false;
    QString m_errorMessage;
};

QString quotedIdentifier(const QString &name);
