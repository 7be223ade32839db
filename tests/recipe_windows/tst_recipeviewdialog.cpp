#include "recipe_windows/exacttextarea.h"
#include "recipe_windows/viewwindow.h"
#include "support/fakedesktop.h"
#include "support/keyboardaccess.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class ViewWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void controls_data();
    void controls();
    void returnCloses_data();
    void returnCloses();
    void propertiesKeepTextUnchanged_data();
    void propertiesKeepTextUnchanged();
    void editExpenseIsAlwaysFalse_data();
    void editExpenseIsAlwaysFalse();
    void fileMailIsRegistered();
};

namespace {

QString shownText(const QWidget *control)
{
    if (const auto *area = qobject_cast<const ExactTextArea *>(control))
        return area->text();
    return control->property("text").toString();
}

} // namespace

void ViewWindowTest::window()
{
    FakeDesktop desktop;
    QWidget parent;
    parent.setGeometry(300, 270, 300, 300); // centring the view over it would keep it on the screen
    parent.show();
    viewWindow view(desktop, &parent);
    QCOMPARE(view.windowTitle(), QStringLiteral("Mokkaroo - View Recipe"));
    QVERIFY(!view.isVisible());
    QVERIFY(view.isModal());
    QCOMPARE(view.minimumSize(), QSize(600, 600));
    QCOMPARE(view.maximumSize(), QSize(600, 600));
    const Qt::WindowFlags flags = view.windowFlags();
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(view.OkButton()->isDefault());

    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.size(), QSize(600, 600));
    // Where it opens is left to the window system: the window centres itself on nothing.
    QVERIFY(view.geometry().center() != parent.geometry().center());
    QVERIFY(view.geometry().center() != view.screen()->availableGeometry().center());
}

void ViewWindowTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("tabTo"); // empty: the control takes no focus

    const QString button = QStringLiteral("QPushButton");
    const QString area = QStringLiteral("ExactTextArea");
    const QString line = QStringLiteral("QLineEdit");
    const QString label = QStringLiteral("QLabel");
    QTest::newRow("OkButton") << "OkButton" << button << QRect(20, 552, 80, 28) << "Close" << "Close" << false << true
                              << "preparationField";
    QTest::newRow("preparationField") << "preparationField" << area << QRect(20, 345, 560, 186) << "Directions:" << ""
                                      << true << true << "IngredientsField";
    QTest::newRow("IngredientsField") << "IngredientsField" << area << QRect(20, 139, 560, 170) << "Ingredients:"
                                      << "" << true << true << "NameField";
    QTest::newRow("NameField") << "NameField" << line << QRect(20, 34, 560, 28) << "Recipe Name:" << "" << true << true
                               << "YieldField";
    QTest::newRow("Label1") << "Label1" << label << QRect(20, 14, 133, 20) << "Recipe Name:" << "Recipe Name:" << false
                            << true << "";
    QTest::newRow("Label2") << "Label2" << label << QRect(20, 118, 100, 20) << "Ingredients:" << "Ingredients:"
                            << false << true << "";
    QTest::newRow("Label3") << "Label3" << label << QRect(20, 321, 262, 20) << "Directions:" << "Directions:" << false
                            << true << "";
    QTest::newRow("YieldField") << "YieldField" << line << QRect(79, 74, 53, 28) << "Serves:" << "" << true << true
                                << "PushButton1";
    QTest::newRow("Label4") << "Label4" << label << QRect(20, 76, 66, 20) << "Serves:" << "Serves:" << false << true
                            << "";
    QTest::newRow("PushButton1") << "PushButton1" << button << QRect(460, 552, 120, 28) << "Save As Text"
                                 << "Save As Text" << false << true << "PushButton3";
    QTest::newRow("recipeField") << "recipeField" << area << QRect(193, 79, 166, 27) << "Recipe text" << "" << false
                                 << false << "";
    QTest::newRow("PushButton3") << "PushButton3" << button << QRect(371, 552, 80, 28) << "Print" << "Print" << false
                                 << true << "OkButton";
}

void ViewWindowTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, accessibleName);
    QFETCH(QString, text);
    QFETCH(bool, readOnly);
    QFETCH(bool, visible);
    QFETCH(QString, tabTo);

    FakeDesktop desktop;
    viewWindow view(desktop);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto *control = view.findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->metaObject()->className(), className.toLatin1());
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(spokenName(control), accessibleName);
    QCOMPARE(shownText(control), text);
    QCOMPARE(control->property("readOnly").toBool(), readOnly);
    QCOMPARE(control->isVisible(), visible);
    QVERIFY(control->isEnabled());
    QCOMPARE(control->font(), QApplication::font(control));
    // The hidden buffer could take the focus, were it ever shown; the window never shows it.
    if (visible)
        QCOMPARE(bool(control->focusPolicy() & Qt::TabFocus), !tabTo.isEmpty());
    if (!tabTo.isEmpty())
        QCOMPARE(tabThereAndBack(control), QStringList({tabTo, name}));
}

void ViewWindowTest::returnCloses_data()
{
    QTest::addColumn<QString>("focus");
    for (const char *name : {"OkButton", "preparationField", "NameField", "PushButton1", "PushButton3"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void ViewWindowTest::returnCloses()
{
    QFETCH(QString, focus);
    FakeDesktop desktop;
    viewWindow view(desktop);
    view.show();
    QApplication::setActiveWindow(&view);
    QVERIFY(QTest::qWaitForWindowActive(&view));
    auto *control = view.findChild<QWidget *>(focus);
    control->setFocus();

    QTest::keyClick(control, Qt::Key_Return);
    QVERIFY(!view.isVisible());
    QCOMPARE(desktop.saveFilters.size(), 0);
    QCOMPARE(desktop.pageSetups, 0);
}

void ViewWindowTest::propertiesKeepTextUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("shownLines");
    QTest::newRow("plain") << QStringLiteral("Latte") << 1;
    QTest::newRow("empty") << QString() << 1;
    QTest::newRow("line breaks") << QStringLiteral("Steam the milk.\nPour.\n") << 3;
    QTest::newRow("longer than a line field's usual limit") << QString(40000, QLatin1Char('x')) << 1;
}

void ViewWindowTest::propertiesKeepTextUnchanged()
{
    QFETCH(QString, text);
    QFETCH(int, shownLines);
    FakeDesktop desktop;
    viewWindow view(desktop);
    for (const char *property : {"Name", "Yield", "Ingredients", "Preparation"}) {
        view.setProperty(property, QStringLiteral("something else"));
        view.setProperty(property, text);
    }
    QCOMPARE(view.Name(), text);
    QCOMPARE(view.Yield(), text);
    QCOMPARE(view.Ingredients(), text);
    QCOMPARE(view.Preparation(), text);
    QCOMPARE(view.NameField()->text(), text);
    QCOMPARE(view.YieldField()->text(), text);
    QCOMPARE(view.IngredientsField()->document()->blockCount(), shownLines);
    QCOMPARE(view.preparationField()->document()->blockCount(), shownLines);
}

void ViewWindowTest::editExpenseIsAlwaysFalse_data()
{
    QTest::addColumn<QString>("before"); // what the user does before leaving
    QTest::addColumn<bool>("closeBox");  // leaves through the close box instead of "Close"
    QTest::newRow("Close") << QString() << false;
    QTest::newRow("close box") << QString() << true;
    QTest::newRow("save, then Close") << QStringLiteral("PushButton1") << false;
    QTest::newRow("print, then close box") << QStringLiteral("PushButton3") << true;
}

void ViewWindowTest::editExpenseIsAlwaysFalse()
{
    QFETCH(QString, before);
    QFETCH(bool, closeBox);
    QTemporaryDir dir;
    FakeDesktop desktop;
    desktop.saveAnswers << dir.filePath(QStringLiteral("Latte.txt"));
    desktop.printPdf = dir.filePath(QStringLiteral("Latte.pdf"));
    viewWindow view(desktop);
    view.setName(QStringLiteral("Latte"));
    view.setYield(QStringLiteral("2"));

    QWidget *modal = nullptr;
    bool bufferShown = true;
    QTimer::singleShot(0, &view, [&] {
        modal = QApplication::activeModalWidget();
        if (!before.isEmpty())
            view.findChild<QPushButton *>(before)->click();
        bufferShown = view.recipeField()->isVisible();
        if (closeBox)
            view.close();
        else
            view.OkButton()->click();
    });
    QCOMPARE(view.EditExpense(), false);
    QCOMPARE(modal, &view);
    QVERIFY(!bufferShown);
    QVERIFY(!view.isVisible());
    QCOMPARE(view.Name(), QStringLiteral("Latte"));
    QCOMPARE(view.Yield(), QStringLiteral("2"));
    QCOMPARE(desktop.messages, QStringList());
}

void ViewWindowTest::fileMailIsRegistered()
{
    FakeDesktop desktop;
    viewWindow view(desktop);
    auto *fileMail = view.findChild<QAction *>(QStringLiteral("FileMail"));
    QVERIFY(fileMail);
    QVERIFY(view.actions().contains(fileMail));
    // Known by name only: no menu offers it.
    QCOMPARE(fileMail->associatedObjects(), QList<QObject *>{&view});
}

QTEST_MAIN(ViewWindowTest)
#include "tst_viewwindow.moc"
