#include "mainwindowfixture.h"

#include "recipe_windows/exacttextarea.h"
#include "recipe_windows/viewwindow.h"
#include "support/modaldriver.h"

#include <QCoreApplication>
#include <QFile>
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
    void otherProgramsCanWriteWhileViewing();
    void recipeThatCannotBeFound_data();
    void recipeThatCannotBeFound();
    void selectedRecipeIsViewed_data();
    void selectedRecipeIsViewed();
    void deleteSelectedRecipe_data();
    void deleteSelectedRecipe();
};

namespace {

constexpr qint64 BigId = 9007199254740993; // 2^53 + 1: a double would make it 2^53

// What a view window showed while it was open.
struct Shown
{
    QStringList fields; // name, yield, ingredients, preparation
    QString buffer;
};

// For a ModalDriver: reads the view window, does what the test wants there, then leaves it
// through "Close".
std::function<void(viewWindow &)> readAndClose(Shown &shown, const std::function<void(viewWindow &)> &whileOpen = {})
{
    return [&shown, whileOpen](viewWindow &view) {
        shown.fields = QStringList{view.Name(), view.Yield(), view.Ingredients(), view.Preparation()};
        shown.buffer = view.recipeField()->text();
        if (whileOpen)
            whileOpen(view);
        view.OkButton()->click();
    };
}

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
    return SqliteFixture::exec(file, QStringLiteral("INSERT INTO Items(id, date, category, name, yield, ingredients, "
                                                    "preparation) VALUES(%1, '2024-01-01', %2, %3, %4, %5, %6)")
                                         .arg(id)
                                         .arg(sqlText(category), sqlText(fields[0]), sqlText(fields[1]),
                                              sqlText(fields[2]), sqlText(fields[3])));
}

// The recipe between two others with the ids next to its own, so that only its exact id finds it.
bool addBetweenNeighbours(const QString &file, qint64 id, const QStringList &fields)
{
    return addRecipe(file, id - 1, {"Americano", "1", "Water", "Pour."}) && addRecipe(file, id, fields)
        && addRecipe(file, id + 1, {"Mocha", "1", "Chocolate", "Melt."});
}

// The list rows of a recipe named Latte between its neighbours.
QStringList latteBetweenNeighbours(qint64 id)
{
    return {QStringLiteral("Americano|%1").arg(id - 1), QStringLiteral("Latte|%1").arg(id),
            QStringLiteral("Mocha|%1").arg(id + 1)};
}

QByteArray contents(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void ViewDeleteTest::viewShowsTheStoredRecipe_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("Latte") << qint64(12) << QStringList{"Latte", "2", "Milk", "Steam"};
    QTest::newRow("line breaks")
        << qint64(7) << QStringList{"Irish Coffee", "1", "Coffee\nWhiskey\nCream\n", "Warm the glass.\n\nFloat the cream."};
    QTest::newRow("carriage returns, no-break spaces, quotes")
        << qint64(8) << QStringList{"Caf\u00e9 \"Ol\u00e9\"", "2\u00a0cups", "Milk\r\nSugar", "Stir\rServe 'hot'"};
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
    const auto stored = fixture.items();

    Shown shown;
    ModalDriver<viewWindow> driver(readAndClose(shown));
    fixture.window->ViewRecipe(id);
    QCOMPARE(driver.met(), 1);
    for (QString &field : fields)
        field = field.isNull() ? QString("") : field;
    QCOMPARE(shown.fields, fields);
    QCOMPARE(fixture.desktop.messages, QStringList());
    QCOMPARE(fixture.items(), stored);
    QVERIFY(fixture.window->findChildren<viewWindow *>().isEmpty());
}

void ViewDeleteTest::viewingTwiceStartsEmpty()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.makeDatabase());
    QVERIFY(addRecipe(fixture.file(), 1, {"Latte", "2", "Milk", "Steam"}));
    QVERIFY(addRecipe(fixture.file(), 2, {"", "", "", ""}));
    QVERIFY(fixture.open());
    QTemporaryDir dir;
    fixture.desktop.saveAnswers << dir.filePath(QStringLiteral("Latte.txt"));

    Shown first;
    {
        ModalDriver<viewWindow> driver(readAndClose(first, [](viewWindow &view) { view.PushButton1()->click(); }));
        fixture.window->ViewRecipe(1);
        QCOMPARE(driver.met(), 1);
    }
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Latte.txt"))));

    Shown second;
    ModalDriver<viewWindow> driver(readAndClose(second));
    fixture.window->ViewRecipe(2);
    QCOMPARE(driver.met(), 1);
    QCOMPARE(second.fields, QStringList({"", "", "", ""}));
    QCOMPARE(second.buffer, QString());
}

void ViewDeleteTest::otherProgramsCanWriteWhileViewing()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.makeDatabase());
    QVERIFY(addRecipe(fixture.file(), 1, {"Latte", "2", "Milk", "Steam"}));
    QVERIFY(fixture.open());

    Shown shown;
    bool written = false;
    ModalDriver<viewWindow> driver(readAndClose(shown, [&](viewWindow &) {
        written = SqliteFixture::exec(fixture.file(), QStringLiteral("INSERT INTO Items(name) VALUES('Cortado')"));
    }));
    fixture.window->ViewRecipe(1);
    QCOMPARE(driver.met(), 1);
    QVERIFY(written);
}

void ViewDeleteTest::recipeThatCannotBeFound_data()
{
    QTest::addColumn<QString>("action");   // "view", "delete", or "View button" without a selection
    QTest::addColumn<QString>("database"); // "missing id", "no Items table", "not connected"
    QTest::addColumn<QString>("message");
    const QString view = QStringLiteral("The recipe could not be edited: ");
    const QString find = QStringLiteral("Couldn't find expense in database: ");
    const QString noTable = QStringLiteral("no such table: Items");
    QTest::newRow("view, missing id") << "view" << "missing id" << view;
    QTest::newRow("View button, nothing selected") << "View button" << "missing id" << view;
    QTest::newRow("view, no Items table") << "view" << "no Items table" << view + noTable;
    QTest::newRow("view, not connected") << "view" << "not connected" << "Could not connect";
    QTest::newRow("delete, missing id") << "delete" << "missing id" << find;
    QTest::newRow("delete, no Items table") << "delete" << "no Items table" << find + noTable;
    QTest::newRow("delete, not connected") << "delete" << "not connected" << "Could not connect";
}

void ViewDeleteTest::recipeThatCannotBeFound()
{
    QFETCH(QString, action);
    QFETCH(QString, database);
    QFETCH(QString, message);
    MainWindowFixture fixture;
    const bool connects = database != QLatin1String("not connected");
    QVERIFY(fixture.makeDatabase(connects ? DB::CreateItemsTable : QString()));
    if (connects)
        QVERIFY(addRecipe(fixture.file(), 1, {"Latte", "2", "Milk", "Steam"}));
    QVERIFY(fixture.open());
    if (database == QLatin1String("no Items table")) // dropped by another program
        QVERIFY(SqliteFixture::exec(fixture.file(), QStringLiteral("DROP TABLE Items")));
    const QByteArray stored = contents(fixture.file());

    Shown shown;
    ModalDriver<viewWindow> driver(readAndClose(shown));
    if (action == QLatin1String("view"))
        fixture.window->ViewRecipe(0);
    else if (action == QLatin1String("delete"))
        fixture.window->DeleteRecipe(0);
    else
        fixture.window->Viewbtn()->click();
    QCoreApplication::processEvents();
    QCOMPARE(driver.met(), 0);
    QCOMPARE(fixture.desktop.messages, QStringList{message});
    QCOMPARE(contents(fixture.file()), stored);
}

void ViewDeleteTest::selectedRecipeIsViewed_data()
{
    QTest::addColumn<qint64>("id");
    QTest::newRow("id 12") << qint64(12);
    QTest::newRow("id beyond 2^53") << BigId;
}

void ViewDeleteTest::selectedRecipeIsViewed()
{
    QFETCH(qint64, id);
    MainWindowFixture fixture;
    QVERIFY(fixture.makeDatabase());
    QVERIFY(addBetweenNeighbours(fixture.file(), id, {"Latte", "2", "Milk\nFoam", "Steam."}));
    QVERIFY(fixture.open());
    const auto stored = fixture.items();
    QCOMPARE(fixture.listed(), latteBetweenNeighbours(id));
    fixture.clickRow(1);

    Shown shown;
    ModalDriver<viewWindow> driver(readAndClose(shown));
    fixture.window->Viewbtn()->click();
    QCOMPARE(driver.met(), 1);
    QCOMPARE(shown.fields, QStringList({"Latte", "2", "Milk\nFoam", "Steam."}));
    QCOMPARE(fixture.listed(), latteBetweenNeighbours(id));
    QCOMPARE(fixture.selectedRow(), 1);
    QCOMPARE(fixture.items(), stored);
    QCOMPARE(fixture.desktop.messages, QStringList());
}

void ViewDeleteTest::deleteSelectedRecipe_data()
{
    QTest::addColumn<QString>("before"); // what happens to the database once the list is shown
    QTest::addColumn<QString>("message");
    QTest::newRow("listed recipe") << QString() << QString();
    QTest::newRow("deleted by another program") << "deleted elsewhere" << "Couldn't find expense in database: ";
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
    QVERIFY(addRecipe(fixture.file(), 5, {"Irish Coffee", "1", "Whiskey", "Float."}, "Alcoholic"));
    if (before == QLatin1String("read-only"))
        SqliteFixture::makeReadOnly(fixture.file());
    QVERIFY(fixture.open());
    QCOMPARE(fixture.listed(), latteBetweenNeighbours(BigId));
    fixture.clickRow(1);
    QVERIFY(fixture.window->Deletebtn()->isEnabled());
    if (before == QLatin1String("deleted elsewhere"))
        QVERIFY(SqliteFixture::exec(fixture.file(), QStringLiteral("DELETE FROM Items WHERE name='Latte'")));
    auto expected = fixture.items();

    fixture.window->Deletebtn()->click();
    if (message.isEmpty()) {
        QCOMPARE(fixture.desktop.messages, QStringList());
        expected.removeAt(2); // ordered by id: Irish Coffee, Americano, Latte, Mocha
        QCOMPARE(fixture.items(), expected);
        QStringList listed = latteBetweenNeighbours(BigId);
        listed.removeAt(1);
        QCOMPARE(fixture.listed(), listed);
        QCOMPARE(fixture.selectedRow(), -1);
        QVERIFY(!fixture.window->Deletebtn()->isEnabled());
    } else {
        QCOMPARE(fixture.desktop.messages, QStringList{message});
        QCOMPARE(fixture.items(), expected);
        QCOMPARE(fixture.listed(), latteBetweenNeighbours(BigId));
        QCOMPARE(fixture.selectedRow(), 1);
    }
}

QTEST_MAIN(ViewDeleteTest)
#include "tst_viewdelete.moc"
