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

    // The name the desktop user logged in with; the user id's number when there is none.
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
    bool isKeptIn(const QString &file) const override;
    // PRAGMA data_version: counts only the commits of other connections.
    bool othersChangedRecipes() override;
    Outcome<StoredRow> snapshot(qint64 id) override;
    Outcome<void> replace(const StoredRecipe *current, const StoredRecipe *wanted) override;
    Outcome<qint64> addStored(const StoredRecipe &stored) override;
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
        int idParameter = 0; // the parameter of sql that takes the id, counted from 1; 0 when none does
    };
    // How writeRow() puts a row that SELECT * read into the table.
    enum class RowPlace {
        OwnId, // a new row under the row's id
        NewId, // a new row under an id the table gives
        Update, // into the stored row of the id given
    };

    void ensureCategoryIndex();
    // Rolls back what is under way and says why the database refused.
    Failure databaseFailed();
    // Says why the database refused, and leaves what is under way to the caller.
    Failure whyFailed();
    // BEGIN IMMEDIATE, unless the file is known to be damaged.
    Outcome<void> beginWrite();
    // Opens the book's file again, as at the start, once another program put a file of its own in
    // the place of the one open, which no longer shows the book and takes no change; a book moved
    // away leaves no file to open. Whether it did.
    bool followRenamedFile();
    // The row of that id; an empty row when there is none.
    Outcome<SqliteRow> readRow(qint64 id);
    // Ends a write transaction, undoing it when the commit cannot finish.
    bool commit();
    Failure failRead(int stepCode);
    // The insert for the table as it is now; read again only after its columns changed.
    Outcome<const RowInsert *> rowInsert();
    // Deletes the recipe's row, inside the caller's transaction.
    Outcome<void> deleteRow(qint64 id);
    // Writes a row that SELECT * read, inside the caller's transaction: Conflict when the table's
    // columns changed since.
    Outcome<void> writeRow(const SqliteRow &row, RowPlace place, qint64 updatedId = 0);
    // The table of versions and the triggers that fill it, following Items' columns; false, with
    // the transaction rolled back, when they cannot be made.
    bool ensureHistory();
    // Whether the book keeps its history, when that can be told without writing: the table and
    // the triggers are ours and follow Items' columns, or the table is another program's and none
    // of our triggers is left. Nothing when something is to be made or dropped.
    std::optional<bool> settledHistory();
    void keepHistory();
    // Whether the triggers that fill the history are all on Items.
    bool hasVersionTriggers();
    bool hasVersionsListIndex();
    // The statement that made the trigger of that name; empty when there is none.
    QByteArray triggerSql(const char *name);
    bool dropVersionTriggers();
    // Before a write in the caller's transaction: where the history stands, so that sign() can put
    // the login on the versions the write adds. -1 when the book keeps none.
    qint64 historyMark();
    // Puts the login on the versions written since the mark; a mark below 0 signs none.
    bool sign(qint64 mark);
    // Carries out write in the write transaction that beginWrite() started, with the login on the
    // versions it adds, and commits. A history that refuses them, as a table another program put in
    // its place does, is no longer kept: the write is made again without it, so that the change
    // succeeds or fails as it would in a book without history. write leaves rolling back to this.
    Outcome<void> writeSigned(const std::function<Outcome<void>()> &write);
    Outcome<qint64> insertSigned(const std::function<Outcome<void>()> &insert);
    // An id above every one the table and its history have had; nothing, for the table to choose,
    // when the history cannot tell or the ids are spent.
    std::optional<qint64> unusedId();
    static void bindId(SqliteStatement &statement, int parameter, std::optional<qint64> id);
    // Runs a statement of a write; its failure leaves rolling back to the caller.
    Outcome<void> runWrite(SqliteStatement &statement);
    // The quoted names of the table's columns that hold values of their own.
    QList<QByteArray> storedColumns(const char *table);
    // Those of Items that the history keeps.
    QList<QByteArray> keptColumns();
    bool addVersionColumn(const QByteArray &column);

    SqliteDatabase m_db;
    QString m_file;
    int m_busyTimeoutMs = DefaultBusyTimeoutMs;
    QString m_damage; // the database's message when it found the file damaged
    std::optional<RowInsert> m_rowInsert; // for this connection
    QString m_login;
    bool m_keepsHistory = false; // the versions are ours, and the triggers write them
    std::optional<qint64> m_dataVersion; // as othersChangedRecipes() last read it
};
