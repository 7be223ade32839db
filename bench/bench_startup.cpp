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
// BM_AnsweringWindowOnX11 measures from outside, on that X server, what a user of X11 waits for:
// from the start of the program itself, build/brewlio, to its window answering, against a replica
// of that window built from the same description (title, icon, size, controls, menus) by a
// program that links Qt Widgets alone and does nothing else. The window answers when it has
// answered two _NET_WM_PING messages, the second sent after the answer to the first came back:
// by then its first paint, which Qt makes when the window is exposed, lies behind it. Both
// programs run as the user would start them, so that whatever one loads or does before its window
// answers, libraries included, counts. "ratio" is Brewlio's time over the replica's, and
// "median_round_ratio" the median of the two's ratios in each round, one right after the other.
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
#include "platform/desktop/resourcefolder.h"
#include "store/sqliterecipestore.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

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

QJsonObject describeControl(QWidget &control, const QDir &pictures)
{
    QJsonObject described{
        {QStringLiteral("class"), QLatin1String(control.metaObject()->className())},
        {QStringLiteral("geometry"), QJsonArray{control.x(), control.y(), control.width(), control.height()}},
        {QStringLiteral("accessibleName"), control.accessibleName()},
        {QStringLiteral("enabled"), control.isEnabled()}};
    if (control.testAttribute(Qt::WA_SetFont))
        described[QStringLiteral("font")] = control.font().toString();
    if (auto *button = qobject_cast<QPushButton *>(&control))
        described[QStringLiteral("text")] = button->text();
    if (auto *list = qobject_cast<QTreeView *>(&control))
        described[QStringLiteral("text")] = list->model()->headerData(0, Qt::Horizontal).toString();
    if (auto *combo = qobject_cast<QComboBox *>(&control)) {
        QJsonArray items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        described[QStringLiteral("items")] = items;
    }
    if (auto *label = qobject_cast<QLabel *>(&control)) {
        described[QStringLiteral("text")] = label->text();
        described[QStringLiteral("alignment")] = int(label->alignment());
        if (!label->pixmap().isNull()) {
            const QString file = pictures.filePath(control.objectName() + QStringLiteral(".png"));
            label->pixmap().save(file);
            described[QStringLiteral("picture")] = file;
        }
    }
    return described;
}

QJsonObject describeMenu(const QMenu &menu)
{
    QJsonArray actions;
    for (const QAction *action : menu.actions()) {
        if (action->isSeparator())
            actions << QJsonObject{{QStringLiteral("separator"), true}};
        else
            actions << QJsonObject{{QStringLiteral("text"), action->text()},
                                   {QStringLiteral("shortcut"), action->shortcut().toString()},
                                   {QStringLiteral("enabled"), action->isEnabled()}};
    }
    return {{QStringLiteral("title"), menu.title()}, {QStringLiteral("actions"), actions}};
}

// The main window as startupreplica rebuilds it, written into the folder with its pictures; the
// description's file.
QString describeMainWindow(Desktop &desktop, const QDir &folder)
{
    const std::unique_ptr<SqliteRecipeStore> store = openRecipeStore(desktop, SqliteRecipeStore::DefaultBusyTimeoutMs);
    const MainWindow window(*store, desktop);
    QJsonArray controls;
    for (QWidget *control : window.centralWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        controls << describeControl(*control, folder);
    QJsonArray menus;
    for (const QAction *action : window.menuBar()->actions())
        if (action->menu())
            menus << describeMenu(*action->menu());
    const QString icon = folder.filePath(QStringLiteral("icon.png"));
    resourcePicture(QStringLiteral("brewlio.png")).save(icon);
    const QJsonObject described{{QStringLiteral("title"), window.windowTitle()},
                                {QStringLiteral("icon"), icon},
                                {QStringLiteral("width"), window.centralWidget()->width()},
                                {QStringLiteral("height"), window.centralWidget()->height()},
                                {QStringLiteral("controls"), controls},
                                {QStringLiteral("menus"), menus}};
    const QString file = folder.filePath(QStringLiteral("window.json"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(described).toJson()) < 0)
        return {};
    return file;
}

// Watches an X server's top-level windows, to time from outside how long a program takes to show
// one that answers.
class AnswerWatch
{
public:
    explicit AnswerWatch(const QString &display) : m_connection(xcb_connect(display.toLocal8Bit().constData(), nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        // Maps of top-level windows, and the answers to pings, which Qt sends to the root window
        // for those that listen to its structure.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        m_protocols = atom("WM_PROTOCOLS");
        m_ping = atom("_NET_WM_PING");
    }

    ~AnswerWatch() { xcb_disconnect(m_connection); }
    AnswerWatch(const AnswerWatch &) = delete;
    AnswerWatch &operator=(const AnswerWatch &) = delete;

    bool isConnected() const { return m_ping != XCB_ATOM_NONE; }

    // Seconds from the program's start to its first window's answer to the second ping; negative
    // when no answer came. The program is ended then.
    double secondsToAnswer(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
    {
        while (xcb_generic_event_t *stale = xcb_poll_for_event(m_connection))
            std::free(stale);
        QProcess child;
        child.setProcessEnvironment(environment);
        const Clock::time_point start = Clock::now();
        child.start(program, arguments);
        const double seconds = waitForAnswer() ? secondsSince(start) : -1;
        child.kill();
        child.waitForFinished(5000);
        return seconds;
    }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    }

    void ping(xcb_window_t window)
    {
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_protocols;
        message.data.data32[0] = m_ping;
        message.data.data32[1] = XCB_CURRENT_TIME;
        message.data.data32[2] = window;
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
        xcb_flush(m_connection);
    }

    bool waitForAnswer()
    {
        const QDeadlineTimer deadline(30000);
        xcb_window_t window = XCB_WINDOW_NONE;
        int answers = 0;
        pollfd server = {xcb_get_file_descriptor(m_connection), POLLIN, 0};
        while (answers < 2 && !deadline.hasExpired()) {
            xcb_generic_event_t *event = xcb_poll_for_event(m_connection);
            if (!event) {
                if (xcb_connection_has_error(m_connection))
                    return false;
                poll(&server, 1, int(deadline.remainingTime()));
                continue;
            }
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_MAP_NOTIFY && window == XCB_WINDOW_NONE) {
                const auto *mapped = reinterpret_cast<const xcb_map_notify_event_t *>(event);
                if (!mapped->override_redirect) {
                    window = mapped->window;
                    ping(window);
                }
            } else if (type == XCB_CLIENT_MESSAGE && window != XCB_WINDOW_NONE) {
                const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
                if (message->type == m_protocols && message->data.data32[0] == m_ping
                    && message->data.data32[2] == window && ++answers < 2)
                    ping(window);
            }
            std::free(event);
        }
        return answers == 2;
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_protocols = XCB_ATOM_NONE;
    xcb_atom_t m_ping = XCB_ATOM_NONE;
};

// What BM_AnsweringWindowOnX11 starts: the program, and the replica of its window.
struct AnswerSetup
{
    QString display;
    QString windowDescription;
};

void answeringWindowOnX11(benchmark::State &state, const AnswerSetup &setup)
{
    if (setup.display.isEmpty() || setup.windowDescription.isEmpty()) {
        state.SkipWithError("Xvfb could not be started, or the window not described");
        return;
    }
    AnswerWatch watch(setup.display);
    if (!watch.isConnected()) {
        state.SkipWithError("the X server did not answer");
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), setup.display);
    const auto brewlio = [&] { return watch.secondsToAnswer(QStringLiteral(BREWLIO_PROGRAM), {}, environment); };
    const auto replica = [&] {
        return watch.secondsToAnswer(QStringLiteral(BREWLIO_STARTUP_REPLICA), {setup.windowDescription}, environment);
    };
    // The first start of each reads its files from the disk.
    brewlio();
    replica();
    double brewlioTotal = 0;
    double replicaTotal = 0;
    std::vector<double> roundRatios;
    for (auto _ : state) {
        const double replicaTime = replica();
        const double brewlioTime = brewlio();
        if (replicaTime < 0 || brewlioTime < 0) {
            state.SkipWithError("a window never answered");
            return;
        }
        replicaTotal += replicaTime;
        brewlioTotal += brewlioTime;
        roundRatios.push_back(brewlioTime / replicaTime);
        state.SetIterationTime(brewlioTime);
    }
    state.counters["brewlio_ms"] = benchmark::Counter(brewlioTotal * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["replica_ms"] = benchmark::Counter(replicaTotal * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = brewlioTotal / replicaTotal;
    // A machine busy with other work slows a few starts a lot; the round in the middle shrugs them off.
    const auto middle = roundRatios.begin() + qsizetype(roundRatios.size() / 2);
    std::nth_element(roundRatios.begin(), middle, roundRatios.end());
    state.counters["median_round_ratio"] = *middle;
}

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

    const QTemporaryDir dataHome; // the children inherit it, and its settings, which choose no other book
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dataHome.filePath(QStringLiteral("config")).toLocal8Bit());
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
    const QTemporaryDir replicaFolder;
    const AnswerSetup answerSetup{xServer.display(), describeMainWindow(desktop, QDir(replicaFolder.path()))};
    benchmark::RegisterBenchmark("BM_AnsweringWindowOnX11", answeringWindowOnX11, answerSetup)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(15);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
