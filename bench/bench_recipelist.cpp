// How much a refill of the recipe list costs next to the least any listing must do: running the
// same query through SQLite and copying each name and id out of it.

#include "benchdata.h"
#include "main_window/mainwindow.h"
#include "main_window/recipelistmodel.h"
#include "pairedtiming.h"
#include "platform/desktop/qtdesktop.h"
#include "store/sqliterecipestore.h"

#include <QApplication>
#include <QScrollBar>
#include <QTreeView>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

const char ListQuery[] = "SELECT name,category,id FROM Items WHERE category='Non-Alcoholic'";

// Prepare, step, copy name and id: the floor under any way of listing the rows. The rows keep
// their buffers from round to round, so the floor pays for no more allocation than it must.
struct RawRows
{
    std::string names;
    std::vector<size_t> nameEnds;
    std::vector<sqlite3_int64> ids;
};

void rawLoop(sqlite3 *db, RawRows &rows)
{
    rows.names.clear();
    rows.nameEnds.clear();
    rows.ids.clear();
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, ListQuery, -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        rows.names.append(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)),
                          size_t(sqlite3_column_bytes(statement, 0)));
        rows.nameEnds.push_back(rows.names.size());
        rows.ids.push_back(sqlite3_column_int64(statement, 2));
    }
    sqlite3_finalize(statement);
    benchmark::DoNotOptimize(rows.names.data());
    benchmark::DoNotOptimize(rows.ids.data());
}

// A shown main window listing the database's recipes, as the user sees it.
struct ListedWindow
{
    explicit ListedWindow(const QString &file)
    {
        BenchData::openStore(store, file);
        window = std::make_unique<MainWindow>(store, desktop);
        list = window->findChild<QTreeView *>(QStringLiteral("coffeelistbox"));
        window->show();
        QCoreApplication::processEvents();
    }

    // The refill, and the layout the view would do on the next turn of the event loop.
    void refill()
    {
        window->reloadRecipeList();
        list->doItemsLayout();
    }

    // Painting the window afterwards costs the same for any number of rows.
    void paint() { QCoreApplication::processEvents(); }

    QtDesktop desktop;
    SqliteRecipeStore store;
    std::unique_ptr<MainWindow> window;
    QTreeView *list = nullptr;
};

void BM_RefillAgainstRawLoop(benchmark::State &state)
{
    const QString file = BenchData::recipeDatabase(int(state.range(0)));
    BenchData::resetPeakMemory();
    ListedWindow listed(file);
    sqlite3 *raw = BenchData::openDatabase(file);
    PairedTiming timing;
    double paintTotal = 0;
    RawRows rawRows;
    for (auto _ : state) {
        timing.time(
            state, [&] { rawLoop(raw, rawRows); }, [&] { listed.refill(); });
        const auto refilled = std::chrono::steady_clock::now();
        listed.paint();
        paintTotal += PairedTiming::seconds(std::chrono::steady_clock::now() - refilled);
    }
    sqlite3_close(raw);
    const int listedRows = listed.list->model()->rowCount();
    if (size_t(listedRows) != rawRows.ids.size())
        state.SkipWithError("the list and the raw loop read different rows");
    state.counters["rows"] = listedRows;
    timing.report(state, "raw_ms", "refill_ms");
    state.counters["paint_ms"] = paintTotal * 1000 / double(state.iterations());
    state.counters["peak_MB"] = BenchData::peakMemoryMB();
}
BENCHMARK(BM_RefillAgainstRawLoop)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->MinTime(3)
    ->Unit(benchmark::kMillisecond);

// Scrolling to anywhere in the list and painting it: constant time, however long the list.
void BM_ScrollAndPaint(benchmark::State &state)
{
    ListedWindow listed(BenchData::recipeDatabase(int(state.range(0))));
    listed.refill();
    listed.paint();
    QTreeView *list = listed.list;
    QScrollBar *scrollBar = list->verticalScrollBar();
    unsigned position = 1;
    for (auto _ : state) {
        position = position * 1103515245u + 12345u;
        scrollBar->setValue(int(position % unsigned(scrollBar->maximum() + 1)));
        list->viewport()->repaint();
    }
    state.counters["rows"] = list->model()->rowCount();
}
BENCHMARK(BM_ScrollAndPaint)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace
