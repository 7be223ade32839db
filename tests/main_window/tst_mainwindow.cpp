/*
 * Checks the main window's layout, settings and About command through MainWindowFixture. Every
 * test builds its own fixture, calls start() (optionally with SQL that seeds the Items table), and
 * then finds widgets and actions by object name. controls is data-driven: each row of
 * controls_data names one control and gives its expected type, geometry, caption, font, enabled
 * state, accessible name and tab successor. WindowState and stateOf take a snapshot of the visible
 * window so that a command can be shown to leave it untouched.
 */
#include "mainwindowfixture.h"

#include "app/translation.h"
#include "platform/desktop/resourcefolder.h"
#include "support/keyboardaccess.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeView>

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void controls_data();
    void controls();
    void windowSettings();
    void categoryChooser();
    void categoryChooserInTheUsersLanguage();
    void canvasShowsThePicture();
    void aboutShowsThreeLines();
    void aboutLeavesTheWindowUnchanged();
};

namespace {

// Snapshot of what a user can see of the window; the -1 defaults mark fields that were never read.
struct WindowState
{
    int category = -1;
    int rows = -1;
    QModelIndexList selection;
    QList<bool> buttonsEnabled;
    QRect geometry;
    QString title;

    // Every field must match, and the selection compares as model indexes, so the same rows of the
    // same model must still be selected.
    bool operator==(const WindowState &other) const
    {
        return category == other.category && rows == other.rows && selection == other.selection
            && buttonsEnabled == other.buttonsEnabled && geometry == other.geometry && title == other.title;
    }
};

// Reads the state only through the fixture's accessors, so taking a snapshot changes nothing in
// the window.
WindowState stateOf(const MainWindowFixture &fixture)
{
    WindowState state;
    state.category = fixture.categories()->currentIndex();
    state.rows = fixture.model()->rowCount();
    state.selection = fixture.list()->selectionModel()->selectedRows();
    // The button order is fixed so that two buttonsEnabled lists compare position by position.
    for (const char *button : {"Newbtn", "Editbtn", "Deletebtn", "Viewbtn", "PushButton1"})
        state.buttonsEnabled << fixture.button(button)->isEnabled();
    state.geometry = fixture.window->geometry();
    state.title = fixture.window->windowTitle();
    return state;
}

} // namespace

// Each row's tag is the control's object name, which controls() uses to find the widget, so tags
// must match names exactly. Geometry is relative to the central widget. The tabTo values form one
// cycle of seven: coffeelistbox, Newbtn, Deletebtn, CategoryPopup, Viewbtn, Editbtn, PushButton1,
// then back to coffeelistbox.
void MainWindowTest::controls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("pointSize"); // 0: the system font's default size
    QTest::addColumn<bool>("boldItalic");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("tabTo"); // empty: the control takes no focus

    const QString button = QStringLiteral("QPushButton");
    const QString label = QStringLiteral("QLabel");
    QTest::newRow("coffeelistbox") << "QTreeView" << QRect(229, 58, 551, 372) << "" << 0 << false << true << "Recipes"
                                   << "Newbtn";
    QTest::newRow("Newbtn") << button << QRect(229, 452, 80, 28) << "New..." << 0 << false << true << "New..."
                            << "Deletebtn";
    // Delete is expected to start disabled; controls() enables it before walking the tab order,
    // because Qt's focus chain skips disabled widgets.
    QTest::newRow("Deletebtn") << button << QRect(413, 452, 80, 28) << "Delete" << 0 << false << false << "Delete"
                               << "CategoryPopup";
    QTest::newRow("CategoryPopup") << "QComboBox" << QRect(13, 308, 197, 28) << "" << 0 << false << true << "Category:"
                                   << "Viewbtn";
    QTest::newRow("StaticText1") << label << QRect(20, 276, 69, 20) << "Category:" << 0 << false << true << "Category:"
                                 << "";
    QTest::newRow("Viewbtn") << button << QRect(700, 452, 80, 28) << "View" << 0 << false << true << "View"
                             << "Editbtn";
    QTest::newRow("Canvas1") << label << QRect(20, 58, 200, 191) << "" << 0 << false << true << "Coffee cup picture"
                             << "";
    QTest::newRow("Editbtn") << button << QRect(321, 452, 80, 28) << "Edit" << 0 << false << true << "Edit"
                             << "PushButton1";
    QTest::newRow("Label1") << label << QRect(229, 0, 551, 54) << "Mokkaroo" << 24 << true << true << "Mokkaroo"
                            << "";
    QTest::newRow("PushButton1") << button << QRect(20, 452, 80, 26) << "Quit" << 0 << false << true << "Quit"
                                 << "coffeelistbox";
}

void MainWindowTest::controls()
{
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(int, pointSize);
    QFETCH(bool, boldItalic);
    QFETCH(bool, enabled);
    QFETCH(QString, accessibleName);
    QFETCH(QString, tabTo);

    // A fresh fixture for each row keeps one row's focus and enabling changes out of the next.
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    auto *control = child<QWidget>(fixture.window.get(), QTest::currentDataTag());
    QVERIFY(control->inherits(kind.toLatin1()));
    QCOMPARE(control->parentWidget(), fixture.window->centralWidget());
    QCOMPARE(control->geometry(), geometry);
    QVERIFY(control->isVisibleTo(fixture.window.get()));
    // QComboBox and QTreeView have no "text" property, so the invalid QVariant becomes an empty
    // string and matches their "" caption.
    QCOMPARE(control->property("text").toString(), caption);

    const QFont systemFont = QApplication::font(control);
    QCOMPARE(control->font().family(), systemFont.family());
    // A pointSize of 0 means the size QApplication::font gives for this widget's class; only
    // Label1 sets its own size, 24.
    QCOMPARE(control->font().pointSize(), pointSize ? pointSize : systemFont.pointSize());
    QCOMPARE(control->font().bold(), boldItalic);
    QCOMPARE(control->font().italic(), boldItalic);
    QVERIFY(!control->font().underline());

    QCOMPARE(control->isEnabled(), enabled);
    QCOMPARE(spokenName(control), accessibleName);
    // StrongFocus also contains TabFocus, hence the mask. Labels with an empty tabTo must take no
    // tab focus, and every other control must.
    QCOMPARE(bool(control->focusPolicy() & Qt::TabFocus), !tabTo.isEmpty());
    if (!tabTo.isEmpty()) {
        fixture.button("Deletebtn")->setEnabled(true); // as selecting a row does
        // The expected list is the control that Tab reaches, followed by the control that Backtab
        // returns to, which must be this one.
        QCOMPARE(tabThereAndBack(control), QStringList({tabTo, QTest::currentDataTag()}));
    }
}

void MainWindowTest::windowSettings()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    MainWindow &window = *fixture.window;

    QCOMPARE(window.windowTitle(), QStringLiteral("Mokkaroo"));
    const auto *title = child<QLabel>(window, "Label1");
    QCOMPARE(title->text(), window.windowTitle());
    QCOMPARE(title->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    QWidget *content = window.centralWidget();
    // The 800x500 content sits directly under the menu bar; QRect::bottom() is inclusive, hence
    // the +1.
    QCOMPARE(content->size(), QSize(800, 500));
    QCOMPARE(content->y(), window.menuBar()->geometry().bottom() + 1);
    QCOMPARE(window.size(), QSize(800, window.menuBar()->height() + 500));

    // Equal minimum and maximum sizes make the window fixed, which fits with the absence of a
    // maximize button.
    QCOMPARE(window.minimumSize(), window.size());
    QCOMPARE(window.maximumSize(), window.size());
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(window.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!window.isModal());

    // Centred up to the thickness of the frame, which is not known before the window is shown.
    const QRect frame = window.frameGeometry();
    // The allowance is the frame's extra size. For example, a 810x540 frame around an 800x522
    // window may be off by up to 10 pixels across and 18 down.
    const QPoint offCentre = frame.center() - window.screen()->availableGeometry().center();
    QVERIFY2(qAbs(offCentre.x()) <= frame.width() - window.width()
                 && qAbs(offCentre.y()) <= frame.height() - window.height(),
             "centred on the screen");
}

void MainWindowTest::categoryChooser()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    QComboBox *chooser = fixture.categories();
    // With the default start(), the chooser offers two categories and the first is selected.
    QCOMPARE(chooser->count(), 2);
    QCOMPARE(chooser->itemText(0), QStringLiteral("Non-Alcoholic"));
    QCOMPARE(chooser->itemText(1), QStringLiteral("Alcoholic"));
    QCOMPARE(chooser->currentIndex(), 0);
    QCOMPARE(chooser->currentText(), QStringLiteral("Non-Alcoholic"));
}

void MainWindowTest::categoryChooserInTheUsersLanguage()
{
    // Constructed before the fixture, so the window is built while the German translation is in
    // effect.
    const Translation german{QLocale(QLocale::German, QLocale::Germany)};
    MainWindowFixture fixture;
    QVERIFY(fixture.start(MainWindowFixture::createItemsTable()
                          + QStringLiteral("; INSERT INTO Items(id, category, name) VALUES "
                                           "(1, 'Alcoholic', 'Irish Coffee'), (2, 'Non-Alcoholic', 'Latte')")));
    QComboBox *chooser = fixture.categories();
    QCOMPARE(chooser->itemText(0), QStringLiteral("Alkoholfrei"));
    QCOMPARE(chooser->itemText(1), QStringLiteral("Alkoholisch"));
    // listed() gives "name|id" for each shown row. Rows are stored with the English category keys
    // while the chooser shows German, so index 0 lists only the non-alcoholic Latte.
    QCOMPARE(fixture.listed(), QStringList{QStringLiteral("Latte|2")});
    chooser->setCurrentIndex(1);
    QCOMPARE(fixture.listed(), QStringList{QStringLiteral("Irish Coffee|1")});
}

void MainWindowTest::canvasShowsThePicture()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    const QPixmap shown = child<QLabel>(fixture.window.get(), "Canvas1")->pixmap();
    QVERIFY(!shown.isNull());
    QCOMPARE(shown.size(), QSize(200, 191));
    // The label's pixmap must match the resource picture pixel for pixel at the canvas's own size.
    QCOMPARE(shown.toImage(), resourcePicture(MainWindow::cupPictureFile()).toImage());
}

void MainWindowTest::aboutShowsThreeLines()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    QMenuBar *menuBar = fixture.window->menuBar();
    auto *about = fixture.action("HelpAbout");
    QCOMPARE(about->text(), QStringLiteral("About Brewlio"));
    QVERIFY(about->isEnabled());
    // The About action's parent is taken to be its menu, and that menu's action must be on the
    // menu bar.
    auto *help = qobject_cast<QMenu *>(about->parent());
    QVERIFY(help);
    QVERIFY(menuBar->actions().contains(help->menuAction()));
    QCOMPARE(help->title(), QStringLiteral("&Help"));

    about->trigger();
    // Triggering shows exactly one message on the fixture's fake desktop.
    QCOMPARE(fixture.desktop.messages.size(), 1);
    const QString text = fixture.desktop.messages.first();
    const QStringList lines = text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("Brewlio 1.0"));
    QCOMPARE(lines.at(1), QStringLiteral("Written by Tamsworth"));
    // The third line must be a single https link with no spaces inside it.
    QVERIFY2(lines.at(2).startsWith(QLatin1String("https://")) && !lines.at(2).trimmed().contains(' '),
             qPrintable(lines.at(2)));
    // Splitting on '\n' alone would leave a trailing '\r' on each line, so carriage returns are
    // ruled out here.
    QVERIFY(!text.contains(QLatin1Char('\r')));
}

void MainWindowTest::aboutLeavesTheWindowUnchanged()
{
    MainWindowFixture fixture;
    QVERIFY(fixture.start());
    // Two Alcoholic rows are written straight into the fixture's database file after start, so
    // that switching to category 1 has rows to list.
    QVERIFY(SqliteFixture::exec(fixture.file(),
                                QStringLiteral("INSERT INTO Items(category, name) VALUES('Alcoholic', 'Irish Coffee'),"
                                               " ('Alcoholic', 'Espresso Martini')")));
    fixture.categories()->setCurrentIndex(1);
    // Selecting the last listed row gives the snapshot a selection that is not the default one.
    fixture.list()->setCurrentIndex(fixture.model()->index(fixture.model()->rowCount() - 1, 0));

    const WindowState before = stateOf(fixture);
    fixture.window->showAbout();
    // showAbout is called directly, after the About action has been checked on its own.
    QVERIFY(stateOf(fixture) == before);
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
