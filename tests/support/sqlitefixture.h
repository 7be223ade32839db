#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

// Fixtures and checks straight through SQLite's C API, independent of the code under test.
// Whatever SQLite refuses here fails the test that called the helper: a fixture that did not
// come about must not pass for one that did.
namespace SqliteFixture {

// Runs the statements, creating the file when missing; false when SQLite refuses them.
bool exec(const QString &file, const QString &sql);
// Every row of the query in an existing file, each value as QVariant (NULL as an invalid
// QVariant, integers as qint64, text as QString, blobs as QByteArray).
QList<QVariantList> rows(const QString &file, const QString &sql);
// What PRAGMA integrity_check finds in the file, one finding a line: "ok" for a sound file.
QString integrityCheck(const QString &file);
// Makes an SQLite file that SQLite itself refuses to write: the header's write version is raised.
void makeReadOnly(const QString &file);

// A transaction another program keeps open on the file until it is destroyed, then ends unfinished.
class OpenTransaction
{
public:
    OpenTransaction(const QString &file, const char *begin);
    ~OpenTransaction();
    OpenTransaction(const OpenTransaction &) = delete;
    OpenTransaction &operator=(const OpenTransaction &) = delete;

    bool held() const { return m_held; }
    // Runs more statements in the transaction: a COMMIT among them ends it, as the program would.
    bool exec(const QString &sql);

private:
    sqlite3 *m_db = nullptr;
    bool m_held = false;
};

// Reads the file, and so keeps anyone from committing a write.
class ReadLock : public OpenTransaction
{
public:
    explicit ReadLock(const QString &file) : OpenTransaction(file, "BEGIN; SELECT count(*) FROM sqlite_master") { }
};

// Counts the write locks that the connections opened while it lives ask for, whether they get them
// or not: meanwhile the default VFS is SQLite's own but for its locking, which counts. Every
// connection opened meanwhile must be closed before it goes.
class WriteLocks
{
public:
    WriteLocks();
    ~WriteLocks();
    WriteLocks(const WriteLocks &) = delete;
    WriteLocks &operator=(const WriteLocks &) = delete;

    int count() const;

private:
    sqlite3_vfs m_vfs;
};

} // namespace SqliteFixture
