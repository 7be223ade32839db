#include "store/sqliterecipestore.h"

#include "store/recipecolumns.h"
#include "store/searchtext.h"
#include "store/unconnectedrecipestore.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sqlite3.h>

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

// brewlio_found(a, b, c): whether any of the texts holds the term of the search under way.
void foundInFields(sqlite3_context *context, int count, sqlite3_value **values)
{
    SearchTerm *term = *static_cast<SearchTerm **>(sqlite3_user_data(context));
    bool found = false;
    for (int i = 0; term && !found && i < count; ++i) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(values[i]));
        found = term->foundIn(QByteArrayView(text, text ? sqlite3_value_bytes(values[i]) : 0));
    }
    sqlite3_result_int(context, found);
}

class SqliteStoredRecipe : public StoredRecipe
{
public:
    SqliteRow row;
};

} // namespace

SqliteRecipeStore::SqliteRecipeStore(int busyTimeoutMs) : m_busyTimeoutMs(busyTimeoutMs)
{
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
    return addSearchFunction();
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

Outcome<void> SqliteRecipeStore::addSearchFunction()
{
    // Searching inside SQLite hands out only the rows found; a loop over all rows out here would
    // pay for an API call per column of every row.
    const int code = sqlite3_create_function_v2(m_db.handle(), "brewlio_found", 3, SQLITE_UTF8 | SQLITE_DIRECTONLY,
                                                &m_searchTerm, foundInFields, nullptr, nullptr, nullptr);
    if (!m_db.succeeded(code))
        return databaseFailed();
    return {};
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
    return {};
}

void SqliteRecipeStore::ensureCategoryIndex()
{
    // Any index on category alone, whole, ascending and comparing bytes, serves the list as ours
    // would, and keeps its rows in id order.
    SqliteStatement existing = m_db.prepare(
        "SELECT 1 FROM pragma_index_list('Items') AS list WHERE NOT list.partial "
        "AND (SELECT group_concat(lower(name) || ' ' || coll || ' ' || desc, ',') FROM pragma_index_xinfo(list.name) "
        "WHERE key)='category BINARY 0'");
    if (!existing.isValid() || existing.step() != SQLITE_DONE)
        return;
    // Without the index the list is only slower: a file we may not write, or another program's
    // lock, is no reason to wait or to tell the user.
    sqlite3_busy_timeout(m_db.handle(), 0);
    m_db.execute("CREATE INDEX IF NOT EXISTS items_category ON Items(category)");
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
    // Unreadable, it is taken for a change: reading the list again tells what is wrong.
    const std::optional<qint64> now
        = version.isValid() && version.step() == SQLITE_ROW ? std::optional(version.integer(0)) : std::nullopt;
    const bool changed = m_dataVersion && now != m_dataVersion;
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
    if (!m_db.run(insert) || !commit())
        return databaseFailed();
    return m_db.lastInsertId();
}

Outcome<void> SqliteRecipeStore::beginEdit()
{
    return beginWrite();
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
    if (!commit())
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
    SqliteStatement remove = m_db.prepare("DELETE FROM Items WHERE id=?");
    remove.bind(1, id);
    if (!m_db.run(remove) || !commit())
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
    if (from) {
        SqliteStatement remove = m_db.prepare("DELETE FROM Items WHERE id=?");
        remove.bind(1, id);
        if (!m_db.run(remove))
            return databaseFailed();
    }
    if (to) {
        if (const Outcome<void> inserted = insertRow(to->row); !inserted)
            return inserted;
    }
    if (!commit())
        return databaseFailed();
    return {};
}

Outcome<void> SqliteRecipeStore::insertRow(const SqliteRow &row)
{
    const Outcome<const RowInsert *> insert = rowInsert();
    if (!insert)
        return insert.failure();
    // A row read before the table gained or lost a column no longer says which value is whose.
    if (row.size() != (*insert)->rowSize) {
        m_db.rollback();
        return Failure{Failure::Conflict, QString()};
    }
    SqliteStatement statement = m_db.prepare((*insert)->sql);
    int parameter = 1;
    for (size_t column : (*insert)->written)
        statement.bind(parameter++, row[column]);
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
    int step = SQLITE_ROW;
    while ((step = columns.step()) == SQLITE_ROW) {
        const qint64 hidden = columns.integer(1);
        if (hidden == 0) {
            names += (names.isEmpty() ? "\"" : ",\"") + columns.utf8(0).toByteArray().replace('"', "\"\"") + '"';
            placeholders += placeholders.isEmpty() ? "?" : ",?";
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
    return &insert;
}

Outcome<QString> SqliteRecipeStore::replaceWith(const QString &file)
{
    // Byte for byte: a damaged file may still hold recipes the backup lacks.
    const QString keptAs
        = m_file + QDateTime::currentDateTime().toString(QStringLiteral("'.damaged-'yyyy-MM-dd-HHmmss-zzz"));
    const bool replaced = m_db.isOpen()
        ? m_db.keepCopy(m_file, keptAs) && m_db.replaceWith(file)
        : m_db.openReplacing(m_file, file, keptAs, m_busyTimeoutMs) && addSearchFunction();
    if (!replaced)
        return Failure{Failure::Database, m_db.errorMessage()};
    m_rowInsert.reset();
    m_damage.clear();
    return keptAs;
}

bool SqliteRecipeStore::commit()
{
    return m_db.execute("COMMIT");
}

Outcome<void> SqliteRecipeStore::search(const QString &term, const FoundRow &row)
{
    SearchTerm searched(term);
    if (searched.isEmpty())
        return {};
    SqliteStatement records
        = m_db.prepare("SELECT name,category,id FROM Items WHERE brewlio_found(name,ingredients,preparation)");
    if (!records.isValid())
        return databaseFailed();
    m_searchTerm = &searched;
    int code = SQLITE_ROW;
    while ((code = records.step()) == SQLITE_ROW)
        row(records.utf8(0), records.utf8(1), records.integer(2));
    m_searchTerm = nullptr;
    if (!m_db.succeeded(code))
        return databaseFailed();
    return {};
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
    if (!m_db.succeeded(code) || !commit())
        return databaseFailed();
    return count;
}
