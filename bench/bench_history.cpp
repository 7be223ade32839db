// The history of every recipe: what keeping it adds to an add, an edit and a delete, next to the
// same changes in a book that keeps none, on both stores; how long the History window of a
// recipe with 10,000 versions takes to open (the goal: under 50 ms); and what listing 5,000
// deleted recipes costs next to a plain read of their versions, on both stores.

#include "benchdata.h"
#include "main_window/failurereporter.h"
#include "main_window/historywindow.h"
#include "pairedtiming.h"
#include "platform/desktop/qtdesktop.h"
#include "runbenchmarks.h"
#include "store/postgresrecipestore.h"
#include "store/recipecolumns.h"
#include "store/sqliterecipestore.h"
#include "support/pgserver.h"

#include <QAbstractItemView>
#include <QApplication>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

PgServer *runningServer = nullptr;

const Recipe Changed{0,
                     QStringLiteral("Alcoholic"),
                     QStringLiteral("Irish Coffee"),
                     QStringLiteral("1"),
                     QStringLiteral("4 cl whiskey\n1 cup coffee\n2 tsp sugar\ncream"),
                     QStringLiteral("Warm the glass. Stir the sugar into the coffee and whiskey.\nFloat the cream.")};

// A book of its own and its store; without history, the book's ItemVersions is another program's,
// so nothing keeps or signs versions.
struct Book
{
    QString name; // the server's database
    QString where; // the store's file or URI
    std::unique_ptr<RecipeStore> store;
};

Book openBook(bool server, bool withHistory)
{
    static int books = 0;
    Book book{QStringLiteral("history%1").arg(++books), {}, {}};
    if (server) {
        book.where = runningServer->createDatabase(book.name);
        auto store = std::make_unique<PostgresRecipeStore>();
        BenchData::openStore(*store, book.where);
        if (!withHistory)
            runningServer->exec(book.name, QStringLiteral("DROP TRIGGER brewlio_keep_version ON Items"));
        book.store = std::move(store);
        return book;
    }
    book.where = BenchData::temporaryFile(book.name + QStringLiteral(".rsd"));
    if (!withHistory) {
        sqlite3 *db = BenchData::openDatabase(book.where);
        sqlite3_exec(db, "CREATE TABLE ItemVersions(note TEXT)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    auto store = std::make_unique<SqliteRecipeStore>();
    BenchData::openStore(*store, book.where);
    if (!store->ensureItemsTable())
        qFatal("The benchmark's book %s has no table", qPrintable(book.where));
    book.store = std::move(store);
    return book;
}

// Adds the recipe, edits it and deletes it again, as the windows do.
bool addEditDelete(RecipeStore &store)
{
    const Outcome<qint64> id = store.add(Changed);
    if (!id)
        return false;
    Recipe original = Changed;
    original.id = *id;
    Recipe edited = original;
    edited.ingredients += QStringLiteral("\nnutmeg");
    return store.update(original, edited) && store.remove(*id);
}

void BM_ChangesWithHistoryAgainstWithout(benchmark::State &state)
{
    const bool server = state.range(0) == 1;
    const Book without = openBook(server, false);
    const Book with = openBook(server, true);
    PairedTiming timing;
    bool done = true;
    for (auto _ : state)
        timing.time(
            state, [&] { done = addEditDelete(*without.store) && done; },
            [&] { done = addEditDelete(*with.store) && done; });
    if (!done)
        state.SkipWithError("a change was refused");
    timing.report(state, "without_ms", "with_ms");
    state.SetLabel(server ? "shared book" : "local file");
}
BENCHMARK(BM_ChangesWithHistoryAgainstWithout)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

// A book with one recipe of 10,000 versions, made once per run; the recipe's id.
qint64 versionedBook(const QString &file)
{
    static const qint64 id = [&file] {
        SqliteRecipeStore store;
        BenchData::openStore(store, file);
        const Outcome<qint64> added = store.ensureItemsTable() ? store.add(Changed) : Outcome<qint64>(Failure{});
        if (!added)
            qFatal("The benchmark's book could not be made");
        sqlite3 *db = BenchData::openDatabase(file);
        const QByteArray versions = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<9999) "
                                    "INSERT INTO ItemVersions(_item,_changed,_who,_change,_fields,category,name,"
                                    "yield,ingredients,preparation) SELECT "
            + QByteArray::number(*added)
            + ",'2026-03-31 14:05:09.250','bar','edited',8,category,name,yield,ingredients||i,preparation "
              "FROM Items,n";
        sqlite3_exec(db, versions.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return *added;
    }();
    return id;
}

void BM_HistoryWindowOf10000Versions(benchmark::State &state)
{
    const QString file = BenchData::temporaryFile(QStringLiteral("versions.rsd"));
    const qint64 id = versionedBook(file);
    SqliteRecipeStore store;
    BenchData::openStore(store, file);
    QtDesktop desktop;
    FailureReporter reporter(desktop, nullptr);
    int listed = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        HistoryWindow window(store, reporter, id);
        if (!window.reload())
            state.SkipWithError("the history could not be read");
        window.show();
        QApplication::processEvents();
        state.SetIterationTime(PairedTiming::seconds(std::chrono::steady_clock::now() - start));
        listed = window.findChild<QAbstractItemView *>()->model()->rowCount();
    }
    state.counters["versions"] = listed;
}
BENCHMARK(BM_HistoryWindowOf10000Versions)->UseManualTime()->Unit(benchmark::kMillisecond);

// 5,000 recipes added and deleted again, then one in ten of them added again as it was, in the
// words of each kind of book; as twins, all five fields the same in each.
QStringList deletions(bool server, bool twins)
{
    const QString number = twins ? QStringLiteral("''") : QStringLiteral("i");
    const QString numbers = server ? QStringLiteral("generate_series(1,5000) AS n(i)")
                                   : QStringLiteral("(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                                                    "WHERE i<5000) SELECT i FROM n)");
    const QString content = server ? QStringLiteral("content->>'%1'") : QStringLiteral("%1");
    QStringList fields;
    for (const char *column : RecipeColumns)
        fields << content.arg(QLatin1String(column));
    return {QStringLiteral("INSERT INTO Items(category,name,yield,ingredients,preparation) SELECT 'Alcoholic',"
                           "'Recipe '||%1,'2','2 shots espresso, 150 ml milk, batch '||%1,'Pull the shots.' FROM %2")
                .arg(number, numbers),
            QStringLiteral("DELETE FROM Items"),
            QStringLiteral("INSERT INTO Items(category,name,yield,ingredients,preparation) SELECT %1 FROM ItemVersions "
                           "WHERE %2='deleted' AND %3%10=0 ORDER BY %3")
                .arg(fields.join(QLatin1Char(',')), server ? QStringLiteral("change") : QStringLiteral("_change"),
                     server ? QStringLiteral("version") : QStringLiteral("_version"))};
}

// What any list of the deleted recipes must read at the least: the deleted versions' columns
// that the list shows, read plainly, without asking which were brought back.
const char PlainSqliteRead[]
    = "SELECT _version,_item,_changed,_who,name,category FROM ItemVersions WHERE _change='deleted' "
      "ORDER BY _version DESC";
const char PlainServerRead[]
    = "SELECT version,item,to_char(changed AT TIME ZONE 'UTC','YYYY-MM-DD HH24:MI:SS.MS'),who,content->>'name',"
      "content->>'category' FROM ItemVersions WHERE change='deleted' ORDER BY version DESC";

// Copies every column of every row, as a list of them would.
int plainRead(sqlite3 *db, std::string &texts)
{
    texts.clear();
    sqlite3_stmt *select = nullptr;
    sqlite3_prepare_v2(db, PlainSqliteRead, -1, &select, nullptr);
    int rows = 0;
    for (; sqlite3_step(select) == SQLITE_ROW; ++rows) {
        for (int column = 0; column < 6; ++column) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(select, column));
            texts.append(text ? text : "", size_t(sqlite3_column_bytes(select, column)));
        }
    }
    sqlite3_finalize(select);
    return rows;
}

int plainRead(PGconn *connection, std::string &texts)
{
    texts.clear();
    PGresult *result = PQexec(connection, PlainServerRead);
    const int rows = PQntuples(result);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < 6; ++column)
            texts.append(PQgetvalue(result, row, column), size_t(PQgetlength(result, row, column)));
    }
    PQclear(result);
    return rows;
}

// The Deleted Recipes window's query on a book of 5,000 deletions, next to the plain read of them.
void BM_DeletedRecipesAgainstPlainRead(benchmark::State &state)
{
    const bool server = state.range(0) == 1;
    const bool twins = state.range(1) == 1;
    const Book book = openBook(server, true);
    sqlite3 *db = server ? nullptr : BenchData::openDatabase(book.where);
    PGconn *connection = server ? PQconnectdb(book.where.toUtf8().constData()) : nullptr;
    for (const QString &statement : deletions(server, twins)) {
        const bool done = server
            ? runningServer->exec(book.name, statement)
            : sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!done)
            qFatal("The benchmark's deletions could not be made");
    }
    std::string texts;
    int plainRows = 0;
    qsizetype listed = 0;
    PairedTiming timing;
    for (auto _ : state) {
        timing.time(
            state, [&] { plainRows = server ? plainRead(connection, texts) : plainRead(db, texts); },
            [&] {
                const Outcome<QList<DeletedRecipe>> deleted = book.store->deletedRecipes();
                if (!deleted)
                    state.SkipWithError("the deleted recipes could not be read");
                else
                    listed = deleted->size();
            });
    }
    if (connection)
        PQfinish(connection);
    if (db)
        sqlite3_close(db);
    // Every twin deleted was added again after it.
    if (plainRows != 5000 || listed != (twins ? 0 : 4500))
        state.SkipWithError("the book does not hold the deletions it was made with");
    state.counters["listed"] = double(listed);
    timing.report(state, "plain_read_ms", "deleted_recipes_ms");
    state.SetLabel(std::string(server ? "shared book" : "local file") + (twins ? ", twins" : ""));
}
BENCHMARK(BM_DeletedRecipesAgainstPlainRead)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PgServer server;
    if (!server.isRunning()) {
        std::fprintf(stderr, "cannot start a PostgreSQL server: %s\n", qPrintable(server.error()));
        return 1;
    }
    runningServer = &server;
    return runBenchmarks(argc, argv);
}
