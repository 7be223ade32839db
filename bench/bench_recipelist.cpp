// How much a refill of the recipe list costs next to the least any listing must do: running the
// same query through SQLite and copying each name and id out of it, for the rows the list reads
// before it is shown. And how much each change costs, from the command to the list updated, next
// to the one-row commit alone.

#include "benchdata.h"
#include "main_window/mainwindow.h"
#include "main_window/recipeediting.h"
#include "main_window/recipelistmodel.h"
#include "pairedtiming.h"
#include "platform/desktop/qtdesktop.h"
#include "store/sqliterecipestore.h"

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QTreeView>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The first page, which is all the list reads until it is scrolled.
const std::string ListQuery = "SELECT name,id FROM Items WHERE category='Non-Alcoholic' ORDER BY id LIMIT "
    + std::to_string(RecipeListModel::FetchedRows);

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
    sqlite3_prepare_v2(db, ListQuery.c_str(), -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        rows.names.append(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)),
                          size_t(sqlite3_column_bytes(statement, 0)));
        rows.nameEnds.push_back(rows.names.size());
        rows.ids.push_back(sqlite3_column_int64(statement, 1));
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
        static_cast<void>(store.ensureItemsTable());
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

// The argument is the number of recipes in the shown category; the book holds as many of the other.
void BM_RefillAgainstRawLoop(benchmark::State &state)
{
    const QString file = BenchData::recipeDatabase(2 * int(state.range(0)));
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
    ListedWindow listed(BenchData::recipeDatabase(2 * int(state.range(0))));
    listed.refill();
    qobject_cast<RecipeListModel *>(listed.list->model())->fetchAll();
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

// Delete, Undo, Add and an edit, each from the command to the list updated, against the one-row
// commit alone: adding or removing a recipe of a category the window does not show, through the
// same store. The counters "<command>_ratio" are each command's time over the commit's.
void BM_ChangeAgainstCommit(benchmark::State &state)
{
    ListedWindow listed(BenchData::recipeDatabase(2 * int(state.range(0))));
    auto *editing = listed.window->findChild<RecipeEditing *>();
    auto *undo = listed.window->findChild<QAction *>(QStringLiteral("EditUndo"));
    const auto *model = qobject_cast<RecipeListModel *>(listed.list->model());
    const Recipe added{0,
                       QStringLiteral("Non-Alcoholic"),
                       QStringLiteral("Added"),
                       QStringLiteral("2"),
                       QStringLiteral("Espresso"),
                       QStringLiteral("Pull.")};
    Recipe elsewhere = added;
    elsewhere.category = QStringLiteral("Bench");
    qint64 floorId = 0;
    const auto commitAlone = [&] {
        if (floorId == 0)
            floorId = *listed.store.add(elsewhere);
        else
            static_cast<void>(listed.store.remove(std::exchange(floorId, 0)));
    };
    const char *names[] = {"delete", "undo", "add", "edit"};
    PairedTiming timings[4];
    int round = 0;
    for (auto _ : state) {
        // Each command's time adds to the round's.
        const auto timed
            = [&](int command, const std::function<void()> &work) { timings[command].time(state, commitAlone, work); };
        listed.list->setCurrentIndex(model->index(10));
        timed(0, [&] { listed.window->deleteRecipe(); });
        timed(1, [&] { undo->trigger(); });
        timed(2, [&] { editing->add(added); });
        const RecipeStore::StoredRow opened = editing->open(model->id(20));
        Recipe changed = opened->recipe;
        changed.name = QStringLiteral("Edited %1").arg(++round);
        timed(3, [&] { editing->edit(opened->recipe, changed); });
        listed.paint();
    }
    for (int command = 0; command < 4; ++command) {
        timings[command].report(state, std::string(names[command]) + "_commit_ms", std::string(names[command]) + "_ms");
        state.counters[std::string(names[command]) + "_ratio"] = state.counters["ratio"];
    }
    state.counters.erase("ratio");
    state.counters["rows_read"] = model->rowCount();
}
BENCHMARK(BM_ChangeAgainstCommit)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
