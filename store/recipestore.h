#pragma once

#include "store/outcome.h"
#include "store/recipe.h"
#include "store/recipeversion.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// A recipe's row exactly as stored, every column with its type and bytes, so that a change can be
// taken back to the last byte. Only the store that made it reads the row.
class StoredRecipe
{
public:
    virtual ~StoredRecipe() = default;
    // Whether another row of the same store holds the same columns with the same types and bytes.
    virtual bool sameRow(const StoredRecipe &other) const = 0;
    Recipe recipe; // as find() reads it
};

// An edit as the store wrote it: the recipe's row just before and just after, so that it can be
// taken back and made again without reading the row once more.
struct RecipeEdit
{
    std::shared_ptr<const StoredRecipe> before;
    std::shared_ptr<const StoredRecipe> after;
};

class RecipeSearcher;

// Where the recipes are kept. Every operation answers its outcome: what it read or made, or the
// kind of failure and the database's reason.
class RecipeStore
{
public:
    using ListRow = std::function<void(QByteArrayView nameUtf8, qint64 id)>;
    using FoundRow = std::function<void(QByteArrayView nameUtf8, QByteArrayView categoryUtf8, qint64 id)>;
    using RecipeRow = std::function<void(const Recipe &recipe)>;
    using RecipeBytesRow = std::function<void(const RecipeBytes &recipe)>;
    using StoredRow = std::shared_ptr<const StoredRecipe>;

    struct ImportCount
    {
        int imported = 0;
        int present = 0; // equal in all five fields to a recipe stored before or earlier in the list
    };

    virtual ~RecipeStore() = default;

    // Whether there is a book to ask at all, answered without asking it: a command that first asks
    // the user for something need not ask in vain.
    virtual Outcome<void> available() const { return {}; }

    // Each recipe of the category in the database's own order, its name as stored in UTF-8.
    virtual Outcome<void> list(const QString &category, const ListRow &row) = 0;
    // The same rows in the same order, a page at a time: at most limit of them, those after the id
    // afterId when one is given. Each page is a statement of its own, so that no lock is held
    // from one page to the next. The order is the ids'.
    virtual Outcome<void> list(const QString &category, std::optional<qint64> afterId, int limit, const ListRow &row)
        = 0;
    // NotFound, with the database's reason, also when the read stopped on its way.
    virtual Outcome<Recipe> find(qint64 id) = 0;
    // The new recipe's id.
    virtual Outcome<qint64> add(const Recipe &recipe) = 0;
    // Carries the edit from original to changed onto the recipe as stored now, in one transaction
    // (RecipeMerge): a field the user left alone keeps its stored value and type, also when another
    // program changed it meanwhile. Refused with Conflict when the recipe is gone or another program
    // changed a field the user changed too: what it wrote is never overwritten unseen.
    Outcome<RecipeEdit> update(const Recipe &original, const Recipe &changed);
    virtual Outcome<void> remove(qint64 id) = 0;
    // The recipe's row as it is now.
    virtual Outcome<StoredRow> snapshot(qint64 id) = 0;
    // Puts wanted in the place of current in one transaction, and only while the stored row is still
    // exactly current (Conflict otherwise). A null current stands for no row with that id, a null
    // wanted removes the row; both are rows of the same id.
    virtual Outcome<void> replace(const StoredRecipe *current, const StoredRecipe *wanted) = 0;
    // A new recipe with every column of a stored row but its id, which the book gives: the new id.
    virtual Outcome<qint64> addStored(const StoredRecipe &stored) = 0;

    // A search of this book on a connection of its own, made only when it first searches.
    virtual std::unique_ptr<RecipeSearcher> searcher() const = 0;
    // Every recipe: our categories first, in their order, then any other, each by name.
    virtual Outcome<void> listAllBytes(const RecipeBytesRow &recipe) = 0;
    // The same recipes, their fields made texts.
    Outcome<void> listAll(const RecipeRow &recipe);
    // Adds, all or none, the recipes not already stored; their ids are not used.
    virtual Outcome<ImportCount> importRecipes(const QList<Recipe> &recipes) = 0;

    // The recipe's versions, newest first, each handed to version as it is read.
    virtual Outcome<void> history(qint64 id, const std::function<void(const RecipeVersion &)> &version) = 0;
    // A version's content as a row that replace() can put in the place of the recipe's current row.
    virtual Outcome<StoredRow> storedVersion(qint64 version) = 0;
    // The recipes deleted from the book and not in it again since, newest deletion first.
    virtual Outcome<QList<DeletedRecipe>> deletedRecipes() = 0;

    // A book on a server that other programs share, rather than this computer's file.
    virtual bool isShared() const { return false; }
    // Whether the book is kept in that file, named by any path that leads to it; a shared book is
    // kept in none.
    virtual bool isKeptIn(const QString &) const { return false; }
    // The book's user may read the recipes but neither add, change nor delete any, as the book
    // told when last connected; each change it is asked for is still refused with its reason.
    virtual bool isReadOnly() const { return false; }
    // Unreachable, with the reason, while the book's lost connection is being made again in the
    // background; answered without connecting. A caller that only follows the book waits for that:
    // a read now would connect on its own and block until the server answers or the attempt times out.
    virtual Outcome<void> reachableNow() { return {}; }
    // Called from the event loop after another program changed the recipes; a store that cannot
    // tell never calls it.
    virtual void setChangeListener(std::function<void()>) { }
    // Whether another program changed the recipes since the last call, for a store that cannot call
    // a listener; the first call only starts counting.
    virtual bool othersChangedRecipes() { return false; }

protected:
    // The steps of update(), each store with its own database. The transaction that
    // beginEdit() starts ends in cancelEdit() or in writeEdit(), which also commits.
    virtual Outcome<void> beginEdit() = 0;
    // The row as it is now, kept from other writers until the transaction ends.
    virtual Outcome<StoredRow> readEdited(qint64 id) = 0;
    virtual void cancelEdit() = 0;
    // Writes the merged fields that differ from the stored row; the row as it is afterwards.
    virtual Outcome<StoredRow> writeEdit(const StoredRecipe &stored, const RecipeMerge &merge) = 0;
};

// Searches a book on a connection of its own, so that it can run on another thread than the
// store's: one thread at a time searches with it, and any thread may tell it to stop.
class RecipeSearcher
{
public:
    virtual ~RecipeSearcher() = default;

    // Each recipe of any category whose name, ingredients or directions hold the term, letter case
    // and accents aside, in the database's own order. Ends early, and successfully, soon after stop
    // is set. No read keeps another program from writing for longer than a moment.
    virtual Outcome<void> search(const QString &term, const RecipeStore::FoundRow &row, const std::atomic<bool> &stop)
        = 0;
};
