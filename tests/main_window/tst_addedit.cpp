#include "mainwindowfixture.h"

#include "platform/sqlitedatabase.h"
#include "support/editdialog.h"
#include "support/modaldriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <optional>

class AddEditTest : public QObject
{
    Q_OBJECT

private slots:
    void newLeftWithoutOkChangesNothing_data();
    void newLeftWithoutOkChangesNothing();
    void newConfirmedUntouchedStoresTheDefaults();
    void textsRoundTripUnchanged_data();
    void textsRoundTripUnchanged();
    void editShowsAndWritesBackTheRecipe_data();
    void editShowsAndWritesBackTheRecipe();
    void unknownCategoryEditsAsNonAlcoholic_data();
    void unknownCategoryEditsAsNonAlcoholic();
    void editWithoutARecipeOpensNoDialog_data();
    void editWithoutARecipeOpensNoDialog();
    void idBeyond2To53EditsThatRecipe();
    void othersWriteWhileTheEditDialogIsOpen_data();
    void othersWriteWhileTheEditDialogIsOpen();
    void refusedWritesAreReportedAndNotListed_data();
    void refusedWritesAreReportedAndNotListed();
    void withoutDatabaseNothingOpens_data();
    void withoutDatabaseNothingOpens();
};

namespace {

struct Recipe
{
    QString category, name, yield, ingredients, preparation;
};

Recipe shown(const editWindow &dialog)
{
    return {dialog.Category(), dialog.Name(), dialog.Yield(), dialog.Ingredients(), dialog.Preparation()};
}

void fill(editWindow &dialog, const Recipe &recipe)
{
    dialog.setCategory(recipe.category);
    dialog.setName(recipe.name);
    dialog.setYield(recipe.yield);
    dialog.setIngredients(recipe.ingredients);
    dialog.setPreparation(recipe.preparation);
}

bool operator==(const Recipe &a, const Recipe &b)
{
    return QStringList{a.category, a.name, a.yield, a.ingredients, a.preparation}
        == QStringList{b.category, b.name, b.yield, b.ingredients, b.preparation};
}

// Every column of the stored row, for comparing with what the dialog showed or was given.
Recipe stored(const MainWindowFixture &fixture, qint64 id)
{
    const auto row = SqliteFixture::rows(fixture.file(), QStringLiteral(
        "SELECT category, name, yield, ingredients, preparation FROM Items WHERE id=%1").arg(id)).value(0);
    return {row.value(0).toString(), row.value(1).toString(), row.value(2).toString(), row.value(3).toString(),
            row.value(4).toString()};
}

// Presses the button and lets act answer the edit dialog it opens; how many dialogs opened.
int press(QPushButton *button, const std::function<void(editWindow &)> &act)
{
    ModalDriver<editWindow> driver(act);
    QTest::mouseClick(button, Qt::LeftButton);
    return driver.met();
}

QString twins()
{
    return DB::CreateItemsTable + QStringLiteral(
        "; INSERT INTO Items VALUES (1, '2021-03-04', 'Alcoholic', 'Twin', 'Shake.', 'Rum', '1'),"
        " (2, '2022-05-06', 'Alcoholic', 'Twin', 'Stir.', 'Gin', '2')");
}

} // namespace

void AddEditTest::newLeftWithoutOkChangesNothing_data()
{
    addEndingRows({Ending::Cancel, Ending::Escape, Ending::CloseBox});
}

void AddEditTest::newLeftWithoutOkChangesNothing()
{
    QFETCH(Ending, ending);
    MainWindowFixture fixture;
    QVERIFY(fixture.start(DB::CreateItemsTable));
    // Stored behind the list's back: only a refresh would show it.
    QVERIFY(SqliteFixture::exec(fixture.file(), QStringLiteral(
        "INSERT INTO Items(id, category, name) VALUES (1, 'Non-Alcoholic', 'Latte')")));
    const auto before = fixture.items();
    const int dialogs = press(fixture.window->Newbtn(), [ending](editWindow &dialog) {
        QTest::keyClicks(dialog.NameField(), QStringLiteral("Mocha"));
        leave(dialog, ending);
    });
    QCOMPARE(dialogs, 1);
    QCOMPARE(fixture.items(), before);
    QCOMPARE(fixture.listed(), QStringList());
    QCOMPARE(fixture.desktop.messages, QStringList());
}

void AddEditTest::newConfirmedUntouchedStoresTheDefaults()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start(DB::CreateItemsTable));
    QCOMPARE(press(fixture.window->Newbtn(), [](editWindow &dialog) { leave(dialog, Ending::Ok); }), 1);
    // Read through another connection: what it sees was committed. The date stays NULL, the
    // texts are empty text, not NULL.
    QCOMPARE(fixture.items(), (QList<QVariantList>{
        {qint64(1), QVariant(), QStringLiteral("Non-Alcoholic"), QString(""), QString(""), QString(""), QString("")}}));
    QCOMPARE(fixture.listed(), QStringList{"|1"});
    QCOMPARE(fixture.selectedRow(), -1);
    QCOMPARE(fixture.desktop.messages, QStringList());
}

void AddEditTest::textsRoundTripUnchanged_data()
{
    QTest::addColumn<Recipe>("recipe");
    QTest::newRow("apostrophes") << Recipe{"Alcoholic", "Grandma's 'Irish' coffee", "2 o'clock",
                                           "1 shot o'whiskey", "Don't stir'"};
    QTest::newRow("double quotes and SQL") << Recipe{"Alcoholic", "\"x\"); DROP TABLE Items; --", "\"2\"",
                                                     "' OR 1=1 --", "\"Shake\" it"};
    QTest::newRow("line breaks") << Recipe{"Alcoholic", "Hot toddy", "4", "Whisky\nHoney\n\nLemon\n",
                                           "Step 1\nStep 2"};
    QTest::newRow("non-Latin") << Recipe{"Alcoholic", "Кофе по-турецки ☕", "２", "珈琲", "قهوة عربية"};
    QTest::newRow("no-break spaces") << Recipe{"Alcoholic", "Café\u00a0crème", "2\u00a0tasses", "100\u00a0g",
                                               "5\u00a0min"};
    QTest::newRow("other programs' line breaks") << Recipe{"Alcoholic", "Hot toddy", "4", "Whisky\r\nHoney\r\n",
                                                          "Warm.\rStir.\u2028Serve.\u2029"};
}

void AddEditTest::textsRoundTripUnchanged()
{
    QFETCH(Recipe, recipe);
    MainWindowFixture fixture;
    QVERIFY(fixture.start(DB::CreateItemsTable));
    QCOMPARE(press(fixture.window->Newbtn(), [&](editWindow &dialog) {
        fill(dialog, recipe);
        leave(dialog, Ending::Ok);
    }), 1);
    QCOMPARE(stored(fixture, 1), recipe);
    QCOMPARE(fixture.listed(), QStringList()); // stored in the category the list does not show

    fixture.window->CategoryPopup()->setCurrentIndex(1);
    QCOMPARE(fixture.listed(), QStringList{recipe.name + "|1"});
    fixture.clickRow(0);
    Recipe prefilled;
    QCOMPARE(press(fixture.window->Editbtn(), [&](editWindow &dialog) {
        prefilled = shown(dialog);
        leave(dialog, Ending::Ok);
    }), 1);
    QCOMPARE(prefilled, recipe);
    QCOMPARE(stored(fixture, 1), recipe);
    QCOMPARE(fixture.desktop.messages, QStringList());
}

void AddEditTest::editShowsAndWritesBackTheRecipe_data()
{
    addEndingRows();
}

void AddEditTest::editShowsAndWritesBackTheRecipe()
{
    QFETCH(Ending, ending);
    MainWindowFixture fixture;
    QVERIFY(fixture.start(twins()));
    fixture.window->CategoryPopup()->setCurrentIndex(1);
    fixture.clickRow(1);
    QVERIFY(SqliteFixture::exec(fixture.file(), QStringLiteral(
        "INSERT INTO Items(id, category, name) VALUES (3, 'Alcoholic', 'Unlisted')")));
    const auto before = fixture.items();
    const Recipe changed{"Non-Alcoholic", "Virgin Twin", "3", "Tonic", "Pour."};

    Recipe prefilled;
    QCOMPARE(press(fixture.window->Editbtn(), [&](editWindow &dialog) {
        prefilled = shown(dialog);
        fill(dialog, changed);
        QTest::keyClicks(dialog.NameField(), QStringLiteral("!"));
        leave(dialog, ending);
    }), 1);
    QCOMPARE(prefilled, (Recipe{"Alcoholic", "Twin", "2", "Gin", "Stir."}));
    QCOMPARE(fixture.desktop.messages, QStringList());
    if (!confirms(ending)) {
        QCOMPARE(fixture.items(), before);
        QCOMPARE(fixture.listed(), (QStringList{"Twin|1", "Twin|2"})); // not refreshed
        return;
    }
    auto after = before;
    after[1] = {qint64(2), QStringLiteral("2022-05-06"), "Non-Alcoholic", "Virgin Twin!", "Pour.", "Tonic", "3"};
    QCOMPARE(fixture.items(), after);
    QCOMPARE(fixture.listed(), (QStringList{"Twin|1", "Unlisted|3"}));
    QCOMPARE(fixture.selectedRow(), -1);
}

void AddEditTest::unknownCategoryEditsAsNonAlcoholic_data()
{
    QTest::addColumn<QString>("category");
    QTest::newRow("other word") << QStringLiteral("'Tea'");
    QTest::newRow("letter case") << QStringLiteral("'alcoholic'");
    QTest::newRow("missing") << QStringLiteral("NULL");
}

void AddEditTest::unknownCategoryEditsAsNonAlcoholic()
{
    QFETCH(QString, category);
    MainWindowFixture fixture;
    QVERIFY(fixture.start(DB::CreateItemsTable + QStringLiteral(
        "; INSERT INTO Items(id, category, name) VALUES (4, %1, 'Chai')").arg(category)));
    QString prefilled;
    ModalDriver<editWindow> driver([&](editWindow &dialog) {
        prefilled = dialog.Category();
        leave(dialog, Ending::Ok);
    });
    fixture.window->EditRecipe(4); // no category lists it, so no row can be selected
    QCOMPARE(driver.met(), 1);
    QCOMPARE(prefilled, QStringLiteral("Non-Alcoholic"));
    QCOMPARE(stored(fixture, 4), (Recipe{"Non-Alcoholic", "Chai", "", "", ""}));
    QCOMPARE(fixture.listed(), QStringList{"Chai|4"});
}

void AddEditTest::editWithoutARecipeOpensNoDialog_data()
{
    QTest::addColumn<bool>("selectFirst");
    QTest::newRow("recipe vanished after listing") << true;
    QTest::newRow("no row selected") << false;
}

void AddEditTest::editWithoutARecipeOpensNoDialog()
{
    QFETCH(bool, selectFirst);
    MainWindowFixture fixture;
    QVERIFY(fixture.start(DB::CreateItemsTable + QStringLiteral(
        "; INSERT INTO Items(id, category, name) VALUES (5, 'Non-Alcoholic', 'Latte')")));
    if (selectFirst)
        fixture.clickRow(0);
    QVERIFY(SqliteFixture::exec(fixture.file(), QStringLiteral("DELETE FROM Items")));
    QCOMPARE(press(fixture.window->Editbtn(), [](editWindow &dialog) { leave(dialog, Ending::Ok); }), 0);
    // The select succeeded and found nothing, so the database has no message to add.
    QCOMPARE(fixture.desktop.messages, QStringList{"The expense could not be edited: "});
    QCOMPARE(fixture.items(), QList<QVariantList>());
}

void AddEditTest::idBeyond2To53EditsThatRecipe()
{
    MainWindowFixture fixture;
    // As doubles, both ids are 9007199254740992.
    QVERIFY(fixture.start(DB::CreateItemsTable + QStringLiteral(
        "; INSERT INTO Items(id, category, name) VALUES (9007199254740992, 'Non-Alcoholic', 'Twin'),"
        " (9007199254740993, 'Non-Alcoholic', 'Twin')")));
    QCOMPARE(fixture.listed(), (QStringList{"Twin|9007199254740992", "Twin|9007199254740993"}));
    fixture.clickRow(1);
    QCOMPARE(press(fixture.window->Editbtn(), [](editWindow &dialog) {
        dialog.setName(QStringLiteral("Changed"));
        leave(dialog, Ending::Ok);
    }), 1);
    QCOMPARE(fixture.listed(), (QStringList{"Twin|9007199254740992", "Changed|9007199254740993"}));
    QCOMPARE(stored(fixture, 9007199254740993).name, QStringLiteral("Changed"));
}

void AddEditTest::othersWriteWhileTheEditDialogIsOpen_data()
{
    QTest::addColumn<QString>("meanwhile"); // what another program does while the dialog is open
    QTest::addColumn<QStringList>("message");
    QTest::addColumn<QString>("listed");
    QTest::newRow("adds a recipe")
        << QStringLiteral("INSERT INTO Items(id, category, name) VALUES (3, 'Alcoholic', 'Meanwhile')")
        << QStringList() << "Meanwhile|3";
    QTest::newRow("deletes the recipe being edited") << QStringLiteral("DELETE FROM Items WHERE id=2")
                                                     << QStringList{"The recipe could not be edited: no current record"}
                                                     << "Twin|2";
}

void AddEditTest::othersWriteWhileTheEditDialogIsOpen()
{
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, message);
    QFETCH(QString, listed);
    MainWindowFixture fixture;
    QVERIFY(fixture.start(twins()));
    fixture.window->CategoryPopup()->setCurrentIndex(1);
    fixture.clickRow(1);

    bool written = false;
    QCOMPARE(press(fixture.window->Editbtn(), [&](editWindow &dialog) {
        written = SqliteFixture::exec(fixture.file(), QStringLiteral("PRAGMA busy_timeout=0; ") + meanwhile);
        dialog.setName(QStringLiteral("Twin Royal"));
        leave(dialog, Ending::Ok);
    }), 1);
    QVERIFY(written);
    QCOMPARE(fixture.desktop.messages, message);
    if (message.isEmpty())
        QCOMPARE(stored(fixture, 2).name, QStringLiteral("Twin Royal"));
    else
        QVERIFY(stored(fixture, 2).name.isEmpty());
    QCOMPARE(stored(fixture, 1).name, QStringLiteral("Twin"));
    QVERIFY(fixture.listed().contains(listed));
}

void AddEditTest::refusedWritesAreReportedAndNotListed_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("edit");    // false: New
    QTest::addColumn<bool>("lockOut"); // another program reads during the whole operation
    QTest::addColumn<QString>("message");
    const QString recipe = QStringLiteral("; INSERT INTO Items(id, category, name) VALUES (1, 'Non-Alcoholic', 'Latte')");
    QTest::newRow("insert refused")
        << QStringLiteral("CREATE TABLE Items(id INTEGER PRIMARY KEY, category TEXT, name TEXT, preparation TEXT,"
                          " ingredients TEXT)") + recipe
        << false << false << "Error adding new recipe to database: table Items has no column named yield";
    QTest::newRow("update refused")
        << DB::CreateItemsTable + recipe
               + "; CREATE TRIGGER kept BEFORE UPDATE ON Items BEGIN SELECT RAISE(ABORT, 'recipe is kept'); END"
        << true << false << "The recipe could not be edited: recipe is kept";
    QTest::newRow("commit of a new recipe locked out")
        << DB::CreateItemsTable + recipe << false << true << "Error adding new recipe to database: database is locked";
    QTest::newRow("commit of an edit locked out")
        << DB::CreateItemsTable + recipe << true << true << "The recipe could not be edited: database is locked";
}

void AddEditTest::refusedWritesAreReportedAndNotListed()
{
    QFETCH(QString, sql);
    QFETCH(bool, edit);
    QFETCH(bool, lockOut);
    QFETCH(QString, message);
    MainWindowFixture fixture;
    QVERIFY(fixture.start(sql));
    fixture.clickRow(0);
    const auto before = fixture.items();
    {
        std::optional<SqliteFixture::ReadLock> reader;
        if (lockOut)
            QVERIFY(reader.emplace(fixture.file()).held());
        QCOMPARE(press(edit ? fixture.window->Editbtn() : fixture.window->Newbtn(), [](editWindow &dialog) {
            dialog.setName(QStringLiteral("Mocha"));
            leave(dialog, Ending::Ok);
        }), 1);
    }
    QCOMPARE(fixture.desktop.messages, QStringList{message});
    QCOMPARE(fixture.items(), before);
    QCOMPARE(fixture.listed(), QStringList{"Latte|1"});
    QCOMPARE(fixture.selectedRow(), 0); // no refill happened

    // Nothing of the refused change is left pending: a later commit does not carry it in, and
    // no lock stays behind to keep another program from writing.
    DB::RecipesDB->commit();
    QVERIFY(!DB::RecipesDB->error());
    QCOMPARE(fixture.items(), before);
    QVERIFY(SqliteFixture::exec(fixture.file(), QStringLiteral("PRAGMA busy_timeout=0; DELETE FROM Items")));
}

void AddEditTest::withoutDatabaseNothingOpens_data()
{
    QTest::addColumn<bool>("edit");
    QTest::newRow("New") << false;
    QTest::newRow("Edit") << true;
}

void AddEditTest::withoutDatabaseNothingOpens()
{
    QFETCH(bool, edit);
    MainWindowFixture fixture;
    QVERIFY(fixture.start(QString()));
    QVERIFY(!DB::RecipesDB);
    QCOMPARE(press(edit ? fixture.window->Editbtn() : fixture.window->Newbtn(),
                   [](editWindow &dialog) { leave(dialog, Ending::Ok); }), 0);
    QCOMPARE(fixture.desktop.messages, QStringList{"Could not connect"});
}

QTEST_MAIN(AddEditTest)
#include "tst_addedit.moc"
