/*
 * Runs a separate driver program that makes a backup, restores a book or takes undo steps on a
 * recipe database, kills it after a chosen number of finished steps, and then checks the database
 * and the backup folder. Each test function starts on a new data home whose database init fills
 * with 200 large recipes, and cleanup drops that home. runAndKill counts one line of the driver's
 * standard output as one finished step, so the driver must print a line after each step. The
 * checks compare table contents with what was read before the driver ran, so a step counts only if
 * it happened whole or not at all.
 */
#include "store/recipebackups.h"
#include "store/sqliterecipestore.h"
#include "support/outcomes.h"
#include "support/sqlitefixture.h"
#include "support/testdatahome.h"

#include <QDir>
#include <QProcess>
#include <QTest>

// A process killed in the middle of a backup, a restore or an undo step leaves a sound database
// in the state before or after the step, and no half-written backup among the backups.
class BackupFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void killedWhileBackingUp();
    void killedWhileRestoring_data();
    void killedWhileRestoring();
    void killedBetweenUndoSteps();

private:
    // Valid only between init and cleanup, since m_home is null outside them.
    QString database() const { return m_home->databaseFile(); }
    // Starts the driver (see backupdriver.cpp), lets it finish `steps` steps and kills it in the
    // next one; with partials, once that step's copy has appeared there.
    void runAndKill(const QStringList &arguments, int steps, const QString &partials = {});

    // Replaced in init and reset in cleanup, so no test function sees another's files.
    std::unique_ptr<TestDataHome> m_home;
};

namespace {

// Recipes of several pages each, so that copying or writing them takes many page writes for a
// kill to land among.
QString recipesSql(int count, const QString &category)
{
    // Each recipe's preparation is hex(randomblob(20000)), which is 40000 characters, so 200
    // recipes make about 8,000,000 characters of text and span many pages.
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                          "INSERT INTO Items(category, name, preparation) "
                          "SELECT '%2', 'Recipe '||i, hex(randomblob(20000)) FROM n")
        .arg(count)
        .arg(category);
}

bool integrityOk(const QString &file)
{
    // integrity_check answers with a single row holding "ok" when it finds nothing wrong; any
    // problem gives other rows, and the comparison fails.
    return SqliteFixture::rows(file, QStringLiteral("PRAGMA integrity_check"))
        == QList<QVariantList>{{QStringLiteral("ok")}};
}

QList<QVariantList> contents(const QString &file)
{
    // Ordering by id makes two reads of the same rows compare equal whatever order the table is
    // scanned in.
    return SqliteFixture::rows(file, QStringLiteral("SELECT * FROM Items ORDER BY id"));
}

} // namespace

void BackupFaultsTest::init()
{
    m_home = std::make_unique<TestDataHome>();
    m_home->makeDatabaseFolder();
    // The table and its 200 recipes are made in one exec call, before any test function runs the
    // driver.
    QVERIFY(SqliteFixture::exec(database(),
                                QLatin1String(SqliteRecipeStore::CreateItemsTable) + QLatin1Char(';')
                                    + recipesSql(200, QStringLiteral("Alcoholic"))));
}

void BackupFaultsTest::cleanup()
{
    m_home.reset();
}

void BackupFaultsTest::runAndKill(const QStringList &arguments, int steps, const QString &partials)
{
    QProcess driver;
    // BACKUPDRIVER is the path to the driver program, supplied at build time.
    driver.start(QStringLiteral(BACKUPDRIVER), arguments);
    QVERIFY(driver.waitForStarted());
    int finished = 0;
    while (finished < steps) {
        // Takes every whole line already buffered before waiting again, so several steps reported
        // at once are all counted.
        while (finished < steps && driver.canReadLine()) {
            driver.readLine();
            ++finished;
        }
        // Gives up when no output comes for 60 s or the driver has ended; the check after the kill
        // then reports the shortfall with the driver's standard error.
        if (finished < steps && !driver.waitForReadyRead(60000))
            break;
    }
    const QDir folder(partials);
    // With a partials folder, spins until a .partial file exists there or the driver has ended, so
    // the kill lands while a copy is being written; with none given, the loop is skipped.
    while (!partials.isEmpty() && folder.entryList({QStringLiteral("*.partial")}, QDir::Files).isEmpty()
           && driver.state() == QProcess::Running) { }
    // kill ends the driver at once, without letting it tidy up.
    driver.kill();
    QVERIFY(driver.waitForFinished());
    // Checked after the kill, so the driver is never left running when fewer steps finished than
    // asked.
    QVERIFY2(finished == steps, driver.readAllStandardError().constData());
}

void BackupFaultsTest::killedWhileBackingUp()
{
    const QList<QVariantList> before = contents(database());
    int written = 0;
    // Round k lets k backups finish before the kill, so written grows 0, 1, 4 and the listed
    // backups must grow the same way.
    for (const int steps : {0, 1, 3}) {
        runAndKill({QStringLiteral("backup"), database()}, steps, RecipeBackups::folderFor(database()));
        written += steps;
        // Only one .partial file may be there after any round, so a backup started after a kill
        // must not leave a second one beside the first.
        QCOMPARE(QDir(RecipeBackups::folderFor(database())).entryList({QStringLiteral("*.partial")}).size(), 1);
        // A QVERIFY inside runAndKill returns only from that helper, so its failure is caught here
        // and ends the test.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(integrityOk(database()));
        QCOMPARE(contents(database()), before);
        // Every backup listed is whole; what the kill cut short is not among them.
        SqliteRecipeStore store;
        QVERIFY(store.open(database()));
        const QList<RecipeBackups::Backup> backups = RecipeBackups(store).list();
        // Counts only backups that finished; the copy the kill interrupted must not be listed.
        QCOMPARE(backups.size(), written);
        for (const RecipeBackups::Backup &backup : backups) {
            QVERIFY(integrityOk(backup.file));
            QCOMPARE(contents(backup.file), before);
        }
    }
    // The next backup clears away what the kill left.
    QVERIFY(RecipeBackups::write(database(), QDateTime::currentDateTime().addDays(1), false).kind
            != RecipeBackups::Outcome::Failed);
    // filter matches any name containing ".partial", not only names ending with it.
    const QStringList left = QDir(RecipeBackups::folderFor(database())).entryList(QDir::Files);
    QCOMPARE(left.filter(QStringLiteral(".partial")), QStringList());
}

void BackupFaultsTest::killedWhileRestoring_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("into the open book") << QStringLiteral("restore");
    QTest::newRow("in place of a file too damaged to open") << QStringLiteral("replace");
}

void BackupFaultsTest::killedWhileRestoring()
{
    QFETCH(QString, way);
    const QDir folder(m_home->path());
    const QString first = folder.filePath(QStringLiteral("first.rsd"));
    const QString second = folder.filePath(QStringLiteral("second.rsd"));
    QVERIFY(QFile::copy(database(), first));
    QVERIFY(SqliteFixture::exec(second,
                                QLatin1String(SqliteRecipeStore::CreateItemsTable) + QLatin1Char(';')
                                    + recipesSql(150, QStringLiteral("Non-Alcoholic"))));
    const QList<QList<QVariantList>> states{contents(first), contents(second)};
    for (const int steps : {0, 1, 4}) {
        runAndKill({way, database(), first, second}, steps);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(integrityOk(database()));
        QVERIFY(states.contains(contents(database())));
    }
}

void BackupFaultsTest::killedBetweenUndoSteps()
{
    SqliteRecipeStore store;
    QVERIFY(store.open(database()));
    const std::shared_ptr<const StoredRecipe> recipe = rowOf(store.snapshot(100));
    QVERIFY(recipe);
    const QList<QVariantList> before = contents(database());
    QList<QVariantList> without = before;
    without.removeAt(99);
    for (const int steps : {0, 1, 5}) {
        runAndKill({QStringLiteral("undo"), database(), QStringLiteral("100")}, steps);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(integrityOk(database()));
        const QList<QVariantList> now = contents(database());
        QVERIFY(now == before || now == without);
        // The next round starts from the recipe in its place.
        if (now == without)
            QVERIFY(store.replace(nullptr, recipe.get()));
    }
}

QTEST_GUILESS_MAIN(BackupFaultsTest)
#include "tst_backupfaults.moc"
