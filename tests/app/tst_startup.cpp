/*
 * Opens the local recipe database through openRecipeStore and checks the start-up path. A
 * FakeDesktop records the messages, beeps and question answers, and a TestDataHome supplies the
 * folder the database lives in. Each test first prepares the database file: absent, holding an
 * existing table, blocked by a folder or a file, foreign, or damaged with a backup beside it. It
 * then checks what the user was told, whether a store came back, and what the file holds
 * afterwards. The damaged-book test goes on into showMainWindow, because the restore offer and its
 * outcome appear only there.
 */
#include "app/startup.h"
#include "main_window/mainwindow.h"
#include "main_window/recipelistmodel.h"
#include "store/recipebackups.h"
#include "store/sqliterecipestore.h"
#include "store/unconnectedrecipestore.h"
#include "support/child.h"
#include "support/fakedesktop.h"
#include "support/filebytes.h"
#include "support/shortbusytimeout.h"
#include "support/sqlitefixture.h"
#include "support/testdatahome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    void foreignFileStaysUnchanged_data();
    void foreignFileStaysUnchanged();
    void bookTooDamagedToOpen_data();
    void bookTooDamagedToOpen();
};

namespace {

// Returns the CREATE statement that SQLite keeps for Items in sqlite_master; the chained value(0)
// calls give an empty string when no such row exists, so a missing table compares as empty.
QString itemsSchema(const QString &file)
{
    return SqliteFixture::rows(file, QStringLiteral("SELECT sql FROM sqlite_master WHERE name='Items'"))
        .value(0)
        .value(0)
        .toString();
}

} // namespace

void StartupTest::databaseLivesInTheDataHome()
{
    TestDataHome home;
    // defaultFile follows the data home, so the path checked here is the same one that
    // home.databaseFile() names below.
    QCOMPARE(SqliteRecipeStore::defaultFile(), QDir(home.path()).filePath(QStringLiteral("brewlio/db/coffee.rsd")));
    FakeDesktop desktop;
    const auto store = openRecipeStore(desktop, ShortBusyTimeoutMs);
    QVERIFY(store);
    QCOMPARE(store->file(), home.databaseFile());
}

void StartupTest::firstStartCreatesEverything()
{
    TestDataHome home;
    FakeDesktop desktop;
    const auto store = openRecipeStore(desktop, ShortBusyTimeoutMs);
    QCOMPARE(desktop.messages, QStringList());
    // These tests pair exactly one beep with a store that opened and no beep with a failure.
    QCOMPARE(desktop.beeps, 1);
    QVERIFY(store);
    QVERIFY(QFile::exists(home.databaseFile()));
    // Compared character for character with the statement SQLite stored, spacing included, so any
    // change to the creating statement shows here.
    QCOMPARE(itemsSchema(home.databaseFile()),
             QStringLiteral("CREATE TABLE Items(id INTEGER PRIMARY KEY, date DATE,category TEXT, name TEXT, "
                            "preparation TEXT, ingredients TEXT, yield TEXT)"));
}

void StartupTest::existingTableIsUsedUnchanged_data()
{
    QTest::addColumn<QString>("fixture");
    // The first two rows reuse the store's own create statement, so their table matches the one a
    // fresh start makes: one row leaves it empty and one adds a recipe.
    const QString create = QLatin1String(SqliteRecipeStore::CreateItemsTable);
    QTest::newRow("empty table") << create;
    QTest::newRow("with recipes") << create
            + QStringLiteral("; INSERT INTO Items(category, name) VALUES('Alcoholic', 'Irish Coffee')");
    // An Items table with unrelated columns, which start-up must accept as it is instead of
    // recreating or altering it.
    QTest::newRow("other columns") << QStringLiteral("CREATE TABLE Items(title TEXT, price REAL)");
}

void StartupTest::existingTableIsUsedUnchanged()
{
    QFETCH(QString, fixture);
    TestDataHome home;
    // The folder is made first so the fixture's SQL can create the file at home.databaseFile().
    home.makeDatabaseFolder();
    QVERIFY(SqliteFixture::exec(home.databaseFile(), fixture));
    // The index on the category and the history may come beside the table; nothing else of the file
    // changes.
    const QString everythingButTheIndex
        = QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE name <> 'items_category' "
                         "AND tbl_name <> 'ItemVersions' AND name NOT LIKE 'brewlio_version_%'");
    // Snapshots are taken before the open: the Items statement, every other schema entry outside
    // the index and the history, and all rows.
    const QString schemaBefore = itemsSchema(home.databaseFile());
    const QList<QVariantList> schemasBefore = SqliteFixture::rows(home.databaseFile(), everythingButTheIndex);
    const QList<QVariantList> rowsBefore
        = SqliteFixture::rows(home.databaseFile(), QStringLiteral("SELECT * FROM Items"));

    FakeDesktop desktop;
    const auto store = openRecipeStore(desktop, ShortBusyTimeoutMs);
    QCOMPARE(desktop.messages, QStringList());
    QCOMPARE(desktop.beeps, 1);
    QVERIFY(store);
    QCOMPARE(itemsSchema(home.databaseFile()), schemaBefore);
    QCOMPARE(SqliteFixture::rows(home.databaseFile(), everythingButTheIndex), schemasBefore);
    // The rows must match exactly, so start-up neither adds, drops nor rewrites a recipe in an
    // existing table.
    QCOMPARE(SqliteFixture::rows(home.databaseFile(), QStringLiteral("SELECT * FROM Items")), rowsBefore);
}

void StartupTest::unconnectablePlace_data()
{
    QTest::addColumn<QString>("blocker"); // relative to the data home; made a directory or a file
    QTest::addColumn<bool>("asDirectory");
    // A directory sits where the database file belongs, and SQLite cannot open it as a file.
    QTest::newRow("database is a folder") << QStringLiteral("brewlio/db/coffee.rsd") << true;
    // A plain file sits where the db folder belongs, so neither that folder nor the file inside it
    // can be made.
    QTest::newRow("db is a file") << QStringLiteral("brewlio/db") << false;
}

void StartupTest::unconnectablePlace()
{
    QFETCH(QString, blocker);
    QFETCH(bool, asDirectory);
    TestDataHome home;
    const QString path = QDir(home.path()).filePath(blocker);
    // For a directory blocker the whole path is made; for a file blocker only its parent is made,
    // and an empty file is then written at the path.
    QVERIFY(QDir().mkpath(asDirectory ? path : QFileInfo(path).absolutePath()));
    if (!asDirectory)
        QVERIFY(writeFileBytes(path, {}));

    FakeDesktop desktop;
    const auto store = openRecipeStore(desktop, ShortBusyTimeoutMs);
    // Exactly one message is shown and no store is returned; the window below runs over an
    // UnconnectedRecipeStore instead.
    QCOMPARE(desktop.messages, QStringList{QStringLiteral("Could not connect")});
    QCOMPARE(desktop.beeps, 0);
    QVERIFY(!store);

    // The main window still opens, with an empty list, and says nothing more.
    UnconnectedRecipeStore unconnected;
    MainWindow window(unconnected, desktop);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(child<QTreeView>(window, "coffeelistbox")->model()->rowCount(), 0);
    // Still one message: the window over the unconnected store adds none of its own.
    QCOMPARE(desktop.messages.size(), 1);
}

void StartupTest::foreignFileStaysUnchanged_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: made by the SQL
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("message");
    // Bytes that are not a database make the open fail outright, so there is no store and no beep.
    QTest::newRow("not SQLite") << QByteArray("Espresso;Water;Coffee\n") << QString() << false
                                << QStringLiteral("Could not connect");
    // The table cannot be created: start-up says so and goes on with the connection it has.
    const QString failed = QStringLiteral("Couldn't create Items table: ");
    // The file is written by SQL and then made read-only, so it exists with another table but
    // Items cannot be created in it.
    QTest::newRow("read-only SQLite") << QByteArray()
                                      << QStringLiteral("CREATE TABLE Other(x); INSERT INTO Other VALUES(1)") << true
                                      << failed + QStringLiteral("attempt to write a readonly database");
    // An index that already holds the name Items blocks creating the table even though the file is
    // writable.
    QTest::newRow("an index named Items")
        << QByteArray() << QStringLiteral("CREATE TABLE Other(x); CREATE INDEX Items ON Other(x)") << false
        << failed + QStringLiteral("there is already an index named Items");
}

void StartupTest::foreignFileStaysUnchanged()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, sql);
    QFETCH(bool, readOnly);
    QFETCH(QString, message);
    TestDataHome home;
    home.makeDatabaseFolder();
    // An empty content selects the SQL route; these are exactly the rows expected to connect,
    // which connected below relies on.
    if (content.isEmpty())
        QVERIFY(SqliteFixture::exec(home.databaseFile(), sql));
    else
        QVERIFY(writeFileBytes(home.databaseFile(), content));
    if (readOnly)
        SqliteFixture::makeReadOnly(home.databaseFile());
    // A snapshot of the raw bytes catches any write, even one that leaves the schema looking the
    // same.
    const QByteArray before = fileBytes(home.databaseFile());

    FakeDesktop desktop;
    const auto store = openRecipeStore(desktop, ShortBusyTimeoutMs);
    QCOMPARE(desktop.messages, QStringList{message});
    const bool connected = content.isEmpty();
    QCOMPARE(desktop.beeps, connected ? 1 : 0);
    QCOMPARE(bool(store), connected);
    QCOMPARE(fileBytes(home.databaseFile()), before);
    // A leftover -journal file would show that a write transaction was begun on the file.
    QVERIFY(!QFile::exists(home.databaseFile() + QStringLiteral("-journal")));
}

void StartupTest::bookTooDamagedToOpen_data()
{
    QTest::addColumn<bool>("backupUsable");
    QTest::addColumn<bool>("restore"); // the answer to the offer of the backup
    QTest::newRow("restored") << true << true;
    QTest::newRow("restore declined") << true << false;
    // Without a backup of its own it cannot be told from any other file that is not a database.
    QTest::newRow("only a damaged backup") << false << false;
}

void StartupTest::bookTooDamagedToOpen()
{
    QFETCH(bool, backupUsable);
    QFETCH(bool, restore);
    TestDataHome home;
    home.makeDatabaseFolder();
    const QString database = home.databaseFile();
    // One recipe with id 7 whose yield is stored as a blob literal, so the restore must bring back
    // those exact bytes.
    QVERIFY(SqliteFixture::exec(database,
                                QLatin1String(SqliteRecipeStore::CreateItemsTable)
                                    + QStringLiteral(";INSERT INTO Items(id, category, name, yield) "
                                                     "VALUES(7, 'Non-Alcoholic', 'Latte', x'4D696C6BE9')")));
    // The rows before the damage, which the restored book must match.
    const QList<QVariantList> recipes = SqliteFixture::rows(database, QStringLiteral("SELECT * FROM Items"));
    const QDateTime taken(QDate(2026, 3, 30), QTime(9, 15, 2));
    // The backup is taken at a fixed time so the wording of the offer can be compared exactly; on
    // success backup.message holds the backup's path, which the overwrite below uses.
    const RecipeBackups::Outcome backup = RecipeBackups::write(database, taken, false);
    QCOMPARE(backup.kind, RecipeBackups::Outcome::Written);
    // Overwriting the backup with unrelated bytes makes it unusable while the file still exists.
    if (!backupUsable)
        QVERIFY(writeFileBytes(backup.message, "replaced by another file"));
    // The header gone, SQLite no longer takes the file for a database at all.
    QByteArray damaged = fileBytes(database);
    // 100 bytes is the size of the SQLite file header, so only the header is lost and the pages
    // after it stay as they were.
    damaged.replace(0, 100, QByteArray(100, '\xa5'));
    QVERIFY(writeFileBytes(database, damaged));

    FakeDesktop desktop;
    // The single question is answered with restore; the exact questions list checked below allows
    // no other question.
    desktop.questionAnswers = {restore};
    std::unique_ptr<SqliteRecipeStore> store = openRecipeStore(desktop, ShortBusyTimeoutMs);
    // Without a usable backup the file is handled like any non-database: the plain connect
    // failure, no store, and the damaged bytes left untouched.
    if (!backupUsable) {
        QCOMPARE(desktop.messages, QStringList{QStringLiteral("Could not connect")});
        QVERIFY(!store);
        QCOMPARE(fileBytes(database), damaged);
        return;
    }
    // With a usable backup a store comes back whether or not the restore is taken, and nothing has
    // been said yet.
    QVERIFY(store);
    QCOMPARE(desktop.messages, QStringList());
    // The offer is made only from showMainWindow, so the questions and the restore message are
    // checked after it.
    const Session session = showMainWindow(std::move(store), desktop);
    const QAbstractItemModel *listed = child<QTreeView>(session.window.get(), "coffeelistbox")->model();
    QCOMPARE(desktop.questions,
             QStringList{QStringLiteral("The recipe database is damaged: file is not a database\n\nRestore the newest "
                                        "verified backup, of 2026-03-30 09:15:02 with 1 recipes?")});
    // Looks beside the database for the kept-aside copy, whose name is coffee.rsd.damaged-
    // followed by any suffix.
    const QStringList keptAside
        = QDir(QFileInfo(database).path()).entryList({QStringLiteral("coffee.rsd.damaged-*")}, QDir::Files);
    // Declined: the damaged file stays in place, nothing is set aside, and the list shows no
    // recipes.
    if (!restore) {
        QCOMPARE(fileBytes(database), damaged);
        QCOMPARE(keptAside, QStringList());
        QCOMPARE(listed->rowCount(), 0);
        return;
    }
    // Restored: the rows equal those read before the damage, and SQLite's integrity check reports
    // ok.
    QCOMPARE(SqliteFixture::rows(database, QStringLiteral("SELECT * FROM Items")), recipes);
    QCOMPARE(SqliteFixture::integrityCheck(database), QStringLiteral("ok"));
    QCOMPARE(listed->rowCount(), 1);
    // The damaged file is kept as it was, beside the restored book.
    QCOMPARE(keptAside.size(), 1);
    const QString kept = QFileInfo(database).dir().filePath(keptAside.first());
    QCOMPARE(fileBytes(kept), damaged);
    QCOMPARE(desktop.messages,
             QStringList{QStringLiteral("The backup was restored; the recipes it replaced are kept in %1.").arg(kept)});
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
