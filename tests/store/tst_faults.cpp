#include "platform/sqlitedatabase.h"
#include "store/app.h"
#include "store/db.h"
#include "support/fakedesktop.h"
#include "support/sqlitefixture.h"
#include "support/testdatahome.h"

#include <QProcess>
#include <QTest>

#include <climits>
#include <limits>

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

namespace {

const QStringList EditedColumns{QStringLiteral("category"), QStringLiteral("preparation"),
                                QStringLiteral("ingredients"), QStringLiteral("name"), QStringLiteral("yield")};

// Types and bytes of every column of every row but one.
QList<QVariantList> otherRowsExactly(const QString &file, qint64 id)
{
    QStringList columns{QStringLiteral("id")};
    for (const QString &column : QStringList{QStringLiteral("date")} + EditedColumns)
        columns << QStringLiteral("typeof(%1)").arg(column) << QStringLiteral("hex(%1)").arg(column);
    return SqliteFixture::rows(file, QStringLiteral("SELECT %1 FROM Items WHERE id<>%2 ORDER BY id")
                                         .arg(columns.join(QLatin1Char(','))).arg(id));
}

} // namespace

void FaultsTest::oddContentsAreReadAndWrittenBack_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QStringList>("texts"); // category, preparation, ingredients, name, yield
    QTest::newRow("largest id") << Q_INT64_C(9223372036854775807)
                                << QStringList{"Alcoholic", "Shake", "Ice", "Largest id", "1"};
    QTest::newRow("smallest id") << std::numeric_limits<qint64>::min()
                                 << QStringList{"Non-Alcoholic", "Stir", "Milk", "Smallest id", "1"};
    QTest::newRow("NULLs") << qint64(1) << QStringList{"", "", "", "", ""};
    QTest::newRow("numbers") << qint64(2)
                             << QStringList{"Non-Alcoholic", "2.5", "-7", "42", "9007199254740993"};
    QTest::newRow("blobs") << qint64(3)
                           << QStringList{"Alcoholic", "", QString(QChar(0)) + QChar(0xFFFD), "Latte", "2"};
    QTest::newRow("megabytes") << qint64(4)
                               << QStringList{"Non-Alcoholic", QStringLiteral("ü☕").repeated(1000000), "Beans",
                                              "Big", "1"};
    QTest::newRow("emoji and right-to-left")
        << qint64(5) << QStringList{"alcoholic", "اخلط ببطء", "קפה", "☕🍹 Café \u202Eolleh", "٢"};
    QTest::newRow("category in capitals") << qint64(6) << QStringList{"ALCOHOLIC", "a", "b", "c", "d"};
}

// Edit's own select, then a change to every field: the edited row gets exactly the texts it was
// shown plus the change, and no other row changes in type or in a single byte.
void FaultsTest::oddContentsAreReadAndWrittenBack()
{
    QFETCH(qint64, id);
    QFETCH(QStringList, texts);
    TestDataHome home;
    home.makeDatabaseFolder();
    QVERIFY(SqliteFixture::exec(home.databaseFile(), DB::CreateItemsTable + QStringLiteral(";"
        "INSERT INTO Items(id, date, category, preparation, ingredients, name, yield) VALUES"
        " (9223372036854775807, NULL, 'Alcoholic', 'Shake', 'Ice', 'Largest id', '1'),"
        " (-9223372036854775808, '2024-02-30', 'Non-Alcoholic', 'Stir', 'Milk', 'Smallest id', '1'),"
        " (1, NULL, NULL, NULL, NULL, NULL, NULL),"
        " (2, 20240101, 'Non-Alcoholic', 2.5, -7, 42, 9007199254740993),"
        " (3, x'ff', 'Alcoholic', x'', x'00ff', x'4c61747465', x'32'),"
        " (4, NULL, 'Non-Alcoholic', replace(hex(zeroblob(1000000)), '00', 'ü☕'), 'Beans', 'Big', '1'),"
        " (5, NULL, 'alcoholic', 'اخلط ببطء', 'קפה', '☕🍹 Café \u202Eolleh', '٢'),"
        " (6, NULL, 'ALCOHOLIC', 'a', 'b', 'c', 'd')")));
    FakeDesktop desktop;
    openRecipeDatabase(desktop);
    QCOMPARE(desktop.messages, QStringList());
    const QList<QVariantList> before = otherRowsExactly(home.databaseFile(), id);

    auto records = DB::RecipesDB->select(
        QStringLiteral("SELECT category,preparation, ingredients,name, yield FROM Items WHERE id=") + QString::number(id));
    QVERIFY(records && !records->eof());
    records->edit();
    for (int i = 0; i < EditedColumns.size(); ++i) {
        QCOMPARE(records->field(EditedColumns[i]), texts[i]);
        records->setField(EditedColumns[i], texts[i] + QStringLiteral(" (edited)"));
    }
    records->update();
    QVERIFY2(!DB::RecipesDB->error(), qPrintable(DB::RecipesDB->errorMessage()));
    DB::RecipesDB->commit();
    QVERIFY(!DB::RecipesDB->error());
    records.reset();

    QVERIFY(integrityOk(home.databaseFile()));
    QCOMPARE(otherRowsExactly(home.databaseFile(), id), before);
    QVariantList written;
    for (const QString &text : texts)
        written << text + QStringLiteral(" (edited)");
    QCOMPARE(SqliteFixture::rows(home.databaseFile(),
                                 QStringLiteral("SELECT %1 FROM Items WHERE id=%2")
                                     .arg(EditedColumns.join(QLatin1Char(','))).arg(id)),
             QList<QVariantList>{written});
}

QTEST_GUILESS_MAIN(FaultsTest)
#include "tst_faults.moc"
