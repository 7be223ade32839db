#include "platform/sqlitedatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

namespace {

// Long enough to outlast another program's short write, short enough that a stuck lock
// becomes a message instead of a frozen window.
constexpr int BusyTimeoutMs = 5000;

// A plain single-table select can carry the rowid of each row in a hidden first column, so that
// its rows can be written back even when the key column was not selected.
std::optional<QString> withRowid(const QString &sql)
{
    static const QRegularExpression plainSelect(QStringLiteral("^\\s*SELECT\\s+(?!DISTINCT\\b|ALL\\b)"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = plainSelect.match(sql);
    if (!match.hasMatch())
        return std::nullopt;
    return QStringLiteral("SELECT rowid, ") + sql.mid(match.capturedEnd());
}

// The table every column of the statement comes from, or empty text when they do not all come
// straight from one table.
QString sourceTable(sqlite3_stmt *statement)
{
    const int columns = sqlite3_column_count(statement);
    QString table;
    for (int i = 0; i < columns; ++i) {
        const char *name = sqlite3_column_table_name(statement, i);
        const char *database = sqlite3_column_database_name(statement, i);
        if (!name || !database || qstrcmp(database, "main") != 0)
            return {};
        const QString current = QString::fromUtf8(name);
        if (!table.isEmpty() && current.compare(table, Qt::CaseInsensitive) != 0)
            return {};
        table = current;
    }
    return table;
}

} // namespace

QString quotedIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// ---- RecordSet ----

RecordSet::RecordSet(SqliteDatabase &db, sqlite3_stmt *statement, int firstColumn, QString table)
    : m_db(db), m_statement(statement), m_firstColumn(firstColumn), m_table(std::move(table))
{
}

RecordSet::~RecordSet()
{
    sqlite3_finalize(m_statement);
}

void RecordSet::moveNext()
{
    m_editing = false;
    m_changes.clear();
    if (m_atEnd)
        return;
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return;
    m_atEnd = true;
    m_db.setResult(code == SQLITE_DONE ? SQLITE_OK : code);
}

int RecordSet::columnIndex(const QString &name) const
{
    const int columns = sqlite3_column_count(m_statement);
    for (int i = m_firstColumn; i < columns; ++i) {
        if (name.compare(QString::fromUtf8(sqlite3_column_name(m_statement, i)), Qt::CaseInsensitive) == 0)
            return i - m_firstColumn;
    }
    return -1;
}

QString RecordSet::text(int column) const
{
    return QString::fromUtf8(utf8(column));
}

QByteArrayView RecordSet::utf8(int column) const
{
    if (m_atEnd || column < 0)
        return {};
    const int index = column + m_firstColumn;
    // sqlite3_column_text renders integers and reals as their decimal text; NULL gives nullptr.
    const auto *value = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, index));
    return QByteArrayView(value, value ? sqlite3_column_bytes(m_statement, index) : 0);
}

qint64 RecordSet::integer(int column) const
{
    if (m_atEnd || column < 0)
        return 0;
    return sqlite3_column_int64(m_statement, column + m_firstColumn);
}

QString RecordSet::field(const QString &name) const
{
    for (const auto &change : m_changes) {
        if (change.first.compare(name, Qt::CaseInsensitive) == 0)
            return change.second;
    }
    return text(columnIndex(name));
}

bool RecordSet::checkEditable()
{
    if (m_atEnd) {
        m_db.setFailure(QStringLiteral("no current record"));
        return false;
    }
    if (m_table.isEmpty()) {
        m_db.setFailure(QStringLiteral("these records cannot be changed"));
        return false;
    }
    return true;
}

void RecordSet::edit()
{
    m_changes.clear();
    m_editing = checkEditable();
    if (m_editing)
        m_db.setResult(SQLITE_OK);
}

void RecordSet::setField(const QString &name, const QString &value)
{
    for (auto &change : m_changes) {
        if (change.first.compare(name, Qt::CaseInsensitive) == 0) {
            change.second = value;
            return;
        }
    }
    m_changes.append({name, value});
}

void RecordSet::update()
{
    if (!m_editing) {
        m_db.setFailure(QStringLiteral("the record is not in edit mode"));
        return;
    }
    if (!checkEditable())
        return;
    m_editing = false;
    if (m_changes.isEmpty()) {
        m_db.setResult(SQLITE_OK);
        return;
    }
    QStringList assignments;
    QStringList values;
    for (const auto &change : std::as_const(m_changes)) {
        assignments << quotedIdentifier(change.first) + QStringLiteral("=?");
        values << change.second;
    }
    m_db.write(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?")
                   .arg(quotedIdentifier(m_table), assignments.join(QLatin1Char(','))),
               values, sqlite3_column_int64(m_statement, 0));
}

void RecordSet::deleteRecord()
{
    if (!checkEditable())
        return;
    m_editing = false;
    m_db.write(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quotedIdentifier(m_table)), {},
               sqlite3_column_int64(m_statement, 0));
}

// ---- SqliteDatabase ----

SqliteDatabase::~SqliteDatabase()
{
    // close_v2 waits for record sets that are still open instead of failing.
    sqlite3_close_v2(m_db);
}

bool SqliteDatabase::connect()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    sqlite3 *db = nullptr;
    int code = sqlite3_open_v2(QFile::encodeName(m_path).constData(), &db,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, BusyTimeoutMs);
        // Opening is lazy: reading the schema is what tells an SQLite file from anything else.
        code = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (code != SQLITE_OK) {
        setFailure(db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code)));
        sqlite3_close_v2(db);
        return false;
    }
    m_db = db;
    setResult(SQLITE_OK);
    return true;
}

void SqliteDatabase::setResult(int code)
{
    m_error = code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE;
    m_errorMessage = m_error ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
}

void SqliteDatabase::setFailure(const QString &message)
{
    m_error = true;
    m_errorMessage = message;
}

sqlite3_stmt *SqliteDatabase::prepare(const QString &sql)
{
    if (!m_db) {
        setFailure(QStringLiteral("not connected"));
        return nullptr;
    }
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    const int code = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &statement, nullptr);
    setResult(code);
    return statement;
}

std::unique_ptr<RecordSet> SqliteDatabase::fieldSchema(const QString &table)
{
    return select(QStringLiteral("PRAGMA table_info(%1)").arg(quotedIdentifier(table)));
}

std::unique_ptr<RecordSet> SqliteDatabase::select(const QString &sql)
{
    sqlite3_stmt *statement = prepare(sql);
    if (!statement)
        return nullptr;
    int firstColumn = 0;
    QString table = sourceTable(statement);
    if (const auto keyed = withRowid(sql); keyed && !table.isEmpty()) {
        sqlite3_stmt *withKey = nullptr;
        const QByteArray text = keyed->toUtf8();
        if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &withKey, nullptr) == SQLITE_OK
            && withKey && sqlite3_column_count(withKey) == sqlite3_column_count(statement) + 1) {
            sqlite3_finalize(statement);
            statement = withKey;
            firstColumn = 1;
        } else {
            sqlite3_finalize(withKey);
        }
    }
    if (firstColumn == 0)
        table.clear();
    std::unique_ptr<RecordSet> records(new RecordSet(*this, statement, firstColumn, table));
    const int code = sqlite3_step(statement);
    if (code != SQLITE_ROW && code != SQLITE_DONE) {
        setResult(code);
        return nullptr;
    }
    records->m_atEnd = code == SQLITE_DONE;
    setResult(SQLITE_OK);
    return records;
}

void SqliteDatabase::execute(const QString &sql)
{
    if (!m_db) {
        setFailure(QStringLiteral("not connected"));
        return;
    }
    setResult(sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr));
}

void SqliteDatabase::insert(const QString &table, const DatabaseRecord &record)
{
    QStringList columns;
    QStringList marks;
    QStringList values;
    for (const auto &column : record) {
        columns << quotedIdentifier(column.first);
        marks << QStringLiteral("?");
        values << column.second;
    }
    const QString sql = record.isEmpty()
        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedIdentifier(table))
        : QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
              .arg(quotedIdentifier(table), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    write(sql, values);
}

// Changes wait in a transaction until commit, so that a crash never keeps half an operation.
// A write that fails inside a transaction it opened itself rolls that transaction back.
bool SqliteDatabase::write(const QString &sql, const QStringList &values, std::optional<qint64> rowid)
{
    if (!m_db) {
        setFailure(QStringLiteral("not connected"));
        return false;
    }
    const bool began = sqlite3_get_autocommit(m_db);
    if (began && sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        setResult(sqlite3_errcode(m_db));
        return false;
    }
    sqlite3_stmt *statement = prepare(sql);
    int code = sqlite3_errcode(m_db);
    if (statement) {
        int index = 1;
        for (const QString &value : values) {
            const QByteArray text = value.toUtf8();
            sqlite3_bind_text(statement, index++, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        if (rowid)
            sqlite3_bind_int64(statement, index, *rowid);
        code = sqlite3_step(statement);
        if (code == SQLITE_DONE)
            code = SQLITE_OK;
    }
    setResult(code);
    sqlite3_finalize(statement);
    if (m_error && began && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return !m_error;
}

void SqliteDatabase::commit()
{
    if (!m_db) {
        setFailure(QStringLiteral("not connected"));
        return;
    }
    if (sqlite3_get_autocommit(m_db)) {
        setResult(SQLITE_OK);
        return;
    }
    setResult(sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr));
    // A commit that cannot finish is undone, so what the program shows afterwards is what is stored.
    if (m_error && !sqlite3_get_autocommit(m_db)) {
        const QString message = m_errorMessage;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        setFailure(message);
    }
}
