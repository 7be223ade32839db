#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement, finalized when it goes. Values are bound by position, counted from 1.
class SqliteStatement
{
public:
    SqliteStatement() = default;
    explicit SqliteStatement(sqlite3_stmt *statement) : m_statement(statement) {}
    ~SqliteStatement();
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool isValid() const { return m_statement != nullptr; }

    void bind(int index, const QString &text);
    void bind(int index, qint64 value);
    void bindNull(int index);

    // SQLITE_ROW while rows come, SQLITE_DONE at the end, an error code otherwise.
    int step();
    void reset();

    int columnCount() const;
    // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int type(int column) const;
    // The value as SQLite renders it in UTF-8 (a number as its decimal digits, NULL as nothing),
    // valid until the next step.
    QByteArrayView utf8(int column) const;
    QString text(int column) const { return QString::fromUtf8(utf8(column)); }
    qint64 integer(int column) const;
    double real(int column) const;
    QByteArray blob(int column) const;

private:
    sqlite3_stmt *m_statement = nullptr;
};

// One connection to an SQLite file, closed when it goes. Errors are values: each operation
// answers whether it worked, and errorMessage() describes the most recent failure.
class SqliteDatabase
{
public:
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    // Creates the missing folders and an empty database file; never changes an existing file.
    // The busy timeout is how long a statement waits for another program's lock.
    bool open(const QString &file, int busyTimeoutMs);
    // Opens an existing file only, read-only; for looking into copies.
    bool openReadOnly(const QString &file);
    bool isOpen() const { return m_db != nullptr; }
    void close();

    // An invalid statement when the text does not compile; errorMessage() tells why.
    SqliteStatement prepare(QByteArrayView sql);
    // Runs statements that return no rows.
    bool execute(const char *sql);
    // Steps a statement that returns no rows to its end.
    bool run(SqliteStatement &statement);
    // For a step that did not give SQLITE_ROW or SQLITE_DONE.
    bool fail(int code);

    qint64 lastInsertId() const;
    int changes() const;
    bool inTransaction() const;
    // Ends an open transaction without its changes; keeps the message of the failure that led here.
    void rollback();

    QString errorMessage() const { return m_errorMessage; }
    int errorCode() const { return m_errorCode; }
    sqlite3 *handle() const { return m_db; }

private:
    bool check(int code);

    sqlite3 *m_db = nullptr;
    QString m_errorMessage;
    int m_errorCode = 0;
};
