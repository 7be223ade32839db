/*
 * Checks the recipe store against three outside events: a process killed while saving, another
 * process holding the database lock, and rows with unusual contents written by other means.
 * FAULTDRIVER is a separate program started with a mode word. In save mode the test reads one line
 * per save that returned, holding that row's id; in hold mode it waits for the line "locked" and
 * ends after "release" is written to it. Results are read straight from the SQLite file through
 * SqliteFixture rather than through the store.
 */
#include "app/startup.h"
#include "store/sqliterecipestore.h"
#include "support/fakedesktop.h"
#include "support/oddrecipes.h"
#include "support/outcomes.h"
#include "support/processlines.h"
#include "support/shortbusytimeout.h"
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

// Names in id order, so a list comparison also checks the order rows were added in.
QStringList names(const QString &file)
{
    QStringList result;
    for (const QVariantList &row : SqliteFixture::rows(file, QStringLiteral("SELECT name FROM Items ORDER BY id")))
        result << row.value(0).toString();
    return result;
}

Outcome<qint64> addRecipe(RecipeStore &store, const QString &name)
{
    // Only the name varies; the category is fixed and the other texts are empty.
    return store.add(Recipe{0, QStringLiteral("Alcoholic"), name, QString(), QString(), QString()});
}

} // namespace

void FaultsTest::killedWhileSaving()
{
    // One home for all rounds, so each round writes on top of what the previous kill left.
    TestDataHome home;
    // Each round starts on what the round before it left behind when it was killed.
    for (const int saves : {1, 25, 60}) {
        // The label keeps each round's rows apart; the LIKE pattern "round 25 #%" selects only
        // that round's rows.
        const QString label = QStringLiteral("round %1").arg(saves);
        QProcess saver;
        saver.start(QStringLiteral(FAULTDRIVER), {QStringLiteral("save"), label});
        // The kill follows as soon as the asked number of ids has been read, so it lands during a
        // later save.
        QStringList ids = readLines(saver, saves);
        saver.kill();
        QVERIFY(saver.waitForFinished());
        QVERIFY2(ids.size() == saves, saver.readAllStandardError().constData());
        // Collects any further ids the driver printed before it died, since those saves returned
        // too.
        ids += readLines(saver, INT_MAX);

        QCOMPARE(SqliteFixture::integrityCheck(home.databaseFile()), QStringLiteral("ok"));
        const auto stored = SqliteFixture::rows(
            home.databaseFile(),
            QStringLiteral(
                "SELECT id, name, category, yield, ingredients, preparation FROM Items WHERE name LIKE '%1 #%' "
                "ORDER BY id")
                .arg(label));
        // The save in flight may or may not have made it; every one that returned did.
        QVERIFY2(stored.size() == ids.size() || stored.size() == ids.size() + 1,
                 qPrintable(QStringLiteral("%1 stored, %2 saved").arg(stored.size()).arg(ids.size())));
        // Row n must be named "label #n", so saves are numbered from 1 in order with none missing;
        // only the first ids.size() rows have a reported id to match.
        for (int n = 1; n <= stored.size(); ++n) {
            const QVariantList &row = stored[n - 1];
            if (n <= ids.size())
                QCOMPARE(row[0].toString(), ids[n - 1]);
            QCOMPARE(
                row.mid(1),
                (QVariantList{label + QStringLiteral(" #%1").arg(n), QStringLiteral("Alcoholic"), QStringLiteral("2"),
                              QStringLiteral("Rum\nCoffee"), QStringLiteral("Stir slowly.\n").repeated(800)}));
        }
    }
}

void FaultsTest::anotherProgramHoldsTheLock_data()
{
    QTest::addColumn<int>("busyTimeoutMs");
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("stored");
    const QString theirs = QStringLiteral("Written by another program");
    // With the default busy timeout the add waits out a one-second hold and succeeds, so both rows
    // are stored.
    QTest::newRow("released within the busy timeout")
        << SqliteRecipeStore::DefaultBusyTimeoutMs << 1000 << QString() << QStringList{theirs, QStringLiteral("Ours")};
    // Held until we release it, well past the busy timeout.
    QTest::newRow("held past the busy timeout")
        << ShortBusyTimeoutMs << 600000 << QStringLiteral("database is locked") << QStringList{theirs};
}

void FaultsTest::anotherProgramHoldsTheLock()
{
    QFETCH(int, busyTimeoutMs);
    QFETCH(int, holdMs);
    QFETCH(QString, error);
    QFETCH(QStringList, stored);
    TestDataHome home;
    FakeDesktop desktop;
    // The busy timeout from the data row sets how long the add waits for the lock.
    const auto store = openRecipeStore(desktop, busyTimeoutMs);
    QVERIFY(store);

    QProcess holder;
    holder.start(QStringLiteral(FAULTDRIVER), {QStringLiteral("hold"), home.databaseFile(), QString::number(holdMs)});
    // The add starts only after the holder reports that it has the lock.
    QCOMPARE(readLines(holder, 1), QStringList{QStringLiteral("locked")});
    const Outcome<qint64> added = addRecipe(*store, QStringLiteral("Ours"));
    // The add succeeds exactly when no error is expected, and a failure's reason must match the
    // expected text exactly.
    QCOMPARE(bool(added), error.isEmpty());
    QCOMPARE(added ? QString() : added.failure().reason, error);

    // After "release" the holder is expected to end by itself with exit code 0.
    holder.write("release\n");
    QVERIFY(holder.waitForFinished());
    QCOMPARE(holder.exitCode(), 0);
    QCOMPARE(SqliteFixture::integrityCheck(home.databaseFile()), QStringLiteral("ok"));
    QCOMPARE(names(home.databaseFile()), stored);

    // Nothing of the failed add stays behind to block the next one.
    QVERIFY(succeeded(addRecipe(*store, QStringLiteral("Later"))));
    // stored << "Later" appends to the fetched list and yields it, so the expected names are the
    // earlier ones plus "Later".
    QCOMPARE(names(home.databaseFile()), stored << QStringLiteral("Later"));
}

void FaultsTest::oddContentsAreReadAndWrittenBack_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QStringList>("texts");
    // One data row per recipe in OddRecipes, tagged with its tag.
    for (const OddRecipes::Recipe &recipe : OddRecipes::recipes())
        QTest::newRow(recipe.tag) << recipe.id << recipe.texts;
}

// What the store finds is what is shown; a change to every field then stores exactly the
// texts shown plus the change, and no other row changes in type or in a single byte.
void FaultsTest::oddContentsAreReadAndWrittenBack()
{
    QFETCH(qint64, id);
    QFETCH(QStringList, texts);
    TestDataHome home;
    home.makeDatabaseFolder();
    // The odd rows are written with raw SQL before the store opens, so the store finds them as
    // another program left them.
    QVERIFY(SqliteFixture::exec(home.databaseFile(), OddRecipes::sql()));
    FakeDesktop desktop;
    const auto store = openRecipeStore(desktop, ShortBusyTimeoutMs);
    QVERIFY(store);
    // Opening the store must not show the user any message about these rows.
    QCOMPARE(desktop.messages, QStringList());
    // Every other row is captured exactly, to prove the update touches only the one row.
    const QList<QVariantList> before = OddRecipes::otherRowsExactly(home.databaseFile(), id);

    const Outcome<Recipe> original = store->find(id);
    QVERIFY(succeeded(original));
    Recipe changed = *original;
    QStringList edited;
    for (int i = 0; i < OddRecipes::Columns.size(); ++i) {
        // Fields holds pointers to Recipe members in the same order as Columns and texts, so index
        // i reads and writes the same field.
        QCOMPARE((*original).*OddRecipes::Fields[i], texts[i]);
        edited << texts[i] + QStringLiteral(" (edited)");
        changed.*OddRecipes::Fields[i] = edited.last();
    }
    // update receives the recipe as found and the changed copy.
    QVERIFY(succeeded(store->update(*original, changed)));

    QCOMPARE(SqliteFixture::integrityCheck(home.databaseFile()), QStringLiteral("ok"));
    QCOMPARE(OddRecipes::otherRowsExactly(home.databaseFile(), id), before);
    QCOMPARE(OddRecipes::storedTexts(home.databaseFile(), id), edited);
}

QTEST_GUILESS_MAIN(FaultsTest)
#include "tst_faults.moc"
