/*
 * Tests File > Restore from Backup and how the main window handles a damaged recipe database.
 * BackupsFixture opens the fixture's file through a SqliteRecipeStore, builds a RecipeBackups on
 * it and hands both to the MainWindow. Tests write verified backups at fixed times, change or
 * damage the file with SqliteFixture and the damage helpers, drive the modal BackupsDialog and
 * RecipeEditDialog with ModalDriver, and answer the window's questions through
 * desktop.questionAnswers. The checks cover the recorded messages and questions, the copies kept
 * beside the database, the rows in the file, and what the list and history windows show.
 */
#include "mainwindowfixture.h"

#include "main_window/backupsdialog.h"
#include "main_window/deletedrecipeswindow.h"
#include "main_window/historywindow.h"
#include "recipe_windows/recipeeditdialog.h"
#include "store/recipebackups.h"
#include "support/damageddatabase.h"
#include "support/filebytes.h"
#include "support/modaldriver.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>

// File > Restore from Backup..., and what the window does about a damaged database.
class RestoreBackupTest : public QObject
{
    Q_OBJECT

private slots:
    void fileMenuOrder();
    void restoreChosenBackup_data();
    void restoreChosenBackup();
    void openHistoryWindowsShowTheRestoredBook_data();
    void openHistoryWindowsShowTheRestoredBook();
    void restoreWhileTheListIsHalfRead();
    void damagedDatabaseOffersTheNewestBackup_data();
    void damagedDatabaseOffersTheNewestBackup();
    void damageFoundShowingAnUndoneChange();
    void damageFoundFollowingAChange();
    void damageFoundStoringWhatWasTyped_data();
    void damageFoundStoringWhatWasTyped();
    void damageFoundByFindOrAnExport_data();
    void damageFoundByFindOrAnExport();
    void backupProblemsAreTold_data();
    void backupProblemsAreTold();
};

namespace {

// Fixed rows for Items, Latte with id 7 and Mocha with id 8, joined to createItemsTable() with ';'
// in the tests.
const QString Latte = QStringLiteral("INSERT INTO Items(id, category, name) VALUES(7, 'Non-Alcoholic', 'Latte')");
const QString Mocha = QStringLiteral("INSERT INTO Items(id, category, name) VALUES(8, 'Non-Alcoholic', 'Mocha')");

// The fixture's window with backups of its own.
struct BackupsFixture : MainWindowFixture
{
    // Built on store in openWithBackups; the window is handed a pointer to it.
    std::unique_ptr<RecipeBackups> backups;

    // Assigns a new store and window over the fixture's members. It opens file() with a short busy
    // timeout and returns false if that fails. The backups are built on the open store before the
    // window, so the window can be given them, and the call then waits until the window is
    // exposed.
    bool openWithBackups()
    {
        store = std::make_unique<SqliteRecipeStore>(ShortBusyTimeoutMs);
        if (!store->open(file()))
            return false;
        backups = std::make_unique<RecipeBackups>(*store);
        window = std::make_unique<MainWindow>(*store, desktop, backups.get());
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }

    // The folder RecipeBackups works out for this database's backups.
    QString backupsFolder() const { return RecipeBackups::folderFor(file()); }

    // The copies of the replaced database that restores kept beside it.
    QStringList keptCopies() const
    {
        // Looks only in the database's own folder for files matching coffee.rsd.damaged-* and
        // returns full paths; an empty list means no restore kept a copy.
        const QDir folder = QFileInfo(file()).dir();
        QStringList copies;
        for (const QString &name : folder.entryList({QStringLiteral("coffee.rsd.damaged-*")}, QDir::Files))
            copies << folder.filePath(name);
        return copies;
    }

    // The notice expected after every restore, naming the path of the kept copy.
    static QString restoredMessage(const QString &kept)
    {
        return QStringLiteral("The backup was restored; the recipes it replaced are kept in %1.").arg(kept);
    }

    // A verified backup of the database as it is now, taken at that time.
    bool backUp(const QDateTime &taken)
    {
        // True only when write reports Written; the time passed becomes the backup's time, which
        // the dialog and the questions show.
        return RecipeBackups::write(file(), taken, false).kind == RecipeBackups::Outcome::Written;
    }

    // The forty recipes, one verified backup of them, and the window open over them.
    bool openFortyRecipesBackedUp()
    {
        // Each step runs only if the one before it succeeded.
        home.makeDatabaseFolder();
        return makeFortyRecipeDatabase(file()) && backUp(QDateTime(QDate(2026, 3, 30), QTime(9, 15, 2)))
            && openWithBackups();
    }
};

// Renders each row of a backups list as its three columns joined by spaces, adding " (not
// choosable)" when the row can't be selected.
QStringList rowTexts(const QTreeWidget *list)
{
    QStringList rows;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = list->topLevelItem(row);
        rows << QStringLiteral("%1 %2 %3%4")
                    .arg(item->text(0), item->text(1), item->text(2),
                         item->flags().testFlag(Qt::ItemIsSelectable) ? QString() : QStringLiteral(" (not choosable)"));
    }
    return rows;
}

} // namespace

void RestoreBackupTest::fileMenuOrder()
{
    BackupsFixture fixture;
    QVERIFY(fixture.makeDatabase() && fixture.openWithBackups());
    // The menu is found by object name; each action renders as text|shortcut, or "-" for a
    // separator, so shortcuts are checked with the labels.
    QMenu *file = child<QMenu>(fixture.window->menuBar(), "FileMenu");
    QStringList items;
    for (QAction *action : file->actions())
        items << (action->isSeparator() ? QStringLiteral("-")
                                        : action->text() + QLatin1Char('|') + action->shortcut().toString());
    // The last items of the menu: whatever else it offers comes before them.
    QCOMPARE(items.mid(items.size() - 4),
             (QStringList{QStringLiteral("Restore from Backup...|"), QStringLiteral("Deleted Recipes...|"),
                          QStringLiteral("-"), QStringLiteral("&Quit|Ctrl+Q")}));
}

void RestoreBackupTest::restoreChosenBackup_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("confirmed") << true;
    QTest::newRow("not confirmed") << false;
}

void RestoreBackupTest::restoreChosenBackup()
{
    QFETCH(bool, confirmed);
    BackupsFixture fixture;
    // The book holds Latte alone for the older backup; Mocha is added before the newer one.
    QVERIFY(fixture.makeDatabase(MainWindowFixture::createItemsTable() + QLatin1Char(';') + Latte));
    QVERIFY(fixture.backUp(QDateTime(QDate(2026, 3, 30), QTime(9, 15, 2))));
    QVERIFY(SqliteFixture::exec(fixture.file(), Mocha));
    QVERIFY(fixture.backUp(QDateTime(QDate(2026, 3, 31), QTime(18, 0, 0))));
    // A file named as a later backup but holding plain text; the dialog must list it as damaged
    // and not choosable.
    QVERIFY(writeFileBytes(QDir(fixture.backupsFolder()).filePath(QStringLiteral("coffee-2026-03-31-190000-000.rsd")),
                           "replaced by another file"));
    // The live book is emptied before the window opens, so any recipe listed later comes from the
    // backup.
    QVERIFY(SqliteFixture::exec(fixture.file(), QStringLiteral("DELETE FROM Items")));
    QVERIFY(fixture.openWithBackups());
    fixture.categories()->setCurrentIndex(1);
    // Another program adds Grog without an id. After a refill the window selects and deletes it,
    // leaving an Undo step for the restore to clear.
    QVERIFY(SqliteFixture::exec(fixture.file(),
                                QStringLiteral("INSERT INTO Items(category, name) VALUES('Alcoholic', 'Grog')")));
    fixture.window->reloadRecipeList();
    fixture.clickRow(0);
    fixture.window->deleteRecipe();
    QVERIFY(fixture.action("EditUndo")->isEnabled());
    const QList<QVariantList> before = fixture.items();

    QStringList shown;
    // Restore must be off until a backup is chosen. Item 2, the oldest backup with its one recipe,
    // is chosen.
    ModalDriver<BackupsDialog> driver([&shown](BackupsDialog &dialog) {
        shown = rowTexts(child<QTreeWidget>(dialog, "BackupList"));
        QVERIFY(!child<QPushButton>(dialog, "RestoreButton")->isEnabled());
        child<QTreeWidget>(dialog, "BackupList")
            ->setCurrentItem(child<QTreeWidget>(dialog, "BackupList")->topLevelItem(2));
        child<QPushButton>(dialog, "RestoreButton")->click();
    });
    // The one queued answer goes to the confirmation question.
    fixture.desktop.questionAnswers = {confirmed};
    fixture.window->restoreFromBackup();

    QCOMPARE(driver.met(), 1);
    // Newest first: the fake file, then the two real backups with their recipe counts.
    QCOMPARE(shown,
             (QStringList{QStringLiteral("2026-03-31 19:00:00 damaged (not choosable)"),
                          QStringLiteral("2026-03-31 18:00:00 2"), QStringLiteral("2026-03-30 09:15:02 1")}));
    QCOMPARE(fixture.desktop.questions,
             QStringList{QStringLiteral("Replace all recipes with the 1 recipes of the backup of 2026-03-30 09:15:02? "
                                        "A copy of the recipes as they are now is kept beside them.")});
    // Declining leaves the rows, the Undo step and the folder as they were.
    if (!confirmed) {
        QCOMPARE(fixture.desktop.messages, QStringList());
        QCOMPARE(fixture.items(), before);
        QCOMPARE(fixture.keptCopies(), QStringList());
        QVERIFY(fixture.action("EditUndo")->isEnabled());
        return;
    }
    const QStringList kept = fixture.keptCopies();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(fixture.desktop.messages, QStringList{BackupsFixture::restoredMessage(kept.first())});
    // The kept copy holds exactly the rows from before the restore, every column included.
    QCOMPARE(SqliteFixture::rows(kept.first(), QStringLiteral("SELECT * FROM Items ORDER BY id")), before);
    // The book now holds only the backup's Latte row, its other columns NULL as written.
    QCOMPARE(
        fixture.items(),
        (QList<QVariantList>{{qint64(7), {}, QStringLiteral("Non-Alcoholic"), QStringLiteral("Latte"), {}, {}, {}}}));
    fixture.categories()->setCurrentIndex(0);
    QCOMPARE(fixture.listed(), QStringList{QStringLiteral("Latte|7")});
    // The restore clears the undo history, and afterwards the backups list has the same three
    // entries the dialog showed.
    QVERIFY(!fixture.action("EditUndo")->isEnabled());
    QCOMPARE(fixture.backups->list().size(), 3);
}

void RestoreBackupTest::restoreWhileTheListIsHalfRead()
{
    BackupsFixture fixture;
    // 5000 Non-Alcoholic recipes with ids 10 to 50000 in steps of 10.
    QVERIFY(fixture.makeDatabase(MainWindowFixture::createItemsTable()
                                 + QStringLiteral("; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                                                  "WHERE i<5000) INSERT INTO Items(id, category, name) SELECT 10*i, "
                                                  "'Non-Alcoholic', 'Recipe ' || i FROM n")));
    QVERIFY(fixture.backUp(QDateTime(QDate(2026, 3, 30), QTime(9, 15, 2))));
    // The book since: some recipes gone, others under new ids.
    QVERIFY(SqliteFixture::exec(fixture.file(),
                                QStringLiteral("DELETE FROM Items WHERE id % 30 = 0; UPDATE Items "
                                               "SET id=id+7, name='Now ' || name WHERE id % 70 = 0")));
    // Ids divisible by 30 are gone, and of the rest those divisible by 70 moved up by 7 and were
    // renamed, so the opened book differs from the backup in both rows and ids.
    QVERIFY(fixture.openWithBackups());
    // A full read of the one category every row shares, straight from the file.
    const auto fullRead = [&fixture] {
        QStringList rows;
        for (const QVariantList &row : SqliteFixture::rows(
                 fixture.file(),
                 QStringLiteral("SELECT name, id FROM Items WHERE category='Non-Alcoholic' ORDER BY id")))
            rows << row[0].toString() + QLatin1Char('|') + row[1].toString();
        return rows;
    };
    QTreeView *list = fixture.list();
    QVERIFY(fixture.clickRow(0));
    // Pages down until a few hundred rows are loaded, with the selection among them.
    while (fixture.selectedRow() < 300)
        QTest::keyClick(list, Qt::Key_PageDown);
    // Only one backup exists, so item 0 is it.
    ModalDriver<BackupsDialog> driver([](BackupsDialog &dialog) {
        child<QTreeWidget>(dialog, "BackupList")
            ->setCurrentItem(child<QTreeWidget>(dialog, "BackupList")->topLevelItem(0));
        child<QPushButton>(dialog, "RestoreButton")->click();
    });
    fixture.desktop.questionAnswers = {true};
    fixture.window->restoreFromBackup();
    // Only the restore notice is shown, and the list now starts the restored book with nothing
    // selected.
    QCOMPARE(fixture.desktop.messages.size(), 1);
    QCOMPARE(fixture.listed(), fullRead().mid(0, fixture.model()->rowCount()));
    QCOMPARE(fixture.selectedRow(), -1);
    QVERIFY(!fixture.button("Deletebtn")->isEnabled());
    // Another program's change after the restore is read with the next rows.
    QVERIFY(SqliteFixture::exec(fixture.file(), QStringLiteral("DELETE FROM Items WHERE id=20")));
    QVERIFY(fixture.clickRow(0));
    for (int page = 0; page < 30; ++page)
        QTest::keyClick(list, Qt::Key_PageDown);
    QCOMPARE(fixture.listed(), fullRead().mid(0, fixture.model()->rowCount()));
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(fixture.listed(), fullRead());
    // 4999 is the backup's 5000 recipes less id 20.
    QCOMPARE(fixture.model()->rowCount(), 4999);
}

void RestoreBackupTest::openHistoryWindowsShowTheRestoredBook_data()
{
    QTest::addColumn<QString>("backupsHistory"); // another program's table in the backup
    QTest::addColumn<QStringList>("versions"); // what the restored book's history shows
    // An empty script adds no table, so the backup holds the book's own history.
    QTest::newRow("its own") << QString() << QStringList{QStringLiteral("Kept when the history began")};
    QTest::newRow("another program's table") << QStringLiteral("CREATE TABLE ItemVersions(note TEXT)") << QStringList();
}

void RestoreBackupTest::openHistoryWindowsShowTheRestoredBook()
{
    QFETCH(QString, backupsHistory);
    QFETCH(QStringList, versions);
    BackupsFixture fixture;
    // Latte and Mocha, plus a foreign ItemVersions table with one note column in the second row.
    QVERIFY(fixture.makeDatabase(MainWindowFixture::createItemsTable() + QLatin1Char(';') + Latte + QLatin1Char(';')
                                 + Mocha + QLatin1Char(';') + backupsHistory));
    QVERIFY(fixture.openWithBackups());
    // ensureItemsTable runs on the open book before the backup, so the backup holds what it
    // leaves.
    QVERIFY(fixture.store->ensureItemsTable());
    QVERIFY(fixture.backUp(QDateTime(QDate(2026, 3, 30), QTime(9, 15, 2))));
    // When the backup has the foreign table, the live book drops it and ensureItemsTable runs
    // again, so that table differs only in the live book.
    if (!backupsHistory.isEmpty()) {
        QVERIFY(SqliteFixture::exec(fixture.file(), QStringLiteral("DROP TABLE ItemVersions")));
        QVERIFY(fixture.store->ensureItemsTable());
    }
    // After the backup, another program changes Latte's yield and deletes Mocha.
    QVERIFY(SqliteFixture::exec(fixture.file(), QStringLiteral("UPDATE Items SET yield='2' WHERE id=7")));
    QVERIFY(SqliteFixture::exec(fixture.file(), QStringLiteral("DELETE FROM Items WHERE id=8")));
    fixture.categories()->setCurrentText(QStringLiteral("Non-Alcoholic"));
    // Latte is selected, and the history and deleted-recipes windows are opened over it.
    QVERIFY(fixture.clickRow(fixture.model()->row(7)));
    fixture.action("RecipeHistory")->trigger();
    fixture.action("FileDeletedRecipes")->trigger();
    auto *history = fixture.window->findChild<HistoryWindow *>();
    auto *deleted = fixture.window->findChild<DeletedRecipesWindow *>();
    QVERIFY(history && deleted);
    const QAbstractItemModel *shownVersions = child<QTreeView>(history, "VersionList")->model();
    auto *deletedList = child<QTreeWidget>(deleted, "DeletedList");
    // Before the restore: two versions of Latte, and one deleted recipe.
    QCOMPARE(shownVersions->rowCount(), 2);
    QCOMPARE(deletedList->topLevelItemCount(), 1);

    ModalDriver<BackupsDialog> driver([](BackupsDialog &dialog) {
        auto *backups = child<QTreeWidget>(dialog, "BackupList");
        backups->setCurrentItem(backups->topLevelItem(0));
        child<QPushButton>(dialog, "RestoreButton")->click();
    });
    fixture.desktop.questionAnswers = {true};
    fixture.window->restoreFromBackup();
    QCOMPARE(driver.met(), 1);

    // Versions and deletions the book no longer holds would be read by their numbers from the
    // restored one, which has other versions under them, or put back into it.
    QStringList shown;
    // Column 2 of each version row is compared with the expected texts.
    for (int row = 0; row < shownVersions->rowCount(); ++row)
        shown << shownVersions->index(row, 2).data().toString();
    QCOMPARE(shown, versions);
    QCOMPARE(child<QLineEdit>(history, "NameField")->text(), versions.isEmpty() ? QString() : QStringLiteral("Latte"));
    QCOMPARE(child<QPushButton>(history, "RestoreVersionButton")->isEnabled(), !versions.isEmpty());
    // Both windows stay open and now show the restored book, so the recipe deleted after the
    // backup is no longer listed as deleted.
    QCOMPARE(deletedList->topLevelItemCount(), 0);
}

void RestoreBackupTest::damagedDatabaseOffersTheNewestBackup_data()
{
    QTest::addColumn<QString>("backup"); // of this book, of another book in the same folder, or none
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("restored") << "own" << true;
    QTest::newRow("declined") << "own" << false;
    QTest::newRow("no backup") << "none" << false;
    // Another book in the same folder has a backup, but it is not this book's and must not be
    // offered.
    QTest::newRow("only another book's backup") << "other" << false;
}

// Never a part of the list as if it were all of it, and nothing written to the damaged file.
void RestoreBackupTest::damagedDatabaseOffersTheNewestBackup()
{
    QFETCH(QString, backup);
    QFETCH(bool, confirmed);
    BackupsFixture fixture;
    QVERIFY(fixture.makeDatabase(MainWindowFixture::createItemsTable() + QLatin1Char(';') + Latte));
    const bool backedUp = backup == QLatin1String("own");
    if (backedUp)
        QVERIFY(fixture.backUp(QDateTime(QDate(2026, 3, 30), QTime(9, 15, 2))));
    if (backup == QLatin1String("other")) {
        // Writes a second book beside this one, with a verified backup of it.
        const QString other = QFileInfo(fixture.file()).dir().filePath(QStringLiteral("north.rsd"));
        QVERIFY(SqliteFixture::exec(other, MainWindowFixture::createItemsTable() + QLatin1Char(';') + Mocha));
        QCOMPARE(RecipeBackups::write(other, QDateTime::currentDateTime(), false).kind,
                 RecipeBackups::Outcome::Written);
    }
    // Swaps the database for a damaged file and keeps its bytes, to show later that nothing writes
    // to it.
    QVERIFY(QFile::remove(fixture.file()));
    QVERIFY(makeDamagedDatabase(fixture.file()));
    const QByteArray damaged = fileBytes(fixture.file());
    fixture.desktop.questionAnswers = {confirmed};
    // The queued answer is for the question the window asks when it finds the damage, if it asks
    // one.
    QVERIFY(fixture.openWithBackups());
    // Switching category makes the window list again from the damaged file.
    fixture.categories()->setCurrentIndex(1);

    // The start of every damage report, with SQLite's own error text; the advice or question comes
    // after the blank line.
    const QString told = QStringLiteral("The recipe database is damaged: database disk image is malformed\n\n");
    if (!backedUp) {
        QCOMPARE(fixture.desktop.messages,
                 QStringList{told + QStringLiteral("There is no verified backup to restore.")});
    } else {
        QCOMPARE(fixture.desktop.questions,
                 QStringList{told
                             + QStringLiteral("Restore the newest verified backup, of 2026-03-30 09:15:02 with 1 "
                                              "recipes?")});
    }
    if (confirmed) {
        // The damaged file as it was, with whatever recipes it still holds that the backup lacks.
        const QStringList kept = fixture.keptCopies();
        QCOMPARE(kept.size(), 1);
        // A confirmed restore keeps the damaged file byte for byte and lists the backup's Latte.
        QCOMPARE(fixture.desktop.messages, QStringList{BackupsFixture::restoredMessage(kept.first())});
        QCOMPARE(fileBytes(kept.first()), damaged);
        fixture.categories()->setCurrentIndex(0);
        QCOMPARE(fixture.listed(), QStringList{QStringLiteral("Latte|7")});
        return;
    }
    // Declined or never offered: no copy is kept, and nothing is listed rather than whatever rows
    // could still be read.
    QCOMPARE(fixture.keptCopies(), QStringList());
    QCOMPARE(fixture.listed(), QStringList());
    fixture.desktop.messages.clear();
    bool keptOpen = false;
    // Tries to add Espresso. OK must fail against the damaged file and leave the dialog open;
    // Cancel then closes it.
    ModalDriver<RecipeEditDialog> editor([&keptOpen](RecipeEditDialog &dialog) {
        child<QLineEdit>(dialog, "NameField")->setText(QStringLiteral("Espresso"));
        child<QPushButton>(dialog, "OkButton")->click();
        keptOpen = dialog.isVisible();
        child<QPushButton>(dialog, "CancelButton")->click();
    });
    fixture.window->addRecipe();
    QCOMPARE(editor.met(), 1);
    QVERIFY(keptOpen);
    // The add reports only the damage line, with no second offer and no word about backups.
    QCOMPARE(fixture.desktop.messages, QStringList{told.trimmed()});
    // The damaged file is byte-identical to before.
    QCOMPARE(fileBytes(fixture.file()), damaged);
}

// The restore that the damage offers empties the history while the window is still showing the
// step it took back.
void RestoreBackupTest::damageFoundShowingAnUndoneChange()
{
    BackupsFixture fixture;
    // Forty recipes, a verified backup of them, and the window open over the file.
    QVERIFY(fixture.openFortyRecipesBackedUp());
    fixture.categories()->setCurrentText(QStringLiteral("Alcoholic"));
    // The last recipe: taking its delete back writes no page near the damage.
    const RecipeListModel *model = fixture.model();
    // Selects recipe 40 by id through the model and deletes it, so Undo would put it back.
    fixture.list()->setCurrentIndex(model->index(model->row(40)));
    fixture.window->deleteRecipe();
    QCOMPARE(fixture.listed().size(), 39);
    // Damage made after the delete, which the Undo then meets.
    QVERIFY(damageMiddlePage(fixture.file()));
    fixture.desktop.questionAnswers = {true};

    fixture.action("EditUndo")->trigger();

    // One question, the damage with the backup offer, answered yes; the restore brings back all
    // forty and clears Undo.
    QCOMPARE(fixture.desktop.questions.size(), 1);
    QVERIFY(fixture.desktop.questions.first().startsWith(QStringLiteral("The recipe database is damaged: ")));
    QCOMPARE(fixture.desktop.messages, QStringList{BackupsFixture::restoredMessage(fixture.keptCopies().value(0))});
    QCOMPARE(fixture.listed().size(), 40);
    QVERIFY(!fixture.action("EditUndo")->isEnabled());
}

// The damage is in rows the list read before, which it reads again because the damage, as another
// program's write, moved the file's count of commits on; the change itself reaches no damaged page.
void RestoreBackupTest::damageFoundFollowingAChange()
{
    MainWindowFixture fixture;
    // No RecipeBackups here: the window is opened with the fixture's plain open().
    fixture.home.makeDatabaseFolder();
    QVERIFY(makeFortyRecipeDatabase(fixture.file()));
    QVERIFY(fixture.open());
    fixture.categories()->setCurrentText(QStringLiteral("Alcoholic"));
    QCOMPARE(fixture.listed().size(), 40);
    // The page after the table's first: its first recipes.
    QVERIFY(damagePage(fixture.file(), 3));
    // Selects the last of the forty listed rows.
    fixture.list()->setCurrentIndex(fixture.model()->index(39));

    fixture.window->deleteRecipe();

    // Without a backups object, the report ends by saying there is no verified backup.
    QCOMPARE(fixture.desktop.messages,
             QStringList{QStringLiteral("The recipe database is damaged: database disk image is malformed\n\nThere is "
                                        "no verified backup to restore.")});
    // The rows before the damage would pass for all of them.
    QCOMPARE(fixture.listed(), QStringList());
    QVERIFY(!fixture.button("Deletebtn")->isEnabled());
}

void RestoreBackupTest::damageFoundStoringWhatWasTyped_data()
{
    QTest::addColumn<bool>("adding"); // else editing Recipe 40
    QTest::newRow("a new recipe") << true;
    QTest::newRow("an edit") << false;
}

// OK finds the book damaged and the newest backup is restored: the dialog still holds what was
// typed, and OK stores it in the restored book.
void RestoreBackupTest::damageFoundStoringWhatWasTyped()
{
    QFETCH(bool, adding);
    BackupsFixture fixture;
    QVERIFY(fixture.openFortyRecipesBackedUp());
    fixture.categories()->setCurrentText(QStringLiteral("Alcoholic"));
    // Recipe 40 is current, for the edit row.
    fixture.list()->setCurrentIndex(fixture.model()->index(fixture.model()->row(40)));
    // The page of the newest recipes, which a new one joins.
    const QList<QVariantList> lastPage = SqliteFixture::rows(
        fixture.file(),
        QStringLiteral("SELECT pageno FROM dbstat WHERE name='Items' AND pagetype='leaf' ORDER BY path DESC LIMIT 1"));
    QCOMPARE(lastPage.size(), 1);
    fixture.desktop.questionAnswers = {true};
    bool keptOpen = false;
    // Types Espresso and damages that page before the first OK. The first OK meets the damage and,
    // with the yes answer, restores the backup. The dialog must still be open with the text, and a
    // second OK stores it. Cancel is pressed only if the dialog had already closed.
    ModalDriver<RecipeEditDialog> editor([&](RecipeEditDialog &dialog) {
        child<QLineEdit>(dialog, "NameField")->setText(QStringLiteral("Espresso"));
        QVERIFY(damagePage(fixture.file(), lastPage.first().first().toLongLong()));
        child<QPushButton>(dialog, "OkButton")->click();
        keptOpen = dialog.isVisible();
        QCOMPARE(child<QLineEdit>(dialog, "NameField")->text(), QStringLiteral("Espresso"));
        child<QPushButton>(dialog, keptOpen ? "OkButton" : "CancelButton")->click();
    });
    if (adding)
        fixture.window->addRecipe();
    else
        fixture.window->editRecipe();
    QCOMPARE(editor.met(), 1);
    QCOMPARE(fixture.desktop.questions.size(), 1);
    QCOMPARE(fixture.desktop.messages, QStringList{BackupsFixture::restoredMessage(fixture.keptCopies().value(0))});
    QVERIFY(keptOpen);
    // Espresso is stored once in the restored book: as id 41 after the forty when adding, or as
    // recipe 40 renamed when editing.
    QCOMPARE(SqliteFixture::rows(fixture.file(), QStringLiteral("SELECT id FROM Items WHERE name='Espresso'")),
             QList<QVariantList>{{adding ? 41 : 40}});
}

void RestoreBackupTest::damageFoundByFindOrAnExport_data()
{
    QTest::addColumn<bool>("findFirst");
    QTest::newRow("Find, then an export") << true;
    QTest::newRow("an export, then Find") << false;
}

// Whichever command meets the damage first offers the backup, once; the other only says so.
void RestoreBackupTest::damageFoundByFindOrAnExport()
{
    QFETCH(bool, findFirst);
    BackupsFixture fixture;
    QVERIFY(fixture.openFortyRecipesBackedUp());
    // The damage comes before any command runs.
    QVERIFY(damageMiddlePage(fixture.file()));
    // The path queued for the export's save question; the file must never appear.
    const QString exported = QDir(fixture.home.path()).filePath(QStringLiteral("recipes.json"));
    fixture.desktop.saveAnswers = {exported};
    const auto find = [&fixture] {
        fixture.window->findChild<QAction *>(QStringLiteral("EditFind"))->trigger();
        fixture.window->findChild<QLineEdit *>(QStringLiteral("SearchField"))->setText(QStringLiteral("Recipe"));
    };
    const auto exportRecipes
        = [&fixture] { fixture.window->findChild<QAction *>(QStringLiteral("FileExportRecipes"))->trigger(); };

    // Runs the two commands in the row's order.
    findFirst ? find() : exportRecipes();
    findFirst ? exportRecipes() : find();

    const QString damaged = QStringLiteral("The recipe database is damaged: database disk image is malformed");
    // Exactly one question: the backup is offered once, by whichever command meets the damage
    // first.
    QCOMPARE(fixture.desktop.questions,
             QStringList{damaged
                         + QStringLiteral("\n\nRestore the newest verified backup, of 2026-03-30 09:15:02 with "
                                          "40 recipes?")});
    // Find tells once its search, beside the window, has ended.
    QTRY_COMPARE(fixture.desktop.messages, QStringList{damaged});
    QVERIFY(!QFile::exists(exported));
}

void RestoreBackupTest::backupProblemsAreTold_data()
{
    // Each row names what goes wrong, the messages expected and the questions expected.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("questions");
    // %1 is filled with the backups folder's path in the test.
    QTest::newRow("backups folder is a file")
        << "folder"
        << QStringList{QStringLiteral("The recipes could not be backed up: %1 is not a folder that can be "
                                      "written to")}
        << QStringList();
    // The list never reads the long text's overflow pages; the backup's check of the copy does.
    QTest::newRow("damage the list does not read")
        << "overflow" << QStringList()
        << QStringList{QStringLiteral("The recipe database is damaged: *** in database main ***\nOn tree page 2 "
                                      "cell 0: invalid page number -1515870811\n\nRestore the newest verified "
                                      "backup, of 2026-03-30 09:15:02 with 1 recipes?")};
}

void RestoreBackupTest::backupProblemsAreTold()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, questions);
    BackupsFixture fixture;
    QVERIFY(fixture.makeDatabase(MainWindowFixture::createItemsTable() + QLatin1Char(';') + Latte));
    // A plain file where the backups folder would go makes writing a backup fail.
    if (fault == QLatin1String("folder")) {
        QVERIFY(writeFileBytes(fixture.backupsFolder(), "not a folder"));
        // The path is filled in only now, since it comes from the fixture's file.
        messages[0] = messages[0].arg(fixture.backupsFolder());
    } else {
        QVERIFY(fixture.backUp(QDateTime(QDate(2026, 3, 30), QTime(9, 15, 2))));
        // After a good backup, preparation becomes a 100000-byte blob, more than a page holds, so
        // it goes to overflow pages the list never reads. The file's last 4096 bytes are then
        // overwritten.
        QVERIFY(SqliteFixture::exec(fixture.file(), QStringLiteral("UPDATE Items SET preparation=zeroblob(100000)")));
        QFile database(fixture.file());
        QVERIFY(database.open(QIODevice::ReadWrite));
        QVERIFY(database.seek(database.size() - 4096));
        QVERIFY(database.write(QByteArray(4096, '\xa5')) == 4096);
    }
    // The file's bytes before the window opens, to show that neither backup run writes to it.
    const QByteArray before = fileBytes(fixture.file());
    QVERIFY(fixture.openWithBackups());
    // Opening and listing go through without a word.
    QCOMPARE(fixture.listed(), QStringList{QStringLiteral("Latte|7")});
    QCOMPARE(fixture.desktop.messages, QStringList());
    // Two backup runs, each waited for; the expected lists hold one entry, so the problem must be
    // told once, not twice.
    for (int attempt = 0; attempt < 2; ++attempt) {
        fixture.backups->start();
        fixture.backups->waitForFinished();
    }

    QCOMPARE(fixture.desktop.messages, messages);
    QCOMPARE(fixture.desktop.questions, questions);
    QCOMPARE(fileBytes(fixture.file()), before);
}

QTEST_MAIN(RestoreBackupTest)
#include "tst_restorebackup.moc"
