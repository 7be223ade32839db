// What backups cost.
//
// BM_Backup copies a database of 10,000 and of 1,000,000 recipes the way the program does (the
// online backup API, then quick_check of the copy before it is given its name) and, in the same
// iteration, with a plain file copy of the same file, written and synced as the backup is. The
// counter "ratio" is the backup's time over the copy's. Its parts, timed again alone: "copy_ratio"
// is the backup API's copy, synced, over the plain copy; "check_ms" is the check of the copy.
//
// BM_Startup times what follows the application's creation, from opening a database of 1,000
// recipes to the main window's first paint: with no backup due (the database unchanged since its
// newest backup), with one due (changed since), and with one due and started at once instead of
// after RecipeBackups::FirstDelayMs, to show what that delay spares start-up. The three take turns;
// "ratio" is the time of a start with a backup due over that of one without, "ratio_at_once" the
// same for the third.
#include "app/startup.h"
#include "benchdata.h"
#include "platform/qtdesktop.h"
#include "platform/sqlitedatabase.h"
#include "store/recipebackups.h"
#include "store/sqliterecipestore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>

namespace {

// The run's database of that many recipes, copied to where the program keeps it.
bool fillDatabase(const QString &file, int recipes)
{
    return QDir().mkpath(QFileInfo(file).path()) && QFile::copy(BenchData::recipeDatabase(recipes), file);
}

// A new time on the file counts as a change: the next backup writes a whole copy.
void markChanged(const QString &file, int round)
{
    QFile database(file);
    database.open(QIODevice::ReadWrite);
    database.setFileTime(QDateTime::currentDateTime().addSecs(round), QFileDevice::FileModificationTime);
}

bool plainCopy(const QString &from, const QString &to)
{
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
        return false;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (qint64 read = 0; (read = source.read(buffer.data(), buffer.size())) > 0;)
        target.write(buffer.constData(), read);
    target.flush();
    return fsync(target.handle()) == 0;
}

double secondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

void BM_Backup(benchmark::State &state)
{
    QTemporaryDir home;
    const QString database = home.filePath(QStringLiteral("brewlio/db/coffee.rsd"));
    if (!fillDatabase(database, int(state.range(0)))) {
        state.SkipWithError("cannot fill the database");
        return;
    }
    const QString copy = home.filePath(QStringLiteral("copy.rsd"));
    const QDir backups(RecipeBackups::folderFor(database));
    double backupSeconds = 0;
    double copySeconds = 0;
    double checkSeconds = 0;
    double apiCopySeconds = 0;
    int round = 0;
    for (auto _ : state) {
        markChanged(database, ++round);
        RecipeBackups::Outcome outcome;
        const double backup = secondsOf(
            [&] { outcome = RecipeBackups::write(database, QDateTime::currentDateTime().addSecs(round), false); });
        if (outcome.kind != RecipeBackups::Outcome::Written) {
            state.SkipWithError(qPrintable(outcome.message));
            return;
        }
        const double plain = secondsOf([&] { plainCopy(database, copy); });
        QFile::remove(copy);
        SqliteDatabase source;
        source.openReadOnly(database);
        apiCopySeconds += secondsOf([&] { source.copyTo(copy); });
        SqliteDatabase written;
        written.openReadOnly(outcome.message);
        checkSeconds += secondsOf([&] { written.quickCheck(); });
        written.close();
        state.SetIterationTime(backup);
        backupSeconds += backup;
        copySeconds += plain;
        QFile::remove(outcome.message);
        QFile::remove(copy);
    }
    state.counters["MB"] = double(QFileInfo(database).size()) / 1e6;
    state.counters["copy_ms"] = copySeconds * 1000 / double(round);
    state.counters["ratio"] = backupSeconds / copySeconds;
    state.counters["copy_ratio"] = apiCopySeconds / copySeconds;
    // How much of the backup's time its check takes, measured again on the finished copy.
    state.counters["check_ms"] = checkSeconds * 1000 / double(round);
}
BENCHMARK(BM_Backup)->Arg(10000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(4);

// Notices the end of the first paint of the watched window.
class FirstPaint : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

enum class Due { No, Yes, StartedAtOnce };

// One start up to the first paint. Then, outside the time, in every variant alike, the backup it
// started and one of a change: each start follows a backup just written, as the one before did.
double startOnce(const QString &database, Due due, int round)
{
    if (due != Due::No)
        markChanged(database, 2 * round);
    QtDesktop desktop;
    QElapsedTimer timer;
    timer.start();
    auto store = std::make_unique<SqliteRecipeStore>();
    store->open(database);
    store->ensureItemsTable();
    Session session = showMainWindow(std::move(store), desktop);
    if (due == Due::StartedAtOnce)
        session.backups->start();
    FirstPaint watcher;
    session.window->installEventFilter(&watcher);
    while (!watcher.painted)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    session.backups->waitForFinished();
    markChanged(database, 2 * round + 1);
    session.backups->start();
    session.backups->waitForFinished();
    return seconds;
}

// The three kinds of start take turns, so that the machine's changing load falls on all alike.
void BM_Startup(benchmark::State &state)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    const QString database = SqliteRecipeStore::defaultFile();
    if (!fillDatabase(database, 1000)) {
        state.SkipWithError("cannot fill the database");
        return;
    }
    const Due kinds[] = {Due::No, Due::Yes, Due::StartedAtOnce};
    double seconds[3] = {};
    int round = 0;
    for (auto _ : state) {
        double total = 0;
        for (int kind = 0; kind < 3; ++kind) {
            const double start = startOnce(database, kinds[kind], ++round);
            seconds[kind] += start;
            total += start;
        }
        state.SetIterationTime(total);
    }
    const double starts = double(round) / 3;
    state.counters["no_backup_due_ms"] = seconds[0] * 1000 / starts;
    state.counters["backup_due_ms"] = seconds[1] * 1000 / starts;
    state.counters["started_at_once_ms"] = seconds[2] * 1000 / starts;
    state.counters["ratio"] = seconds[1] / seconds[0];
    state.counters["ratio_at_once"] = seconds[2] / seconds[0];
}
BENCHMARK(BM_Startup)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(6);

} // namespace
