#include "main_window/mainwindow.h"
#include "recipe_windows/exacttextarea.h"
#include "recipe_windows/viewwindow.h"
#include "store/app.h"
#include "store/db.h"
#include "support/fakedesktop.h"
#include "support/sqlitefixture.h"
#include "support/testdatahome.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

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
    // These need the list's refill to put the recipes in the list.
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
    bool opened = false;
    QStringList fields; // name, yield, ingredients, preparation
    QString buffer;
};

// Reads the view window that opens next from inside its modal loop, does what the test wants
// there, then leaves it through "Close". When no window opens, it finds nothing the next time
// events are processed.
void readAndCloseNextView(Shown &shown, const std::function<void(viewWindow &)> &whileOpen = {})
{
    QTimer::singleShot(0, [&shown, whileOpen] {
        auto *view = qobject_cast<viewWindow *>(QApplication::activeModalWidget());
        if (!view)
            return;
        shown.opened = true;
        shown.fields = QStringList{view->Name(), view->Yield(), view->Ingredients(), view->Preparation()};
        shown.buffer = view->recipeField()->text();
        if (whileOpen)
            whileOpen(*view);
        view->OkButton()->click();
    });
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

QByteArray contents(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<QVariantList> items(const QString &file)
{
    return SqliteFixture::rows(file, QStringLiteral("SELECT * FROM Items ORDER BY id"));
}

// A database with an Items table, opened the way start-up opens it.
void createDatabase(const TestDataHome &home)
{
    home.makeDatabaseFolder();
    QVERIFY(SqliteFixture::exec(home.databaseFile(), DB::CreateItemsTable));
}

void openDatabase(FakeDesktop &desktop)
{
    openRecipeDatabase(desktop);
    QVERIFY(DB::RecipesDB);
    desktop.beeps = 0;
    QCOMPARE(desktop.messages, QStringList());
}

QStringList listedNames(mainwindow &window)
{
    QStringList names;
    const QAbstractItemModel *model = window.coffeelistbox()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

QList<int> selectedRows(mainwindow &window)
{
    QList<int> rows;
    for (const QModelIndex &index : window.coffeelistbox()->selectionModel()->selectedRows())
        rows << index.row();
    return rows;
}

void selectRow(mainwindow &window, const QString &name)
{
    const QModelIndexList found = window.coffeelistbox()->model()->match(
        window.coffeelistbox()->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    window.coffeelistbox()->selectionModel()->select(
        found.first(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace

// Skips a test of the list's rows on a build whose list is never filled.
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
    TestDataHome home;
    createDatabase(home);
    QVERIFY(addBetweenNeighbours(home.databaseFile(), id, fields));
    const auto stored = items(home.databaseFile());
    FakeDesktop desktop;
    openDatabase(desktop);
    mainwindow window(desktop);

    Shown shown;
    readAndCloseNextView(shown);
    window.ViewRecipe(id);
    QVERIFY(shown.opened);
    for (QString &field : fields)
        field = field.isNull() ? QString("") : field;
    QCOMPARE(shown.fields, fields);
    QCOMPARE(desktop.messages, QStringList());
    QCOMPARE(items(home.databaseFile()), stored);
    QVERIFY(window.findChildren<viewWindow *>().isEmpty());
}

void ViewDeleteTest::viewingTwiceStartsEmpty()
{
    TestDataHome home;
    createDatabase(home);
    QVERIFY(addRecipe(home.databaseFile(), 1, {"Latte", "2", "Milk", "Steam"}));
    QVERIFY(addRecipe(home.databaseFile(), 2, {"", "", "", ""}));
    FakeDesktop desktop;
    openDatabase(desktop);
    mainwindow window(desktop);
    QTemporaryDir dir;
    desktop.saveAnswers << dir.filePath(QStringLiteral("Latte.txt"));

    Shown first;
    readAndCloseNextView(first, [](viewWindow &view) { view.PushButton1()->click(); });
    window.ViewRecipe(1);
    QVERIFY(first.opened);
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Latte.txt"))));

    Shown second;
    readAndCloseNextView(second);
    window.ViewRecipe(2);
    QVERIFY(second.opened);
    QCOMPARE(second.fields, QStringList({"", "", "", ""}));
    QCOMPARE(second.buffer, QString());
}

void ViewDeleteTest::otherProgramsCanWriteWhileViewing()
{
    TestDataHome home;
    createDatabase(home);
    QVERIFY(addRecipe(home.databaseFile(), 1, {"Latte", "2", "Milk", "Steam"}));
    FakeDesktop desktop;
    openDatabase(desktop);
    mainwindow window(desktop);

    Shown shown;
    bool written = false;
    readAndCloseNextView(shown, [&](viewWindow &) {
        written = SqliteFixture::exec(home.databaseFile(), QStringLiteral("INSERT INTO Items(name) VALUES('Cortado')"));
    });
    window.ViewRecipe(1);
    QVERIFY(shown.opened);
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
    TestDataHome home;
    createDatabase(home);
    QVERIFY(addRecipe(home.databaseFile(), 1, {"Latte", "2", "Milk", "Steam"}));
    FakeDesktop desktop;
    if (database != QLatin1String("not connected"))
        openDatabase(desktop);
    if (database == QLatin1String("no Items table")) // dropped by another program
        QVERIFY(SqliteFixture::exec(home.databaseFile(), QStringLiteral("DROP TABLE Items")));
    const QByteArray stored = contents(home.databaseFile());
    mainwindow window(desktop);

    Shown shown;
    readAndCloseNextView(shown);
    if (action == QLatin1String("view"))
        window.ViewRecipe(0);
    else if (action == QLatin1String("delete"))
        window.DeleteRecipe(0);
    else
        window.Viewbtn()->click();
    QCoreApplication::processEvents();
    QVERIFY(!shown.opened);
    QCOMPARE(desktop.messages, QStringList{message});
    QCOMPARE(contents(home.databaseFile()), stored);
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
    TestDataHome home;
    createDatabase(home);
    QVERIFY(addBetweenNeighbours(home.databaseFile(), id, {"Latte", "2", "Milk\nFoam", "Steam."}));
    const auto stored = items(home.databaseFile());
    FakeDesktop desktop;
    openDatabase(desktop);
    mainwindow window(desktop);
    window.repopulatecoffeelistbox();
    selectRow(window, QStringLiteral("Latte"));
    const QStringList listed = listedNames(window);
    const QList<int> selected = selectedRows(window);

    Shown shown;
    readAndCloseNextView(shown);
    window.Viewbtn()->click();
    QVERIFY(shown.opened);
    QCOMPARE(shown.fields, QStringList({"Latte", "2", "Milk\nFoam", "Steam."}));
    QCOMPARE(listedNames(window), listed);
    QCOMPARE(selectedRows(window), selected);
    QCOMPARE(items(home.databaseFile()), stored);
    QCOMPARE(desktop.messages, QStringList());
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
    TestDataHome home;
    createDatabase(home);
    QVERIFY(addBetweenNeighbours(home.databaseFile(), BigId, {"Latte", "2", "Milk", "Steam."}));
    QVERIFY(addRecipe(home.databaseFile(), 5, {"Irish Coffee", "1", "Whiskey", "Float."}, "Alcoholic"));
    if (before == QLatin1String("read-only"))
        SqliteFixture::makeReadOnly(home.databaseFile());
    FakeDesktop desktop;
    openDatabase(desktop);
    mainwindow window(desktop);
    window.repopulatecoffeelistbox();
    selectRow(window, QStringLiteral("Latte"));
    QVERIFY(window.Deletebtn()->isEnabled());
    if (before == QLatin1String("deleted elsewhere"))
        QVERIFY(SqliteFixture::exec(home.databaseFile(), QStringLiteral("DELETE FROM Items WHERE name='Latte'")));
    auto expected = items(home.databaseFile());
    const QStringList listed = listedNames(window);
    const QList<int> selected = selectedRows(window);

    window.Deletebtn()->click();
    if (message.isEmpty()) {
        QCOMPARE(desktop.messages, QStringList());
        expected.removeAt(2); // ordered by id: Irish Coffee, Americano, Latte, Mocha
        QCOMPARE(items(home.databaseFile()), expected);
        QCOMPARE(listedNames(window), QStringList({"Americano", "Mocha"}));
        QCOMPARE(selectedRows(window), QList<int>());
        QVERIFY(!window.Deletebtn()->isEnabled());
    } else {
        QCOMPARE(desktop.messages, QStringList{message});
        QCOMPARE(items(home.databaseFile()), expected);
        QCOMPARE(listedNames(window), listed);
        QCOMPARE(selectedRows(window), selected);
    }
}

QTEST_MAIN(ViewDeleteTest)
#include "tst_viewdelete.moc"
