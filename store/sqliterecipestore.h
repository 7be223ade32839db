#pragma once

#include "platform/database/sqlitedatabase.h"
#include "store/recipestore.h"

#include <optional>
#include <vector>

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

    // login names who the history says made this store's changes.
    explicit SqliteRecipeStore(int busyTimeoutMs = DefaultBusyTimeoutMs, const QString &login = loginName());

    // The name the desktop user logged in with.
    static QString loginName();

    // "coffee.rsd" in "db" in "brewlio" in the user's data folder (XDG_DATA_HOME).
    static QString defaultFile();

    // Connects to the file, creating it and its folders when missing.
    Outcome<void> open(const QString &file);
    // A book to read from, opened only when its file exists: nullptr when it does not, and when
    // opening fails, a store that answers every call with why.
    static std::unique_ptr<RecipeStore> openExisting(const QString &file);
    // Creates Items unless the table has at least one column, and an index on its category
    // unless one is there or cannot be made; then keeps the history unless it cannot.
    Outcome<void> ensureItemsTable();
    QString file() const { return m_file; }

    Outcome<void> list(const QString &category, const ListRow &row) override;
    Outcome<void> list(const QString &category, std::optional<qint64> afterId, int limit, const ListRow &row) override;
    Outcome<Recipe> find(qint64 id) override;
    Outcome<qint64> add(const Recipe &recipe) override;
    Outcome<void> remove(qint64 id) override;
    std::unique_ptr<RecipeSearcher> searcher() const override;
    Outcome<void> listAllBytes(const RecipeBytesRow &recipe) override;
    Outcome<ImportCount> importRecipes(const QList<Recipe> &recipes) override;
    // PRAGMA data_version: counts only the commits of other connections.
    bool othersChangedRecipes() override;
    Outcome<StoredRow> snapshot(qint64 id) override;
    Outcome<void> replace(const StoredRecipe *current, const StoredRecipe *wanted) override;
    Outcome<void> history(qint64 id, const std::function<void(const RecipeVersion &)> &version) override;
    Outcome<StoredRow> storedVersion(qint64 version) override;
    Outcome<QList<DeletedRecipe>> deletedRecipes() override;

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
        QByteArray update; // the same columns set in the row of the id given last
        std::vector<size_t> written; // their places in a row that SELECT * reads
        size_t rowSize = 0; // how many columns SELECT * reads
    };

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
    // Writes the row's values into the stored row of the same id, inside the caller's transaction.
    Outcome<void> updateRow(const SqliteRow &row, qint64 id);
    // One of the two, with the id as the last parameter when given.
    Outcome<void> writeRow(const SqliteRow &row, QByteArray RowInsert::*sql, std::optional<qint64> id);
    // The table of versions and the triggers that fill it, following Items' columns; false, with
    // the transaction rolled back, when they cannot be made.
    bool ensureHistory();
    void keepHistory();
    // Whether the triggers that fill the history are all on Items.
    bool hasVersionTriggers();
    // Before a write in the caller's transaction: where the history stands, so that
    // commitSigned() can put the login on the versions the write adds. -1 when the book keeps none.
    qint64 historyMark();
    // Commits, with the login on the versions written since the mark; a mark below 0 signs none.
    bool commitSigned(qint64 mark);
    // The quoted names of the table's columns that hold values of their own.
    QList<QByteArray> storedColumns(const char *table);

    SqliteDatabase m_db;
    QString m_file;
    int m_busyTimeoutMs = DefaultBusyTimeoutMs;
    QString m_damage; // the database's message when it found the file damaged
    std::optional<RowInsert> m_rowInsert; // for this connection
    QString m_login;
    bool m_keepsHistory = false; // the versions are ours, and the triggers write them
    qint64 m_editMark = -1; // historyMark() when the edit under way began
    std::optional<qint64> m_dataVersion; // as othersChangedRecipes() last read it
};
