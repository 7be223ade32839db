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

bool SqliteRecipeStore::open(const QString &file)
{
    m_file = file;
    return m_db.open(file, m_busyTimeoutMs) ? succeed() : databaseFailed();
}

bool SqliteRecipeStore::databaseFailed()
{
    m_db.rollback();
    if (m_db.isDamaged()) {
        markDamaged(m_db.errorMessage());
        return fail(Failure::Damaged, m_damage);
    }
    return fail(Failure::Database, m_db.errorMessage());
}

void SqliteRecipeStore::markDamaged(const QString &message)
{
    m_damage = message;
}

bool SqliteRecipeStore::beginWrite()
{
    if (isDamaged())
        return fail(Failure::Damaged, m_damage);
    return m_db.execute("BEGIN IMMEDIATE") || databaseFailed();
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
        if (m_db.fail(code))
            fail(Failure::NotFound, QString());
        else if (m_db.isDamaged())
            databaseFailed();
        else
            fail(Failure::NotFound, m_db.errorMessage());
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
    if (!beginWrite())
        return std::nullopt;
    if (!m_db.run(insert) || !commit()) {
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
    if (!beginWrite())
        return false;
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
    if (!beginWrite())
        return false;
    if (!read(id)) {
        m_db.rollback();
        return false;
    }
    SqliteStatement remove = m_db.prepare("DELETE FROM Items WHERE id=?");
    remove.bind(1, id);
    return m_db.run(remove) && commit() ? succeed() : databaseFailed();
}

std::optional<SqliteRow> SqliteRecipeStore::readRow(qint64 id)
{
    SqliteStatement select = m_db.prepare("SELECT * FROM Items WHERE id=?");
    select.bind(1, id);
    const int code = select.step();
    if (code == SQLITE_ROW)
        return select.row();
    if (select.isValid() && m_db.fail(code))
        return SqliteRow();
    databaseFailed();
    return std::nullopt;
}

std::shared_ptr<const StoredRecipe> SqliteRecipeStore::snapshot(qint64 id)
{
    // The texts and the raw row from one statement, so that both show the same moment.
    SqliteStatement select = m_db.prepare("SELECT category,name,yield,ingredients,preparation,* FROM Items WHERE id=?");
    select.bind(1, id);
    const int code = select.step();
    if (code != SQLITE_ROW) {
        if (select.isValid() && m_db.fail(code))
            fail(Failure::NotFound, QString());
        else
            databaseFailed();
        return nullptr;
    }
    auto stored = std::make_shared<SqliteStoredRecipe>();
    stored->recipe.id = id;
    for (int column = 0; column < 5; ++column)
        stored->recipe.*RecipeFields[column] = select.text(column);
    stored->row = select.row(5);
    succeed();
    return stored;
}

bool SqliteRecipeStore::replace(const StoredRecipe *current, const StoredRecipe *wanted)
{
    const auto *from = static_cast<const SqliteStoredRecipe *>(current);
    const auto *to = static_cast<const SqliteStoredRecipe *>(wanted);
    if (!beginWrite())
        return false;
    const qint64 id = (from ? from : to)->recipe.id;
    const std::optional<SqliteRow> stored = readRow(id);
    if (!stored)
        return false;
    if (from ? *stored != from->row : !stored->empty()) {
        m_db.rollback();
        return fail(Failure::Conflict, QString());
    }
    if (from) {
        SqliteStatement remove = m_db.prepare("DELETE FROM Items WHERE id=?");
        remove.bind(1, id);
        if (!m_db.run(remove))
            return databaseFailed();
    }
    if (to) {
        // The row's own columns in the table's order: whatever columns another program added
        // come back too.
        QByteArray placeholders(qsizetype(to->row.size()) * 2 - 1, ',');
        for (qsizetype index = 0; index < placeholders.size(); index += 2)
            placeholders[index] = '?';
        SqliteStatement insert = m_db.prepare("INSERT INTO Items VALUES(" + placeholders + ")");
        for (size_t column = 0; column < to->row.size(); ++column)
            insert.bind(int(column) + 1, to->row[column]);
        if (!m_db.run(insert))
            return databaseFailed();
    }
    return commit() ? succeed() : databaseFailed();
}

bool SqliteRecipeStore::replaceWith(const QString &file)
{
    if (!m_db.replaceWith(file))
        return fail(Failure::Database, m_db.errorMessage());
    m_damage.clear();
    return succeed();
}

bool SqliteRecipeStore::commit()
{
    return m_db.execute("COMMIT");
}
