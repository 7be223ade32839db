#pragma once

#include "platform/sqlitedatabase.h"
#include "store/recipestore.h"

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
    // Creates Items unless the table has at least one column.
    bool ensureItemsTable();
    QString file() const { return m_file; }

    bool list(const QString &category, const ListRow &row) override;
    std::optional<Recipe> find(qint64 id) override;
    std::optional<qint64> add(const Recipe &recipe) override;
    bool update(const Recipe &original, const Recipe &changed) override;
    bool remove(qint64 id) override;
    bool listAll(const std::function<void(const Recipe &recipe)> &recipe) override;
    std::optional<int> addMissing(const QList<Recipe> &recipes) override;

private:
    bool databaseFailed();
    // Ends a write transaction, undoing it when the commit cannot finish.
    bool commit();
    std::optional<Recipe> read(qint64 id);

    SqliteDatabase m_db;
    QString m_file;
    int m_busyTimeoutMs = DefaultBusyTimeoutMs;
};
