/*
 * Qt Test suite driving the main window's find window, duplicate, export and import commands, and
 * PDF recipe book. Each test runs against a fresh MainWindowFixture that init builds and seeds
 * with the three rows of Recipes, and that cleanup destroys. Tests act through key clicks, mouse
 * clicks and triggered actions. File dialogs are answered by paths queued on f->desktop's
 * saveAnswers and openAnswers, and outcomes are read back from f->desktop.messages, the listed
 * rows and the stored items. Find results are read with results(), which waits for the window's
 * BackgroundSearch to finish before reading its FoundRecipeModel. Failing writes are forced with
 * FileSizeLimit or LockedFolder, scoped to a single trigger.
 */
#include "mainwindowfixture.h"

#include "main_window/findwindow.h"
#include "main_window/foundrecipemodel.h"
#include "support/editdialog.h"
#include "support/filebytes.h"
#include "support/filesizelimit.h"
#include "support/keyboardaccess.h"
#include "support/lockedfolder.h"
#include "support/modaldriver.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>

#include <optional>

// The commands of the menus that reach beyond one recipe: find, duplicate, export and import,
// the recipe book.
class FindExportTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menusListTheirItems();
    void findChoosesRecipes();
    void findSaysWhenNothingIsFound();
    void findWindowKeyboardAccess();
    void findOfACategoryNotShownBeeps();
    // Qt Test runs each _data slot first and runs the test of the same name once per row it adds,
    // with QFETCH reading that row's columns.
    void findResultLeadsOnlyToTheRecipeItShowed_data();
    void findResultLeadsOnlyToTheRecipeItShowed();
    void findResultsFollowThisWindowsChanges();
    void findWindowOpensOverTheMainWindow();
    void duplicateStoresACopy_data();
    void duplicateStoresACopy();
    void recipeMenuCommandsNeedASelection();
    void exportAndImportTheRecipes();
    void importOfABadFileChangesNothing();
    void importKeepsTheListWhereItWas();
    void exportsTheRecipeBook();
    void bookOnAFullDiskKeepsTheEarlierFile_data();
    void bookOnAFullDiskKeepsTheEarlierFile();
    void recipesThatCannotBeWrittenKeepTheEarlierFile_data();
    void recipesThatCannotBeWrittenKeepTheEarlierFile();
    void exportOverTheBookItselfIsRefused_data();
    void exportOverTheBookItselfIsRefused();
    void importOfWhatIsNoFileSaysSo_data();
    void importOfWhatIsNoFileSaysSo();

private:
    // Returns null when the find window is missing, hidden or not made active in time, so callers
    // can stop with QVERIFY.
    FindWindow *openFindWindow();
    // Lies in the fixture's home folder, so each test starts without it.
    QString exportFile() const { return f->home.path() + QStringLiteral("/recipes.json"); }

    // Rebuilt for every test by init and destroyed by cleanup, so no test sees another's windows
    // or store.
    std::unique_ptr<MainWindowFixture> f;
};

namespace {

// The three seed recipes, with ids 1 to 3: two Non-Alcoholic and one Alcoholic. The accents matter
// to the find tests: "CREME" is expected to match "Crème brûlée royale" by name and "Cafe au lait"
// through its ingredient "Café crème".
const QString Recipes = MainWindowFixture::createItemsTable()
    + QStringLiteral(";"
                     "INSERT INTO Items(id,category,name,yield,ingredients,preparation) VALUES"
                     " (1,'Non-Alcoholic','Latte','1','Milk','Steam'),"
                     " (2,'Alcoholic','Crème brûlée royale','2','Cream','Torch'),"
                     " (3,'Non-Alcoholic','Cafe au lait','1','Café crème','Pour')");

// Turns each action into its text without the '&' mnemonic, a space and its shortcut in portable
// form, and each separator into "-". A "&Quit" action with Ctrl+Q gives "Quit Ctrl+Q"; an action
// with no shortcut keeps the trailing space, as in "Recipe Book... ".
QStringList captions(QMenu *menu)
{
    QStringList shown;
    for (QAction *action : menu->actions())
        shown << (action->isSeparator() ? QStringLiteral("-")
                                        : action->text().remove(QLatin1Char('&')) + QLatin1Char(' ')
                          + action->shortcut().toString(QKeySequence::PortableText));
    return shown;
}

// The results of the search that was started last, once it ended.
QStringList results(FindWindow *window)
{
    // Counts only a finished signal emitted after this connect, while qWaitFor spins the event
    // loop for up to ten seconds.
    bool ended = false;
    const QMetaObject::Connection end = QObject::connect(window->findChild<BackgroundSearch *>(),
                                                         &BackgroundSearch::finished, [&ended] { ended = true; });
    const bool waited = QTest::qWaitFor([&ended] { return ended; }, 10000);
    // The lambda holds a reference to the local flag, so the connection must be cut before
    // returning, or a later search would write to a dead stack variable.
    QObject::disconnect(end);
    if (!waited)
        return {QStringLiteral("no search ended")};
    const auto *found = qobject_cast<FoundRecipeModel *>(child<QAbstractItemView>(window, "ResultList")->model());
    QStringList rows;
    for (int row = 0; row < found->rowCount(); ++row)
        rows << found->text(row);
    return rows;
}

} // namespace

void FindExportTest::init()
{
    f = std::make_unique<MainWindowFixture>();
    // QVERIFY in init fails the test about to run, before its body starts.
    QVERIFY(f->start(Recipes));
    QApplication::setActiveWindow(f->window.get());
    // Key clicks reach only the active window, so the main window must be active before any test
    // types.
    QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
}

void FindExportTest::cleanup()
{
    // Destroys the windows and the fixture before the next init builds new ones.
    f.reset();
}

void FindExportTest::menusListTheirItems()
{
    // Menus are looked up by object name, so a renamed menu fails here rather than in a caption.
    const auto menu = [this](const char *name) { return child<QMenu>(f->window.get(), name); };
    QCOMPARE(captions(menu("FileMenu")),
             QStringList({"Recipe Book... ", "Copy This Computer's Recipes to the Shared Book... ",
                          "Export Recipes... ", "Import Recipes... ", "Export Recipe Book as PDF... ",
                          "Restore from Backup... ", "Deleted Recipes... ", "-", "Quit Ctrl+Q"}));
    QCOMPARE(captions(menu("EditMenu")), QStringList({"Undo Ctrl+Z", "Redo Ctrl+Shift+Z", "-", "Find... Ctrl+F"}));
    QCOMPARE(captions(menu("RecipeMenu")),
             QStringList({"New... Ctrl+N", "Edit Ctrl+E", "View Ctrl+O", "Duplicate Ctrl+D", "Delete Del", "-",
                          "Service Mode F11", "History... Ctrl+H"}));
}

FindWindow *FindExportTest::openFindWindow()
{
    QApplication::setActiveWindow(f->window.get());
    // Ctrl+F is the Edit menu's Find shortcut, so this also checks that the shortcut works from
    // the main window.
    QTest::keyClick(f->window.get(), Qt::Key_F, Qt::ControlModifier);
    // Looked up as a child of the main window. Escape only hides it, so later calls find the same
    // object again.
    auto *window = f->window->findChild<FindWindow *>(QStringLiteral("findWindow"));
    if (!window || !window->isVisible())
        return nullptr;
    // As a window manager would; the offscreen platform leaves the active window as it was.
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window) ? window : nullptr;
}

void FindExportTest::findChoosesRecipes()
{
    FindWindow *find = openFindWindow();
    QVERIFY(find);
    QCOMPARE(find->windowTitle(), QStringLiteral("Find Recipes"));
    QVERIFY(!find->isModal());
    // The search field must have focus on opening, so typing starts a search at once.
    QCOMPARE(find->focusWidget(), find->searchField());
    QTest::keyClicks(find->searchField(), QStringLiteral("CREME"));
    // Both matches are expected, showing that case and accents are ignored and that ingredients
    // are searched as well as names.
    QCOMPARE(results(find), QStringList({"Crème brûlée royale — Alcoholic", "Cafe au lait — Non-Alcoholic"}));
    QVERIFY(child<QLabel>(find, "NothingFoundLabel")->isHidden());

    // Return in the field chooses the first result.
    QTest::keyClick(find->searchField(), Qt::Key_Return);
    // Choosing a result switches the main window's category to the recipe's own before selecting
    // it by id.
    QCOMPARE(f->categories()->currentText(), QStringLiteral("Alcoholic"));
    QCOMPARE(f->window->selectedRecipeId(), qint64(2));
    // The selection enables Delete just as a click in the list would.
    QVERIFY(f->button("Deletebtn")->isEnabled());
    // The main window's list changed, so the results are searched again.
    const QStringList found{"Crème brûlée royale — Alcoholic", "Cafe au lait — Non-Alcoholic"};
    QCOMPARE(results(find), found);

    // A double-click on the second.
    QAbstractItemView *list = child<QAbstractItemView>(find, "ResultList");
    // Centre of the second row's rectangle, so the clicks land on "Cafe au lait" (id 3).
    const QPoint second = list->visualRect(list->model()->index(1, 0)).center();
    QApplication::setActiveWindow(find); // the window manager's part of a click
    // As a mouse sends it: a click, then the second press as a double-click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(f->categories()->currentText(), QStringLiteral("Non-Alcoholic"));
    QCOMPARE(f->window->selectedRecipeId(), qint64(3));
    QCOMPARE(results(find), found);

    // Return on a row of the list, the window staying open for the next search.
    QVERIFY(find->isVisible());
    QApplication::setActiveWindow(find); // the user is back in the find window
    list->setFocus();
    // Up moves from row 1 to row 0, so Return chooses id 2 again.
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(f->window->selectedRecipeId(), qint64(2));

    // Delete, in the main window, acts on the recipe found.
    f->window->deleteRecipe();
    QCOMPARE(f->items().size(), 2);
    QCOMPARE(f->listed(), QStringList());
}

void FindExportTest::findSaysWhenNothingIsFound()
{
    FindWindow *find = openFindWindow();
    QVERIFY(find);
    QTest::keyClicks(find->searchField(), QStringLiteral("la"));
    // "la" matches "Latte" and the "lait" in "Cafe au lait", but not "royale".
    QCOMPARE(results(find), QStringList({"Latte — Non-Alcoholic", "Cafe au lait — Non-Alcoholic"}));
    QTest::keyClicks(find->searchField(), QStringLiteral("%"));
    // The field now holds "la%". An empty result means the percent sign is matched as a character,
    // not as a wildcard.
    QVERIFY(results(find).isEmpty());
    QVERIFY(child<QLabel>(find, "NothingFoundLabel")->isVisible());
    QCOMPARE(child<QLabel>(find, "NothingFoundLabel")->text(), QStringLiteral("Nothing found"));
    find->searchField()->clear();
    // An empty field yields no rows and also hides the nothing-found label.
    QVERIFY(results(find).isEmpty());
    QVERIFY(child<QLabel>(find, "NothingFoundLabel")->isHidden());
    // Chosen with no result, nothing changes.
    QTest::keyClick(find->searchField(), Qt::Key_Return);
    // Zero is the id reported when no recipe is selected, as right after init.
    QCOMPARE(f->window->selectedRecipeId(), qint64(0));
}

void FindExportTest::findWindowKeyboardAccess()
{
    FindWindow *find = openFindWindow();
    QVERIFY(find);
    QCOMPARE(spokenName(find->searchField()), QStringLiteral("Find:"));
    QCOMPARE(spokenName(child<QAbstractItemView>(find, "ResultList")), QStringLiteral("Recipes found"));
    // The names expected are the list, then the search field again, so focus goes from the field
    // to the list and back.
    QCOMPARE(tabThereAndBack(find->searchField()), QStringList({"ResultList", "SearchField"}));
    QTest::keyClicks(find->searchField(), QStringLiteral("latte"));
    QTest::keyClick(find->searchField(), Qt::Key_Escape);
    // Escape hides the window without destroying it, which the pointer comparison below relies on.
    QVERIFY(find->isHidden());
    // Opened again, it shows the last search selected, to be typed over.
    QCOMPARE(openFindWindow(), find);
    QCOMPARE(find->searchField()->selectedText(), QStringLiteral("latte"));
}

void FindExportTest::findOfACategoryNotShownBeeps()
{
    // Written straight into the store's file, so the main window knows nothing of the "tea"
    // category.
    QVERIFY(
        SqliteFixture::exec(f->file(), QStringLiteral("INSERT INTO Items(id,category,name) VALUES(9,'tea','Chai')")));
    FindWindow *find = openFindWindow();
    QVERIFY(find);
    QTest::keyClicks(find->searchField(), QStringLiteral("chai"));
    QCOMPARE(results(find), QStringList{"Chai — tea"});
    f->clickRow(0);
    QTest::keyClick(find->searchField(), Qt::Key_Return);
    // The recipe cannot be shown in any category the window offers, so choosing it beeps exactly
    // once and changes neither the category nor the selection.
    QCOMPARE(f->desktop.beeps, 1);
    QCOMPARE(f->categories()->currentText(), QStringLiteral("Non-Alcoholic"));
    QCOMPARE(f->window->selectedRecipeId(), qint64(0));
}

void FindExportTest::findResultLeadsOnlyToTheRecipeItShowed_data()
{
    QTest::addColumn<QString>("meanwhile"); // what another program does after the search
    QTest::addColumn<QString>("message");
    QTest::newRow("deleted") << QStringLiteral("DELETE FROM Items WHERE id=1")
                             << QStringLiteral("The recipe could not be shown: another program deleted it since it "
                                               "was found.");
    // Recipe id 1 now holds "Mocha". The search found "Latte" under that id, so the result must be
    // reported as changed, not shown as a different recipe.
    QTest::newRow("its id given to another recipe")
        << QStringLiteral("DELETE FROM Items WHERE id=1; "
                          "INSERT INTO Items(id,category,name) VALUES (1,'Non-Alcoholic','Mocha')")
        << QStringLiteral("The recipe could not be shown: another program changed or replaced it since it was "
                          "found.");
}

void FindExportTest::findResultLeadsOnlyToTheRecipeItShowed()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, message);
    FindWindow *find = openFindWindow();
    QVERIFY(find);
    QTest::keyClicks(find->searchField(), QStringLiteral("latte"));
    QCOMPARE(results(find), QStringList{"Latte — Non-Alcoholic"});
    // The change goes through the file after the search, as another program's would.
    QVERIFY(SqliteFixture::exec(f->file(), meanwhile));
    QTest::keyClick(find->searchField(), Qt::Key_Return);
    QCOMPARE(f->desktop.messages, QStringList{message});
    QCOMPARE(f->window->selectedRecipeId(), qint64(0));
    // The results are searched again, so the stale one is gone.
    QCOMPARE(results(find), QStringList());
}

// What this window changes is no stale result for Find, whose Return would blame another program.
void FindExportTest::findResultsFollowThisWindowsChanges()
{
    FindWindow *find = openFindWindow();
    QVERIFY(find);
    QTest::keyClicks(find->searchField(), QStringLiteral("la"));
    QCOMPARE(results(find), (QStringList{"Latte — Non-Alcoholic", "Cafe au lait — Non-Alcoholic"}));
    QAbstractItemView *list = child<QAbstractItemView>(find, "ResultList");
    // Makes "Cafe au lait" the find window's current result before the main window changes.
    list->setCurrentIndex(list->model()->index(1, 0));
    // Row 0 of the Non-Alcoholic list is "Latte" (id 1), which is deleted next.
    QVERIFY(f->clickRow(0));
    f->action("RecipeDelete")->trigger();
    QCOMPARE(results(find), QStringList{"Cafe au lait — Non-Alcoholic"});
    f->action("EditUndo")->trigger();
    // Undo brings "Latte" back, and the search runs again without typing.
    QCOMPARE(results(find), (QStringList{"Latte — Non-Alcoholic", "Cafe au lait — Non-Alcoholic"}));
    // The result the user had chosen stays the current one.
    QApplication::setActiveWindow(find);
    QTest::keyClick(find->searchField(), Qt::Key_Return);
    QCOMPARE(f->desktop.messages, QStringList());
    // Id 3 is chosen with no message, so this window's own delete and undo are not blamed on
    // another program.
    QCOMPARE(f->window->selectedRecipeId(), qint64(3));

    // Closed meanwhile, the window shows the results as they are once opened again.
    QApplication::setActiveWindow(find);
    QTest::keyClick(find->searchField(), Qt::Key_Escape);
    QVERIFY(find->isHidden());
    QVERIFY(f->clickRow(0));
    f->action("RecipeDelete")->trigger();
    QCOMPARE(openFindWindow(), find);
    // The delete happened while the window was hidden. Reopening must search again, or the stale
    // "Latte" row would still show.
    QCOMPARE(results(find), QStringList{"Cafe au lait — Non-Alcoholic"});
}

void FindExportTest::findWindowOpensOverTheMainWindow()
{
    FindWindow *find = openFindWindow();
    QVERIFY(find);
    const QPoint offCentre = find->frameGeometry().center() - f->window->frameGeometry().center();
    // Up to a pixel each way, from halving odd sizes.
    QVERIFY2(qAbs(offCentre.x()) <= 2 && qAbs(offCentre.y()) <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
}

void FindExportTest::duplicateStoresACopy_data()
{
    addEndingRows();
}

void FindExportTest::duplicateStoresACopy()
{
    QFETCH(Ending, ending);
    // Row 0 is "Latte", which the dialog below must show as a copy.
    f->clickRow(0);
    QStringList shown;
    // The driver runs this lambda when the modal edit dialog opens, recording what it shows before
    // leaving it the way the row's ending asks.
    ModalDriver<RecipeEditDialog> driver([&](RecipeEditDialog &dialog) {
        shown << dialog.recipe().category << dialog.recipe().name << dialog.recipe().yield
              << dialog.recipe().ingredients << dialog.recipe().preparation;
        QApplication::setActiveWindow(&dialog); // as a window manager would, for the keys to reach it
        leave(dialog, ending);
    });
    f->action("RecipeDuplicate")->trigger();
    QCOMPARE(driver.met(), 1);
    // The copy carries every field over and adds " (copy)" to the name.
    QCOMPARE(shown, QStringList({"Non-Alcoholic", "Latte (copy)", "1", "Milk", "Steam"}));
    // Listed rows are "name|id". A confirmed copy gets id 4, after the highest seed id 3.
    const QStringList expected = confirms(ending) ? QStringList({"Latte|1", "Cafe au lait|3", "Latte (copy)|4"})
                                                  : QStringList({"Latte|1", "Cafe au lait|3"});
    QCOMPARE(f->listed(), expected);
    QCOMPARE(f->items().size(), confirms(ending) ? 4 : 3);
}

void FindExportTest::recipeMenuCommandsNeedASelection()
{
    const auto enabled = [this] {
        QList<bool> states;
        // Order matters: the expected lists below give the states of Edit, View, Duplicate and
        // Delete in that order.
        for (const char *name : {"RecipeEdit", "RecipeView", "RecipeDuplicate", "RecipeDelete"})
            states << f->action(name)->isEnabled();
        return states;
    };
    const QList<bool> none{false, false, false, false};
    QCOMPARE(enabled(), none);
    QVERIFY(f->clickRow(1));
    QCOMPARE(enabled(), (QList<bool>{true, true, true, true}));
    // Reloading clears the selection, so the four commands must turn off again.
    f->window->reloadRecipeList();
    QCOMPARE(enabled(), none);
    // The buttons keep their own rules: Edit and View always answer, with a message when nothing is selected.
    QVERIFY(f->button("Editbtn")->isEnabled());
    QVERIFY(f->button("Viewbtn")->isEnabled());
}

void FindExportTest::exportAndImportTheRecipes()
{
    // The next save dialog answers with this path.
    f->desktop.saveAnswers << exportFile();
    f->action("FileExportRecipes")->trigger();
    QCOMPARE(f->desktop.saveFilters, QStringList{"Brewlio recipes (*.json)"});
    // The export is JSON marked with the "brewlio-recipes" format.
    QVERIFY(fileBytes(exportFile()).contains("\"format\": \"brewlio-recipes\""));
    QVERIFY(f->desktop.messages.isEmpty());
    // The "missing" folder does not exist and is not created, so the write fails with the system's
    // reason in the message.
    const QString nowhere = f->home.path() + QStringLiteral("/missing/recipes.json");
    f->desktop.saveAnswers << nowhere;
    f->action("FileExportRecipes")->trigger();
    QCOMPARE(f->desktop.messages,
             QStringList{"The recipes could not be written to " + nowhere + ": No such file or directory"});
    // Cleared so the import messages below are compared from an empty list.
    f->desktop.messages.clear();

    const QList<QVariantList> before = f->items();
    // Leaves only id 3 in the store. The first import then adds the other two and finds "Cafe au
    // lait" already there.
    QVERIFY(SqliteFixture::exec(f->file(), QStringLiteral("DELETE FROM Items WHERE id<>3")));
    // One answer per import below, since each trigger opens the dialog once.
    f->desktop.openAnswers << exportFile() << exportFile();
    f->action("FileImportRecipes")->trigger();
    QCOMPARE(f->desktop.messages, QStringList{"2 recipes imported, 1 already present"});
    // Two rows mean the Non-Alcoholic list was read again after the import.
    QCOMPARE(f->listed().size(), 2); // the list is read again
    f->action("FileImportRecipes")->trigger();
    // A second import of the same file adds nothing, all three being present now.
    QCOMPARE(f->desktop.messages.last(), QStringLiteral("0 recipes imported, 3 already present"));

    // The same recipes, by new ids.
    const QList<QVariantList> after = f->items();
    QCOMPARE(after.size(), before.size());
    const auto fields = [](const QList<QVariantList> &rows) {
        QStringList texts;
        for (const QVariantList &row : rows) {
            QStringList values;
            for (const QVariant &value : row.mid(2)) // without id and date
                values << value.toString();
            texts << values.join(QLatin1Char('|'));
        }
        // Sorted because the re-imported recipes get new ids, which can change their order.
        texts.sort();
        return texts;
    };
    QCOMPARE(fields(after), fields(before));
}

void FindExportTest::importOfABadFileChangesNothing()
{
    // The second recipe lacks "name", so the whole file must be rejected even though the first is
    // valid.
    QVERIFY(writeFileBytes(exportFile(), R"({"format": "brewlio-recipes", "version": 1, "recipes": [
        {"category": "Alcoholic", "name": "Rum", "yield": "1", "ingredients": "Rum", "preparation": "Pour"},
        {"category": "Alcoholic", "yield": "1", "ingredients": "Rum", "preparation": "Pour"}]})"));
    const QList<QVariantList> before = f->items();
    f->desktop.openAnswers << exportFile() << QString();
    f->action("FileImportRecipes")->trigger();
    // Recipes are numbered from 1 in the message, so the faulty one is "Recipe 2".
    QCOMPARE(f->desktop.messages, QStringList{"Nothing was imported. Recipe 2: the field \"name\" is missing."});
    f->action("FileImportRecipes")->trigger(); // cancelled
    // A cancelled dialog adds no message.
    QCOMPARE(f->desktop.messages.size(), 1);
    // The valid first recipe was not stored either, so nothing was imported in part.
    QCOMPARE(f->items(), before);
}

// The recipes an import adds come into the list as any change of ours does: the list stays where it
// was scrolled to, with its selection, and reads no more than it had.
void FindExportTest::importKeepsTheListWhereItWas()
{
    // Adds ids 10 to 2000, 1991 rows, so the list is long enough to scroll.
    QVERIFY(SqliteFixture::exec(f->file(),
                                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n"
                                               " WHERE i < 2000) INSERT INTO Items(id,category,name) SELECT i,"
                                               "'Non-Alcoholic','Recipe '||i FROM n")));
    f->window->reloadRecipeList();
    QVERIFY(writeFileBytes(exportFile(), R"({"format": "brewlio-recipes", "version": 1, "recipes": [
        {"category": "Non-Alcoholic", "name": "Imported", "yield": "1", "ingredients": "", "preparation": ""}]})"));
    QTreeView *list = f->list();
    // Puts row 100 at the top. QTRY waits for the scroll bar, which moves only after layout.
    list->scrollTo(f->model()->index(100), QAbstractItemView::PositionAtTop);
    QTRY_VERIFY(list->verticalScrollBar()->value() > 0);
    const int scrolled = list->verticalScrollBar()->value();
    const int rows = f->model()->rowCount();
    // indexAt(5,5) is the top visible row, so this selects the row just below it, a row shown at
    // the scrolled position.
    QVERIFY(f->clickRow(list->indexAt(QPoint(5, 5)).row() + 1));
    const qint64 selected = f->window->selectedRecipeId();
    // Counts model resets. Zero means the import changed rows without resetting the model, which
    // would lose the scroll position and selection.
    QSignalSpy resets(f->model(), &QAbstractItemModel::modelReset);
    f->desktop.openAnswers << exportFile();
    f->action("FileImportRecipes")->trigger();
    QCOMPARE(f->desktop.messages, QStringList{"1 recipes imported, 0 already present"});
    QCOMPARE(resets.count(), 0);
    QCOMPARE(f->model()->rowCount(), rows);
    QCOMPARE(list->verticalScrollBar()->value(), scrolled);
    QCOMPARE(f->window->selectedRecipeId(), selected);
}

void FindExportTest::exportsTheRecipeBook()
{
    // The page texts are read with the poppler-utils tool, so the test is skipped where it is
    // missing.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is missing");
    const QString pdf = f->home.path() + QStringLiteral("/book.pdf");
    f->desktop.saveAnswers << pdf;
    f->action("FileExportBook")->trigger();
    QCOMPARE(f->desktop.saveFilters, QStringList{"PDF (*.pdf)"});
    QProcess pdftotext;
    // "-" makes pdftotext write the text to standard output rather than to a file.
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(60000));
    const QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends every page with a form feed, so four pages split into five pieces, the last
    // one empty.
    QCOMPARE(pages.size(), 5); // the contents, three recipes, nothing after the last form feed
    // The contents begins with the Non-Alcoholic category and its first recipe.
    QVERIFY(pages[0].startsWith(QStringLiteral("Contents\nNon-Alcoholic\nCafe au lait ")));
    // The recipe pages follow the contents: both Non-Alcoholic recipes, then the Alcoholic one.
    QVERIFY(pages[1].startsWith(QStringLiteral("Cafe au lait\n")));
    QVERIFY(pages[2].startsWith(QStringLiteral("Latte\n")));
    QVERIFY(pages[3].startsWith(QStringLiteral("Crème brûlée royale\n")));

    // A folder two levels deep that does not exist, so the PDF cannot be created.
    const QString nowhere = f->home.path() + QStringLiteral("/missing/folder/book.pdf");
    f->desktop.saveAnswers << nowhere;
    f->action("FileExportBook")->trigger();
    QCOMPARE(f->desktop.messages,
             QStringList{"The recipe book could not be written to " + nowhere + ": No such file or directory"});
}

void FindExportTest::bookOnAFullDiskKeepsTheEarlierFile_data()
{
    // With 0 the limit is hit only when the last bytes are written. With 300 more recipes the
    // output passes it while pages are still being painted.
    QTest::addColumn<int>("added"); // recipes added to the three
    QTest::newRow("disk full at the last bytes") << 0;
    QTest::newRow("disk full while the pages are painted") << 300;
}

void FindExportTest::bookOnAFullDiskKeepsTheEarlierFile()
{
    QFETCH(int, added);
    // The seed SELECT 1 always yields one row, so "WHERE %1 > 0" keeps it out when added is 0;
    // otherwise rows 1 to added are inserted.
    QVERIFY(SqliteFixture::exec(f->file(),
                                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                                               " WHERE i < %1) INSERT INTO Items(category,name,yield,"
                                               "ingredients,preparation) SELECT 'Alcoholic','Punch '||i,"
                                               "'1','Rum','Stir' FROM n WHERE %1 > 0")
                                    .arg(added)));
    const QString folder = f->home.path() + QStringLiteral("/exports");
    const QString pdf = folder + QStringLiteral("/book.pdf");
    const QByteArray earlier("%PDF-1.4 the book as it was\n%%EOF\n");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFileBytes(pdf, earlier));
    f->desktop.saveAnswers << pdf;
    {
        // The limit holds only inside this block, so the checks below can read and list files
        // freely.
        const FileSizeLimit fullDisk(4096);
        f->action("FileExportBook")->trigger();
    }
    // "File too large" is the system's reason for a write past the size limit.
    QCOMPARE(f->desktop.messages, QStringList{"The recipe book could not be written to " + pdf + ": File too large"});
    QCOMPARE(fileBytes(pdf), earlier);
    // Hidden entries are listed too, so no temporary or partial file may be left beside the
    // earlier book.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"book.pdf"});
}

void FindExportTest::recipesThatCannotBeWrittenKeepTheEarlierFile_data()
{
    QTest::addColumn<bool>("folderLocked"); // nobody may create a file beside the earlier one
    QTest::addColumn<rlim_t>("diskRoom");
    QTest::addColumn<QString>("reason");
    QTest::newRow("disk full") << false << rlim_t(10) << "File too large";
    QTest::newRow("folder nobody may write in") << true << RLIM_INFINITY << "Permission denied";
    // With both the lock and the limit, the expected reason is the locked folder's.
    QTest::newRow("folder nobody may write in, disk full") << true << rlim_t(10) << "Permission denied";
}

void FindExportTest::recipesThatCannotBeWrittenKeepTheEarlierFile()
{
    QFETCH(bool, folderLocked);
    QFETCH(rlim_t, diskRoom);
    QFETCH(QString, reason);
    const QString folder = f->home.path() + QStringLiteral("/exports");
    const QString file = folder + QStringLiteral("/recipes.json");
    const QByteArray earlier("{\"format\": \"brewlio-recipes\", \"version\": 1, \"recipes\": []}\n");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFileBytes(file, earlier));
    f->desktop.saveAnswers << file;
    {
        // Optional so the folder is locked only for rows that ask for it. Leaving the block lifts
        // the limit first and unlocks the folder after it, both before the checks.
        std::optional<LockedFolder> locked;
        if (folderLocked) {
            locked.emplace(folder);
            // The row tests nothing unless the lock actually took hold.
            QVERIFY(locked->locked());
        }
        const FileSizeLimit fullDisk(diskRoom);
        f->action("FileExportRecipes")->trigger();
    }
    QCOMPARE(f->desktop.messages, QStringList{"The recipes could not be written to " + file + ": " + reason});
    QCOMPARE(fileBytes(file), earlier);
    // Only the earlier file may remain, with no leftover from an attempted write beside it.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"recipes.json"});
}

void FindExportTest::exportOverTheBookItselfIsRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("throughLink"); // the file is chosen by a link to it
    // The templates take the chosen path as %1 and the reason as %2.
    QTest::newRow("recipes") << "FileExportRecipes"
                             << "The recipes could not be written to %1: %2" << false;
    QTest::newRow("recipes, by a link") << "FileExportRecipes"
                                        << "The recipes could not be written to %1: %2" << true;
    QTest::newRow("recipe book") << "FileExportBook"
                                 << "The recipe book could not be written to %1: %2" << false;
}

// Put in the place of the book's file, the export would take every recipe with it, and the store
// could store no later change.
void FindExportTest::exportOverTheBookItselfIsRefused()
{
    QFETCH(QString, command);
    QFETCH(QString, message);
    QFETCH(bool, throughLink);
    // The store's own database file, offered as the export target.
    QString chosen = f->file();
    if (throughLink) {
        chosen = f->home.path() + QStringLiteral("/recipes.json");
        // On Unix QFile::link makes a symbolic link, so the refusal must see through the link to
        // the book it points at.
        QVERIFY(QFile::link(f->file(), chosen));
    }
    const QByteArray book = fileBytes(f->file());
    f->desktop.saveAnswers << chosen;
    f->action(command.toLatin1().constData())->trigger();
    // The message names the path the user chose, which for the link row is the link, not the book.
    QCOMPARE(f->desktop.messages, QStringList{message.arg(chosen, "it is the file of the recipe book itself.")});
    QCOMPARE(fileBytes(f->file()), book);
    // The store must still accept a write after the refused export, and the count of 4 is the
    // three seed recipes plus "Later".
    QVERIFY(f->store->add(Recipe{0, QStringLiteral("Alcoholic"), QStringLiteral("Later"), {}, {}, {}}));
    QCOMPARE(SqliteFixture::rows(f->file(), QStringLiteral("SELECT count(*) FROM Items")).value(0).value(0), 4);
}

void FindExportTest::importOfWhatIsNoFileSaysSo_data()
{
    QTest::addColumn<QString>("made"); // how the thing to import is made
    QTest::newRow("folder") << "mkdir";
    // A named pipe with no writer, and /dev/zero below, could block or never end if read as an
    // ordinary file.
    QTest::newRow("named pipe nobody writes to") << "mkfifo";
    QTest::newRow("device without end") << "/dev/zero";
}

void FindExportTest::importOfWhatIsNoFileSaysSo()
{
    QFETCH(QString, made);
    QString chosen = f->home.path() + QStringLiteral("/recipes.json");
    // Rows starting with '/' name an existing path; the others are commands run with the chosen
    // path as their argument.
    if (made.startsWith(QLatin1Char('/')))
        chosen = made;
    else
        QCOMPARE(QProcess::execute(made, {chosen}), 0);
    const QList<QVariantList> before = f->items();
    f->desktop.openAnswers << chosen;
    f->action("FileImportRecipes")->trigger();
    QCOMPARE(f->desktop.messages,
             QStringList{"The file could not be read: it is not a file of its own but a folder, a device or a pipe."});
    // A rejected path leaves the stored items as they were.
    QCOMPARE(f->items(), before);
}

// Creates the application object the widgets need and runs every private slot as a test.
QTEST_MAIN(FindExportTest)
#include "tst_findexport.moc"
