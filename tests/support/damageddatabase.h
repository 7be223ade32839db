#pragma once

#include "store/sqliterecipestore.h"
#include "support/sqlitefixture.h"

#include <QFile>
#include <QString>

// A recipe database of 40 recipes in one category, 'Recipe 1' to 'Recipe 40', about three to a page.
inline bool makeFortyRecipeDatabase(const QString &file)
{
    return SqliteFixture::exec(file,
                               QLatin1String(SqliteRecipeStore::CreateItemsTable)
                                   + QStringLiteral(";WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                                                    "WHERE i<40) INSERT INTO Items(category,name,preparation) "
                                                    "SELECT 'Alcoholic', 'Recipe '||i, zeroblob(1000) FROM n"));
}

// Overwrites a page halfway through the file with noise: SQLite reads the recipes before that page,
// then reports the file malformed. The header's change counter moves on, as any writer's does, so
// that a connection already open reads the file again instead of its cache.
inline bool damageMiddlePage(const QString &file)
{
    QFile database(file);
    if (!database.open(QIODevice::ReadWrite))
        return false;
    constexpr qint64 PageSize = 4096;
    constexpr qint64 ChangeCounterAt = 24;
    const qint64 middlePage = database.size() / PageSize / 2;
    if (!database.seek(middlePage * PageSize) || database.write(QByteArray(PageSize, '\xa5')) != PageSize)
        return false;
    QByteArray counter(4, '\0');
    if (!database.seek(ChangeCounterAt) || database.read(counter.data(), 4) != 4)
        return false;
    counter[3] = char(counter[3] + 1);
    return database.seek(ChangeCounterAt) && database.write(counter) == 4;
}

inline bool makeDamagedDatabase(const QString &file)
{
    return makeFortyRecipeDatabase(file) && damageMiddlePage(file);
}
