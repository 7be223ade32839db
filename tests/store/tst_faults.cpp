#include "platform/sqlitedatabase.h"
#include "store/app.h"
#include "store/db.h"
#include "support/fakedesktop.h"
#include "support/oddrecipes.h"
#include "support/sqlitefixture.h"
#include "support/testdatahome.h"

#include <QProcess>
#include <QTest>

#include <climits>

// What the recipe store survives: a killed process, another program's lock, and contents that
// another program wrote.
class FaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileSaving();
    void anotherProgramHoldsTheLock_data();
    void anotherProgramHoldsTheLock();
    void oddContentsAreReadAndWrittenBack_data();
    void oddContentsAreReadAndWrittenBack();
};

namespace {

// Waits for output of the driver (see faultdriver.cpp) until it has printed `count` lines or
// ended; a partial last line is left for later.
QStringList readLines(QProcess &driver, int count)
{
    QStringList lines;
    while (lines.size() < count) {
        while (lines.size() < count && driver.canReadLine())
            lines << QString::fromUtf8(driver.readLine()).chopped(1);
        if (lines.size() < count && !driver.waitForReadyRead(30000))
            break;
    }
    return lines;
}

bool integrityOk(const QString &file)
{
    return SqliteFixture::rows(file, QStringLiteral("PRAGMA integrity_check"))
        == QList<QVariantList>{{QStringLiteral("ok")}};
}

QStringList names(const QString &file)
{
    QStringList result;
    for (const QVariantList &row : SqliteFixture::rows(file, QStringLiteral("SELECT name FROM Items ORDER BY id")))
        result << row.value(0).toString();
    return result;
}

void addRecipe(const QString &name)
{
    DB::RecipesDB->insert(QStringLiteral("Items"), {{QStringLiteral("category"), QStringLiteral("Alcoholic")},
                                                    {QStringLiteral("name"), name}});
    if (!DB::RecipesDB->error())
        DB::RecipesDB->commit();
}

} // namespace

void FaultsTest::killedWhileSaving()
{
    TestDataHome home;
    // Each round starts on what the round before it left behind when it was killed.
    for (const int saves : {1, 25, 60}) {
        const QString label = QStringLiteral("round %1").arg(saves);
        QProcess saver;
        saver.start(QStringLiteral(FAULTDRIVER), {QStringLiteral("save"), label});
        QStringList ids = readLines(saver, saves);
        saver.kill();
        QVERIFY(saver.waitForFinished());
        QVERIFY2(ids.size() == saves, saver.readAllStandardError().constData());
        ids += readLines(saver, INT_MAX);

        QVERIFY(integrityOk(home.databaseFile()));
        const auto stored = SqliteFixture::rows(home.databaseFile(), QStringLiteral(
            "SELECT id, name, category, yield, ingredients, preparation FROM Items WHERE name LIKE '%1 #%' "
            "ORDER BY id").arg(label));
        // The save in flight may or may not have made it; every one that returned did.
        QVERIFY2(stored.size() == ids.size() || stored.size() == ids.size() + 1,
                 qPrintable(QStringLiteral("%1 stored, %2 saved").arg(stored.size()).arg(ids.size())));
        for (int n = 1; n <= stored.size(); ++n) {
            const QVariantList &row = stored[n - 1];
            if (n <= ids.size())
                QCOMPARE(row[0].toString(), ids[n - 1]);
            QCOMPARE(row.mid(1), (QVariantList{label + QStringLiteral(" #%1").arg(n), QStringLiteral("Alcoholic"),
                                               QStringLiteral("2"), QStringLiteral("Rum\nCoffee"),
                                               QStringLiteral("Stir slowly.\n").repeated(800)}));
        }
    }
}

void FaultsTest::anotherProgramHoldsTheLock_data()
{
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("stored");
    const QString theirs = QStringLiteral("Written by another program");
    QTest::newRow("two seconds") << 2000 << QString() << QStringList{theirs, QStringLiteral("Ours")};
    // Held until we release it, well past the busy timeout.
    QTest::newRow("past the busy timeout") << 600000 << QStringLiteral("database is locked") << QStringList{theirs};
}

void FaultsTest::anotherProgramHoldsTheLock()
{
    QFETCH(int, holdMs);
    QFETCH(QString, error);
    QFETCH(QStringList, stored);
    TestDataHome home;
    FakeDesktop desktop;
    openRecipeDatabase(desktop);
    QVERIFY(DB::RecipesDB);

    QProcess holder;
    holder.start(QStringLiteral(FAULTDRIVER),
                 {QStringLiteral("hold"), home.databaseFile(), QString::number(holdMs)});
    QCOMPARE(readLines(holder, 1), QStringList{QStringLiteral("locked")});
    addRecipe(QStringLiteral("Ours"));
    QCOMPARE(DB::RecipesDB->errorMessage(), error);
    QCOMPARE(DB::RecipesDB->error(), !error.isEmpty());

    holder.write("release\n");
    QVERIFY(holder.waitForFinished());
    QCOMPARE(holder.exitCode(), 0);
    QVERIFY(integrityOk(home.databaseFile()));
    QCOMPARE(names(home.databaseFile()), stored);

    // Nothing of the failed add stays behind to block the next one.
    addRecipe(QStringLiteral("Later"));
    QVERIFY2(!DB::RecipesDB->error(), qPrintable(DB::RecipesDB->errorMessage()));
    QCOMPARE(names(home.databaseFile()), stored << QStringLiteral("Later"));
}

void FaultsTest::oddContentsAreReadAndWrittenBack_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QStringList>("texts");
    for (const OddRecipes::Recipe &recipe : OddRecipes::recipes())
        QTest::newRow(recipe.tag) << recipe.id << recipe.texts;
}

// Edit's own select, then a change to every field: the edited row gets exactly the texts it was
// shown plus the change, and no other row changes in type or in a single byte.
void FaultsTest::oddContentsAreReadAndWrittenBack()
{
    QFETCH(qint64, id);
    QFETCH(QStringList, texts);
    TestDataHome home;
    home.makeDatabaseFolder();
    QVERIFY(SqliteFixture::exec(home.databaseFile(), OddRecipes::sql()));
    FakeDesktop desktop;
    openRecipeDatabase(desktop);
    QCOMPARE(desktop.messages, QStringList());
    const QList<QVariantList> before = OddRecipes::otherRowsExactly(home.databaseFile(), id);

    auto records = DB::RecipesDB->select(
        QStringLiteral("SELECT category,preparation, ingredients,name, yield FROM Items WHERE id=") + QString::number(id));
    QVERIFY(records && !records->eof());
    records->edit();
    QStringList edited;
    for (int i = 0; i < OddRecipes::Columns.size(); ++i) {
        QCOMPARE(records->field(OddRecipes::Columns[i]), texts[i]);
        edited << texts[i] + QStringLiteral(" (edited)");
        records->setField(OddRecipes::Columns[i], edited.last());
    }
    records->update();
    QVERIFY2(!DB::RecipesDB->error(), qPrintable(DB::RecipesDB->errorMessage()));
    DB::RecipesDB->commit();
    QVERIFY(!DB::RecipesDB->error());
    records.reset();

    QVERIFY(integrityOk(home.databaseFile()));
    QCOMPARE(OddRecipes::otherRowsExactly(home.databaseFile(), id), before);
    QCOMPARE(OddRecipes::storedTexts(home.databaseFile(), id), edited);
}

QTEST_GUILESS_MAIN(FaultsTest)
#include "tst_faults.moc"
