#pragma once

#include "store/sqliterecipestore.h"
#include "support/sqlitefixture.h"

#include <QFile>
#include <QString>

// A recipe database of 40 recipes in one category, about three to a page, in which a page halfway
// through the table is overwritten with noise: SQLite reads the recipes before that page, then
// reports the file malformed.
inline bool makeDamagedDatabase(const QString &file)
{
    if (!SqliteFixture::exec(file,
                             QLatin1String(SqliteRecipeStore::CreateItemsTable)
                                 + QStringLiteral(";WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                                                  "WHERE i<40) INSERT INTO Items(category,name,preparation) "
                                                  "SELECT 'Alcoholic', 'Recipe '||i, zeroblob(1000) FROM n")))
        return false;
    QFile database(file);
    if (!database.open(QIODevice::ReadWrite))
        return false;
    constexpr qint64 PageSize = 4096;
    const qint64 middlePage = database.size() / PageSize / 2;
    return database.seek(middlePage * PageSize) && database.write(QByteArray(PageSize, '\xa5')) == PageSize;
}
