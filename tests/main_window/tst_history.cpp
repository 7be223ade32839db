/*
 * Checks the History and Deleted Recipes windows opened from the main window that
 * MainWindowFixture starts over a SQLite book. Each test starts from a script, changes the file
 * through SqliteFixture as another program would, opens a window through its menu action and acts
 * on it. It then compares the Items rows, with each value's storage type, against a snapshot taken
 * earlier, along with the messages the fixture's desktop collected and the row selected in the
 * main window. openHistory opens the history of one recipe by listing its category, clicking its
 * row and triggering the action.
 */
#include "mainwindowfixture.h"

#include "main_window/deletedrecipeswindow.h"
#include "main_window/historywindow.h"
#include "support/filebytes.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTreeWidget>

// Recipe > History... and File > Deleted Recipes...: the book's versions of its recipes, and
// bringing one back.
class HistoryTest : public QObject
{
    Q_OBJECT

private slots:
    void menusOfferTheWindows();
    void historyListsVersionsAndRestoresOne();
    void restoringTheRecipeAsItIsChangesNothing();
    void tenThousandVersionsAreListed();
    void unreadableHistoryIsTold_data();
    void unreadableHistoryIsTold();
    void unreadableVersionIsToldOnce();
    void deletedRecipeComesBack_data();
    void deletedRecipeComesBack();
    void recipeBroughtBackElsewhereIsNotDoubled();
    void recipeBroughtBackByAnImportIsNotDoubled();
    void readOnlyBookOffersNoRestore();
    void escapeClosesTheWindows_data();
    void escapeClosesTheWindows();
};

namespace {

// Two recipes in different categories. Recipe 1 has a date, a NULL yield, a line break in its
// ingredients, and a non-ASCII character and trailing spaces in its directions; recipe 2 has a
// NULL date and a text yield. exactItems compares them byte for byte, so a restore that trims or
// retypes any of these shows.
const QString FirstRecipe = MainWindowFixture::createItemsTable()
    + QStringLiteral(";INSERT INTO Items(id,date,category,name,yield,ingredients,preparation) VALUES "
                     "(1,'2024-01-02','Alcoholic','Irish Coffee',NULL,'Whiskey\nCoffee','Pour ☕ slowly.  '),"
                     "(2,NULL,'Non-Alcoholic','Latte','1','Milk','Steam.')");

// Each row of the view's model as its shown texts.
QList<QStringList> shownRows(const QAbstractItemModel &model)
{
    // One list of display texts per row, column by column; an empty model gives an empty list.
    QList<QStringList> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < model.columnCount(); ++column)
            texts << model.index(row, column).data().toString();
        rows << texts;
    }
    return rows;
}

HistoryWindow *openHistory(MainWindowFixture &fixture, const QString &category, qint64 id)
{
    // The category comes first, because the row is looked up among the recipes the main list shows
    // at the time.
    fixture.categories()->setCurrentText(category);
    // A row that cannot be clicked leaves no recipe to show the history of, so the caller gets
    // null.
    if (!fixture.clickRow(fixture.model()->row(id)))
        return nullptr;
    fixture.action("RecipeHistory")->trigger();
    // Null also when triggering the action opened no window, as unreadableHistoryIsTold expects.
    return fixture.window->findChild<HistoryWindow *>(QStringLiteral("HistoryWindow"));
}

QList<QVariantList> exactItems(const MainWindowFixture &fixture)
{
    // Each typeof beside its value makes a value brought back under another storage class, such as
    // a NULL turned into an empty text, compare unequal.
    return SqliteFixture::rows(fixture.file(),
                               QStringLiteral("SELECT id,typeof(date),date,typeof(yield),yield,category,name,"
                                              "ingredients,preparation FROM Items ORDER BY id"));
}

} // namespace

// History is the last item of the Recipe menu, on Ctrl+H, and is enabled only once a recipe row is
// clicked; Deleted Recipes comes right after Restore in the File menu.
void HistoryTest::menusOfferTheWindows()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start(FirstRecipe));
    auto *recipeMenu = child<QMenu>(fixture.window.get(), "RecipeMenu");
    QCOMPARE(recipeMenu->actions().last(), fixture.action("RecipeHistory"));
    QCOMPARE(fixture.action("RecipeHistory")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    QVERIFY(!fixture.action("RecipeHistory")->isEnabled());
    const QList<QAction *> file = child<QMenu>(fixture.window.get(), "FileMenu")->actions();
    QCOMPARE(file.indexOf(fixture.action("FileDeletedRecipes")), file.indexOf(fixture.action("FileRestore")) + 1);
    QVERIFY(fixture.clickRow(0));
    QVERIFY(fixture.action("RecipeHistory")->isEnabled());
}

// The UPDATE goes straight to the file, so its version is credited to "another program". The
// newest version is row 0. Column 0 is the time of the change, column 1 who made it and column 2
// what changed.
void HistoryTest::historyListsVersionsAndRestoresOne()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start(FirstRecipe));
    const QList<QVariantList> first = exactItems(fixture);
    QVERIFY(SqliteFixture::exec(fixture.file(),
                                QStringLiteral("UPDATE Items SET ingredients='Rum', preparation='Stir.' WHERE id=1")));
    const QList<QVariantList> edited = exactItems(fixture);
    HistoryWindow *history = openHistory(fixture, QStringLiteral("Alcoholic"), 1);
    QVERIFY(history && history->isVisible());
    QCOMPARE(history->windowTitle(), QStringLiteral("Recipe History"));
    auto *versions = child<QTreeView>(history, "VersionList");
    const QList<QStringList> rows = shownRows(*versions->model());
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].mid(1),
             (QStringList{QStringLiteral("another program"), QStringLiteral("Edited: Ingredients, Directions")}));
    // The oldest row is the recipe as it stood when the history began; its time and author are not
    // compared.
    QCOMPARE(rows[1].mid(2), QStringList{QStringLiteral("Kept when the history began")});
    QVERIFY(QDateTime::fromString(rows[0][0], QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());

    // Choosing that oldest version fills the read-only fields with its content, the ☕ and the
    // trailing spaces kept as they were.
    versions->setCurrentIndex(versions->model()->index(1, 0));
    QCOMPARE(child<QLineEdit>(history, "NameField")->text(), QStringLiteral("Irish Coffee"));
    QVERIFY(child<QLineEdit>(history, "NameField")->isReadOnly());
    QCOMPARE(child<QPlainTextEdit>(history, "DirectionsField")->toPlainText(), QStringLiteral("Pour ☕ slowly.  "));
    QVERIFY(child<QPlainTextEdit>(history, "IngredientsField")->isReadOnly());

    // Restoring writes the old version back: every value and type equals the snapshot taken before
    // the edit, the recipe's row is selected and nothing is told.
    QTest::mouseClick(child<QPushButton>(history, "RestoreVersionButton"), Qt::LeftButton);
    QCOMPARE(exactItems(fixture), first);
    QCOMPARE(fixture.desktop.messages, QStringList());
    QCOMPARE(fixture.selectedRow(), fixture.model()->row(1));
    const QList<QStringList> after = shownRows(*versions->model());
    QCOMPARE(after.size(), 3);
    // The restore is a version of its own, credited to the login name of whoever runs the program.
    QCOMPARE(after[0].mid(1),
             (QStringList{SqliteRecipeStore::loginName(), QStringLiteral("Edited: Ingredients, Directions")}));

    // One change, taken back as one.
    fixture.action("EditUndo")->trigger();
    QCOMPARE(exactItems(fixture), edited);
    // The Undo is recorded as one more version, so the list grows to four.
    QCOMPARE(versions->model()->rowCount(), 4);
    fixture.action("EditRedo")->trigger();
    QCOMPARE(exactItems(fixture), first);
}

// The newest version, chosen when the window opens, is the recipe as it is: restored, it would add
// a version that changed nothing, and a step to undo that takes nothing back.
void HistoryTest::restoringTheRecipeAsItIsChangesNothing()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start(FirstRecipe));
    const QList<QVariantList> before = exactItems(fixture);
    HistoryWindow *history = openHistory(fixture, QStringLiteral("Alcoholic"), 1);
    QVERIFY(history);
    const QAbstractItemModel *versions = child<QTreeView>(history, "VersionList")->model();
    // Only the version kept when the history began exists yet.
    QCOMPARE(versions->rowCount(), 1);
    QTest::mouseClick(child<QPushButton>(history, "RestoreVersionButton"), Qt::LeftButton);
    QCOMPARE(versions->rowCount(), 1);
    QCOMPARE(exactItems(fixture), before);
    // Undo stays disabled because the restore added no step.
    QVERIFY(!fixture.action("EditUndo")->isEnabled());
    QCOMPARE(fixture.desktop.messages, QStringList());
    QCOMPARE(fixture.selectedRow(), fixture.model()->row(1));
}

// Ten batches of 1000 versions of recipe 2 are written straight into ItemVersions, named Latte 1
// to Latte 10000: batch 9 gives i+9000 for i from 1 to 1000.
void HistoryTest::tenThousandVersionsAreListed()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start(FirstRecipe));
    for (int batch = 0; batch < 10; ++batch) {
        QVERIFY(SqliteFixture::exec(
            fixture.file(),
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1000) "
                           "INSERT INTO ItemVersions(_item,_changed,_change,_fields,name) "
                           "SELECT 2,'2024-01-01 00:00:00.000','edited',2,'Latte ' || (i+%1) FROM n")
                .arg(batch * 1000)));
    }
    HistoryWindow *history = openHistory(fixture, QStringLiteral("Non-Alcoholic"), 2);
    QVERIFY(history);
    const QAbstractItemModel *versions = child<QTreeView>(history, "VersionList")->model();
    // 10000 inserted versions plus the one kept when the history began.
    QCOMPARE(versions->rowCount(), 10001);
    QCOMPARE(versions->index(0, 2).data().toString(), QStringLiteral("Edited: Name"));
    // All share one _changed time, yet the first row and the fields show Latte 10000, the last one
    // inserted.
    QCOMPARE(child<QLineEdit>(history, "NameField")->text(), QStringLiteral("Latte 10000"));
}

// Either way ItemVersions exists without the columns the program reads: another program's table
// there before start-up, or ours dropped and replaced while the program runs.
void HistoryTest::unreadableHistoryIsTold_data()
{
    QTest::addColumn<QString>("theirs"); // before start-up
    QTest::addColumn<QString>("later"); // while the window is open
    const QString foreign = QStringLiteral("CREATE TABLE ItemVersions(note TEXT)");
    QTest::newRow("another program's table") << foreign << QString();
    QTest::newRow("put in the place of ours") << QString() << QStringLiteral("DROP TABLE ItemVersions;") + foreign;
}

void HistoryTest::unreadableHistoryIsTold()
{
    QFETCH(QString, theirs);
    QFETCH(QString, later);
    MainWindowFixture fixture;
    // An empty theirs leaves only a trailing semicolon after the script.
    QVERIFY(fixture.start(FirstRecipe + QLatin1Char(';') + theirs));
    QVERIFY(later.isEmpty() || SqliteFixture::exec(fixture.file(), later));
    // The failed read opens no window and is told once, as a "no such column" error.
    QVERIFY(!openHistory(fixture, QStringLiteral("Alcoholic"), 1));
    QCOMPARE(fixture.desktop.messages.size(), 1);
    QVERIFY2(fixture.desktop.messages[0].startsWith(QLatin1String("The history cannot be read: no such column")),
             qPrintable(fixture.desktop.messages[0]));
    // Deleted Recipes reads the same table, so it tells a second message and opens no window
    // either.
    fixture.action("FileDeletedRecipes")->trigger();
    QCOMPARE(fixture.desktop.messages.size(), 2);
    QVERIFY(!fixture.window->findChild<DeletedRecipesWindow *>());
    // The changes themselves go on.
    fixture.action("RecipeDelete")->trigger();
    QCOMPARE(fixture.listed(), QStringList());
    QCOMPARE(fixture.desktop.messages.size(), 2);
}

// A history whose list reads, but not the content of its versions, as after another program
// renamed one of its columns: the newest version, chosen as the window opens, is told of once.
void HistoryTest::unreadableVersionIsToldOnce()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start(FirstRecipe));
    QVERIFY(
        SqliteFixture::exec(fixture.file(), QStringLiteral("ALTER TABLE ItemVersions RENAME COLUMN name TO title")));
    HistoryWindow *history = openHistory(fixture, QStringLiteral("Alcoholic"), 1);
    QVERIFY(history);
    QCOMPARE(child<QAbstractItemView>(history, "VersionList")->model()->rowCount(), 1);
    QCOMPARE(fixture.desktop.messages.size(), 1);
    QVERIFY2(fixture.desktop.messages[0].startsWith(QLatin1String("The history cannot be read: no such column")),
             qPrintable(fixture.desktop.messages[0]));
    // The fields of the version that could not be read stay empty.
    QVERIFY(child<QLineEdit>(history, "NameField")->text().isEmpty());
}

void HistoryTest::deletedRecipeComesBack_data()
{
    QTest::addColumn<QString>("theirs"); // what another program did after the deletion
    // When another program has taken id 1, the recipe comes back under id 3 and leaves that
    // program's recipe in place.
    QTest::addColumn<qint64>("id"); // where the recipe comes back
    QTest::newRow("id free") << QString() << qint64(1);
    QTest::newRow("id taken") << QStringLiteral(
        "INSERT INTO Items(id,category,name) VALUES (1,'Non-Alcoholic','Mocha')")
                              << qint64(3);
}

void HistoryTest::deletedRecipeComesBack()
{
    QFETCH(QString, theirs);
    QFETCH(qint64, id);
    MainWindowFixture fixture;
    // Another program's column, and values no form would write.
    QVERIFY(fixture.start(FirstRecipe
                          + QStringLiteral(";ALTER TABLE Items ADD COLUMN photo;"
                                           "UPDATE Items SET photo=X'00FF', yield=2 WHERE id=1")));
    const auto whole = [&fixture](qint64 id) {
        // SELECT * so the unknown column is compared too.
        return SqliteFixture::rows(fixture.file(), QStringLiteral("SELECT * FROM Items WHERE id=%1").arg(id));
    };
    const QVariantList first = whole(1).value(0);
    // Non-Alcoholic is listed first, so the restore has to switch the list to the recipe's own
    // category.
    fixture.categories()->setCurrentText(QStringLiteral("Non-Alcoholic"));
    // Deleted straight in the file, so the list names "another program" as the one that deleted
    // it.
    QVERIFY(SqliteFixture::exec(fixture.file(), QStringLiteral("DELETE FROM Items WHERE id=1")));
    QVERIFY(theirs.isEmpty() || SqliteFixture::exec(fixture.file(), theirs));
    fixture.action("FileDeletedRecipes")->trigger();
    auto *window = fixture.window->findChild<DeletedRecipesWindow *>(QStringLiteral("DeletedRecipesWindow"));
    QVERIFY(window && window->isVisible());
    auto *list = child<QTreeWidget>(window, "DeletedList");
    QCOMPARE(list->topLevelItemCount(), 1);
    const QTreeWidgetItem *deleted = list->topLevelItem(0);
    QCOMPARE(deleted->text(0), QStringLiteral("Irish Coffee"));
    QCOMPARE(deleted->text(1), QStringLiteral("Alcoholic"));
    QCOMPARE(deleted->text(3), QStringLiteral("another program"));
    auto *restore = child<QPushButton>(window, "RestoreButton");
    // Restore stays disabled until an item is made current.
    QVERIFY(!restore->isEnabled());
    list->setCurrentItem(list->topLevelItem(0));
    QTest::mouseClick(restore, Qt::LeftButton);

    QCOMPARE(fixture.desktop.messages, QStringList());
    // The row as it was, under whichever id, each value of its own type.
    const QList<QVariantList> back = whole(id);
    QCOMPARE(back.size(), 1);
    // The id is skipped because it may differ; every other value must match, and the typeId check
    // catches a blob or integer that came back as text.
    QCOMPARE(back[0].mid(1), first.mid(1));
    for (int column = 1; column < first.size(); ++column)
        QCOMPARE(back[0][column].typeId(), first[column].typeId());
    QCOMPARE(fixture.categories()->currentText(), QStringLiteral("Alcoholic"));
    QCOMPARE(fixture.selectedRow(), fixture.model()->row(id));
    // A recipe once restored no longer appears in the list.
    QCOMPARE(list->topLevelItemCount(), 0);
}

void HistoryTest::recipeBroughtBackElsewhereIsNotDoubled()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start(FirstRecipe));
    QVERIFY(SqliteFixture::exec(fixture.file(), QStringLiteral("DELETE FROM Items WHERE id=1")));
    fixture.action("FileDeletedRecipes")->trigger();
    auto *window = fixture.window->findChild<DeletedRecipesWindow *>(QStringLiteral("DeletedRecipesWindow"));
    QVERIFY(window);
    auto *list = child<QTreeWidget>(window, "DeletedList");
    list->setCurrentItem(list->topLevelItem(0));
    // Another till restores it first, as it was.
    QVERIFY(SqliteFixture::exec(fixture.file(),
                                QStringLiteral("INSERT INTO Items(id,date,category,name,yield,ingredients,preparation) "
                                               "SELECT _item,date,category,name,yield,ingredients,preparation FROM "
                                               "ItemVersions WHERE _change='deleted'")));
    const QList<QVariantList> back = exactItems(fixture);
    QTest::mouseClick(child<QPushButton>(window, "RestoreButton"), Qt::LeftButton);
    // Restore then writes nothing: Items is unchanged, and the item leaves the list.
    QCOMPARE(exactItems(fixture), back);
    QCOMPARE(list->topLevelItemCount(), 0);
}

// An import is a change like any other: the recipes it brings back are no longer offered to restore.
void HistoryTest::recipeBroughtBackByAnImportIsNotDoubled()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start(FirstRecipe));
    fixture.categories()->setCurrentText(QStringLiteral("Non-Alcoholic"));
    QVERIFY(fixture.clickRow(fixture.model()->row(2)));
    // Deleting through the main window makes this deletion the program's own.
    fixture.window->deleteRecipe();
    fixture.action("FileDeletedRecipes")->trigger();
    auto *window = fixture.window->findChild<DeletedRecipesWindow *>(QStringLiteral("DeletedRecipesWindow"));
    QVERIFY(window);
    auto *list = child<QTreeWidget>(window, "DeletedList");
    QCOMPARE(list->topLevelItemCount(), 1);
    const QString file = fixture.home.path() + QStringLiteral("/recipes.json");
    QVERIFY(writeFileBytes(file, R"({"format": "brewlio-recipes", "version": 1, "recipes": [{"category":
        "Non-Alcoholic", "name": "Latte", "yield": "1", "ingredients": "Milk", "preparation": "Steam."}]})"));
    // The queued answer stands in as the file chosen in the open dialog, so the import reads the
    // JSON written just above.
    fixture.desktop.openAnswers << file;
    fixture.action("FileImportRecipes")->trigger();
    QCOMPARE(fixture.desktop.messages, QStringList{"1 recipes imported, 0 already present"});
    // Once imported, the recipe leaves the list of deleted recipes even with the window already
    // open.
    QCOMPARE(list->topLevelItemCount(), 0);
}

void HistoryTest::readOnlyBookOffersNoRestore()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start(FirstRecipe));
    // Deleting recipe 2 gives the Deleted Recipes window an item to select.
    QVERIFY(SqliteFixture::exec(fixture.file(), QStringLiteral("DELETE FROM Items WHERE id=2")));
    HistoryWindow *history = openHistory(fixture, QStringLiteral("Alcoholic"), 1);
    QVERIFY(history);
    auto *restoreVersion = child<QPushButton>(history, "RestoreVersionButton");
    QVERIFY(restoreVersion->isEnabled());
    // Read-only disables the version's Restore button, and clearing it enables the button again.
    history->setReadOnly(true);
    QVERIFY(!restoreVersion->isEnabled());
    history->setReadOnly(false);
    QVERIFY(restoreVersion->isEnabled());

    fixture.action("FileDeletedRecipes")->trigger();
    auto *deleted = fixture.window->findChild<DeletedRecipesWindow *>(QStringLiteral("DeletedRecipesWindow"));
    QVERIFY(deleted);
    auto *list = child<QTreeWidget>(deleted, "DeletedList");
    list->setCurrentItem(list->topLevelItem(0));
    auto *restore = child<QPushButton>(deleted, "RestoreButton");
    QVERIFY(restore->isEnabled());
    deleted->setReadOnly(true);
    QVERIFY(!restore->isEnabled());
}

void HistoryTest::escapeClosesTheWindows_data()
{
    QTest::addColumn<QString>("window");
    // The read-only text and line editors are included because they receive key presses
    // themselves.
    QTest::addColumn<QString>("control"); // where the keyboard focus is
    QTest::newRow("history, list") << QStringLiteral("HistoryWindow") << QStringLiteral("VersionList");
    QTest::newRow("history, read-only text") << QStringLiteral("HistoryWindow") << QStringLiteral("IngredientsField");
    QTest::newRow("history, read-only line") << QStringLiteral("HistoryWindow") << QStringLiteral("NameField");
    QTest::newRow("deleted recipes, list") << QStringLiteral("DeletedRecipesWindow") << QStringLiteral("DeletedList");
}

void HistoryTest::escapeClosesTheWindows()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    MainWindowFixture fixture;
    QVERIFY(fixture.start(FirstRecipe));
    QVERIFY(SqliteFixture::exec(fixture.file(), QStringLiteral("DELETE FROM Items WHERE id=2")));
    if (window == QLatin1String("HistoryWindow"))
        QVERIFY(openHistory(fixture, QStringLiteral("Alcoholic"), 1));
    else
        fixture.action("FileDeletedRecipes")->trigger();
    // A QPointer turns null once the widget is destroyed, so the wait below checks that Escape
    // deleted the window and did not merely hide it.
    const QPointer<QWidget> shown = fixture.window->findChild<QWidget *>(window);
    QVERIFY(shown && shown->isVisible());
    shown->activateWindow();
    // QTRY_COMPARE polls until the window manager has made the window active.
    QTRY_COMPARE(QApplication::activeWindow(), shown.data());
    auto *focused = child<QWidget>(shown, qPrintable(control));
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key_Escape);
    QTRY_VERIFY(!shown);
    // Only the window that had focus closes; the main window stays shown.
    QVERIFY(fixture.window->isVisible());
}

QTEST_MAIN(HistoryTest)
#include "tst_history.moc"
