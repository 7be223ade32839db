// The time from a keystroke in the find window's field to its result list updated, next to the
// least any search must do: SQLite reading the three searched columns of every recipe.

#include "benchdata.h"
#include "main_window/failurereporter.h"
#include "main_window/findwindow.h"
#include "main_window/recipelistmodel.h"
#include "pairedtiming.h"
#include "platform/desktop/qtdesktop.h"
#include "store/sqliterecipestore.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>

#include <benchmark/benchmark.h>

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

void BM_FindKeystrokeAgainstRawScan(benchmark::State &state)
{
    const QString file = BenchData::recipeDatabase(int(state.range(0)));
    SqliteRecipeStore store;
    BenchData::openStore(store, file);
    QtDesktop desktop;
    FailureReporter reporter(desktop, nullptr);
    FindWindow window(store, reporter);
    window.show();
    window.searchField()->setText(QStringLiteral("brule"));
    QTreeView *resultList = window.findChild<QTreeView *>(QStringLiteral("ResultList"));
    QCoreApplication::processEvents();
    sqlite3 *raw = BenchData::openDatabase(file);
    PairedTiming timing;
    bool typeE = true;
    int results = 0;
    for (auto _ : state) {
        timing.time(
            state, [&] { benchmark::DoNotOptimize(rawScan(raw)); },
            [&] {
                // "brule" and "brulee" in turn: every keystroke searches everything again.
                if (typeE)
                    type(window.searchField(), Qt::Key_E, QStringLiteral("e"));
                else
                    type(window.searchField(), Qt::Key_Backspace, QString());
                resultList->doItemsLayout();
            });
        typeE = !typeE;
        results = resultList->model()->rowCount();
    }
    sqlite3_close(raw);
    if (results != int(state.range(0) / 100))
        state.SkipWithError("the search did not find the recipes it should");
    state.counters["results"] = results;
    timing.report(state, "raw_scan_ms", "keystroke_ms");
}
BENCHMARK(BM_FindKeystrokeAgainstRawScan)
    ->Arg(10000)
    ->Arg(1000000)
    ->UseManualTime()
    ->MinTime(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
