#include "store/sqliterecipestore.h"

#include <QDir>
#include <QStandardPaths>

#include <sqlite3.h>

namespace {

// The five fields in the order of the statements below.
const char *const FieldColumns[] = {"category", "name", "yield", "ingredients", "preparation"};

QString Recipe::*const RecipeFields[]
    = {&Recipe::category, &Recipe::name, &Recipe::yield, &Recipe::ingredients, &Recipe::preparation};

constexpr char SelectRecipe[] = "SELECT category,name,yield,ingredients,preparation FROM Items WHERE id=?";

} // namespace

SqliteRecipeStore::SqliteRecipeStore(int busyTimeoutMs) : m_busyTimeoutMs(busyTimeoutMs)
{
}

QString SqliteRecipeStore::defaultFile()
{
    const QDir dataHome(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return dataHome.filePath(QStringLiteral("brewlio/db/coffee.rsd"));
}

bool SqliteRecipeStore::open(const QString &file)
{
    m_file = file;
    return m_db.open(file, m_busyTimeoutMs) ? succeed() : databaseFailed();
}

bool SqliteRecipeStore::databaseFailed()
{
    m_db.rollback();
    return fail(Failure::Database, m_db.errorMessage());
}

bool SqliteRecipeStore::ensureItemsTable()
{
    SqliteStatement columns = m_db.prepare("PRAGMA table_info(Items)");
    if (columns.isValid() && columns.step() == SQLITE_ROW)
        return succeed();
    return m_db.execute(CreateItemsTable) ? succeed() : databaseFailed();
}

bool SqliteRecipeStore::list(const QString &category, const ListRow &row)
{
    SqliteStatement records = m_db.prepare("SELECT name,category,id FROM Items WHERE category=?");
    if (!records.isValid())
        return databaseFailed();
    records.bind(1, category);
    int code = SQLITE_ROW;
    while ((code = records.step()) == SQLITE_ROW)
        row(records.utf8(0), records.integer(2));
    return m_db.fail(code) ? succeed() : databaseFailed();
}

std::optional<Recipe> SqliteRecipeStore::read(qint64 id)
{
    SqliteStatement statement = m_db.prepare(SelectRecipe);
    if (!statement.isValid()) {
        databaseFailed();
        return std::nullopt;
    }
    statement.bind(1, id);
    const int code = statement.step();
    if (code != SQLITE_ROW) {
        // A failed read is reported as not finding the recipe, with the database's reason.
        fail(Failure::NotFound, m_db.fail(code) ? QString() : m_db.errorMessage());
        return std::nullopt;
    }
    Recipe recipe;
    recipe.id = id;
    for (int column = 0; column < 5; ++column)
        recipe.*RecipeFields[column] = statement.text(column);
    succeed();
    return recipe;
}

std::optional<Recipe> SqliteRecipeStore::find(qint64 id)
{
    return read(id);
}

std::optional<qint64> SqliteRecipeStore::add(const Recipe &recipe)
{
    SqliteStatement insert
        = m_db.prepare("INSERT INTO Items(category,name,yield,ingredients,preparation) VALUES(?,?,?,?,?)");
    if (!insert.isValid()) {
        databaseFailed();
        return std::nullopt;
    }
    for (int column = 0; column < 5; ++column)
        insert.bind(column + 1, recipe.*RecipeFields[column]);
    if (!m_db.execute("BEGIN IMMEDIATE") || !m_db.run(insert) || !commit()) {
        databaseFailed();
        return std::nullopt;
    }
    succeed();
    return m_db.lastInsertId();
}

bool SqliteRecipeStore::update(const Recipe &original, const Recipe &changed)
{
    QByteArray assignments;
    for (int column = 0; column < 5; ++column) {
        if (original.*RecipeFields[column] != changed.*RecipeFields[column])
            assignments += QByteArray(assignments.isEmpty() ? "" : ",") + FieldColumns[column] + "=?";
    }
    if (!m_db.execute("BEGIN IMMEDIATE"))
        return databaseFailed();
    const std::optional<Recipe> stored = read(original.id);
    if (!stored || !stored->sameFields(original)) {
        m_db.rollback();
        // A recipe that is gone was removed by someone else, as much a conflict as a changed one.
        return stored || lastError().isEmpty() ? fail(Failure::Conflict, QString())
                                               : fail(Failure::Database, lastError());
    }
    if (assignments.isEmpty())
        return commit() ? succeed() : databaseFailed();
    SqliteStatement update = m_db.prepare("UPDATE Items SET " + assignments + " WHERE id=?");
    int index = 1;
    for (int column = 0; column < 5; ++column) {
        if (original.*RecipeFields[column] != changed.*RecipeFields[column])
            update.bind(index++, changed.*RecipeFields[column]);
    }
    update.bind(index, original.id);
    return m_db.run(update) && commit() ? succeed() : databaseFailed();
}

bool SqliteRecipeStore::remove(qint64 id)
{
    if (!m_db.execute("BEGIN IMMEDIATE"))
        return databaseFailed();
    if (!read(id)) {
        m_db.rollback();
        return false;
    }
    SqliteStatement remove = m_db.prepare("DELETE FROM Items WHERE id=?");
    remove.bind(1, id);
    return m_db.run(remove) && commit() ? succeed() : databaseFailed();
}

bool SqliteRecipeStore::listAll(const std::function<void(const Recipe &recipe)> &recipe)
{
    SqliteStatement records = m_db.prepare("SELECT id,category,name,yield,ingredients,preparation FROM Items");
    if (!records.isValid())
        return databaseFailed();
    int code = SQLITE_ROW;
    while ((code = records.step()) == SQLITE_ROW) {
        Recipe read;
        read.id = records.integer(0);
        for (int column = 0; column < 5; ++column)
            read.*RecipeFields[column] = records.text(column + 1);
        recipe(read);
    }
    return m_db.fail(code) ? succeed() : databaseFailed();
}

std::optional<int> SqliteRecipeStore::addMissing(const QList<Recipe> &recipes)
{
    // NULL reads as an empty text, so it is the twin of one.
    SqliteStatement twin
        = m_db.prepare("SELECT 1 FROM Items WHERE ifnull(category,'')=? AND ifnull(name,'')=? AND ifnull(yield,'')=? "
                       "AND ifnull(ingredients,'')=? AND ifnull(preparation,'')=? LIMIT 1");
    SqliteStatement insert
        = m_db.prepare("INSERT INTO Items(category,name,yield,ingredients,preparation) VALUES(?,?,?,?,?)");
    if (!twin.isValid() || !insert.isValid() || !m_db.execute("BEGIN IMMEDIATE")) {
        databaseFailed();
        return std::nullopt;
    }
    int added = 0;
    for (const Recipe &recipe : recipes) {
        twin.reset();
        insert.reset();
        for (int column = 0; column < 5; ++column) {
            twin.bind(column + 1, recipe.*RecipeFields[column]);
            insert.bind(column + 1, recipe.*RecipeFields[column]);
        }
        const int code = twin.step();
        if (code == SQLITE_ROW)
            continue;
        if (!m_db.fail(code) || !m_db.run(insert)) {
            databaseFailed();
            return std::nullopt;
        }
        ++added;
    }
    if (!commit()) {
        databaseFailed();
        return std::nullopt;
    }
    succeed();
    return added;
}

bool SqliteRecipeStore::commit()
{
    return m_db.execute("COMMIT");
}
