#pragma once

#include <QString>
#include <QStringList>

// One drink recipe as the user sees it. An id of 0 means not stored yet.
struct Recipe
{
    qint64 id = 0;
    QString category;
    QString name;
    QString yield;
    QString ingredients;
    QString preparation;

    // The texts, ids aside: two recipes with equal fields are the same drink.
    bool sameFields(const Recipe &other) const
    {
        return category == other.category && name == other.name && yield == other.yield
            && ingredients == other.ingredients && preparation == other.preparation;
    }
};

// The categories a recipe can be listed under, in the order the choosers offer them.
inline const QStringList RecipeCategories{QStringLiteral("Non-Alcoholic"), QStringLiteral("Alcoholic")};
