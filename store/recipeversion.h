#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>

// One version of a recipe in the book's history: what a change made of it, or for a deletion, what
// it was when it went.
struct RecipeVersion
{
    enum Change {
        Kept, // there when the book began to keep its history
        Added,
        Edited,
        Deleted,
    };

    qint64 version = 0; // later versions have greater numbers
    qint64 recipeId = 0;
    QDateTime changed; // in UTC; invalid when another program wrote something else
    QString who; // empty when another program made the change and did not say who
    Change change = Kept;
    QList<int> fields; // the fields the change gave other values, by their place in RecipeFields

    // From the history's columns, as both stores keep them: the change by its name, the fields as
    // one bit each, the moment as "YYYY-MM-DD HH:MM:SS.SSS" in UTC.
    static RecipeVersion fromColumns(qint64 version, qint64 recipeId, QByteArrayView changed, QByteArrayView who,
                                     QByteArrayView change, qint64 fields);
};

// A recipe deleted from the book and not in it again since.
struct DeletedRecipe
{
    RecipeVersion deletion;
    QString name;
    QString category;
};
