/*
 * Tests a MainWindow open on a shared Postgres book while SQL sent straight to the same database
 * through PgServer plays another bar changing that book. The server starts once for the whole run.
 * Before each test function or data row, init creates a fresh database holding three recipes,
 * opens a PostgresRecipeStore on it and shows a window; cleanup destroys them again. Dialogs are
 * answered by ModalDriver callbacks as they open. Messages, choices and password prompts go to
 * FakeDesktop, whose recorded lists the tests compare, and whose queued answers stand in for the
 * user. Later cases cover copying and importing this computer's SQLite recipes, the recipe book
 * dialog that saves the book for the next start, and its connection test.
 */
#include "main_window/deletedrecipeswindow.h"
#include "main_window/historywindow.h"
#include "main_window/mainwindow.h"
#include "main_window/recipebookdialog.h"
#include "main_window/recipelistmodel.h"
#include "recipe_windows/recipeeditdialog.h"
#include "recipe_windows/servicewindow.h"
#include "store/bookchoice.h"
#include "store/postgresrecipestore.h"
#include "store/recipefile.h"
#include "store/sqliterecipestore.h"
#include "support/child.h"
#include "support/fakedesktop.h"
#include "support/filesizelimit.h"
#include "support/keyboardaccess.h"
#include "support/modaldriver.h"
#include "support/outcomes.h"
#include "support/pgserver.h"
#include "support/sqlitefixture.h"
#include "support/testdatahome.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrlQuery>

#include <memory>

// The main window on a shared book that other bars change while it is open.
class SharedBookTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void listFollowsOtherBars_data();
    void listFollowsOtherBars();
    void halfReadListFollowsOtherBars_data();
    void halfReadListFollowsOtherBars();
    void historyWindowsFollowOtherBars();
    void restoringTheRecipeAsItIsChangesNothing();
    void twoWindowsOnOneBook();
    void editChangedElsewhere_data();
    void editChangedElsewhere();
    void editDeletedElsewhere();
    void serverGoneWhileEditing();
    void deleteDeletedElsewhere();
    void serviceModeWhileTheBookIsAway();
    void copyThisComputersRecipes();
    void copyNeedsASharedBook();
    void recipesCutShort_data();
    void recipesCutShort();
    void copyUnreadableBook_data();
    void copyUnreadableBook();
    void recipeBookDialog_data();
    void recipeBookDialog();
    void bookChoiceThatCannotBeKept_data();
    void bookChoiceThatCannotBeKept();
    void encryptionControls();
    void testConnection_data();
    void testConnection();

private:
    // Names of the rows the main window's list model holds now, in its order.
    QStringList listed() const { return listedIn(*m_window); }
    static QStringList listedIn(const MainWindow &window);
    // Makes the given row of the main window's list current, as a click would.
    void selectRow(int row);
    // Opens the edit dialog on Zombie (id 2), lets act type and press OK in it, and tells
    // whether the dialog was still open after that.
    bool editZombie(const std::function<void(RecipeEditDialog &)> &act);
    // Name and yield of the recipe with id 2, read straight from the server; an empty list once it
    // is gone.
    QList<QStringList> zombie() const;

    // Temporary folder that user-scope settings are pointed at for the whole run, so saved book
    // choices never reach the real settings.
    QTemporaryDir m_settingsFolder;
    // Started once in initTestCase and stopped in cleanupTestCase; every test function shares it.
    std::unique_ptr<PgServer> m_server;
    // Name of the database created for the current test function or data row.
    QString m_database;
    // Records what the window shows the user and hands out queued answers; cleanup replaces it, so
    // nothing carries over.
    FakeDesktop m_desktop;
    // Store under test, opened on m_database in init; the window only refers to it, so it must
    // outlive the window.
    std::unique_ptr<PostgresRecipeStore> m_store;
    // Declared after m_store, so on destruction it goes first; cleanup also resets it first for
    // the same reason.
    std::unique_ptr<MainWindow> m_window;
};

void SharedBookTest::initTestCase()
{
    // Every QSettings of native format and user scope made after this reads and writes inside
    // m_settingsFolder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder.path());
    m_server = std::make_unique<PgServer>();
    // A failure here carries the server's own error text and stops every test, since none can run
    // without the server.
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->error()));
}

void SharedBookTest::cleanupTestCase()
{
    m_server.reset();
}

void SharedBookTest::init()
{
    // A new, unused database each time, so one case's rows, constraints, triggers and versions
    // never leak into the next.
    m_database = m_server->unusedDatabaseName();
    const QString uri = m_server->createDatabase(m_database);
    m_store = std::make_unique<PostgresRecipeStore>();
    QVERIFY(succeeded(m_store->open(uri)));
    // The tests rely on these rows getting ids 1, 2 and 3 in this order: Zombie is id 2 and Latte
    // id 3.
    QVERIFY(m_server->exec(m_database,
                           QStringLiteral("INSERT INTO Items(category,name) VALUES "
                                          "('Alcoholic','Irish Coffee'),('Alcoholic','Zombie'),"
                                          "('Non-Alcoholic','Latte')")));
    // The last argument opens this computer's SQLite book at its default file;
    // copyNeedsASharedBook checks that a missing file is not created by it.
    m_window = std::make_unique<MainWindow>(
        *m_store, m_desktop, nullptr, [] { return SqliteRecipeStore::openExisting(SqliteRecipeStore::defaultFile()); });
    m_window->show();
    // Key clicks and visibility checks below need the window mapped on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void SharedBookTest::cleanup()
{
    // Window before store, because the window works on the store it was given.
    m_window.reset();
    m_store.reset();
    // A fresh FakeDesktop clears recorded messages and any answers left unused.
    m_desktop = FakeDesktop();
}

QStringList SharedBookTest::listedIn(const MainWindow &window)
{
    // Reads the list model rather than the view, so the result holds only the rows the model has
    // fetched so far.
    const auto *model = qobject_cast<RecipeListModel *>(child<QTreeView>(window, "coffeelistbox")->model());
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->name(row);
    return rows;
}

void SharedBookTest::selectRow(int row)
{
    QTreeView *list = child<QTreeView>(m_window.get(), "coffeelistbox");
    // Column 0 of the row; the tests then read the window's selectedRecipeId, which follows the
    // current index.
    list->setCurrentIndex(list->model()->index(row, 0));
}

void SharedBookTest::listFollowsOtherBars_data()
{
    // The list starts on the Alcoholic category with Irish Coffee and Zombie shown and Zombie, id
    // 2, selected.
    QTest::addColumn<QString>("elsewhere"); // what another bar does while recipe 2 is selected here
    QTest::addColumn<QStringList>("listed");
    // Id selected afterwards; 0 means nothing is selected any more.
    QTest::addColumn<qint64>("selected");
    QTest::newRow("adds one") << QStringLiteral("INSERT INTO Items(category,name) VALUES('Alcoholic','Mojito')")
                              << QStringList{"Irish Coffee", "Zombie", "Mojito"} << qint64(2);
    // Chai lands in the category not shown, so the list stays as it was.
    QTest::newRow("adds to the other category")
        << QStringLiteral("INSERT INTO Items(category,name) VALUES('Non-Alcoholic','Chai')")
        << QStringList{"Irish Coffee", "Zombie"} << qint64(2);
    QTest::newRow("renames the selected one") << QStringLiteral("UPDATE Items SET name='Zombie No. 2' WHERE id=2")
                                              << QStringList{"Irish Coffee", "Zombie No. 2"} << qint64(2);
    QTest::newRow("deletes another") << QStringLiteral("DELETE FROM Items WHERE id=1") << QStringList{"Zombie"}
                                     << qint64(2);
    QTest::newRow("deletes the selected one")
        << QStringLiteral("DELETE FROM Items WHERE id=2") << QStringList{"Irish Coffee"} << qint64(0);
    // Moving Zombie to Non-Alcoholic takes it out of the Alcoholic list and so drops the
    // selection, just like a deletion.
    QTest::newRow("moves the selected one away")
        << QStringLiteral("UPDATE Items SET category='Non-Alcoholic' WHERE id=2") << QStringList{"Irish Coffee"}
        << qint64(0);
}

void SharedBookTest::listFollowsOtherBars()
{
    QFETCH(QString, elsewhere);
    QFETCH(QStringList, listed);
    QFETCH(qint64, selected);
    // Row 1 of the Alcoholic list is then Zombie, which the next comparisons confirm.
    child<QComboBox>(m_window.get(), "CategoryPopup")->setCurrentText(QStringLiteral("Alcoholic"));
    QCOMPARE(this->listed(), (QStringList{QStringLiteral("Irish Coffee"), QStringLiteral("Zombie")}));
    selectRow(1);
    QCOMPARE(m_window->selectedRecipeId(), qint64(2));

    QVERIFY(m_server->exec(m_database, elsewhere));
    // The change reaches the window on its own, with no reload from the test; it has up to a
    // second to arrive.
    QTRY_COMPARE_WITH_TIMEOUT(this->listed(), listed, 1000);
    QCOMPARE(m_window->selectedRecipeId(), selected);
    // Delete is enabled exactly when a recipe is still selected.
    QCOMPARE(child<QPushButton>(m_window.get(), "Deletebtn")->isEnabled(), selected != 0);
    // Following another bar's change must never show the user a message.
    QCOMPARE(m_desktop.messages, QStringList());
}

void SharedBookTest::halfReadListFollowsOtherBars_data()
{
    // Row "renumbers every one": ids are positive, so id<>-%1 matches every row and moves all ids
    // up by 100000, the selected one included.
    QTest::addColumn<QString>("elsewhere"); // %1: the id of the recipe selected here
    QTest::newRow("deletes the selected one") << QStringLiteral("DELETE FROM Items WHERE id=%1");
    QTest::newRow("deletes every one before it") << QStringLiteral("DELETE FROM Items WHERE id<%1");
    // Ids below are multiples of 10 and the three seeded ids are 1 to 3, so the selected id minus
    // 1 is always free.
    QTest::newRow("adds one before it") << QStringLiteral(
        "INSERT INTO Items(id,category,name) VALUES(%1-1,'Non-Alcoholic','Chai')");
    QTest::newRow("renumbers every one") << QStringLiteral("UPDATE Items SET id=id+100000 WHERE id<>-%1");
}

void SharedBookTest::halfReadListFollowsOtherBars()
{
    QFETCH(QString, elsewhere);
    // Adds 3000 Non-Alcoholic recipes with ids 10, 20, ..., 30000. That is enough that the list
    // holds only a first part of them until it is scrolled to the end.
    QVERIFY(m_server->exec(m_database,
                           QStringLiteral("INSERT INTO Items(id,category,name) SELECT 10*i, 'Non-Alcoholic', "
                                          "'Recipe ' || i FROM generate_series(1, 3000) AS i")));
    QTreeView *list = child<QTreeView>(m_window.get(), "coffeelistbox");
    const auto *model = qobject_cast<RecipeListModel *>(list->model());
    // Each row as name|id, so a changed id shows up as a difference even where the name stays.
    const auto rows = [model] {
        QStringList shown;
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->name(row) + QLatin1Char('|') + QString::number(model->id(row));
        return shown;
    };
    // The whole category from the server, ordered by id as the list is expected to be.
    const auto fullRead = [this] {
        QStringList all;
        for (const QStringList &row : m_server->rows(
                 m_database, QStringLiteral("SELECT name, id FROM Items WHERE category='Non-Alcoholic' ORDER BY id")))
            all << row[0] + QLatin1Char('|') + row[1];
        return all;
    };
    // The rows were inserted behind the window's back just now; the reload makes the list read
    // them before scrolling.
    m_window->reloadRecipeList();
    selectRow(0);
    list->setFocus();
    // PageDown until the cursor is at row 300 or beyond, so the list has fetched past its first
    // part and the selection lies deep in it.
    while (list->currentIndex().row() < 300)
        QTest::keyClick(list, Qt::Key_PageDown);
    const qint64 selected = m_window->selectedRecipeId();
    QVERIFY(selected > 0);
    const QStringList before = rows();

    // Copied first, because replace changes the string in place; %1 becomes the selected id.
    QVERIFY(m_server->exec(m_database, QString(elsewhere).replace(QLatin1String("%1"), QString::number(selected))));
    QTRY_VERIFY_WITH_TIMEOUT(rows() != before, 2000);
    // However far the list had read, it now holds exactly the first rowCount rows of a full read.
    QCOMPARE(rows(), fullRead().mid(0, model->rowCount()));
    // Deleted or renumbered, the selected id no longer has a row, and the selection becomes 0;
    // otherwise it stays on the same recipe.
    QCOMPARE(m_window->selectedRecipeId(), model->row(selected) < 0 ? 0 : selected);
    QCOMPARE(child<QPushButton>(m_window.get(), "Deletebtn")->isEnabled(), model->row(selected) >= 0);
    // End fetches everything still unread, after which the list equals a full read.
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(rows(), fullRead());
    QCOMPARE(m_desktop.messages, QStringList());
}

// The history windows show another bar's versions and deletions as the list does its recipes,
// with the version the user chose still chosen.
void SharedBookTest::historyWindowsFollowOtherBars()
{
    // Zombie gets a second version and Latte is deleted before either window opens.
    QVERIFY(m_server->exec(m_database, QStringLiteral("UPDATE Items SET yield='2' WHERE id=2")));
    QVERIFY(m_server->exec(m_database, QStringLiteral("DELETE FROM Items WHERE id=3")));
    child<QComboBox>(m_window.get(), "CategoryPopup")->setCurrentText(QStringLiteral("Alcoholic"));
    selectRow(1);
    child<QAction>(m_window.get(), "RecipeHistory")->trigger();
    child<QAction>(m_window.get(), "FileDeletedRecipes")->trigger();
    auto *history = m_window->findChild<HistoryWindow *>();
    auto *deleted = m_window->findChild<DeletedRecipesWindow *>();
    QVERIFY(history && deleted);
    auto *versions = child<QTreeView>(history, "VersionList");
    auto *deletedList = child<QTreeWidget>(deleted, "DeletedList");
    // Zombie's two versions; row 1 is chosen, and its Serves field is empty.
    QCOMPARE(versions->model()->rowCount(), 2);
    versions->setCurrentIndex(versions->model()->index(1, 0));
    QCOMPARE(child<QLineEdit>(history, "ServesField")->text(), QString());
    // Only Latte is deleted so far; it is made the current item.
    QCOMPARE(deletedList->topLevelItemCount(), 1);
    deletedList->setCurrentItem(deletedList->topLevelItem(0));

    // A third version of Zombie and a second deletion arrive while both windows are open.
    QVERIFY(m_server->exec(m_database, QStringLiteral("UPDATE Items SET yield='3' WHERE id=2")));
    QVERIFY(m_server->exec(m_database, QStringLiteral("DELETE FROM Items WHERE id=1")));
    // Irish Coffee appears above Latte, and the current item is still Latte at its new row 1.
    QTRY_COMPARE_WITH_TIMEOUT(deletedList->topLevelItemCount(), 2, 1000);
    QCOMPARE(deletedList->topLevelItem(0)->text(0), QStringLiteral("Irish Coffee"));
    QCOMPARE(deletedList->currentItem(), deletedList->topLevelItem(1));
    QVERIFY(deletedList->currentItem()->isSelected());
    QVERIFY(child<QPushButton>(deleted, "RestoreButton")->isEnabled());
    QCOMPARE(versions->model()->rowCount(), 3);
    // The chosen version moves from row 1 to row 2 with the new version and stays both current and
    // selected; its Serves field is still empty, so it is the same version.
    QCOMPARE(versions->currentIndex().row(), 2);
    QCOMPARE(versions->selectionModel()->selectedRows().value(0).row(), 2);
    QCOMPARE(child<QLineEdit>(history, "ServesField")->text(), QString());
    QCOMPARE(m_desktop.messages, QStringList());
}

// As in this computer's book: the newest version, restored, is the recipe as it is already.
void SharedBookTest::restoringTheRecipeAsItIsChangesNothing()
{
    // Gives Zombie a newer version than the seeded one.
    QVERIFY(m_server->exec(m_database, QStringLiteral("UPDATE Items SET yield='2', date='2024-01-02' WHERE id=2")));
    const QString versions = QStringLiteral("SELECT count(*) FROM ItemVersions");
    // Number of versions before the restore; it must not change.
    const QList<QStringList> before = m_server->rows(m_database, versions);
    child<QComboBox>(m_window.get(), "CategoryPopup")->setCurrentText(QStringLiteral("Alcoholic"));
    selectRow(1);
    child<QAction>(m_window.get(), "RecipeHistory")->trigger();
    auto *history = m_window->findChild<HistoryWindow *>();
    QVERIFY(history);
    // No version is chosen by the test, so the restore uses the one the window chose when it
    // opened.
    child<QPushButton>(history, "RestoreVersionButton")->click();
    QCOMPARE(m_server->rows(m_database, versions), before);
    // Nothing was changed, so there is nothing to undo either.
    QVERIFY(!child<QAction>(m_window.get(), "EditUndo")->isEnabled());
    QCOMPARE(m_desktop.messages, QStringList());
}

void SharedBookTest::twoWindowsOnOneBook()
{
    // A second store and window on the same database stand for another bar.
    PostgresRecipeStore theirStore;
    QVERIFY(theirStore.open(m_server->uri(m_database)));
    FakeDesktop theirDesktop;
    MainWindow theirs(theirStore, theirDesktop);
    theirs.show();
    // Both windows open on Non-Alcoholic, where only Latte is.
    QCOMPARE(listedIn(theirs), QStringList{QStringLiteral("Latte")});

    // Answers the edit dialog as soon as it opens; met counts how many times it did.
    ModalDriver<RecipeEditDialog> add([](RecipeEditDialog &dialog) {
        child<QLineEdit>(dialog, "NameField")->setText(QStringLiteral("Cortado"));
        child<QPushButton>(dialog, "OkButton")->click();
    });
    // The new recipe goes into the category shown, which is why it appears in the other window's
    // list.
    m_window->addRecipe();
    QCOMPARE(add.met(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(listedIn(theirs), (QStringList{"Latte", "Cortado"}), 1000);

    // Row 1 here is Cortado, just added after Latte.
    selectRow(1);
    ModalDriver<RecipeEditDialog> edit([](RecipeEditDialog &dialog) {
        child<QLineEdit>(dialog, "NameField")->setText(QStringLiteral("Cortado doble"));
        child<QPushButton>(dialog, "OkButton")->click();
    });
    m_window->editRecipe();
    QCOMPARE(edit.met(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(listedIn(theirs), (QStringList{"Latte", "Cortado doble"}), 1000);

    // Deleting Latte reaches the other window and leaves this one with the same single recipe.
    selectRow(0);
    m_window->deleteRecipe();
    QTRY_COMPARE_WITH_TIMEOUT(listedIn(theirs), QStringList{QStringLiteral("Cortado doble")}, 1000);
    QCOMPARE(listedIn(*m_window), QStringList{QStringLiteral("Cortado doble")});
    QCOMPARE(m_desktop.messages + theirDesktop.messages, QStringList());
}

bool SharedBookTest::editZombie(const std::function<void(RecipeEditDialog &)> &act)
{
    // Row 1 of the Alcoholic list is Zombie, id 2.
    child<QComboBox>(m_window.get(), "CategoryPopup")->setCurrentText(QStringLiteral("Alcoholic"));
    selectRow(1);
    bool stayedOpen = false;
    ModalDriver<RecipeEditDialog> driver([&](RecipeEditDialog &dialog) {
        act(dialog);
        // Visibility is read after act pressed OK: a stored edit closes the dialog, a question
        // sent back keeps it open.
        stayedOpen = dialog.isVisible();
        // Closes the dialog if it is still open, so editRecipe returns.
        dialog.reject();
    });
    m_window->editRecipe();
    // False also when the dialog never opened.
    return driver.met() == 1 && stayedOpen;
}

QList<QStringList> SharedBookTest::zombie() const
{
    return m_server->rows(m_database, QStringLiteral("SELECT name,yield FROM Items WHERE id=2"));
}

void SharedBookTest::editChangedElsewhere_data()
{
    // Index of the button pressed in the question: 0 keep mine, 1 take the stored version, 2 save
    // as new.
    QTest::addColumn<int>("answer"); // -1: the question is closed
    // Name and yield of recipe 2 afterwards.
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<bool>("copied"); // stored as a new recipe
    QTest::addColumn<bool>("backInDialog");
    // Whether the dialog is still open after the question.
    QTest::newRow("keep mine") << 0 << QStringList{"Mine", "4"} << false << false;
    QTest::newRow("take theirs") << 1 << QStringList{"Theirs", "3"} << false << false;
    QTest::newRow("question closed") << -1 << QStringList{"Theirs", "3"} << false << true;
    QTest::newRow("save as new") << 2 << QStringList{"Theirs", "3"} << true << false;
}

void SharedBookTest::editChangedElsewhere()
{
    QFETCH(int, answer);
    QFETCH(QStringList, stored);
    QFETCH(bool, copied);
    // With no answer queued, the desktop reports the question as closed.
    if (answer >= 0)
        m_desktop.chooseAnswers = {answer};
    const bool open = editZombie([this](RecipeEditDialog &dialog) {
        child<QLineEdit>(dialog, "NameField")->setText(QStringLiteral("Mine"));
        // The other bar changes name, yield and ingredients after the dialog opened and before OK.
        QVERIFY(m_server->exec(m_database,
                               QStringLiteral("UPDATE Items SET name='Theirs', yield='3', ingredients='Rum' "
                                              "WHERE id=2")));
        // Theirs changed the yield too; mine is the whole of what I saw when I pressed OK.
        child<QLineEdit>(dialog, "YieldField")->setText(QStringLiteral("4"));
        // A real mouse click, so the dialog's own OK handling runs.
        QTest::mouseClick(child<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
    });
    QFETCH(bool, backInDialog);
    QCOMPARE(open, backInDialog);
    // The question first, then its four buttons in order. Only name and serves, the fields the
    // user typed in, are compared.
    QCOMPARE(m_desktop.choices,
             (QStringList{QStringLiteral("The recipe was changed by another program since you opened it.\n\nName "
                                         "stored now:\nTheirs\n\nName you typed:\nMine\n\nServes stored "
                                         "now:\n3\n\nServes you typed:\n4"),
                          QStringLiteral("Keep My Version"), QStringLiteral("Take the Stored Version"),
                          QStringLiteral("Save as New Recipe"), QStringLiteral("Back to the Recipe")}));
    // The fourth button, Back to the Recipe, is the one marked safe.
    QCOMPARE(m_desktop.safeAnswers, QList<int>{3});
    // The ingredients only the other bar changed stay as it wrote them, whatever the answer.
    QCOMPARE(m_server->rows(m_database, QStringLiteral("SELECT name,yield,ingredients FROM Items WHERE id=2")),
             QList<QStringList>{stored + QStringList{QStringLiteral("Rum")}});
    // A second recipe named Mine exists only for Save as New: 1 there, 0 for every other answer.
    QCOMPARE(m_server->rows(m_database, QStringLiteral("SELECT count(*) FROM Items WHERE name='Mine' AND id<>2")),
             QList<QStringList>{{copied ? QStringLiteral("1") : QStringLiteral("0")}});
}

void SharedBookTest::editDeletedElsewhere()
{
    const bool open = editZombie([this](RecipeEditDialog &dialog) {
        child<QLineEdit>(dialog, "NameField")->setText(QStringLiteral("Mine"));
        // The recipe is deleted elsewhere between opening the dialog and OK.
        QVERIFY(m_server->exec(m_database, QStringLiteral("DELETE FROM Items WHERE id=2")));
        QTest::mouseClick(child<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
    });
    // Closing the question goes back to the dialog with what the user typed.
    QVERIFY(open);
    // The deletion is told as a question whose only way on is back to the dialog, not as a plain
    // message.
    QCOMPARE(m_desktop.choices.value(0),
             QStringLiteral("The recipe was deleted by another program since you opened it. Nothing was stored."));
    QCOMPARE(m_desktop.messages, QStringList());
    // Zombie is gone, and Mine was not stored as a new row either.
    QCOMPARE(m_server->rows(m_database, QStringLiteral("SELECT name FROM Items ORDER BY id")),
             (QList<QStringList>{{QStringLiteral("Irish Coffee")}, {QStringLiteral("Latte")}}));
}

void SharedBookTest::serverGoneWhileEditing()
{
    bool openAfterFirstOk = false;
    const bool open = editZombie([&](RecipeEditDialog &dialog) {
        child<QLineEdit>(dialog, "NameField")->setText(QStringLiteral("Mine"));
        // The server goes away while the dialog is open, just before the first OK.
        m_server->stop();
        QTest::mouseClick(child<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
        // The failed store keeps the dialog open with what was typed.
        openAfterFirstOk = dialog.isVisible();
        QVERIFY(m_server->start());
        // With the server back, the same OK stores the edit and closes the dialog.
        QTest::mouseClick(child<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
    });
    QVERIFY(openAfterFirstOk);
    QVERIFY(!open);
    // Exactly one message, for the first OK only.
    QCOMPARE(m_desktop.messages.size(), 1);
    QVERIFY2(m_desktop.messages[0].startsWith(QStringLiteral("The shared book cannot be reached: ")),
             qPrintable(m_desktop.messages[0]));
    // The message carries a reason after its fixed start.
    QVERIFY(m_desktop.messages[0].size() > QStringLiteral("The shared book cannot be reached: ").size());
    // Only the name was typed, so the yield stays empty.
    QCOMPARE(zombie(), (QList<QStringList>{{QStringLiteral("Mine"), QString()}}));
}

void SharedBookTest::deleteDeletedElsewhere()
{
    child<QComboBox>(m_window.get(), "CategoryPopup")->setCurrentText(QStringLiteral("Alcoholic"));
    selectRow(1);
    // Deleted by another bar a moment before Delete here, before the news of it arrived.
    QVERIFY(m_server->exec(m_database, QStringLiteral("DELETE FROM Items WHERE id=2")));
    m_window->deleteRecipe();
    // The message ends where a reason would follow; here it stays empty.
    QCOMPARE(m_desktop.messages, QStringList{QStringLiteral("Couldn't find expense in database: ")});
    QCOMPARE(m_server->rows(m_database, QStringLiteral("SELECT name FROM Items ORDER BY id")),
             (QList<QStringList>{{QStringLiteral("Irish Coffee")}, {QStringLiteral("Latte")}}));
    // The list then catches up with the deletion on its own.
    QTRY_COMPARE(listed(), QStringList{QStringLiteral("Irish Coffee")});
}

// A server that stopped answering must not keep service mode from its keys while the window
// follows the recipe; once it answers again, the window follows it again.
void SharedBookTest::serviceModeWhileTheBookIsAway()
{
    // Latte, id 3, gets two preparation steps, so the service window has a second serviceStep
    // label.
    QVERIFY(m_server->exec(m_database, QStringLiteral("UPDATE Items SET preparation='Pull.\nPour.' WHERE id=3")));
    // No recipe is selected by the test; the window shows Latte, as the later check confirms.
    m_window->findChild<QAction *>(QStringLiteral("RecipeServiceMode"))->trigger();
    auto *service = m_window->findChild<ServiceWindow *>();
    QVERIFY(service);
    QVERIFY(QTest::qWaitForWindowExposed(service));
    auto step = [service] { return service->findChildren<QLabel *>(QStringLiteral("serviceStep")).value(1); };
    // The second step is not highlighted at first.
    QCOMPARE(step()->autoFillBackground(), false);

    // The restart drops the window's connection; the pause then leaves the server accepting but
    // not answering.
    m_server->stop();
    QVERIFY(m_server->start());
    m_server->pause();
    // Resumes the server even if a check below fails, so later tests find it answering.
    const auto resume = qScopeGuard([this] { m_server->resume(); });
    // Pressed after the window's next look at the book came due.
    QTimer::singleShot(ServiceWindow::FollowIntervalMs + 100, service,
                       [service] { QTest::keyClick(service, Qt::Key_Down); });
    QTest::qWait(ServiceWindow::FollowIntervalMs * 2);
    // The press still moved to the second step, so the hanging look did not keep the keys waiting.
    QVERIFY(step()->autoFillBackground());
    QCOMPARE(child<QLabel>(service, "serviceName")->text(), QStringLiteral("Latte"));

    m_server->resume();
    QVERIFY(m_server->exec(m_database, QStringLiteral("UPDATE Items SET name='Latte doble' WHERE id=3")));
    // After resuming, the window reconnects and shows the new name; five retry intervals are
    // allowed for that.
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(service, "serviceName")->text(), QStringLiteral("Latte doble"),
                              PgConnection::RetryIntervalMs * 5);
    QCOMPARE(m_desktop.messages, QStringList());
}

void SharedBookTest::copyThisComputersRecipes()
{
    TestDataHome home;
    home.makeDatabaseFolder();
    // Zombie is already in the shared book; Mai Tai comes twice, and Chai's category Tea is not
    // there yet.
    QVERIFY(SqliteFixture::exec(home.databaseFile(),
                                QLatin1String(SqliteRecipeStore::CreateItemsTable)
                                    + QStringLiteral(";INSERT INTO Items(category,name) VALUES "
                                                     "('Alcoholic','Zombie'),('Alcoholic','Mai Tai'),"
                                                     "('Tea','Chai'),('Alcoholic','Mai Tai')")));
    auto *copy = child<QAction>(m_window.get(), "FileCopyToSharedBook");
    QVERIFY(copy->isEnabled());
    QCOMPARE(copy->text(), QStringLiteral("&Copy This Computer's Recipes to the Shared Book..."));
    copy->trigger();
    // Mai Tai and Chai are copied: 2. Zombie and the second Mai Tai were there already: 2.
    QCOMPARE(m_desktop.messages,
             QStringList{QStringLiteral("2 recipes copied to the shared book; 2 were there already.")});
    // New recipes come after the seeded ones in their local order, and each name appears only
    // once.
    QCOMPARE(m_server->rows(m_database, QStringLiteral("SELECT category,name FROM Items ORDER BY id")),
             (QList<QStringList>{{"Alcoholic", "Irish Coffee"},
                                 {"Alcoholic", "Zombie"},
                                 {"Non-Alcoholic", "Latte"},
                                 {"Alcoholic", "Mai Tai"},
                                 {"Tea", "Chai"}}));
    child<QComboBox>(m_window.get(), "CategoryPopup")->setCurrentText(QStringLiteral("Alcoholic"));
    QCOMPARE(listed(), (QStringList{"Irish Coffee", "Zombie", "Mai Tai"}));
}

void SharedBookTest::copyNeedsASharedBook()
{
    // Without makeDatabaseFolder, this computer has no book at all.
    TestDataHome home;
    child<QAction>(m_window.get(), "FileCopyToSharedBook")->trigger();
    QCOMPARE(m_desktop.messages, QStringList{QStringLiteral("This computer has no recipe book to copy.")});
    // Trying the copy did not create an empty book as a side effect.
    QVERIFY(!QFile::exists(home.databaseFile()));

    // A window whose own book is this computer's has nothing to copy to, so the command is
    // disabled.
    SqliteRecipeStore local;
    QVERIFY(local.open(home.databaseFile()) && local.ensureItemsTable());
    FakeDesktop desktop;
    MainWindow onThisComputer(local, desktop);
    QVERIFY(!child<QAction>(onThisComputer, "FileCopyToSharedBook")->isEnabled());
}

void SharedBookTest::recipesCutShort_data()
{
    QTest::addColumn<QString>("command");
    // Both setups stop the copy at Chai, the second of the three local recipes, after Mai Tai was
    // already sent.
    QTest::addColumn<QString>("sql"); // what the server does at Chai
    QTest::addColumn<QString>("message");
    // A check constraint makes the server refuse Chai with an error.
    const QString refuses = QStringLiteral("ALTER TABLE Items ADD CONSTRAINT no_chai CHECK (name <> 'Chai')");
    // A trigger ends the server process of the connection that inserts Chai, so the connection
    // drops in mid-copy.
    const QString goesAway
        = QStringLiteral("CREATE FUNCTION gone() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN IF NEW.name='Chai' THEN "
                         "PERFORM pg_terminate_backend(pg_backend_pid()); END IF; RETURN NEW; END$$;"
                         "CREATE TRIGGER gone BEFORE INSERT ON Items FOR EACH ROW EXECUTE FUNCTION gone()");
    const QString unreachable = QStringLiteral("The shared book cannot be reached: ");
    QTest::newRow("copy, refused") << "FileCopyToSharedBook" << refuses
                                   << QStringLiteral("Nothing was copied: new row");
    QTest::newRow("copy, server gone") << "FileCopyToSharedBook" << goesAway
                                       << QStringLiteral("Nothing was copied: ") + unreachable;
    QTest::newRow("import, server gone") << "FileImportRecipes" << goesAway
                                         << QStringLiteral("Nothing was imported: ") + unreachable;
}

// The server refuses one of them, or goes away at it: none of them is copied, and the message
// says so.
void SharedBookTest::recipesCutShort()
{
    QFETCH(QString, command);
    QFETCH(QString, sql);
    QFETCH(QString, message);
    TestDataHome home;
    home.makeDatabaseFolder();
    QVERIFY(
        SqliteFixture::exec(home.databaseFile(),
                            QLatin1String(SqliteRecipeStore::CreateItemsTable)
                                + QStringLiteral(";INSERT INTO Items(category,name) VALUES "
                                                 "('Alcoholic','Mai Tai'),('Tea','Chai'),('Alcoholic','Negroni')")));
    // The same three recipes are written to a recipe file for the import case.
    const QString file = QDir(home.path()).filePath(QStringLiteral("recipes.json"));
    {
        QFile out(file);
        SqliteRecipeStore local;
        QVERIFY(out.open(QIODevice::WriteOnly) && succeeded(local.open(home.databaseFile())));
        RecipeFile::Writer writer(out);
        QVERIFY(succeeded(local.listAllBytes([&writer](const RecipeBytes &recipe) { writer.add(recipe); })));
        QVERIFY(writer.finish());
    }
    // The file dialog of the import command answers with this file; the copy command never asks.
    m_desktop.openAnswers << file;
    QVERIFY(m_server->exec(m_database, sql));

    // child takes a C string, hence qPrintable.
    child<QAction>(m_window.get(), qPrintable(command))->trigger();
    QCOMPARE(m_desktop.messages.size(), 1);
    QVERIFY2(m_desktop.messages[0].startsWith(message), qPrintable(m_desktop.messages[0]));
    // Still the three seeded recipes: Mai Tai, sent before Chai, was not kept either.
    QCOMPARE(m_server->rows(m_database, QStringLiteral("SELECT count(*) FROM Items")),
             QList<QStringList>{{QStringLiteral("3")}});
}

void SharedBookTest::copyUnreadableBook_data()
{
    // Folder: opening fails; otherwise the file holds 4096 bytes that are not a database.
    QTest::addColumn<bool>("folder"); // this computer's book is a folder rather than a file
    // SQLite's own error text, expected inside the message.
    QTest::addColumn<QString>("reason");
    QTest::newRow("does not open") << true << QStringLiteral("unable to open database file");
    QTest::newRow("not a database") << false << QStringLiteral("file is not a database");
}

void SharedBookTest::copyUnreadableBook()
{
    QFETCH(bool, folder);
    QFETCH(QString, reason);
    TestDataHome home;
    home.makeDatabaseFolder();
    if (folder) {
        QVERIFY(QDir().mkpath(home.databaseFile()));
    } else {
        QFile file(home.databaseFile());
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(4096, 'x')) == 4096);
    }
    child<QAction>(m_window.get(), "FileCopyToSharedBook")->trigger();
    QCOMPARE(m_desktop.messages.size(), 1);
    QVERIFY2(m_desktop.messages[0].startsWith(QStringLiteral("This computer's recipes could not be read: ")),
             qPrintable(m_desktop.messages[0]));
    QVERIFY2(m_desktop.messages[0].contains(reason), qPrintable(m_desktop.messages[0]));
    // Nothing reached the shared book.
    QCOMPARE(m_server->rows(m_database, QStringLiteral("SELECT count(*) FROM Items")),
             QList<QStringList>{{QStringLiteral("3")}});
}

void SharedBookTest::recipeBookDialog_data()
{
    QTest::addColumn<QString>("saved");
    // Fields separated by |, empty for this computer.
    QTest::addColumn<QString>("chosen"); // host, port, database, user; empty for this computer
    // Empty but not null: encrypted, with no authority file of its own and so no sslrootcert in
    // the URI.
    QTest::addColumn<QString>("authority"); // null: no encrypted connection required
    QTest::addColumn<QString>("book");
    // An encrypted choice always adds sslmode=verify-full and gssencmode=disable.
    const QString encrypted
        = QStringLiteral("postgresql://till@bar.example:5433/recipes?sslmode=verify-full&gssencmode=disable");
    QTest::newRow("this computer to a server")
        << QString() << QStringLiteral("bar.example|5433|recipes|till") << QString()
        << QStringLiteral("postgresql://till@bar.example:5433/recipes");
    QTest::newRow("server to this computer")
        << QStringLiteral("postgresql://till@bar.example:5433/recipes") << QString() << QString() << QString();
    // Spaces in the user and database names are percent-encoded in the URI; the apostrophe is left
    // as it is.
    QTest::newRow("odd names") << QString() << QStringLiteral("10.0.0.7|5432|bar's book|anna maria") << QString()
                               << QStringLiteral("postgresql://anna%20maria@10.0.0.7:5432/bar's%20book");
    QTest::newRow("encrypted, with its authority")
        << QString() << QStringLiteral("bar.example|5433|recipes|till") << QStringLiteral("/etc/brewlio/ca.crt")
        << encrypted + QStringLiteral("&sslrootcert=/etc/brewlio/ca.crt");
    // Every special character of the authority's file name is percent-encoded in the sslrootcert
    // value.
    QTest::newRow("encrypted, an authority's odd file name")
        << QString() << QStringLiteral("bar.example|5433|recipes|till")
        << QStringLiteral("/etc/bar's ca & co #1 100%.crt")
        << encrypted + QStringLiteral("&sslrootcert=/etc/bar%27s%20ca%20%26%20co%20%231%20100%25.crt");
    QTest::newRow("encrypted, libpq's own authority")
        << QString() << QStringLiteral("bar.example|5433|recipes|till") << QStringLiteral("") << encrypted;
    // A saved sslmode=require is replaced by the stricter mode once saved again.
    QTest::newRow("TLS without checks to encrypted")
        << QStringLiteral("postgresql://till@bar.example:5433/recipes?sslmode=require")
        << QStringLiteral("bar.example|5433|recipes|till") << QStringLiteral("/etc/brewlio/ca.crt")
        << encrypted + QStringLiteral("&sslrootcert=/etc/brewlio/ca.crt");
    // Unticking the box drops every encryption parameter, the authority included.
    QTest::newRow("encrypted to unencrypted") << encrypted + QStringLiteral("&sslrootcert=/etc/brewlio/ca.crt")
                                              << QStringLiteral("bar.example|5433|recipes|till") << QString()
                                              << QStringLiteral("postgresql://till@bar.example:5433/recipes");
}

void SharedBookTest::recipeBookDialog()
{
    QFETCH(QString, saved);
    QFETCH(QString, chosen);
    QFETCH(QString, authority);
    QFETCH(QString, book);
    // What the dialog finds saved when it opens.
    BookChoice::save(saved);
    ModalDriver<RecipeBookDialog> driver([&](RecipeBookDialog &dialog) {
        // What was saved is shown again; a weaker TLS mode as the one the dialog requires.
        QCOMPARE(dialog.book(),
                 QString(saved).replace(QStringLiteral("=require"), QStringLiteral("=verify-full&gssencmode=disable")));
        // The box starts ticked exactly when the saved book names an sslmode.
        QCOMPARE(child<QCheckBox>(dialog, "EncryptedBox")->isChecked(), saved.contains(QStringLiteral("sslmode")));
        const QStringList fields = chosen.split(QLatin1Char('|'));
        child<QRadioButton>(dialog, chosen.isEmpty() ? "ThisComputer" : "SharedServer")->click();
        // The server fields are enabled only with SharedServer chosen.
        QCOMPARE(child<QLineEdit>(dialog, "HostField")->isEnabled(), !chosen.isEmpty());
        if (!chosen.isEmpty()) {
            child<QLineEdit>(dialog, "HostField")->setText(fields[0]);
            child<QSpinBox>(dialog, "PortField")->setValue(fields[1].toInt());
            child<QLineEdit>(dialog, "DatabaseField")->setText(fields[2]);
            child<QLineEdit>(dialog, "UserField")->setText(fields[3]);
            // The box is ticked for an empty authority as well; only null leaves it unticked.
            child<QCheckBox>(dialog, "EncryptedBox")->setChecked(!authority.isNull());
            child<QLineEdit>(dialog, "CertificateAuthorityField")->setText(authority);
        }
        child<QPushButton>(dialog, "OkButton")->click();
    });
    child<QAction>(m_window.get(), "FileRecipeBook")->trigger();
    QCOMPARE(driver.met(), 1);
    // The saved book is compared as a whole string, so parameter order and encoding matter.
    QCOMPARE(BookChoice::saved(), book);
    // Decoding sslrootcert gives back the file name as typed.
    QCOMPARE(QUrlQuery(QUrl(book)).queryItemValue(QStringLiteral("sslrootcert"), QUrl::FullyDecoded),
             authority.isNull() ? QString() : authority);
    // The choice takes effect at the next start, not in the running window.
    QCOMPARE(m_desktop.messages, QStringList{QStringLiteral("Brewlio opens this recipe book from its next start on.")});
}

void SharedBookTest::bookChoiceThatCannotBeKept_data()
{
    QTest::addColumn<bool>("fullDisk"); // else the settings' file is a folder
    QTest::newRow("settings file is a folder") << false;
    QTest::newRow("full disk") << true;
}

// The choice cannot be written where the next start reads it: the window says so, rather than
// that the next start opens the book chosen.
void SharedBookTest::bookChoiceThatCannotBeKept()
{
    QFETCH(bool, fullDisk);
    // Saving once makes sure the settings file exists, so removing it below must succeed.
    BookChoice::save(QString());
    const QString settings = QSettings().fileName();
    if (!fullDisk)
        QVERIFY(QFile::remove(settings) && QDir().mkpath(settings));
    // Removes the folder afterwards, so later tests can write settings again.
    const auto writable = qScopeGuard([&] {
        if (!fullDisk)
            QDir(settings).removeRecursively();
    });
    ModalDriver<RecipeBookDialog> driver([](RecipeBookDialog &dialog) {
        child<QRadioButton>(dialog, "SharedServer")->click();
        child<QLineEdit>(dialog, "HostField")->setText(QStringLiteral("bar.example"));
        child<QPushButton>(dialog, "OkButton")->click();
    });
    {
        // A file size limit of 0 makes writes fail as on a full disk; the limit lasts only for
        // this block, and the folder case runs unlimited.
        const FileSizeLimit limit(fullDisk ? 0 : RLIM_INFINITY);
        child<QAction>(m_window.get(), "FileRecipeBook")->trigger();
    }
    QCOMPARE(driver.met(), 1);
    // The message names the settings file that could not be written.
    QCOMPARE(m_desktop.messages,
             QStringList{QStringLiteral("The recipe book could not be kept for the next start: the settings file %1 "
                                        "cannot be written.")
                             .arg(settings)});
}

void SharedBookTest::encryptionControls()
{
    // Nothing is saved, so the dialog opens on this computer and every encryption control is
    // disabled.
    RecipeBookDialog dialog(QString(), m_desktop);
    auto *encrypted = child<QCheckBox>(dialog, "EncryptedBox");
    auto *authority = child<QLineEdit>(dialog, "CertificateAuthorityField");
    auto *browse = child<QPushButton>(dialog, "BrowseButton");
    QCOMPARE(encrypted->text(), QStringLiteral("Require an encrypted connection"));
    QCOMPARE(spokenName(authority), QStringLiteral("Certificate authority:"));
    const auto enabled = [&] {
        return QList<bool>{encrypted->isEnabled(), authority->isEnabled(), browse->isEnabled()};
    };
    QCOMPARE(enabled(), (QList<bool>{false, false, false}));
    child<QRadioButton>(dialog, "SharedServer")->click();
    // A shared server enables the box, but the authority and Browse only follow once the box is
    // ticked.
    QCOMPARE(enabled(), (QList<bool>{true, false, false}));
    // Space ticks the box from the keyboard.
    QTest::keyClick(encrypted, Qt::Key_Space);
    QCOMPARE(enabled(), (QList<bool>{true, true, true}));

    // The first browse picks a file, the second is cancelled by an empty answer.
    m_desktop.openAnswers = {QStringLiteral("/srv/bar/ca.pem"), QString()};
    browse->click();
    QCOMPARE(authority->text(), QStringLiteral("/srv/bar/ca.pem"));
    // Cancelled, the file dialog changes nothing.
    browse->click();
    QCOMPARE(authority->text(), QStringLiteral("/srv/bar/ca.pem"));
    // Both browses opened a file dialog with a filter.
    QCOMPARE(m_desktop.openFilters.size(), 2);

    // Tab order runs from UserField through EncryptedBox, CertificateAuthorityField and
    // BrowseButton to TestConnectionButton, checked forward and back at each step.
    QCOMPARE(tabThereAndBack(child<QLineEdit>(dialog, "UserField")), (QStringList{"EncryptedBox", "UserField"}));
    QCOMPARE(tabThereAndBack(encrypted), (QStringList{"CertificateAuthorityField", "EncryptedBox"}));
    QCOMPARE(tabThereAndBack(authority), (QStringList{"BrowseButton", "CertificateAuthorityField"}));
    QCOMPARE(tabThereAndBack(browse), (QStringList{"TestConnectionButton", "BrowseButton"}));
}

void SharedBookTest::testConnection_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("reason"); // in what is said
    QTest::addColumn<bool>("prompted");
    const QString failed = QStringLiteral("Could not connect: connection to server at \"127.0.0.1\"");
    QTest::newRow("works") << QString() << false << QStringLiteral("The shared book can be reached.") << QString()
                           << true;
    QTest::newRow("no such database") << QStringLiteral("nobook") << false << failed
                                      << QStringLiteral("database \"nobook\" does not exist") << true;
    // This test's server speaks no TLS; the password is never asked for it.
    QTest::newRow("encryption required") << QString() << true << failed
                                         << QStringLiteral("server does not support SSL, but SSL was required")
                                         << false;
}

void SharedBookTest::testConnection()
{
    QFETCH(QString, database);
    QFETCH(bool, encrypted);
    QFETCH(QString, said);
    QFETCH(QString, reason);
    QFETCH(bool, prompted);
    // A login role with a password, dropped first so each data row can create it again.
    QVERIFY(m_server->exec(QStringLiteral("postgres"),
                           QStringLiteral("DROP ROLE IF EXISTS till; "
                                          "CREATE ROLE till LOGIN PASSWORD 'secret'")));
    // The password the prompt will be answered with.
    m_desktop.passwordAnswers = {QStringLiteral("secret")};
    RecipeBookDialog dialog(QString(), m_desktop);
    child<QRadioButton>(dialog, "SharedServer")->click();
    child<QLineEdit>(dialog, "HostField")->setText(QStringLiteral("127.0.0.1"));
    child<QSpinBox>(dialog, "PortField")->setValue(m_server->port());
    // An empty database column means this test's own database.
    child<QLineEdit>(dialog, "DatabaseField")->setText(database.isEmpty() ? m_database : database);
    child<QLineEdit>(dialog, "UserField")->setText(QStringLiteral("till"));
    child<QCheckBox>(dialog, "EncryptedBox")->setChecked(encrypted);
    // Tests the connection without closing the dialog or saving anything.
    child<QPushButton>(dialog, "TestConnectionButton")->click();
    // The password is asked for only once the server is reached; a required encryption fails
    // before that.
    QCOMPARE(m_desktop.passwordPrompts,
             prompted ? QStringList{QStringLiteral("Password for the shared recipe book:")} : QStringList());
    QCOMPARE(m_desktop.messages.size(), 1);
    // The message must start with the outcome and contain the server's reason.
    QVERIFY2(m_desktop.messages[0].startsWith(said), qPrintable(m_desktop.messages[0]));
    QVERIFY2(m_desktop.messages[0].contains(reason), qPrintable(m_desktop.messages[0]));
}

QTEST_MAIN(SharedBookTest)
#include "tst_sharedbook.moc"
