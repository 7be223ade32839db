// What backups cost.
//
// BM_Backup copies a database of 10,000 and of 1,000,000 recipes the way the program does (the
// online backup API, then quick_check of the copy before it is given its name) and, in the same
// iteration, with a plain file copy of the same file, written and synced as the backup is. The
// counter "ratio" is the backup's time over the copy's; "check_ms" is the part of the backup that
// the check takes, timed again on the finished copy.
//
// BM_Startup times what follows the application's creation, from opening a database of 1,000
// recipes to the main window's first paint: with no backup due (the database unchanged since its
// newest backup), with one due (changed since), and with one due and started at once instead of
// after RecipeBackups::FirstDelayMs, to show what that delay spares start-up. The counter "ratio"
// is a variant's time over that of the start without a backup due. Each iteration waits for its
// backup outside the timing.
#include "app/startup.h"
#include "platform/qtdesktop.h"
#include "platform/sqlitedatabase.h"
#include "store/recipebackups.h"
#include "store/sqliterecipestore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <memory>

namespace {

// Recipes of the size a bar keeps: a name, a yield, a few ingredients and a few lines of preparation.
bool fillDatabase(const QString &file, int recipes)
{
    SqliteRecipeStore store;
    if (!store.open(file) || !store.ensureItemsTable())
        return false;
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    const QByteArray sql
        = QStringLiteral("BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                         "INSERT INTO Items(category,name,yield,ingredients,preparation) SELECT "
                         "CASE i%2 WHEN 0 THEN 'Alcoholic' ELSE 'Non-Alcoholic' END, 'Recipe '||i, '2', "
                         "'18 g espresso\n150 ml milk\n1 tsp syrup '||i, "
                         "'Pull the espresso into a warm cup.\nSteam the milk and pour it over. '||i FROM n; COMMIT")
              .arg(recipes)
              .toUtf8();
    const bool filled = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return filled;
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

// One start up to the first paint, then, outside the time, the backup it started.
double startOnce(const QString &database, Due due, int round)
{
    if (due != Due::No)
        markChanged(database, round);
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
    if (due == Due::Yes)
        session.backups->start();
    session.backups->waitForFinished();
    return seconds;
}

double &noBackupDueSeconds()
{
    static double seconds = 0;
    return seconds;
}

void BM_Startup(benchmark::State &state, Due due)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    const QString database = SqliteRecipeStore::defaultFile();
    if (!fillDatabase(database, 1000)) {
        state.SkipWithError("cannot fill the database");
        return;
    }
    startOnce(database, Due::Yes, 0); // the backup that the unchanged starts compare with
    double total = 0;
    int round = 0;
    for (auto _ : state) {
        const double seconds = startOnce(database, due, ++round);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    if (due == Due::No)
        noBackupDueSeconds() = total / round;
    else if (noBackupDueSeconds() > 0)
        state.counters["ratio"] = total / round / noBackupDueSeconds();
}
BENCHMARK_CAPTURE(BM_Startup, NoBackupDue, Due::No)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_CAPTURE(BM_Startup, BackupDue, Due::Yes)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_CAPTURE(BM_Startup, BackupDueStartedAtOnce, Due::StartedAtOnce)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

} // namespace
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
