#include "main_window/mainwindow.h"
#include "platform/sqlitedatabase.h"
#include "store/app.h"
#include "store/db.h"
#include "support/filebytes.h"
#include "support/fakedesktop.h"
#include "support/sqlitefixture.h"
#include "support/testdatahome.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTreeView>

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void databaseLivesInTheDataHome();
    void firstStartCreatesEverything();
    void existingTableIsUsedUnchanged_data();
    void existingTableIsUsedUnchanged();
    void unconnectablePlace_data();
    void unconnectablePlace();
    void tableCreationFailureIsReported();
    void foreignFileStaysUnchanged_data();
    void foreignFileStaysUnchanged();
};

namespace {

QString itemsSchema(const QString &file)
{
    return SqliteFixture::rows(file, QStringLiteral("SELECT sql FROM sqlite_master WHERE name='Items'"))
        .value(0).value(0).toString();
}

} // namespace

void StartupTest::databaseLivesInTheDataHome()
{
    TestDataHome home;
    QCOMPARE(DB::databaseFile(), QDir(home.path()).filePath(QStringLiteral("brewlio/db/coffee.rsd")));
}

void StartupTest::firstStartCreatesEverything()
{
    TestDataHome home;
    FakeDesktop desktop;
    openRecipeDatabase(desktop);
    QCOMPARE(desktop.messages, QStringList());
    QCOMPARE(desktop.beeps, 1);
    QVERIFY(DB::RecipesDB);
    QVERIFY(QFile::exists(home.databaseFile()));
    QCOMPARE(itemsSchema(home.databaseFile()),
             QStringLiteral("CREATE TABLE Items(id INTEGER PRIMARY KEY, date DATE,category TEXT, name TEXT, "
                            "preparation TEXT, ingredients TEXT, yield TEXT)"));
}

void StartupTest::existingTableIsUsedUnchanged_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("empty table") << DB::CreateItemsTable;
    QTest::newRow("with recipes") << DB::CreateItemsTable + QStringLiteral(
        "; INSERT INTO Items(category, name) VALUES('Alcoholic', 'Irish Coffee')");
    QTest::newRow("other columns") << QStringLiteral("CREATE TABLE Items(title TEXT, price REAL)");
}

void StartupTest::existingTableIsUsedUnchanged()
{
    QFETCH(QString, fixture);
    TestDataHome home;
    home.makeDatabaseFolder();
    QVERIFY(SqliteFixture::exec(home.databaseFile(), fixture));
    const QString schemaBefore = itemsSchema(home.databaseFile());
    const QByteArray before = fileBytes(home.databaseFile());

    FakeDesktop desktop;
    openRecipeDatabase(desktop);
    QCOMPARE(desktop.messages, QStringList());
    QCOMPARE(desktop.beeps, 1);
    QVERIFY(DB::RecipesDB);
    QCOMPARE(itemsSchema(home.databaseFile()), schemaBefore);
    QCOMPARE(fileBytes(home.databaseFile()), before);
}

void StartupTest::unconnectablePlace_data()
{
    QTest::addColumn<QString>("blocker"); // relative to the data home; made a directory or a file
    QTest::addColumn<bool>("asDirectory");
    QTest::newRow("database is a folder") << QStringLiteral("brewlio/db/coffee.rsd") << true;
    QTest::newRow("db is a file") << QStringLiteral("brewlio/db") << false;
}

void StartupTest::unconnectablePlace()
{
    QFETCH(QString, blocker);
    QFETCH(bool, asDirectory);
    TestDataHome home;
    const QString path = QDir(home.path()).filePath(blocker);
    QDir().mkpath(asDirectory ? path : QFileInfo(path).absolutePath());
    if (!asDirectory)
        QVERIFY(writeFileBytes(path, {}));

    FakeDesktop desktop;
    openRecipeDatabase(desktop);
    QCOMPARE(desktop.messages, QStringList{QStringLiteral("Could not connect")});
    QCOMPARE(desktop.beeps, 0);
    QVERIFY(!DB::RecipesDB);

    // The main window still opens, with an empty list.
    mainwindow window(desktop);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.coffeelistbox()->model()->rowCount(), 0);
    QCOMPARE(desktop.messages.size(), 1);
}

void StartupTest::tableCreationFailureIsReported()
{
    TestDataHome home;
    home.makeDatabaseFolder();
    QVERIFY(SqliteFixture::exec(home.databaseFile(), QStringLiteral("CREATE TABLE Other(x)")));
    SqliteFixture::makeReadOnly(home.databaseFile());

    FakeDesktop desktop;
    openRecipeDatabase(desktop);
    QCOMPARE(desktop.beeps, 1);
    QCOMPARE(desktop.messages,
             QStringList{QStringLiteral("Couldn't create Items table: attempt to write a readonly database")});
    QVERIFY(DB::RecipesDB);
}

void StartupTest::foreignFileStaysUnchanged_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: a read-only SQLite file without Items
    QTest::addColumn<QString>("message");
    QTest::newRow("not SQLite") << QByteArray("Espresso;Water;Coffee\n", 22) << QStringLiteral("Could not connect");
    QTest::newRow("read-only SQLite") << QByteArray()
                                      << QStringLiteral("Couldn't create Items table: attempt to write a readonly database");
}

void StartupTest::foreignFileStaysUnchanged()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    TestDataHome home;
    home.makeDatabaseFolder();
    if (content.isEmpty()) {
        QVERIFY(SqliteFixture::exec(home.databaseFile(), QStringLiteral("CREATE TABLE Other(x); INSERT INTO Other VALUES(1)")));
        SqliteFixture::makeReadOnly(home.databaseFile());
    } else {
        QVERIFY(writeFileBytes(home.databaseFile(), content));
    }
    const QByteArray before = fileBytes(home.databaseFile());

    FakeDesktop desktop;
    openRecipeDatabase(desktop);
    QCOMPARE(desktop.messages, QStringList{message});
    QCOMPARE(fileBytes(home.databaseFile()), before);
    QVERIFY(!QFile::exists(home.databaseFile() + QStringLiteral("-journal")));
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
