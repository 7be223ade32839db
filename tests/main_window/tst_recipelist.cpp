/*
 * Tests the main window's recipe list against SQLite files prepared per test. MainWindowFixture
 * starts the window over a SQL script. Each test drives the list, the category chooser and the
 * commands with clicks and keys, then compares listed() with fullRead(), a direct query of the
 * same file. Several tests change the file through SqliteFixture behind the window's back. They
 * check that the list reads rows in pages of RecipeListModel::FetchedRows as the view needs them,
 * that selection and scrolling hold across the window's own edits, and that a failed listing stays
 * silent.
 */
#include "mainwindowfixture.h"

#include "recipe_windows/recipeeditdialog.h"
#include "support/modaldriver.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>

// Each slot with a _data twin runs once per row the twin adds, taking that row's columns with
// QFETCH.
class RecipeListTest : public QObject
{
    Q_OBJECT

private slots:
    void listsExactlyTheChosenCategory_data();
    void listsExactlyTheChosenCategory();
    void refillReplacesEveryRow();
    void deleteFollowsTheSelection();
    void failedListingStaysEmptyAndSilent_data();
    void failedListingStaysEmptyAndSilent();
    void onlyTheNameIsShown();
    void windowReadsOnlyWhatItShows();
    void scrollingReachesTheLastRecipe_data();
    void scrollingReachesTheLastRecipe();
    void ownChangesChangeOneRow_data();
    void ownChangesChangeOneRow();
    void anotherProgramWhileHalfFetched_data();
    void anotherProgramWhileHalfFetched();
    void keysReadOnAtTheLastRowRead_data();
    void keysReadOnAtTheLastRowRead();
};

namespace {

// Builds the setup SQL from the fixture's CREATE for Items and one INSERT, so callers pass only
// the value tuples "(id, 'category', 'name'), ...".
QString recipes(const QString &values)
{
    return MainWindowFixture::createItemsTable() + QStringLiteral("; INSERT INTO Items(id, category, name) VALUES ")
        + values;
}

// Many recipes of the shown category, ids 10 apart, between as many of the other.
QString manyRecipes(int shown)
{
    // For shown = 2000 the recursive CTE counts i from 1 to 4000. Odd i are Non-Alcoholic with ids
    // 10, 30, ..., 39990 and names "Recipe 1", "Recipe 3", ...; even i are Alcoholic.
    return MainWindowFixture::createItemsTable()
        + QStringLiteral("; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                         "INSERT INTO Items(id, category, name) SELECT 10*i, CASE i % 2 WHEN 1 THEN 'Non-Alcoholic' "
                         "ELSE 'Alcoholic' END, 'Recipe ' || i FROM n")
              .arg(2 * shown);
}

// "name|id" of the shown category, as a full read of the list's query gives it.
QStringList fullRead(const MainWindowFixture &fixture)
{
    // Queries the file, not the window, for the chooser's current item data, ordered by id as the
    // list is. Joining name and id with '|' gives the form listed() returns, so a NULL name reads
    // as empty and gives "|5".
    QStringList rows;
    for (const QVariantList &row :
         SqliteFixture::rows(fixture.file(),
                             QStringLiteral("SELECT name, id FROM Items WHERE category='%1' ORDER BY id")
                                 .arg(fixture.categories()->currentData().toString())))
        rows << row[0].toString() + QLatin1Char('|') + row[1].toString();
    return rows;
}

// True when the last row the model has loaded, which need not be the table's last, lies wholly
// inside the viewport; callers read the list to its end first.
bool lastRowIsShown(const MainWindowFixture &fixture)
{
    const QTreeView *list = fixture.list();
    return list->viewport()->rect().contains(list->visualRect(list->model()->index(list->model()->rowCount() - 1, 0)));
}

} // namespace

void RecipeListTest::listsExactlyTheChosenCategory_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("nonAlcoholic");
    QTest::addColumn<QStringList>("alcoholic");
    // An empty table lists nothing in either category.
    QTest::newRow("empty table") << MainWindowFixture::createItemsTable() << QStringList() << QStringList();
    // Rows come in id order, not insertion or name order: Zabaione (2) before Americano (3).
    QTest::newRow("database order, not sorted")
        << recipes("(3, 'Non-Alcoholic', 'Americano'), (1, 'Alcoholic', 'Irish Coffee'),"
                   "(2, 'Non-Alcoholic', 'Zabaione'), (7, 'Alcoholic', 'Baileys Latte')")
        << QStringList{"Zabaione|2", "Americano|3"} << QStringList{"Irish Coffee|1", "Baileys Latte|7"};
    // The category must match exactly: different case, a trailing space, NULL or another word all
    // drop out, leaving only g (7).
    QTest::newRow("other categories, even by letter case only")
        << recipes("(1, 'alcoholic', 'a'), (2, 'ALCOHOLIC', 'b'), (3, 'Alcoholic ', 'c'),"
                   "(4, 'non-alcoholic', 'd'), (5, NULL, 'e'), (6, 'Tea', 'f'), (7, 'Alcoholic', 'g')")
        << QStringList() << QStringList{"g|7"};
    // An empty name and a NULL name both show as empty text before the '|'.
    QTest::newRow("empty and missing names")
        << recipes("(4, 'Alcoholic', ''), (5, 'Alcoholic', NULL)") << QStringList() << QStringList{"|4", "|5"};
    // Equal names stay separate rows, told apart by id.
    QTest::newRow("same names") << recipes("(1, 'Non-Alcoholic', 'Latte'), (2, 'Non-Alcoholic', 'Latte')")
                                << QStringList{"Latte|1", "Latte|2"} << QStringList();
    // Quotes, non-Latin text and a newline must come through unchanged; the SQL doubles the
    // apostrophe and builds the newline with char(10).
    const QString asStored = recipes("(1, 'Alcoholic', 'Grandma''s \"best\"'), (2, 'Alcoholic', 'Кофе ☕ 珈琲'),"
                                     "(3, 'Alcoholic', 'two' || char(10) || 'lines')");
    QTest::newRow("names as stored") << asStored << QStringList()
                                     << QStringList{"Grandma's \"best\"|1", "Кофе ☕ 珈琲|2", "two\nlines|3"};
    // 9007199254740993 is 2^53+1, which a double can't hold exactly, so the id has to pass as a
    // 64-bit integer; -3 sorts before it.
    QTest::newRow("ids beyond 2^53 and below 0")
        << recipes("(9007199254740993, 'Non-Alcoholic', 'big'), (-3, 'Non-Alcoholic', 'negative')")
        << QStringList{"negative|-3", "big|9007199254740993"} << QStringList();
}

void RecipeListTest::listsExactlyTheChosenCategory()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, nonAlcoholic);
    QFETCH(QStringList, alcoholic);
    MainWindowFixture fixture;
    // The window starts on chooser index 0, Non-Alcoholic, which expected[0] holds.
    QVERIFY(fixture.start(sql));
    QComboBox *chooser = fixture.categories();
    const QStringList expected[] = {nonAlcoholic, alcoholic};
    QCOMPARE(fixture.listed(), nonAlcoholic);
    QVERIFY(!fixture.button("Deletebtn")->isEnabled());
    // Visits Alcoholic (1) and then Non-Alcoholic (0), so both lists are checked after a switch;
    // expected[] is indexed by the chooser's index.
    for (int category : {1, 0}) {
        if (!fixture.listed().isEmpty())
            QVERIFY(fixture.clickRow(0)); // a selection that the switch must drop
        chooser->setCurrentIndex(category);
        QCOMPARE(fixture.listed(), expected[category]);
        // The switch clears the selection, and with it Delete.
        QCOMPARE(fixture.selectedRow(), -1);
        QVERIFY(!fixture.button("Deletebtn")->isEnabled());
    }
    // No step, empty categories included, may put up a message.
    QCOMPARE(fixture.desktop.messages, QStringList());
}

void RecipeListTest::refillReplacesEveryRow()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start(recipes("(1, 'Non-Alcoholic', 'Latte'), (2, 'Non-Alcoholic', 'Mocha')")));
    QVERIFY(fixture.clickRow(1));
    QVERIFY(fixture.button("Deletebtn")->isEnabled());
    // Two refills in a row must still give two rows, not four. They also drop the selection made
    // above.
    fixture.window->reloadRecipeList();
    fixture.window->reloadRecipeList();
    QCOMPARE(fixture.listed(), (QStringList{"Latte|1", "Mocha|2"}));
    QCOMPARE(fixture.selectedRow(), -1);
    QVERIFY(!fixture.button("Deletebtn")->isEnabled());

    // The list is a copy: another program's change shows at the next refill, not before.
    QVERIFY(SqliteFixture::exec(fixture.file(),
                                QStringLiteral("DELETE FROM Items WHERE id=1; INSERT INTO Items(id, category, name) "
                                               "VALUES (5, 'Non-Alcoholic', 'Cortado')")));
    // Another program's delete of Latte and insert of Cortado are not visible yet.
    QCOMPARE(fixture.listed(), (QStringList{"Latte|1", "Mocha|2"}));
    fixture.window->reloadRecipeList();
    // Cortado (5) comes after Mocha (2) in id order.
    QCOMPARE(fixture.listed(), (QStringList{"Mocha|2", "Cortado|5"}));
}

void RecipeListTest::deleteFollowsTheSelection()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start(recipes("(1, 'Non-Alcoholic', 'Latte'), (2, 'Non-Alcoholic', 'Mocha')")));
    QPushButton *deleteButton = fixture.button("Deletebtn");
    // Edit and View are enabled with or without a selection; only Delete follows it.
    const auto editAndViewStayEnabled
        = [&] { return fixture.button("Editbtn")->isEnabled() && fixture.button("Viewbtn")->isEnabled(); };
    QVERIFY(!deleteButton->isEnabled());
    QVERIFY(editAndViewStayEnabled());

    QVERIFY(fixture.clickRow(0));
    QCOMPARE(fixture.selectedRow(), 0);
    QVERIFY(deleteButton->isEnabled());
    // Ctrl-click on the selected row deselects it.
    QVERIFY(fixture.clickRow(0, Qt::ControlModifier));
    QCOMPARE(fixture.selectedRow(), -1);
    QVERIFY(!deleteButton->isEnabled());
    QVERIFY(editAndViewStayEnabled());

    // A double-click selects, and that is all it does.
    QTest::mouseDClick(fixture.list()->viewport(), Qt::LeftButton, {}, fixture.rowCentre(1));
    QCOMPARE(fixture.selectedRow(), 1);
    QVERIFY(deleteButton->isEnabled());
    QVERIFY(editAndViewStayEnabled());
    // No modal dialog is open and the rows are unchanged, so the double-click ran no command.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(fixture.listed(), (QStringList{"Latte|1", "Mocha|2"}));
    QCOMPARE(fixture.desktop.messages, QStringList());
}

void RecipeListTest::failedListingStaysEmptyAndSilent_data()
{
    QTest::addColumn<QString>("sql");
    // An empty script is the case of no database.
    QTest::newRow("no database") << QString();
    // Items exists but has no category, name or id column, so the list's query fails.
    QTest::newRow("Items without the listed columns")
        << QStringLiteral("CREATE TABLE Items(title TEXT); INSERT INTO Items VALUES('Latte')");
}

void RecipeListTest::failedListingStaysEmptyAndSilent()
{
    QFETCH(QString, sql);
    MainWindowFixture fixture;
    QVERIFY(fixture.start(sql));
    QCOMPARE(fixture.listed(), QStringList());
    // Switching category runs the failing query again; it too must list nothing, leave Delete off
    // and say nothing.
    fixture.categories()->setCurrentIndex(1);
    QCOMPARE(fixture.listed(), QStringList());
    QVERIFY(!fixture.button("Deletebtn")->isEnabled());
    QCOMPARE(fixture.desktop.messages, QStringList());
}

void RecipeListTest::onlyTheNameIsShown()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start(recipes("(7, 'Non-Alcoholic', 'Latte')")));
    const QTreeView *list = fixture.list();
    const QAbstractItemModel *model = list->model();
    QCOMPARE(model->columnCount(), 1);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Recipe Name"));
    QVERIFY(!list->header()->isHidden());
    // The single column fills the viewport's width.
    QCOMPARE(list->header()->sectionSize(0), list->viewport()->width());
    // The id goes with the row, for the commands, and is never shown.
    const QModelIndex latte = model->index(0, 0);
    QCOMPARE(latte.data().toString(), QStringLiteral("Latte"));
    // The accessible text is the name alone too.
    QCOMPARE(latte.data(Qt::AccessibleTextRole).toString(), QStringLiteral("Latte"));
    // IdRole gives the id as a 64-bit integer.
    QCOMPARE(latte.data(RecipeListModel::IdRole).toLongLong(), qint64(7));
}

void RecipeListTest::windowReadsOnlyWhatItShows()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start(manyRecipes(2000)));
    // The view may ask for a page more while it lays itself out.
    QVERIFY(fixture.model()->rowCount() <= 2 * RecipeListModel::FetchedRows);
    // What is loaded must be exactly the start of the full id-ordered read, with no row skipped or
    // out of order.
    QCOMPARE(fixture.listed(), fullRead(fixture).mid(0, fixture.model()->rowCount()));

    // Paging down reads on as the list ends; the other category's rows never come.
    QVERIFY(fixture.clickRow(0));
    // Forty pages down from the first row goes past the first two loads, so more pages must be
    // read as the list's end comes into view.
    for (int page = 0; page < 40; ++page)
        QTest::keyClick(fixture.list(), Qt::Key_PageDown);
    // The selection is past anything the start could load, and the model holds at least one row
    // beyond it.
    QVERIFY(fixture.selectedRow() > 2 * RecipeListModel::FetchedRows);
    QVERIFY(fixture.model()->rowCount() > fixture.selectedRow());
    // The Alcoholic rows between in id never appear, since the list still matches the
    // Non-Alcoholic read.
    QCOMPARE(fixture.listed(), fullRead(fixture).mid(0, fixture.model()->rowCount()));
    QVERIFY(fixture.button("Deletebtn")->isEnabled());
}

void RecipeListTest::scrollingReachesTheLastRecipe_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("End") << "End";
    QTest::newRow("Ctrl+End") << "Ctrl+End";
    QTest::newRow("scroll bar thumb dragged to the bottom") << "scroll bar";
}

void RecipeListTest::scrollingReachesTheLastRecipe()
{
    QFETCH(QString, how);
    MainWindowFixture fixture;
    QVERIFY(fixture.start(manyRecipes(2000)));
    // Another program takes the last recipe away before the list got there.
    QVERIFY(SqliteFixture::exec(fixture.file(), QStringLiteral("DELETE FROM Items WHERE id=39990")));
    // Deleting id 39990 leaves 1999 listed rows, so the last is row 1998.
    QVERIFY(fixture.clickRow(1));
    // Presses the slider, jumps it to the maximum and releases it, as a drag to the bottom would.
    if (how == QLatin1String("scroll bar")) {
        QScrollBar *bar = fixture.list()->verticalScrollBar();
        bar->setSliderDown(true);
        bar->setValue(bar->maximum());
        bar->setSliderDown(false);
    } else {
        QTest::keyClick(fixture.list(), Qt::Key_End,
                        how == QLatin1String("End") ? Qt::NoModifier : Qt::ControlModifier);
        // End and Ctrl+End both select row 1998, the last, reading every page on the way.
        QCOMPARE(fixture.selectedRow(), 1998);
    }
    QCOMPARE(fixture.listed(), fullRead(fixture));
    // 1999 is the 2000 shown recipes less the one another program deleted.
    QCOMPARE(fixture.model()->rowCount(), 1999);
    QVERIFY(lastRowIsShown(fixture));

    // The last recipe deleted from the end of the list: the row before it is the last one.
    QVERIFY(fixture.clickRow(1998));
    // Row 1998 is Recipe 3997 (id 39970); after its delete the last row is Recipe 3995 at 39950,
    // and the end must still be in view.
    QTest::mouseClick(fixture.button("Deletebtn"), Qt::LeftButton);
    QCOMPARE(fixture.desktop.messages, QStringList());
    QCOMPARE(fixture.listed(), fullRead(fixture));
    QCOMPARE(fixture.listed().last(), QStringLiteral("Recipe 3995|39950"));
    QCOMPARE(fixture.selectedRow(), -1);
    QVERIFY(!fixture.button("Deletebtn")->isEnabled());
    QVERIFY(lastRowIsShown(fixture));
}

void RecipeListTest::ownChangesChangeOneRow_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("name"); // typed in the edit dialog
    QTest::newRow("delete") << "delete" << QString();
    QTest::newRow("edit") << "edit"
                          << "Renamed";
    // An empty name makes the dialog driver change the category to Alcoholic instead of typing,
    // moving the recipe out of the shown list.
    QTest::newRow("edit into the other category") << "edit" << QString();
    QTest::newRow("add") << "add"
                         << "Added";
}

void RecipeListTest::ownChangesChangeOneRow()
{
    QFETCH(QString, change);
    QFETCH(QString, name);
    MainWindowFixture fixture;
    QVERIFY(fixture.start(manyRecipes(2000)));
    QScrollBar *bar = fixture.list()->verticalScrollBar();
    // Scrolls to mid-range, so the changed row is away from both ends and the list is only partly
    // read.
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    QVERIFY(scrolled > 0);
    // (5, 5) lies just inside the viewport's top-left corner, so this is three rows below the top
    // visible one; its id is kept for the Undo check.
    const int row = fixture.list()->indexAt({5, 5}).row() + 3;
    const qint64 id = fixture.model()->id(row);
    QVERIFY(fixture.clickRow(row));
    // Counts model resets: a one-row change must show up without a reset.
    QSignalSpy resets(fixture.model(), &QAbstractItemModel::modelReset);
    const int fetched = fixture.model()->rowCount();

    // Drives whatever RecipeEditDialog edit or add opens: it sets the name, or for an empty name
    // the category, then presses OK.
    ModalDriver<RecipeEditDialog> editor([&name](RecipeEditDialog &dialog) {
        if (name.isEmpty())
            child<QComboBox>(dialog, "CategoryPopup")->setCurrentText(QStringLiteral("Alcoholic"));
        else
            child<QLineEdit>(dialog, "NameField")->setText(name);
        child<QPushButton>(dialog, "OkButton")->click();
    });
    if (change == QLatin1String("delete"))
        fixture.window->deleteRecipe();
    else if (change == QLatin1String("edit"))
        fixture.window->editRecipe();
    else
        fixture.window->addRecipe();
    QCOMPARE(fixture.desktop.messages, QStringList());
    const QStringList after = fullRead(fixture);
    QCOMPARE(fixture.listed(), after.mid(0, fixture.model()->rowCount()));
    // One row changed, the rest of the list left unread, and the view where it was.
    QVERIFY(qAbs(fixture.model()->rowCount() - fetched) <= 1);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(bar->value(), scrolled);
    QCOMPARE(fixture.selectedRow(), -1);
    QVERIFY(!fixture.button("Deletebtn")->isEnabled());

    // Undo puts the row back, or takes it away, and selects the recipe in its place.
    fixture.action("EditUndo")->trigger();
    QCOMPARE(fixture.desktop.messages, QStringList());
    QCOMPARE(fixture.listed(), fullRead(fixture).mid(0, fixture.model()->rowCount()));
    QCOMPARE(resets.count(), 0);
    if (change != QLatin1String("add")) {
        // Undo of a delete or an edit selects the recipe again at its old row with its old id; an
        // undone add has no row to go back to.
        QCOMPARE(fixture.selectedRow(), row);
        QCOMPARE(fixture.window->selectedRecipeId(), id);
    }
    fixture.action("EditRedo")->trigger();
    QCOMPARE(fixture.desktop.messages, QStringList());
    QCOMPARE(resets.count(), name.isEmpty() && change == QLatin1String("edit") ? 1 : 0); // Redo shows its category
    QCOMPARE(fixture.listed(), fullRead(fixture).mid(0, fixture.model()->rowCount()));
}

void RecipeListTest::anotherProgramWhileHalfFetched_data()
{
    QTest::addColumn<QString>("theirs"); // %1: the selected recipe's id
    QTest::addColumn<QString>("move");
    // Five changes by another program, each made while only the first pages are loaded. Shown ids
    // are 20 apart, so %1-5 falls between the selected recipe and the one before it.
    const std::pair<const char *, const char *> changes[]{
        {"deletes the selected", "DELETE FROM Items WHERE id=%1"},
        {"deletes every row before the selected", "DELETE FROM Items WHERE id<%1"},
        {"renumbers every recipe", "UPDATE Items SET id=id+100000"},
        {"adds before the selected", "INSERT INTO Items(id,category,name) VALUES(%1-5,'Non-Alcoholic','Theirs')"},
        {"moves the selected away", "UPDATE Items SET category='Alcoholic' WHERE id=%1"},
    };
    // Each change is paired with five ways of moving on, 25 rows in all.
    for (const auto &[name, sql] : changes)
        for (const char *move :
             {"Page Down", "Down", "End", "scroll bar to the bottom", "scroll bar let go at the bottom"})
            QTest::addRow("%s, %s", name, move) << QString::fromLatin1(sql) << QString::fromLatin1(move);
}

void RecipeListTest::anotherProgramWhileHalfFetched()
{
    QFETCH(QString, theirs);
    QFETCH(QString, move);
    MainWindowFixture fixture;
    QVERIFY(fixture.start(manyRecipes(2000)));
    QTreeView *list = fixture.list();
    QVERIFY(fixture.clickRow(0));
    // Pages down until row 300 or later is selected, so several pages are loaded before the
    // change.
    while (fixture.selectedRow() < 300)
        QTest::keyClick(list, Qt::Key_PageDown);
    const qint64 selected = fixture.window->selectedRecipeId();
    QVERIFY(
        SqliteFixture::exec(fixture.file(), QString(theirs).replace(QLatin1String("%1"), QString::number(selected))));
    QScrollBar *bar = list->verticalScrollBar();
    if (move == QLatin1String("Page Down")) {
        for (int page = 0; page < 40; ++page)
            QTest::keyClick(list, Qt::Key_PageDown);
    } else if (move == QLatin1String("Down")) {
        // rowCount() is read again each pass, so the presses go on while fetching grows the list
        // and stop five past its end.
        for (int row = fixture.selectedRow(); row < fixture.model()->rowCount() + 5; ++row)
            QTest::keyClick(list, Qt::Key_Down);
    } else if (move == QLatin1String("End")) {
        QTest::keyClick(list, Qt::Key_End);
    } else {
        // Only the "let go" row presses the slider first; the other sets the value with the slider
        // up.
        const bool letGo = move.endsWith(QLatin1String("let go at the bottom"));
        bar->setSliderDown(letGo);
        bar->setValue(bar->maximum());
        bar->setSliderDown(false);
        // The selection stays with its recipe while it is listed; no other recipe takes its place.
        const qint64 now = fixture.window->selectedRecipeId();
        // row() below zero means the id is no longer loaded, and then no recipe may be selected,
        // so selectedRecipeId() is 0.
        QCOMPARE(now, fixture.model()->row(selected) < 0 ? 0 : selected);
        QCOMPARE(fixture.button("Deletebtn")->isEnabled(), now != 0);
    }
    // Whatever the change and the move, the loaded rows must be a gap-free start of the current
    // table, not a mix of old and new.
    QCOMPARE(fixture.listed(), fullRead(fixture).mid(0, fixture.model()->rowCount()));
    QVERIFY(fixture.model()->rowCount() > 0);
    // End then reads to the end, selects the last row and shows it.
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(fixture.listed(), fullRead(fixture));
    QCOMPARE(fixture.selectedRow(), fixture.model()->rowCount() - 1);
    QVERIFY(lastRowIsShown(fixture));
    QCOMPARE(fixture.desktop.messages, QStringList());
}

void RecipeListTest::keysReadOnAtTheLastRowRead_data()
{
    QTest::addColumn<bool>("locked"); // another program's lock refused the next page as the user paged down to it
    QTest::addColumn<QList<int>>("keys");
    QTest::newRow("refused, then Down") << true << QList<int>{Qt::Key_Down};
    QTest::newRow("refused, then Page Down") << true << QList<int>{Qt::Key_PageDown};
    QTest::newRow("refused, then End") << true << QList<int>{Qt::Key_End};
    // Delete leaves no row current, from which the view's End would go to the first row.
    QTest::newRow("Delete, then End") << false << QList<int>{Qt::Key_Delete, Qt::Key_End};
}

void RecipeListTest::keysReadOnAtTheLastRowRead()
{
    QFETCH(bool, locked);
    QFETCH(QList<int>, keys);
    MainWindowFixture fixture;
    QVERIFY(fixture.start(manyRecipes(2000)));
    QTreeView *list = fixture.list();
    QVERIFY(fixture.clickRow(0));
    {
        // The exclusive transaction lives only in this block, so the lock is held while Down
        // reaches the last loaded row and released before the keys under test.
        std::optional<SqliteFixture::OpenTransaction> lock;
        if (locked)
            QVERIFY(lock.emplace(fixture.file(), "BEGIN EXCLUSIVE").held());
        // Down to the last row read, which is the first page's last row while nothing refuses.
        while (fixture.selectedRow() < fixture.model()->rowCount() - 1
               && (locked || fixture.selectedRow() < RecipeListModel::FetchedRows - 1))
            QTest::keyClick(list, Qt::Key_Down);
    }
    // With the lock, Down stops only at the last loaded row; without it, at the first page's last
    // row. Either way row is at least FetchedRows-1.
    const int row = fixture.selectedRow();
    QVERIFY(row >= RecipeListModel::FetchedRows - 1);
    for (const int key : keys)
        QTest::keyClick(list, Qt::Key(key));
    QCOMPARE(fixture.desktop.messages, QStringList());
    // The keys must move past row. After Delete the list is one row shorter, so End must land at
    // row or later rather than at the first row.
    QVERIFY(fixture.selectedRow() > row - (keys.contains(Qt::Key_Delete) ? 1 : 0));
    QCOMPARE(fixture.listed(), fullRead(fixture).mid(0, fixture.model()->rowCount()));
    // The current index must be scrolled into view.
    QVERIFY(list->viewport()->rect().contains(list->visualRect(list->currentIndex())));
}

QTEST_MAIN(RecipeListTest)
#include "tst_recipelist.moc"
