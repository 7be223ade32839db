#pragma once

#include "platform/database/sqlitedatabase.h"
#include "store/recipestore.h"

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
    bool open(const QString &file);
    // A book to read from, opened only when its file exists: nullptr when it does not, and when
    // opening fails, a store whose lastFailure() and lastError() say why.
    static std::unique_ptr<SqliteRecipeStore> openExisting(const QString &file);
    // Creates Items unless the table has at least one column.
    bool ensureItemsTable();
    QString file() const { return m_file; }

    bool list(const QString &category, const ListRow &row) override;
    std::optional<Recipe> find(qint64 id) override;
    std::optional<qint64> add(const Recipe &recipe) override;
    std::shared_ptr<const StoredRecipe> update(const Recipe &original, const Recipe &changed) override;
    bool remove(qint64 id) override;
    bool search(const QString &term, const FoundRow &row) override;
    bool listAll(const RecipeRow &recipe) override;
    std::optional<ImportCount> importRecipes(const QList<Recipe> &recipes) override;
    std::shared_ptr<const StoredRecipe> snapshot(qint64 id) override;
    bool replace(const StoredRecipe *current, const StoredRecipe *wanted) override;

    // Gives the database the whole content of another Brewlio database file, in one transaction,
    // or for a file too damaged to open in one rename. What it replaces is kept beside it first:
    // answers that copy's file.
    std::optional<QString> replaceWith(const QString &file);
    // From now on every write fails with Damaged and this message, until replaceWith() succeeds.
    void markDamaged(const QString &message);
    bool isDamaged() const { return !m_damage.isEmpty(); }

private:
    bool addSearchFunction();
    bool databaseFailed();
    // BEGIN IMMEDIATE, unless the file is known to be damaged.
    bool beginWrite();
    // The row of that id; nullopt, with the failure set, when the read fails, and an empty row when
    // there is none.
    std::optional<SqliteRow> readRow(qint64 id);
    // Ends a write transaction, undoing it when the commit cannot finish.
    bool commit();
    std::optional<Recipe> read(qint64 id);
    void failRead(int stepCode);

    SqliteDatabase m_db;
    SearchTerm *m_searchTerm = nullptr; // while a search runs
    QString m_file;
    int m_busyTimeoutMs = DefaultBusyTimeoutMs;
    QString m_damage; // the database's message when it found the file damaged
};
