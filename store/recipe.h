#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <iterator>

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

// The five texts of a recipe, in the order the stores' statements and the edit dialog list them.
inline constexpr QString Recipe::*RecipeFields[]
    = {&Recipe::category, &Recipe::name, &Recipe::yield, &Recipe::ingredients, &Recipe::preparation};
inline constexpr int RecipeFieldCount = int(std::size(RecipeFields));

// A recipe's five fields in the order of RecipeFields, as the database hands them over: its UTF-8
// bytes, which another program may have left invalid, valid only while they are handed over.
struct RecipeBytes
{
    qint64 id = 0;
    std::array<QByteArrayView, RecipeFieldCount> fields;
};

// An edit, from the recipe as the user opened it to the recipe as the user changed it, carried onto
// the recipe as it is stored now: a field the user changed gets the user's text, a field the user
// left alone keeps the stored one, so that another program's change to it stays.
struct RecipeMerge
{
    RecipeMerge(const Recipe &opened, const Recipe &changed, const Recipe &stored) : merged(stored)
    {
        for (int field = 0; field < RecipeFieldCount; ++field) {
            QString Recipe::*text = RecipeFields[field];
            if (changed.*text == opened.*text || changed.*text == stored.*text)
                continue;
            if (stored.*text != opened.*text)
                conflicts << field;
            merged.*text = changed.*text;
            changes << field;
        }
    }

    // Fields by their place in RecipeFields.
    Recipe merged; // with the user's text also where both changed a field
    QList<int> changes; // the fields in which merged differs from stored
    QList<int> conflicts; // the fields that both changed, to different texts
};

// The categories a recipe can be listed under, in the order the choosers offer them. Stored and
// compared as written here; the choosers show them translated in the context "RecipeCategory".
inline const QStringList RecipeCategories{QStringLiteral(QT_TRANSLATE_NOOP("RecipeCategory", "Non-Alcoholic")),
                                          QStringLiteral(QT_TRANSLATE_NOOP("RecipeCategory", "Alcoholic"))};
