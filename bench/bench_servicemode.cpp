// What opening service mode and moving to the next recipe in it cost with 10,000 recipes listed,
// each against the least any window must do for it: reading the recipe and showing its text in a
// plain window of the same size. And what a key costs on a recipe of 10,000 lines, against what it
// must change at the least.

#include "benchdata.h"
#include "main_window/mainwindow.h"
#include "pairedtiming.h"
#include "platform/desktop/qtdesktop.h"
#include "recipe_windows/servicewindow.h"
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

// 10,000 ingredient lines and 10,000 steps.
struct LongRecipeBench
{
    static constexpr int Lines = 10000;

    LongRecipeBench()
    {
        BenchData::openStore(store, BenchData::temporaryFile(QStringLiteral("long-recipe.rsd")));
        static_cast<void>(store.ensureItemsTable());
        Recipe recipe;
        recipe.category = QStringLiteral("Non-Alcoholic");
        recipe.name = QStringLiteral("Batch brew");
        recipe.yield = QStringLiteral("2");
        QStringList ingredients;
        QStringList steps;
        for (int i = 0; i < Lines; ++i) {
            ingredients << QStringLiteral("%1 g coffee, lot %2").arg(i % 30 + 1).arg(i);
            steps << QStringLiteral("Stir batch %1 for 30 seconds.").arg(i);
        }
        recipe.ingredients = ingredients.join(QLatin1Char('\n'));
        recipe.preparation = steps.join(QLatin1Char('\n'));
        const Outcome<qint64> added = store.add(recipe);
        id = added ? *added : 0;
        makeFloor();
    }

    QWidget *open()
    {
        auto *service = new ServiceWindow(store, desktop, id, [](qint64, int) { return qint64(0); });
        service->showFullScreen();
        settle(service);
        return service;
    }

    // The least a key changes: one line of large type restyled.
    void makeFloor()
    {
        floorWindow = std::make_unique<QWidget>();
        floorLabel = new QLabel(QStringLiteral("1. Stir batch 0 for 30 seconds."), floorWindow.get());
        QFont large = floorLabel->font();
        large.setPointSizeF(large.pointSizeF() * 3);
        floorLabel->setFont(large);
        floorWindow->showFullScreen();
        QCoreApplication::processEvents();
    }

    void restyleFloor()
    {
        const bool current = !floorLabel->autoFillBackground();
        floorLabel->setAutoFillBackground(current);
        floorLabel->setBackgroundRole(current ? QPalette::Highlight : QPalette::Window);
        settle(floorWindow.get());
    }

    // Laid out and painted, so that no work is left for the next round to pay for.
    static void settle(QWidget *window)
    {
        // What one round of events posts, such as a layout after a resize, the next one does.
        for (int round = 0; round < 2; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        window->repaint();
    }

    QtDesktop desktop;
    SqliteRecipeStore store;
    qint64 id = 0;
    std::unique_ptr<QWidget> floorWindow;
    QLabel *floorLabel = nullptr;
};

void BM_OpenLongRecipe(benchmark::State &state)
{
    LongRecipeBench bench;
    PairedTiming timing;
    for (auto _ : state) {
        QWidget *service = nullptr;
        timing.time(
            state, [&] { bench.restyleFloor(); }, [&] { service = bench.open(); });
        delete service;
    }
    timing.report(state, "restyle_ms", "open_ms");
}
BENCHMARK(BM_OpenLongRecipe)->UseManualTime()->Unit(benchmark::kMillisecond);

// Down and Up in turn, each a move to the step beside, and + and - in turn.
void timeKeys(benchmark::State &state, int forward, int back, const char *name)
{
    LongRecipeBench bench;
    std::unique_ptr<QWidget> service(bench.open());
    PairedTiming timing;
    bool ahead = false;
    for (auto _ : state) {
        ahead = !ahead;
        timing.time(
            state, [&] { bench.restyleFloor(); },
            [&] {
                QKeyEvent key(QEvent::KeyPress, ahead ? forward : back, Qt::NoModifier);
                QApplication::sendEvent(service.get(), &key);
                LongRecipeBench::settle(service.get());
            });
    }
    timing.report(state, "restyle_ms", name);
}

void BM_NextStepOfALongRecipe(benchmark::State &state)
{
    timeKeys(state, Qt::Key_Down, Qt::Key_Up, "step_ms");
}
BENCHMARK(BM_NextStepOfALongRecipe)
    ->Name("next step with 10,000 steps")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ServingsOfALongRecipe(benchmark::State &state)
{
    timeKeys(state, Qt::Key_Plus, Qt::Key_Minus, "servings_ms");
}
BENCHMARK(BM_ServingsOfALongRecipe)
    ->Name("one serving more with 10,000 lines")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
