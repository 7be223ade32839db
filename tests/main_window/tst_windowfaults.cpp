/*
 * Runs the main window over SQLite files that another program made or holds: a write lock kept by
 * a separate helper process, a file SQLite will only read, bytes that are no database, and recipes
 * and Items tables from OddRecipes or written inline. Commands are driven as a user would drive
 * them, by clicking buttons or triggering actions. ModalDriver instances answer and count the edit
 * and view dialogs that open. The tests then check the recorded messages and the file itself,
 * often column by column through typeof() and hex(). This shows that failures left the bytes alone
 * and that successes touched only the chosen recipe's chosen field.
 */
#include "mainwindowfixture.h"

#include "platform/desktop/exacttextarea.h"
#include "recipe_windows/recipeeditdialog.h"
#include "recipe_windows/recipeviewdialog.h"
#include "support/editdialog.h"
#include "support/filebytes.h"
#include "support/modaldriver.h"
#include "support/oddrecipes.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

// What the main window survives: another program's lock, a database it may not write or that
// is no database at all, and contents and tables that another program made.
class WindowFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void addGivesUpOnALongLock();
    void fileNotOursStaysUnchanged_data();
    void fileNotOursStaysUnchanged();
    void notConnectedCommandsAskNothing_data();
    void notConnectedCommandsAskNothing();
    void oddRecipesAreListedByExactCategory();
    void oddRecipeViewedSavedAndEdited_data();
    void oddRecipeViewedSavedAndEdited();
    void oddItemsTableEditsAndDeletesTheChosenRecipe_data();
    void oddItemsTableEditsAndDeletesTheChosenRecipe();
};

namespace {

// Presses the button; an edit dialog it opens gets the name Mocha and OK. How many opened.
int pressAndConfirm(QPushButton *button)
{
    // Answers every edit dialog the click opens with the name Mocha and OK; met() counts them, so
    // 0 shows the command stopped before opening one.
    ModalDriver<RecipeEditDialog> driver([](RecipeEditDialog &dialog) {
        child<QLineEdit>(dialog, "NameField")->setText(QStringLiteral("Mocha"));
        leave(dialog, Ending::Ok);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    return driver.met();
}

// The main window started over a file that another program left at the database's place.
bool startOver(MainWindowFixture &fixture, const QByteArray &content)
{
    // The folder must exist before the bytes are written, and the window is opened only if the
    // write succeeded.
    fixture.home.makeDatabaseFolder();
    return writeFileBytes(fixture.file(), content) && fixture.open();
}

// The bytes of an SQLite file with one recipe that SQLite will only read.
QByteArray readOnlyDatabase()
{
    // The file lives in a temporary folder that is removed when the function returns, so its bytes
    // are read first; empty bytes come back if it could not be built.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("coffee.rsd"));
    if (!SqliteFixture::exec(file,
                             MainWindowFixture::createItemsTable()
                                 + QStringLiteral("; INSERT INTO Items(category, name) "
                                                  "VALUES('Non-Alcoholic', 'Latte')")))
        return {};
    SqliteFixture::makeReadOnly(file);
    return fileBytes(file);
}

QString listRow(const QStringList &texts, qint64 id)
{
    // Name and id in the list's name|id form; texts[3] holds the name.
    return texts[3] + QLatin1Char('|') + QString::number(id);
}

// Type and bytes of each column of one row.
QList<QVariantList> rowExactly(const QString &file, qint64 id)
{
    QStringList columns;
    // Each column yields two values, its type and then its bytes as uppercase hex. So date sits at
    // 0 and 1, and the nth column after it at 2n and 2n+1.
    for (const QString &column : QStringList{QStringLiteral("date")} + OddRecipes::Columns)
        columns << QStringLiteral("typeof(%1), hex(%1)").arg(column);
    // The id is spliced into the SQL as digits; the result holds one row when that id exists.
    return SqliteFixture::rows(
        file, QStringLiteral("SELECT %1 FROM Items WHERE id=%2").arg(columns.join(QLatin1Char(','))).arg(id));
}

} // namespace

void WindowFaultsTest::addGivesUpOnALongLock()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    QProcess holder;
    // Held until we release it, well past the busy timeout.
    holder.start(QStringLiteral(FAULTDRIVER), {QStringLiteral("hold"), fixture.file(), QStringLiteral("600000")});
    // Waits, 30 seconds at a time, until the helper reports a whole line, so the lock is held
    // before New is pressed.
    while (!holder.canReadLine())
        QVERIFY(holder.waitForReadyRead(30000));
    QCOMPARE(holder.readLine(), QByteArray("locked\n"));

    // The edit dialog still opens and is answered; only the write that follows meets the lock.
    QCOMPARE(pressAndConfirm(fixture.button("Newbtn")), 1);
    QCOMPARE(fixture.desktop.messages,
             QStringList{QStringLiteral("Error adding new recipe to database: database is locked")});
    // Nothing is listed: the failed add put no Mocha row into the list.
    QCOMPARE(fixture.listed(), QStringList());

    // Lets the helper release its lock and finish; exit code 0 is its own report of success.
    holder.write("release\n");
    QVERIFY(holder.waitForFinished());
    QCOMPARE(holder.exitCode(), 0);
    QCOMPARE(SqliteFixture::integrityCheck(fixture.file()), QStringLiteral("ok"));
    const auto stored = SqliteFixture::rows(fixture.file(), QStringLiteral("SELECT name FROM Items"));
    // The helper's single row is all the table holds, so the window's add left no trace once the
    // lock was gone.
    QCOMPARE(stored, QList<QVariantList>{{QStringLiteral("Written by another program")}});
}

void WindowFaultsTest::fileNotOursStaysUnchanged_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("button");
    // How many edit dialogs the press should open: a read-only file still opens them for New and
    // Edit and fails at the write, Delete opens none, and a file that is no database stops both
    // commands before asking.
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<QString>("message");
    // Built once and shared by the three read-only rows.
    const QByteArray readOnly = readOnlyDatabase();
    const QString refused = QStringLiteral(": attempt to write a readonly database");
    QTest::newRow("read-only, New") << readOnly << "Newbtn" << 1 << "Error adding new recipe to database" + refused;
    QTest::newRow("read-only, Edit") << readOnly << "Editbtn" << 1 << "The recipe could not be edited" + refused;
    QTest::newRow("read-only, Delete") << readOnly << "Deletebtn" << 0 << "The recipe could not be deleted" + refused;
    const QByteArray notSqlite("Latte;Milk;Steam\n");
    QTest::newRow("not SQLite, New") << notSqlite << "Newbtn" << 0 << "Could not connect";
    QTest::newRow("not SQLite, Edit") << notSqlite << "Editbtn" << 0 << "Could not connect";
}

void WindowFaultsTest::fileNotOursStaysUnchanged()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, button);
    QFETCH(int, dialogs);
    QFETCH(QString, message);
    MainWindowFixture fixture;
    QVERIFY(startOver(fixture, content));
    // Only the read-only database lists a recipe to select; the text file lists nothing.
    if (!fixture.listed().isEmpty())
        QVERIFY(fixture.clickRow(0));

    QCOMPARE(pressAndConfirm(fixture.button(qPrintable(button))), dialogs);
    QCOMPARE(fixture.desktop.messages, QStringList{message});
    QCOMPARE(fileBytes(fixture.file()), content);
    QVERIFY(!QFile::exists(fixture.file() + QStringLiteral("-journal")));
}

void WindowFaultsTest::notConnectedCommandsAskNothing_data()
{
    QTest::addColumn<QString>("control"); // a menu item's or a button's name
    for (const char *control : {"Newbtn", "Editbtn", "Viewbtn", "EditFind", "FileExportRecipes", "FileImportRecipes",
                                "FileExportBook", "FileRestore"})
        QTest::newRow(control) << QString::fromLatin1(control);
}

// Each command says "Could not connect" before it asks the user for anything, and touches nothing.
void WindowFaultsTest::notConnectedCommandsAskNothing()
{
    QFETCH(QString, control);
    MainWindowFixture fixture;
    QVERIFY(fixture.start(QString()));
    QVERIFY(!fixture.store);
    // Answers are queued for a save and an open dialog, so a command that asked anyway would get a
    // path and could write out in the home folder; the checks below find neither a question nor a
    // file.
    fixture.desktop.saveAnswers = {QDir(fixture.home.path()).filePath(QStringLiteral("out"))};
    fixture.desktop.openAnswers = {QDir(fixture.home.path()).filePath(QStringLiteral("in.json"))};
    // Rejects and counts any other dialog, so one that opened would not block the test.
    ModalDriver<QDialog> dialogs([](QDialog &dialog) { dialog.reject(); });

    // Menu items are actions and are triggered; the rest are buttons and are clicked.
    if (auto *action = fixture.window->findChild<QAction *>(control))
        action->trigger();
    else
        QTest::mouseClick(fixture.window->findChild<QPushButton *>(control), Qt::LeftButton);

    QCOMPARE(fixture.desktop.messages, QStringList{QStringLiteral("Could not connect")});
    QCOMPARE(dialogs.met(), 0);
    // No recorded filters means neither file dialog was asked for.
    QCOMPARE(fixture.desktop.saveFilters.size() + fixture.desktop.openFilters.size(), 0);
    const auto *find = fixture.window->findChild<QWidget *>(QStringLiteral("findWindow"));
    // The find window, if it exists at all, must not have been shown.
    QVERIFY(!find || !find->isVisible());
    QCOMPARE(QDir(fixture.home.path()).entryList({QStringLiteral("out*")}), QStringList());
}

void WindowFaultsTest::oddRecipesAreListedByExactCategory()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start(OddRecipes::sql()));
    for (const QString &category : {QStringLiteral("Non-Alcoholic"), QStringLiteral("Alcoholic")}) {
        fixture.categories()->setCurrentText(category);
        QStringList expected;
        for (const OddRecipes::Recipe &recipe : OddRecipes::recipes()) {
            // Exact comparison: a recipe whose category text differs in any way is expected in
            // neither list.
            if (recipe.texts[0] == category)
                expected << listRow(recipe.texts, recipe.id);
        }
        QStringList listed = fixture.listed();
        // Both sides are sorted, because the list's order is not under test.
        listed.sort();
        expected.sort();
        QCOMPARE(listed, expected);
    }
}

void WindowFaultsTest::oddRecipeViewedSavedAndEdited_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QStringList>("texts");
    for (const OddRecipes::Recipe &recipe : OddRecipes::recipes()) {
        // Only recipes in these two categories get a row, because only they appear in the lists
        // that the test above reads.
        if (recipe.texts[0] == QLatin1String("Non-Alcoholic") || recipe.texts[0] == QLatin1String("Alcoholic"))
            QTest::newRow(recipe.tag) << recipe.id << recipe.texts;
    }
}

// Through the list: View shows the recipe as read and saves it as text; Edit shows it, and OK
// after a changed name writes only the name, leaving the other fields and every other row exactly
// as another program wrote them, types included.
void WindowFaultsTest::oddRecipeViewedSavedAndEdited()
{
    QFETCH(qint64, id);
    QFETCH(QStringList, texts); // category, preparation, ingredients, name, yield
    MainWindowFixture fixture;
    QVERIFY(fixture.start(OddRecipes::sql()));
    // Choosing the category first brings the recipe into the list.
    fixture.categories()->setCurrentText(texts[0]);
    QVERIFY(fixture.clickListed(listRow(texts, id)));
    // Exact snapshots of every other row and of this one, taken before View and Edit run.
    const QList<QVariantList> others = OddRecipes::otherRowsExactly(fixture.file(), id);
    const QList<QVariantList> before = rowExactly(fixture.file(), id);

    QTemporaryDir saveFolder;
    const QString saved = saveFolder.filePath(QStringLiteral("recipe.txt"));
    fixture.desktop.saveAnswers << saved;
    QStringList viewed;
    ModalDriver<RecipeViewDialog> viewer([&viewed](RecipeViewDialog &view) {
        viewed = QStringList{child<QLineEdit>(view, "NameField")->text(), child<QLineEdit>(view, "YieldField")->text(),
                             child<ExactTextArea>(view, "IngredientsField")->text(),
                             child<ExactTextArea>(view, "preparationField")->text()};
        // PushButton1 is pressed while a save answer is queued; the file at that answer is checked
        // below.
        child<QPushButton>(view, "PushButton1")->click();
        child<QPushButton>(view, "OkButton")->click();
    });
    QTest::mouseClick(fixture.button("Viewbtn"), Qt::LeftButton);
    QCOMPARE(viewer.met(), 1);
    // The window shows name, yield, ingredients and preparation, so texts is picked in that order.
    QCOMPARE(viewed, (QStringList{texts[3], texts[4], texts[2], texts[1]}));
    const QByteArray text = fileBytes(saved);
    // Only the ends are checked: the saved text must begin with the name and end with the
    // preparation, whatever lies between.
    QVERIFY(text.startsWith(texts[3].toUtf8()));
    QVERIFY(text.endsWith(texts[1].toUtf8()));

    QStringList shown;
    ModalDriver<RecipeEditDialog> editor([&shown](RecipeEditDialog &dialog) {
        const Recipe recipe = dialog.recipe();
        // Read from the dialog's own recipe, in the same order as texts, so it can be compared
        // whole.
        shown = QStringList{recipe.category, recipe.preparation, recipe.ingredients, recipe.name, recipe.yield};
        child<QLineEdit>(dialog, "NameField")->setText(recipe.name + QStringLiteral(" (edited)"));
        leave(dialog, Ending::Ok);
    });
    QTest::mouseClick(fixture.button("Editbtn"), Qt::LeftButton);
    QCOMPARE(editor.met(), 1);
    QCOMPARE(shown, texts);
    QCOMPARE(fixture.desktop.messages, QStringList());
    QStringList edited = texts;
    edited[3] += QStringLiteral(" (edited)");
    // The expected row is the one from before, with only the name's type and hex replaced.
    QList<QVariantList> after = before;
    // Index 8 is the type of the fourth column after date: 2 × (1 + 3) = 8, and index 9 is its
    // hex.
    after[0][8] = QStringLiteral("text"); // name: the fourth of the five after date
    // hex() gives uppercase digits of the UTF-8 bytes, matched here by toHex().toUpper(); the
    // edited name must be stored as text whatever type it had before.
    after[0][9] = QString::fromLatin1(edited[3].toUtf8().toHex().toUpper());
    QCOMPARE(rowExactly(fixture.file(), id), after);
    QCOMPARE(OddRecipes::otherRowsExactly(fixture.file(), id), others);
    QVERIFY(fixture.listed().contains(listRow(edited, id)));
    QCOMPARE(SqliteFixture::integrityCheck(fixture.file()), QStringLiteral("ok"));
}

void WindowFaultsTest::oddItemsTableEditsAndDeletesTheChosenRecipe_data()
{
    // Three recipes, the chosen one with id 2, in tables where anything that is not the column id
    // would point at another recipe or none.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("deleting"); // false: renaming
    // Here rowid names an ordinary column, which shadows SQLite's rowid, and id is the real key.
    // Its values point away from each row: Chosen, id 2, holds 3, while First and Last both hold
    // 2, so a lookup of rowid 2 would hit those two rows and not Chosen.
    const QString ownRowid = QStringLiteral(
        "CREATE TABLE Items(id INTEGER PRIMARY KEY, date DATE, category TEXT, name TEXT, preparation TEXT,"
        " ingredients TEXT, yield TEXT, rowid INTEGER);"
        "INSERT INTO Items(id, category, name, rowid) VALUES (1, 'Non-Alcoholic', 'First', 2),"
        " (2, 'Non-Alcoholic', 'Chosen', 3), (3, 'Non-Alcoholic', 'Last', 2)");
    // Written through by triggers, as the program that made the view intends; a view has no rowid.
    const QString view = QStringLiteral(
        "CREATE TABLE Stock(n INTEGER PRIMARY KEY, recipe INTEGER UNIQUE, category TEXT, name TEXT, yield TEXT,"
        " ingredients TEXT, preparation TEXT);"
        "INSERT INTO Stock(n, recipe, category, name) VALUES (1, 3, 'Non-Alcoholic', 'Last'),"
        " (2, 1, 'Non-Alcoholic', 'First'), (3, 2, 'Non-Alcoholic', 'Chosen');"
        "CREATE VIEW Items AS SELECT recipe AS id, NULL AS date, category, name, preparation, ingredients, yield"
        " FROM Stock;"
        "CREATE TRIGGER ItemsUpdate INSTEAD OF UPDATE ON Items BEGIN UPDATE Stock SET category=NEW.category,"
        " name=NEW.name, yield=NEW.yield, ingredients=NEW.ingredients, preparation=NEW.preparation"
        " WHERE recipe=OLD.id; END;"
        "CREATE TRIGGER ItemsDelete INSTEAD OF DELETE ON Items BEGIN DELETE FROM Stock WHERE recipe=OLD.id; END");
    QTest::newRow("own rowid column, Edit") << ownRowid << false;
    QTest::newRow("own rowid column, Delete") << ownRowid << true;
    QTest::newRow("view, Edit") << view << false;
    QTest::newRow("view, Delete") << view << true;
}

void WindowFaultsTest::oddItemsTableEditsAndDeletesTheChosenRecipe()
{
    QFETCH(QString, sql);
    QFETCH(bool, deleting);
    MainWindowFixture fixture;
    QVERIFY(fixture.start(sql));
    QVERIFY(fixture.clickListed(QStringLiteral("Chosen|2")));
    auto expected = fixture.items();
    // Three rows; index 1 is Chosen, id 2, between First and Last.
    QCOMPARE(expected.size(), 3);

    if (deleting) {
        // Delete is pressed without any dialog being answered.
        QTest::mouseClick(fixture.button("Deletebtn"), Qt::LeftButton);
        expected.removeAt(1);
    } else {
        QCOMPARE(pressAndConfirm(fixture.button("Editbtn")), 1);
        // Index 3 of the row is the name, which the edit sets to Mocha.
        expected[1][3] = QStringLiteral("Mocha");
    }
    QCOMPARE(fixture.desktop.messages, QStringList());
    QCOMPARE(fixture.items(), expected);
    QStringList listed = fixture.listed();
    listed.sort();
    QCOMPARE(listed, deleting ? QStringList({"First|1", "Last|3"}) : QStringList({"First|1", "Last|3", "Mocha|2"}));
    // The file must stay sound after writes through the shadowing column or through the view's
    // triggers.
    QCOMPARE(SqliteFixture::integrityCheck(fixture.file()), QStringLiteral("ok"));
}

QTEST_MAIN(WindowFaultsTest)
#include "tst_windowfaults.moc"
