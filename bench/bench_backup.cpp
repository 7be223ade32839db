// What a backup costs against the floor of any verified copy.
//
// BM_Backup backs up a database of 10,000 and of 1,000,000 recipes the way the program does
// (RecipeBackups::write: the copy checked with quick_check and synced before it is given its name),
// into a backups folder that holds what thinning keeps of a month of use. In the same round it
// times the floor of a verified copy as two separate steps: a plain file copy of the same file,
// synced, then PRAGMA quick_check of that copy by a fresh connection. "ratio" is the backup's time
// over the floor's; "floor_copy_ms" and "floor_check_ms" are the floor's two steps. Outside both,
// "thin_ms" is the upkeep that follows each backup, thinning out the one it pushes out, and
// "remove_ms" what removing the floor's copy takes, the part of thinning that is the disk's.
#include "benchdata.h"
#include "pairedtiming.h"
#include "platform/database/sqlitedatabase.h"
#include "store/recipebackups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

// The run's database of that many recipes, copied to where the program keeps it.
bool fillDatabase(const QString &file, int recipes)
{
    return QDir().mkpath(QFileInfo(file).path()) && QFile::copy(BenchData::recipeDatabase(recipes), file);
}

// Backups of the database, one at each of these times.
bool writeBackups(const QString &database, const QList<QDateTime> &times)
{
    for (qsizetype index = 0; index < times.size(); ++index) {
        BenchData::markChanged(database, int(-1 - index));
        if (RecipeBackups::write(database, times[index], false).kind != RecipeBackups::Outcome::Written)
            return false;
    }
    return true;
}

// The database, with what thinning keeps of a month of its backups: the newest of each earlier
// day, and today's newest ones, an hour old at most. Each new backup thins out one of today's, so
// those are whole copies, and the disk takes each new copy where a removed one was, as it does
// once the program has run for a while. The earlier days' stay, and finding the book's backups
// costs as much whatever their size: those are taken of a small database in the book's place.
bool fillBook(const QString &database, int recipes)
{
    const QDateTime now = QDateTime::currentDateTime();
    QList<QDateTime> earlierDays;
    for (int day = RecipeBackups::DaysKept - 1; day > 0; --day)
        earlierDays << now.addDays(-day);
    QList<QDateTime> today;
    for (int minutes = 60; minutes > 60 - RecipeBackups::NewestKept; --minutes)
        today << now.addSecs(-60 * minutes);
    return fillDatabase(database, 100) && writeBackups(database, earlierDays) && QFile::remove(database)
        && fillDatabase(database, recipes) && writeBackups(database, today);
}

bool plainCopy(const QString &from, const QString &to)
{
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
        return false;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (qint64 read = 0; (read = source.read(buffer.data(), buffer.size())) > 0;) {
        if (target.write(buffer.constData(), read) != read)
            return false;
    }
    return target.flush() && fsync(target.handle()) == 0;
}

bool freshCheck(const QString &file)
{
    SqliteDatabase copy;
    return copy.openReadOnly(file) && copy.quickCheck();
}

void BM_Backup(benchmark::State &state)
{
    QTemporaryDir home;
    const QString database = home.filePath(QStringLiteral("brewlio/db/coffee.rsd"));
    if (!fillBook(database, int(state.range(0)))) {
        state.SkipWithError("cannot fill the database");
        return;
    }
    const QString copy = home.filePath(QStringLiteral("copy.rsd"));
    PairedTiming timing;
    double copySeconds = 0;
    double checkSeconds = 0;
    double thinSeconds = 0;
    double removeSeconds = 0;
    int round = 0;
    for (auto _ : state) {
        BenchData::markChanged(database, ++round);
        bool floorDone = true;
        RecipeBackups::Outcome outcome;
        timing.time(
            state,
            [&] {
                const auto start = std::chrono::steady_clock::now();
                floorDone = plainCopy(database, copy);
                const auto copied = std::chrono::steady_clock::now();
                floorDone = floorDone && freshCheck(copy);
                copySeconds += PairedTiming::seconds(copied - start);
                checkSeconds += PairedTiming::seconds(std::chrono::steady_clock::now() - copied);
            },
            [&] { outcome = RecipeBackups::write(database, QDateTime::currentDateTime().addSecs(round), false); });
        if (!floorDone || outcome.kind != RecipeBackups::Outcome::Written) {
            state.SkipWithError(floorDone ? qPrintable(outcome.message) : "the plain copy failed");
            return;
        }
        const auto thinning = std::chrono::steady_clock::now();
        RecipeBackups::thin(database, outcome.message);
        const auto removing = std::chrono::steady_clock::now();
        QFile::remove(copy);
        thinSeconds += PairedTiming::seconds(removing - thinning);
        removeSeconds += PairedTiming::seconds(std::chrono::steady_clock::now() - removing);
    }
    timing.report(state, "floor_ms", "backup_ms");
    state.counters["MB"] = double(QFileInfo(database).size()) / 1e6;
    state.counters["backups"] = double(RecipeBackups::listFor(database).size());
    state.counters["floor_copy_ms"] = copySeconds * 1000 / double(round);
    state.counters["floor_check_ms"] = checkSeconds * 1000 / double(round);
    state.counters["thin_ms"] = thinSeconds * 1000 / double(round);
    state.counters["remove_ms"] = removeSeconds * 1000 / double(round);
}
BENCHMARK(BM_Backup)->Arg(10000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(4);

} // namespace
