/*
 * Tests RecipeEditDialog, which edits a Recipe and emits confirmed with the edited recipe when OK
 * is pressed. The tests cover window properties and placement, and each control's class, geometry,
 * caption, spoken name and Tab neighbour. They also cover the ways of leaving, which category the
 * popup shows in each language, and that a recipe confirmed unchanged comes back field for field.
 * The dialog is run with exec, which blocks, so each test first makes a ModalDriver whose callback
 * acts on the shown dialog; met() counts how often that callback ran. confirmedRecipe turns the
 * confirmed signal into its result, so a test sees a recipe only if the dialog emitted one.
 */
#include "app/translation.h"
#include "platform/desktop/exacttextarea.h"
#include "recipe_windows/recipeeditdialog.h"
#include "support/editdialog.h"
#include "support/keyboardaccess.h"
#include "support/modaldriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include <optional>

// Lets Recipe be a QTest data column, as in recipeComesBackAsGiven_data, and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(Recipe)

class RecipeEditDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void controls_data();
    void controls();
    void freshDialogConfirmedUnchanged();
    void endings_data();
    void endings();
    void shownCategory_data();
    void shownCategory();
    void recipeComesBackAsGiven_data();
    void recipeComesBackAsGiven();
};

namespace {

// Gives a button's or label's text and an empty string for any other control.
QString caption(const QWidget *control)
{
    if (const auto *button = qobject_cast<const QPushButton *>(control))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    return {};
}

// Shows the dialog modally: the recipe that OK hands to whoever stores it, nothing when the user
// left the dialog any other way.
std::optional<Recipe> confirmedRecipe(RecipeEditDialog &dialog)
{
    // Stays empty unless confirmed is emitted while exec runs.
    std::optional<Recipe> confirmed;
    // The slot keeps the emitted recipe and accepts the dialog, which ends exec.
    QObject::connect(&dialog, &RecipeEditDialog::confirmed, &dialog, [&confirmed, &dialog](const Recipe &recipe) {
        confirmed = recipe;
        dialog.accept();
    });
    dialog.exec();
    return confirmed;
}

// Turning a recipe into strings, with the id in decimal, lets QCOMPARE show which field differs.
QStringList fields(const Recipe &recipe)
{
    return {QString::number(recipe.id), recipe.category,   recipe.name, recipe.yield,
            recipe.ingredients,         recipe.preparation};
}

} // namespace

void RecipeEditDialogTest::window()
{
    QMainWindow parent;
    parent.setGeometry(0, 50, 800, 500);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    RecipeEditDialog dialog({}, &parent);
    QVERIFY(dialog.isHidden());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Mokkaroo - Edit recipe"));
    QCOMPARE(dialog.minimumSize(), QSize(600, 600));
    QCOMPARE(dialog.maximumSize(), QSize(600, 600));
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint)));

    QRect shownAt;
    Qt::WindowModality modality = Qt::NonModal;
    ModalDriver<RecipeEditDialog> driver([&](RecipeEditDialog &shown) {
        shownAt = shown.geometry();
        modality = shown.windowModality();
        child<QPushButton>(shown, "CancelButton")->click();
    });
    // Cancel emits no confirmed, so no recipe comes back.
    QVERIFY(!confirmedRecipe(dialog));
    // The callback ran exactly once, so the dialog was shown once.
    QCOMPARE(driver.met(), 1);
    QCOMPARE(shownAt.center().x(), parent.geometry().center().x());
    // The test screen is only 600 high: the dialog is as near the centre as staying on it allows.
    QVERIFY(shownAt.top() >= 0);
    // The parent spans y 50 to 549, giving centre y 299, which is also the centre of a 600-high
    // dialog with its top at 0; up to 2 pixels of difference are accepted.
    QVERIFY(qAbs(shownAt.center().y() - parent.geometry().center().y()) <= 2);
    QCOMPARE(modality, Qt::ApplicationModal); // the main window takes no input meanwhile
}

void RecipeEditDialogTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("tabTo"); // empty: the control takes no focus

    const QString button = QStringLiteral("QPushButton");
    const QString label = QStringLiteral("QLabel");
    const QString area = QStringLiteral("ExactTextArea");
    const QString line = QStringLiteral("QLineEdit");
    // The Tab chain runs CategoryPopup, NameField, YieldField, IngredientsField, preparationField,
    // OkButton, CancelButton and back to CategoryPopup.
    QTest::newRow("OK") << "OkButton" << button << QRect(500, 552, 80, 28) << "OK"
                        << "OK"
                        << "CancelButton";
    QTest::newRow("Cancel") << "CancelButton" << button << QRect(410, 552, 80, 28) << "Cancel"
                            << "Cancel"
                            << "CategoryPopup";
    QTest::newRow("category label") << "StaticText1" << label << QRect(26, 21, 70, 20) << "Category:"
                                    << "Category:"
                                    << "";
    QTest::newRow("category") << "CategoryPopup"
                              << "QComboBox" << QRect(95, 19, 185, 28) << ""
                              << "Category:"
                              << "NameField";
    QTest::newRow("directions") << "preparationField" << area << QRect(26, 368, 554, 164) << ""
                                << "Directions:"
                                << "OkButton";
    QTest::newRow("ingredients") << "IngredientsField" << area << QRect(26, 178, 554, 144) << ""
                                 << "Ingredients:"
                                 << "preparationField";
    QTest::newRow("name") << "NameField" << line << QRect(95, 69, 223, 28) << ""
                          << "Name:"
                          << "YieldField";
    QTest::newRow("name label") << "Label1" << label << QRect(26, 71, 68, 20) << "Name:"
                                << "Name:"
                                << "";
    QTest::newRow("serves") << "YieldField" << line << QRect(95, 111, 46, 28) << ""
                            << "Serves:"
                            << "IngredientsField";
    QTest::newRow("serves label") << "Label2" << label << QRect(26, 113, 56, 20) << "Serves:"
                                  << "Serves:"
                                  << "";
    QTest::newRow("ingredients label") << "Label3" << label << QRect(26, 155, 100, 20) << "Ingredients:"
                                       << "Ingredients:"
                                       << "";
    QTest::newRow("directions label") << "Label4" << label << QRect(26, 345, 131, 20) << "Directions:"
                                      << "Directions:"
                                      << "";
}

void RecipeEditDialogTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(QString, accessibleName);
    QFETCH(QString, tabTo);
    RecipeEditDialog dialog;
    auto *control = child<QWidget>(dialog, qPrintable(name));
    // The class name must match exactly, so a subclass of the expected class would fail.
    QCOMPARE(control->metaObject()->className(), kind.toLatin1());
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(::caption(control), caption);
    QVERIFY(control->isEnabled());
    QCOMPARE(spokenName(control), accessibleName);
    // A control takes Tab focus exactly when its row names a next control; the labels take none.
    QCOMPARE(bool(control->focusPolicy() & Qt::TabFocus), !tabTo.isEmpty());
    if (!tabTo.isEmpty()) // an area takes Tab as a move, not as text to type
        QCOMPARE(tabThereAndBack(control), QStringList({tabTo, name}));
}

void RecipeEditDialogTest::freshDialogConfirmedUnchanged()
{
    RecipeEditDialog dialog;
    ModalDriver<RecipeEditDialog> driver(
        [](RecipeEditDialog &shown) { child<QPushButton>(shown, "OkButton")->click(); });
    const std::optional<Recipe> recipe = confirmedRecipe(dialog);
    QVERIFY(recipe);
    // A fresh dialog confirms id 0 and "Non-Alcoholic" with every text empty.
    QCOMPARE(fields(*recipe), QStringList({"0", "Non-Alcoholic", "", "", "", ""}));
}

void RecipeEditDialogTest::endings_data()
{
    addEndingRows();
}

void RecipeEditDialogTest::endings()
{
    QFETCH(Ending, ending);
    RecipeEditDialog dialog;
    ModalDriver<RecipeEditDialog> driver([ending](RecipeEditDialog &shown) {
        QTest::keyClicks(child<QLineEdit>(shown, "NameField"), QStringLiteral("Flat white"));
        leave(shown, ending);
    });
    const std::optional<Recipe> recipe = confirmedRecipe(dialog);
    QCOMPARE(driver.met(), 1);
    // A recipe comes back only for the endings that confirm, and then it carries the typed name.
    QCOMPARE(recipe.has_value(), confirms(ending));
    if (recipe)
        QCOMPARE(recipe->name, QStringLiteral("Flat white"));
    // The dialog is hidden after every ending.
    QVERIFY(dialog.isHidden());
}

void RecipeEditDialogTest::shownCategory_data()
{
    // "language" sets the locale, "stored" is the recipe's category, "shown" is the popup's text
    // and "kept" is the category that dialog.recipe() returns.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("kept");
    QTest::newRow("Alcoholic") << "en"
                               << "Alcoholic"
                               << "Alcoholic"
                               << "Alcoholic";
    QTest::newRow("Non-Alcoholic") << "en"
                                   << "Non-Alcoholic"
                                   << "Non-Alcoholic"
                                   << "Non-Alcoholic";
    // A stored category that is not exactly one of the two choices, such as "Tea", "alcoholic" or
    // "", shows as Non-Alcoholic and is replaced by "Non-Alcoholic" in the returned recipe.
    QTest::newRow("unknown") << "en"
                             << "Tea"
                             << "Non-Alcoholic"
                             << "Non-Alcoholic";
    QTest::newRow("letter case differs") << "en"
                                         << "alcoholic"
                                         << "Non-Alcoholic"
                                         << "Non-Alcoholic";
    QTest::newRow("empty") << "en"
                           << ""
                           << "Non-Alcoholic"
                           << "Non-Alcoholic";
    // Shown in the user's language, kept as stored.
    QTest::newRow("Alcoholic in German") << "de"
                                         << "Alcoholic"
                                         << "Alkoholisch"
                                         << "Alcoholic";
    // "Tea" shows as the French "Sans alcool", while the recipe keeps the untranslated
    // "Non-Alcoholic".
    QTest::newRow("unknown in French") << "fr"
                                       << "Tea"
                                       << "Sans alcool"
                                       << "Non-Alcoholic";
}

void RecipeEditDialogTest::shownCategory()
{
    QFETCH(QString, language);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, kept);
    // The Translation is made before the dialog and lives to the end of the test, so the dialog's
    // texts come out in that language.
    const Translation translation{QLocale(language)};
    Recipe recipe;
    recipe.category = stored;
    RecipeEditDialog dialog(recipe);
    QCOMPARE(child<QComboBox>(dialog, "CategoryPopup")->currentText(), shown);
    QCOMPARE(dialog.recipe().category, kept);
    // The popup holds two items whatever was stored.
    QCOMPARE(child<QComboBox>(dialog, "CategoryPopup")->count(), 2);
}

void RecipeEditDialogTest::recipeComesBackAsGiven_data()
{
    QTest::addColumn<Recipe>("recipe");
    QTest::newRow("plain") << Recipe{42, "Alcoholic", "Irish Coffee", "1", "Coffee\nWhiskey", "Float the cream."};
    // Windows line ends, a lone "\r", and the Unicode line and paragraph separators U+2028 and
    // U+2029 must come back as given.
    QTest::newRow("other line ends") << Recipe{7,   "Non-Alcoholic",   "Latte",
                                               "2", "Milk\r\nSugar\r", "Steam\u2028Pour\u2029Serve"};
    QTest::newRow("longer than a line field's usual limit")
        << Recipe{Q_INT64_C(9223372036854775807),   "Non-Alcoholic",
                  QString(40000, QLatin1Char('x')), QString(40000, QLatin1Char('y')),
                  QString(40000, QLatin1Char('z')), QString(40000, QLatin1Char('w'))};
    QTest::newRow("empty") << Recipe{-3, "Alcoholic", "", "", "", ""};
}

// Confirmed without a change, the recipe is the one the dialog was given, its id included: what
// the user did not touch must not look changed to the store.
void RecipeEditDialogTest::recipeComesBackAsGiven()
{
    QFETCH(Recipe, recipe);
    RecipeEditDialog dialog(recipe);
    // Before the dialog is shown, its fields already hold the given recipe's texts.
    QCOMPARE(child<QLineEdit>(dialog, "NameField")->text(), recipe.name);
    QCOMPARE(child<ExactTextArea>(dialog, "IngredientsField")->text(), recipe.ingredients);
    ModalDriver<RecipeEditDialog> driver(
        [](RecipeEditDialog &shown) { child<QPushButton>(shown, "OkButton")->click(); });
    const std::optional<Recipe> confirmed = confirmedRecipe(dialog);
    QVERIFY(confirmed);
    // All six fields, id included, must equal the ones given.
    QCOMPARE(fields(*confirmed), fields(recipe));
}

QTEST_MAIN(RecipeEditDialogTest)
#include "tst_recipeeditdialog.moc"
