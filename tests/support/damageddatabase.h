#pragma once

#include "store/sqliterecipestore.h"
#include "support/sqlitefixture.h"

#include <QFile>
#include <QFileInfo>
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

// Overwrites the page of that number, counted from 1 as SQLite does, with noise: SQLite reads the
// recipes on other pages, then reports the file malformed. The header's change counter moves on,
// as any writer's does, so that a connection already open reads the file again instead of its cache.
inline bool damagePage(const QString &file, qint64 number)
{
    QFile database(file);
    if (!database.open(QIODevice::ReadWrite))
        return false;
    constexpr qint64 PageSize = 4096;
    constexpr qint64 ChangeCounterAt = 24;
    if (!database.seek((number - 1) * PageSize) || database.write(QByteArray(PageSize, '\xa5')) != PageSize)
        return false;
    QByteArray counter(4, '\0');
    if (!database.seek(ChangeCounterAt) || database.read(counter.data(), 4) != 4)
        return false;
    counter[3] = char(counter[3] + 1);
    return database.seek(ChangeCounterAt) && database.write(counter) == 4;
}

// A page halfway through the file.
inline bool damageMiddlePage(const QString &file)
{
    constexpr qint64 PageSize = 4096;
    return damagePage(file, QFileInfo(file).size() / PageSize / 2 + 1);
}

inline bool makeDamagedDatabase(const QString &file)
{
    return makeFortyRecipeDatabase(file) && damageMiddlePage(file);
}
