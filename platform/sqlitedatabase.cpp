/*
 * Wraps the SQLite C interface in two owning classes: SqliteStatement finalizes its prepared
 * statement, and SqliteDatabase closes its connection. Both are moved or destroyed rather than
 * copied. Every database result that matters passes through check(), which records the code and
 * message reported by errorCode() and errorMessage(). check() counts SQLITE_ROW and SQLITE_DONE as
 * success. Statements come from prepare() on an open connection and are stepped either by the
 * caller or by run().
 */
#include "platform/sqlitedatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <utility>

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr))
{
}

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept
{
    // Swapping hands the statement this held to other, which finalizes it when it goes.
    std::swap(m_statement, other.m_statement);
    return *this;
}

void SqliteStatement::bind(int index, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since the QByteArray is freed when this
    // returns.
    sqlite3_bind_text64(m_statement, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}

void SqliteStatement::bind(int index, qint64 value)
{
    sqlite3_bind_int64(m_statement, index, value);
}

void SqliteStatement::bindNull(int index)
{
    sqlite3_bind_null(m_statement, index);
}

int SqliteStatement::step()
{
    // A default statement, or one whose prepare failed, answers SQLITE_MISUSE instead of passing
    // null to SQLite.
    return m_statement ? sqlite3_step(m_statement) : SQLITE_MISUSE;
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_statement);
    // Bindings are cleared too, so a reused statement starts with every parameter NULL.
    sqlite3_clear_bindings(m_statement);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

int SqliteStatement::type(int column) const
{
    return sqlite3_column_type(m_statement, column);
}

QByteArrayView SqliteStatement::utf8(int column) const
{
    // Renders integers and reals as their decimal text; NULL gives nullptr.
    const auto *value = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QByteArrayView(value, value ? sqlite3_column_bytes(m_statement, column) : 0);
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double SqliteStatement::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

QByteArray SqliteStatement::blob(int column) const
{
    const auto *value = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
    // A NULL value and a zero-length blob both give an empty array.
    return QByteArray(value, sqlite3_column_bytes(m_statement, column));
}

SqliteDatabase::~SqliteDatabase()
{
    close();
}

void SqliteDatabase::close()
{
    // close_v2 waits for statements that are still open instead of failing.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool SqliteDatabase::open(const QString &file, int busyTimeoutMs)
{
    close();
    QDir().mkpath(QFileInfo(file).absolutePath());
    sqlite3 *db = nullptr;
    int code = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                               nullptr);
    if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, busyTimeoutMs);
        // Opening is lazy: reading the schema is what tells an SQLite file from anything else.
        code = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    // Kept even when opening failed, because SQLite usually returns a handle then; check() reads
    // the failure's message from it before close() frees it.
    m_db = db;
    if (check(code))
        return true;
    close();
    return false;
}

bool SqliteDatabase::openReadOnly(const QString &file)
{
    close();
    int code = sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (check(code))
        return true;
    close();
    return false;
}

bool SqliteDatabase::check(int code)
{
    m_errorCode = code;
    // SQLITE_ROW and SQLITE_DONE are step results rather than failures, so they clear the last
    // message.
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) {
        m_errorMessage.clear();
        return true;
    }
    // Without a connection, only the code's generic text is available.
    m_errorMessage = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code));
    return false;
}

bool SqliteDatabase::fail(int code)
{
    return check(code);
}

SqliteStatement SqliteDatabase::prepare(QByteArrayView sql)
{
    if (!m_db) {
        m_errorCode = SQLITE_MISUSE;
        m_errorMessage = QStringLiteral("not connected");
        // With no connection, the failure is recorded directly and an invalid statement is
        // returned.
        return {};
    }
    sqlite3_stmt *statement = nullptr;
    check(sqlite3_prepare_v2(m_db, sql.data(), int(sql.size()), &statement, nullptr));
    // After a failed prepare, statement stays null, so the returned object is invalid.
    return SqliteStatement(statement);
}

bool SqliteDatabase::execute(const char *sql)
{
    if (!m_db) {
        m_errorCode = SQLITE_MISUSE;
        m_errorMessage = QStringLiteral("not connected");
        return false;
    }
    return check(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr));
}

bool SqliteDatabase::run(SqliteStatement &statement)
{
    if (!statement.isValid())
        return false;
    int code = SQLITE_ROW;
    while (code == SQLITE_ROW)
        code = statement.step();
    return check(code);
}

qint64 SqliteDatabase::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int SqliteDatabase::changes() const
{
    return sqlite3_changes(m_db);
}

bool SqliteDatabase::inTransaction() const
{
    // SQLite leaves autocommit mode while a transaction is open.
    return m_db && !sqlite3_get_autocommit(m_db);
}

void SqliteDatabase::rollback()
{
    if (inTransaction())
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}
