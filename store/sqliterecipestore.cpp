#include "store/sqliterecipestore.h"

#include "store/recipecolumns.h"
#include "store/searchtext.h"
#include "store/unconnectedrecipestore.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sqlite3.h>

#include <chrono>
#include <limits>
#include <pwd.h>
#include <unistd.h>

#include <unordered_map>

namespace {

constexpr char SelectRecipe[] = "SELECT category,name,yield,ingredients,preparation FROM Items WHERE id=?";
constexpr char InsertRecipe[] = "INSERT INTO Items(category,name,yield,ingredients,preparation) VALUES(?,?,?,?,?)";

// The five fields from the statement's columns, starting at first.
Recipe recipeAt(const SqliteStatement &statement, int first)
{
    Recipe recipe;
    for (int column = 0; column < 5; ++column)
        recipe.*RecipeFields[column] = statement.text(first + column);
    return recipe;
}

void bindFields(SqliteStatement &statement, const Recipe &recipe)
{
    for (int column = 0; column < 5; ++column)
        statement.bind(column + 1, recipe.*RecipeFields[column]);
}

size_t fieldsHash(const Recipe &recipe)
{
    return qHashMulti(0, recipe.category, recipe.name, recipe.yield, recipe.ingredients, recipe.preparation);
}

// Searches the file on a read-only connection of its own, opened for each search so that a file
// put in place since, as a restored backup is, is read as it is now. Outside WAL mode a statement
// under way keeps every writer, this program too, from committing: a table of rows is read in
// slices of a few milliseconds, each slice a statement of its own that resumes at the row where
// the last one stopped. Another shape of Items, a view for instance, is read in one statement.
class SqliteRecipeSearcher : public RecipeSearcher
{
public:
    SqliteRecipeSearcher(QString file, int busyTimeoutMs) : m_file(std::move(file)), m_busyTimeoutMs(busyTimeoutMs) { }

    Outcome<void> search(const QString &term, const RecipeStore::FoundRow &row, const std::atomic<bool> &stop) override
    {
        SearchTerm searched(term);
        if (searched.isEmpty())
            return {};
        m_term = &searched;
        m_stop = &stop;
        SqliteDatabase db;
        if (!db.openReadOnly(m_file) || !addFunctions(db))
            return failure(db);
        const bool sliced = isRowidTable(db);
        SqliteStatement records = db.prepare(
            sliced ? "SELECT name,category,id FROM Items WHERE _rowid_>=? "
                     "AND brewlio_found(_rowid_,name,ingredients,preparation)"
                   : "SELECT name,category,id FROM Items WHERE brewlio_found(NULL,name,ingredients,preparation)");
        if (!records.isValid())
            return failure(db);
        m_resumeAt = std::numeric_limits<qint64>::min();
        do {
            records.reset();
            if (sliced)
                records.bind(1, m_resumeAt);
            m_sliceEnds = std::chrono::steady_clock::now() + SliceLength;
            m_sliceOver = false;
            int code = SQLITE_ROW;
            while ((code = records.step()) == SQLITE_ROW)
                row(records.utf8(0), records.utf8(1), records.integer(2));
            if (stop)
                return {};
            if (!m_sliceOver && !db.succeeded(code))
                return failure(db);
        } while (m_sliceOver);
        return {};
    }

private:
    static constexpr std::chrono::milliseconds SliceLength{8};
    static constexpr int LockWaitMs = 2;

    bool addFunctions(SqliteDatabase &db)
    {
        sqlite3_busy_handler(db.handle(), waitForLock, this);
        sqlite3_progress_handler(db.handle(), 1000, stopped, this);
        // Searching inside SQLite hands out only the rows found; a loop over all rows out here would
        // pay for an API call per column of every row.
        return db.succeeded(sqlite3_create_function_v2(db.handle(), "brewlio_found", 4, SQLITE_UTF8 | SQLITE_DIRECTONLY,
                                                       this, foundInFields, nullptr, nullptr, nullptr));
    }

    static bool isRowidTable(SqliteDatabase &db)
    {
        SqliteStatement table = db.prepare(
            "SELECT 1 FROM pragma_table_list WHERE schema='main' AND name='Items' COLLATE NOCASE AND type='table' "
            "AND NOT wr");
        return table.isValid() && table.step() == SQLITE_ROW;
    }

    static Failure failure(const SqliteDatabase &db)
    {
        return {db.isDamaged() ? Failure::Damaged : Failure::Database, db.errorMessage()};
    }

    // brewlio_found(rowid, a, b, c): whether any of the texts holds the term. Once the slice's
    // time is over it ends the statement before this row, which the next slice starts with; the
    // rows before it were handed out already.
    static void foundInFields(sqlite3_context *context, int count, sqlite3_value **values)
    {
        auto *searcher = static_cast<SqliteRecipeSearcher *>(sqlite3_user_data(context));
        if (sqlite3_value_type(values[0]) != SQLITE_NULL && std::chrono::steady_clock::now() > searcher->m_sliceEnds) {
            searcher->m_resumeAt = sqlite3_value_int64(values[0]);
            searcher->m_sliceOver = true;
            sqlite3_result_error(context, "the slice is over", -1);
            return;
        }
        bool found = false;
        for (int i = 1; !found && i < count; ++i) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(values[i]));
            found = searcher->m_term->foundIn(QByteArrayView(text, text ? sqlite3_value_bytes(values[i]) : 0));
        }
        sqlite3_result_int(context, found);
    }

    static int stopped(void *searcher)
    {
        return static_cast<SqliteRecipeSearcher *>(searcher)->m_stop->load(std::memory_order_relaxed) ? 1 : 0;
    }

    // Waits for another connection's lock as the store would, but no longer once told to stop.
    static int waitForLock(void *context, int tries)
    {
        auto *searcher = static_cast<SqliteRecipeSearcher *>(context);
        if (searcher->m_stop->load(std::memory_order_relaxed) || tries * LockWaitMs >= searcher->m_busyTimeoutMs)
            return 0;
        sqlite3_sleep(LockWaitMs);
        return 1;
    }

    QString m_file;
    int m_busyTimeoutMs;
    // While a search runs:
    SearchTerm *m_term = nullptr;
    const std::atomic<bool> *m_stop = nullptr;
    std::chrono::steady_clock::time_point m_sliceEnds;
    bool m_sliceOver = false;
    qint64 m_resumeAt = 0;
};

class SqliteStoredRecipe : public StoredRecipe
{
public:
    SqliteRow row;
};

QByteArray quoted(QByteArrayView name)
{
    return '"' + name.toByteArray().replace('"', "\"\"") + '"';
}

// The history keeps each version in a row of its own: these columns, then a copy of each of Items'
// stored columns under its own name, without a type, so that every value keeps its type and bytes.
// An Items column named as one of these is not kept.
constexpr const char *VersionColumns[] = {"_version", "_item", "_changed", "_who", "_change", "_fields"};
constexpr char CreateVersionsTable[]
    = "CREATE TABLE ItemVersions(_version INTEGER PRIMARY KEY, _item INTEGER, _changed TEXT, _who TEXT, "
      "_change TEXT, _fields INTEGER)";
// Plain SQL, so that the triggers work in every program that writes the file.
constexpr char Now[] = "strftime('%Y-%m-%d %H:%M:%f','now')";
constexpr char VersionsTriggers[][24] = {"brewlio_version_added", "brewlio_version_edited", "brewlio_version_deleted"};

bool isVersionColumn(const QByteArray &name)
{
    return std::any_of(std::begin(VersionColumns), std::end(VersionColumns),
                       [&name](const char *column) { return name.compare(column, Qt::CaseInsensitive) == 0; });
}

// The five fields compared between two rows of a statement, one bit each where they differ.
QByteArray changedFields(const char *before, const char *after)
{
    QByteArray sum;
    for (int field = 0; field < RecipeFieldCount; ++field) {
        sum += QByteArray(field ? "+" : "") + QByteArray::number(1 << field) + "*(" + before + '.'
            + RecipeColumns[field] + " IS NOT " + after + '.' + RecipeColumns[field] + ')';
    }
    return sum;
}

// The triggers that keep each version of the columns kept, in the order of VersionsTriggers.
QList<QByteArray> versionTriggers(const QList<QByteArray> &kept)
{
    QByteArray names;
    for (const QByteArray &column : kept)
        names += ',' + column;
    const auto trigger
        = [&](const char *name, const char *event, const char *row, const char *change, const QByteArray &fields) {
              QByteArray values;
              for (const QByteArray &column : kept)
                  values += QByteArray(",") + row + '.' + column;
              return QByteArray("CREATE TRIGGER ") + name + " AFTER " + event
                  + " ON Items BEGIN INSERT INTO ItemVersions(_item,_changed,_change,_fields" + names + ") VALUES("
                  + row + ".id," + Now + ",'" + change + "'," + fields + values + "); END";
          };
    return {trigger(VersionsTriggers[0], "INSERT", "NEW", "added", QByteArray::number((1 << RecipeFieldCount) - 1)),
            trigger(VersionsTriggers[1], "UPDATE", "NEW", "edited", changedFields("OLD", "NEW")),
            trigger(VersionsTriggers[2], "DELETE", "OLD", "deleted", "0")};
}

} // namespace

SqliteRecipeStore::SqliteRecipeStore(int busyTimeoutMs, const QString &login)
    : m_busyTimeoutMs(busyTimeoutMs), m_login(login)
{
}

QString SqliteRecipeStore::loginName()
{
    if (const passwd *user = getpwuid(geteuid()))
        return QString::fromLocal8Bit(user->pw_name);
    return qEnvironmentVariable("USER");
}

QString SqliteRecipeStore::defaultFile()
{
    const QDir dataHome(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return dataHome.filePath(QStringLiteral("brewlio/db/coffee.rsd"));
}

Outcome<void> SqliteRecipeStore::open(const QString &file)
{
    m_file = file;
    m_rowInsert.reset();
    if (!m_db.open(file, m_busyTimeoutMs))
        return databaseFailed();
    return {};
}

std::unique_ptr<RecipeStore> SqliteRecipeStore::openExisting(const QString &file)
{
    if (!QFileInfo::exists(file))
        return nullptr;
    auto store = std::make_unique<SqliteRecipeStore>();
    if (const Outcome<void> opened = store->open(file); !opened)
        return std::make_unique<UnconnectedRecipeStore>(opened.failure());
    return store;
}

Failure SqliteRecipeStore::databaseFailed()
{
    m_db.rollback();
    if (m_db.isDamaged())
        markDamaged(m_db.errorMessage());
    // A file too damaged to open fails every use for that reason.
    else if (m_db.isOpen() || !isDamaged())
        return {Failure::Database, m_db.errorMessage()};
    return {Failure::Damaged, m_damage};
}

void SqliteRecipeStore::markDamaged(const QString &message)
{
    m_damage = message;
}

Outcome<void> SqliteRecipeStore::beginWrite()
{
    if (isDamaged())
        return Failure{Failure::Damaged, m_damage};
    if (!m_db.execute("BEGIN IMMEDIATE"))
        return databaseFailed();
    return {};
}

Outcome<void> SqliteRecipeStore::ensureItemsTable()
{
    SqliteStatement columns = m_db.prepare("PRAGMA table_info(Items)");
    if ((!columns.isValid() || columns.step() != SQLITE_ROW) && !m_db.execute(CreateItemsTable))
        return databaseFailed();
    ensureCategoryIndex();
    keepHistory();
    return {};
}

void SqliteRecipeStore::keepHistory()
{
    // A book without its history still works as before: the History window says why it has none.
    m_keepsHistory = ensureHistory();
    if (!m_keepsHistory) {
        m_db.rollback();
        // Kept all the same by the triggers of an earlier start, as when another program's lock
        // kept them from being made anew: its versions are still this store's to sign.
        m_keepsHistory = hasVersionTriggers();
    }
}

bool SqliteRecipeStore::hasVersionTriggers()
{
    SqliteStatement triggers
        = m_db.prepare("SELECT count(*) FROM sqlite_master WHERE type='trigger' AND tbl_name='Items' COLLATE NOCASE "
                       "AND name IN (?,?,?)");
    for (int index = 0; index < int(std::size(VersionsTriggers)); ++index)
        triggers.bind(index + 1, QString::fromLatin1(VersionsTriggers[index]));
    return triggers.isValid() && triggers.step() == SQLITE_ROW
        && triggers.integer(0) == qint64(std::size(VersionsTriggers));
}

QList<QByteArray> SqliteRecipeStore::storedColumns(const char *table)
{
    QList<QByteArray> names;
    SqliteStatement columns = m_db.prepare("SELECT name FROM pragma_table_xinfo(?) WHERE hidden=0");
    columns.bind(1, QString::fromLatin1(table));
    while (columns.isValid() && columns.step() == SQLITE_ROW)
        names << quoted(columns.utf8(0));
    return names;
}

bool SqliteRecipeStore::ensureHistory()
{
    if (!m_db.execute("BEGIN IMMEDIATE"))
        return false;
    QList<QByteArray> versionColumns = storedColumns("ItemVersions");
    const bool created = versionColumns.isEmpty();
    if (created) {
        if (!m_db.execute(CreateVersionsTable)
            || !m_db.execute("CREATE INDEX ItemVersions_item ON ItemVersions(_item)"))
            return false;
        versionColumns = storedColumns("ItemVersions");
    }
    // Another program's table of that name: our triggers would make every write fail.
    if (!std::all_of(std::begin(VersionColumns), std::end(VersionColumns),
                     [&](const char *column) { return versionColumns.contains(quoted(column)); })) {
        for (const char *trigger : VersionsTriggers)
            m_db.execute(QByteArray("DROP TRIGGER IF EXISTS ").append(trigger).constData());
        commit();
        return false;
    }
    QList<QByteArray> kept;
    for (const QByteArray &column : storedColumns("Items")) {
        if (isVersionColumn(column.mid(1, column.size() - 2)))
            continue;
        if (!versionColumns.contains(column) && !m_db.execute("ALTER TABLE ItemVersions ADD COLUMN " + column))
            return false;
        kept << column;
    }
    if (created) {
        const QByteArray columns = kept.join(',');
        if (!m_db.execute("INSERT INTO ItemVersions(_item,_changed,_change,_fields," + columns + ") SELECT id," + Now
                          + ",'kept',0," + columns + " FROM Items"))
            return false;
    }
    const QList<QByteArray> triggers = versionTriggers(kept);
    for (int index = 0; index < triggers.size(); ++index) {
        SqliteStatement existing = m_db.prepare("SELECT sql FROM sqlite_master WHERE type='trigger' AND name=?");
        existing.bind(1, QString::fromLatin1(VersionsTriggers[index]));
        if (existing.step() == SQLITE_ROW && existing.utf8(0) == triggers[index])
            continue;
        if (!m_db.execute(QByteArray("DROP TRIGGER IF EXISTS ").append(VersionsTriggers[index]).constData())
            || !m_db.execute(triggers[index].constData()))
            return false;
    }
    return commit();
}

qint64 SqliteRecipeStore::historyMark()
{
    if (!m_keepsHistory)
        return -1;
    SqliteStatement last = m_db.prepare("SELECT coalesce(max(_version),0) FROM ItemVersions");
    return last.isValid() && last.step() == SQLITE_ROW ? last.integer(0) : -1;
}

bool SqliteRecipeStore::commitSigned(qint64 mark)
{
    if (mark >= 0) {
        SqliteStatement sign = m_db.prepare("UPDATE ItemVersions SET _who=? WHERE _version>?");
        sign.bind(1, m_login);
        sign.bind(2, mark);
        if (!m_db.run(sign))
            return false;
    }
    return commit();
}

void SqliteRecipeStore::ensureCategoryIndex()
{
    // Any index on category alone, whole, ascending and comparing bytes, serves the list as ours
    // would, and keeps its rows in id order. An expression has no name, and is a key all the same.
    SqliteStatement existing
        = m_db.prepare("SELECT 1 FROM pragma_index_list('Items') AS list WHERE NOT list.partial "
                       "AND (SELECT group_concat(coalesce(lower(name),'') || ' ' || coll || ' ' || desc, ',') "
                       "FROM pragma_index_xinfo(list.name) WHERE key)='category BINARY 0'");
    if (!existing.isValid() || existing.step() != SQLITE_DONE)
        return;
    // Another program's index, of another shape, may have our index's name.
    bool nameTaken = false;
    {
        SqliteStatement taken = m_db.prepare("SELECT 1 FROM sqlite_master WHERE name='items_category' COLLATE NOCASE");
        nameTaken = !taken.isValid() || taken.step() != SQLITE_DONE;
    }
    // Without the index the list is only slower: a file we may not write, or another program's
    // lock, is no reason to wait or to tell the user.
    sqlite3_busy_timeout(m_db.handle(), 0);
    m_db.execute(nameTaken ? "CREATE INDEX IF NOT EXISTS brewlio_items_category ON Items(category)"
                           : "CREATE INDEX IF NOT EXISTS items_category ON Items(category)");
    sqlite3_busy_timeout(m_db.handle(), m_busyTimeoutMs);
}

Outcome<void> SqliteRecipeStore::list(const QString &category, const ListRow &row)
{
    SqliteStatement records = m_db.prepare("SELECT name,category,id FROM Items WHERE category=?");
    if (!records.isValid())
        return databaseFailed();
    records.bind(1, category);
    int code = SQLITE_ROW;
    while ((code = records.step()) == SQLITE_ROW)
        row(records.utf8(0), records.integer(2));
    if (!m_db.succeeded(code))
        return databaseFailed();
    return {};
}

Outcome<void> SqliteRecipeStore::list(const QString &category, std::optional<qint64> afterId, int limit,
                                      const ListRow &row)
{
    // A category's rows come in id order with or without an index on it, so ORDER BY id costs no
    // sort, and the next page starts in the index where this one ended.
    SqliteStatement page
        = m_db.prepare(afterId ? "SELECT name,id FROM Items WHERE category=? AND id>? ORDER BY id LIMIT ?"
                               : "SELECT name,id FROM Items WHERE category=? ORDER BY id LIMIT ?");
    if (!page.isValid())
        return databaseFailed();
    int parameter = 1;
    page.bind(parameter++, category);
    if (afterId)
        page.bind(parameter++, *afterId);
    page.bind(parameter, qint64(limit));
    int code = SQLITE_ROW;
    while ((code = page.step()) == SQLITE_ROW)
        row(page.utf8(0), page.integer(1));
    if (!m_db.succeeded(code))
        return databaseFailed();
    return {};
}

bool SqliteRecipeStore::othersChangedRecipes()
{
    SqliteStatement version = m_db.prepare("PRAGMA data_version");
    // Unreadable, it is taken for a change: reading the list again tells what is wrong. The count
    // read last stays to compare with, so that what another program commits meanwhile, as it lets
    // go of its lock, is still told once the count can be read.
    const std::optional<qint64> now
        = version.isValid() && version.step() == SQLITE_ROW ? std::optional(version.integer(0)) : std::nullopt;
    const bool changed = m_dataVersion && now != m_dataVersion;
    if (now)
        m_dataVersion = now;
    return changed;
}

Outcome<Recipe> SqliteRecipeStore::find(qint64 id)
{
    SqliteStatement statement = m_db.prepare(SelectRecipe);
    if (!statement.isValid())
        return databaseFailed();
    statement.bind(1, id);
    const int code = statement.step();
    if (code != SQLITE_ROW)
        return failRead(code);
    Recipe recipe = recipeAt(statement, 0);
    recipe.id = id;
    return recipe;
}

Failure SqliteRecipeStore::failRead(int code)
{
    // A read that stopped on its way is reported as not finding the recipe, with the database's reason.
    if (m_db.succeeded(code))
        return {Failure::NotFound, QString()};
    if (m_db.isDamaged())
        return databaseFailed();
    return {Failure::NotFound, m_db.errorMessage()};
}

Outcome<qint64> SqliteRecipeStore::add(const Recipe &recipe)
{
    SqliteStatement insert = m_db.prepare(InsertRecipe);
    if (!insert.isValid())
        return databaseFailed();
    bindFields(insert, recipe);
    if (const Outcome<void> begun = beginWrite(); !begun)
        return begun.failure();
    const qint64 mark = historyMark();
    if (!m_db.run(insert))
        return databaseFailed();
    // Read before the history's own rows are signed.
    const qint64 id = m_db.lastInsertId();
    if (!commitSigned(mark))
        return databaseFailed();
    return id;
}

Outcome<void> SqliteRecipeStore::beginEdit()
{
    const Outcome<void> begun = beginWrite();
    m_editMark = begun ? historyMark() : -1;
    return begun;
}

Outcome<RecipeStore::StoredRow> SqliteRecipeStore::readEdited(qint64 id)
{
    // BEGIN IMMEDIATE already keeps other writers out.
    return snapshot(id);
}

void SqliteRecipeStore::cancelEdit()
{
    m_db.rollback();
}

Outcome<RecipeStore::StoredRow> SqliteRecipeStore::writeEdit(const StoredRecipe &stored, const RecipeMerge &merge)
{
    const qint64 id = stored.recipe.id;
    if (!merge.changes.isEmpty()) {
        SqliteStatement update = m_db.prepare(updateOfFields(merge.changes, [](int) { return QByteArray("?"); }));
        int index = 1;
        for (int field : merge.changes)
            update.bind(index++, merge.merged.*RecipeFields[field]);
        update.bind(index, id);
        if (!m_db.run(update))
            return databaseFailed();
    }
    // Read inside the transaction, the row is exactly what was written.
    Outcome<SqliteRow> row = readRow(id);
    if (!row)
        return row.failure();
    if (!commitSigned(m_editMark))
        return databaseFailed();
    auto after = std::make_shared<SqliteStoredRecipe>();
    after->recipe = merge.merged;
    after->recipe.id = id;
    after->row = std::move(*row);
    return StoredRow(std::move(after));
}

Outcome<void> SqliteRecipeStore::remove(qint64 id)
{
    if (const Outcome<void> begun = beginWrite(); !begun)
        return begun;
    if (const Outcome<Recipe> found = find(id); !found) {
        m_db.rollback();
        return found.failure();
    }
    const qint64 mark = historyMark();
    SqliteStatement remove = m_db.prepare("DELETE FROM Items WHERE id=?");
    remove.bind(1, id);
    if (!m_db.run(remove) || !commitSigned(mark))
        return databaseFailed();
    return {};
}

Outcome<SqliteRow> SqliteRecipeStore::readRow(qint64 id)
{
    SqliteStatement select = m_db.prepare("SELECT * FROM Items WHERE id=?");
    select.bind(1, id);
    const int code = select.step();
    if (code == SQLITE_ROW)
        return select.row();
    if (select.isValid() && m_db.succeeded(code))
        return SqliteRow();
    return databaseFailed();
}

Outcome<RecipeStore::StoredRow> SqliteRecipeStore::snapshot(qint64 id)
{
    // The texts and the raw row from one statement, so that both show the same moment.
    SqliteStatement select = m_db.prepare("SELECT category,name,yield,ingredients,preparation,* FROM Items WHERE id=?");
    if (!select.isValid())
        return databaseFailed();
    select.bind(1, id);
    const int code = select.step();
    if (code != SQLITE_ROW)
        return failRead(code);
    auto stored = std::make_shared<SqliteStoredRecipe>();
    stored->recipe = recipeAt(select, 0);
    stored->recipe.id = id;
    stored->row = select.row(5);
    return StoredRow(std::move(stored));
}

Outcome<void> SqliteRecipeStore::replace(const StoredRecipe *current, const StoredRecipe *wanted)
{
    const auto *from = static_cast<const SqliteStoredRecipe *>(current);
    const auto *to = static_cast<const SqliteStoredRecipe *>(wanted);
    if (const Outcome<void> begun = beginWrite(); !begun)
        return begun;
    const qint64 id = (from ? from : to)->recipe.id;
    const Outcome<SqliteRow> stored = readRow(id);
    if (!stored)
        return stored.failure();
    if (from ? *stored != from->row : !stored->empty()) {
        m_db.rollback();
        return Failure{Failure::Conflict, QString()};
    }
    const qint64 mark = historyMark();
    // A row put in the place of another is one edit of the recipe, as the history tells it.
    if (from && !to) {
        SqliteStatement remove = m_db.prepare("DELETE FROM Items WHERE id=?");
        remove.bind(1, id);
        if (!m_db.run(remove))
            return databaseFailed();
    }
    if (const Outcome<void> written = !to ? Outcome<void>()
            : from                        ? updateRow(to->row, id)
                                          : insertRow(to->row);
        !written)
        return written;
    if (!commitSigned(mark))
        return databaseFailed();
    return {};
}

Outcome<void> SqliteRecipeStore::insertRow(const SqliteRow &row)
{
    return writeRow(row, &RowInsert::sql, std::nullopt);
}

Outcome<void> SqliteRecipeStore::updateRow(const SqliteRow &row, qint64 id)
{
    return writeRow(row, &RowInsert::update, id);
}

Outcome<void> SqliteRecipeStore::writeRow(const SqliteRow &row, QByteArray RowInsert::*sql, std::optional<qint64> id)
{
    const Outcome<const RowInsert *> insert = rowInsert();
    if (!insert)
        return insert.failure();
    // A row read before the table gained or lost a column no longer says which value is whose.
    if (row.size() != (*insert)->rowSize) {
        m_db.rollback();
        return Failure{Failure::Conflict, QString()};
    }
    SqliteStatement statement = m_db.prepare((*insert)->*sql);
    int parameter = 1;
    for (size_t column : (*insert)->written)
        statement.bind(parameter++, row[column]);
    if (id)
        statement.bind(parameter, *id);
    if (!m_db.run(statement))
        return databaseFailed();
    return {};
}

Outcome<const SqliteRecipeStore::RowInsert *> SqliteRecipeStore::rowInsert()
{
    SqliteStatement version = m_db.prepare("PRAGMA schema_version");
    if (!version.isValid() || !m_db.succeeded(version.step()))
        return databaseFailed();
    if (m_rowInsert && m_rowInsert->schemaVersion == version.integer(0))
        return &*m_rowInsert;
    // hidden: 0 for a column of its own, 1 for a virtual table's hidden column, which SELECT * leaves
    // out, 2 and 3 for a column the database computes, which refuses a value.
    SqliteStatement columns = m_db.prepare("SELECT name,hidden FROM pragma_table_xinfo('Items')");
    if (!columns.isValid())
        return databaseFailed();
    RowInsert &insert = m_rowInsert.emplace();
    insert.schemaVersion = version.integer(0);
    QByteArray names;
    QByteArray placeholders;
    QByteArray assignments;
    int step = SQLITE_ROW;
    while ((step = columns.step()) == SQLITE_ROW) {
        const qint64 hidden = columns.integer(1);
        if (hidden == 0) {
            const QByteArray separator = names.isEmpty() ? "" : ",";
            names += separator + quoted(columns.utf8(0));
            assignments += separator + quoted(columns.utf8(0)) + "=?";
            placeholders += separator + "?";
            insert.written.push_back(insert.rowSize);
        }
        if (hidden != 1)
            ++insert.rowSize;
    }
    if (!m_db.succeeded(step)) {
        m_rowInsert.reset();
        return databaseFailed();
    }
    insert.sql = "INSERT INTO Items(" + names + ") VALUES(" + placeholders + ")";
    insert.update = "UPDATE Items SET " + assignments + " WHERE id=?";
    return &insert;
}

Outcome<QString> SqliteRecipeStore::replaceWith(const QString &file)
{
    // Byte for byte: a damaged file may still hold recipes the backup lacks.
    const QString keptAs
        = m_file + QDateTime::currentDateTime().toString(QStringLiteral("'.damaged-'yyyy-MM-dd-HHmmss-zzz"));
    const bool replaced = m_db.isOpen() ? m_db.keepCopy(m_file, keptAs) && m_db.replaceWith(file)
                                        : m_db.openReplacing(m_file, file, keptAs, m_busyTimeoutMs);
    if (!replaced)
        return Failure{Failure::Database, m_db.errorMessage()};
    m_rowInsert.reset();
    m_damage.clear();
    // A backup taken before the book kept its history and had the list's index, or of another
    // book, gains them as the book did at its start.
    ensureCategoryIndex();
    keepHistory();
    return keptAs;
}

bool SqliteRecipeStore::commit()
{
    return m_db.execute("COMMIT");
}

std::unique_ptr<RecipeSearcher> SqliteRecipeStore::searcher() const
{
    return std::make_unique<SqliteRecipeSearcher>(m_file, m_busyTimeoutMs);
}

Outcome<void> SqliteRecipeStore::listAll(const RecipeRow &recipe)
{
    SqliteStatement records
        = m_db.prepare("SELECT category,name,yield,ingredients,preparation,id FROM Items ORDER BY "
                       "CASE category WHEN ? THEN 0 WHEN ? THEN 1 ELSE 2 END, category, name COLLATE NOCASE, name, id");
    if (!records.isValid())
        return databaseFailed();
    records.bind(1, RecipeCategories.at(0));
    records.bind(2, RecipeCategories.at(1));
    int code = SQLITE_ROW;
    while ((code = records.step()) == SQLITE_ROW) {
        Recipe read = recipeAt(records, 0);
        read.id = records.integer(5);
        recipe(read);
    }
    if (!m_db.succeeded(code))
        return databaseFailed();
    return {};
}

Outcome<RecipeStore::ImportCount> SqliteRecipeStore::importRecipes(const QList<Recipe> &recipes)
{
    SqliteStatement all = m_db.prepare("SELECT category,name,yield,ingredients,preparation,id FROM Items");
    SqliteStatement select = m_db.prepare(SelectRecipe);
    SqliteStatement insert = m_db.prepare(InsertRecipe);
    if (!all.isValid() || !select.isValid() || !insert.isValid())
        return databaseFailed();
    if (const Outcome<void> begun = beginWrite(); !begun)
        return begun.failure();
    const qint64 mark = historyMark();
    // Only the hashes are kept, so that a large database is not copied into memory; a recipe
    // whose hash matches is compared in full.
    std::unordered_multimap<size_t, qint64> stored;
    int code = SQLITE_ROW;
    while ((code = all.step()) == SQLITE_ROW)
        stored.emplace(fieldsHash(recipeAt(all, 0)), all.integer(5));
    const auto isStored = [&](size_t hash, const Recipe &recipe) {
        const auto [begin, end] = stored.equal_range(hash);
        for (auto candidate = begin; candidate != end; ++candidate) {
            select.reset();
            select.bind(1, candidate->second);
            const bool same = select.step() == SQLITE_ROW && recipeAt(select, 0).sameFields(recipe);
            select.reset();
            if (same)
                return true;
        }
        return false;
    };
    ImportCount count;
    for (const Recipe &recipe : recipes) {
        if (code != SQLITE_DONE)
            break;
        const size_t hash = fieldsHash(recipe);
        if (isStored(hash, recipe)) {
            ++count.present;
            continue;
        }
        insert.reset();
        bindFields(insert, recipe);
        code = insert.step();
        stored.emplace(hash, m_db.lastInsertId());
        ++count.imported;
    }
    if (!m_db.succeeded(code) || !commitSigned(mark))
        return databaseFailed();
    return count;
}

Outcome<void> SqliteRecipeStore::history(qint64 id, const std::function<void(const RecipeVersion &)> &version)
{
    SqliteStatement versions = m_db.prepare("SELECT _version,_changed,_who,_change,_fields FROM ItemVersions "
                                            "WHERE _item=? ORDER BY _version DESC");
    if (!versions.isValid())
        return databaseFailed();
    versions.bind(1, id);
    int code = SQLITE_ROW;
    while ((code = versions.step()) == SQLITE_ROW)
        version(RecipeVersion::fromColumns(versions.integer(0), id, versions.utf8(1), versions.utf8(2),
                                           versions.utf8(3), versions.integer(4)));
    if (!m_db.succeeded(code))
        return databaseFailed();
    return {};
}

Outcome<RecipeStore::StoredRow> SqliteRecipeStore::storedVersion(qint64 version)
{
    // The version's values in the places SELECT * FROM Items has now; a column the history lacks,
    // or one the database computes, reads as NULL.
    const QList<QByteArray> kept = storedColumns("ItemVersions");
    SqliteStatement columns = m_db.prepare("SELECT name,hidden FROM pragma_table_xinfo('Items') WHERE hidden<>1");
    QByteArray row;
    while (columns.isValid() && columns.step() == SQLITE_ROW) {
        const QByteArray name = quoted(columns.utf8(0));
        const bool fromHistory
            = columns.integer(1) == 0 && kept.contains(name) && !isVersionColumn(columns.utf8(0).toByteArray());
        row += ',' + (fromHistory ? name : QByteArray("NULL"));
    }
    SqliteStatement select = m_db.prepare("SELECT _item,category,name,yield,ingredients,preparation" + row
                                          + " FROM ItemVersions WHERE _version=?");
    if (!select.isValid())
        return databaseFailed();
    select.bind(1, version);
    const int code = select.step();
    if (code != SQLITE_ROW)
        return failRead(code);
    auto stored = std::make_shared<SqliteStoredRecipe>();
    stored->recipe = recipeAt(select, 1);
    stored->recipe.id = select.integer(0);
    stored->row = select.row(6);
    return StoredRow(std::move(stored));
}

Outcome<QList<DeletedRecipe>> SqliteRecipeStore::deletedRecipes()
{
    // Put back when a later version added the same five fields, under any id; NULL reads as an
    // empty text, so it is the twin of one.
    QByteArray same;
    for (const char *column : RecipeColumns)
        same += QByteArray(" AND coalesce(later.") + column + ",'')=coalesce(deleted." + column + ",'')";
    SqliteStatement select = m_db.prepare(
        "SELECT _version,_item,_changed,_who,name,category FROM ItemVersions AS deleted WHERE _change='deleted' "
        "AND NOT EXISTS(SELECT 1 FROM ItemVersions AS later WHERE later._version>deleted._version "
        "AND later._change='added'"
        + same + ") ORDER BY _version DESC");
    if (!select.isValid())
        return databaseFailed();
    QList<DeletedRecipe> deleted;
    int code = SQLITE_ROW;
    while ((code = select.step()) == SQLITE_ROW) {
        deleted.append({RecipeVersion::fromColumns(select.integer(0), select.integer(1), select.utf8(2), select.utf8(3),
                                                   "deleted", 0),
                        select.text(4), select.text(5)});
    }
    if (!m_db.succeeded(code))
        return databaseFailed();
    return deleted;
}
