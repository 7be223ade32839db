// The history of every recipe: what keeping it adds to an add, an edit and a delete, next to the
// same changes in a book that keeps none, on both stores; and how long the History window of a
// recipe with 10,000 versions takes to open (the goal: under 50 ms).

#include "benchdata.h"
#include "main_window/failurereporter.h"
#include "main_window/historywindow.h"
#include "pairedtiming.h"
#include "platform/desktop/qtdesktop.h"
#include "runbenchmarks.h"
#include "store/postgresrecipestore.h"
#include "store/sqliterecipestore.h"
#include "support/pgserver.h"

#include <QAbstractItemView>
#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

PgServer *runningServer = nullptr;

const Recipe Changed{0,
                     QStringLiteral("Alcoholic"),
                     QStringLiteral("Irish Coffee"),
                     QStringLiteral("1"),
                     QStringLiteral("4 cl whiskey\n1 cup coffee\n2 tsp sugar\ncream"),
                     QStringLiteral("Warm the glass. Stir the sugar into the coffee and whiskey.\nFloat the cream.")};

// A store on a book of its own; without history, the book's ItemVersions is another program's, so
// nothing keeps or signs versions.
std::unique_ptr<RecipeStore> openBook(bool server, bool withHistory)
{
    static int books = 0;
    const QString name = QStringLiteral("history%1").arg(++books);
    if (server) {
        const QString uri = runningServer->createDatabase(name);
        auto store = std::make_unique<PostgresRecipeStore>();
        BenchData::openStore(*store, uri);
        if (!withHistory)
            runningServer->exec(name, QStringLiteral("DROP TRIGGER brewlio_keep_version ON Items"));
        return store;
    }
    const QString file = BenchData::temporaryFile(name + QStringLiteral(".rsd"));
    if (!withHistory) {
        sqlite3 *db = BenchData::openDatabase(file);
        sqlite3_exec(db, "CREATE TABLE ItemVersions(note TEXT)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    auto store = std::make_unique<SqliteRecipeStore>();
    BenchData::openStore(*store, file);
    if (!store->ensureItemsTable())
        qFatal("The benchmark's book %s has no table", qPrintable(file));
    return store;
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
    const std::unique_ptr<RecipeStore> without = openBook(server, false);
    const std::unique_ptr<RecipeStore> with = openBook(server, true);
    PairedTiming timing;
    bool done = true;
    for (auto _ : state)
        timing.time(
            state, [&] { done = addEditDelete(*without) && done; }, [&] { done = addEditDelete(*with) && done; });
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
