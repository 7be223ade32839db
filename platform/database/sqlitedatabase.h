#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

// One value as SQLite holds it, its type and bytes, kept after the statement that read it is gone.
class SqliteValue
{
public:
    explicit SqliteValue(const sqlite3_value *value);
    ~SqliteValue();
    SqliteValue(SqliteValue &&other) noexcept;
    SqliteValue &operator=(SqliteValue &&other) noexcept;
    SqliteValue(const SqliteValue &) = delete;
    SqliteValue &operator=(const SqliteValue &) = delete;

    // Same type and same bytes: 1 and 1.0, or a text and a blob of equal bytes, differ.
    bool operator==(const SqliteValue &other) const;
    bool operator!=(const SqliteValue &other) const { return !(*this == other); }

    const sqlite3_value *handle() const { return m_value; }

private:
    sqlite3_value *m_value = nullptr;
};

using SqliteRow = std::vector<SqliteValue>;

// One prepared statement, finalized when it goes. Values are bound by position, counted from 1.
class SqliteStatement
{
public:
    SqliteStatement() = default;
    explicit SqliteStatement(sqlite3_stmt *statement) : m_statement(statement) { }
    ~SqliteStatement();
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool isValid() const { return m_statement != nullptr; }

    void bind(int index, const QString &text);
    void bind(int index, qint64 value);
    void bindNull(int index);
    void bind(int index, const SqliteValue &value);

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
    // The current row's columns from firstColumn on, exactly as stored.
    SqliteRow row(int firstColumn = 0) const;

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
    // The busy timeout is how long a statement waits for another program's lock; vfs names an
    // SQLite VFS other than the default.
    bool open(const QString &file, int busyTimeoutMs, const char *vfs = nullptr);
    // Opens an existing file only, read-only; for looking into copies.
    bool openReadOnly(const QString &file, int busyTimeoutMs = 0);
    // Opens an existing file only, to read what another program writes: unlike a read-only
    // connection, the first read can take back what that program's crash left half-written.
    // Closing it leaves the file as it was.
    bool openToRead(const QString &file, int busyTimeoutMs);
    // The same for a file that nothing changes while it is open: no lock is taken, and no journal
    // or WAL file is looked for or left beside it.
    bool openImmutable(const QString &file);
    bool isOpen() const { return m_db != nullptr; }
    void close();

    // An invalid statement when the text does not compile; errorMessage() tells why.
    SqliteStatement prepare(QByteArrayView sql);
    // Runs statements that return no rows.
    bool execute(const char *sql);
    // Steps a statement that returns no rows to its end.
    bool run(SqliteStatement &statement);
    // Whether an SQLite result code means success; otherwise the failure is kept, with its message.
    bool succeeded(int code);

    qint64 lastInsertId() const;
    int changes() const;
    bool inTransaction() const;
    // Ends an open transaction without its changes; keeps the message of the failure that led here.
    void rollback();

    // Writes a copy of the whole database into a new file with SQLite's online backup API; the
    // copy holds one consistent state even while other connections write, and is a single file in
    // rollback-journal mode whatever the mode of this database. An existing file is overwritten.
    bool copyTo(const QString &file);
    // The same, then amend, when given, changes the copy, and PRAGMA quick_check of the copy: false,
    // with the check's findings, when the copy is damaged.
    bool copyAndCheck(const QString &file, const std::function<bool(SqliteDatabase &copy)> &amend = {});
    // Copies this database's file and its journals byte for byte to keptAs, synced, under the
    // write lock, then replaces the whole content with that of source in one transaction; the
    // copy is left only when the content was replaced. A file too damaged for SQLite to take the
    // lock is copied as it is.
    bool replaceKeepingCopy(const QString &file, const QString &source, const QString &keptAs);
    // For a file too damaged to open, which no transaction can replace: keeps the file and its
    // journals as keptAs, puts a copy of source in its place in one rename, and opens that.
    bool openReplacing(const QString &file, const QString &source, const QString &keptAs, int busyTimeoutMs);
    // PRAGMA quick_check: false, with SQLite's findings as the message, when the file is damaged.
    bool quickCheck();
    // Whether the file open is no longer the one its name names: another program renamed a file
    // over it, or moved or removed it. SQLite then refuses every write to it.
    bool hasMoved() const;
    // The last failure was SQLite finding the file damaged or not a database.
    bool isDamaged() const;
    // The last failure was another connection's lock, held longer than this one waited.
    bool isBusy() const;

    QString errorMessage() const { return m_errorMessage; }
    int errorCode() const { return m_errorCode; }
    sqlite3 *handle() const { return m_db; }

private:
    // Sets the failure and returns false.
    bool failWith(int code, const QString &message);
    bool takeFailure(const SqliteDatabase &other);
    // Whether a copy of a file's bytes that ended with this errno worked; else its failure is kept.
    bool copied(int error);
    // The whole content of this database replaced with that of file, in one transaction.
    bool replaceWith(const QString &file);
    // The file and its journals copied to keptAs under the write lock.
    bool keepCopy(const QString &file, const QString &keptAs);
    // Copies the file and its journals to keptAs, then removes the journals.
    bool setAside(const QString &file, const QString &keptAs);
    bool openExisting(const QByteArray &name, int flags, int busyTimeoutMs);
    // The file and its journals copied byte for byte to keptAs and synced; nothing of the copy is
    // left when it fails.
    bool copyWithJournals(const QString &file, const QString &keptAs);
    bool copyUnsynced(const QString &file);
    // Opens a copy just written and makes amend's changes to it in one transaction; the pages read
    // after come from the file.
    bool openAmended(const QString &file, const std::function<bool(SqliteDatabase &copy)> &amend);
    // This database's file copied as it is into a new file.
    bool copyFileBytes(const QString &file);
    // fsync of a file or folder: 0, or the errno of the failure.
    static int syncFile(const QString &file);
    // Pages from source to target until done, waiting out other connections' locks.
    bool backup(sqlite3 *target, sqlite3 *source);

    sqlite3 *m_db = nullptr;
    QString m_errorMessage;
    int m_errorCode = 0;
};
