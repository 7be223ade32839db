#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;

// Fixtures and checks straight through SQLite's C API, independent of the code under test.
namespace SqliteFixture {

// Runs the statements; false, with a warning, when SQLite reports an error.
bool exec(const QString &file, const QString &sql);
// Every row of the query, each value as QVariant (NULL as an invalid QVariant, integers as qint64,
// text as QString, blobs as QByteArray).
QList<QVariantList> rows(const QString &file, const QString &sql);
// Makes an SQLite file that SQLite itself refuses to write: the header's write version is raised.
void makeReadOnly(const QString &file);

// Reads the file in an open transaction, as another program might, and so keeps anyone from
// committing a write until it is destroyed.
class ReadLock
{
public:
    explicit ReadLock(const QString &file);
    ~ReadLock();
    ReadLock(const ReadLock &) = delete;
    ReadLock &operator=(const ReadLock &) = delete;

    bool held() const { return m_held; }

private:
    sqlite3 *m_db = nullptr;
    bool m_held = false;
};

} // namespace SqliteFixture
