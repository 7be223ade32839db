/*
 * Tests RecipeViewDialog, a fixed 600×600 read-only view of one recipe with Close, Save As Text
 * and Print buttons. For its save and print dialogs and its messages the view calls the
 * FakeDesktop it is given. Tests preset that object's answers (saveAnswers, pageSetupAnswer,
 * printDialogAnswer, printPdf) and read back what it recorded (saveFilters, saveSuggestions,
 * pageSetups, printDialogs, messages). Saved files are compared byte for byte with recipeText, and
 * printed PDFs word for word through pdftotext. Keys are tested too: Return closes the view from
 * every control tried, and Escape never does.
 */
#include "platform/desktop/exacttextarea.h"
#include "recipe_windows/recipeviewdialog.h"
#include "store/recipetext.h"
#include "support/child.h"
#include "support/fakedesktop.h"
#include "support/filebytes.h"
#include "support/keyboardaccess.h"
#include "support/modaldriver.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

class RecipeViewDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void controls_data();
    void controls();
    void returnCloses_data();
    void returnCloses();
    void escapeLeavesItOpen_data();
    void escapeLeavesItOpen();
    void showsTheRecipeUnchanged_data();
    void showsTheRecipeUnchanged();
    void eachSaveOrPrintCarriesTheRecipeOnce_data();
    void eachSaveOrPrintCarriesTheRecipeOnce();
    void saveAsTextTellsOnlyOfFailure_data();
    void saveAsTextTellsOnlyOfFailure();
    void cancelPrintsNothing_data();
    void cancelPrintsNothing();
};

namespace {

// Each field of this recipe is the text that controls_data expects its control to show.
const Recipe Latte{12,
                   QStringLiteral("Non-Alcoholic"),
                   QStringLiteral("Latte"),
                   QStringLiteral("2"),
                   QStringLiteral("Milk"),
                   QStringLiteral("Steam")};

// An ExactTextArea gives its text(); any other control gives its "text" property, so line edits,
// buttons and labels are read the same way.
QString shownText(const QWidget *control)
{
    if (const auto *area = qobject_cast<const ExactTextArea *>(control))
        return area->text();
    return control->property("text").toString();
}

// The words of a PDF's text; empty, with a warning, when it cannot be read.
QStringList printedWords(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // A timeout, crash or non-zero exit returns an empty list and prints pdftotext's error output,
    // so the comparison that follows fails.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("pdftotext failed: %s", process.readAllStandardError().constData());
        return {};
    }
    static const QRegularExpression space(QStringLiteral("\\s+"));
    // Splitting at any white space and dropping empty parts compares words regardless of how
    // pdftotext breaks lines.
    return QString::fromUtf8(process.readAllStandardOutput()).split(space, Qt::SkipEmptyParts);
}

} // namespace

void RecipeViewDialogTest::window()
{
    FakeDesktop desktop;
    QWidget parent;
    parent.setGeometry(300, 270, 300, 300); // centring the view over it would keep it on the screen
    parent.show();
    RecipeViewDialog view(Latte, desktop, {}, &parent);
    QCOMPARE(view.windowTitle(), QStringLiteral("Mokkaroo - View Recipe"));
    QVERIFY(!view.isVisible());
    // The view is modal even before it is shown.
    QVERIFY(view.isModal());
    QCOMPARE(view.minimumSize(), QSize(600, 600));
    QCOMPARE(view.maximumSize(), QSize(600, 600));
    const Qt::WindowFlags flags = view.windowFlags();
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Close is the default button, which is what lets Return close the view.
    QVERIFY(child<QPushButton>(view, "OkButton")->isDefault());

    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.size(), QSize(600, 600));
    // Where it opens is left to the window system: the window centres itself on nothing.
    QVERIFY(view.geometry().center() != parent.geometry().center());
    // Nor is it centred on the screen's available area.
    QVERIFY(view.geometry().center() != view.screen()->availableGeometry().center());
}

void RecipeViewDialogTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("tabTo"); // empty: the control takes no focus

    const QString button = QStringLiteral("QPushButton");
    const QString area = QStringLiteral("ExactTextArea");
    const QString line = QStringLiteral("QLineEdit");
    const QString label = QStringLiteral("QLabel");
    // The Tab chain runs OkButton, preparationField, IngredientsField, NameField, YieldField,
    // PushButton1, PushButton3 and back to OkButton; the labels are not in it.
    QTest::newRow("OkButton") << "OkButton" << button << QRect(20, 552, 80, 28) << "Close"
                              << "Close" << false << "preparationField";
    QTest::newRow("preparationField") << "preparationField" << area << QRect(20, 345, 560, 186) << "Directions:"
                                      << "Steam" << true << "IngredientsField";
    QTest::newRow("IngredientsField") << "IngredientsField" << area << QRect(20, 139, 560, 170) << "Ingredients:"
                                      << "Milk" << true << "NameField";
    QTest::newRow("NameField") << "NameField" << line << QRect(20, 34, 560, 28) << "Recipe Name:"
                               << "Latte" << true << "YieldField";
    QTest::newRow("Label1") << "Label1" << label << QRect(20, 14, 133, 20) << "Recipe Name:"
                            << "Recipe Name:" << false << "";
    QTest::newRow("Label2") << "Label2" << label << QRect(20, 118, 100, 20) << "Ingredients:"
                            << "Ingredients:" << false << "";
    QTest::newRow("Label3") << "Label3" << label << QRect(20, 321, 262, 20) << "Directions:"
                            << "Directions:" << false << "";
    QTest::newRow("YieldField") << "YieldField" << line << QRect(79, 74, 53, 28) << "Serves:"
                                << "2" << true << "PushButton1";
    QTest::newRow("Label4") << "Label4" << label << QRect(20, 76, 66, 20) << "Serves:"
                            << "Serves:" << false << "";
    QTest::newRow("PushButton1") << "PushButton1" << button << QRect(460, 552, 120, 28) << "Save As Text"
                                 << "Save As Text" << false << "PushButton3";
    QTest::newRow("PushButton3") << "PushButton3" << button << QRect(371, 552, 80, 28) << "Print"
                                 << "Print" << false << "OkButton";
}

void RecipeViewDialogTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, accessibleName);
    QFETCH(QString, text);
    QFETCH(bool, readOnly);
    QFETCH(QString, tabTo);

    FakeDesktop desktop;
    RecipeViewDialog view(Latte, desktop);
    // The view is shown so that visibility and geometry are checked on the laid-out window.
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto *control = child<QWidget>(view, qPrintable(name));
    QCOMPARE(control->metaObject()->className(), className.toLatin1());
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(spokenName(control), accessibleName);
    QCOMPARE(shownText(control), text);
    // QLabel and QPushButton have no readOnly property, so property() gives an invalid QVariant
    // and toBool() gives false, matching those rows.
    QCOMPARE(control->property("readOnly").toBool(), readOnly);
    QVERIFY(control->isVisible());
    QVERIFY(control->isEnabled());
    // Each control uses the application's default font for its class.
    QCOMPARE(control->font(), QApplication::font(control));
    QCOMPARE(bool(control->focusPolicy() & Qt::TabFocus), !tabTo.isEmpty());
    if (!tabTo.isEmpty())
        QCOMPARE(tabThereAndBack(control), QStringList({tabTo, name}));
}

void RecipeViewDialogTest::returnCloses_data()
{
    QTest::addColumn<QString>("focus");
    for (const char *name : {"OkButton", "preparationField", "NameField", "PushButton1", "PushButton3"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void RecipeViewDialogTest::returnCloses()
{
    QFETCH(QString, focus);
    FakeDesktop desktop;
    RecipeViewDialog view(Latte, desktop);
    view.show();
    // The view is made active before keys are sent so that they reach it.
    QApplication::setActiveWindow(&view);
    QVERIFY(QTest::qWaitForWindowActive(&view));
    auto *control = child<QWidget>(view, qPrintable(focus));
    control->setFocus();

    // Return closes the view from every control, even the multi-line directions and the save and
    // print buttons. No save dialog and no page setup are opened.
    QTest::keyClick(control, Qt::Key_Return);
    QVERIFY(!view.isVisible());
    QCOMPARE(desktop.saveFilters.size(), 0);
    QCOMPARE(desktop.pageSetups, 0);
}

void RecipeViewDialogTest::escapeLeavesItOpen_data()
{
    QTest::addColumn<QString>("focus"); // where Escape is pressed
    QTest::addColumn<QString>("before"); // a button pressed after it
    QTest::addColumn<bool>("closeBox"); // the window is left through the close box instead of "Close"
    QTest::newRow("on Close, then Close") << "OkButton"
                                          << "" << false;
    QTest::newRow("in the directions, then the close box") << "preparationField"
                                                           << "" << true;
    QTest::newRow("in the name, then save and Close") << "NameField"
                                                      << "PushButton1" << false;
    QTest::newRow("on Print, then print and the close box") << "PushButton3"
                                                            << "PushButton3" << true;
}

// The window has no cancel button: Escape does nothing, and only Close and the close box end it.
void RecipeViewDialogTest::escapeLeavesItOpen()
{
    QFETCH(QString, focus);
    QFETCH(QString, before);
    QFETCH(bool, closeBox);
    QTemporaryDir dir;
    FakeDesktop desktop;
    // A save answer and a PDF path are set up so that a button pressed after Escape can finish
    // without further input.
    desktop.saveAnswers << dir.filePath(QStringLiteral("Latte.txt"));
    desktop.printPdf = dir.filePath(QStringLiteral("Latte.pdf"));
    RecipeViewDialog view(Latte, desktop);

    bool openAfterEscape = false;
    bool openAfterButton = false;
    // The results are stored in flags and checked after exec, because a failing QVERIFY inside
    // this lambda would only return from the lambda.
    ModalDriver<RecipeViewDialog> driver([&](RecipeViewDialog &shown) {
        QWidget *control = child<QWidget>(shown, qPrintable(focus));
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Escape);
        openAfterEscape = shown.isVisible();
        if (!before.isEmpty())
            child<QPushButton>(shown, qPrintable(before))->click();
        openAfterButton = shown.isVisible();
        if (closeBox)
            shown.close();
        else
            child<QPushButton>(shown, "OkButton")->click();
    });
    // Both Close and the close box end exec with Rejected.
    QCOMPARE(view.exec(), int(QDialog::Rejected));
    QCOMPARE(driver.met(), 1);
    QVERIFY(openAfterEscape);
    QVERIFY(openAfterButton);
    QVERIFY(!view.isVisible());
    QCOMPARE(desktop.messages, QStringList());
    // Exactly one save or print dialog is opened when a button was pressed after Escape, and none
    // otherwise.
    QCOMPARE(desktop.saveFilters.size() + desktop.printDialogs, before.isEmpty() ? 0 : 1);
}

void RecipeViewDialogTest::showsTheRecipeUnchanged_data()
{
    QTest::addColumn<QString>("text");
    // shownLines is the area's block count. "Steam the milk.\nPour.\n" has two line breaks and
    // gives 3 blocks, the last empty; an empty text still has 1 block.
    QTest::addColumn<int>("shownLines");
    QTest::newRow("plain") << QStringLiteral("Latte") << 1;
    QTest::newRow("empty") << QString() << 1;
    QTest::newRow("line breaks") << QStringLiteral("Steam the milk.\nPour.\n") << 3;
    // 40000 characters exceed QLineEdit's default maxLength of 32767, yet name and yield must show
    // all of them.
    QTest::newRow("longer than a line field's usual limit") << QString(40000, QLatin1Char('x')) << 1;
}

void RecipeViewDialogTest::showsTheRecipeUnchanged()
{
    QFETCH(QString, text);
    QFETCH(int, shownLines);
    FakeDesktop desktop;
    // The same text goes into name, yield, ingredients and directions.
    RecipeViewDialog view(Recipe{1, QStringLiteral("Alcoholic"), text, text, text, text}, desktop);
    QCOMPARE(child<QLineEdit>(view, "NameField")->text(), text);
    QCOMPARE(child<QLineEdit>(view, "YieldField")->text(), text);
    QCOMPARE(child<ExactTextArea>(view, "IngredientsField")->text(), text);
    QCOMPARE(child<ExactTextArea>(view, "preparationField")->text(), text);
    QCOMPARE(child<ExactTextArea>(view, "IngredientsField")->document()->blockCount(), shownLines);
    QCOMPARE(child<ExactTextArea>(view, "preparationField")->document()->blockCount(), shownLines);
}

void RecipeViewDialogTest::eachSaveOrPrintCarriesTheRecipeOnce_data()
{
    QTest::addColumn<QStringList>("presses"); // "save" or "print"
    QTest::newRow("save, save") << QStringList{"save", "save"};
    QTest::newRow("print, save") << QStringList{"print", "save"};
    QTest::newRow("save, print") << QStringList{"save", "print"};
    QTest::newRow("print, print, save") << QStringList{"print", "print", "save"};
}

void RecipeViewDialogTest::eachSaveOrPrintCarriesTheRecipeOnce()
{
    QFETCH(QStringList, presses);
    QTemporaryDir dir;
    FakeDesktop desktop;
    RecipeViewDialog view(Latte, desktop);
    view.show();
    // recipeText gives what a save must write; a print is compared word by word against the same
    // text.
    const QString text = recipeText(Latte);
    for (int press = 0; press < presses.size(); ++press) {
        // A new file each time, so that each holds what that press alone wrote.
        const QString file = dir.filePath(QString::number(press));
        if (presses[press] == QLatin1String("print")) {
            // printPdf is set before the click, so this press's PDF goes to this press's file.
            desktop.printPdf = file;
            child<QPushButton>(view, "PushButton3")->click();
            QCOMPARE(printedWords(file), text.split(QRegularExpression(QStringLiteral("\\s+"))));
        } else {
            // One answer is appended for each save press, naming this press's file.
            desktop.saveAnswers << file;
            child<QPushButton>(view, "PushButton1")->click();
            // The file holds exactly the UTF-8 recipe text, with nothing left over from earlier
            // presses.
            QCOMPARE(fileBytes(file), text.toUtf8());
        }
    }
    // Every save offered the "Text (*.txt)" filter and suggested "Untitled.txt"; the lists are as
    // long as the number of save presses, so "print, print, save" gives one entry each.
    QCOMPARE(desktop.saveFilters, QStringList(presses.count(QStringLiteral("save")), QStringLiteral("Text (*.txt)")));
    QCOMPARE(desktop.saveSuggestions,
             QStringList(presses.count(QStringLiteral("save")), QStringLiteral("Untitled.txt")));
    QCOMPARE(desktop.messages, QStringList());
}

void RecipeViewDialogTest::saveAsTextTellsOnlyOfFailure_data()
{
    QTest::addColumn<QString>("answer"); // the file chosen in the folder; empty cancels
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("cancelled") << QString() << QStringList();
    // Saving fails when the chosen path is an existing folder, or when it lies under a path that
    // is a regular file.
    QTest::newRow("a folder has the chosen name") << QStringLiteral("folder") << QStringList{"Save failed"};
    QTest::newRow("the chosen folder is a file") << QStringLiteral("file/Untitled.txt") << QStringList{"Save failed"};
}

void RecipeViewDialogTest::saveAsTextTellsOnlyOfFailure()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, messages);
    QTemporaryDir dir;
    // Both obstacles are made here: a folder named "folder" and a file named "file".
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(writeFileBytes(dir.filePath(QStringLiteral("file")), "Espresso"));
    FakeDesktop desktop;
    // With no answer appended, the save dialog is cancelled.
    if (!answer.isEmpty())
        desktop.saveAnswers << dir.filePath(answer);
    RecipeViewDialog view(Latte, desktop);
    view.show();

    child<QPushButton>(view, "PushButton1")->click();
    QCOMPARE(desktop.saveFilters.size(), 1); // the dialog is not shown again
    // A failure gives exactly one "Save failed" message; a cancel gives none.
    QCOMPARE(desktop.messages, messages);
    // Hidden entries are listed too, so any file the save left behind would show up beside the two
    // prepared entries.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"file", "folder"}));
    // The view stays open whether the save failed or was cancelled.
    QVERIFY(view.isVisible());
}

void RecipeViewDialogTest::cancelPrintsNothing_data()
{
    QTest::addColumn<bool>("pageSetupAnswer");
    QTest::addColumn<int>("printDialogs");
    // Refusing the page setup ends printing before the print dialog; accepting it reaches the
    // print dialog, which printDialogAnswer then cancels.
    QTest::newRow("page setup cancelled") << false << 0;
    QTest::newRow("print dialog cancelled") << true << 1;
}

void RecipeViewDialogTest::cancelPrintsNothing()
{
    QFETCH(bool, pageSetupAnswer);
    QFETCH(int, printDialogs);
    QTemporaryDir dir;
    FakeDesktop desktop;
    desktop.pageSetupAnswer = pageSetupAnswer;
    desktop.printDialogAnswer = false;
    desktop.printPdf = dir.filePath(QStringLiteral("printed.pdf"));
    RecipeViewDialog view(Latte, desktop);
    view.show();

    child<QPushButton>(view, "PushButton3")->click();
    // The page setup comes first and is shown once in both cases.
    QCOMPARE(desktop.pageSetups, 1);
    QCOMPARE(desktop.printDialogs, printDialogs);
    // Cancelling at either step writes no PDF.
    QVERIFY(QDir(dir.path()).isEmpty());
    QCOMPARE(desktop.messages, QStringList());
}

QTEST_MAIN(RecipeViewDialogTest)
#include "tst_recipeviewdialog.moc"
