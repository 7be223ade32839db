#include "store/postgresrecipestore.h"

#include "store/recipecolumns.h"
#include "store/searchtext.h"

#include <memory>

namespace {

constexpr char SelectRecipe[] = "SELECT category,name,yield,ingredients,preparation FROM Items WHERE id=$1";
constexpr char Listen[] = "LISTEN brewlio_items";

QByteArray idText(qint64 id)
{
    return QByteArray::number(id);
}

// The five fields as the statements' values, in their order.
QByteArrayList fieldValues(const Recipe &recipe)
{
    QByteArrayList values;
    for (QString Recipe::*field : RecipeFields)
        values << (recipe.*field).toUtf8();
    return values;
}

// The five fields from a row whose columns hold them in order from the first one given.
void readFields(const PgResult &records, int row, int firstColumn, Recipe &recipe)
{
    for (int field = 0; field < RecipeFieldCount; ++field)
        recipe.*RecipeFields[field] = records.text(row, firstColumn + field);
}

} // namespace

PostgresRecipeStore::BookTest PostgresRecipeStore::testBook(const QString &connectionUri, const QString &password)
{
    PgConnection connection;
    const bool reached = connection.open(connectionUri, password);
    return {reached, !reached && connection.needsPassword(), connection.errorMessage()};
}

Outcome<void> PostgresRecipeStore::open(const QString &connectionUri, const QString &password)
{
    if (!m_db.open(connectionUri, password))
        return serverFailed();
    return prepare();
}

Outcome<void> PostgresRecipeStore::prepare()
{
    if (!ensureItemsTable() || !readPrivileges() || !m_db.execute(Listen))
        return serverFailed();
    m_preparedConnection = m_db.connectionCount();
    return {};
}

bool PostgresRecipeStore::ensureItemsTable()
{
    // Two programs starting at once on a new database must not both create the table.
    if (!m_db.execute("BEGIN") || !m_db.execute("SELECT pg_advisory_xact_lock(hashtext('brewlio Items'))"))
        return false;
    // Asked first: even with the table there, creating it needs a right that a user who may only
    // read lacks.
    const std::optional<PgResult> missing = m_db.run("SELECT 1 WHERE to_regclass('items') IS NULL");
    if (!missing || (missing->rowCount() > 0 && !m_db.execute(CreateItemsTable)))
        return false;
    const std::optional<PgResult> trigger
        = m_db.run("SELECT 1 FROM pg_trigger WHERE tgrelid='items'::regclass AND tgname='brewlio_items_changed'");
    if (!trigger)
        return false;
    if (trigger->rowCount() == 0
        && (!m_db.execute("CREATE OR REPLACE FUNCTION brewlio_items_changed() RETURNS trigger LANGUAGE plpgsql "
                          "AS $$BEGIN PERFORM pg_notify('brewlio_items', ''); RETURN NULL; END$$")
            || !m_db.execute("CREATE TRIGGER brewlio_items_changed AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE "
                             "ON Items FOR EACH STATEMENT EXECUTE FUNCTION brewlio_items_changed()")))
        return false;
    // A table another program made without one of our columns is refused now, with the column
    // named, rather than at the first command that needs it.
    return m_db.execute("SELECT id,date,category,name,preparation,ingredients,yield FROM Items LIMIT 0")
        && ensureCategoryIndex() && ensureHistory() && m_db.execute("COMMIT");
}

bool PostgresRecipeStore::readPrivileges()
{
    // The right to change some of the columns is a right to change recipes: what it does not
    // cover, the server refuses with its reason. A user whose transactions are all read-only is
    // refused every change whatever the rights say.
    // Qualified, so that no function or operator a till made takes their place.
    const std::optional<PgResult> granted
        = m_db.run("SELECT (pg_catalog.has_any_column_privilege('items','INSERT,UPDATE') "
                   "OR pg_catalog.has_table_privilege('items','DELETE')) "
                   "AND NOT pg_catalog.current_setting('transaction_read_only')::pg_catalog.bool");
    if (!granted)
        return false;
    m_readOnly = granted->utf8(0, 0) != "t";
    return true;
}

bool PostgresRecipeStore::ensureCategoryIndex()
{
    // Any whole b-tree index on category alone, comparing as the column does, serves the list.
    const std::optional<PgResult> existing = m_db.run(
        "SELECT 1 FROM pg_index i JOIN pg_class c ON c.oid=i.indexrelid JOIN pg_am am ON am.oid=c.relam "
        "JOIN pg_attribute a ON a.attrelid=i.indrelid AND a.attnum=i.indkey[0] "
        "WHERE i.indrelid='items'::regclass AND i.indnkeyatts=1 AND a.attname='category' AND am.amname='btree' "
        "AND i.indpred IS NULL AND i.indexprs IS NULL AND i.indisvalid AND i.indcollation[0]=a.attcollation");
    if (!existing)
        return false;
    if (existing->rowCount() > 0)
        return true;
    // Another program's index, of another shape, or its table may have our index's name.
    const std::optional<PgResult> nameTaken = m_db.run("SELECT 1 WHERE to_regclass('items_category') IS NOT NULL");
    if (!nameTaken)
        return false;
    // Without the index the list is only slower: a user who may only read, or another bar's
    // long write, is no reason to wait or to fail.
    if (!m_db.execute("SAVEPOINT brewlio_index"))
        return false;
    if (m_db.execute("SET LOCAL lock_timeout='1s'")
        && m_db.execute(nameTaken->rowCount() > 0
                            ? "CREATE INDEX IF NOT EXISTS brewlio_items_category ON Items(category)"
                            : "CREATE INDEX IF NOT EXISTS items_category ON Items(category)"))
        return m_db.execute("RELEASE SAVEPOINT brewlio_index");
    return m_db.execute("ROLLBACK TO SAVEPOINT brewlio_index");
}

bool PostgresRecipeStore::ensureHistory()
{
    // A user who may not create them, or a table of another program's under that name, leaves the
    // book without its history; the changes themselves go on as before.
    if (!m_db.execute("SAVEPOINT brewlio_history"))
        return false;
    const std::optional<PgResult> missing = m_db.run("SELECT 1 WHERE to_regclass('itemversions') IS NULL");
    const bool made = missing
        && (missing->rowCount() == 0
            || (m_db.execute("CREATE TABLE ItemVersions(version bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
                             "item bigint, changed timestamptz NOT NULL DEFAULT clock_timestamp(), who text, "
                             "change text, fields integer, content jsonb)")
                && m_db.execute("CREATE INDEX itemversions_item ON ItemVersions(item)")
                && m_db.execute("INSERT INTO ItemVersions(item,change,fields,content) "
                                "SELECT id,'kept',0,pg_catalog.to_jsonb(Items) FROM Items")));
    // The function runs with its owner's rights, so that a till that may change recipes need not
    // be allowed to write the history; whatever keeps it from writing leaves the change as it is.
    // Those rights must not reach a function or operator that a till made in a schema it may
    // write, whatever search path the till sets: every name in it is qualified, rather than a
    // search path of its own switched in and out at every change.
    const std::optional<PgResult> schema = made ? m_db.run("SELECT quote_ident(current_schema())") : std::nullopt;
    const QByteArray versions = schema ? schema->utf8(0, 0).toByteArray() + ".ItemVersions" : QByteArray();
    const QByteArray insert = "INSERT INTO " + versions + "(item,who,change,fields,content) VALUES";
    QByteArray edited = "0";
    for (int field = 0; field < RecipeFieldCount; ++field) {
        const QByteArray column = RecipeColumns[field];
        edited = "pg_catalog.int4pl(" + edited + ",CASE WHEN pg_catalog.jsonb_ne(pg_catalog.jsonb_build_array(OLD."
            + column + "),pg_catalog.jsonb_build_array(NEW." + column + ")) THEN " + QByteArray::number(1 << field)
            + " ELSE 0 END)";
    }
    const QByteArray body = "BEGIN\n"
                            "  BEGIN\n"
                            "    IF TG_OP OPERATOR(pg_catalog.=) 'DELETE' THEN\n"
                            "      "
        + insert
        + "(OLD.id,session_user,'deleted',0,pg_catalog.to_jsonb(OLD));\n"
          "    ELSIF TG_OP OPERATOR(pg_catalog.=) 'INSERT' THEN\n"
          "      "
        + insert
        + "(NEW.id,session_user,'added',31,pg_catalog.to_jsonb(NEW));\n"
          "    ELSE\n"
          "      "
        + insert + "(NEW.id,session_user,'edited'," + edited
        + ",pg_catalog.to_jsonb(NEW));\n"
          "    END IF;\n"
          "  EXCEPTION WHEN OTHERS THEN\n"
          "    NULL;\n"
          "  END;\n"
          "  RETURN NULL;\n"
          "END";
    // A function made by an earlier Brewlio, with names a till could stand in for, is made again.
    const std::optional<PgResult> trigger = schema
        ? m_db.run("SELECT 1 FROM pg_trigger JOIN pg_proc ON pg_proc.oid=tgfoid WHERE tgrelid='items'::regclass "
                   "AND tgname='brewlio_keep_version' AND prosrc=$1",
                   {body})
        : std::nullopt;
    const QByteArray function = "CREATE OR REPLACE FUNCTION brewlio_keep_version() RETURNS trigger LANGUAGE plpgsql "
                                "SECURITY DEFINER AS $$"
        + body + "$$";
    const bool triggered = trigger
        && (trigger->rowCount() > 0
            || (m_db.execute(function.constData())
                && m_db.execute("DROP TRIGGER IF EXISTS brewlio_keep_version ON Items")
                && m_db.execute("CREATE TRIGGER brewlio_keep_version AFTER INSERT OR UPDATE OR DELETE ON Items "
                                "FOR EACH ROW EXECUTE FUNCTION brewlio_keep_version()")));
    return m_db.execute(triggered ? "RELEASE SAVEPOINT brewlio_history" : "ROLLBACK TO SAVEPOINT brewlio_history");
}

Outcome<void> PostgresRecipeStore::connected()
{
    // A connection made again in the background has not listened yet.
    if (m_db.stillConnected())
        return m_preparedConnection == m_db.connectionCount() ? Outcome<void>() : prepare();
    if (!m_db.reconnect())
        return serverFailed();
    return prepare();
}

Failure PostgresRecipeStore::serverFailed()
{
    m_db.rollback();
    return {m_db.connectionLost() ? Failure::Unreachable : Failure::Database, m_db.errorMessage()};
}

Outcome<void> PostgresRecipeStore::listRows(const std::optional<PgResult> &records, const ListRow &row)
{
    if (!records)
        return serverFailed();
    const int count = records->rowCount();
    for (int index = 0; index < count; ++index)
        row(records->utf8(index, 0), records->integer(index, 1));
    return {};
}

Outcome<void> PostgresRecipeStore::list(const QString &category, const ListRow &row)
{
    if (const Outcome<void> ready = connected(); !ready)
        return ready;
    const std::optional<PgResult> records
        = m_db.run("SELECT name,id FROM Items WHERE category=$1", {category.toUtf8()});
    return listRows(records, row);
}

Outcome<void> PostgresRecipeStore::list(const QString &category, std::optional<qint64> afterId, int limit,
                                        const ListRow &row)
{
    if (const Outcome<void> ready = connected(); !ready)
        return ready;
    const std::optional<PgResult> records = afterId
        ? m_db.run("SELECT name,id FROM Items WHERE category=$1 AND id>$2 ORDER BY id LIMIT $3",
                   {category.toUtf8(), idText(*afterId), QByteArray::number(limit)})
        : m_db.run("SELECT name,id FROM Items WHERE category=$1 ORDER BY id LIMIT $2",
                   {category.toUtf8(), QByteArray::number(limit)});
    return listRows(records, row);
}

Outcome<Recipe> PostgresRecipeStore::find(qint64 id)
{
    if (const Outcome<void> ready = connected(); !ready)
        return ready.failure();
    const std::optional<PgResult> records = m_db.run(SelectRecipe, {idText(id)});
    if (!records)
        return serverFailed();
    if (records->rowCount() == 0)
        return Failure{Failure::NotFound, QString()};
    Recipe recipe;
    recipe.id = id;
    readFields(*records, 0, 0, recipe);
    return recipe;
}

Outcome<qint64> PostgresRecipeStore::add(const Recipe &recipe)
{
    if (const Outcome<void> ready = connected(); !ready)
        return ready.failure();
    const std::optional<PgResult> inserted
        = m_db.run("INSERT INTO Items(category,name,yield,ingredients,preparation) VALUES($1,$2,$3,$4,$5) RETURNING id",
                   fieldValues(recipe));
    if (!inserted)
        return serverFailed();
    return inserted->integer(0, 0);
}

Outcome<void> PostgresRecipeStore::remove(qint64 id)
{
    if (const Outcome<void> ready = connected(); !ready)
        return ready;
    const std::optional<PgResult> removed = m_db.run("DELETE FROM Items WHERE id=$1", {idText(id)});
    if (!removed)
        return serverFailed();
    if (removed->affectedRows() == 0)
        return Failure{Failure::NotFound, QString()};
    return {};
}

namespace {

// Every column of a row as the server holds it, also those another program added to Items: the
// row as JSON, whose values the server turns back into the columns' types.
class PostgresStoredRecipe : public StoredRecipe
{
public:
    // The server's JSON text of a row is the same for the same values.
    bool sameRow(const StoredRecipe &other) const override
    {
        return row == static_cast<const PostgresStoredRecipe &>(other).row;
    }
    QByteArray row;
};

// The columns that storedRow() reads.
// Qualified: a till may make functions of these names for the book's own row type, which would be
// chosen over the server's and run with the rights of whoever reads.
constexpr char StoredColumns[] = "pg_catalog.to_jsonb(Items)::text,category,name,yield,ingredients,preparation";

RecipeStore::StoredRow storedRow(const PgResult &records, qint64 id)
{
    auto stored = std::make_shared<PostgresStoredRecipe>();
    stored->recipe.id = id;
    stored->row = records.utf8(0, 0).toByteArray();
    readFields(records, 0, 1, stored->recipe);
    return stored;
}

} // namespace

Outcome<RecipeStore::StoredRow> PostgresRecipeStore::snapshot(qint64 id)
{
    if (const Outcome<void> ready = connected(); !ready)
        return ready.failure();
    // Without FOR UPDATE: opening a recipe waits for no other program's open change to it.
    return readRow(id, "");
}

Outcome<RecipeStore::StoredRow> PostgresRecipeStore::readEdited(qint64 id)
{
    return readRow(id, " FOR UPDATE");
}

Outcome<RecipeStore::StoredRow> PostgresRecipeStore::readRow(qint64 id, const char *locking)
{
    const QByteArray select = QByteArray("SELECT ") + StoredColumns + " FROM Items WHERE id=$1" + locking;
    const std::optional<PgResult> records = m_db.run(select.constData(), {idText(id)});
    if (!records)
        return serverFailed();
    if (records->rowCount() == 0)
        return Failure{Failure::NotFound, QString()};
    return storedRow(*records, id);
}

Outcome<void> PostgresRecipeStore::beginEdit()
{
    if (const Outcome<void> ready = connected(); !ready)
        return ready;
    if (!m_db.execute("BEGIN"))
        return serverFailed();
    return {};
}

void PostgresRecipeStore::cancelEdit()
{
    m_db.rollback();
}

Outcome<RecipeStore::StoredRow> PostgresRecipeStore::writeEdit(const StoredRecipe &stored, const RecipeMerge &merge)
{
    StoredRow after = std::make_shared<PostgresStoredRecipe>(static_cast<const PostgresStoredRecipe &>(stored));
    if (!merge.changes.isEmpty()) {
        QByteArrayList values;
        for (int field : merge.changes)
            values << (merge.merged.*RecipeFields[field]).toUtf8();
        values << idText(stored.recipe.id);
        // The row as written comes back with the write, in the same round trip.
        const QByteArray sql
            = updateOfFields(merge.changes, [](int parameter) { return "$" + QByteArray::number(parameter); })
            + " RETURNING " + StoredColumns;
        const std::optional<PgResult> written = m_db.run(sql.constData(), values);
        if (!written)
            return serverFailed();
        after = storedRow(*written, stored.recipe.id);
    }
    if (!m_db.execute("COMMIT"))
        return serverFailed();
    return after;
}

Outcome<void> PostgresRecipeStore::replace(const StoredRecipe *current, const StoredRecipe *wanted)
{
    const auto *from = static_cast<const PostgresStoredRecipe *>(current);
    const auto *to = static_cast<const PostgresStoredRecipe *>(wanted);
    if (const Outcome<void> ready = connected(); !ready)
        return ready;
    const qint64 id = (from ? from : to)->recipe.id;
    if (!m_db.execute("BEGIN"))
        return serverFailed();
    const Outcome<StoredRow> stored = readEdited(id);
    if (!stored && !stored.failedWith(Failure::NotFound))
        return stored.failure();
    const bool unchanged = from ? stored && (*stored)->sameRow(*from) : !stored;
    if (!unchanged) {
        m_db.rollback();
        return Failure{Failure::Conflict, QString()};
    }
    // A row put in the place of another is one edit of the recipe, as the history tells it.
    if (from && !to && !m_db.execute("DELETE FROM Items WHERE id=$1", {idText(id)}))
        return serverFailed();
    if (to && !writeRow(to->row, from ? RowPlace::Update : RowPlace::OwnId))
        return serverFailed();
    if (!m_db.execute("COMMIT"))
        return serverFailed();
    return {};
}

Outcome<qint64> PostgresRecipeStore::addStored(const StoredRecipe &stored)
{
    if (const Outcome<void> ready = connected(); !ready)
        return ready.failure();
    const std::optional<PgResult> added
        = writeRow(static_cast<const PostgresStoredRecipe &>(stored).row, RowPlace::NewId);
    if (!added)
        return serverFailed();
    return added->integer(0, 0);
}

std::optional<PgResult> PostgresRecipeStore::writeRow(const QByteArray &row, RowPlace place)
{
    // Read in replace()'s transaction, which locked the row, so no change to the table slips in
    // before the write; one that slips in before a new row fails it with the server's reason. The columns the server
    // computes refuse a value; an id it always generates takes the row's own only when told to, and an update leaves it
    // alone. A column added since the row was read is left as it is, a new row's to its default.
    const std::optional<PgResult> columns
        = m_db.run("SELECT string_agg(quote_ident(attname), ',' ORDER BY attnum) FROM pg_attribute "
                   "WHERE attrelid='items'::regclass AND attnum>0 AND NOT attisdropped AND attgenerated='' AND NOT ($1 "
                   "AND attname='id') AND $2::jsonb ? attname::text",
                   {place == RowPlace::OwnId ? "false" : "true", row});
    if (!columns)
        return std::nullopt;
    const QByteArray names = columns->utf8(0, 0).toByteArray();
    const QByteArray values = " FROM pg_catalog.jsonb_populate_record(NULL::Items, $1::jsonb)";
    if (place == RowPlace::Update) {
        const QByteArray sql
            = "UPDATE Items SET (" + names + ")=(SELECT " + names + values + ") WHERE id=($1::jsonb->>'id')::bigint";
        return m_db.run(sql.constData(), {row});
    }
    const QByteArray insert = "INSERT INTO Items(" + names + ")"
        + (place == RowPlace::OwnId ? " OVERRIDING SYSTEM VALUE" : "") + " SELECT " + names + values + " RETURNING id";
    return m_db.run(insert.constData(), {row});
}

namespace {

// Searches the book on a connection of its own, made at the first search and kept for the next;
// a search stopped on its way closes it, and the next makes it again. The rows come as the server
// reads them, so that the first found are handed out at once.
class PostgresRecipeSearcher : public RecipeSearcher
{
public:
    explicit PostgresRecipeSearcher(PgConnection::Address book) : m_book(std::move(book)) { }

    Outcome<void> search(const QString &term, const RecipeStore::FoundRow &row, const std::atomic<bool> &stop) override
    {
        SearchTerm searched(term);
        if (searched.isEmpty())
            return {};
        if (const Outcome<void> ready = connected(); !ready)
            return ready;
        // The server cannot fold accents as the program does, so the texts are searched here.
        const bool read = m_db->stream(
            "SELECT name,category,id,ingredients,preparation FROM Items", {},
            [&](const PgResult &records) {
                if (searched.foundIn(records.utf8(0, 0)) || searched.foundIn(records.utf8(0, 3))
                    || searched.foundIn(records.utf8(0, 4)))
                    row(records.utf8(0, 0), records.utf8(0, 1), records.integer(0, 2));
            },
            [&stop] { return !stop.load(std::memory_order_relaxed); });
        if (!read)
            return failure();
        return {};
    }

private:
    Outcome<void> connected()
    {
        // Made on the thread that searches, as its events belong there.
        if (!m_db) {
            m_db = std::make_unique<PgConnection>();
            if (!m_db->open(m_book.connectionUri, m_book.password))
                return failure();
        }
        if (!m_db->stillConnected() && !m_db->reconnect())
            return failure();
        return {};
    }

    Failure failure() const
    {
        return {m_db->connectionLost() ? Failure::Unreachable : Failure::Database, m_db->errorMessage()};
    }

    PgConnection::Address m_book;
    std::unique_ptr<PgConnection> m_db;
};

} // namespace

std::unique_ptr<RecipeSearcher> PostgresRecipeStore::searcher() const
{
    return std::make_unique<PostgresRecipeSearcher>(m_db.address());
}

Outcome<void> PostgresRecipeStore::listAllBytes(const RecipeBytesRow &recipe)
{
    if (const Outcome<void> ready = connected(); !ready)
        return ready;
    // Row by row as the server sends them, so that the memory an export takes does not grow with
    // the book.
    RecipeBytes read;
    const bool listed
        = m_db.stream("SELECT id,category,name,yield,ingredients,preparation FROM Items ORDER BY "
                      "CASE category WHEN $1 THEN 0 WHEN $2 THEN 1 ELSE 2 END, category COLLATE \"C\" NULLS FIRST, "
                      "lower(name) COLLATE \"C\" NULLS FIRST, name COLLATE \"C\" NULLS FIRST, id",
                      {RecipeCategories.at(0).toUtf8(), RecipeCategories.at(1).toUtf8()}, [&](const PgResult &records) {
                          read.id = records.integer(0, 0);
                          for (int field = 0; field < RecipeFieldCount; ++field)
                              read.fields[field] = records.utf8(0, 1 + field);
                          recipe(read);
                      });
    if (!listed)
        return serverFailed();
    return {};
}

Outcome<RecipeStore::ImportCount> PostgresRecipeStore::importRecipes(const QList<Recipe> &recipes)
{
    if (const Outcome<void> ready = connected(); !ready)
        return ready.failure();
    // Two bars moving in at once must not both add what neither finds yet.
    if (!m_db.execute("BEGIN") || !m_db.execute("LOCK TABLE Items IN SHARE ROW EXCLUSIVE MODE"))
        return serverFailed();
    ImportCount count;
    for (const Recipe &recipe : recipes) {
        // NULL reads as an empty text, so it is the twin of one.
        const std::optional<PgResult> inserted
            = m_db.run("INSERT INTO Items(category,name,yield,ingredients,preparation) SELECT $1,$2,$3,$4,$5 "
                       "WHERE NOT EXISTS (SELECT 1 FROM Items WHERE coalesce(category,'')=$1 AND coalesce(name,'')=$2 "
                       "AND coalesce(yield,'')=$3 AND coalesce(ingredients,'')=$4 AND coalesce(preparation,'')=$5)",
                       fieldValues(recipe));
        if (!inserted)
            return serverFailed();
        (inserted->affectedRows() == 1 ? count.imported : count.present) += 1;
    }
    if (!m_db.execute("COMMIT"))
        return serverFailed();
    return count;
}

Outcome<void> PostgresRecipeStore::reachableNow()
{
    if (m_db.stillConnected() || !m_db.reconnectingInBackground())
        return {};
    return Failure{Failure::Unreachable, m_db.errorMessage()};
}

void PostgresRecipeStore::setChangeListener(std::function<void()> listener)
{
    if (!listener) {
        m_db.watchNotifications({});
        return;
    }
    // After a connection made again in the background, listening starts before the listener reads,
    // whose own read tells of a failure.
    m_db.watchNotifications([this, listener = std::move(listener)] {
        static_cast<void>(connected());
        listener();
    });
}

namespace {

// The moment of a version as both stores write it.
constexpr char ChangedText[] = "to_char(changed AT TIME ZONE 'UTC','YYYY-MM-DD HH24:MI:SS.MS')";

} // namespace

Outcome<void> PostgresRecipeStore::history(qint64 id, const std::function<void(const RecipeVersion &)> &version)
{
    if (const Outcome<void> ready = connected(); !ready)
        return ready;
    const QByteArray select = QByteArray("SELECT version,") + ChangedText
        + ",who,change,fields FROM ItemVersions WHERE item=$1 ORDER BY version DESC";
    const std::optional<PgResult> versions = m_db.run(select.constData(), {idText(id)});
    if (!versions)
        return serverFailed();
    for (int row = 0; row < versions->rowCount(); ++row)
        version(RecipeVersion::fromColumns(versions->integer(row, 0), id, versions->utf8(row, 1),
                                           versions->utf8(row, 2), versions->utf8(row, 3), versions->integer(row, 4)));
    return {};
}

Outcome<RecipeStore::StoredRow> PostgresRecipeStore::storedVersion(qint64 version)
{
    if (const Outcome<void> ready = connected(); !ready)
        return ready.failure();
    // The same columns as storedRow() reads from Items.
    const std::optional<PgResult> records
        = m_db.run("SELECT content::text,content->>'category',content->>'name',content->>'yield',"
                   "content->>'ingredients',content->>'preparation',item FROM ItemVersions WHERE version=$1",
                   {idText(version)});
    if (!records)
        return serverFailed();
    if (records->rowCount() == 0)
        return Failure{Failure::NotFound, QString()};
    return storedRow(*records, records->integer(0, 6));
}

Outcome<QList<DeletedRecipe>> PostgresRecipeStore::deletedRecipes()
{
    if (const Outcome<void> ready = connected(); !ready)
        return ready.failure();
    // Put back when a later version added the same five fields, under any id; NULL reads as an
    // empty text, so it is the twin of one. Each deletion is matched with the last addition of
    // its twins alone, so that many twins of one recipe do not meet each other's every version.
    QByteArray fields;
    QByteArray names;
    QByteArray same;
    for (const char *column : RecipeColumns) {
        const QByteArray field = QByteArray("coalesce(content->>'") + column + "','')";
        const QByteArray comma = fields.isEmpty() ? "" : ",";
        fields += comma + field + " AS " + column;
        names += comma + column;
        same += (same.isEmpty() ? "" : " AND ") + QByteArray("added.") + column + "=" + field;
    }
    const QByteArray select = "WITH added AS (SELECT " + fields
        + ",max(version) AS version FROM ItemVersions WHERE change='added' GROUP BY " + names
        + ") SELECT deleted.version,item," + ChangedText
        + ",who,content->>'name',content->>'category' FROM ItemVersions AS deleted LEFT JOIN added ON " + same
        + " WHERE change='deleted' AND coalesce(added.version,0)<deleted.version ORDER BY deleted.version DESC";
    const std::optional<PgResult> records = m_db.run(select.constData());
    if (!records)
        return serverFailed();
    QList<DeletedRecipe> deleted;
    for (int row = 0; row < records->rowCount(); ++row) {
        deleted.append({RecipeVersion::fromColumns(records->integer(row, 0), records->integer(row, 1),
                                                   records->utf8(row, 2), records->utf8(row, 3), "deleted", 0),
                        records->text(row, 4), records->text(row, 5)});
    }
    return deleted;
}
