#include "support/sqlitefixture.h"

#include <QFile>
#include <QTest>

#include <sqlite3.h>

namespace SqliteFixture {

namespace {

sqlite3 *open(const QString &file)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK) {
        qWarning("cannot open %s: %s", qPrintable(file), sqlite3_errmsg(db));
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

} // namespace

bool exec(const QString &file, const QString &sql)
{
    sqlite3 *db = open(file);
    if (!db)
        return false;
    char *error = nullptr;
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        qWarning("fixture SQL failed: %s", error);
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

QList<QVariantList> rows(const QString &file, const QString &sql)
{
    QList<QVariantList> result;
    sqlite3 *db = open(file);
    if (!db)
        return result;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        qWarning("fixture query failed: %s", sqlite3_errmsg(db));
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        QVariantList row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_NULL: row << QVariant(); break;
            case SQLITE_INTEGER: row << QVariant(qint64(sqlite3_column_int64(statement, i))); break;
            case SQLITE_FLOAT: row << sqlite3_column_double(statement, i); break;
            case SQLITE_BLOB:
                row << QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, i)),
                                  sqlite3_column_bytes(statement, i));
                break;
            default:
                row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i)),
                                         sqlite3_column_bytes(statement, i));
            }
        }
        result << row;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

void makeReadOnly(const QString &file)
{
    QFile database(file);
    QVERIFY(database.open(QIODevice::ReadWrite));
    // Bytes 18 and 19 hold the file format's write and read versions; a write version SQLite does
    // not know makes it open the file read-only, whoever the user is (tests may run as root).
    QVERIFY(database.seek(18));
    QCOMPARE(database.write(QByteArray("\x03\x01", 2)), qint64(2));
}

ReadLock::ReadLock(const QString &file) : m_db(open(file))
{
    m_held = m_db && sqlite3_exec(m_db, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
}

ReadLock::~ReadLock()
{
    sqlite3_close(m_db); // ends the transaction, and the lock with it
}

} // namespace SqliteFixture
