#include "platform/sqlitedatabase.h"
#include "store/backupfailures.h"
#include "store/recipebackups.h"
#include "store/sqliterecipestore.h"
#include "support/damageddatabase.h"
#include "support/filebytes.h"
#include "support/filesizelimit.h"
#include "support/oddrecipes.h"
#include "support/shortbusytimeout.h"
#include "support/sqlitefixture.h"
#include "support/testdatahome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// Backups of the recipe database: written, checked, skipped, thinned out, listed and restored.
class RecipeBackupsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void retention_data();
    void retention();
    void backupIsAVerifiedCopy();
    void noBackupWithoutAChange();
    void backupRunsOffTheCallersThread();
    void automaticBackupWaitsForStartUpToEnd();
    void backupThatCannotBeWritten_data();
    void backupThatCannotBeWritten();
    void failuresTold_data();
    void failuresTold();
    void failureIsToldAgainAfterASuccess();
    void lockedDatabaseIsTriedAgainQuietly();
    void damagedDatabaseIsReported();
    void listShowsWhatEachFileIs();
    void restoreKeepsWhatItReplaces_data();
    void restoreKeepsWhatItReplaces();
    void restoreRefusesABadBackup_data();
    void restoreRefusesABadBackup();

private:
    QString backupsFolder() const { return RecipeBackups::folderFor(m_home->databaseFile()); }
    QStringList backupFolderEntries() const
    {
        return QDir(backupsFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
    RecipeBackups::Outcome writeBackup(const QDateTime &now = QDateTime::currentDateTime())
    {
        return RecipeBackups::write(m_home->databaseFile(), now, true);
    }
    // Makes the next change visible in the file's time however fast it comes.
    void change(const QString &sql)
    {
        QTest::qWait(10);
        QVERIFY(SqliteFixture::exec(m_home->databaseFile(), sql));
    }

    std::unique_ptr<TestDataHome> m_home;
    std::unique_ptr<SqliteRecipeStore> m_store;
};

namespace {

QList<QVariantList> exactRows(const QString &file)
{
    return OddRecipes::otherRowsExactly(file, 0);
}

bool integrityOk(const QString &file)
{
    return SqliteFixture::rows(file, QStringLiteral("PRAGMA integrity_check"))
        == QList<QVariantList>{{QStringLiteral("ok")}};
}

} // namespace

void RecipeBackupsTest::init()
{
    m_home = std::make_unique<TestDataHome>();
    m_home->makeDatabaseFolder();
    QVERIFY(SqliteFixture::exec(m_home->databaseFile(), OddRecipes::sql()));
    m_store = std::make_unique<SqliteRecipeStore>(ShortBusyTimeoutMs);
    QVERIFY(m_store->open(m_home->databaseFile()));
}

void RecipeBackupsTest::cleanup()
{
    m_store.reset();
    m_home.reset();
}

void RecipeBackupsTest::retention_data()
{
    QTest::addColumn<QStringList>("taken"); // newest first, "day hour" with days counted back from today
    QTest::addColumn<QString>("kept"); // one letter per backup: k kept, - removed
    QTest::newRow("ten or fewer, all today") << QStringList(10, QStringLiteral("0 12")) << "kkkkkkkkkk";
    QTest::newRow("eleventh of today goes") << QStringList(11, QStringLiteral("0 12")) << "kkkkkkkkkk-";
    QTest::newRow("newest of an older day stays") << (QStringList(10, QStringLiteral("0 12")) << "3 18"
                                                                                              << "3 09"
                                                                                              << "4 20")
                                                  << "kkkkkkkkkkk-k";
    QTest::newRow("last of the thirty days stays, the day before goes")
        << (QStringList(10, QStringLiteral("0 12")) << "29 23"
                                                    << "30 23")
        << "kkkkkkkkkkk-";
    QTest::newRow("old ones among the ten newest stay") << QStringList{"40 1", "50 1", "60 1"} << "kkk";
}

void RecipeBackupsTest::retention()
{
    QFETCH(QStringList, taken);
    QFETCH(QString, kept);
    const QDate today(2026, 3, 31);
    QList<QDateTime> times;
    for (const QString &time : taken)
        times << QDateTime(today.addDays(-time.section(QLatin1Char(' '), 0, 0).toInt()),
                           QTime(time.section(QLatin1Char(' '), 1, 1).toInt(), 0));
    QString actual;
    for (bool keep : RecipeBackups::kept(times, today))
        actual += keep ? QLatin1Char('k') : QLatin1Char('-');
    QCOMPARE(actual, kept);
}

void RecipeBackupsTest::backupIsAVerifiedCopy()
{
    const RecipeBackups::Outcome outcome = writeBackup(QDateTime(QDate(2026, 3, 31), QTime(14, 5, 9, 250)));
    QCOMPARE(outcome.kind, RecipeBackups::Outcome::Written);
    QCOMPARE(backupFolderEntries(), QStringList{QStringLiteral("coffee-2026-03-31-140509-250.rsd")});
    const QString backup = QDir(backupsFolder()).filePath(backupFolderEntries().first());
    QCOMPARE(outcome.message, backup);
    QCOMPARE(exactRows(backup), exactRows(m_home->databaseFile()));
    QVERIFY(integrityOk(backup));
}

void RecipeBackupsTest::noBackupWithoutAChange()
{
    QCOMPARE(writeBackup().kind, RecipeBackups::Outcome::Written);
    QCOMPARE(writeBackup().kind, RecipeBackups::Outcome::Unchanged);
    QCOMPARE(backupFolderEntries().size(), 1);
    change(QStringLiteral("UPDATE Items SET name='Changed' WHERE id=5"));
    QCOMPARE(writeBackup().kind, RecipeBackups::Outcome::Written);
    QCOMPARE(backupFolderEntries().size(), 2);
    QCOMPARE(writeBackup().kind, RecipeBackups::Outcome::Unchanged);
}

void RecipeBackupsTest::backupRunsOffTheCallersThread()
{
    RecipeBackups backups(*m_store);
    QSignalSpy finished(&backups, &RecipeBackups::finished);
    QSignalSpy failed(&backups, &RecipeBackups::failed);
    // The caller holds a lock that keeps every reader out: a backup on its thread could only
    // wait for it in vain, then fail.
    SqliteDatabase caller;
    QVERIFY(caller.open(m_home->databaseFile(), 0));
    QVERIFY(caller.execute("BEGIN EXCLUSIVE"));
    backups.start();
    QVERIFY(backups.isRunning());
    QVERIFY(caller.execute("COMMIT"));
    QVERIFY(finished.wait(30000));
    QCOMPARE(failed.size(), 0);
    QCOMPARE(backups.list().size(), 1);
    QCOMPARE(backups.list().first().recipes, qint64(OddRecipes::recipes().size()));
}

void RecipeBackupsTest::automaticBackupWaitsForStartUpToEnd()
{
    RecipeBackups backups(*m_store);
    QSignalSpy finished(&backups, &RecipeBackups::finished);
    QElapsedTimer sinceStart;
    sinceStart.start();
    backups.startAutomatic();
    QVERIFY(!backups.isRunning());
    QVERIFY(finished.wait(RecipeBackups::FirstDelayMs + 30000));
    // A coarse timer, as Qt makes one for seconds, may fire up to 5% early.
    QVERIFY(sinceStart.elapsed() >= RecipeBackups::FirstDelayMs * 95 / 100);
    QCOMPARE(backups.list().size(), 1);
}

void RecipeBackupsTest::backupThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("backups folder is a file") << "file"
                                              << "is not a folder that can be written to";
    QTest::newRow("full disk") << "full"
                               << "disk I/O error";
}

// A clear message, nothing left half-written, the recipes untouched.
void RecipeBackupsTest::backupThatCannotBeWritten()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    const QList<QVariantList> before = exactRows(m_home->databaseFile());
    RecipeBackups::Outcome outcome;
    if (fault == QLatin1String("file")) {
        QVERIFY(writeFileBytes(backupsFolder(), "not a folder"));
        outcome = writeBackup();
        QCOMPARE(fileBytes(backupsFolder()), QByteArray("not a folder"));
    } else {
        QVERIFY(QDir().mkpath(backupsFolder()));
        const FileSizeLimit limit(QFileInfo(m_home->databaseFile()).size() / 2);
        outcome = writeBackup();
        QCOMPARE(backupFolderEntries(), QStringList());
    }
    QCOMPARE(outcome.kind, RecipeBackups::Outcome::Failed);
    QVERIFY2(outcome.message.contains(message), qPrintable(outcome.message));
    QCOMPARE(exactRows(m_home->databaseFile()), before);
    QVERIFY(!m_store->isDamaged());
}

void RecipeBackupsTest::failuresTold_data()
{
    QTest::addColumn<QString>("outcomes"); // ok, locked or failed, each at the second it came
    QTest::addColumn<QString>("verdicts"); // one letter each: . quiet, r tried again, t told
    QTest::newRow("locked, then written") << "locked@0 locked@10 ok@20"
                                          << "rr.";
    QTest::newRow("locked for a minute") << "locked@0 locked@30 locked@59 locked@60"
                                         << "rrrt";
    QTest::newRow("locked for a minute again, not told again") << "locked@0 locked@60 locked@3600 locked@3660"
                                                               << "rtr.";
    QTest::newRow("a success in between starts the minute anew") << "locked@0 ok@10 locked@50 locked@100 locked@110"
                                                                 << "r.rrt";
    QTest::newRow("failure while locked is told at once") << "locked@0 failed@10"
                                                          << "rt";
    QTest::newRow("the same failure again") << "failed@0 failed@3600"
                                            << "t.";
    QTest::newRow("failure, success, another failure") << "failed@0 ok@3600 failed@7200"
                                                       << "t.t";
}

void RecipeBackupsTest::failuresTold()
{
    QFETCH(QString, outcomes);
    QFETCH(QString, verdicts);
    BackupFailures failures;
    QString actual;
    for (const QString &outcome : outcomes.split(QLatin1Char(' '))) {
        const QString kind = outcome.section(QLatin1Char('@'), 0, 0);
        const qint64 atMs = outcome.section(QLatin1Char('@'), 1).toLongLong() * 1000;
        if (kind == QLatin1String("ok")) {
            failures.succeeded();
            actual += QLatin1Char('.');
            continue;
        }
        const BackupFailures::Verdict verdict = failures.failed(kind == QLatin1String("locked"), atMs);
        actual += verdict == BackupFailures::Verdict::Tell ? QLatin1Char('t')
            : verdict == BackupFailures::Verdict::TryAgain ? QLatin1Char('r')
                                                           : QLatin1Char('.');
    }
    QCOMPARE(actual, verdicts);
}

// Told once however often it fails, then again when it fails after a backup was written.
void RecipeBackupsTest::failureIsToldAgainAfterASuccess()
{
    QVERIFY(writeFileBytes(backupsFolder(), "not a folder"));
    RecipeBackups backups(*m_store);
    QSignalSpy failed(&backups, &RecipeBackups::failed);
    const auto attempt = [&backups] {
        backups.start();
        backups.waitForFinished();
    };
    attempt();
    attempt();
    QCOMPARE(failed.size(), 1);
    QVERIFY(failed.first().first().toString().contains(backupsFolder()));
    QVERIFY(QFile::remove(backupsFolder()));
    attempt();
    QCOMPARE(backups.list().size(), 1);
    QVERIFY(QDir(backupsFolder()).removeRecursively());
    QVERIFY(writeFileBytes(backupsFolder(), "not a folder"));
    attempt();
    QCOMPARE(failed.size(), 2);
    QVERIFY(!backups.findChild<QTimer *>(QStringLiteral("tryAgain"))->isActive());
}

// Another program keeps every reader out for longer than a backup waits.
void RecipeBackupsTest::lockedDatabaseIsTriedAgainQuietly()
{
    RecipeBackups backups(*m_store);
    QTimer *tryAgain = backups.findChild<QTimer *>(QStringLiteral("tryAgain"));
    QVERIFY(tryAgain);
    tryAgain->setInterval(100);
    QSignalSpy finished(&backups, &RecipeBackups::finished);
    QSignalSpy failed(&backups, &RecipeBackups::failed);
    auto lock = std::make_unique<SqliteFixture::OpenTransaction>(m_home->databaseFile(), "BEGIN EXCLUSIVE");
    QVERIFY(lock->held());
    backups.start();
    QVERIFY(finished.wait(30000));
    QCOMPARE(failed.size(), 0);
    QCOMPARE(backups.list().size(), 0);
    QVERIFY(tryAgain->isActive());
    lock.reset();
    QVERIFY(finished.wait(30000));
    QCOMPARE(failed.size(), 0);
    QCOMPARE(backups.list().size(), 1);
}

// The check of the copy finds the damage; the database is then left alone.
void RecipeBackupsTest::damagedDatabaseIsReported()
{
    const QString damaged = QDir(m_home->path()).filePath(QStringLiteral("damaged/brewlio/db/coffee.rsd"));
    QVERIFY(QDir().mkpath(QFileInfo(damaged).path()));
    QVERIFY(makeDamagedDatabase(damaged));
    SqliteRecipeStore store(ShortBusyTimeoutMs);
    QVERIFY(store.open(damaged));
    const QByteArray before = fileBytes(damaged);
    RecipeBackups backups(store);
    QSignalSpy reported(&backups, &RecipeBackups::damaged);
    backups.start();
    backups.waitForFinished();

    QCOMPARE(reported.size(), 1);
    // SQLite's own words: a failing check reads "malformed", a finding names the page.
    const QString message = reported.first().first().toString();
    QVERIFY2(message.contains(QLatin1String("malformed")) || message.contains(QLatin1String("Page ")),
             qPrintable(message));
    QVERIFY(store.isDamaged());
    QVERIFY(!store.add(Recipe{0, QStringLiteral("Alcoholic"), QStringLiteral("New"), {}, {}, {}}));
    QCOMPARE(fileBytes(damaged), before);
    QCOMPARE(QDir(RecipeBackups::folderFor(damaged)).entryList(QDir::Files), QStringList());
}

void RecipeBackupsTest::listShowsWhatEachFileIs()
{
    QCOMPARE(writeBackup(QDateTime(QDate(2026, 3, 30), QTime(9, 0))).kind, RecipeBackups::Outcome::Written);
    const QDir folder(backupsFolder());
    QVERIFY(writeFileBytes(folder.filePath(QStringLiteral("coffee-2026-03-31-090000-000.rsd")), "Not SQLite at all"));
    QVERIFY(SqliteFixture::exec(folder.filePath(QStringLiteral("coffee-2026-03-31-100000-000.rsd")),
                                QStringLiteral("CREATE TABLE Other(x)")));
    QVERIFY(writeFileBytes(folder.filePath(QStringLiteral("coffee-2026-03-31-110000-000.rsd.partial")), "cut short"));
    QVERIFY(writeFileBytes(folder.filePath(QStringLiteral("notes.txt")), "the user's own"));

    QStringList listed;
    for (const RecipeBackups::Backup &backup : RecipeBackups(*m_store).list())
        listed << QStringLiteral("%1 %2 %3")
                      .arg(backup.taken.toString(QStringLiteral("yyyy-MM-dd HH:mm")))
                      .arg(int(backup.state))
                      .arg(backup.recipes);
    QCOMPARE(listed,
             (QStringList{QStringLiteral("2026-03-31 10:00 2 0"), QStringLiteral("2026-03-31 09:00 1 0"),
                          QStringLiteral("2026-03-30 09:00 0 %1").arg(OddRecipes::recipes().size())}));
}

void RecipeBackupsTest::restoreKeepsWhatItReplaces_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("sound") << QStringLiteral("sound");
    // SQLite still reads the recipes on either side of the damaged page.
    QTest::newRow("one damaged page") << QStringLiteral("damaged");
    // Another program's log holds the newest recipes: the file alone lacks them.
    QTest::newRow("newest recipes in the log") << QStringLiteral("log");
}

// The book as it was, byte for byte, beside it; the recipes newer than the backup read back from there.
void RecipeBackupsTest::restoreKeepsWhatItReplaces()
{
    QFETCH(QString, state);
    const QString database = QDir(m_home->path()).filePath(QStringLiteral("book/db/coffee.rsd"));
    QVERIFY(QDir().mkpath(QFileInfo(database).path()));
    QVERIFY(makeFortyRecipeDatabase(database));
    if (state == QLatin1String("log"))
        QVERIFY(SqliteFixture::exec(database, QStringLiteral("PRAGMA journal_mode=WAL")));
    const RecipeBackups::Outcome backup = RecipeBackups::write(database, QDateTime::currentDateTime(), false);
    QCOMPARE(backup.kind, RecipeBackups::Outcome::Written);
    SqliteRecipeStore store(ShortBusyTimeoutMs);
    QVERIFY(store.open(database));
    const QString newer = QStringLiteral("SELECT name FROM Items WHERE id>40 ORDER BY id");
    QVERIFY(SqliteFixture::exec(database,
                                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 41 UNION ALL SELECT i+1 FROM n WHERE "
                                               "i<50) INSERT INTO Items(id,category,name) SELECT i,'Alcoholic','New "
                                               "'||i FROM n")));
    const QList<QVariantList> newerRecipes = SqliteFixture::rows(database, newer);
    QCOMPARE(newerRecipes.size(), 10);
    if (state == QLatin1String("damaged"))
        QVERIFY(damageMiddlePage(database));
    const QString log = database + QStringLiteral("-wal");
    QCOMPARE(QFileInfo(log).size() > 0, state == QLatin1String("log"));
    const QByteArray fileBefore = fileBytes(database);
    const QByteArray logBefore = fileBytes(log);

    RecipeBackups backups(store);
    const std::optional<QString> kept = backups.restore(backup.message);
    QVERIFY2(kept, qPrintable(backups.lastError()));

    QCOMPARE(exactRows(database), exactRows(backup.message));
    QVERIFY(integrityOk(database));
    QStringList keptFiles{QFileInfo(*kept).fileName()};
    if (state == QLatin1String("log"))
        keptFiles << keptFiles.first() + QStringLiteral("-wal");
    QCOMPARE(QDir(QFileInfo(database).path()).entryList({QStringLiteral("coffee.rsd.damaged-*")}, QDir::Files),
             keptFiles);
    QCOMPARE(QFileInfo(*kept).dir(), QFileInfo(database).dir());
    QCOMPARE(fileBytes(*kept), fileBefore);
    QCOMPARE(fileBytes(*kept + QStringLiteral("-wal")), logBefore);
    QCOMPARE(SqliteFixture::rows(*kept, newer), newerRecipes);
    // The store goes on working on the restored contents.
    QCOMPARE(store.find(40)->name, QStringLiteral("Recipe 40"));
    QVERIFY(!store.find(41));
}

void RecipeBackupsTest::restoreRefusesABadBackup_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not SQLite") << QByteArray("Not SQLite at all");
    QTest::newRow("SQLite cut short") << QByteArray("SQLite format 3\0", 16) + QByteArray(200, '\0');
}

void RecipeBackupsTest::restoreRefusesABadBackup()
{
    QFETCH(QByteArray, content);
    QVERIFY(QDir().mkpath(backupsFolder()));
    const QString backup = QDir(backupsFolder()).filePath(QStringLiteral("coffee-2026-03-31-090000-000.rsd"));
    QVERIFY(writeFileBytes(backup, content));
    const QList<QVariantList> before = exactRows(m_home->databaseFile());
    RecipeBackups backups(*m_store);
    QCOMPARE(backups.list().first().state, RecipeBackups::State::Damaged);
    QCOMPARE(backups.restore(backup), std::nullopt);
    QVERIFY2(backups.lastError().contains(QLatin1String("not a database")), qPrintable(backups.lastError()));
    QCOMPARE(exactRows(m_home->databaseFile()), before);
    QCOMPARE(fileBytes(backup), content);
}

QTEST_GUILESS_MAIN(RecipeBackupsTest)
#include "tst_recipebackups.moc"
