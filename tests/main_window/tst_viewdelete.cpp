/*
 * Tests the main window's View and Delete commands against an SQLite file that MainWindowFixture
 * builds fresh for each test. Rows go in as literal SQL through addRecipe. The window is then
 * opened and a list row, written as name|id, is clicked. A ModalDriver answers the modal view
 * window: it reads the fields and closes the window. The tests then compare the fields shown, the
 * messages the fixture recorded, the stored rows, the listed rows and the selection, so that
 * neither command changes anything it should not. Ids sit next to neighbours exactly one apart, so
 * an id that was rounded or mixed up would land on a different recipe.
 */
#include "mainwindowfixture.h"

#include "platform/desktop/exacttextarea.h"
#include "recipe_windows/recipeviewdialog.h"
#include "support/filebytes.h"
#include "support/modaldriver.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

// The main window's View and Delete, on a recipe database made for each test.
class ViewDeleteTest : public QObject
{
    Q_OBJECT

private slots:
    void viewShowsTheStoredRecipe_data();
    void viewShowsTheStoredRecipe();
    void viewingTwiceStartsEmpty();
    void savedTextNeverTakesTheBooksPlace_data();
    void savedTextNeverTakesTheBooksPlace();
    void otherProgramsCanWriteWhileViewing();
    void recipeThatCannotBeFound_data();
    void recipeThatCannotBeFound();
    void deleteSelectedRecipe_data();
    void deleteSelectedRecipe();
};

namespace {

constexpr qint64 BigId = 9007199254740993; // 2^53 + 1: a double would make it 2^53

// For a ModalDriver: reads the view window's name, yield, ingredients and preparation into
// shown, does what the test wants there, then leaves it through "Close".
std::function<void(RecipeViewDialog &)> readAndClose(QStringList &shown,
                                                     const std::function<void(RecipeViewDialog &)> &whileOpen = {})
{
    // Captures shown by reference and whileOpen by copy, so the returned function must run while
    // the caller's list still exists; in this file it runs inside view() or a driver in the same
    // test.
    return [&shown, whileOpen](RecipeViewDialog &view) {
        // The fields are read before whileOpen runs, so what a test does in the window cannot
        // change what is reported as shown; the order matches addRecipe's fields.
        shown = QStringList{child<QLineEdit>(view, "NameField")->text(), child<QLineEdit>(view, "YieldField")->text(),
                            child<ExactTextArea>(view, "IngredientsField")->text(),
                            child<ExactTextArea>(view, "preparationField")->text()};
        if (whileOpen)
            whileOpen(view);
        child<QPushButton>(view, "OkButton")->click();
    };
}

// Selects the listed recipe and presses View; how many view windows opened.
int view(MainWindowFixture &fixture, const QString &nameAndId, const std::function<void(RecipeViewDialog &)> &act)
{
    // -1 tells a row that could not be selected apart from 0, which is a click on View that opened
    // no window; the tests expect exactly 1.
    if (!fixture.clickListed(nameAndId))
        return -1;
    // Created before the click, so it is in place when the view window opens during that click.
    ModalDriver<RecipeViewDialog> driver(act);
    QTest::mouseClick(fixture.button("Viewbtn"), Qt::LeftButton);
    return driver.met();
}

// Quotes a value as an SQL string literal by doubling each apostrophe: Stir\rServe 'hot' becomes
// 'Stir\rServe ''hot'''. A null QString becomes the bare keyword NULL, while an empty one becomes
// '', so the two stay apart in the table.
QString sqlText(const QString &value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    return QLatin1Char('\'') + QString(value).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// fields: name, yield, ingredients, preparation; a null text is stored as NULL.
bool addRecipe(const QString &file, qint64 id, const QStringList &fields,
               const QString &category = QStringLiteral("Non-Alcoholic"))
{
    // fields needs at least four entries. The id is written by QString::arg straight from the
    // qint64, digit for digit, so 9007199254740993 reaches SQLite unrounded. Returns whether the
    // statement ran.
    return SqliteFixture::exec(
        file,
        QStringLiteral("INSERT INTO Items(id, date, category, name, yield, ingredients, "
                       "preparation) VALUES(%1, '2024-01-01', %2, %3, %4, %5, %6)")
            .arg(id)
            .arg(sqlText(category), sqlText(fields[0]), sqlText(fields[1]), sqlText(fields[2]), sqlText(fields[3])));
}

// The recipe between two others with the ids next to its own, so that only its exact id finds it.
bool addBetweenNeighbours(const QString &file, qint64 id, const QStringList &fields)
{
    // Stops at the first insert that fails, so a false result may leave only some of the three
    // rows. With BigId the lower neighbour gets 2^53, the very value a double would round BigId
    // to, so a lookup that went through a double would show Americano instead of the chosen
    // recipe.
    return addRecipe(file, id - 1, {"Americano", "1", "Water", "Pour."}) && addRecipe(file, id, fields)
        && addRecipe(file, id + 1, {"Mocha", "1", "Chocolate", "Melt."});
}

// The list rows of a recipe named Latte between its neighbours.
QStringList latteBetweenNeighbours(qint64 id)
{
    // Rows are in the name|id form compared against fixture.listed(), in id order.
    return {QStringLiteral("Americano|%1").arg(id - 1), QStringLiteral("Latte|%1").arg(id),
            QStringLiteral("Mocha|%1").arg(id + 1)};
}

} // namespace

void ViewDeleteTest::viewShowsTheStoredRecipe_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("Latte") << qint64(12) << QStringList{"Latte", "2", "Milk", "Steam"};
    QTest::newRow("line breaks") << qint64(
        7) << QStringList{"Irish Coffee", "1", "Coffee\nWhiskey\nCream\n", "Warm the glass.\n\nFloat the cream."};
    QTest::newRow("carriage returns, no-break spaces, quotes")
        << qint64(8) << QStringList{"Caf\u00e9 \"Ol\u00e9\"", "2\u00a0cups", "Milk\r\nSugar", "Stir\rServe 'hot'"};
    // A null name lists as |9, and every NULL column is expected to show as empty text.
    QTest::newRow("NULL and empty fields") << qint64(9) << QStringList{QString(), "", QString(), ""};
    QTest::newRow("id beyond 2^53") << BigId << QStringList{"Cortado", "1", "Espresso\nMilk", "Pour."};
}

void ViewDeleteTest::viewShowsTheStoredRecipe()
{
    QFETCH(qint64, id);
    QFETCH(QStringList, fields);
    MainWindowFixture fixture;
    QVERIFY(fixture.makeDatabase());
    QVERIFY(addBetweenNeighbours(fixture.file(), id, fields));
    QVERIFY(fixture.open());
    // Snapshots of the rows and the list taken before View, to show afterwards that viewing
    // changed neither.
    const auto stored = fixture.items();
    const QStringList listed = fixture.listed();

    QStringList shown;
    QCOMPARE(view(fixture, fields[0] + QLatin1Char('|') + QString::number(id), readAndClose(shown)), 1);
    // What the window should show: a NULL column as empty text, and every other field exactly as
    // stored.
    for (QString &field : fields)
        field = field.isNull() ? QString("") : field;
    QCOMPARE(shown, fields);
    QCOMPARE(fixture.desktop.messages, QStringList());
    QCOMPARE(fixture.items(), stored);
    QCOMPARE(fixture.listed(), listed);
    // Row 1 is the middle row, the viewed recipe between its neighbours; View keeps it selected.
    QCOMPARE(fixture.selectedRow(), 1);
    // No view window is left among the main window's children once it was closed.
    QVERIFY(fixture.window->findChildren<RecipeViewDialog *>().isEmpty());
}

void ViewDeleteTest::viewingTwiceStartsEmpty()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.makeDatabase());
    QVERIFY(addRecipe(fixture.file(), 1, {"Latte", "2", "Milk", "Steam"}));
    // The second recipe is all empty texts, so any field still holding text from the first view
    // would show up in second.
    QVERIFY(addRecipe(fixture.file(), 2, {"", "", "", ""}));
    QVERIFY(fixture.open());
    QTemporaryDir dir;
    // The answer queued for the save dialog; saveAsText() in the first view takes it.
    fixture.desktop.saveAnswers << dir.filePath(QStringLiteral("Latte.txt"));

    QStringList first;
    QCOMPARE(view(fixture, "Latte|1", readAndClose(first, [](RecipeViewDialog &view) { view.saveAsText(); })), 1);
    // Proves the first view really saved, with its fields filled and used, before the second view
    // opens.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Latte.txt"))));

    QStringList second;
    // An empty name lists as |2.
    QCOMPARE(view(fixture, "|2", readAndClose(second)), 1);
    QCOMPARE(second, QStringList({"", "", "", ""}));
}

void ViewDeleteTest::savedTextNeverTakesTheBooksPlace_data()
{
    QTest::addColumn<bool>("printed"); // to a file, as the print dialog offers, rather than saved as text
    QTest::newRow("Save As Text") << false;
    QTest::newRow("printed to a file") << true;
}

// A text in the place of the book's file would take every recipe with it.
void ViewDeleteTest::savedTextNeverTakesTheBooksPlace()
{
    QFETCH(bool, printed);
    MainWindowFixture fixture;
    QVERIFY(fixture.makeDatabase());
    QVERIFY(addRecipe(fixture.file(), 1, {"Latte", "2", "Milk", "Steam"}));
    QVERIFY(fixture.open());
    // The database file's bytes before the view window opens, compared afterwards.
    const QByteArray book = fileBytes(fixture.file());
    // Both the save dialog's answer and the PDF print target point at the database file itself, so
    // either path would write over it unless refused.
    fixture.desktop.saveAnswers << fixture.file();
    fixture.desktop.printPdf = fixture.file();
    QStringList shown;
    QCOMPARE(view(fixture, "Latte|1",
                  readAndClose(shown,
                               [printed](RecipeViewDialog &view) {
                                   // PushButton3 takes the print path and saveAsText() the save
                                   // path; the same outcome is expected of both.
                                   if (printed)
                                       child<QPushButton>(&view, "PushButton3")->click();
                                   else
                                       view.saveAsText();
                               })),
             1);
    // The file must be byte-for-byte the same, with a single Save failed message as the only sign
    // of the refusal.
    QCOMPARE(fileBytes(fixture.file()), book);
    QCOMPARE(fixture.desktop.messages, QStringList{"Save failed"});
}

void ViewDeleteTest::otherProgramsCanWriteWhileViewing()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.makeDatabase());
    QVERIFY(addRecipe(fixture.file(), 1, {"Latte", "2", "Milk", "Steam"}));
    QVERIFY(fixture.open());

    QStringList shown;
    bool written = false;
    QCOMPARE(view(fixture, "Latte|1",
                  readAndClose(shown,
                               [&](RecipeViewDialog &) {
                                   // Runs on its own connection while the view window is open.
                                   // With busy_timeout=0 the insert fails at once on any lock
                                   // still held, so written is true only if viewing left the file
                                   // free.
                                   written = SqliteFixture::exec(
                                       fixture.file(),
                                       QStringLiteral("PRAGMA busy_timeout=0; "
                                                      "INSERT INTO Items(name) VALUES('Cortado')"));
                               })),
             1);
    QVERIFY(written);
}

void ViewDeleteTest::recipeThatCannotBeFound_data()
{
    QTest::addColumn<bool>("deleting"); // false: viewing
    QTest::addColumn<QString>("database"); // "deleted", "no Items table", "not connected", or "nothing selected"
    QTest::addColumn<QString>("message");
    // Deleted and unselected recipes give a message with nothing after its colon; a missing table
    // adds SQLite's own text.
    const QString view = QStringLiteral("The recipe could not be edited: ");
    const QString find = QStringLiteral("Couldn't find expense in database: ");
    const QString noTable = QStringLiteral("no such table: Items");
    QTest::newRow("View, recipe deleted") << false << "deleted" << view;
    QTest::newRow("View, nothing selected") << false << "nothing selected" << view;
    QTest::newRow("View, no Items table") << false << "no Items table" << view + noTable;
    QTest::newRow("View, not connected") << false << "not connected"
                                         << "Could not connect";
    QTest::newRow("Delete, recipe deleted") << true << "deleted" << find;
    QTest::newRow("Delete, nothing selected") << true << "nothing selected" << find;
    QTest::newRow("Delete, no Items table") << true << "no Items table" << find + noTable;
    QTest::newRow("Delete, not connected") << true << "not connected"
                                           << "Could not connect";
}

void ViewDeleteTest::recipeThatCannotBeFound()
{
    QFETCH(bool, deleting);
    QFETCH(QString, database);
    QFETCH(QString, message);
    MainWindowFixture fixture;
    // For not connected, the database is made from a null SQL text and holds no recipe; the
    // message expected then is Could not connect.
    const bool connects = database != QLatin1String("not connected");
    QVERIFY(fixture.makeDatabase(connects ? MainWindowFixture::createItemsTable() : QString()));
    if (connects)
        QVERIFY(addRecipe(fixture.file(), 1, {"Latte", "2", "Milk", "Steam"}));
    QVERIFY(fixture.open());
    // Only these cases select row 0; nothing selected and not connected leave the list without a
    // selection.
    if (connects && database != QLatin1String("nothing selected"))
        QVERIFY(fixture.clickRow(0));
    // What another program did after the list was shown.
    if (database == QLatin1String("deleted"))
        QVERIFY(SqliteFixture::exec(fixture.file(), QStringLiteral("DELETE FROM Items")));
    if (database == QLatin1String("no Items table"))
        QVERIFY(SqliteFixture::exec(fixture.file(), QStringLiteral("DROP TABLE Items")));
    // Taken after the damage is done, so the check below shows that the failed command wrote
    // nothing more.
    const QByteArray stored = fileBytes(fixture.file());

    QStringList shown;
    ModalDriver<RecipeViewDialog> driver(readAndClose(shown));
    if (deleting)
        fixture.window->deleteRecipe();
    else
        fixture.window->viewRecipe();
    // Lets queued events run, so a view window opened late would still be counted before met() is
    // read.
    QCoreApplication::processEvents();
    QCOMPARE(driver.met(), 0);
    QCOMPARE(fixture.desktop.messages, QStringList{message});
    QCOMPARE(fileBytes(fixture.file()), stored);
}

void ViewDeleteTest::deleteSelectedRecipe_data()
{
    QTest::addColumn<QString>("before"); // what happens to the database once the list is shown
    QTest::addColumn<QString>("message");
    QTest::newRow("listed recipe") << QString() << QString();
    QTest::newRow("deleted by another program") << "deleted elsewhere"
                                                << "Couldn't find expense in database: ";
    QTest::newRow("read-only database") << "read-only"
                                        << "The recipe could not be deleted: attempt to write a readonly database";
}

void ViewDeleteTest::deleteSelectedRecipe()
{
    QFETCH(QString, before);
    QFETCH(QString, message);
    MainWindowFixture fixture;
    QVERIFY(fixture.makeDatabase());
    QVERIFY(addBetweenNeighbours(fixture.file(), BigId, {"Latte", "2", "Milk", "Steam."}));
    // Irish Coffee, id 5, is in another category, so it is stored but not listed, as the list
    // check below shows.
    QVERIFY(addRecipe(fixture.file(), 5, {"Irish Coffee", "1", "Whiskey", "Float."}, "Alcoholic"));
    if (before == QLatin1String("read-only"))
        SqliteFixture::makeReadOnly(fixture.file());
    QVERIFY(fixture.open());
    QCOMPARE(fixture.listed(), latteBetweenNeighbours(BigId));
    QVERIFY(fixture.clickRow(1));
    QVERIFY(fixture.button("Deletebtn")->isEnabled());
    if (before == QLatin1String("deleted elsewhere"))
        QVERIFY(SqliteFixture::exec(fixture.file(), QStringLiteral("DELETE FROM Items WHERE name='Latte'")));
    // The rows as stored just before Delete; a failed delete must leave exactly these.
    auto expected = fixture.items();

    QTest::mouseClick(fixture.button("Deletebtn"), Qt::LeftButton);
    if (message.isEmpty()) {
        QCOMPARE(fixture.desktop.messages, QStringList());
        expected.removeAt(2); // ordered by id: Irish Coffee, Americano, Latte, Mocha
        QCOMPARE(fixture.items(), expected);
        QStringList listed = latteBetweenNeighbours(BigId);
        // Index 1 is Latte in the listed order Americano, Latte, Mocha.
        listed.removeAt(1);
        QCOMPARE(fixture.listed(), listed);
        QCOMPARE(fixture.selectedRow(), -1);
        // After a successful delete nothing is selected, and Delete is disabled.
        QVERIFY(!fixture.button("Deletebtn")->isEnabled());
    } else {
        QCOMPARE(fixture.desktop.messages, QStringList{message});
        QCOMPARE(fixture.items(), expected);
        QCOMPARE(fixture.listed(), latteBetweenNeighbours(BigId));
        // A failed delete keeps the list and the selection on Latte.
        QCOMPARE(fixture.selectedRow(), 1);
    }
}

QTEST_MAIN(ViewDeleteTest)
#include "tst_viewdelete.moc"
