#pragma once

#include "store/recipe.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class Desktop;
class FailureReporter;
class RecipeStore;

// The commands that carry recipes out of the book and into it: the recipe file, the book as PDF,
// and this computer's recipes into the shared book.
class RecipeExchange : public QObject
{
    Q_OBJECT
public:
    // This computer's book, opened to copy its recipes from; nullptr when it has none. A book that
    // did not open answers every call with why.
    using LocalBook = std::function<std::unique_ptr<RecipeStore>()>;

    RecipeExchange(RecipeStore &store, Desktop &desktop, FailureReporter &reporter, LocalBook localBook,
                   QObject *parent = nullptr);

    void exportRecipes();
    void importRecipes();
    void exportRecipeBook();
    // Copies the recipes of this computer's book into the shared one, skipping those it has.
    void copyLocalRecipesToSharedBook();

signals:
    void recipesAdded();

private:
    // Every recipe, category by category and by name; nothing, after telling the user, on failure.
    std::optional<QList<Recipe>> readAllRecipes();
    void tellRecipesNotWritten(const QString &file, const QString &reason);
    void tellBookNotWritten(const QString &file, const QString &reason);

    RecipeStore &m_store;
    Desktop &m_desktop;
    FailureReporter &m_reporter;
    LocalBook m_localBook;
};
