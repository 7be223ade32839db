#pragma once

#include "store/recipe.h"
#include "store/sqliterecipestore.h"
#include "support/sqlitefixture.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <limits>

// Items as another program may have written it: NULLs, numbers and blobs where text belongs, a
// text of several megabytes, emoji and right-to-left text, ids at both ends of 64 bits, and
// categories that differ from ours only in letter case.
namespace OddRecipes {

struct Recipe
{
    const char *tag;
    qint64 id;
    QStringList texts; // category, preparation, ingredients, name, yield: as the program reads them
};

inline const QStringList Columns{QStringLiteral("category"), QStringLiteral("preparation"),
                                 QStringLiteral("ingredients"), QStringLiteral("name"), QStringLiteral("yield")};

using StoredFields = ::Recipe;
// The fields of a recipe in the order of Columns.
inline QString StoredFields::*const Fields[] = {&StoredFields::category, &StoredFields::preparation,
                                                &StoredFields::ingredients, &StoredFields::name, &StoredFields::yield};

inline QString sql()
{
    return QLatin1String(SqliteRecipeStore::CreateItemsTable)
        + QStringLiteral(
               ";"
               "INSERT INTO Items(id, date, category, preparation, ingredients, name, yield) VALUES"
               " (9223372036854775807, NULL, 'Alcoholic', 'Shake', 'Ice', 'Largest id', '1'),"
               " (-9223372036854775808, '2024-02-30', 'Non-Alcoholic', 'Stir', 'Milk', 'Smallest id', '1'),"
               " (1, NULL, 'Non-Alcoholic', NULL, NULL, NULL, NULL),"
               " (2, 20240101, 'Non-Alcoholic', 2.5, -7, 42, 9007199254740993),"
               " (3, x'ff', 'Alcoholic', x'', x'00ff', x'4c61747465', x'32'),"
               " (4, NULL, 'Non-Alcoholic', replace(hex(zeroblob(1000000)), '00', 'ü☕'), 'Beans', 'Big', '1'),"
               " (5, NULL, 'Alcoholic', 'اخلط ببطء', 'קפה', '☕🍹 Café \u202Eolleh', '٢'),"
               " (6, NULL, 'alcoholic', 'a', 'b', 'lower case', 'd'),"
               " (7, NULL, 'NON-ALCOHOLIC', 'a', 'b', 'capitals', 'd'),"
               " (8, NULL, NULL, 'a', 'b', 'no category', 'd')");
}

inline QList<Recipe> recipes()
{
    return {
        {"largest id", Q_INT64_C(9223372036854775807), {"Alcoholic", "Shake", "Ice", "Largest id", "1"}},
        {"smallest id", std::numeric_limits<qint64>::min(), {"Non-Alcoholic", "Stir", "Milk", "Smallest id", "1"}},
        {"NULLs", 1, {"Non-Alcoholic", "", "", "", ""}},
        {"numbers", 2, {"Non-Alcoholic", "2.5", "-7", "42", "9007199254740993"}},
        {"blobs", 3, {"Alcoholic", "", QString(QChar(0)) + QChar(0xFFFD), "Latte", "2"}},
        {"megabytes", 4, {"Non-Alcoholic", QStringLiteral("ü☕").repeated(1000000), "Beans", "Big", "1"}},
        {"emoji and right-to-left", 5, {"Alcoholic", "اخلط ببطء", "קפה", "☕🍹 Café \u202Eolleh", "٢"}},
        {"category in lower case", 6, {"alcoholic", "a", "b", "lower case", "d"}},
        {"category in capitals", 7, {"NON-ALCOHOLIC", "a", "b", "capitals", "d"}},
        {"no category", 8, {"", "a", "b", "no category", "d"}},
    };
}

// Types and bytes of every column of every row but one.
inline QList<QVariantList> otherRowsExactly(const QString &file, qint64 id)
{
    QStringList columns{QStringLiteral("id")};
    for (const QString &column : QStringList{QStringLiteral("date")} + Columns)
        columns << QStringLiteral("typeof(%1)").arg(column) << QStringLiteral("hex(%1)").arg(column);
    return SqliteFixture::rows(
        file,
        QStringLiteral("SELECT %1 FROM Items WHERE id<>%2 ORDER BY id").arg(columns.join(QLatin1Char(','))).arg(id));
}

// The five columns of one row, NULL as empty text.
inline QStringList storedTexts(const QString &file, qint64 id)
{
    QStringList texts;
    const auto rows = SqliteFixture::rows(
        file, QStringLiteral("SELECT %1 FROM Items WHERE id=%2").arg(Columns.join(QLatin1Char(','))).arg(id));
    for (const QVariant &value : rows.value(0))
        texts << value.toString();
    return texts;
}

} // namespace OddRecipes
