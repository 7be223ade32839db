#include "store/sqliterecipestore.h"

#include "store/recipecolumns.h"
#include "store/searchtext.h"
#include "store/unconnectedrecipestore.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <pwd.h>
#include <unistd.h>

#include <unordered_map>
#include <utility>

namespace {

constexpr char SelectRecipe[] = "SELECT category,name,yield,ingredients,preparation FROM Items WHERE id=?";
// The id last, as unusedId() gives it.
constexpr char InsertRecipe[] = "INSERT INTO Items(category,name,yield,ingredients,preparation,id) VALUES(?,?,?,?,?,?)";
constexpr int InsertedIdParameter = 6;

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
            m_sliceBegun = false;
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
    // rows before it were handed out already. A slice's first row is always searched: a row that
    // takes longer to read than a slice lasts would otherwise begin every slice anew.
    static void foundInFields(sqlite3_context *context, int count, sqlite3_value **values)
    {
        auto *searcher = static_cast<SqliteRecipeSearcher *>(sqlite3_user_data(context));
        if (sqlite3_value_type(values[0]) != SQLITE_NULL && std::exchange(searcher->m_sliceBegun, true)
            && std::chrono::steady_clock::now() > searcher->m_sliceEnds) {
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
    bool m_sliceBegun = false;
    bool m_sliceOver = false;
    qint64 m_resumeAt = 0;
};

class SqliteStoredRecipe : public StoredRecipe
{
public:
    bool sameRow(const StoredRecipe &other) const override
    {
        return row == static_cast<const SqliteStoredRecipe &>(other).row;
    }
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
constexpr char VersionsListIndex[] = "ItemVersions_list";
// As the file keeps it, so that an index of that name another program changed, or left on a table
// renamed from ours, is told apart.
constexpr char CreateVersionsListIndex[]
    = "CREATE INDEX ItemVersions_list ON ItemVersions(_item,_version,_changed,_who,_change,_fields)";

bool isVersionColumn(const QByteArray &name)
{
    return std::any_of(std::begin(VersionColumns), std::end(VersionColumns),
                       [&name](const char *column) { return name.compare(column, Qt::CaseInsensitive) == 0; });
}

// Whether a table of versions with these quoted columns is ours rather than another program's.
bool hasVersionColumns(const QList<QByteArray> &columns)
{
    return std::all_of(std::begin(VersionColumns), std::end(VersionColumns),
                       [&columns](const char *column) { return columns.contains(quoted(column)); });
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

// The five fields from firstField on, equal for two rows exactly when SQL's = finds each pair
// equal, with NULL as an empty text: a number by its value, whether stored whole or not, and a
// text apart from a blob of the same bytes.
QByteArray twinKey(const SqliteStatement &row, int firstField)
{
    QByteArray key;
    const auto append = [&key](char kind, const void *bytes, qsizetype size) {
        key.append(kind).append(reinterpret_cast<const char *>(&size), sizeof size);
        key.append(static_cast<const char *>(bytes), size);
    };
    for (int field = firstField; field < firstField + RecipeFieldCount; ++field) {
        const int type = row.type(field);
        const double real = type == SQLITE_FLOAT ? row.real(field) : 0;
        // Whole and within range, so that the conversion is exact.
        if (type == SQLITE_INTEGER
            || (type == SQLITE_FLOAT && std::trunc(real) == real && real >= -0x1p63 && real < 0x1p63)) {
            const qint64 number = type == SQLITE_INTEGER ? row.integer(field) : qint64(real);
            append('n', &number, sizeof number);
        } else if (type == SQLITE_FLOAT) {
            append('r', &real, sizeof real);
        } else {
            const QByteArrayView bytes = row.utf8(field);
            append(type == SQLITE_BLOB ? 'b' : 't', bytes.data(), bytes.size());
        }
    }
    return key;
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
    // A user id without an account, as a container may run under, still tells Brewlio's own
    // changes from another program's, which the history names by no one.
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QString::number(geteuid()) : user;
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
    return whyFailed();
}

Failure SqliteRecipeStore::whyFailed()
{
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
    followRenamedFile();
    if (isDamaged())
        return Failure{Failure::Damaged, m_damage};
    if (!m_db.execute("BEGIN IMMEDIATE"))
        return databaseFailed();
    return {};
}

bool SqliteRecipeStore::followRenamedFile()
{
    if (m_db.inTransaction() || !m_db.hasMoved() || !QFileInfo::exists(m_file))
        return false;
    // The damage found was the other file's.
    m_damage.clear();
    m_dataVersion.reset();
    // Whatever the file lacks is told by the next use, which fails for it.
    if (open(m_file))
        static_cast<void>(ensureItemsTable());
    return true;
}

Outcome<void> SqliteRecipeStore::ensureItemsTable()
{
    // Finished before the history is brought up to date: a statement under way keeps an index from
    // being dropped.
    const bool missing = [this] {
        SqliteStatement columns = m_db.prepare("PRAGMA table_info(Items)");
        return !columns.isValid() || columns.step() != SQLITE_ROW;
    }();
    if (missing && !m_db.execute(CreateItemsTable))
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

bool SqliteRecipeStore::hasVersionsListIndex()
{
    SqliteStatement index = m_db.prepare("SELECT sql FROM sqlite_master WHERE type='index' AND name=?");
    index.bind(1, QString::fromLatin1(VersionsListIndex));
    return index.isValid() && index.step() == SQLITE_ROW && index.utf8(0) == CreateVersionsListIndex;
}

QByteArray SqliteRecipeStore::triggerSql(const char *name)
{
    SqliteStatement existing = m_db.prepare("SELECT sql FROM sqlite_master WHERE type='trigger' AND name=?");
    existing.bind(1, QString::fromLatin1(name));
    return existing.step() == SQLITE_ROW ? existing.utf8(0).toByteArray() : QByteArray();
}

bool SqliteRecipeStore::dropVersionTriggers()
{
    return std::all_of(std::begin(VersionsTriggers), std::end(VersionsTriggers), [this](const char *trigger) {
        return m_db.execute(QByteArray("DROP TRIGGER IF EXISTS ").append(trigger).constData());
    });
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

QList<QByteArray> SqliteRecipeStore::keptColumns()
{
    QList<QByteArray> kept = storedColumns("Items");
    kept.removeIf([](const QByteArray &column) { return isVersionColumn(column.mid(1, column.size() - 2)); });
    return kept;
}

std::optional<bool> SqliteRecipeStore::settledHistory()
{
    const QList<QByteArray> versionColumns = storedColumns("ItemVersions");
    if (versionColumns.isEmpty())
        return std::nullopt;
    const bool ours = hasVersionColumns(versionColumns);
    const QList<QByteArray> kept = keptColumns();
    if (ours && (!hasVersionsListIndex() || !std::all_of(kept.cbegin(), kept.cend(), [&](const QByteArray &column) {
            return versionColumns.contains(column);
        })))
        return std::nullopt;
    const QList<QByteArray> triggers = versionTriggers(kept);
    for (int index = 0; index < triggers.size(); ++index) {
        if (triggerSql(VersionsTriggers[index]) != (ours ? triggers[index] : QByteArray()))
            return std::nullopt;
    }
    return ours;
}

bool SqliteRecipeStore::ensureHistory()
{
    // Read first: a book whose history is in place starts without asking for the write lock, which
    // another program may be holding, or a file we may only read refuses.
    if (const std::optional<bool> settled = settledHistory())
        return *settled;
    if (!m_db.execute("BEGIN IMMEDIATE"))
        return false;
    QList<QByteArray> versionColumns = storedColumns("ItemVersions");
    const bool created = versionColumns.isEmpty();
    if (created) {
        if (!m_db.execute(CreateVersionsTable))
            return false;
        versionColumns = storedColumns("ItemVersions");
    }
    // Another program's table of that name: our triggers would make every write fail.
    if (!hasVersionColumns(versionColumns)) {
        dropVersionTriggers();
        commit();
        return false;
    }
    // The History window lists a recipe's versions from this index alone, without reading a
    // single copy of the recipe.
    if (!hasVersionsListIndex()
        && (!m_db.execute("DROP INDEX IF EXISTS " + QByteArray(VersionsListIndex))
            || !m_db.execute(CreateVersionsListIndex)))
        return false;
    const QList<QByteArray> kept = keptColumns();
    for (const QByteArray &column : kept) {
        if (!versionColumns.contains(column) && !addVersionColumn(column))
            return false;
    }
    if (created) {
        const QByteArray columns = kept.join(',');
        if (!m_db.execute("INSERT INTO ItemVersions(_item,_changed,_change,_fields," + columns + ") SELECT id," + Now
                          + ",'kept',0," + columns + " FROM Items"))
            return false;
    }
    const QList<QByteArray> triggers = versionTriggers(kept);
    for (int index = 0; index < triggers.size(); ++index) {
        if (triggerSql(VersionsTriggers[index]) == triggers[index])
            continue;
        if (!m_db.execute(QByteArray("DROP TRIGGER IF EXISTS ").append(VersionsTriggers[index]).constData())
            || !m_db.execute(triggers[index].constData()))
            return false;
    }
    return commit();
}

bool SqliteRecipeStore::addVersionColumn(const QByteArray &column)
{
    // The versions from before the column read its default, as Items' rows from then do; one that
    // ALTER TABLE cannot give, as CURRENT_TIME, leaves them NULL. Read to its end first, so that no
    // statement is under way while the table changes.
    const QByteArray fallback = [&] {
        SqliteStatement dflt = m_db.prepare(
            "SELECT dflt_value FROM pragma_table_xinfo('Items') WHERE '\"'||replace(name,'\"','\"\"')||'\"'=?");
        dflt.bind(1, QString::fromUtf8(column));
        return dflt.step() == SQLITE_ROW ? dflt.utf8(0).toByteArray() : QByteArray();
    }();
    const QByteArray added = "ALTER TABLE ItemVersions ADD COLUMN " + column;
    return (!fallback.isEmpty() && m_db.execute(added + " DEFAULT " + fallback)) || m_db.execute(added);
}

qint64 SqliteRecipeStore::historyMark()
{
    if (!m_keepsHistory)
        return -1;
    SqliteStatement last = m_db.prepare("SELECT coalesce(max(_version),0) FROM ItemVersions");
    return last.isValid() && last.step() == SQLITE_ROW ? last.integer(0) : -1;
}

bool SqliteRecipeStore::sign(qint64 mark)
{
    if (mark < 0)
        return true;
    SqliteStatement sign = m_db.prepare("UPDATE ItemVersions SET _who=? WHERE _version>?");
    sign.bind(1, m_login);
    sign.bind(2, mark);
    return m_db.run(sign);
}

Outcome<void> SqliteRecipeStore::writeSigned(const std::function<Outcome<void>()> &write)
{
    const qint64 mark = historyMark();
    if (!m_db.execute("SAVEPOINT brewlio_change"))
        return databaseFailed();
    Outcome<void> written = write();
    if (written && !sign(mark))
        written = whyFailed();
    // What the history refuses is a statement's error or a constraint; a full disk or a lost file
    // refuses the change as much.
    const int refusal = m_db.errorCode() & 0xff;
    bool withoutHistory = false;
    if (written.failedWith(Failure::Database) && m_db.inTransaction()
        && (refusal == SQLITE_ERROR || refusal == SQLITE_CONSTRAINT || refusal == SQLITE_MISMATCH)) {
        withoutHistory = true;
        written = m_db.execute("ROLLBACK TO brewlio_change") && dropVersionTriggers() ? write() : whyFailed();
    }
    if (!written) {
        m_db.rollback();
        // Read without the triggers, the columns were read at a schema version the rollback hands
        // out again, to whatever another program makes of the layout next.
        if (withoutHistory)
            m_rowInsert.reset();
        return written;
    }
    if (!commit())
        return databaseFailed();
    if (withoutHistory)
        m_keepsHistory = false;
    return {};
}

Outcome<void> SqliteRecipeStore::runWrite(SqliteStatement &statement)
{
    if (!m_db.run(statement))
        return whyFailed();
    return {};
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

bool SqliteRecipeStore::isKeptIn(const QString &file) const
{
    const QString kept = QFileInfo(m_file).canonicalFilePath();
    return !kept.isEmpty() && QFileInfo(file).canonicalFilePath() == kept;
}

bool SqliteRecipeStore::othersChangedRecipes()
{
    const bool renamed = followRenamedFile();
    SqliteStatement version = m_db.prepare("PRAGMA data_version");
    // Unreadable, it is taken for a change: reading the list again tells what is wrong. The count
    // read last stays to compare with, so that what another program commits meanwhile, as it lets
    // go of its lock, is still told once the count can be read.
    const std::optional<qint64> now
        = version.isValid() && version.step() == SQLITE_ROW ? std::optional(version.integer(0)) : std::nullopt;
    const bool changed = renamed || (m_dataVersion && now != m_dataVersion);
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
    return insertSigned([&] {
        // Read before the statement is prepared, whose failure keeps its reason for runWrite() to tell.
        const std::optional<qint64> id = unusedId();
        // Prepared in the transaction: compiling it compiles the history's triggers as they are now.
        SqliteStatement insert = m_db.prepare(InsertRecipe);
        bindFields(insert, recipe);
        bindId(insert, InsertedIdParameter, id);
        return runWrite(insert);
    });
}

std::optional<qint64> SqliteRecipeStore::unusedId()
{
    // SQLite gives the highest id in the table plus one, which is the id of the newest recipe
    // again once it is deleted: the new recipe would list the deleted one's versions as its own.
    SqliteStatement highest = m_db.prepare("SELECT max(coalesce((SELECT max(id) FROM Items),0),"
                                           "coalesce((SELECT max(_item) FROM ItemVersions),0))");
    if (!highest.isValid() || highest.step() != SQLITE_ROW || highest.type(0) != SQLITE_INTEGER
        || highest.integer(0) == std::numeric_limits<qint64>::max())
        return std::nullopt;
    return highest.integer(0) + 1;
}

void SqliteRecipeStore::bindId(SqliteStatement &statement, int parameter, std::optional<qint64> id)
{
    // NULL in an INTEGER PRIMARY KEY is the table's next id.
    if (id)
        statement.bind(parameter, *id);
    else
        statement.bindNull(parameter);
}

Outcome<qint64> SqliteRecipeStore::insertSigned(const std::function<Outcome<void>()> &insert)
{
    if (const Outcome<void> begun = beginWrite(); !begun)
        return begun.failure();
    qint64 id = 0;
    const Outcome<void> added = writeSigned([&]() -> Outcome<void> {
        if (const Outcome<void> inserted = insert(); !inserted)
            return inserted;
        // Read before the history's own rows are signed.
        id = m_db.lastInsertId();
        return {};
    });
    if (!added)
        return added.failure();
    return id;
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
    auto after = std::make_shared<SqliteStoredRecipe>();
    after->recipe = merge.merged;
    after->recipe.id = stored.recipe.id;
    const Outcome<void> written = writeSigned([&]() -> Outcome<void> {
        if (!merge.changes.isEmpty()) {
            SqliteStatement update = m_db.prepare(updateOfFields(merge.changes, [](int) { return QByteArray("?"); }));
            int index = 1;
            for (int field : merge.changes)
                update.bind(index++, merge.merged.*RecipeFields[field]);
            update.bind(index, after->recipe.id);
            if (const Outcome<void> updated = runWrite(update); !updated)
                return updated;
        }
        // Read inside the transaction, the row is exactly what was written.
        Outcome<SqliteRow> row = readRow(after->recipe.id);
        if (!row)
            return row.failure();
        after->row = std::move(*row);
        return {};
    });
    if (!written)
        return written.failure();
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
    return writeSigned([this, id] { return deleteRow(id); });
}

Outcome<void> SqliteRecipeStore::deleteRow(qint64 id)
{
    SqliteStatement remove = m_db.prepare("DELETE FROM Items WHERE id=?");
    remove.bind(1, id);
    return runWrite(remove);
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
    return writeSigned([&]() -> Outcome<void> {
        if (!to)
            return deleteRow(id);
        // A row put in the place of another is one edit of the recipe, as the history tells it.
        return writeRow(to->row, from ? RowPlace::Update : RowPlace::OwnId, id);
    });
}

Outcome<qint64> SqliteRecipeStore::addStored(const StoredRecipe &stored)
{
    return insertSigned([&] { return writeRow(static_cast<const SqliteStoredRecipe &>(stored).row, RowPlace::NewId); });
}

Outcome<void> SqliteRecipeStore::writeRow(const SqliteRow &row, RowPlace place, qint64 updatedId)
{
    const Outcome<const RowInsert *> insert = rowInsert();
    if (!insert)
        return insert.failure();
    // A row read before the table gained or lost a column no longer says which value is whose.
    if (row.size() != (*insert)->rowSize)
        return Failure{Failure::Conflict, QString()};
    // Read before the statement is prepared, whose failure keeps its reason for runWrite() to tell.
    const std::optional<qint64> newId = place == RowPlace::NewId ? unusedId() : std::nullopt;
    SqliteStatement statement = m_db.prepare(place == RowPlace::Update ? (*insert)->update : (*insert)->sql);
    int parameter = 1;
    for (size_t column : (*insert)->written)
        statement.bind(parameter++, row[column]);
    if (place == RowPlace::Update)
        statement.bind(parameter, updatedId);
    if (place == RowPlace::NewId && (*insert)->idParameter > 0)
        bindId(statement, (*insert)->idParameter, newId);
    return runWrite(statement);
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
            if (columns.utf8(0).compare("id", Qt::CaseInsensitive) == 0)
                insert.idParameter = int(insert.written.size());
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
    followRenamedFile();
    // Byte for byte: a damaged file may still hold recipes the backup lacks.
    const QString keptAs
        = m_file + QDateTime::currentDateTime().toString(QStringLiteral("'.damaged-'yyyy-MM-dd-HHmmss-zzz"));
    const bool replaced = m_db.isOpen() ? m_db.replaceKeepingCopy(m_file, file, keptAs)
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

Outcome<void> SqliteRecipeStore::listAllBytes(const RecipeBytesRow &recipe)
{
    SqliteStatement records
        = m_db.prepare("SELECT category,name,yield,ingredients,preparation,id FROM Items ORDER BY "
                       "CASE category WHEN ? THEN 0 WHEN ? THEN 1 ELSE 2 END, category, name COLLATE NOCASE, name, id");
    if (!records.isValid())
        return databaseFailed();
    records.bind(1, RecipeCategories.at(0));
    records.bind(2, RecipeCategories.at(1));
    RecipeBytes read;
    int code = SQLITE_ROW;
    while ((code = records.step()) == SQLITE_ROW) {
        for (int column = 0; column < RecipeFieldCount; ++column)
            read.fields[column] = records.utf8(column);
        read.id = records.integer(5);
        recipe(read);
    }
    if (!m_db.succeeded(code))
        return databaseFailed();
    return {};
}

Outcome<RecipeStore::ImportCount> SqliteRecipeStore::importRecipes(const QList<Recipe> &recipes)
{
    // Prepared once the write has begun, on the file it began on.
    if (const Outcome<void> begun = beginWrite(); !begun)
        return begun.failure();
    SqliteStatement all = m_db.prepare("SELECT category,name,yield,ingredients,preparation,id FROM Items");
    SqliteStatement select = m_db.prepare(SelectRecipe);
    if (!all.isValid() || !select.isValid())
        return databaseFailed();
    ImportCount count;
    const Outcome<void> imported = writeSigned([&]() -> Outcome<void> {
        // Compiled in the transaction, with the history's triggers as they are now.
        SqliteStatement insert = m_db.prepare(InsertRecipe);
        if (!insert.isValid())
            return whyFailed();
        // Only the hashes are kept, so that a large database is not copied into memory; a recipe
        // whose hash matches is compared in full.
        std::unordered_multimap<size_t, qint64> stored;
        all.reset();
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
        count = {};
        // Only this transaction writes until it ends.
        std::optional<qint64> id = unusedId();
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
            bindId(insert, InsertedIdParameter, id);
            code = insert.step();
            if (id)
                id = *id < std::numeric_limits<qint64>::max() ? std::optional(*id + 1) : std::nullopt;
            stored.emplace(hash, m_db.lastInsertId());
            ++count.imported;
        }
        if (!m_db.succeeded(code))
            return whyFailed();
        return {};
    });
    if (!imported)
        return imported.failure();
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
    // The version's values in the places SELECT * FROM Items has now; a column the history lacks
    // reads as its default, as Items' rows from before it do, and one the database computes as NULL.
    const QList<QByteArray> kept = storedColumns("ItemVersions");
    SqliteStatement columns = m_db.prepare(
        "SELECT name,hidden,coalesce(dflt_value,'NULL') FROM pragma_table_xinfo('Items') WHERE hidden<>1");
    QByteArray row;
    while (columns.isValid() && columns.step() == SQLITE_ROW) {
        const QByteArray name = quoted(columns.utf8(0));
        const bool stored = columns.integer(1) == 0;
        const bool fromHistory = stored && kept.contains(name) && !isVersionColumn(columns.utf8(0).toByteArray());
        row += ',' + (fromHistory ? name : stored ? '(' + columns.utf8(2).toByteArray() + ')' : QByteArray("NULL"));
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
    // Put back when a later version added the same five fields, under any id: read newest first,
    // each deletion is looked up among the additions read before it.
    QByteArray fields;
    for (const char *column : RecipeColumns)
        fields += QByteArray(",") + column;
    SqliteStatement select = m_db.prepare("SELECT _change='added',_version,_item,_changed,_who" + fields
                                          + " FROM ItemVersions WHERE _change IN ('added','deleted') "
                                            "ORDER BY _version DESC");
    if (!select.isValid())
        return databaseFailed();
    constexpr int FirstField = 5;
    QSet<QByteArray> added;
    QList<DeletedRecipe> deleted;
    int code = SQLITE_ROW;
    while ((code = select.step()) == SQLITE_ROW) {
        const QByteArray twin = twinKey(select, FirstField);
        if (select.integer(0)) {
            added.insert(twin);
        } else if (!added.contains(twin)) {
            deleted.append({RecipeVersion::fromColumns(select.integer(1), select.integer(2), select.utf8(3),
                                                       select.utf8(4), "deleted", 0),
                            select.text(FirstField + 1), select.text(FirstField)});
        }
    }
    if (!m_db.succeeded(code))
        return databaseFailed();
    return deleted;
}
