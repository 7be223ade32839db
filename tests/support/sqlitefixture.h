#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Fixtures and checks straight through SQLite's C API, independent of the code under test.
namespace SqliteFixture {

// Runs the statements; false, with a warning, when SQLite reports an error.
bool exec(const QString &file, const QString &sql);
// Every row of the query, each value as QVariant (NULL as an invalid QVariant, integers as qint64,
// text as QString, blobs as QByteArray).
QList<QVariantList> rows(const QString &file, const QString &sql);
// Makes an SQLite file that SQLite itself refuses to write: the header's write version is raised.
void makeReadOnly(const QString &file);

} // namespace SqliteFixture
