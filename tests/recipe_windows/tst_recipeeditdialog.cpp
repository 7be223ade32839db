#include "recipe_windows/editwindow.h"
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

class EditWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void controls_data();
    void controls();
    void freshDialogConfirmedUnchanged();
    void endings_data();
    void endings();
    void categorySetter_data();
    void categorySetter();
    void textsReadBackUnchanged_data();
    void textsReadBackUnchanged();
};

namespace {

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
    parent.setGeometry(0, 50, 800, 500);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    editWindow dialog(&parent);
    QVERIFY(dialog.isHidden());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Mokkaroo - Edit recipe"));
    QCOMPARE(dialog.minimumSize(), QSize(600, 600));
    QCOMPARE(dialog.maximumSize(), QSize(600, 600));
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint)));

    QRect shownAt;
    Qt::WindowModality modality = Qt::NonModal;
    ModalDriver<editWindow> driver([&](editWindow &shown) {
        shownAt = shown.geometry();
        modality = shown.windowModality();
        shown.CancelButton()->click();
    });
    QVERIFY(!dialog.EditExpense());
    QCOMPARE(shownAt.center().x(), parent.geometry().center().x());
    // The test screen is only 600 high: the dialog is as near the centre as staying on it allows.
    QVERIFY(shownAt.top() >= 0);
    QVERIFY(qAbs(shownAt.center().y() - parent.geometry().center().y()) <= 2);
    QCOMPARE(modality, Qt::ApplicationModal); // the main window takes no input meanwhile
}

void EditWindowTest::controls_data()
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
    QTest::newRow("OK") << "OkButton" << button << QRect(500, 552, 80, 28) << "OK" << "OK" << "CancelButton";
    QTest::newRow("Cancel") << "CancelButton" << button << QRect(410, 552, 80, 28) << "Cancel" << "Cancel"
                            << "CategoryPopup";
    QTest::newRow("category label") << "StaticText1" << label << QRect(26, 21, 70, 20) << "Category:" << "Category:"
                                    << "";
    QTest::newRow("category") << "CategoryPopup" << "QComboBox" << QRect(95, 19, 185, 28) << "" << "Category:"
                              << "NameField";
    QTest::newRow("directions") << "preparationField" << area << QRect(26, 368, 554, 164) << "" << "Directions:"
                                << "OkButton";
    QTest::newRow("ingredients") << "IngredientsField" << area << QRect(26, 178, 554, 144) << "" << "Ingredients:"
                                 << "preparationField";
    QTest::newRow("name") << "NameField" << line << QRect(95, 69, 223, 28) << "" << "Name:" << "YieldField";
    QTest::newRow("name label") << "Label1" << label << QRect(26, 71, 68, 20) << "Name:" << "Name:" << "";
    QTest::newRow("serves") << "YieldField" << line << QRect(95, 111, 46, 28) << "" << "Serves:"
                            << "IngredientsField";
    QTest::newRow("serves label") << "Label2" << label << QRect(26, 113, 56, 20) << "Serves:" << "Serves:" << "";
    QTest::newRow("ingredients label") << "Label3" << label << QRect(26, 155, 100, 20) << "Ingredients:"
                                       << "Ingredients:" << "";
    QTest::newRow("directions label") << "Label4" << label << QRect(26, 345, 131, 20) << "Directions:"
                                      << "Directions:" << "";
}

void EditWindowTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(QString, accessibleName);
    QFETCH(QString, tabTo);
    editWindow dialog;
    auto *control = dialog.findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->metaObject()->className(), kind.toLatin1());
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(::caption(control), caption);
    QVERIFY(control->isEnabled());
    QCOMPARE(spokenName(control), accessibleName);
    QCOMPARE(bool(control->focusPolicy() & Qt::TabFocus), !tabTo.isEmpty());
    if (!tabTo.isEmpty()) // an area takes Tab as a move, not as text to type
        QCOMPARE(tabThereAndBack(control), QStringList({tabTo, name}));
}

void EditWindowTest::freshDialogConfirmedUnchanged()
{
    editWindow dialog;
    ModalDriver<editWindow> driver([](editWindow &shown) { shown.OkButton()->click(); });
    QVERIFY(dialog.EditExpense());
    QCOMPARE(dialog.Category(), QStringLiteral("Non-Alcoholic"));
    QCOMPARE(dialog.Name(), QString());
    QCOMPARE(dialog.Yield(), QString());
    QCOMPARE(dialog.Ingredients(), QString());
    QCOMPARE(dialog.Preparation(), QString());
}

void EditWindowTest::endings_data()
{
    addEndingRows();
}

void EditWindowTest::endings()
{
    QFETCH(Ending, ending);
    editWindow dialog;
    ModalDriver<editWindow> driver([ending](editWindow &shown) {
        QTest::keyClicks(shown.NameField(), QStringLiteral("Flat white"));
        leave(shown, ending);
    });
    QCOMPARE(dialog.EditExpense(), confirms(ending));
    QVERIFY(dialog.isHidden());
    // Hidden, not gone: the caller reads the values after the dialog returns.
    QCOMPARE(dialog.Name(), QStringLiteral("Flat white"));
}

void EditWindowTest::categorySetter_data()
{
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QString>("read");
    QTest::newRow("Alcoholic") << QStringList{"Alcoholic"} << "Alcoholic";
    QTest::newRow("back to Non-Alcoholic") << QStringList{"Alcoholic", "Non-Alcoholic"} << "Non-Alcoholic";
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
    QCOMPARE(dialog.CategoryPopup()->count(), 2);
}

void EditWindowTest::textsReadBackUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("several lines") << QStringLiteral("2 shots espresso\n\n100 ml milk\n");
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
