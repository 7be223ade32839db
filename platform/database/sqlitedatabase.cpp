#include "platform/database/sqlitedatabase.h"

#include "platform/database/gatheringvfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// Pages a backup copies under one read lock: large enough to run at the speed of a file copy,
// small enough that the program's own writes wait for it only briefly.
constexpr int PagesPerStep = 4096;
// How long a backup keeps trying while other connections hold their locks.
constexpr int BusyPauseMs = 20;
constexpr int BusyPauses = 250;

// Sets the disk writing the file's pages without waiting for it.
void startWriteback(const QString &file)
{
    const int descriptor = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::close(descriptor);
}

// The copies that keep a database aside: the file, then its journals.
const QString KeptSuffixes[] = {QString(), QStringLiteral("-journal"), QStringLiteral("-wal")};

// Copies the bytes of a file into a new file of the same permissions, or into one it empties: 0,
// or the errno of the failure. A write that a full disk cut short tells why at the next one.
int copyBytes(const QByteArray &from, const QByteArray &to)
{
    const int source = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    struct stat status = {};
    if (source < 0 || fstat(source, &status) != 0) {
        const int error = errno;
        if (source >= 0)
            ::close(source);
        return error;
    }
    const int target = ::open(to.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, status.st_mode & 0777);
    ssize_t sent = target < 0 ? -1 : 1;
    while (sent > 0)
        sent = sendfile(target, source, nullptr, 1 << 30);
    const int error = sent < 0 ? errno : 0;
    ::close(source);
    if (target >= 0)
        ::close(target);
    return error;
}

// The file that SQLite writes for a database reached through a link, with its journals beside it:
// the one the link leads to.
QString linkedFile(const QString &file)
{
    const QString target = QFileInfo(file).canonicalFilePath();
    return target.isEmpty() ? file : target;
}

void removeWithJournals(const QString &file)
{
    for (const QString &suffix : KeptSuffixes)
        QFile::remove(file + suffix);
}

} // namespace

SqliteValue::SqliteValue(const sqlite3_value *value) : m_value(sqlite3_value_dup(value))
{
}

SqliteValue::~SqliteValue()
{
    sqlite3_value_free(m_value);
}

SqliteValue::SqliteValue(SqliteValue &&other) noexcept : m_value(std::exchange(other.m_value, nullptr))
{
}

SqliteValue &SqliteValue::operator=(SqliteValue &&other) noexcept
{
    std::swap(m_value, other.m_value);
    return *this;
}

bool SqliteValue::operator==(const SqliteValue &other) const
{
    // sqlite3_value_* may convert an unprotected value in place; these are our own duplicates.
    const int type = sqlite3_value_type(m_value);
    if (type != sqlite3_value_type(other.m_value))
        return false;
    switch (type) {
    case SQLITE_NULL: return true;
    case SQLITE_INTEGER: return sqlite3_value_int64(m_value) == sqlite3_value_int64(other.m_value);
    case SQLITE_FLOAT: {
        const double mine = sqlite3_value_double(m_value);
        const double theirs = sqlite3_value_double(other.m_value);
        return std::memcmp(&mine, &theirs, sizeof mine) == 0;
    }
    case SQLITE_TEXT: {
        const int size = sqlite3_value_bytes(m_value);
        return size == sqlite3_value_bytes(other.m_value)
            && std::memcmp(sqlite3_value_text(m_value), sqlite3_value_text(other.m_value), size_t(size)) == 0;
    }
    default: {
        const int size = sqlite3_value_bytes(m_value);
        return size == sqlite3_value_bytes(other.m_value)
            && (size == 0
                || std::memcmp(sqlite3_value_blob(m_value), sqlite3_value_blob(other.m_value), size_t(size)) == 0);
    }
    }
}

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
    std::swap(m_statement, other.m_statement);
    return *this;
}

void SqliteStatement::bind(int index, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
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

void SqliteStatement::bind(int index, const SqliteValue &value)
{
    sqlite3_bind_value(m_statement, index, value.handle());
}

int SqliteStatement::step()
{
    return m_statement ? sqlite3_step(m_statement) : SQLITE_MISUSE;
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_statement);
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
    return QByteArray(value, sqlite3_column_bytes(m_statement, column));
}

SqliteRow SqliteStatement::row(int firstColumn) const
{
    SqliteRow values;
    const int count = columnCount();
    for (int column = firstColumn; column < count; ++column)
        values.emplace_back(sqlite3_column_value(m_statement, column));
    return values;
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

bool SqliteDatabase::open(const QString &file, int busyTimeoutMs, const char *vfs)
{
    close();
    QDir().mkpath(QFileInfo(file).absolutePath());
    sqlite3 *db = nullptr;
    int code
        = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, busyTimeoutMs);
        // Opening is lazy: reading the schema is what tells an SQLite file from anything else.
        code = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    m_db = db;
    if (succeeded(code))
        return true;
    close();
    return false;
}

bool SqliteDatabase::openReadOnly(const QString &file, int busyTimeoutMs)
{
    return openExisting(QFile::encodeName(file), SQLITE_OPEN_READONLY, busyTimeoutMs);
}

bool SqliteDatabase::openToRead(const QString &file, int busyTimeoutMs)
{
    if (!openExisting(QFile::encodeName(file), SQLITE_OPEN_READWRITE, busyTimeoutMs))
        return false;
    // The last connection to close would otherwise write the log into the file.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return true;
}

bool SqliteDatabase::openImmutable(const QString &file)
{
    const QByteArray uri = "file:" + QFile::encodeName(file).toPercentEncoding("/") + "?immutable=1";
    return openExisting(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, 0);
}

bool SqliteDatabase::openExisting(const QByteArray &name, int flags, int busyTimeoutMs)
{
    close();
    int code = sqlite3_open_v2(name.constData(), &m_db, flags, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, busyTimeoutMs);
        code = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (succeeded(code))
        return true;
    close();
    return false;
}

bool SqliteDatabase::succeeded(int code)
{
    m_errorCode = code;
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) {
        m_errorMessage.clear();
        return true;
    }
    m_errorMessage = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code));
    return false;
}

SqliteStatement SqliteDatabase::prepare(QByteArrayView sql)
{
    if (!m_db) {
        failWith(SQLITE_MISUSE, QStringLiteral("not connected"));
        return {};
    }
    sqlite3_stmt *statement = nullptr;
    succeeded(sqlite3_prepare_v2(m_db, sql.data(), int(sql.size()), &statement, nullptr));
    return SqliteStatement(statement);
}

bool SqliteDatabase::execute(const char *sql)
{
    if (!m_db)
        return failWith(SQLITE_MISUSE, QStringLiteral("not connected"));
    return succeeded(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr));
}

bool SqliteDatabase::run(SqliteStatement &statement)
{
    if (!statement.isValid())
        return false;
    int code = SQLITE_ROW;
    while (code == SQLITE_ROW)
        code = statement.step();
    return succeeded(code);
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
    return m_db && !sqlite3_get_autocommit(m_db);
}

void SqliteDatabase::rollback()
{
    if (inTransaction())
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqliteDatabase::backup(sqlite3 *target, sqlite3 *source)
{
    sqlite3_backup *copy = sqlite3_backup_init(target, "main", source, "main");
    if (!copy)
        return failWith(sqlite3_extended_errcode(target), QString::fromUtf8(sqlite3_errmsg(target)));
    int code = SQLITE_OK;
    int pauses = 0;
    while (code == SQLITE_OK || ((code == SQLITE_BUSY || code == SQLITE_LOCKED) && pauses++ < BusyPauses)) {
        if (code != SQLITE_OK)
            sqlite3_sleep(BusyPauseMs);
        code = sqlite3_backup_step(copy, PagesPerStep);
    }
    // finish hands the failure of any step on to the target connection, with its message.
    sqlite3_backup_finish(copy);
    if (code == SQLITE_DONE)
        return succeeded(SQLITE_OK);
    return failWith(code, QString::fromUtf8(sqlite3_errmsg(target)));
}

bool SqliteDatabase::copyTo(const QString &file)
{
    if (!copyUnsynced(file))
        return false;
    const int error = syncFile(file);
    return error == 0 || failWith(SQLITE_IOERR_FSYNC, qt_error_string(error));
}

bool SqliteDatabase::copyAndCheck(const QString &file, const std::function<bool(SqliteDatabase &copy)> &amend)
{
    if (!copyUnsynced(file))
        return false;
    SqliteDatabase copy;
    if (!(amend ? copy.openAmended(file, amend) : copy.openReadOnly(file)))
        return takeFailure(copy);
    // The disk takes the copy in while the check reads it from memory; the sync then waits only for
    // what is left. On one thread, as a sync on a thread of its own competes with the check.
    startWriteback(file);
    if (!copy.quickCheck())
        return takeFailure(copy);
    copy.close();
    const int error = syncFile(file);
    return error == 0 || failWith(SQLITE_IOERR_FSYNC, qt_error_string(error));
}

bool SqliteDatabase::openAmended(const QString &file, const std::function<bool(SqliteDatabase &copy)> &amend)
{
    // A copy cut short is thrown away whole, so its amendment needs no journal.
    if (!openExisting(QFile::encodeName(file), SQLITE_OPEN_READWRITE, 0)
        || !execute("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN") || !amend(*this) || !execute("COMMIT"))
        return false;
    // What this connection reads next comes from the file, as for a connection of its own.
    sqlite3_db_release_memory(m_db);
    return true;
}

bool SqliteDatabase::copyUnsynced(const QString &file)
{
    // Out of WAL mode a database is its file alone, and a read lock keeps every writer from
    // committing: the file's bytes are then one consistent state, copied as fast as any file.
    SqliteStatement mode = prepare("PRAGMA journal_mode");
    if (mode.step() == SQLITE_ROW && mode.utf8(0) != "wal") {
        mode = {};
        const bool copied = execute("BEGIN; SELECT count(*) FROM sqlite_master") && copyFileBytes(file);
        rollback();
        return copied;
    }
    SqliteDatabase target;
    // A copy cut short is thrown away whole, so it needs no journal and no syncing page by page.
    // Written front to back, its pages are best gathered. Held alone, it needs no shared memory
    // while it is in WAL mode, which the gathering VFS does not offer.
    if (!target.open(file, 0, GatheringVfs::name())
        || !target.execute("PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF"))
        return takeFailure(target);
    // Pages read through a memory map are handed over without being copied once more.
    execute("PRAGMA mmap_size=1073741824");
    if (!backup(target.m_db, m_db))
        return false;
    // The copy of a database in WAL mode comes in WAL mode too, and whoever reads it would leave
    // its -wal and -shm files beside it; leaving WAL mode marks the file as one without.
    if (!target.execute("PRAGMA journal_mode=OFF"))
        return takeFailure(target);
    const int flushed = GatheringVfs::flush(target.m_db);
    return flushed == SQLITE_OK || failWith(flushed, QString::fromUtf8(sqlite3_errstr(flushed)));
}

bool SqliteDatabase::copyFileBytes(const QString &file)
{
    return copied(copyBytes(sqlite3_db_filename(m_db, "main"), QFile::encodeName(file)));
}

bool SqliteDatabase::copied(int error)
{
    return error == 0
        || failWith(
               SQLITE_IOERR,
               QStringLiteral("%1: %2").arg(QString::fromUtf8(sqlite3_errstr(SQLITE_IOERR)), qt_error_string(error)));
}

int SqliteDatabase::syncFile(const QString &file)
{
    const int descriptor = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    if (descriptor < 0)
        return errno;
    const int error = fsync(descriptor) == 0 ? 0 : errno;
    ::close(descriptor);
    return error;
}

bool SqliteDatabase::replaceKeepingCopy(const QString &file, const QString &source, const QString &keptAs)
{
    if (!keepCopy(file, keptAs))
        return false;
    if (replaceWith(source))
        return true;
    // The database is as it was: a copy that no message names only takes room, which a full disk
    // lacks, and each try would leave one more.
    removeWithJournals(keptAs);
    return false;
}

bool SqliteDatabase::replaceWith(const QString &file)
{
    SqliteDatabase source;
    if (!source.openReadOnly(file))
        return takeFailure(source);
    return backup(m_db, source.m_db);
}

bool SqliteDatabase::openReplacing(const QString &file, const QString &source, const QString &keptAs, int busyTimeoutMs)
{
    close();
    // Put in the place of a link, the copy would leave the damaged book where the link led.
    const QString book = linkedFile(file);
    const QString incoming = book + QStringLiteral(".restoring");
    QFile::remove(incoming);
    SqliteDatabase from;
    if (!from.openReadOnly(source) || !from.copyTo(incoming)) {
        QFile::remove(incoming);
        return takeFailure(from);
    }
    if (!setAside(book, keptAs)) {
        QFile::remove(incoming);
        return false;
    }
    if (::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(book).constData()) != 0) {
        const int error = errno;
        QFile::remove(incoming);
        return failWith(SQLITE_IOERR, qt_error_string(error));
    }
    // Makes the rename itself durable; without it a crash may bring the damaged file back.
    syncFile(QFileInfo(book).absolutePath());
    return open(file, busyTimeoutMs);
}

bool SqliteDatabase::keepCopy(const QString &file, const QString &keptAs)
{
    // Under the write lock no other program changes the file or its log while they are copied.
    if (!execute("BEGIN IMMEDIATE") && !isDamaged())
        return false;
    const bool copied = copyWithJournals(linkedFile(file), keptAs);
    rollback();
    return copied;
}

bool SqliteDatabase::copyWithJournals(const QString &file, const QString &keptAs)
{
    const auto failCopy = [&](int code, const QString &message) {
        removeWithJournals(keptAs);
        return failWith(code, message);
    };
    for (const QString &suffix : KeptSuffixes) {
        if (!QFileInfo::exists(file + suffix))
            continue;
        if (!copied(copyBytes(QFile::encodeName(file + suffix), QFile::encodeName(keptAs + suffix)))) {
            removeWithJournals(keptAs);
            return false;
        }
        if (const int error = syncFile(keptAs + suffix))
            return failCopy(SQLITE_IOERR_FSYNC, qt_error_string(error));
    }
    // The copy must outlast a crash right after the original is replaced.
    const int error = syncFile(QFileInfo(keptAs).absolutePath());
    return error == 0 || failCopy(SQLITE_IOERR_FSYNC, qt_error_string(error));
}

bool SqliteDatabase::setAside(const QString &file, const QString &keptAs)
{
    // The file itself is only read: until the rename replaces it, it is what the user has.
    if (!copyWithJournals(file, keptAs))
        return false;
    // A journal left beside the file would be played back into the copy that takes its place.
    for (const QString &suffix : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile journal(file + suffix);
        if (journal.exists() && !journal.remove())
            return failWith(SQLITE_IOERR, journal.errorString());
    }
    return true;
}

bool SqliteDatabase::takeFailure(const SqliteDatabase &other)
{
    return failWith(other.m_errorCode, other.m_errorMessage);
}

bool SqliteDatabase::failWith(int code, const QString &message)
{
    m_errorCode = code;
    m_errorMessage = message;
    return false;
}

bool SqliteDatabase::quickCheck()
{
    // Reading the pages through a memory map spares copying each of them once more.
    execute("PRAGMA mmap_size=1073741824");
    SqliteStatement pragma = prepare("PRAGMA quick_check");
    if (!pragma.isValid())
        return false;
    QStringList findings;
    int code = SQLITE_ROW;
    while ((code = pragma.step()) == SQLITE_ROW)
        findings << pragma.text(0);
    if (!succeeded(code))
        return false;
    return findings == QStringList{QStringLiteral("ok")} || failWith(SQLITE_CORRUPT, findings.join(QLatin1Char('\n')));
}

bool SqliteDatabase::hasMoved() const
{
    int moved = 0;
    return m_db && sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved;
}

bool SqliteDatabase::isBusy() const
{
    const int primary = m_errorCode & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool SqliteDatabase::isDamaged() const
{
    const int primary = m_errorCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}
