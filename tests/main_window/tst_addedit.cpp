/*
 * Drives the main window's New, Edit and Ctrl-key commands against a real SQLite file, then checks
 * what reached the Items table, what the list shows, and which messages or questions the fake
 * desktop collected. Each test builds a MainWindowFixture from its own SQL and presses a button
 * through press(). The ModalDriver in press() hands the opened RecipeEditDialog to a lambda, which
 * fills it and leaves it by one of the Ending ways. Other programs are played by
 * SqliteFixture::exec, often from inside that lambda so that their change lands while the dialog
 * is open. Rows are read back through that same path, so only committed data counts.
 */
#include "mainwindowfixture.h"

#include "platform/desktop/exacttextarea.h"
#include "support/editdialog.h"
#include "support/modaldriver.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <optional>

// Most slots are data-driven: QtTest runs each X_data first to build named rows, then runs X once
// per row, and X reads the columns with QFETCH.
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
    void editWritesOnlyTheChangedFields_data();
    void editWritesOnlyTheChangedFields();
    void editWithoutARecipeOpensNoDialog_data();
    void editWithoutARecipeOpensNoDialog();
    void idBeyond2To53EditsThatRecipe();
    void othersWriteWhileTheEditDialogIsOpen_data();
    void othersWriteWhileTheEditDialogIsOpen();
    void deletedMeanwhileOffersANewRecipe_data();
    void deletedMeanwhileOffersANewRecipe();
    void bothChangedAFieldAsksWhatToKeep_data();
    void bothChangedAFieldAsksWhatToKeep();
    void keyboardTypesIntoTheName_data();
    void keyboardTypesIntoTheName();
    void refusedWritesAreReportedAndNotListed_data();
    void refusedWritesAreReportedAndNotListed();
    void withoutDatabaseNothingOpens_data();
    void withoutDatabaseNothingOpens();
};

namespace {

// A recipe's texts in the order category, name, yield, ingredients, preparation.
using Texts = QStringList;

// Reads the texts through the dialog's recipe(), in the Texts order. Tests can then compare what
// was prefilled, or what was left in the fields, with a Texts value.
Texts shown(const RecipeEditDialog &dialog)
{
    const Recipe recipe = dialog.recipe();
    return {recipe.category, recipe.name, recipe.yield, recipe.ingredients, recipe.preparation};
}

// Writes straight into the controls by object name, without key events. texts must hold all five
// entries, category first.
void fill(RecipeEditDialog &dialog, const Texts &texts)
{
    child<QComboBox>(dialog, "CategoryPopup")->setCurrentText(texts[0]);
    child<QLineEdit>(dialog, "NameField")->setText(texts[1]);
    child<QLineEdit>(dialog, "YieldField")->setText(texts[2]);
    child<ExactTextArea>(dialog, "IngredientsField")->setText(texts[3]);
    child<ExactTextArea>(dialog, "preparationField")->setText(texts[4]);
}

// The stored row's texts, NULL as empty, for comparing with what the dialog showed or was given.
Texts stored(const MainWindowFixture &fixture, qint64 id)
{
    // A missing id makes rows() empty, so value(0) is an empty list and the result is an empty
    // Texts; tests compare against Texts() to mean "no such recipe".
    Texts texts;
    const auto row = SqliteFixture::rows(fixture.file(),
                                         QStringLiteral("SELECT category, name, yield, ingredients, "
                                                        "preparation FROM Items WHERE id=%1")
                                             .arg(id))
                         .value(0);
    // A NULL column is a null QVariant, whose toString() is empty, so NULL and empty text read
    // alike here.
    for (const QVariant &value : row)
        texts << value.toString();
    return texts;
}

// Type and bytes of every column of the row.
QList<QVariantList> exactly(const MainWindowFixture &fixture, qint64 id)
{
    // typeof and hex expose each column's storage class and raw bytes, so a test can tell text
    // from blob or integer and catch a rewrite of a field nobody touched. The row has fourteen
    // values, a pair per column in this order.
    QStringList columns;
    for (const char *column : {"id", "date", "category", "name", "yield", "ingredients", "preparation"})
        columns << QStringLiteral("typeof(%1), hex(%1)").arg(QLatin1String(column));
    return SqliteFixture::rows(
        fixture.file(), QStringLiteral("SELECT %1 FROM Items WHERE id=%2").arg(columns.join(QLatin1Char(','))).arg(id));
}

// Presses the button and lets act answer the edit dialog it opens; how many dialogs opened.
int press(QPushButton *button, const std::function<void(RecipeEditDialog &)> &act)
{
    // The driver is set up before the click so that it is ready for a dialog the click opens.
    // met() then tells how many dialogs it answered, 0 when the command opened none.
    ModalDriver<RecipeEditDialog> driver(act);
    QTest::mouseClick(button, Qt::LeftButton);
    return driver.met();
}

// Two recipes alike in name and category, ids 1 and 2, that only their id tells apart. The VALUES
// follow the table's column order: id, date, category, name, preparation, ingredients, yield.
QString twins(const QString &createItems = MainWindowFixture::createItemsTable())
{
    return createItems
        + QStringLiteral("; INSERT INTO Items VALUES (1, '2021-03-04', 'Alcoholic', 'Twin', 'Shake.', 'Rum', '1'),"
                         " (2, '2022-05-06', 'Alcoholic', 'Twin', 'Stir.', 'Gin', '2')");
}

} // namespace

void AddEditTest::newLeftWithoutOkChangesNothing_data()
{
    // One row for each way of leaving the dialog without OK.
    addEndingRows({Ending::Cancel, Ending::Escape, Ending::CloseBox});
}

void AddEditTest::newLeftWithoutOkChangesNothing()
{
    QFETCH(Ending, ending);
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    // Stored behind the list's back: only a refresh would show it.
    QVERIFY(SqliteFixture::exec(
        fixture.file(), QStringLiteral("INSERT INTO Items(id, category, name) VALUES (1, 'Non-Alcoholic', 'Latte')")));
    // The snapshot is taken after the side insert, so equal rows afterwards show the dialog wrote
    // nothing.
    const auto before = fixture.items();
    // A name is typed first so that any write would carry it.
    const int dialogs = press(fixture.button("Newbtn"), [ending](RecipeEditDialog &dialog) {
        QTest::keyClicks(child<QLineEdit>(dialog, "NameField"), QStringLiteral("Mocha"));
        leave(dialog, ending);
    });
    QCOMPARE(dialogs, 1);
    QCOMPARE(fixture.items(), before);
    // Still empty: the side insert stays unshown, so no refill ran.
    QCOMPARE(fixture.listed(), QStringList());
    QCOMPARE(fixture.desktop.messages, QStringList());
}

void AddEditTest::newConfirmedUntouchedStoresTheDefaults()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    QCOMPARE(press(fixture.button("Newbtn"), [](RecipeEditDialog &dialog) { leave(dialog, Ending::Ok); }), 1);
    // Read through another connection: what it sees was committed. The date stays NULL, the
    // texts are empty text, not NULL.
    QCOMPARE(fixture.items(),
             (QList<QVariantList>{{qint64(1), QVariant(), QStringLiteral("Non-Alcoholic"), QString(""), QString(""),
                                   QString(""), QString("")}}));
    // Listed with an empty name as "|1", because the list's first category is Non-Alcoholic, the
    // category an untouched new recipe gets.
    QCOMPARE(fixture.listed(), QStringList{"|1"});
    // The refill after storing leaves no row selected.
    QCOMPARE(fixture.selectedRow(), -1);
    QCOMPARE(fixture.desktop.messages, QStringList());
}

void AddEditTest::textsRoundTripUnchanged_data()
{
    QTest::addColumn<Texts>("recipe");
    // Each row is Alcoholic, which the list's first category hides. The rows cover quotes, SQL
    // text inside data, several kinds of line break, non-Latin letters and no-break spaces, any of
    // which a conversion on the way could change.
    QTest::newRow("apostrophes") << Texts{"Alcoholic", "Grandma's 'Irish' coffee", "2 o'clock", "1 shot o'whiskey",
                                          "Don't stir'"};
    QTest::newRow("double quotes and SQL")
        << Texts{"Alcoholic", "\"x\"); DROP TABLE Items; --", "\"2\"", "' OR 1=1 --", "\"Shake\" it"};
    QTest::newRow("line breaks") << Texts{"Alcoholic", "Hot toddy", "4", "Whisky\nHoney\n\nLemon\n", "Step 1\nStep 2"};
    QTest::newRow("non-Latin") << Texts{"Alcoholic", "Кофе по-турецки ☕", "２", "珈琲", "قهوة عربية"};
    QTest::newRow("no-break spaces") << Texts{"Alcoholic", "Café\u00a0crème", "2\u00a0tasses", "100\u00a0g",
                                              "5\u00a0min"};
    // CR LF, a lone CR, and U+2028 and U+2029 must come back exactly as given, not turned into LF.
    QTest::newRow("other programs' line breaks")
        << Texts{"Alcoholic", "Hot toddy", "4", "Whisky\r\nHoney\r\n", "Warm.\rStir.\u2028Serve.\u2029"};
}

void AddEditTest::textsRoundTripUnchanged()
{
    QFETCH(Texts, recipe);
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    QCOMPARE(press(fixture.button("Newbtn"),
                   [&](RecipeEditDialog &dialog) {
                       fill(dialog, recipe);
                       leave(dialog, Ending::Ok);
                   }),
             1);
    QCOMPARE(stored(fixture, 1), recipe);
    QCOMPARE(fixture.listed(), QStringList()); // stored in the category the list does not show

    // Index 1 of the category popup lists Alcoholic recipes, as the next check shows.
    fixture.categories()->setCurrentIndex(1);
    QCOMPARE(fixture.listed(), QStringList{recipe[1] + "|1"});
    QVERIFY(fixture.clickRow(0));
    Texts prefilled;
    // OK on an unchanged reopened dialog: both the prefilled texts and the row written back must
    // equal what was typed, so neither the load nor the write altered them.
    QCOMPARE(press(fixture.button("Editbtn"),
                   [&](RecipeEditDialog &dialog) {
                       prefilled = shown(dialog);
                       leave(dialog, Ending::Ok);
                   }),
             1);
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
    // Row 1 is id 2, the second twin in list order.
    fixture.categories()->setCurrentIndex(1);
    QVERIFY(fixture.clickRow(1));
    // Inserted after listing, so "Unlisted|3" appears only if the list refills.
    QVERIFY(SqliteFixture::exec(
        fixture.file(), QStringLiteral("INSERT INTO Items(id, category, name) VALUES (3, 'Alcoholic', 'Unlisted')")));
    const auto before = fixture.items();
    const Texts changed{"Non-Alcoholic", "Virgin Twin", "3", "Tonic", "Pour."};

    Texts prefilled;
    QCOMPARE(press(fixture.button("Editbtn"),
                   [&](RecipeEditDialog &dialog) {
                       prefilled = shown(dialog);
                       fill(dialog, changed);
                       // A real key press after setText shows that typed input reaches the name
                       // field, giving "Virgin Twin!".
                       QTest::keyClicks(child<QLineEdit>(dialog, "NameField"), QStringLiteral("!"));
                       leave(dialog, ending);
                   }),
             1);
    // Prefilled from the selected row's id 2, not from its twin with the same name.
    QCOMPARE(prefilled, (Texts{"Alcoholic", "Twin", "2", "Gin", "Stir."}));
    QCOMPARE(fixture.desktop.messages, QStringList());
    // Without OK, the table and the stale list must both stay as they were.
    if (!confirms(ending)) {
        QCOMPARE(fixture.items(), before);
        QCOMPARE(fixture.listed(), (QStringList{"Twin|1", "Twin|2"})); // not refreshed
        return;
    }
    auto after = before;
    // Only id 2 changes; its date stays as stored, while the category moves to Non-Alcoholic.
    after[1] = {qint64(2), QStringLiteral("2022-05-06"), "Non-Alcoholic", "Virgin Twin!", "Pour.", "Tonic", "3"};
    QCOMPARE(fixture.items(), after);
    // The confirmed edit refills the list: id 2 leaves the Alcoholic view, and the row inserted
    // behind its back now shows.
    QCOMPARE(fixture.listed(), (QStringList{"Twin|1", "Unlisted|3"}));
    QCOMPARE(fixture.selectedRow(), -1);
}

void AddEditTest::unknownCategoryEditsAsNonAlcoholic_data()
{
    QTest::addColumn<QString>("category");
    // Each value is an SQL literal spliced into the UPDATE below, hence the inner quotes and the
    // bare NULL.
    QTest::newRow("other word") << QStringLiteral("'Tea'");
    QTest::newRow("letter case") << QStringLiteral("'alcoholic'");
    QTest::newRow("missing") << QStringLiteral("NULL");
}

void AddEditTest::unknownCategoryEditsAsNonAlcoholic()
{
    QFETCH(QString, category);
    MainWindowFixture fixture;
    QVERIFY(fixture.start(MainWindowFixture::createItemsTable()
                          + QStringLiteral("; INSERT INTO Items(id, category, name) VALUES (4, 'Alcoholic', 'Chai')")));
    fixture.categories()->setCurrentIndex(1);
    QVERIFY(fixture.clickRow(0));
    // Moved out of our categories by another program after it was listed.
    QVERIFY(SqliteFixture::exec(fixture.file(), QStringLiteral("UPDATE Items SET category=%1").arg(category)));
    QString prefilled;
    QCOMPARE(press(fixture.button("Editbtn"),
                   [&](RecipeEditDialog &dialog) {
                       prefilled = child<QComboBox>(dialog, "CategoryPopup")->currentText();
                       leave(dialog, Ending::Ok);
                   }),
             1);
    // Any category other than exactly 'Alcoholic' (another word, another letter case, or NULL)
    // prefills as Non-Alcoholic, and OK stores that.
    QCOMPARE(prefilled, QStringLiteral("Non-Alcoholic"));
    QCOMPARE(stored(fixture, 4), (Texts{"Non-Alcoholic", "Chai", "", "", ""}));
    QCOMPARE(fixture.desktop.messages, QStringList());
    // The Alcoholic view no longer holds the recipe; it is found only under Non-Alcoholic.
    QCOMPARE(fixture.listed(), QStringList());
    fixture.categories()->setCurrentIndex(0);
    QCOMPARE(fixture.listed(), QStringList{"Chai|4"});
}

void AddEditTest::editWritesOnlyTheChangedFields_data()
{
    // One field as another program wrote it, which the dialog can only show as text; the user
    // changes another one.
    QTest::addColumn<QString>("oddField");
    QTest::addColumn<QString>("oddValue"); // SQL
    QTest::addColumn<int>("changedField"); // 1 name, 2 yield
    // Each row pairs one odd field with a change to a different field: 1 changes the name, 2 the
    // yield.
    const auto row = [](const char *tag, const char *field, const char *value, int changed) {
        QTest::newRow(tag) << QString::fromLatin1(field) << QString::fromLatin1(value) << changed;
    };
    // The value is SQL that SQLite evaluates, so these are stored values of the named type, not
    // strings the test passes in.
    row("ingredients not UTF-8", "ingredients", "CAST(x'4D696C6BE9' AS TEXT)", 1);
    row("name not UTF-8", "name", "CAST(x'4D696C6BE9' AS TEXT)", 2);
    row("preparation a blob", "preparation", "x'00ff4c'", 1);
    row("yield an integer", "yield", "2", 1);
    row("yield a real", "yield", "2.5", 1);
    row("ingredients NULL", "ingredients", "NULL", 1);
    row("name NULL", "name", "NULL", 2);
}

void AddEditTest::editWritesOnlyTheChangedFields()
{
    QFETCH(QString, oddField);
    QFETCH(QString, oddValue);
    QFETCH(int, changedField);
    MainWindowFixture fixture;
    // Without a declared type, yield keeps whatever type it is given, as a number stays a number.
    const QString createItems = QStringLiteral("CREATE TABLE Items(id INTEGER PRIMARY KEY, date DATE, category TEXT,"
                                               " name TEXT, preparation TEXT, ingredients TEXT, yield)");
    // date=x'ff' also gives id 2 a blob date, which must survive the edit too.
    QVERIFY(fixture.start(twins(createItems)
                          + QStringLiteral("; UPDATE Items SET %1=%2, date=x'ff' WHERE id=2").arg(oddField, oddValue)));
    fixture.categories()->setCurrentIndex(1);
    // Row 1 is id 2, the row with the odd field.
    QVERIFY(fixture.clickRow(1));
    // Both rows are snapshotted, so the edit must leave the odd field, the blob date and the other
    // twin byte for byte.
    const auto before = exactly(fixture, 2);
    const auto other = exactly(fixture, 1);

    const QString typed = QStringLiteral("Changed");
    QCOMPARE(press(fixture.button("Editbtn"),
                   [&](RecipeEditDialog &dialog) {
                       child<QLineEdit>(dialog, changedField == 1 ? "NameField" : "YieldField")->setText(typed);
                       leave(dialog, Ending::Ok);
                   }),
             1);
    QCOMPARE(fixture.desktop.messages, QStringList());

    auto after = before;
    // After id, date and category: name, then yield, each as its type and its bytes.
    const int column = 2 * (changedField + 2);
    after[0][column] = QStringLiteral("text");
    // SQLite's hex() writes the text's UTF-8 bytes in upper case, so the expected value is built
    // the same way from typed.
    after[0][column + 1] = QString::fromLatin1(typed.toUtf8().toHex().toUpper());
    QCOMPARE(exactly(fixture, 2), after);
    QCOMPARE(exactly(fixture, 1), other);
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
    QVERIFY(fixture.start(
        MainWindowFixture::createItemsTable()
        + QStringLiteral("; INSERT INTO Items(id, category, name) VALUES (5, 'Non-Alcoholic', 'Latte')")));
    // With selectFirst, the selected row's recipe is deleted after listing; without it, nothing is
    // selected at all.
    if (selectFirst)
        QVERIFY(fixture.clickRow(0));
    QVERIFY(SqliteFixture::exec(fixture.file(), QStringLiteral("DELETE FROM Items")));
    // Either way, Edit opens no dialog.
    QCOMPARE(press(fixture.button("Editbtn"), [](RecipeEditDialog &dialog) { leave(dialog, Ending::Ok); }), 0);
    // The select succeeded and found nothing, so the database has no message to add.
    QCOMPARE(fixture.desktop.messages, QStringList{"The expense could not be edited: "});
    // Nothing was written back or recreated.
    QCOMPARE(fixture.items(), QList<QVariantList>());
}

void AddEditTest::idBeyond2To53EditsThatRecipe()
{
    MainWindowFixture fixture;
    // As doubles, both ids are 9007199254740992.
    QVERIFY(fixture.start(MainWindowFixture::createItemsTable()
                          + QStringLiteral("; INSERT INTO Items(id, category, name) VALUES (9007199254740992, "
                                           "'Non-Alcoholic', 'Twin'), (9007199254740993, 'Non-Alcoholic', 'Twin')")));
    // The list must show both ids exactly, although as doubles they would be equal.
    QCOMPARE(fixture.listed(), (QStringList{"Twin|9007199254740992", "Twin|9007199254740993"}));
    QVERIFY(fixture.clickRow(1));
    QCOMPARE(press(fixture.button("Editbtn"),
                   [](RecipeEditDialog &dialog) {
                       child<QLineEdit>(dialog, "NameField")->setText(QStringLiteral("Changed"));
                       leave(dialog, Ending::Ok);
                   }),
             1);
    // Only the second id changed, so the edit reached the row that was clicked and not its twin.
    QCOMPARE(fixture.listed(), (QStringList{"Twin|9007199254740992", "Changed|9007199254740993"}));
    QCOMPARE(stored(fixture, 9007199254740993).value(1), QStringLiteral("Changed"));
}

void AddEditTest::othersWriteWhileTheEditDialogIsOpen_data()
{
    QTest::addColumn<QString>("meanwhile"); // what another program does while the dialog is open
    QTest::addColumn<bool>("conflict");
    QTest::addColumn<bool>("asked"); // whether the user chooses between the two versions
    QTest::addColumn<QStringList>("listed");
    const QStringList unchanged{"Twin|1", "Twin|2"}; // a conflict does not refresh the list
    const QString add = QStringLiteral("INSERT INTO Items(id, category, name) VALUES (3, 'Alcoholic', 'Meanwhile')");
    // Without a conflict the edit goes through and the list refills, showing the new name and any
    // row added meanwhile.
    QTest::newRow("adds a recipe") << add << false << false << QStringList{"Twin|1", "Twin Royal|2", "Meanwhile|3"};
    QTest::newRow("changes another recipe") << QStringLiteral("UPDATE Items SET yield='9' WHERE id=1") << false << false
                                            << QStringList{"Twin|1", "Twin Royal|2"};
    // Another field than the one the user changed: both changes are kept, without a question.
    QTest::newRow("changes the recipe being edited") << QStringLiteral("UPDATE Items SET yield='9' WHERE id=2") << false
                                                     << false << QStringList{"Twin|1", "Twin Royal|2"};
    // SQLite gives a new row the largest id plus one, which is the deleted recipe's again.
    QTest::newRow("deletes it, and a new recipe gets its id")
        << QStringLiteral("DELETE FROM Items WHERE id=2; INSERT INTO Items(category, name, yield) "
                          "VALUES ('Alcoholic', 'Newcomer', '5')")
        << true << true << unchanged;
}

void AddEditTest::othersWriteWhileTheEditDialogIsOpen()
{
    QFETCH(QString, meanwhile);
    QFETCH(bool, conflict);
    QFETCH(bool, asked);
    QFETCH(QStringList, listed);
    MainWindowFixture fixture;
    QVERIFY(fixture.start(twins()));
    fixture.desktop.chooseAnswers = {1}; // the stored version
    fixture.categories()->setCurrentIndex(1);
    QVERIFY(fixture.clickRow(1));

    bool written = false;
    QList<QVariantList> afterMeanwhile;
    QCOMPARE(press(fixture.button("Editbtn"),
                   [&](RecipeEditDialog &dialog) {
                       // busy_timeout=0 makes this write give up at once instead of waiting, so
                       // written shows that the window held no lock while the dialog was open.
                       written
                           = SqliteFixture::exec(fixture.file(), QStringLiteral("PRAGMA busy_timeout=0; ") + meanwhile);
                       // What the other program left; the outcome is compared against it.
                       afterMeanwhile = fixture.items();
                       child<QLineEdit>(dialog, "NameField")->setText(QStringLiteral("Twin Royal"));
                       leave(dialog, Ending::Ok);
                   }),
             1);
    QVERIFY(written);
    QCOMPARE(fixture.listed(), listed);
    if (conflict) {
        const QString changed = QStringLiteral("The recipe was changed by another program since you opened it.");
        // value(0) is the question's text, and left() compares only its start. When no question is
        // expected, value(0) of an empty list is an empty string.
        QCOMPARE(fixture.desktop.choices.value(0).left(changed.size()), asked ? changed : QString());
        QCOMPARE(fixture.desktop.messages, QStringList());
        // Answer 1 took the stored version, so the table stays as the other program left it.
        QCOMPARE(fixture.items(), afterMeanwhile);
        return;
    }
    QCOMPARE(fixture.desktop.messages, QStringList());
    auto expected = afterMeanwhile;
    // Index 1 is id 2's row and column 3 is its name; the other program's change stays beside it.
    expected[1][3] = QStringLiteral("Twin Royal");
    QCOMPARE(fixture.items(), expected);
}

void AddEditTest::deletedMeanwhileOffersANewRecipe_data()
{
    QTest::addColumn<QList<int>>("answers"); // none: the question is closed
    QTest::addColumn<bool>("savedAsNew");
    QTest::newRow("question closed") << QList<int>() << false;
    QTest::newRow("Save as New Recipe") << QList<int>{0} << true;
}

// Another program deleted the recipe being edited, and no other took its id: what the user typed
// is either stored as a new recipe or still in the dialog.
void AddEditTest::deletedMeanwhileOffersANewRecipe()
{
    QFETCH(QList<int>, answers);
    QFETCH(bool, savedAsNew);
    MainWindowFixture fixture;
    QVERIFY(fixture.start(twins()));
    fixture.desktop.chooseAnswers = answers;
    fixture.categories()->setCurrentIndex(1);
    QVERIFY(fixture.clickRow(0));
    const Texts typed{"Alcoholic", "Twin Royal", "1", "Rum", "Shake hard."};
    Texts left;
    bool stayedOpen = false;
    QCOMPARE(press(fixture.button("Editbtn"),
                   [&](RecipeEditDialog &dialog) {
                       // Deleting inside the lambda puts the change between the dialog's opening
                       // and OK.
                       QVERIFY(SqliteFixture::exec(fixture.file(), QStringLiteral("DELETE FROM Items WHERE id=1")));
                       fill(dialog, typed);
                       leave(dialog, Ending::Ok);
                       // Read right after OK: a dialog that is still visible means the answer sent
                       // the user back to the recipe.
                       stayedOpen = dialog.isVisible();
                       // Read before any reject, so it shows the fields as the answer left them.
                       left = shown(dialog);
                       // The dialog is rejected here so that press returns.
                       if (stayedOpen)
                           dialog.reject();
                   }),
             1);
    QCOMPARE(fixture.desktop.choices,
             (QStringList{"The recipe was deleted by another program since you opened it. Nothing was stored.",
                          "Save as New Recipe", "Back to the Recipe"}));
    // The safe answer is index 1, "Back to the Recipe".
    QCOMPARE(fixture.desktop.safeAnswers, QList<int>{1});
    QCOMPARE(fixture.desktop.messages, QStringList());
    QCOMPARE(stayedOpen, !savedAsNew);
    QCOMPARE(left, typed);
    // Saved as new it gets id 3: the largest id left is 2, and SQLite takes the largest plus one.
    QCOMPARE(stored(fixture, 3), savedAsNew ? typed : Texts());
    QCOMPARE(fixture.listed(),
             savedAsNew ? (QStringList{"Twin|2", "Twin Royal|3"}) : (QStringList{"Twin|1", "Twin|2"}));
}

void AddEditTest::bothChangedAFieldAsksWhatToKeep_data()
{
    QTest::addColumn<QList<int>>("answers"); // none: the question is closed
    QTest::addColumn<Texts>("edited"); // the recipe of the edited id afterwards
    QTest::addColumn<Texts>("added"); // a recipe added besides, if any
    QTest::addColumn<bool>("backInDialog"); // with what the user typed
    const Texts irishCoffee{"Alcoholic", "Irish Coffee", "1", "Whiskey\nCoffee", "Pour."};
    QTest::newRow("Keep My Version") << QList<int>{0}
                                     << Texts{"Alcoholic", "Irish Coffee", "1", "Whiskey\nCoffee", "Stir slowly."}
                                     << Texts() << false;
    QTest::newRow("Take the Stored Version") << QList<int>{1} << irishCoffee << Texts() << false;
    QTest::newRow("question closed") << QList<int>() << irishCoffee << Texts() << true;
    QTest::newRow("Save as New Recipe") << QList<int>{2} << irishCoffee
                                        << Texts{"Non-Alcoholic", "Old Mocha", "2", "Coffee\nCocoa", "Stir slowly."}
                                        << false;
}

// Another program deleted the recipe being edited, and a new one took its id; the user changed
// only the directions.
void AddEditTest::bothChangedAFieldAsksWhatToKeep()
{
    QFETCH(QList<int>, answers);
    QFETCH(Texts, edited);
    QFETCH(Texts, added);
    QFETCH(bool, backInDialog);
    MainWindowFixture fixture;
    QVERIFY(fixture.start(MainWindowFixture::createItemsTable()
                          + QStringLiteral("; INSERT INTO Items(id,category,name,yield,ingredients,preparation) "
                                           "VALUES (2,'Non-Alcoholic','Old Mocha','2','Coffee\nCocoa','Stir.')")));
    fixture.desktop.chooseAnswers = answers;
    QVERIFY(fixture.clickRow(0));
    QList<QVariantList> afterMeanwhile;
    bool stayedOpen = false;
    QCOMPARE(press(fixture.button("Editbtn"),
                   [&](RecipeEditDialog &dialog) {
                       // The replacement takes id 2 explicitly, so only its contents can reveal
                       // the conflict.
                       QVERIFY(SqliteFixture::exec(
                           fixture.file(),
                           QStringLiteral("DELETE FROM Items WHERE id=2; INSERT INTO "
                                          "Items(id,category,name,yield,ingredients,preparation) VALUES "
                                          "(2,'Alcoholic','Irish Coffee','1','Whiskey\nCoffee','Pour.')")));
                       afterMeanwhile = fixture.items();
                       // Only the directions are changed, and the question quotes both versions of
                       // them.
                       child<ExactTextArea>(dialog, "preparationField")->setText(QStringLiteral("Stir slowly."));
                       leave(dialog, Ending::Ok);
                       // It counts as open only if the dialog is still visible and still shows
                       // what the user typed.
                       stayedOpen = dialog.isVisible() && shown(dialog)[4] == QStringLiteral("Stir slowly.");
                       if (stayedOpen)
                           dialog.reject();
                   }),
             1);
    QCOMPARE(stayedOpen, backInDialog);
    QCOMPARE(fixture.desktop.choices,
             (QStringList{"The recipe was changed by another program since you opened it. It is stored now under "
                          "the name \"Irish Coffee\".\n\nDirections stored now:\nPour.\n\nDirections you "
                          "typed:\nStir slowly.",
                          "Keep My Version", "Take the Stored Version", "Save as New Recipe", "Back to the Recipe"}));
    // The safe answer is index 3, "Back to the Recipe".
    QCOMPARE(fixture.desktop.safeAnswers, QList<int>{3});
    QCOMPARE(stored(fixture, 2), edited);
    // Save as New stores the recipe as it was opened, with the typed directions, under id 3, and
    // leaves id 2 as the other program stored it.
    QCOMPARE(stored(fixture, 3), added);
    QCOMPARE(fixture.desktop.messages, QStringList());

    // Undo takes back only what this window wrote.
    fixture.action("EditUndo")->trigger();
    // Undo leaves the table as the other program left it: its replacement stays, and only what the
    // window itself wrote is taken back.
    QCOMPARE(fixture.items(), afterMeanwhile);
}

void AddEditTest::keyboardTypesIntoTheName_data()
{
    QTest::addColumn<int>("key"); // with Ctrl
    QTest::newRow("New") << int(Qt::Key_N);
    QTest::newRow("Edit") << int(Qt::Key_E);
    QTest::newRow("Duplicate") << int(Qt::Key_D);
}

// Ctrl+N, a name, Return: the recipe is stored with that name, the fields in their order.
void AddEditTest::keyboardTypesIntoTheName()
{
    QFETCH(int, key);
    MainWindowFixture fixture;
    QVERIFY(fixture.start(twins()));
    fixture.categories()->setCurrentIndex(1);
    QVERIFY(fixture.clickRow(1));
    // Qt's window shortcuts fire only for the active window, so the main window is made active
    // before the Ctrl key press.
    QApplication::setActiveWindow(fixture.window.get());
    QString focused; // the control's name: the dialog is gone once it was answered
    ModalDriver<RecipeEditDialog> driver([&](RecipeEditDialog &dialog) {
        // As a window manager would; the offscreen platform leaves the active window as it was.
        QApplication::setActiveWindow(&dialog);
        // focusWidget is the control that keys reach once the dialog opens; for all three commands
        // it must be the name field.
        if (QWidget *control = dialog.focusWidget()) {
            focused = control->objectName();
            QTest::keyClicks(control, QStringLiteral("Mocha"));
            QTest::keyClick(control, Qt::Key_Return);
        }
        // A dialog still open after Return is rejected so that the test can go on.
        if (dialog.isVisible())
            dialog.reject();
    });
    QTest::keyClick(fixture.window.get(), Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(driver.met(), 1);
    QCOMPARE(focused, QStringLiteral("NameField"));
    // LIKE '%Mocha' matches a name typed into an empty field and also one appended to a prefilled
    // name such as Twin, so New, Edit and Duplicate share this check; exactly one row must match.
    QCOMPARE(SqliteFixture::rows(fixture.file(), QStringLiteral("SELECT count(*) FROM Items WHERE name LIKE '%Mocha'")),
             QList<QVariantList>{{qint64(1)}});
}

void AddEditTest::refusedWritesAreReportedAndNotListed_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("edit"); // false: New
    QTest::addColumn<bool>("lockOut"); // another program reads during the whole operation
    QTest::addColumn<QString>("message");
    const QString items = MainWindowFixture::createItemsTable();
    const QString recipe
        = QStringLiteral("; INSERT INTO Items(id, category, name) VALUES (1, 'Non-Alcoholic', 'Latte')");
    const QString withoutYield = QStringLiteral(
        "CREATE TABLE Items(id INTEGER PRIMARY KEY, category TEXT, name TEXT, preparation TEXT, ingredients TEXT)");
    // The table has no yield column, so the insert is refused, and the store's error text ends up
    // in the message.
    QTest::newRow("insert refused") << withoutYield + recipe << false << false
                                    << "Error adding new recipe to database: table Items has no column named yield";
    const QString kept = QStringLiteral(
        "; CREATE TRIGGER kept BEFORE UPDATE ON Items BEGIN SELECT RAISE(ABORT, 'recipe is kept'); END");
    QTest::newRow("update refused") << items + recipe + kept << true << false
                                    << "The recipe could not be edited: recipe is kept";
    // A read lock held through the whole operation blocks the commit; the fixture's short busy
    // timeout makes the wait end as "database is locked".
    QTest::newRow("commit of a new recipe locked out")
        << items + recipe << false << true << "Error adding new recipe to database: database is locked";
    QTest::newRow("commit of an edit locked out")
        << items + recipe << true << true << "The recipe could not be edited: database is locked";
}

void AddEditTest::refusedWritesAreReportedAndNotListed()
{
    QFETCH(QString, sql);
    QFETCH(bool, edit);
    QFETCH(bool, lockOut);
    QFETCH(QString, message);
    MainWindowFixture fixture;
    QVERIFY(fixture.start(sql));
    // Selecting Latte gives Edit a recipe, and lets the last checks show that no refill cleared
    // the selection.
    QVERIFY(fixture.clickRow(0));
    const auto before = fixture.items();
    {
        // The reader lives only in this block, so the read lock is released before the checks that
        // follow.
        std::optional<SqliteFixture::ReadLock> reader;
        if (lockOut)
            QVERIFY(reader.emplace(fixture.file()).held());
        QCOMPARE(press(fixture.button(edit ? "Editbtn" : "Newbtn"),
                       [](RecipeEditDialog &dialog) {
                           child<QLineEdit>(dialog, "NameField")->setText(QStringLiteral("Mocha"));
                           leave(dialog, Ending::Ok);
                       }),
                 1);
    }
    QCOMPARE(fixture.desktop.messages, QStringList{message});
    QCOMPARE(fixture.items(), before);
    QCOMPARE(fixture.listed(), QStringList{"Latte|1"});
    QCOMPARE(fixture.selectedRow(), 0); // no refill happened

    // No transaction of the refused change stays open: its lock would keep another program
    // from writing, and a later commit would carry the change in.
    QVERIFY(SqliteFixture::exec(fixture.file(), QStringLiteral("PRAGMA busy_timeout=0; DELETE FROM Items")));
    QCOMPARE(fixture.items(), QList<QVariantList>());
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
    // A null SQL puts a folder where the database file goes, so opening fails and the window gets
    // the unconnected store.
    QVERIFY(fixture.start(QString()));
    QVERIFY(!fixture.store);
    // Neither command opens a dialog without a database.
    QCOMPARE(
        press(fixture.button(edit ? "Editbtn" : "Newbtn"), [](RecipeEditDialog &dialog) { leave(dialog, Ending::Ok); }),
        0);
    // Only the unconnected store's message is shown.
    QCOMPARE(fixture.desktop.messages, QStringList{"Could not connect"});
}

// Supplies main(), which makes the application object and runs the slots above.
QTEST_MAIN(AddEditTest)
#include "tst_addedit.moc"
