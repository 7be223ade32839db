#pragma once

#include "store/recipe.h"

#include <QList>
#include <QObject>

#include <optional>

class Desktop;
class RecipeStore;

// The commands that carry recipes out of the book and into it: the recipe file, the book as PDF,
// and this computer's recipes into the shared book.
class RecipeExchange : public QObject
{
    Q_OBJECT
public:
    RecipeExchange(RecipeStore &store, Desktop &desktop, QObject *parent = nullptr);

    void exportRecipes();
    void importRecipes();
    void exportRecipeBook();
    // Copies the recipes of this computer's book into the shared one, skipping those it has.
    void copyLocalRecipesToSharedBook();

signals:
    // The store refused; what it says is for the window to tell, after the prefix.
    void storeRefused(const QString &prefix);
    void recipesAdded();

private:
    // Every recipe, category by category and by name; nothing, after telling the user, on failure.
    std::optional<QList<Recipe>> readAllRecipes();
    void tellBookNotWritten(const QString &file, const QString &reason);

    RecipeStore &m_store;
    Desktop &m_desktop;
};
