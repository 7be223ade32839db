#pragma once

#include "platform/database/sqlitedatabase.h"
#include "store/recipestore.h"

#include <optional>
#include <vector>

class SearchTerm;

// The recipes in one SQLite file, in its table Items.
class SqliteRecipeStore : public RecipeStore
{
public:
    // Long enough to outlast another program's short write, short enough that a stuck lock
    // becomes a message instead of a frozen window.
    static constexpr int DefaultBusyTimeoutMs = 5000;
    static constexpr char CreateItemsTable[]
        = "CREATE TABLE Items(id INTEGER PRIMARY KEY, date DATE,category TEXT, name TEXT, preparation TEXT, "
          "ingredients TEXT, yield TEXT)";

    explicit SqliteRecipeStore(int busyTimeoutMs = DefaultBusyTimeoutMs);

    // "coffee.rsd" in "db" in "brewlio" in the user's data folder (XDG_DATA_HOME).
    static QString defaultFile();

    // Connects to the file, creating it and its folders when missing.
    Outcome<void> open(const QString &file);
    // A book to read from, opened only when its file exists: nullptr when it does not, and when
    // opening fails, a store that answers every call with why.
    static std::unique_ptr<RecipeStore> openExisting(const QString &file);
    // Creates Items unless the table has at least one column, and an index on its category
    // unless one is there or cannot be made.
    Outcome<void> ensureItemsTable();
    QString file() const { return m_file; }

    Outcome<void> list(const QString &category, const ListRow &row) override;
    Outcome<void> list(const QString &category, std::optional<qint64> afterId, int limit, const ListRow &row) override;
    Outcome<Recipe> find(qint64 id) override;
    Outcome<qint64> add(const Recipe &recipe) override;
    Outcome<void> remove(qint64 id) override;
    Outcome<void> search(const QString &term, const FoundRow &row) override;
    Outcome<void> listAll(const RecipeRow &recipe) override;
    Outcome<ImportCount> importRecipes(const QList<Recipe> &recipes) override;
    // PRAGMA data_version: counts only the commits of other connections.
    bool othersChangedRecipes() override;
    Outcome<StoredRow> snapshot(qint64 id) override;
    Outcome<void> replace(const StoredRecipe *current, const StoredRecipe *wanted) override;

    // Gives the database the whole content of another Brewlio database file, in one transaction,
    // or for a file too damaged to open in one rename. What it replaces is kept beside it first:
    // answers that copy's file.
    Outcome<QString> replaceWith(const QString &file);
    // From now on every write fails with Damaged and this message, until replaceWith() succeeds.
    void markDamaged(const QString &message);
    bool isDamaged() const { return !m_damage.isEmpty(); }

protected:
    Outcome<void> beginEdit() override;
    Outcome<StoredRow> readEdited(qint64 id) override;
    void cancelEdit() override;
    Outcome<StoredRow> writeEdit(const StoredRecipe &stored, const RecipeMerge &merge) override;

private:
    // How replace() writes a stored row back, for one version of the table's columns.
    struct RowInsert
    {
        qint64 schemaVersion = 0;
        QByteArray sql; // names only the columns that take a value
        std::vector<size_t> written; // their places in a row that SELECT * reads
        size_t rowSize = 0; // how many columns SELECT * reads
    };

    Outcome<void> addSearchFunction();
    void ensureCategoryIndex();
    // Rolls back what is under way and says why the database refused.
    Failure databaseFailed();
    // BEGIN IMMEDIATE, unless the file is known to be damaged.
    Outcome<void> beginWrite();
    // The row of that id; an empty row when there is none.
    Outcome<SqliteRow> readRow(qint64 id);
    // Ends a write transaction, undoing it when the commit cannot finish.
    bool commit();
    Failure failRead(int stepCode);
    // The insert for the table as it is now; read again only after its columns changed.
    Outcome<const RowInsert *> rowInsert();
    // Inserts a row that SELECT * read, inside the caller's transaction: Conflict when the table's
    // columns changed since.
    Outcome<void> insertRow(const SqliteRow &row);

    SqliteDatabase m_db;
    SearchTerm *m_searchTerm = nullptr; // while a search runs
    QString m_file;
    int m_busyTimeoutMs = DefaultBusyTimeoutMs;
    QString m_damage; // the database's message when it found the file damaged
    std::optional<RowInsert> m_rowInsert; // for this connection
    std::optional<qint64> m_dataVersion; // as othersChangedRecipes() last read it
};
