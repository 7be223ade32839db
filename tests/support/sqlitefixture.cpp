#include "support/sqlitefixture.h"

#include <QFile>
#include <QTest>

#include <sqlite3.h>

namespace SqliteFixture {

namespace {

// Fails the running test, with SQLite's own words, when ok is false.
bool verify(bool ok, sqlite3 *db, const QString &what)
{
    if (!ok) {
        const QString message = what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    }
    return ok;
}

sqlite3 *open(const QString &file, int flags)
{
    sqlite3 *db = nullptr;
    const int code = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, flags, nullptr);
    if (!verify(code == SQLITE_OK, db, QStringLiteral("cannot open ") + file)) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

QVariant value(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: return qint64(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                          sqlite3_column_bytes(statement, column));
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                                 sqlite3_column_bytes(statement, column));
    }
}

} // namespace

bool exec(const QString &file, const QString &sql)
{
    sqlite3 *db = open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db)
        return false;
    const int code = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    const bool ok = verify(code == SQLITE_OK, db, QStringLiteral("fixture SQL failed: ") + sql.left(200));
    sqlite3_close(db);
    return ok;
}

QList<QVariantList> rows(const QString &file, const QString &sql)
{
    QList<QVariantList> result;
    sqlite3 *db = open(file, SQLITE_OPEN_READWRITE);
    if (!db)
        return result;
    sqlite3_stmt *statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            QVariantList row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                row << value(statement, column);
            result << row;
        }
    }
    if (!verify(code == SQLITE_DONE, db, QStringLiteral("fixture query failed: ") + sql.left(200)))
        result.clear();
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

QString integrityCheck(const QString &file)
{
    QStringList findings;
    for (const QVariantList &row : rows(file, QStringLiteral("PRAGMA integrity_check")))
        findings << row.value(0).toString();
    return findings.join(QLatin1Char('\n'));
}

void makeReadOnly(const QString &file)
{
    QFile database(file);
    QVERIFY2(database.open(QIODevice::ReadWrite), qPrintable(database.errorString()));
    // Bytes 18 and 19 hold the file format's write and read versions; a write version SQLite does
    // not know makes it open the file read-only, whoever the user is (tests may run as root).
    QVERIFY(database.seek(18));
    QCOMPARE(database.write(QByteArray("\x03\x01", 2)), qint64(2));
}

OpenTransaction::OpenTransaction(const QString &file, const char *begin) : m_db(open(file, SQLITE_OPEN_READWRITE))
{
    m_held = m_db
        && verify(sqlite3_exec(m_db, begin, nullptr, nullptr, nullptr) == SQLITE_OK, m_db,
                  QStringLiteral("cannot begin a transaction"));
}

bool OpenTransaction::exec(const QString &sql)
{
    return verify(sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK, m_db,
                  QStringLiteral("the transaction's statements failed: ") + sql);
}

OpenTransaction::~OpenTransaction()
{
    sqlite3_close(m_db); // ends the transaction, and its lock with it
}

namespace {

// The one WriteLocks alive: SQLite hands a file's methods no context of their own.
sqlite3_vfs *countedVfs = nullptr;
sqlite3_io_methods countingMethods;
int (*ownLock)(sqlite3_file *, int) = nullptr;
int writeLocks = 0;

int countingLock(sqlite3_file *file, int level)
{
    if (level >= SQLITE_LOCK_RESERVED)
        ++writeLocks;
    return ownLock(file, level);
}

// Opens the file as the default VFS does, then gives it methods that are the same but count its locks.
int countingOpen(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    const int code = countedVfs->xOpen(countedVfs, name, file, flags, outFlags);
    if (code != SQLITE_OK || !file->pMethods)
        return code;
    if (!ownLock) {
        countingMethods = *file->pMethods;
        ownLock = countingMethods.xLock;
        countingMethods.xLock = countingLock;
    }
    // The default VFS gives every file of a database the same methods.
    if (file->pMethods->xLock == ownLock)
        file->pMethods = &countingMethods;
    return code;
}

} // namespace

WriteLocks::WriteLocks() : m_vfs(*sqlite3_vfs_find(nullptr))
{
    countedVfs = sqlite3_vfs_find(nullptr);
    writeLocks = 0;
    m_vfs.zName = "brewlio-write-locks";
    m_vfs.xOpen = countingOpen;
    QCOMPARE(sqlite3_vfs_register(&m_vfs, 1), SQLITE_OK);
}

WriteLocks::~WriteLocks()
{
    sqlite3_vfs_unregister(&m_vfs);
    sqlite3_vfs_register(countedVfs, 1);
}

int WriteLocks::count() const
{
    return writeLocks;
}

} // namespace SqliteFixture
