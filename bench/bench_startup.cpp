// Start-up with 1,000 stored recipes against a bare window of the same size (800x500), each up
// to its first paint. The counter "ratio" is Brewlio's time over the bare window's.
//
// The bare window shows no text, so it never sets up fonts: fontconfig reads its configuration
// and Qt builds its font database on the first text a process lays out, which costs about as
// much as the whole bare window. A second reference, the same window with one line of text in
// a QLabel, is therefore the floor for any window that shows text: "text_floor_ms", and
// Brewlio's time over it, "ratio_to_text_floor". It takes nothing away from "ratio", which
// stays against the bare window.
//
// BM_StartupFromApplication starts a fresh process for every start, because QApplication can
// exist only once per process: it times the program's own start-up sequence from its first line
// (the application object, the database, the main window) against QApplication plus a
// plain QWidget. BM_WindowAfterApplication repeats, in this process, only what follows the
// application's creation (opening the database, building and showing the main window) against
// building and showing the plain QWidget; it shows what our own code costs.
//
// Both run on the offscreen platform: the same Qt layout, style and raster painting as on a
// desktop, without an X server's round trips or a window manager. Those cost every window the
// same fixed time and pull the ratio towards 1, so leaving them out makes the comparison
// stricter, and the numbers steadier. BM_StartupFromApplicationOnX11 then starts the same three
// processes on an X server of its own (Xvfb, no window manager): what a user waits for on X11.
//
// BM_StartupWithBackupDue times, in this process, what follows the application's creation up to
// the main window's first paint, as start-up does it with its backups: with no backup due (the
// database unchanged since its newest backup), with one due (changed since), and with one due and
// started at once instead of after RecipeBackups::FirstDelayMs, to show what that delay spares
// start-up. The three take turns; "ratio" is the time of a start with a backup due over that of
// one without, "ratio_at_once" the same for the third.
#include "app/startup.h"
#include "benchdata.h"
#include "main_window/mainwindow.h"
#include "platform/database/sqlitedatabase.h"
#include "platform/desktop/qtdesktop.h"
#include "store/sqliterecipestore.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

constexpr int StoredRecipes = 1000;
constexpr char FirstPaintOption[] = "--first-paint-of";

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Notices the first paint of any widget after reset().
class PaintWatcher : public QObject
{
public:
    void reset() { m_painted = false; }
    bool painted() const { return m_painted; }
    // Runs once the first paint, children and flush included, has come to its end.
    std::function<void()> afterFirstPaint;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            if (afterFirstPaint)
                QMetaObject::invokeMethod(this, afterFirstPaint, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_painted = false;
};

std::unique_ptr<QWidget> showBareWindow()
{
    auto window = std::make_unique<QWidget>();
    window->resize(800, 500);
    window->show();
    return window;
}

// The bare window with one line of text in it.
std::unique_ptr<QWidget> showTextWindow()
{
    auto window = std::make_unique<QWidget>();
    window->resize(800, 500);
    auto *text = new QLabel(QStringLiteral("Mokkaroo"), window.get());
    text->move(20, 20);
    window->show();
    return window;
}

// Every recipe in the category the main window shows first, so that all of them are listed. One
// statement, so one commit: storing them is not what is measured.
bool storeRecipes(Desktop &desktop)
{
    if (!openRecipeStore(desktop, SqliteRecipeStore::DefaultBusyTimeoutMs))
        return false;
    SqliteDatabase db;
    if (!db.open(SqliteRecipeStore::defaultFile(), SqliteRecipeStore::DefaultBusyTimeoutMs))
        return false;
    SqliteStatement insert = db.prepare("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                        "INSERT INTO Items(category, name, yield, ingredients, preparation) "
                                        "SELECT 'Non-Alcoholic', 'Café recipe ' || i, '2', 'Espresso\nMilk\nSugar', "
                                        "'Brew the espresso.\nPour the milk.\n' FROM n");
    insert.bind(1, qint64(StoredRecipes));
    return db.run(insert);
}

// The main window over its store, as start-up leaves them; the window goes first.
struct OpenedWindow
{
    std::unique_ptr<SqliteRecipeStore> store;
    std::unique_ptr<MainWindow> window;
};

// The child process of BM_StartupFromApplication: prints the seconds from its start to the first
// paint of its window, then quits.
int firstPaintChild(const char *which, int &argc, char **argv)
{
    static const Clock::time_point start = Clock::now();
    static PaintWatcher watcher;
    watcher.afterFirstPaint = [] {
        std::printf("%.9f\n", secondsSince(start));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    };
    qAddPreRoutine([] { qApp->installEventFilter(&watcher); });
    // The children start as the program does, with no argument: ours are not Brewlio's options.
    argc = 1;
    if (std::strcmp(which, "brewlio") == 0)
        return runBrewlio(argc, argv);
    QApplication app(argc, argv);
    const auto window = std::strcmp(which, "text") == 0 ? showTextWindow() : showBareWindow();
    return app.exec();
}

// Seconds to first paint, or a negative number when it never came.
using Start = std::function<double()>;

void compare(benchmark::State &state, const Start &brewlio, const Start &bare, const Start &textFloor)
{
    double brewlioTotal = 0;
    double bareTotal = 0;
    double textFloorTotal = 0;
    for (auto _ : state) {
        const double bareTime = bare();
        const double textFloorTime = textFloor();
        const double brewlioTime = brewlio();
        if (bareTime < 0 || textFloorTime < 0 || brewlioTime < 0) {
            state.SkipWithError("a window was never painted");
            return;
        }
        bareTotal += bareTime;
        textFloorTotal += textFloorTime;
        brewlioTotal += brewlioTime;
        state.SetIterationTime(brewlioTime);
    }
    const auto perStart
        = [](double total) { return benchmark::Counter(total * 1e3, benchmark::Counter::kAvgIterations); };
    state.counters["brewlio_ms"] = perStart(brewlioTotal);
    state.counters["bare_ms"] = perStart(bareTotal);
    state.counters["ratio"] = brewlioTotal / bareTotal;
    state.counters["text_floor_ms"] = perStart(textFloorTotal);
    state.counters["ratio_to_text_floor"] = brewlioTotal / textFloorTotal;
}

double childSeconds(const char *which, const QProcessEnvironment &environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QLatin1String(FirstPaintOption), QLatin1String(which)});
    if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const double seconds = child.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? seconds : -1;
}

void startupFromApplication(benchmark::State &state, const QProcessEnvironment &environment)
{
    compare(
        state, [&] { return childSeconds("brewlio", environment); }, [&] { return childSeconds("bare", environment); },
        [&] { return childSeconds("text", environment); });
}

void BM_StartupFromApplication(benchmark::State &state)
{
    startupFromApplication(state, QProcessEnvironment::systemEnvironment());
}
BENCHMARK(BM_StartupFromApplication)->UseManualTime()->Unit(benchmark::kMillisecond);

// An X server of the benchmark's own, so that it neither needs nor disturbs the desktop it runs on.
class PrivateXServer
{
public:
    PrivateXServer()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        // It picks a free display itself and writes its number to standard output once it listens.
        m_server.start(xvfb,
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-noreset")});
        QByteArray number;
        while (!number.endsWith('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        if (!number.trimmed().isEmpty())
            m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    }

    ~PrivateXServer()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }

    // Empty when no server could be started.
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

void startupFromApplicationOnX11(benchmark::State &state, const QString &display)
{
    if (display.isEmpty()) {
        state.SkipWithError("Xvfb could not be started");
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    startupFromApplication(state, environment);
}

template<class Show>
double secondsToFirstPaint(PaintWatcher &watcher, Show show)
{
    watcher.reset();
    const Clock::time_point start = Clock::now();
    const auto window = show();
    const QDeadlineTimer deadline(10000);
    // The paint that sets the flag runs to its end before processEvents returns.
    while (!watcher.painted() && !deadline.hasExpired())
        QCoreApplication::processEvents();
    return watcher.painted() ? secondsSince(start) : -1;
}

void BM_WindowAfterApplication(benchmark::State &state)
{
    QtDesktop desktop;
    PaintWatcher watcher;
    qApp->installEventFilter(&watcher);
    const Start brewlio = [&] {
        return secondsToFirstPaint(watcher, [&desktop] {
            OpenedWindow opened;
            opened.store = openRecipeStore(desktop, SqliteRecipeStore::DefaultBusyTimeoutMs);
            opened.window = std::make_unique<MainWindow>(*opened.store, desktop);
            opened.window->show();
            return opened;
        });
    };
    const Start bare = [&watcher] { return secondsToFirstPaint(watcher, showBareWindow); };
    const Start textFloor = [&watcher] { return secondsToFirstPaint(watcher, showTextWindow); };
    // Fonts, style and the picture are loaded once per process; a warm-up round keeps that out
    // of whichever window would come first.
    brewlio();
    bare();
    textFloor();
    compare(state, brewlio, bare, textFloor);
    qApp->removeEventFilter(&watcher);
}
BENCHMARK(BM_WindowAfterApplication)->UseManualTime()->Unit(benchmark::kMillisecond);

// The main window's start over a book whose shown category holds a million recipes, against the
// same start over one holding a thousand, each from opening the store to the first paint, taking
// turns. "ratio" is the million's time over the thousand's: the window reads only what it shows.
void BM_WindowAtBookSize(benchmark::State &state)
{
    QtDesktop desktop;
    PaintWatcher watcher;
    qApp->installEventFilter(&watcher);
    const QString small = BenchData::recipeDatabase(2 * 1000);
    const QString large = BenchData::recipeDatabase(2 * 1000000);
    const auto startOn = [&](const QString &file) {
        return [&desktop, &watcher, file] {
            return secondsToFirstPaint(watcher, [&desktop, &file] {
                OpenedWindow opened;
                opened.store = openRecipeStore(desktop, SqliteRecipeStore::DefaultBusyTimeoutMs, file);
                opened.window = std::make_unique<MainWindow>(*opened.store, desktop);
                opened.window->show();
                return opened;
            });
        };
    };
    const Start smallStart = startOn(small);
    const Start largeStart = startOn(large);
    // The first starts make the category index and load fonts, style and picture for the process.
    smallStart();
    largeStart();
    double smallTotal = 0;
    double largeTotal = 0;
    for (auto _ : state) {
        const double thousand = smallStart();
        const double million = largeStart();
        if (thousand < 0 || million < 0) {
            state.SkipWithError("a window never painted");
            break;
        }
        smallTotal += thousand;
        largeTotal += million;
        state.SetIterationTime(million);
    }
    const double rounds = double(state.iterations());
    state.counters["1k_ms"] = smallTotal * 1000 / rounds;
    state.counters["1M_ms"] = largeTotal * 1000 / rounds;
    state.counters["ratio"] = largeTotal / smallTotal;
    qApp->removeEventFilter(&watcher);
}
BENCHMARK(BM_WindowAtBookSize)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

enum class Due { No, Yes, StartedAtOnce };

// One start up to the first paint. Then, outside the time and in every variant alike, a backup of
// a change: each start follows a backup just written, as the one before did.
double startWithBackups(QtDesktop &desktop, PaintWatcher &watcher, Due due, int round)
{
    const QString database = SqliteRecipeStore::defaultFile();
    if (due != Due::No)
        BenchData::markChanged(database, 2 * round);
    // The session goes, and waits for a backup it started, once its window has painted.
    const double seconds = secondsToFirstPaint(watcher, [&] {
        Session session = showMainWindow(openRecipeStore(desktop, SqliteRecipeStore::DefaultBusyTimeoutMs), desktop);
        if (due == Due::StartedAtOnce)
            session.backups->start();
        return session;
    });
    BenchData::markChanged(database, 2 * round + 1);
    if (RecipeBackups::write(database, QDateTime::currentDateTime().addSecs(round), true).kind
        != RecipeBackups::Outcome::Written)
        return -1;
    return seconds;
}

void BM_StartupWithBackupDue(benchmark::State &state)
{
    QtDesktop desktop;
    PaintWatcher watcher;
    qApp->installEventFilter(&watcher);
    const Due kinds[] = {Due::No, Due::Yes, Due::StartedAtOnce};
    double seconds[3] = {};
    int round = 0;
    // The first start loads fonts, style and the picture for the whole process.
    startWithBackups(desktop, watcher, Due::No, ++round);
    for (auto _ : state) {
        double total = 0;
        for (int kind = 0; kind < 3; ++kind) {
            const double start = startWithBackups(desktop, watcher, kinds[kind], ++round);
            if (start < 0) {
                state.SkipWithError("a window was never painted, or no backup written");
                qApp->removeEventFilter(&watcher);
                return;
            }
            seconds[kind] += start;
            total += start;
        }
        state.SetIterationTime(total);
    }
    qApp->removeEventFilter(&watcher);
    const double starts = double(state.iterations());
    state.counters["no_backup_due_ms"] = seconds[0] * 1000 / starts;
    state.counters["backup_due_ms"] = seconds[1] * 1000 / starts;
    state.counters["started_at_once_ms"] = seconds[2] * 1000 / starts;
    state.counters["ratio"] = seconds[1] / seconds[0];
    state.counters["ratio_at_once"] = seconds[2] / seconds[0];
}
BENCHMARK(BM_StartupWithBackupDue)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(6);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::strcmp(argv[1], FirstPaintOption) == 0)
        return firstPaintChild(argv[2], argc, argv);

    const QTemporaryDir dataHome; // the children inherit it
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    QtDesktop desktop;
    if (!storeRecipes(desktop)) {
        std::fprintf(stderr, "the recipes could not be stored\n");
        return 1;
    }
    const PrivateXServer xServer;
    benchmark::RegisterBenchmark("BM_StartupFromApplicationOnX11", startupFromApplicationOnX11, xServer.display())
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
