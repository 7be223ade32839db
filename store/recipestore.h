#pragma once

#include "store/recipe.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A recipe's row exactly as stored, every column with its type and bytes, so that a change can be
// taken back to the last byte. Only the store that made it reads the row.
class StoredRecipe
{
public:
    virtual ~StoredRecipe() = default;
    Recipe recipe; // as find() reads it
};

// Where the recipes are kept. Every operation answers whether it worked; after a failure,
// lastError() holds the database's message and lastFailure() what kind of failure it was.
class RecipeStore
{
public:
    enum class Failure {
        None,
        NotFound, // no recipe has that id
        Conflict, // the stored recipe no longer holds what the caller read
        Database, // the database refused; lastError() says why
        Damaged, // the database file is damaged; nothing is written to it
        Unreachable, // the database server cannot be reached; lastError() says why
    };

    using ListRow = std::function<void(QByteArrayView nameUtf8, qint64 id)>;
    using FoundRow = std::function<void(QByteArrayView nameUtf8, QByteArrayView categoryUtf8, qint64 id)>;
    using RecipeRow = std::function<void(const Recipe &recipe)>;

    struct ImportCount
    {
        int imported = 0;
        int present = 0; // equal in all five fields to a recipe stored before or earlier in the list
    };

    virtual ~RecipeStore() = default;

    // Each recipe of the category in the database's own order, its name as stored in UTF-8.
    virtual bool list(const QString &category, const ListRow &row) = 0;
    virtual std::optional<Recipe> find(qint64 id) = 0;
    // The new recipe's id.
    virtual std::optional<qint64> add(const Recipe &recipe) = 0;
    // Carries the edit from original to changed onto the recipe as stored now, in one transaction
    // (RecipeMerge): a field the user left alone keeps its stored value and type, also when another
    // program changed it meanwhile. Refused with Conflict when the recipe is gone or another program
    // changed a field the user changed too: what it wrote is never overwritten unseen. The row as it
    // was just before the write, so that the edit can be taken back; nullptr after a failure.
    virtual std::shared_ptr<const StoredRecipe> update(const Recipe &original, const Recipe &changed) = 0;
    virtual bool remove(qint64 id) = 0;
    // The recipe's row as it is now; nullptr when it is gone or cannot be read.
    virtual std::shared_ptr<const StoredRecipe> snapshot(qint64 id) = 0;
    // Puts wanted in the place of current in one transaction, and only while the stored row is still
    // exactly current (Conflict otherwise). A null current stands for no row with that id, a null
    // wanted removes the row; both are rows of the same id.
    virtual bool replace(const StoredRecipe *current, const StoredRecipe *wanted) = 0;

    // Each recipe of any category whose name, ingredients or directions hold the term, letter case
    // and accents aside, in the database's own order.
    virtual bool search(const QString &term, const FoundRow &row) = 0;
    // Every recipe: our categories first, in their order, then any other, each by name.
    virtual bool listAll(const RecipeRow &recipe) = 0;
    // Adds, all or none, the recipes not already stored; their ids are not used.
    virtual std::optional<ImportCount> importRecipes(const QList<Recipe> &recipes) = 0;

    // A book on a server that other programs share, rather than this computer's file.
    virtual bool isShared() const { return false; }
    // Called from the event loop after another program changed the recipes; a store that cannot
    // tell never calls it.
    virtual void setChangeListener(std::function<void()>) { }

    QString lastError() const { return m_lastError; }
    Failure lastFailure() const { return m_lastFailure; }

protected:
    bool succeed()
    {
        m_lastFailure = Failure::None;
        m_lastError.clear();
        return true;
    }
    bool fail(Failure failure, const QString &message)
    {
        m_lastFailure = failure;
        m_lastError = message;
        return false;
    }

private:
    QString m_lastError;
    Failure m_lastFailure = Failure::None;
};
