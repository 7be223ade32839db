#pragma once

#include "store/recipestore.h"

#include <QCoreApplication>

// A book that could not be opened: every call answers why, and nothing is read or written.
class UnconnectedRecipeStore : public RecipeStore
{
public:
    // The book start-up could not connect to.
    UnconnectedRecipeStore()
        : m_failure{Failure::NotConnected, QCoreApplication::translate("RecipeStore", "Could not connect")}
    {
    }
    explicit UnconnectedRecipeStore(Failure failure) : m_failure(std::move(failure)) { }

    Outcome<void> available() const override { return m_failure; }
    Outcome<void> list(const QString &, const ListRow &) override { return m_failure; }
    Outcome<void> list(const QString &, std::optional<qint64>, int, const ListRow &) override { return m_failure; }
    Outcome<Recipe> find(qint64) override { return m_failure; }
    Outcome<qint64> add(const Recipe &) override { return m_failure; }
    Outcome<void> remove(qint64) override { return m_failure; }
    Outcome<StoredRow> snapshot(qint64) override { return m_failure; }
    Outcome<void> replace(const StoredRecipe *, const StoredRecipe *) override { return m_failure; }
    Outcome<qint64> addStored(const StoredRecipe &) override { return m_failure; }
    std::unique_ptr<RecipeSearcher> searcher() const override;
    Outcome<void> listAllBytes(const RecipeBytesRow &) override { return m_failure; }
    Outcome<ImportCount> importRecipes(const QList<Recipe> &) override { return m_failure; }
    Outcome<void> history(qint64, const std::function<void(const RecipeVersion &)> &) override { return m_failure; }
    Outcome<StoredRow> storedVersion(qint64) override { return m_failure; }
    Outcome<QList<DeletedRecipe>> deletedRecipes() override { return m_failure; }

protected:
    Outcome<void> beginEdit() override { return m_failure; }
    Outcome<StoredRow> readEdited(qint64) override { return m_failure; }
    void cancelEdit() override { }
    Outcome<StoredRow> writeEdit(const StoredRecipe &, const RecipeMerge &) override { return m_failure; }

private:
    Failure m_failure;
};

// Answers every search with why there is no book.
class UnconnectedRecipeSearcher : public RecipeSearcher
{
public:
    explicit UnconnectedRecipeSearcher(Failure failure) : m_failure(std::move(failure)) { }
    Outcome<void> search(const QString &, const RecipeStore::FoundRow &, const std::atomic<bool> &) override
    {
        return m_failure;
    }

private:
    Failure m_failure;
};

inline std::unique_ptr<RecipeSearcher> UnconnectedRecipeStore::searcher() const
{
    return std::make_unique<UnconnectedRecipeSearcher>(m_failure);
}
