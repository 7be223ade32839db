/*
 * Drives the service-mode window through the main window's menu action, against a recipe database
 * that init builds fresh for each test and cleanup throws away. The tests check what the window's
 * labels show after key presses, wheel turns, resizes, writes from another connection, countdown
 * ticks from an injected clock, and printing. The helpers read the window by the object names of
 * its labels, so openService must run before any of them, since they all dereference m_service.
 * makeLong rewrites Latte with numbered lines, and checkOnlyWhatFits then proves that the labels
 * on screen form one unbroken run of those lines. printedLines reads the PDF through the external
 * pdftotext program.
 */
#include "mainwindowfixture.h"

#include "recipe_windows/servicewindow.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QWheelEvent>

// Service mode, opened from the main window's menu on a recipe database made for each test.
class ServiceModeTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensOnTheSelectedOrFirstRecipe_data();
    void opensOnTheSelectedOrFirstRecipe();
    void emptyListOpensNothing();
    void keys_data();
    void keys();
    void keysTouchOnlyTheStepsInvolved_data();
    void keysTouchOnlyTheStepsInvolved();
    void leavingSelectsTheShownRecipe_data();
    void leavingSelectsTheShownRecipe();
    void readableFromAcrossTheRoom();
    void timerCountsTheStepDown();
    void timerStops_data();
    void timerStops();
    void followsAnotherProgramsWrites();
    void timerFollowsItsStep_data();
    void timerFollowsItsStep();
    void printsTheRecipeAsShown();
    void longTextsAreCutShort_data();
    void longTextsAreCutShort();
    void longRecipeShowsTheLinesAroundTheStep();
    void resizingKeepsTheStepOnScreen();
    void wheelReachesTheOtherLines();
    void printsEveryLine();
    void movesPastTheRowsListedSoFar();
    void anotherProgramsLockDeletesNothing();

private:
    // Opens service mode from the menu; null, failing the test, when no window came.
    ServiceWindow *openService();
    // Reads from m_service, so it only works after openService has found a window.
    QLabel *label(const char *name) const { return child<QLabel>(m_service, name); }
    QString text(const char *name) const { return label(name)->text(); }
    // Every label of that object name, in the order findChildren returns them; the list is empty
    // when none exists.
    QStringList texts(const char *name) const;
    // The step shown highlighted; -1 unless exactly one is.
    int currentStep() const;
    // Gives Latte as many ingredient lines and steps: "2 g coffee N" and "Stir batch N.".
    bool makeLong(int lines);
    // The lines of that name are a run of the recipe's, no more than their column has room for.
    void checkOnlyWhatFits(const char *name, const QString &pattern) const;
    // The text of the step shown highlighted and whole; empty unless exactly one is.
    QString currentLine() const;
    // What Ctrl+P printed, line by line; empty, failing the test, when nothing could be read.
    QStringList printedLines();

    // Rebuilt by init for each test and released by cleanup, so no database or window state
    // carries from one test to the next.
    std::unique_ptr<MainWindowFixture> f;
    // Found among the main window's children rather than created here; init clears it so no
    // pointer from an earlier test's window survives.
    ServiceWindow *m_service = nullptr;
};

namespace {

// Three recipes of the listed category, in this order, and one of the other.
const char Recipes[]
    = "INSERT INTO Items(id, category, name, yield, ingredients, preparation) VALUES"
      "(1, 'Non-Alcoholic', 'Latte', '2 cups', '2 shots espresso\n150 ml milk\nIce',"
      " 'Pull the shots for 25-30 sec.\nSteam the milk.\nPour.'),"
      "(2, 'Non-Alcoholic', 'Mocha', '', '1 shot espresso\n20 g chocolate', 'Melt the chocolate. Pour.'),"
      "(3, 'Non-Alcoholic', 'Cortado', '1', '1 shot espresso', 'Pour 30 seconds.'),"
      "(4, 'Alcoholic', 'Irish Coffee', '1', '4 cl whiskey', 'Stir.')";

// %1 is the line number and %2 the grams. numbered fills %2 first, so arg only sees %1;
// numbered(LongIngredient, 1, 2) gives "2 g coffee 1" and "2 g coffee 2".
const QString LongIngredient = QStringLiteral("%2 g coffee %1");
// Both %1 take the same number from one arg call, so LongStep.arg(7) is "7. Stir batch 7.", the
// form the window shows a numbered step in.
const QString LongStep = QStringLiteral("%1. Stir batch %1.");

// The pattern's lines for numbers first to last, each at its %1.
QStringList numbered(const QString &pattern, int first, int last, int grams = 2)
{
    QStringList lines;
    for (int i = first; i <= last; ++i)
        lines << QString(pattern).replace(QLatin1String("%2"), QString::number(grams)).arg(i);
    return lines;
}

// The number after which a line of a long recipe is named.
int lineNumber(const QString &line)
{
    // Takes the last space-separated word and drops its dots: "7. Stir batch 7." gives "7." and
    // then 7, and "2 g coffee 12" gives 12. A word that is not a number gives 0.
    return line.section(QLatin1Char(' '), -1).remove(QLatin1Char('.')).toInt();
}

} // namespace

void ServiceModeTest::init()
{
    f = std::make_unique<MainWindowFixture>();
    // The schema and the rows go to start as one string of two statements joined by a semicolon; a
    // failure here fails the test before its body runs.
    QVERIFY(f->start(MainWindowFixture::createItemsTable() + QLatin1Char(';') + QLatin1String(Recipes)));
    // Cleared so that a test which never opens service mode cannot reach an earlier test's window
    // through this pointer.
    m_service = nullptr;
}

void ServiceModeTest::cleanup()
{
    f.reset();
}

ServiceWindow *ServiceModeTest::openService()
{
    f->action("RecipeServiceMode")->trigger();
    m_service = f->window->findChild<ServiceWindow *>();
    if (!m_service)
        QTest::qFail("no service window opened", __FILE__, __LINE__);
    return m_service;
}

QStringList ServiceModeTest::texts(const char *name) const
{
    QStringList shown;
    for (const QLabel *line : m_service->findChildren<QLabel *>(QLatin1String(name)))
        shown << line->text();
    return shown;
}

int ServiceModeTest::currentStep() const
{
    // A step counts as highlighted only when it fills its own background and that colour differs
    // from the window's. With autofill off, the label paints nothing, whatever its palette holds.
    const QColor background = m_service->palette().color(QPalette::Window);
    const QList<QLabel *> steps = m_service->findChildren<QLabel *>(QStringLiteral("serviceStep"));
    int current = -1;
    for (int i = 0; i < steps.size(); ++i) {
        if (!steps[i]->autoFillBackground() || steps[i]->palette().color(steps[i]->backgroundRole()) == background)
            continue;
        // A second highlighted step makes the answer -1, so two highlights fail the same way as
        // none. The index is the label's position among the "serviceStep" children.
        if (current >= 0)
            return -1;
        current = i;
    }
    return current;
}

bool ServiceModeTest::makeLong(int lines)
{
    // makeLong(3) stores the ingredients "2 g coffee 1\n2 g coffee 2\n2 g coffee 3" for Latte,
    // whose yield of 2 cups is left alone.
    const QString ingredients = numbered(LongIngredient, 1, lines).join(QLatin1Char('\n'));
    QStringList steps = numbered(LongStep, 1, lines);
    for (QString &step : steps)
        step = step.section(QLatin1Char(' '), 1);
    return SqliteFixture::exec(f->file(),
                               QStringLiteral("UPDATE Items SET ingredients = '%1', preparation = '%2' WHERE id = 1")
                                   .arg(ingredients, steps.join(QLatin1Char('\n'))));
}

void ServiceModeTest::checkOnlyWhatFits(const char *name, const QString &pattern) const
{
    const QList<QLabel *> lines = m_service->findChildren<QLabel *>(QLatin1String(name));
    // Requiring at least two lines keeps the first() calls below from running on an empty list,
    // and makes the run check mean something.
    QVERIFY(lines.size() > 1);
    const QWidget *column = lines.first()->parentWidget();
    // At most one label more than the column has font-height rows for, which leaves room for a
    // partly shown last line. A 540-pixel column with 30-pixel lines allows 19 labels.
    QVERIFY2(lines.size() <= column->height() / column->fontMetrics().height() + 1,
             qPrintable(QStringLiteral("%1 lines in %2 pixels").arg(lines.size()).arg(column->height())));
    for (const QLabel *line : lines)
        QVERIFY(line->y() >= 0 && line->y() < column->height());
    const QStringList shown = texts(name);
    // Ingredient lines start with their grams. Step lines start with a word like "7.", which toInt
    // reads as 0, but LongStep has no %2, so that value goes unused.
    const int grams = shown.first().section(QLatin1Char(' '), 0, 0).toInt();
    // The labels must be consecutive lines of the pattern from the first one's number: a first
    // label of "2 g coffee 41" with 20 labels must run from coffee 41 to coffee 60.
    QCOMPARE(shown,
             numbered(pattern, lineNumber(shown.first()), lineNumber(shown.first()) + int(shown.size()) - 1, grams));
}

QString ServiceModeTest::currentLine() const
{
    const int current = currentStep();
    if (current < 0)
        return QString();
    const QLabel *line = m_service->findChildren<QLabel *>(QStringLiteral("serviceStep")).at(current);
    // The highlighted step must also end above its column's bottom edge, so a highlight cut off at
    // the bottom counts as not shown and gives an empty string.
    return line->geometry().bottom() < line->parentWidget()->height() ? line->text() : QString();
}

QStringList ServiceModeTest::printedLines()
{
    QProcess pdftotext;
    // With "-" as its output file, pdftotext writes the text of printPdf to standard output.
    pdftotext.start(QStringLiteral("pdftotext"), {f->desktop.printPdf, QStringLiteral("-")});
    // Waits up to 60 seconds; a program that never started also ends up here, since
    // waitForFinished then returns false.
    if (!pdftotext.waitForFinished(60000)) {
        QTest::qFail("pdftotext did not finish", __FILE__, __LINE__);
        return {};
    }
    QStringList lines
        = QString::fromUtf8(pdftotext.readAllStandardOutput()).remove(QLatin1Char('\f')).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    return lines;
}

void ServiceModeTest::opensOnTheSelectedOrFirstRecipe_data()
{
    // With -1 no row is clicked, so the window has to choose the first listed recipe on its own.
    QTest::addColumn<int>("selectedRow"); // -1: none
    QTest::addColumn<QString>("name");
    QTest::newRow("nothing selected: the first listed") << -1 << "Latte";
    QTest::newRow("the selected recipe") << 1 << "Mocha";
}

void ServiceModeTest::opensOnTheSelectedOrFirstRecipe()
{
    QFETCH(int, selectedRow);
    QFETCH(QString, name);
    if (selectedRow >= 0)
        QVERIFY(f->clickRow(selectedRow));
    // Checks that F11 is bound to the action, which leavingSelectsTheShownRecipe also uses to
    // close the window.
    QCOMPARE(f->action("RecipeServiceMode")->shortcut(), QKeySequence(Qt::Key_F11));
    QVERIFY(openService());
    QVERIFY(QTest::qWaitForWindowExposed(m_service));
    QCOMPARE(m_service->windowTitle(), QStringLiteral("Service Mode"));
    QVERIFY(m_service->isFullScreen());
    QCOMPARE(text("serviceName"), name);
    // Opening normally shows the user no message at all.
    QCOMPARE(f->desktop.messages, QStringList());
}

void ServiceModeTest::emptyListOpensNothing()
{
    // Only Irish Coffee is left, and it is of the other category, so the list has no recipe to
    // open.
    QVERIFY(SqliteFixture::exec(f->file(), QStringLiteral("DELETE FROM Items WHERE category = 'Non-Alcoholic'")));
    f->window->reloadRecipeList();
    f->action("RecipeServiceMode")->trigger();
    QVERIFY(f->window->findChildren<ServiceWindow *>().isEmpty());
    // The action opens no window and instead tells the user exactly once.
    QCOMPARE(f->desktop.messages.size(), 1);
}

void ServiceModeTest::keys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("serves");
    QTest::addColumn<QString>("firstIngredient");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("beeps");
    using K = QList<int>;
    // "step" is currentStep's index of the highlighted step, and "beeps" is the count after every
    // key has been pressed.
    QTest::newRow("Down") << K{Qt::Key_Down} << "Latte"
                          << "Serves: 2"
                          << "2 shots espresso" << 1 << 0;
    QTest::newRow("Space") << K{Qt::Key_Space} << "Latte"
                           << "Serves: 2"
                           << "2 shots espresso" << 1 << 0;
    QTest::newRow("Down, Down, Up") << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << "Latte"
                                    << "Serves: 2"
                                    << "2 shots espresso" << 1 << 0;
    QTest::newRow("Up on the first step") << K{Qt::Key_Up} << "Latte"
                                          << "Serves: 2"
                                          << "2 shots espresso" << 0 << 0;
    // K(5, Qt::Key_Down) is a list of five Down keys; Latte has three steps, so the highlight
    // stops at index 2 without a beep.
    QTest::newRow("Down past the last step") << K(5, Qt::Key_Down) << "Latte"
                                             << "Serves: 2"
                                             << "2 shots espresso" << 2 << 0;
    QTest::newRow("Right") << K{Qt::Key_Right} << "Mocha"
                           << "Serves: 1"
                           << "1 shot espresso" << 0 << 0;
    // Page Down moves a whole recipe like Right, so two presses go from Latte past Mocha to
    // Cortado.
    QTest::newRow("Page Down twice") << K{Qt::Key_PageDown, Qt::Key_PageDown} << "Cortado"
                                     << "Serves: 1"
                                     << "1 shot espresso" << 0 << 0;
    // The first two Rights reach Cortado, the last recipe in the list, and the third stays there
    // with one beep.
    QTest::newRow("Right past the last recipe") << K{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << "Cortado"
                                                << "Serves: 1"
                                                << "1 shot espresso" << 0 << 1;
    QTest::newRow("Right, Left") << K{Qt::Key_Right, Qt::Key_Left} << "Latte"
                                 << "Serves: 2"
                                 << "2 shots espresso" << 0 << 0;
    QTest::newRow("Page Up on the first recipe") << K{Qt::Key_PageUp} << "Latte"
                                                 << "Serves: 2"
                                                 << "2 shots espresso" << 0 << 1;
    // One serving more scales Latte from 2 to 3 servings, and its 2 shots become 3.
    QTest::newRow("+") << K{Qt::Key_Plus} << "Latte"
                       << "Serves: 3"
                       << "3 shots espresso" << 0 << 0;
    QTest::newRow("+, +") << K{Qt::Key_Plus, Qt::Key_Plus} << "Latte"
                          << "Serves: 4"
                          << "4 shots espresso" << 0 << 0;
    // From 2 servings, the first Minus gives 1 and the next two stay at 1 without a beep; the unit
    // "shots" stays as stored.
    QTest::newRow("- stops at one serving") << K(3, Qt::Key_Minus) << "Latte"
                                            << "Serves: 1"
                                            << "1 shots espresso" << 0 << 0;
    QTest::newRow("the step left on another recipe is no longer highlighted")
        << K{Qt::Key_Down, Qt::Key_Right} << "Mocha"
        << "Serves: 1"
        << "1 shot espresso" << 0 << 0;
    // Mocha's empty yield shows as "Serves: 1"; the extra serving and the step chosen on Latte do
    // not carry over.
    QTest::newRow("another recipe starts at its own servings and first step")
        << K{Qt::Key_Plus, Qt::Key_Down, Qt::Key_Right} << "Mocha"
        << "Serves: 1"
        << "1 shot espresso" << 0 << 0;
}

void ServiceModeTest::keys()
{
    QFETCH(QList<int>, keys);
    QVERIFY(openService());
    for (int key : keys)
        QTest::keyClick(m_service, Qt::Key(key));
    QTEST(text("serviceName"), "name");
    QTEST(text("serviceServes"), "serves");
    // value(0) gives an empty string rather than crashing when no ingredient label exists.
    QTEST(texts("serviceIngredient").value(0), "firstIngredient");
    QTEST(currentStep(), "step");
    QTEST(f->desktop.beeps, "beeps");
}

void ServiceModeTest::keysTouchOnlyTheStepsInvolved_data()
{
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<int>("key");
    QTest::addColumn<QList<int>>("touched");
    // Down from the first step only has to repaint the step it leaves and the step it reaches.
    QTest::newRow("Down") << QList<int>{} << int(Qt::Key_Down) << QList<int>{0, 1};
    QTest::newRow("Up") << QList<int>{Qt::Key_Down, Qt::Key_Down} << int(Qt::Key_Up) << QList<int>{1, 2};
    // Changing the servings rewrites the ingredients and the serving count, but none of the steps.
    QTest::newRow("+") << QList<int>{} << int(Qt::Key_Plus) << QList<int>{};
    QTest::newRow("-") << QList<int>{Qt::Key_Plus} << int(Qt::Key_Minus) << QList<int>{};
}

// On a recipe of thousands of steps, restyling or rewriting every step takes seconds at each key.
// Each step is marked beforehand; a step the key touched has lost its mark.
void ServiceModeTest::keysTouchOnlyTheStepsInvolved()
{
    QFETCH(QList<int>, before);
    QFETCH(int, key);
    QVERIFY(openService());
    for (int earlier : before)
        QTest::keyClick(m_service, Qt::Key(earlier));
    const QString mark = QStringLiteral("marked");
    const QList<QLabel *> steps = m_service->findChildren<QLabel *>(QStringLiteral("serviceStep"));
    // Latte's three steps, all of which exist at its length.
    QCOMPARE(steps.size(), 3);
    for (QLabel *step : steps) {
        // The Dark role and the text "marked" together make the mark; any step the window restyles
        // through its role or rewrites loses it.
        step->setBackgroundRole(QPalette::Dark);
        step->setText(mark);
    }
    QTest::keyClick(m_service, Qt::Key(key));
    QList<int> touched;
    for (int i = 0; i < steps.size(); ++i) {
        if (steps[i]->backgroundRole() != QPalette::Dark || steps[i]->text() != mark)
            touched << i;
    }
    QTEST(touched, "touched");
}

void ServiceModeTest::leavingSelectsTheShownRecipe_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("F11") << int(Qt::Key_F11);
}

void ServiceModeTest::leavingSelectsTheShownRecipe()
{
    QFETCH(int, key);
    QVERIFY(openService());
    QVERIFY(QTest::qWaitForWindowExposed(m_service));
    // Opening takes one hold that keeps the screen awake, and leaving must give it back.
    QCOMPARE(*f->desktop.screenAwakeHolds, 1);
    QTest::keyClick(m_service, Qt::Key_Right);
    QTest::keyClick(m_service, Qt::Key(key));
    QCOMPARE(*f->desktop.screenAwakeHolds, 0);
    // After Right the window shows Mocha, and leaving selects that row in the main window's list.
    QCOMPARE(f->selectedRow(), 1);
    // The window may only be gone after pending events have run, so the check polls.
    QTRY_VERIFY(f->window->findChildren<ServiceWindow *>().isEmpty());
}

void ServiceModeTest::readableFromAcrossTheRoom()
{
    QVERIFY(openService());
    const qreal desktopPoints = QApplication::font().pointSizeF();
    m_service->resize(1920, 1080);
    const qreal fullHd = label("serviceStep")->font().pointSizeF();
    // At full HD, step text must be at least three times the desktop's point size.
    QVERIFY2(fullHd >= 3 * desktopPoints, qPrintable(QString::number(fullHd)));
    QVERIFY(label("serviceName")->font().pointSizeF() >= fullHd);
    m_service->resize(960, 540);
    // At half the width and height the ingredient font is exactly half the full-HD step font, so
    // the text size scales with the window.
    QCOMPARE(label("serviceIngredient")->font().pointSizeF(), fullHd / 2);

    const QPalette colours = m_service->palette();
    // The text must be lighter than the background by more than 128 lightness levels out of 255.
    QVERIFY(colours.color(QPalette::WindowText).lightness() - colours.color(QPalette::Window).lightness() > 128);

    // A screen reader reads each line on its own, as shown.
    QStringList names;
    for (const char *name : {"serviceIngredient", "serviceStep"}) {
        for (QLabel *line : m_service->findChildren<QLabel *>(QLatin1String(name)))
            names << QAccessible::queryAccessibleInterface(line)->text(QAccessible::Name);
    }
    QCOMPARE(names, texts("serviceIngredient") + texts("serviceStep"));
    // Latte's three ingredients and three steps, each read as its own line in display order.
    QCOMPARE(names.size(), 6);
    // The sixth name is the third step, "3. Pour.".
    QVERIFY(names[5].contains(QStringLiteral("Pour.")));
}

void ServiceModeTest::timerCountsTheStepDown()
{
    qint64 now = 0;
    QVERIFY(openService());
    // The lambda captures now by reference, so each assignment below moves the window's clock to
    // that many milliseconds.
    m_service->setClock([&now] { return now; }, 1);
    // The duration comes from "25-30 sec." in the first step and shows as a range with an en dash.
    QCOMPARE(text("serviceDuration"), QStringLiteral("0:25\u20130:30"));
    QTest::keyClick(m_service, Qt::Key_T);
    // The countdown starts from the upper end of the range.
    QCOMPARE(text("serviceTimer"), QStringLiteral("0:30"));
    now = 1;
    // Remaining time rounds up: with 29.999 s left it still shows 0:30, with 29 s left at 1000 ms
    // it shows 0:29, and with 1 ms left at 29999 ms it shows 0:01.
    QTRY_COMPARE(text("serviceTimer"), QStringLiteral("0:30"));
    now = 1000;
    QTRY_COMPARE(text("serviceTimer"), QStringLiteral("0:29"));
    now = 29999;
    QTRY_COMPARE(text("serviceTimer"), QStringLiteral("0:01"));
    QCOMPARE(f->desktop.beeps, 0);
    now = 30000;
    QTRY_COMPARE(text("serviceTimer"), QStringLiteral("Done"));
    // The filled background of the timer label is the flash shown at the end.
    QTRY_VERIFY(label("serviceTimer")->autoFillBackground()); // the flash
    now = 60000;
    QTest::qWait(5);
    // Waiting half a minute past the end still gives only one beep.
    QCOMPARE(f->desktop.beeps, 1);

    // Again from the start.
    QTest::keyClick(m_service, Qt::Key_T);
    QCOMPARE(text("serviceTimer"), QStringLiteral("0:30"));
    // A step that names no time has no timer.
    QTest::keyClick(m_service, Qt::Key_Down);
    QCOMPARE(text("serviceDuration"), QString());
    QTest::keyClick(m_service, Qt::Key_T);
    QCOMPARE(text("serviceTimer"), QString());
}

void ServiceModeTest::timerStops_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("recipe");
    // T on a running countdown stops it.
    QTest::newRow("T") << QList<int>{Qt::Key_T} << "Latte";
    QTest::newRow("the next step") << QList<int>{Qt::Key_Down} << "Latte";
    QTest::newRow("the next step and back") << QList<int>{Qt::Key_Down, Qt::Key_Up} << "Latte";
    QTest::newRow("the next recipe") << QList<int>{Qt::Key_Right} << "Mocha";
    // The first Right stops Latte's countdown; Cortado's "Pour 30 seconds." is shown but its own
    // timer was never started.
    QTest::newRow("the next recipe's own timer stays off") << QList<int>{Qt::Key_Right, Qt::Key_Right} << "Cortado";
}

void ServiceModeTest::timerStops()
{
    QFETCH(QList<int>, keys);
    qint64 now = 0;
    QVERIFY(openService());
    m_service->setClock([&now] { return now; }, 1);
    QTest::keyClick(m_service, Qt::Key_T);
    for (int key : keys)
        QTest::keyClick(m_service, Qt::Key(key));
    QTEST(text("serviceName"), "recipe");
    // Two minutes is well past any countdown here, so a timer left running would have ended and
    // beeped.
    now = 120000;
    QTest::qWait(5);
    QCOMPARE(text("serviceTimer"), QString());
    QCOMPARE(f->desktop.beeps, 0);
}

void ServiceModeTest::followsAnotherProgramsWrites()
{
    QVERIFY(openService());
    QVERIFY(QTest::qWaitForWindowExposed(m_service));
    // The window now shows 3 servings with step index 1 highlighted, to see what survives the
    // outside write.
    QTest::keyClick(m_service, Qt::Key_Plus);
    QTest::keyClick(m_service, Qt::Key_Down);
    QVERIFY(SqliteFixture::exec(f->file(),
                                QStringLiteral("UPDATE Items SET name = 'Flat White', "
                                               "ingredients = '4 shots espresso', preparation = "
                                               "'Pull.\nSteam.\nPour.\nServe.' WHERE id = 1")));
    QTRY_COMPARE_WITH_TIMEOUT(text("serviceName"), QStringLiteral("Flat White"), 1000);
    // 4 shots stored for the yield of 2 cups, shown at 3 servings: 4 × 3 / 2 = 6.
    QCOMPARE(texts("serviceIngredient"), QStringList{"6 shots espresso"});
    QCOMPARE(text("serviceServes"), QStringLiteral("Serves: 3"));
    // The highlight stays at index 1 even though the recipe now has four steps.
    QCOMPARE(currentStep(), 1);
    QCOMPARE(texts("serviceStep").size(), 4);

    QVERIFY(SqliteFixture::exec(f->file(), QStringLiteral("DELETE FROM Items WHERE id = 1")));
    // Deleting the shown row replaces the recipe with a notice in the window rather than a message
    // box.
    QTRY_VERIFY_WITH_TIMEOUT(label("serviceNotice")->isVisible(), 1000);
    QCOMPARE(text("serviceNotice"), QStringLiteral("This recipe was deleted."));
    QVERIFY(!label("serviceName")->isVisible());
    QCOMPARE(f->desktop.messages, QStringList());
}

void ServiceModeTest::timerFollowsItsStep_data()
{
    QTest::addColumn<QString>("preparation");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("timer");
    // Only the second step changed, so the countdown on the first goes on: 10 s into 30 s leaves
    // 0:20.
    QTest::newRow("another step changed") << "Pull the shots for 25-30 sec.\nSteam the milk well.\nPour."
                                          << "0:25\u20130:30"
                                          << "0:20";
    // The first step now names 4 minutes, so the running 30-second countdown is dropped instead of
    // being kept under a time it no longer matches.
    QTest::newRow("its time changed") << "Steep for 4 min.\nSteam the milk.\nPour."
                                      << "4:00" << QString();
    QTest::newRow("its time gone") << "Steam the milk.\nPour." << QString() << QString();
}

// A countdown belongs to the step it was started on: when another program rewrites that step, the
// time running is no longer the one it names.
void ServiceModeTest::timerFollowsItsStep()
{
    QFETCH(QString, preparation);
    qint64 now = 0;
    QVERIFY(openService());
    QVERIFY(QTest::qWaitForWindowExposed(m_service));
    m_service->setClock([&now] { return now; }, 1);
    QTest::keyClick(m_service, Qt::Key_T);
    now = 10000;
    // Ten seconds into the 30-second countdown.
    QTRY_COMPARE(text("serviceTimer"), QStringLiteral("0:20"));
    QVERIFY(SqliteFixture::exec(f->file(),
                                QStringLiteral("UPDATE Items SET preparation = '%1' WHERE id = 1").arg(preparation)));
    // This local list hides the namespace's numbered function and holds the steps as the window
    // numbers them.
    QStringList numbered = preparation.split(u'\n');
    for (int i = 0; i < numbered.size(); ++i)
        numbered[i] = QStringLiteral("%1. %2").arg(i + 1).arg(numbered[i]);
    // Waiting for the rewritten steps first makes sure the window has read the write before its
    // timer is judged.
    QTRY_COMPARE_WITH_TIMEOUT(texts("serviceStep"), numbered, 1000);
    QTEST(text("serviceDuration"), "duration");
    QTEST(text("serviceTimer"), "timer");
}

void ServiceModeTest::printsTheRecipeAsShown()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is missing");
    // Ctrl+P writes its output to this file in the fixture's home directory, where printedLines
    // reads it.
    f->desktop.printPdf = f->home.path() + QStringLiteral("/printed.pdf");
    QVERIFY(openService());
    QTest::keyClick(m_service, Qt::Key_Plus);
    QTest::keyClick(m_service, Qt::Key_Down);
    QTest::keyClick(m_service, Qt::Key_P, Qt::ControlModifier);
    // Printing shows the print dialog exactly once.
    QCOMPARE(f->desktop.printDialogs, 1);
    // Printed at the servings shown: 150 ml × 3 / 2 = 225 ml, while "Ice", which has no amount,
    // stays as it is. The highlight is not printed.
    QCOMPARE(printedLines(),
             QStringList({"Latte", "Serves: 3", "Ingredients:", "3 shots espresso", "225 ml milk", "Ice",
                          "Preparation:", "1. Pull the shots for 25-30 sec.", "2. Steam the milk.", "3. Pour."}));
    // What is shown and stored stays as it was.
    QCOMPARE(text("serviceServes"), QStringLiteral("Serves: 3"));
    QCOMPARE(currentStep(), 1);
    // The stored ingredients are still the unscaled ones.
    QCOMPARE(f->items().first().value(5).toString(), QStringLiteral("2 shots espresso\n150 ml milk\nIce"));
}

void ServiceModeTest::longTextsAreCutShort_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("label");
    QTest::newRow("name") << "name"
                          << "serviceName";
    QTest::newRow("ingredient line") << "ingredients"
                                     << "serviceIngredient";
    QTest::newRow("step with no sentence end") << "preparation"
                                               << "serviceStep";
}

// A megabyte in one line would take the window many seconds to lay out at every key, and no
// screen shows more than a few thousand characters of it.
void ServiceModeTest::longTextsAreCutShort()
{
    QFETCH(QString, column);
    QFETCH(QString, label);
    // "2 cl " followed by 2^20 'a' characters, 1,048,581 characters in all.
    const QString megabyte = QStringLiteral("2 cl ") + QString(1 << 20, QLatin1Char('a'));
    QVERIFY(SqliteFixture::exec(f->file(),
                                QStringLiteral("UPDATE Items SET %1 = '%2' WHERE id = 1").arg(column, megabyte)));
    QVERIFY(openService());
    // The Plus press makes the window write its labels again, so the cut must also hold after a
    // rewrite.
    QTest::keyClick(m_service, Qt::Key_Plus);
    const QLabel *shown = m_service->findChild<QLabel *>(label);
    // The shown text must be under 1% of the stored one, fewer than 10,486 characters.
    QVERIFY(shown->text().size() < megabyte.size() / 100);
    // The cut is marked by the horizontal ellipsis, U+2026; a failure prints the text's last 20
    // characters.
    QVERIFY2(shown->text().endsWith(QChar(0x2026)), qPrintable(shown->text().right(20)));
    // "cl aaaa" is checked rather than the amount, since scaling changes the number on the
    // ingredient line.
    QVERIFY(shown->text().contains(QStringLiteral("cl aaaa")));
    // A screen reader gets the same cut text that is shown.
    QCOMPARE(shown->accessibleName(), shown->text());
}

// Ten thousand ingredient lines and as many steps: only the lines the screen has room for exist, those
// around the current step, as laying out all of them held the window for seconds.
void ServiceModeTest::longRecipeShowsTheLinesAroundTheStep()
{
    QVERIFY(makeLong(10000));
    QVERIFY(openService());
    QVERIFY(QTest::qWaitForWindowExposed(m_service));
    checkOnlyWhatFits("serviceIngredient", LongIngredient);
    QCOMPARE(texts("serviceIngredient").first(), QStringLiteral("2 g coffee 1"));
    const struct
    {
        Qt::Key key;
        int presses;
        int step;
    } moves[] = {{Qt::Key_Up, 1, 1},       {Qt::Key_Down, 99, 100},  {Qt::Key_Down, 9899, 9999},
                 {Qt::Key_Down, 1, 10000}, {Qt::Key_Down, 3, 10000}, {Qt::Key_Up, 100, 9900}};
    for (const auto &move : moves) {
        for (int i = 0; i < move.presses; ++i)
            QTest::keyClick(m_service, move.key);
        QCOMPARE(currentLine(), LongStep.arg(move.step));
        checkOnlyWhatFits("serviceStep", LongStep);
        // checkOnlyWhatFits only returns from itself on a failure, so without this the loop would
        // go on with thousands more presses after a failure.
        if (QTest::currentTestFailed())
            return;
    }
    QTest::keyClick(m_service, Qt::Key_Plus);
    checkOnlyWhatFits("serviceIngredient", LongIngredient);
    // The extra serving turns 2 g into 3 g, and the ingredient column stays at its top.
    QCOMPARE(texts("serviceIngredient").first(), QStringLiteral("3 g coffee 1"));
}

void ServiceModeTest::resizingKeepsTheStepOnScreen()
{
    QVERIFY(makeLong(300));
    QVERIFY(openService());
    QVERIFY(QTest::qWaitForWindowExposed(m_service));
    // 200 Downs from step 1 make step 201 current.
    for (int i = 0; i < 200; ++i)
        QTest::keyClick(m_service, Qt::Key_Down);
    // Wide, small, short and tall windows: every layout must keep step 201 whole on screen.
    for (const QSize size : {QSize(1920, 1080), QSize(480, 270), QSize(1920, 400), QSize(400, 1080)}) {
        m_service->resize(size);
        QCOMPARE(currentLine(), LongStep.arg(201));
        checkOnlyWhatFits("serviceStep", LongStep);
        checkOnlyWhatFits("serviceIngredient", LongIngredient);
        // Stops at the first size whose checks failed, for the same reason as in
        // longRecipeShowsTheLinesAroundTheStep.
        if (QTest::currentTestFailed())
            return;
    }
}

// The mouse wheel reaches the lines the screen has no room for; the next step brings its step back.
void ServiceModeTest::wheelReachesTheOtherLines()
{
    QVERIFY(makeLong(300));
    QVERIFY(openService());
    QVERIFY(QTest::qWaitForWindowExposed(m_service));
    const auto turnWheelOver = [this](const char *name, int notches) {
        QWidget *column = child<QWidget>(m_service, name);
        const QPointF middle = QRectF(column->rect()).center();
        // Each notch is a vertical angle delta of -120, one standard wheel notch scrolling down.
        QWheelEvent wheel(middle, column->mapToGlobal(middle), {}, QPoint(0, -120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(column, &wheel);
    };
    turnWheelOver("serviceIngredients", 1);
    // One notch moves the list by wheelScrollLines lines: with 3, the first line shown becomes "2
    // g coffee 4".
    QCOMPARE(lineNumber(texts("serviceIngredient").first()), QApplication::wheelScrollLines() + 1);
    checkOnlyWhatFits("serviceIngredient", LongIngredient);
    turnWheelOver("serviceSteps", 1);
    // With step 1 scrolled away, no shown step is both highlighted and whole, so currentLine is
    // empty.
    QCOMPARE(currentLine(), QString());
    checkOnlyWhatFits("serviceStep", LongStep);
    // 100 notches scroll past all 300 lines, so the list stops with its last line on screen.
    for (int turn = 0; turn < 100; ++turn)
        turnWheelOver("serviceIngredients", 1);
    QCOMPARE(texts("serviceIngredient").last(), QStringLiteral("2 g coffee 300"));

    // Down brings the new current step, 2, back into view and leaves the ingredient column where
    // the wheel put it.
    QTest::keyClick(m_service, Qt::Key_Down);
    QCOMPARE(currentLine(), LongStep.arg(2));
    QCOMPARE(texts("serviceIngredient").last(), QStringLiteral("2 g coffee 300"));
}

// Printing goes through every line, not only those on screen.
void ServiceModeTest::printsEveryLine()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is missing");
    QVERIFY(makeLong(300));
    f->desktop.printPdf = f->home.path() + QStringLiteral("/printed.pdf");
    QVERIFY(openService());
    QTest::keyClick(m_service, Qt::Key_Plus);
    QTest::keyClick(m_service, Qt::Key_Down);
    QTest::keyClick(m_service, Qt::Key_P, Qt::ControlModifier);
    // All 300 ingredients at 3 g and all 300 steps, whichever of them were on screen.
    QCOMPARE(printedLines(),
             QStringList({"Latte", "Serves: 3", "Ingredients:"}) + numbered(LongIngredient, 1, 300, 3)
                 + QStringList{"Preparation:"} + numbered(LongStep, 1, 300));
}

// The main window's list holds only the rows it has shown; the next recipe is the list's, not theirs.
void ServiceModeTest::movesPastTheRowsListedSoFar()
{
    // RecipeListModel::FetchedRows sets how many rows are added below: ids 100 to 100 + more - 1.
    const int more = RecipeListModel::FetchedRows;
    QVERIFY(SqliteFixture::exec(f->file(),
                                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n "
                                               "WHERE i < %1) INSERT INTO Items(id, category, name) "
                                               "SELECT i, 'Non-Alcoholic', 'Drink ' || i FROM n")
                                    .arg(100 + more - 1)));
    f->window->reloadRecipeList();
    // The list has not yet taken in all 3 + more rows.
    QVERIFY(f->model()->rowCount() < more + 3);
    QVERIFY(openService());
    // The expected names follow the data's order, Latte, Mocha, Cortado and then Drink 100 upward,
    // so recipe index k from 3 on is Drink 97 + k. more + 1 Rights reach index more + 1, which is
    // Drink 98 + more.
    for (int i = 0; i < more + 1; ++i)
        QTest::keyClick(m_service, Qt::Key_Right);
    QCOMPARE(text("serviceName"), QStringLiteral("Drink %1").arg(100 + more - 2));
    QCOMPARE(f->desktop.beeps, 0);
    // The first of these two Rights reaches the last recipe, Drink 99 + more, at index more + 2,
    // and the second beeps.
    QTest::keyClick(m_service, Qt::Key_Right);
    QTest::keyClick(m_service, Qt::Key_Right);
    QCOMPARE(text("serviceName"), QStringLiteral("Drink %1").arg(100 + more - 1));
    QCOMPARE(f->desktop.beeps, 1);
    QTest::keyClick(m_service, Qt::Key_Escape);
    // Leaving selects row more + 2 in the main window's list.
    QCOMPARE(f->selectedRow(), more + 2);
}

// A file that another program keeps locked cannot be read for a while; the recipe is still there.
void ServiceModeTest::anotherProgramsLockDeletesNothing()
{
    QVERIFY(openService());
    QVERIFY(QTest::qWaitForWindowExposed(m_service));
    {
        // Another connection holds an exclusive transaction until the end of this block, so reads
        // of the file fail meanwhile.
        const SqliteFixture::OpenTransaction lock(f->file(), "BEGIN EXCLUSIVE");
        QVERIFY(lock.held());
        // Three follow intervals give the window several reads of the locked file.
        QTest::qWait(3 * ServiceWindow::FollowIntervalMs);
        // A read that failed must not be taken for a deleted recipe.
        QVERIFY(!label("serviceNotice")->isVisible());
        QCOMPARE(text("serviceName"), QStringLiteral("Latte"));
    }
    QVERIFY(SqliteFixture::exec(f->file(), QStringLiteral("UPDATE Items SET name = 'Flat White' WHERE id = 1")));
    // Once the lock is released, outside writes show up again within a second.
    QTRY_COMPARE_WITH_TIMEOUT(text("serviceName"), QStringLiteral("Flat White"), 1000);
    QCOMPARE(f->desktop.messages, QStringList());
}

// Creates the application and runs every private slot, with init before and cleanup after each
// one.
QTEST_MAIN(ServiceModeTest)
#include "tst_servicemode.moc"
