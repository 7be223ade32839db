/*
 * Runs the main window against a PostgreSQL-backed recipe store as the role till, which holds only
 * the rights each test grants. One server and the till role last for the whole run. init gives
 * each test function, and each data row, a fresh database that an owner's store opens first and
 * that is seeded with two recipes. openTill grants the rights, opens the store as till, shows the
 * window and selects recipe 2. The tests then check the messages gathered by FakeDesktop, the
 * enabled actions and the Items rows left on the server. endTillSession forces a reconnect so the
 * window checks its rights again.
 */
#include "main_window/mainwindow.h"
#include "recipe_windows/recipeeditdialog.h"
#include "store/postgresrecipestore.h"
#include "support/child.h"
#include "support/fakedesktop.h"
#include "support/modaldriver.h"
#include "support/outcomes.h"
#include "support/pgserver.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <memory>

// A till whose user the owner granted only SELECT on the shared book: the menu commands that
// change recipes are off, and the design's buttons tell the server's refusal.
class ReadOnlyBookTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void toldOnce_data();
    void toldOnce();
    void everyMenuItem();
    void changingShortcuts_data();
    void changingShortcuts();
    void designButtons_data();
    void designButtons();
    void accessFollowsTheGrants();

private:
    // The window as the till's user, who may do what the statement granted.
    void openTill(const QString &grant);
    QList<QStringList> items() const;
    // Ends the till's session, as the server's administrator would; the window connects again.
    void endTillSession();

    // One server is shared by every test in the run.
    std::unique_ptr<PgServer> m_server;
    QString m_database;
    // Gathers the messages the window shows; cleanup replaces it so each test starts with none.
    FakeDesktop m_desktop;
    // The window is given *m_store by reference, so the store must outlive the window; cleanup
    // resets them in that order.
    std::unique_ptr<PostgresRecipeStore> m_store;
    std::unique_ptr<MainWindow> m_window;
};

namespace {

const QString ReadOnlyTold = QStringLiteral("The shared book lets this user read the recipes but not change them, so "
                                            "the commands that change recipes are turned off.");
const QString GrantSelect = QStringLiteral("GRANT SELECT ON Items, ItemVersions TO till");
const QString GrantAll = QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON Items TO till");
const QStringList ChangingCommands{"FileCopyToSharedBook", "FileImportRecipes", "EditUndo",    "EditRedo", "RecipeNew",
                                   "RecipeEdit",           "RecipeDuplicate",   "RecipeDelete"};

} // namespace

void ReadOnlyBookTest::initTestCase()
{
    m_server = std::make_unique<PgServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->error()));
    // The role is created in the postgres database because roles belong to the whole server, not
    // to one database.
    QVERIFY(m_server->exec(QStringLiteral("postgres"), QStringLiteral("CREATE ROLE till LOGIN")));
}

void ReadOnlyBookTest::cleanupTestCase()
{
    m_server.reset();
}

void ReadOnlyBookTest::init()
{
    // A new database for each test keeps rows and grants from carrying over between tests.
    m_database = m_server->unusedDatabaseName();
    const QString uri = m_server->createDatabase(m_database);
    // As the owner's Brewlio makes the book.
    PostgresRecipeStore owner;
    // The Items table exists once the owner has opened the store, since the insert below relies on
    // it.
    QVERIFY(succeeded(owner.open(uri)));
    QVERIFY(!owner.isReadOnly());
    QVERIFY(m_server->exec(m_database,
                           QStringLiteral("INSERT INTO Items(category,name) VALUES "
                                          "('Non-Alcoholic','Latte'),('Non-Alcoholic','Chai')")));
}

void ReadOnlyBookTest::cleanup()
{
    m_window.reset();
    m_store.reset();
    m_desktop = FakeDesktop();
    // Takes back what openTill granted on Items.
    QVERIFY(m_server->exec(m_database, QStringLiteral("REVOKE ALL ON Items FROM till")));
}

void ReadOnlyBookTest::openTill(const QString &grant)
{
    // The grant comes before the store opens, so till's first connection already sees these
    // rights.
    QVERIFY(m_server->exec(m_database, grant));
    m_store = std::make_unique<PostgresRecipeStore>();
    QVERIFY(succeeded(m_store->open(m_server->uri(m_database, QStringLiteral("till")))));
    m_window = std::make_unique<MainWindow>(*m_store, m_desktop);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTreeView *list = child<QTreeView>(m_window.get(), "coffeelistbox");
    // Row 1 is Chai, the second recipe inserted, which has id 2.
    list->setCurrentIndex(list->model()->index(1, 0));
    QCOMPARE(m_window->selectedRecipeId(), qint64(2));
}

QList<QStringList> ReadOnlyBookTest::items() const
{
    // Ordered by id so that lists taken before and after an action compare row by row.
    return m_server->rows(m_database, QStringLiteral("SELECT id,category,name FROM Items ORDER BY id"));
}

void ReadOnlyBookTest::endTillSession()
{
    // Ends every till backend from the postgres database, which cuts the window's connection while
    // leaving the owner's rights and the data as they are.
    QVERIFY(m_server->exec(QStringLiteral("postgres"),
                           QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                          "WHERE usename='till'")));
}

void ReadOnlyBookTest::toldOnce_data()
{
    QTest::addColumn<QString>("grant"); // "%1" stands for the book's database
    // GrantSelect contains no "%1", so the replace in toldOnce leaves it unchanged.
    QTest::newRow("only SELECT granted") << GrantSelect;
    // Every right, but each transaction read-only.
    QTest::newRow("read-only transactions")
        << GrantAll + QStringLiteral(";ALTER ROLE till IN DATABASE %1 SET default_transaction_read_only=on");
}

void ReadOnlyBookTest::toldOnce()
{
    QFETCH(QString, grant);
    openTill(grant.replace(QStringLiteral("%1"), m_database));
    QVERIFY(m_window->isBookReadOnly());
    QCOMPARE(m_desktop.messages, QStringList{ReadOnlyTold});
    // Another bar's change, and a connection made again, tell nothing new.
    QVERIFY(
        m_server->exec(m_database, QStringLiteral("INSERT INTO Items(category,name) VALUES('Non-Alcoholic','Mocha')")));
    // The list picks up a row that the server inserted, without any action in the window.
    QTRY_COMPARE(child<QTreeView>(m_window.get(), "coffeelistbox")->model()->rowCount(), 3);
    endTillSession();
    QVERIFY(m_server->exec(m_database, QStringLiteral("DELETE FROM Items WHERE name='Mocha'")));
    // The row is deleted while till is disconnected, so the count can only drop back to 2 after a
    // reconnect; five retry intervals allow for it.
    QTRY_COMPARE_WITH_TIMEOUT(child<QTreeView>(m_window.get(), "coffeelistbox")->model()->rowCount(), 2,
                              PgConnection::RetryIntervalMs * 5);
    QVERIFY(m_window->isBookReadOnly());
    // After the reconnect the window is still read-only, and the message is still shown only once.
    QCOMPARE(m_desktop.messages, QStringList{ReadOnlyTold});
}

void ReadOnlyBookTest::everyMenuItem()
{
    openTill(GrantSelect);
    QStringList offered;
    QStringList off;
    // Walks each top-level menu in bar order and sorts every item that is not a separator by
    // whether it is enabled, so both lists keep menu order.
    for (QAction *menu : m_window->menuBar()->actions()) {
        for (QAction *item : menu->menu()->actions()) {
            if (!item->isSeparator())
                (item->isEnabled() ? offered : off) << item->objectName();
        }
    }
    QCOMPARE(off, ChangingCommands);
    QCOMPARE(offered,
             (QStringList{"FileRecipeBook", "FileExportRecipes", "FileExportBook", "FileRestore", "FileDeletedRecipes",
                          "FileQuit", "EditFind", "RecipeView", "RecipeServiceMode", "RecipeHistory", "HelpAbout"}));
    // A new selection offers what it makes possible, still without the changes.
    QTreeView *list = child<QTreeView>(m_window.get(), "coffeelistbox");
    // Selecting a different row lets the window update its actions again; the changing commands
    // must stay off.
    list->clearSelection();
    list->setCurrentIndex(list->model()->index(0, 0));
    for (const QString &name : ChangingCommands)
        QVERIFY2(!child<QAction>(m_window.get(), qPrintable(name))->isEnabled(), qPrintable(name));
    QVERIFY(child<QAction>(m_window.get(), "RecipeView")->isEnabled());
    // The history reads, and offers no restore.
    child<QAction>(m_window.get(), "RecipeHistory")->trigger();
    QVERIFY(!child<QPushButton>(m_window.get(), "RestoreVersionButton")->isEnabled());
    child<QAction>(m_window.get(), "FileDeletedRecipes")->trigger();
    QVERIFY(!child<QPushButton>(m_window.get(), "RestoreButton")->isEnabled());
}

void ReadOnlyBookTest::changingShortcuts_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("grant");
    // The number of RecipeEditDialogs expected to open.
    QTest::addColumn<int>("dialogs");
    QTest::newRow("new") << QKeySequence(QKeySequence::New) << GrantSelect << 0;
    QTest::newRow("edit") << QKeySequence(Qt::CTRL | Qt::Key_E) << GrantSelect << 0;
    QTest::newRow("duplicate") << QKeySequence(Qt::CTRL | Qt::Key_D) << GrantSelect << 0;
    QTest::newRow("delete") << QKeySequence(QKeySequence::Delete) << GrantSelect << 0;
    // Shows that the keys reach the window's commands.
    QTest::newRow("new, where the user may change recipes") << QKeySequence(QKeySequence::New) << GrantAll << 1;
}

void ReadOnlyBookTest::changingShortcuts()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, grant);
    QFETCH(int, dialogs);
    openTill(grant);
    m_desktop.messages.clear();
    const QList<QStringList> before = items();
    // Rejects every edit dialog that opens; met() counts how many did.
    ModalDriver<RecipeEditDialog> dialog([](RecipeEditDialog &shown) { shown.reject(); });
    // Shortcuts only reach the window's actions once it is active and its list has focus.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    child<QTreeView>(m_window.get(), "coffeelistbox")->setFocus();
    QTest::keySequence(m_window.get(), keys);
    QCOMPARE(dialog.met(), dialogs);
    // A blocked shortcut shows no message.
    QCOMPARE(m_desktop.messages, QStringList());
    QCOMPARE(items(), before);
}

// The buttons stay enabled in a read-only book; pressing one reports the server's refusal instead.
void ReadOnlyBookTest::designButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("told");
    QTest::newRow("New...") << QStringLiteral("Newbtn")
                            << QStringLiteral("Error adding new recipe to database: permission denied for table items");
    QTest::newRow("Edit") << QStringLiteral("Editbtn")
                          << QStringLiteral("The recipe could not be edited: permission denied for table items");
    QTest::newRow("Delete") << QStringLiteral("Deletebtn")
                            << QStringLiteral("The recipe could not be deleted: permission denied for table items");
}

void ReadOnlyBookTest::designButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, told);
    openTill(GrantSelect);
    m_desktop.messages.clear();
    const QList<QStringList> before = items();
    // Fills in a name and presses OK. If the dialog is still open because saving failed, it is
    // rejected so that the test can go on.
    ModalDriver<RecipeEditDialog> dialog([](RecipeEditDialog &shown) {
        child<QLineEdit>(shown, "NameField")->setText(QStringLiteral("Mine"));
        child<QPushButton>(shown, "OkButton")->click();
        if (shown.isVisible())
            shown.reject();
    });
    auto *pressed = child<QPushButton>(m_window.get(), qPrintable(button));
    QVERIFY(pressed->isEnabled());
    QTest::mouseClick(pressed, Qt::LeftButton);
    // Delete opens no edit dialog, while New and Edit each open one.
    QCOMPARE(dialog.met(), button == QStringLiteral("Deletebtn") ? 0 : 1);
    QCOMPARE(m_desktop.messages, QStringList{told});
    QCOMPARE(items(), before);
}

// The book says again what it allows at each new connection: rights the owner took or gave back
// meanwhile turn the commands off or on, each as its own state then has it, and the first time
// they are off it is told.
void ReadOnlyBookTest::accessFollowsTheGrants()
{
    openTill(GrantAll);
    QSignalSpy changed(m_window.get(), &MainWindow::bookReadOnlyChanged);
    QVERIFY(!m_window->isBookReadOnly());
    // Deleting the selected recipe as a user with every right makes Undo available.
    m_window->deleteRecipe();
    auto *undo = child<QAction>(m_window.get(), "EditUndo");
    QVERIFY(undo->isEnabled());
    QCOMPARE(m_desktop.messages, QStringList());

    QVERIFY(m_server->exec(m_database, QStringLiteral("REVOKE INSERT, UPDATE, DELETE ON Items FROM till")));
    // The revoked rights only take effect for the window at its next connection, which ending the
    // session forces.
    endTillSession();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isBookReadOnly(), PgConnection::RetryIntervalMs * 5);
    QVERIFY(!undo->isEnabled());
    QVERIFY(!child<QAction>(m_window.get(), "RecipeNew")->isEnabled());
    // The first switch to read-only shows the message.
    QCOMPARE(m_desktop.messages, QStringList{ReadOnlyTold});

    QVERIFY(m_server->exec(m_database, GrantAll));
    endTillSession();
    // Giving the rights back turns the commands on again after the next reconnect.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isBookReadOnly(), PgConnection::RetryIntervalMs * 5);
    QVERIFY(undo->isEnabled());
    QVERIFY(child<QAction>(m_window.get(), "RecipeNew")->isEnabled());
    // Nothing is selected since the delete, which Edit still needs.
    QVERIFY(!child<QAction>(m_window.get(), "RecipeEdit")->isEnabled());
    // Becoming writable shows nothing, so the single earlier message is still the only one.
    QCOMPARE(m_desktop.messages, QStringList{ReadOnlyTold});
    // The signal fires once for each change: true when the book became read-only, then false.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(0).at(0).toBool(), true);
    QCOMPARE(changed.at(1).at(0).toBool(), false);
}

QTEST_MAIN(ReadOnlyBookTest)
#include "tst_readonlybook.moc"
