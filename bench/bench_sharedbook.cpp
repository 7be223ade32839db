// The shared book on a PostgreSQL server started for this run: what listing a category through the
// store costs next to the least any listing must do over libpq, how soon a commit made by another
// bar shows in this window's list, and what an export of the book takes.

#include "benchdata.h"
#include "main_window/mainwindow.h"
#include "main_window/recipelistmodel.h"
#include "pairedtiming.h"
#include "platform/desktop/qtdesktop.h"
#include "runbenchmarks.h"
#include "store/postgresrecipestore.h"
#include "store/recipefile.h"
#include "support/pgserver.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QSaveFile>
#include <QTimer>
#include <QTreeView>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

const char ListQuery[] = "SELECT name,id FROM Items WHERE category=$1";

// Started by main() for the whole run, and stopped when it ends.
PgServer *runningServer = nullptr;

PgServer &server()
{
    return *runningServer;
}

// How long a recipe's texts are: short, or as long as a bar's cards (21, 149 and 411 characters).
enum class Texts { Short, Full };

// A database of that many recipes, every other one in each category, made once per run.
QString recipeBook(int recipes, Texts texts = Texts::Short)
{
    static std::map<std::pair<int, Texts>, QString> made;
    if (const auto found = made.find({recipes, texts}); found != made.end())
        return found->second;
    const QString name = QStringLiteral("book%1%2").arg(recipes).arg(texts == Texts::Full ? "full" : "");
    const QString uri = server().createDatabase(name);
    PostgresRecipeStore creator;
    BenchData::openStore(creator, uri);
    const QString recipeName
        = QStringLiteral("'Recipe number '||n||CASE WHEN mod(n,3)=0 THEN ' Café crème' ELSE ' au lait' END");
    const QString ingredients = QStringLiteral("E'2 shots espresso\\n150 ml milk\\n1 tsp sugar'");
    const QString preparation
        = QStringLiteral("E'Pull the shots. Steam the milk to 65 degrees.\\nPour and serve at once.'");
    const auto sized = [texts](const QString &text, int length) {
        return texts == Texts::Full ? QStringLiteral("rpad(%1,%2,' and more')").arg(text, QString::number(length))
                                    : text;
    };
    server().exec(
        name,
        QStringLiteral("INSERT INTO Items(category,name,yield,ingredients,preparation) "
                       "SELECT CASE WHEN mod(n,2)=1 THEN 'Alcoholic' ELSE 'Non-Alcoholic' END, %2, '2', %3, %4 "
                       "FROM generate_series(0,%1-1) AS n; ANALYZE Items")
            .arg(QString::number(recipes), sized(recipeName, 21), sized(ingredients, 149), sized(preparation, 411)));
    made.emplace(std::make_pair(recipes, texts), uri);
    return uri;
}

// Run the query, copy name and id: the floor under any way of listing the rows over libpq.
struct RawRows
{
    std::string names;
    std::vector<size_t> nameEnds;
    std::vector<long long> ids;
};

void rawLoop(PGconn *connection, RawRows &rows)
{
    rows.names.clear();
    rows.nameEnds.clear();
    rows.ids.clear();
    const char *category = "Non-Alcoholic";
    PGresult *result = PQexecParams(connection, ListQuery, 1, nullptr, &category, nullptr, nullptr, 0);
    const int count = PQntuples(result);
    for (int row = 0; row < count; ++row) {
        rows.names.append(PQgetvalue(result, row, 0), size_t(PQgetlength(result, row, 0)));
        rows.nameEnds.push_back(rows.names.size());
        rows.ids.push_back(std::strtoll(PQgetvalue(result, row, 1), nullptr, 10));
    }
    PQclear(result);
    benchmark::DoNotOptimize(rows.names.data());
    benchmark::DoNotOptimize(rows.ids.data());
}

void BM_ServerListAgainstRawLoop(benchmark::State &state)
{
    const QString uri = recipeBook(int(state.range(0)));
    PostgresRecipeStore store;
    BenchData::openStore(store, uri);
    PGconn *raw = PQconnectdb(uri.toUtf8().constData());
    RawRows rawRows;
    RawRows storeRows;
    PairedTiming timing;
    for (auto _ : state) {
        timing.time(
            state, [&] { rawLoop(raw, rawRows); },
            [&] {
                storeRows.names.clear();
                storeRows.nameEnds.clear();
                storeRows.ids.clear();
                const Outcome<void> listed
                    = store.list(QStringLiteral("Non-Alcoholic"), [&storeRows](QByteArrayView name, qint64 id) {
                          storeRows.names.append(name.data(), size_t(name.size()));
                          storeRows.nameEnds.push_back(storeRows.names.size());
                          storeRows.ids.push_back(id);
                      });
                if (!listed)
                    state.SkipWithError("the store could not list the category");
            });
    }
    PQfinish(raw);
    if (storeRows.ids != rawRows.ids || storeRows.names != rawRows.names)
        state.SkipWithError("the store and the raw loop read different rows");
    state.counters["rows"] = double(storeRows.ids.size());
    timing.report(state, "raw_ms", "store_ms");
}
BENCHMARK(BM_ServerListAgainstRawLoop)->Arg(200000)->UseManualTime()->MinTime(3)->Unit(benchmark::kMillisecond);

// From the moment another bar's commit returns to the moment this window's list holds the change,
// with the window's category that long.
void BM_CommitToOtherWindowRefilled(benchmark::State &state)
{
    const QString uri = recipeBook(int(state.range(0)));
    QtDesktop desktop;
    PostgresRecipeStore mine;
    BenchData::openStore(mine, uri);
    MainWindow window(mine, desktop);
    window.findChild<QComboBox *>(QStringLiteral("CategoryPopup"))->setCurrentText(QStringLiteral("Alcoholic"));
    const auto *listed
        = qobject_cast<RecipeListModel *>(window.findChild<QTreeView *>(QStringLiteral("coffeelistbox"))->model());
    window.show();
    QCoreApplication::processEvents();
    PostgresRecipeStore theirs;
    BenchData::openStore(theirs, uri);
    const Recipe recipe{0,
                        QStringLiteral("Alcoholic"),
                        QStringLiteral("Irish Coffee"),
                        QStringLiteral("1"),
                        QStringLiteral("Whiskey\nCoffee"),
                        QStringLiteral("Pour.")};
    QEventLoop refilled;
    QObject::connect(listed, &QAbstractItemModel::modelReset, &refilled, &QEventLoop::quit);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &refilled, [&refilled] { refilled.exit(1); });
    qint64 added = 0; // the recipe the other bar added last round, 0 once taken away again
    for (auto _ : state) {
        // Adds one recipe, then takes it away again, so that every round lists as many rows.
        bool committed = false;
        if (added != 0) {
            committed = bool(theirs.remove(added));
        } else if (const Outcome<qint64> id = theirs.add(recipe)) {
            committed = true;
            added = *id;
        }
        if (!committed) {
            state.SkipWithError("the other bar could not commit");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        giveUp.start(5000);
        const bool timedOut = refilled.exec() != 0;
        state.SetIterationTime(PairedTiming::seconds(std::chrono::steady_clock::now() - start));
        if (timedOut) {
            state.SkipWithError("the other window's list did not follow within 5 s");
            break;
        }
        if (listed->row(added) < 0)
            added = 0;
    }
    state.counters["rows"] = listed->rowCount();
}
BENCHMARK(BM_CommitToOtherWindowRefilled)->Arg(2000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same rows as the export, each made a JSON object by the server and written as it came: a
// raw dump with no care for memory, the whole answer held at once.
void rawExport(PGconn *connection, const QString &file)
{
    const char *categories[] = {"Non-Alcoholic", "Alcoholic"};
    PGresult *result = PQexecParams(
        connection,
        "SELECT json_build_object('category',category,'name',name,'yield',yield,'ingredients',ingredients,"
        "'preparation',preparation)::text FROM Items ORDER BY CASE category WHEN $1 THEN 0 WHEN $2 THEN 1 ELSE 2 "
        "END, category COLLATE \"C\", lower(name) COLLATE \"C\", name COLLATE \"C\", id",
        2, nullptr, categories, nullptr, nullptr, 0);
    FILE *out = std::fopen(QFile::encodeName(file).constData(), "wb");
    std::fputs("[", out);
    for (int row = 0; row < PQntuples(result); ++row) {
        std::fputs(row == 0 ? "\n" : ",\n", out);
        std::fwrite(PQgetvalue(result, row, 0), 1, size_t(PQgetlength(result, row, 0)), out);
    }
    std::fputs("\n]\n", out);
    std::fclose(out);
    PQclear(result);
}

bool exportBook(RecipeStore &store, const QString &file)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    RecipeFile::Writer writer(out);
    return store.listAllBytes([&writer](const RecipeBytes &recipe) { writer.add(recipe); }) && writer.finish()
        && out.commit();
}

// What an export of the shared book takes in memory beyond the window, which must not grow with the
// book, and in time against a raw dump of the same rows.
void BM_ServerExportAgainstRawExport(benchmark::State &state)
{
    const int recipes = int(state.range(0));
    const QString uri = recipeBook(recipes, Texts::Full);
    PostgresRecipeStore store;
    BenchData::openStore(store, uri);
    const QString file = BenchData::temporaryFile(QStringLiteral("server-export.json"));
    BenchData::resetPeakMemory();
    const double before = BenchData::peakMemoryMB();
    if (!exportBook(store, file))
        state.SkipWithError("the export failed");
    state.counters["peak_rise_MB"] = BenchData::peakMemoryMB() - before;
    PGconn *raw = PQconnectdb(uri.toUtf8().constData());
    const QString rawFile = BenchData::temporaryFile(QStringLiteral("server-export.raw"));
    PairedTiming timing;
    bool exported = true;
    for (auto _ : state)
        timing.time(
            state, [&] { rawExport(raw, rawFile); }, [&] { exported = exportBook(store, file) && exported; });
    PQfinish(raw);
    if (!exported)
        state.SkipWithError("the export failed");
    state.counters["recipes"] = recipes;
    timing.report(state, "raw_ms", "export_ms");
}
BENCHMARK(BM_ServerExportAgainstRawExport)
    ->Arg(10000)
    ->Arg(100000)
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
