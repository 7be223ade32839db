// What opening service mode and moving to the next recipe in it cost with 10,000 recipes listed,
// each against the least any window must do for it: reading the recipe and showing its text in a
// plain window of the same size.

#include "benchdata.h"
#include "main_window/mainwindow.h"
#include "pairedtiming.h"
#include "platform/desktop/qtdesktop.h"
#include "store/recipetext.h"
#include "store/sqliterecipestore.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Twice as many, as the book holds both categories and the list shows one.
constexpr int BookRecipes = 20000;

struct ServiceBench
{
    ServiceBench()
    {
        BenchData::openStore(store, BenchData::recipeDatabase(BookRecipes));
        window = std::make_unique<MainWindow>(store, desktop);
        window->show();
        QCoreApplication::processEvents();
        list = window->findChild<QTreeView *>(QStringLiteral("coffeelistbox"));
        serviceMode = window->findChild<QAction *>(QStringLiteral("RecipeServiceMode"));
    }

    QWidget *openService()
    {
        serviceMode->trigger();
        QCoreApplication::processEvents();
        return window->findChild<QWidget *>(QStringLiteral("serviceWindow"));
    }

    void closeService(QWidget *service)
    {
        service->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    qint64 listedId(int row) const { return list->model()->index(row, 0).data(Qt::UserRole).toLongLong(); }

    // The floor: the recipe read and its text shown in the plain window.
    void showPlain(qint64 id)
    {
        const Outcome<Recipe> recipe = store.find(id);
        plainText->setText(recipeText(recipe ? *recipe : Recipe()));
        QCoreApplication::processEvents();
    }

    void makePlainWindow()
    {
        plain = std::make_unique<QWidget>();
        plainText = new QLabel(plain.get());
        plainText->setWordWrap(true);
        plainText->resize(plain->screen()->size());
        plain->showFullScreen();
        QCoreApplication::processEvents();
    }

    QtDesktop desktop;
    SqliteRecipeStore store;
    std::unique_ptr<MainWindow> window;
    QTreeView *list = nullptr;
    QAction *serviceMode = nullptr;
    std::unique_ptr<QWidget> plain;
    QLabel *plainText = nullptr;
};

void press(QWidget *window, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(window, &down);
    QCoreApplication::processEvents();
}

void BM_OpenServiceMode(benchmark::State &state)
{
    ServiceBench bench;
    PairedTiming timing;
    QWidget *service = nullptr;
    for (auto _ : state) {
        timing.time(
            state,
            [&] {
                bench.makePlainWindow();
                bench.showPlain(bench.listedId(0));
            },
            [&] { service = bench.openService(); });
        bench.plain.reset();
        if (!service) {
            state.SkipWithError("no service window opened");
            break;
        }
        bench.closeService(service);
    }
    state.counters["listed"] = bench.list->model()->rowCount();
    timing.report(state, "plain_ms", "open_ms");
}
BENCHMARK(BM_OpenServiceMode)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);

void BM_NextRecipe(benchmark::State &state)
{
    ServiceBench bench;
    bench.makePlainWindow();
    QWidget *service = bench.openService();
    if (!service) {
        state.SkipWithError("no service window opened");
        return;
    }
    PairedTiming timing;
    // Back and forth between the first two recipes: each move is one to the recipe beside.
    int row = 0;
    for (auto _ : state) {
        row = 1 - row;
        timing.time(
            state, [&] { bench.showPlain(bench.listedId(row)); },
            [&] { press(service, row == 1 ? Qt::Key_Right : Qt::Key_Left); });
    }
    state.counters["listed"] = bench.list->model()->rowCount();
    timing.report(state, "plain_ms", "next_ms");
    bench.closeService(service);
}
BENCHMARK(BM_NextRecipe)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);

} // namespace
