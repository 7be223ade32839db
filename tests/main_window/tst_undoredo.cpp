/*
 * Drives the main window's Edit > Undo and Redo through Qt Test, over a database built from the
 * OddRecipes SQL plus, per case, SQL standing for another program's work. Each test builds its own
 * MainWindowFixture and makes an add, edit or delete through the window's slots, with the edit
 * dialog answered by a ModalDriver. It then compares every stored row, the menu captions and
 * enabled states, and the shown category and selection after Undo and Redo. The data functions
 * feed rows to their tests, and the helpers in the anonymous namespace share one fixture per test.
 * The cases cover an empty history, keyboard shortcuts, conflicts with another program including a
 * held read lock, and triggers that refuse a change.
 */
#include "mainwindowfixture.h"

#include "recipe_windows/recipeeditdialog.h"
#include "support/modaldriver.h"
#include "support/oddrecipes.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

// Edit > Undo and Redo in the main window, over a database another program filled.
class UndoRedoTest : public QObject
{
    Q_OBJECT

private slots:
    void nothingToUndoAtStart();
    void changeIsUndoneAndRedone_data();
    void changeIsUndoneAndRedone();
    void keyboardShortcutsUndoAndRedo();
    void undoAfterAnotherProgram_data();
    void undoAfterAnotherProgram();
    void refusedChangeLeavesTheHistory_data();
    void refusedChangeLeavesTheHistory();
};

namespace {

// The window operation a case makes; make() and refusedChangeLeavesTheHistory map each value to
// addRecipe, editRecipe or deleteRecipe.
enum class Change { Add, Edit, Delete };

// Every column of every row, with its type and bytes.
QList<QVariantList> exactRows(const MainWindowFixture &fixture)
{
    // Lists taken before and after each step are compared whole, so any column that comes back
    // different fails the comparison.
    return OddRecipes::otherRowsExactly(fixture.file(), 0);
}

// theirs: what another program did to the book before start-up.
bool startOnOddRecipes(MainWindowFixture &fixture, const QString &theirs = QString())
{
    // The extra SQL is appended after a ';' so it runs once the odd recipes exist; start-up counts
    // as good only if the window showed no message.
    return fixture.makeDatabase(OddRecipes::sql() + QLatin1Char(';') + theirs) && fixture.open()
        && fixture.desktop.messages.isEmpty();
}

void selectRecipe(MainWindowFixture &fixture, const QString &category, qint64 id)
{
    // The category is set first because the model lists only the category shown; row() is negative
    // for an id not listed there.
    fixture.categories()->setCurrentText(category);
    const int row = fixture.model()->row(id);
    // QVERIFY returns only from this helper, so callers check QTest::currentTestFailed()
    // afterwards.
    QVERIFY(row >= 0);
    fixture.clickRow(row);
}

// Makes the change through the window; the dialogs are answered with newName.
void make(MainWindowFixture &fixture, Change change, const QString &newName)
{
    // The dialog is answered with the same name and the Alcoholic category for both Add and Edit,
    // which is why a redone add or edit is expected under Alcoholic.
    ModalDriver<RecipeEditDialog> editor([&newName](RecipeEditDialog &dialog) {
        child<QLineEdit>(dialog, "NameField")->setText(newName);
        child<QComboBox>(dialog, "CategoryPopup")->setCurrentText(QStringLiteral("Alcoholic"));
        child<QPushButton>(dialog, "OkButton")->click();
    });
    switch (change) {
    case Change::Add: fixture.window->addRecipe(); break;
    case Change::Edit: fixture.window->editRecipe(); break;
    case Change::Delete: fixture.window->deleteRecipe(); break;
    }
    // met() must equal the number of dialogs expected: one for Add and Edit, none for Delete,
    // which opens no edit dialog.
    QCOMPARE(editor.met(), change == Change::Delete ? 0 : 1);
    QCOMPARE(fixture.desktop.messages, QStringList());
}

// "name|id" of each recipe a full read lists under the category shown, as the list shows them.
QStringList fullRead(const MainWindowFixture &fixture)
{
    QStringList rows;
    // Reads the file directly, not through the window; CAST turns numbers and blobs into the text
    // the list shows, and ORDER BY id gives a fixed order to compare with listed().
    for (const QVariantList &row : SqliteFixture::rows(fixture.file(),
                                                       QStringLiteral("SELECT CAST(name AS TEXT), id FROM Items WHERE "
                                                                      "category='%1' ORDER BY id")
                                                           .arg(fixture.categories()->currentText())))
        rows << row[0].toString() + QLatin1Char('|') + row[1].toString();
    return rows;
}

QString selectedName(const MainWindowFixture &fixture)
{
    const int row = fixture.selectedRow();
    // Empty when nothing is selected, so an expected empty name also matches a missing selection.
    return row < 0 ? QString() : fixture.model()->name(row);
}

} // namespace

void UndoRedoTest::nothingToUndoAtStart()
{
    MainWindowFixture fixture;
    QVERIFY(startOnOddRecipes(fixture));
    QAction *undo = fixture.action("EditUndo");
    QAction *redo = fixture.action("EditRedo");
    // Undo and Redo must be the first two items of the Edit menu, in that order.
    QCOMPARE(child<QMenu>(fixture.window->menuBar(), "EditMenu")->actions().mid(0, 2), (QList<QAction *>{undo, redo}));
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("Undo"));
    QCOMPARE(redo->text(), QStringLiteral("Redo"));
    // trigger() does nothing on a disabled action, so the next line sends triggered directly to
    // reach the slot with an empty history.
    undo->trigger();
    emit undo->triggered(); // as a shortcut would, were the item not disabled
    QCOMPARE(fixture.desktop.messages, QStringList());
}

void UndoRedoTest::changeIsUndoneAndRedone_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<qint64>("id"); // the recipe changed; the one added gets a new id
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shownName"); // the recipe selected after Undo
    QTest::addColumn<QString>("theirs");
    // The numbers, blobs and NULLs of these rows must come back as they were, not as texts.
    QTest::newRow("delete, numbers") << Change::Delete << qint64(2) << "Delete \"42\""
                                     << "42" << QString();
    QTest::newRow("delete, blobs") << Change::Delete << qint64(3) << "Delete \"Latte\""
                                   << "Latte" << QString();
    // The row at the largest qint64 id must come back with the same id.
    QTest::newRow("delete, largest id") << Change::Delete << Q_INT64_C(9223372036854775807) << "Delete \"Largest id\""
                                        << "Largest id" << QString();
    QTest::newRow("edit, numbers, other category") << Change::Edit << qint64(2) << "Edit \"Espresso\""
                                                   << "42" << QString();
    QTest::newRow("edit, NULLs") << Change::Edit << qint64(1) << "Edit \"Espresso\""
                                 << "" << QString();
    // Id 0 means nothing is selected first; the added recipe's id is not known in advance.
    QTest::newRow("add") << Change::Add << qint64(0) << "Add \"Espresso\""
                         << "" << QString();
    // A column the database computes is not one to write back.
    const QString generated = QStringLiteral("ALTER TABLE Items ADD COLUMN label AS (name || yield)");
    QTest::newRow("delete, generated column") << Change::Delete << qint64(2) << "Delete \"42\""
                                              << "42" << generated;
    QTest::newRow("edit, generated column") << Change::Edit << qint64(2) << "Edit \"Espresso\""
                                            << "42" << generated;
}

void UndoRedoTest::changeIsUndoneAndRedone()
{
    QFETCH(Change, change);
    QFETCH(qint64, id);
    QFETCH(QString, caption);
    QFETCH(QString, shownName);
    QFETCH(QString, theirs);
    MainWindowFixture fixture;
    QVERIFY(startOnOddRecipes(fixture, theirs));
    const QList<QVariantList> before = exactRows(fixture);
    // The category is picked by whether the id is listed under the category shown at start.
    if (id != 0)
        selectRecipe(fixture,
                     fixture.model()->row(id) >= 0 ? QStringLiteral("Non-Alcoholic") : QStringLiteral("Alcoholic"), id);
    // Stops here if selectRecipe failed, since its QVERIFY left only the helper.
    if (QTest::currentTestFailed())
        return;
    // Kept so that Undo can be checked for bringing this category back.
    const QString category = fixture.categories()->currentText();
    make(fixture, change, QStringLiteral("Espresso"));
    if (QTest::currentTestFailed())
        return;
    const QList<QVariantList> after = exactRows(fixture);
    // Proves the change reached the database before Undo is tried.
    QVERIFY(after != before);
    QAction *undo = fixture.action("EditUndo");
    QAction *redo = fixture.action("EditRedo");
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("Undo ") + caption);
    QVERIFY(!redo->isEnabled());
    // The list is left elsewhere, so Undo has to bring the recipe's category back.
    fixture.categories()->setCurrentIndex(1 - fixture.categories()->currentIndex());

    undo->trigger();
    QCOMPARE(fixture.desktop.messages, QStringList());
    QCOMPARE(exactRows(fixture), before);
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    QCOMPARE(redo->text(), QStringLiteral("Redo ") + caption);
    // An undone add has no earlier selection to restore.
    if (change != Change::Add) {
        QCOMPARE(fixture.categories()->currentText(), category);
        QCOMPARE(selectedName(fixture), shownName);
        QCOMPARE(fixture.window->selectedRecipeId(), id);
    }

    redo->trigger();
    QCOMPARE(fixture.desktop.messages, QStringList());
    QCOMPARE(exactRows(fixture), after);
    QCOMPARE(undo->text(), QStringLiteral("Undo ") + caption);
    QVERIFY(!redo->isEnabled());
    // A redone add or edit leaves the recipe named Espresso selected under Alcoholic; a redone
    // delete leaves nothing to select.
    if (change != Change::Delete) {
        QCOMPARE(fixture.categories()->currentText(), QStringLiteral("Alcoholic"));
        QCOMPARE(selectedName(fixture), QStringLiteral("Espresso"));
    }
}

void UndoRedoTest::keyboardShortcutsUndoAndRedo()
{
    MainWindowFixture fixture;
    QVERIFY(startOnOddRecipes(fixture));
    const QList<QVariantList> before = exactRows(fixture);
    selectRecipe(fixture, QStringLiteral("Alcoholic"), 5);
    fixture.window->deleteRecipe();
    const QList<QVariantList> after = exactRows(fixture);
    QCOMPARE(after.size(), before.size() - 1);
    // Key clicks reach the shortcuts only once the window is active, so the test waits for that.
    QApplication::setActiveWindow(fixture.window.get());
    QVERIFY(QTest::qWaitForWindowActive(fixture.window.get()));

    // Ctrl+Z undoes the delete and Ctrl+Shift+Z redoes it.
    QTest::keyClick(fixture.window.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(exactRows(fixture), before);
    QTest::keyClick(fixture.window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(exactRows(fixture), after);
    QCOMPARE(fixture.desktop.messages, QStringList());
}

void UndoRedoTest::undoAfterAnotherProgram_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("theirs"); // what another program did after the change; empty: it locks
    QTest::addColumn<QString>("message");
    // %1 is filled with the name the conflicting recipe had when the change was made.
    const QString conflict = QStringLiteral("\"%1\" was changed or deleted by another program meanwhile. "
                                            "Nothing was changed.");
    QTest::newRow("delete, id taken") << Change::Delete
                                      << "INSERT INTO Items(id, category, name) VALUES(5, 'Alcoholic', 'Theirs')"
                                      << conflict.arg(QStringLiteral("☕🍹 Café \u202Eolleh"));
    QTest::newRow("edit, changed") << Change::Edit << "UPDATE Items SET yield='3' WHERE id=5"
                                   << conflict.arg(QStringLiteral("☕🍹 Café \u202Eolleh"));
    QTest::newRow("edit, deleted") << Change::Edit << "DELETE FROM Items WHERE id=5"
                                   << conflict.arg(QStringLiteral("☕🍹 Café \u202Eolleh"));
    QTest::newRow("add, changed") << Change::Add << "UPDATE Items SET preparation='Theirs' WHERE name='Espresso'"
                                  << conflict.arg(QStringLiteral("Espresso"));
    // An empty theirs makes the test hold a read lock instead of running SQL, so Undo cannot
    // write.
    QTest::newRow("locked") << Change::Delete << QString()
                            << QStringLiteral("The change could not be undone: database is locked");
}

// Undo says why it cannot, changes nothing, and stays offered.
void UndoRedoTest::undoAfterAnotherProgram()
{
    QFETCH(Change, change);
    QFETCH(QString, theirs);
    QFETCH(QString, message);
    MainWindowFixture fixture;
    QVERIFY(startOnOddRecipes(fixture));
    selectRecipe(fixture, QStringLiteral("Alcoholic"), 5);
    make(fixture, change, QStringLiteral("Espresso"));
    if (QTest::currentTestFailed())
        return;
    // The lock lives only across the Undo attempt and is released right after the message check.
    std::unique_ptr<SqliteFixture::ReadLock> lock;
    if (theirs.isEmpty())
        lock = std::make_unique<SqliteFixture::ReadLock>(fixture.file());
    else
        QVERIFY(SqliteFixture::exec(fixture.file(), theirs));
    // Taken after the other program's work, so matching it later proves Undo wrote nothing.
    const QList<QVariantList> before = exactRows(fixture);
    // The caption must be unchanged after the refused Undo, showing the change stays offered.
    const QString caption = fixture.action("EditUndo")->text();

    fixture.action("EditUndo")->trigger();
    QCOMPARE(fixture.desktop.messages, QStringList{message});
    lock.reset();
    QCOMPARE(exactRows(fixture), before);
    QCOMPARE(fixture.action("EditUndo")->text(), caption);
    QVERIFY(fixture.action("EditUndo")->isEnabled());
    QVERIFY(!fixture.action("EditRedo")->isEnabled());
    // What the other program did to the recipe is what the list shows now.
    QCOMPARE(fixture.listed(), fullRead(fixture));
}

void UndoRedoTest::refusedChangeLeavesTheHistory_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("add") << Change::Add << "Error adding new recipe to database: refused";
    QTest::newRow("edit") << Change::Edit << "The recipe could not be edited: refused";
    QTest::newRow("delete") << Change::Delete << "The recipe could not be deleted: refused";
}

// Told once, and never in the history: what Undo and Redo offered before is offered still.
void UndoRedoTest::refusedChangeLeavesTheHistory()
{
    QFETCH(Change, change);
    QFETCH(QString, message);
    MainWindowFixture fixture;
    // Body shared by three triggers: RAISE(ABORT, 'refused') fails the statement, and the window's
    // messages end with its text.
    const QString refuse = QStringLiteral("BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // NoAdd and NoEdit refuse any row ending up named Refused; NoDelete refuses deleting the row
    // named Kept.
    QVERIFY(fixture.start(
        MainWindowFixture::createItemsTable()
        + QStringLiteral(";INSERT INTO Items(id, category, name) VALUES (1, 'Alcoholic', 'Zombie'), "
                         "(2, 'Alcoholic', 'Kept');")
        + QStringLiteral("CREATE TRIGGER NoAdd BEFORE INSERT ON Items WHEN NEW.name='Refused' ") + refuse
        + QStringLiteral("CREATE TRIGGER NoEdit BEFORE UPDATE ON Items WHEN NEW.name='Refused' ") + refuse
        + QStringLiteral("CREATE TRIGGER NoDelete BEFORE DELETE ON Items WHEN OLD.name='Kept' ") + refuse));
    QAction *undo = fixture.action("EditUndo");
    QAction *redo = fixture.action("EditRedo");
    selectRecipe(fixture, QStringLiteral("Alcoholic"), 1);
    // Builds a history first: delete Zombie, then undo it, so Undo is off and Redo offers that
    // delete.
    make(fixture, Change::Delete, QString());
    undo->trigger();
    QCOMPARE(redo->text(), QStringLiteral("Redo Delete \"Zombie\""));

    selectRecipe(fixture, QStringLiteral("Alcoholic"), 2);
    // If OK leaves the dialog open after the refusal, it is rejected so the modal loop ends.
    ModalDriver<RecipeEditDialog> editor([](RecipeEditDialog &dialog) {
        child<QLineEdit>(dialog, "NameField")->setText(QStringLiteral("Refused"));
        child<QPushButton>(dialog, "OkButton")->click();
        if (dialog.isVisible())
            dialog.reject();
    });
    // With Kept selected, Delete hits NoDelete, while Add and Edit hit the trigger for the name
    // Refused.
    switch (change) {
    case Change::Add: fixture.window->addRecipe(); break;
    case Change::Edit: fixture.window->editRecipe(); break;
    case Change::Delete: fixture.window->deleteRecipe(); break;
    }

    // Exactly one message: the refusal is told once.
    QCOMPARE(fixture.desktop.messages, QStringList{message});
    QVERIFY(!undo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("Undo"));
    QVERIFY(redo->isEnabled());
    QCOMPARE(redo->text(), QStringLiteral("Redo Delete \"Zombie\""));
    redo->trigger();
    // Redo still works, and Kept survives with its name unchanged, as the only row listed.
    QCOMPARE(fixture.listed(), QStringList{QStringLiteral("Kept|2")});
}

// Builds the application object the window needs and runs every private slot, each data function
// feeding its test.
QTEST_MAIN(UndoRedoTest)
#include "tst_undoredo.moc"
