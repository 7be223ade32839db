// Find at a million recipes: the first results soon after the keystroke, the window's thread never
// kept long from its events while the search runs beside it, and the whole search next to the
// least any search must do, SQLite reading the three searched columns of every recipe.

#include "benchdata.h"
#include "main_window/failurereporter.h"
#include "main_window/findwindow.h"
#include "main_window/recipelistmodel.h"
#include "pairedtiming.h"
#include "platform/desktop/qtdesktop.h"
#include "store/sqliterecipestore.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace {

// Prepare, step and read the three columns: the floor under any scan of them.
size_t rawScan(sqlite3 *db)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT name,ingredients,preparation FROM Items", -1, &statement, nullptr);
    size_t bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < 3; ++column) {
            benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
            bytes += size_t(sqlite3_column_bytes(statement, column));
        }
    }
    sqlite3_finalize(statement);
    return bytes;
}

void type(QWidget *field, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &release);
}

// The longest time the window's thread worked on end: each pass of its event loop waits for
// events, then handles all that came, and the thread's own CPU time over a pass is that work
// alone, waiting costing none, and other programs on a busy machine not counted as the window's.
class StallWatch
{
public:
    StallWatch()
    {
        auto *dispatcher = QAbstractEventDispatcher::instance();
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &m_context,
                         [this] { m_passStartMs = threadMs(); });
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, &m_context, [this] {
            if (m_watching && m_passStartMs >= 0)
                busyFor(threadMs() - m_passStartMs);
        });
    }
    void start()
    {
        m_watching = true;
        m_passStartMs = -1;
    }
    void stop() { m_watching = false; }
    void busyFor(double ms) { m_longestMs = std::max(m_longestMs, ms); }
    double longestMs() const { return m_longestMs; }

    static double threadMs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }

private:
    QObject m_context;
    bool m_watching = false;
    double m_passStartMs = -1;
    double m_longestMs = 0;
};

// A keystroke in the find window's field, until its search ended, against SQLite reading the
// three searched columns of every recipe. Reported beside: how soon the first results were in the
// list, and the longest the window's thread was kept from its events, the keystroke included.
void BM_FindKeystrokeAgainstRawScan(benchmark::State &state)
{
    const int recipes = int(state.range(0));
    const bool everyRecipe = state.range(1) != 0;
    const QString file = BenchData::recipeDatabase(recipes);
    SqliteRecipeStore store;
    BenchData::openStore(store, file);
    QtDesktop desktop;
    FailureReporter reporter(desktop, nullptr);
    FindWindow window(store, reporter);
    window.show();
    QAbstractItemView *resultList = window.findChild<QAbstractItemView *>(QStringLiteral("ResultList"));
    auto *search = window.findChild<BackgroundSearch *>();
    QEventLoop searching;
    QObject::connect(search, &BackgroundSearch::finished, &searching, &QEventLoop::quit);
    // "brule" and "brulee" find one recipe in a hundred; "espress" and "espresso" every one.
    const QString stem = everyRecipe ? QStringLiteral("espress") : QStringLiteral("brule");
    const QString last = everyRecipe ? QStringLiteral("o") : QStringLiteral("e");
    const int lastKey = everyRecipe ? Qt::Key_O : Qt::Key_E;
    window.searchField()->setText(stem);
    searching.exec();
    sqlite3 *raw = BenchData::openDatabase(file);
    PairedTiming timing;
    StallWatch stalls;
    QElapsedTimer sinceKeystroke;
    double firstResultsMs = 0;
    double slowestFirstResultsMs = 0;
    QObject::connect(resultList->model(), &QAbstractItemModel::rowsInserted, &searching,
                     [&](const QModelIndex &, int first) {
                         if (first == 0)
                             firstResultsMs = double(sinceKeystroke.nsecsElapsed()) / 1e6;
                     });
    bool typeLast = true;
    int results = 0;
    double firstResultsTotalMs = 0;
    for (auto _ : state) {
        timing.time(
            state, [&] { benchmark::DoNotOptimize(rawScan(raw)); },
            [&] {
                // Every keystroke searches everything again.
                sinceKeystroke.start();
                const double keystrokeStart = StallWatch::threadMs();
                if (typeLast)
                    type(window.searchField(), lastKey, last);
                else
                    type(window.searchField(), Qt::Key_Backspace, QString());
                stalls.busyFor(StallWatch::threadMs() - keystrokeStart);
                stalls.start();
                searching.exec();
                stalls.stop();
            });
        typeLast = !typeLast;
        results = resultList->model()->rowCount();
        firstResultsTotalMs += firstResultsMs;
        slowestFirstResultsMs = std::max(slowestFirstResultsMs, firstResultsMs);
    }
    sqlite3_close(raw);
    if (results != (everyRecipe ? recipes : recipes / 100))
        state.SkipWithError("the search did not find the recipes it should");
    state.counters["results"] = results;
    state.counters["first_results_ms"] = firstResultsTotalMs / double(state.iterations());
    state.counters["slowest_first_results_ms"] = slowestFirstResultsMs;
    state.counters["longest_stall_ms"] = stalls.longestMs();
    timing.report(state, "raw_scan_ms", "search_ms");
}
BENCHMARK(BM_FindKeystrokeAgainstRawScan)
    ->ArgNames({"recipes", "every_recipe"})
    ->Args({10000, 0})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->UseManualTime()
    ->MinTime(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
