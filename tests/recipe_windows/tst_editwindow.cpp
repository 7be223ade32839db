/*
 * Tests editWindow, a fixed 600×600 dialog for editing a recipe. The tests cover its title, window
 * buttons, its placement over the parent and its modality. They also cover each control's name,
 * geometry, caption and accessible name, the Tab order, and the values its setters and getters
 * hand back. EditExpense shows the dialog modally and reports whether it was confirmed. Because
 * that call blocks, each test first makes a ModalDriver whose callback acts on the shown dialog,
 * clicking OK or Cancel, typing, or leaving it by an Ending, and so lets EditExpense return.
 * Values are then read from the hidden dialog.
 */
#include "recipe_windows/editwindow.h"
#include "support/editdialog.h"
#include "support/modaldriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

class EditWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void controls_data();
    void controls();
    void tabMovesThroughTheFieldsInOrder();
    void freshDialogConfirmedUnchanged();
    void endings_data();
    void endings();
    void categorySetter_data();
    void categorySetter();
    void textsReadBackUnchanged_data();
    void textsReadBackUnchanged();
};

namespace {

// Gives a button's or label's text and an empty string for any other control, so the data rows for
// edits and the popup expect "".
QString caption(const QWidget *control)
{
    if (const auto *button = qobject_cast<const QPushButton *>(control))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    return {};
}

} // namespace

void EditWindowTest::window()
{
    QMainWindow parent;
    // The parent is shown at a known place so that the dialog's position can be measured against
    // its centre.
    parent.setGeometry(0, 50, 800, 500);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    editWindow dialog(&parent);
    // Making the dialog does not show it; only EditExpense does.
    QVERIFY(dialog.isHidden());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Mokkaroo - Edit recipe"));
    QCOMPARE(dialog.minimumSize(), QSize(600, 600));
    QCOMPARE(dialog.maximumSize(), QSize(600, 600));
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // Of the title-bar buttons only close may be offered; minimize, maximize and full screen must
    // all be absent.
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint)));

    QRect shownAt;
    Qt::WindowModality modality = Qt::NonModal;
    // The callback runs once the dialog is shown. It records where the dialog is and how modal it
    // is, then clicks Cancel so that EditExpense returns.
    ModalDriver<editWindow> driver([&](editWindow &shown) {
        shownAt = shown.geometry();
        modality = shown.windowModality();
        shown.CancelButton()->click();
    });
    // Leaving through Cancel makes EditExpense return false.
    QVERIFY(!dialog.EditExpense());
    QCOMPARE(shownAt.center().x(), parent.geometry().center().x());
    // The test screen is only 600 high: the dialog is as near the centre as staying on it allows.
    QVERIFY(shownAt.top() >= 0);
    // The parent spans y 50 to 549, so its centre y is 299; a 600-high dialog whose top is at 0
    // also has centre y 299. Up to 2 pixels of difference are accepted.
    QVERIFY(qAbs(shownAt.center().y() - parent.geometry().center().y()) <= 2);
    QCOMPARE(modality, Qt::ApplicationModal); // the main window takes no input meanwhile
}

void EditWindowTest::controls_data()
{
    // Each row gives a control's objectName, its geometry within the dialog, its caption and its
    // accessible name. Edits and the popup have no caption but take the accessible name of their
    // label.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("accessibleName");
    QTest::newRow("OK") << "OkButton" << QRect(500, 552, 80, 28) << "OK" << "OK";
    QTest::newRow("Cancel") << "CancelButton" << QRect(410, 552, 80, 28) << "Cancel" << "Cancel";
    QTest::newRow("category label") << "StaticText1" << QRect(26, 21, 70, 20) << "Category:" << "Category:";
    QTest::newRow("category") << "CategoryPopup" << QRect(95, 19, 185, 28) << "" << "Category:";
    QTest::newRow("directions") << "preparationField" << QRect(26, 368, 554, 164) << "" << "Directions:";
    QTest::newRow("ingredients") << "IngredientsField" << QRect(26, 178, 554, 144) << "" << "Ingredients:";
    QTest::newRow("name") << "NameField" << QRect(95, 69, 223, 28) << "" << "Name:";
    QTest::newRow("name label") << "Label1" << QRect(26, 71, 68, 20) << "Name:" << "Name:";
    QTest::newRow("serves") << "YieldField" << QRect(95, 111, 46, 28) << "" << "Serves:";
    QTest::newRow("serves label") << "Label2" << QRect(26, 113, 56, 20) << "Serves:" << "Serves:";
    QTest::newRow("ingredients label") << "Label3" << QRect(26, 155, 100, 20) << "Ingredients:" << "Ingredients:";
    QTest::newRow("directions label") << "Label4" << QRect(26, 345, 131, 20) << "Directions:" << "Directions:";
}

void EditWindowTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(QString, accessibleName);
    editWindow dialog;
    const auto *control = dialog.findChild<QWidget *>(name);
    // findChild returns null when no child has that name; the check stops the test before the
    // pointer is used.
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    // The "::" picks the helper at namespace scope, because the local QString named caption from
    // QFETCH hides it.
    QCOMPARE(::caption(control), caption);
    QCOMPARE(control->accessibleName(), accessibleName);
    QVERIFY(control->isEnabled());
}

void EditWindowTest::tabMovesThroughTheFieldsInOrder()
{
    editWindow dialog;
    // Text is put in the ingredients field first so that the last check can show Tab was not typed
    // into it.
    dialog.setIngredients(QStringLiteral("milk"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.CategoryPopup()->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    // Seven Tabs from the popup pass the six other focusable controls and wrap back to the popup;
    // the labels are not in the chain.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, (QStringList{"CategoryPopup", "NameField", "YieldField", "IngredientsField",
                                   "preparationField", "OkButton", "CancelButton", "CategoryPopup"}));
    QCOMPARE(dialog.Ingredients(), QStringLiteral("milk")); // Tab moved on instead of typing
}

void EditWindowTest::freshDialogConfirmedUnchanged()
{
    editWindow dialog;
    // OK is pressed without any change, so what comes back is the fresh dialog's state.
    ModalDriver<editWindow> driver([](editWindow &shown) { shown.OkButton()->click(); });
    QVERIFY(dialog.EditExpense());
    // A fresh dialog shows "Non-Alcoholic"; every text field is empty.
    QCOMPARE(dialog.Category(), QStringLiteral("Non-Alcoholic"));
    QCOMPARE(dialog.Name(), QString());
    QCOMPARE(dialog.Yield(), QString());
    QCOMPARE(dialog.Ingredients(), QString());
    QCOMPARE(dialog.Preparation(), QString());
}

void EditWindowTest::endings_data()
{
    // addEndingRows adds the same Ending rows that RecipeEditDialogTest uses, and confirms(ending)
    // tells which of them count as OK.
    addEndingRows();
}

void EditWindowTest::endings()
{
    QFETCH(Ending, ending);
    editWindow dialog;
    ModalDriver<editWindow> driver([ending](editWindow &shown) {
        // The name is typed before leaving, so every ending can be checked for the value the
        // dialog keeps.
        QTest::keyClicks(shown.NameField(), QStringLiteral("Flat white"));
        leave(shown, ending);
    });
    // EditExpense is true only for the endings that confirm, yet the typed name survives every
    // ending, cancels included.
    QCOMPARE(dialog.EditExpense(), confirms(ending));
    QVERIFY(dialog.isHidden());
    // Hidden, not gone: the caller reads the values after the dialog returns.
    QCOMPARE(dialog.Name(), QStringLiteral("Flat white"));
}

void EditWindowTest::categorySetter_data()
{
    // The "written" values go to setCategory in order; "read" is what Category() gives afterwards.
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QString>("read");
    QTest::newRow("Alcoholic") << QStringList{"Alcoholic"} << "Alcoholic";
    QTest::newRow("back to Non-Alcoholic") << QStringList{"Alcoholic", "Non-Alcoholic"} << "Non-Alcoholic";
    // An unknown, differently cased or empty value leaves the current choice, so only exactly
    // "Alcoholic" or "Non-Alcoholic" changes it. For example, "Alcoholic" then "Tea" still reads
    // "Alcoholic".
    QTest::newRow("unknown keeps the fresh row") << QStringList{"Tea"} << "Non-Alcoholic";
    QTest::newRow("unknown keeps the chosen row") << QStringList{"Alcoholic", "Tea"} << "Alcoholic";
    QTest::newRow("letter case differs") << QStringList{"alcoholic"} << "Non-Alcoholic";
    QTest::newRow("empty") << QStringList{"Alcoholic", ""} << "Alcoholic";
}

void EditWindowTest::categorySetter()
{
    QFETCH(QStringList, written);
    QFETCH(QString, read);
    editWindow dialog;
    for (const QString &category : written)
        dialog.setCategory(category);
    QCOMPARE(dialog.Category(), read);
    // setCategory never adds an item: the popup keeps its two choices whatever is written.
    QCOMPARE(dialog.CategoryPopup()->count(), 2);
}

void EditWindowTest::textsReadBackUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("several lines") << QStringLiteral("2 shots espresso\n\n100 ml milk\n");
    // No-break spaces (U+00A0) must come back as they are, not as plain spaces.
    QTest::newRow("no-break spaces") << QStringLiteral("100\u00a0g sucre, 2\u00a0cl rhum");
    QTest::newRow("tabs and quotes") << QStringLiteral("a\tb 'c' \"d\"");
    QTest::newRow("non-Latin") << QStringLiteral("Кофе ☕ قهوة 珈琲");
    // 40000 characters exceed QLineEdit's default maxLength of 32767, so name and yield must hold
    // more than a line edit keeps by default.
    QTest::newRow("longer than a line edit's default limit") << QString(40000, QLatin1Char('x'));
}

void EditWindowTest::textsReadBackUnchanged()
{
    QFETCH(QString, text);
    editWindow dialog;
    dialog.setName(text);
    dialog.setYield(text);
    dialog.setIngredients(text);
    dialog.setPreparation(text);
    // OK is pressed unchanged, so the getters must return exactly what the setters received.
    ModalDriver<editWindow> driver([](editWindow &shown) { shown.OkButton()->click(); });
    QVERIFY(dialog.EditExpense());
    QCOMPARE(dialog.Ingredients(), text);
    QCOMPARE(dialog.Preparation(), text);
    if (!text.contains(QLatin1Char('\n'))) { // a line edit holds one line
        QCOMPARE(dialog.Name(), text);
        QCOMPARE(dialog.Yield(), text);
    }
}

QTEST_MAIN(EditWindowTest)
#include "tst_editwindow.moc"
