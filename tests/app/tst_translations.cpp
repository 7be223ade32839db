/*
 * Tests the application's translations over a table of locales in three ways. First, the main
 * window, a plain Qt button, the export filter and service mode follow the chosen locale, and stay
 * English where the application has no translation. Second, in each of five languages the text of
 * labels, buttons, choosers and menus fits and menu accelerators do not clash. Third, each .ts
 * file parses and every message is translated with matching placeholders, accelerators and edge
 * spacing. A Translation object is held for the whole of each window test and is created before
 * the MainWindowFixture starts.
 */
#include "app/translation.h"
#include "main_window/backupsdialog.h"
#include "main_window/mainwindowfixture.h"
#include "main_window/recipebookdialog.h"
#include "recipe_windows/recipeeditdialog.h"
#include "recipe_windows/recipeviewdialog.h"
#include "recipe_windows/servicewindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

class TranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void followsTheLanguage_data();
    void followsTheLanguage();
    void windowsFit_data();
    void windowsFit();
    void translationsComplete_data();
    void translationsComplete();
};

namespace {

// Data shared by windowsFit and translationsComplete: one row per language, named by its code,
// which also names the .ts file that is read.
void addLanguageRows()
{
    QTest::addColumn<QString>("language");
    for (const char *language : {"de", "fr", "es", "it", "pt_BR"})
        QTest::newRow(language) << QString::fromLatin1(language);
}

// The controls of a window whose text needs more width than the control has, with what it needs.
QStringList tooNarrow(const QWidget &window)
{
    // Adds one line per control whose needed width exceeds its room, giving its object name, text
    // and both widths, such as a button "Abbrechen" needing 96 of 80 pixels.
    QStringList narrow;
    const auto need = [&narrow](const QWidget *control, const QString &text, int width, int room) {
        if (width > room)
            narrow
                << QStringLiteral("%1 \"%2\": %3 of %4 pixels").arg(control->objectName(), text).arg(width).arg(room);
    };
    // A label needs the advance of its whole text in its own font, measured against its contents
    // rect, which is its width less margins.
    for (const QLabel *label : window.findChildren<QLabel *>())
        need(label, label->text(), label->fontMetrics().horizontalAdvance(label->text()),
             label->contentsRect().width());
    // Buttons compare their size hint with their actual width, so icon and padding count as well
    // as the text.
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>())
        need(button, button->text(), button->sizeHint().width(), button->width());
    // A chooser is as wide as its widest row needs.
    for (const QComboBox *chooser : window.findChildren<QComboBox *>())
        need(chooser, chooser->currentText(), chooser->sizeHint().width(), chooser->width());
    return narrow;
}

// Items of one menu whose accelerators clash, and the menu bar's captions with theirs.
QStringList clashingAccelerators(const QList<QAction *> &actions)
{
    // Maps each accelerator key to the first text that took it, and reports a later text with the
    // same key as "first / later"; texts without an accelerator give an empty mnemonic and are
    // skipped.
    QHash<QKeySequence, QString> taken;
    QStringList clashes;
    for (const QAction *action : actions) {
        const QKeySequence key = QKeySequence::mnemonic(action->text());
        if (key.isEmpty())
            continue;
        if (taken.contains(key))
            clashes << taken.value(key) + QStringLiteral(" / ") + action->text();
        taken.insert(key, action->text());
    }
    return clashes;
}

QStringList menuProblems(MainWindow &window)
{
    // The menu bar's captions are checked as one group and each menu's items as a separate group,
    // since accelerators only need to differ within one menu.
    QStringList problems = clashingAccelerators(window.menuBar()->actions());
    for (const QAction *title : window.menuBar()->actions())
        problems << clashingAccelerators(title->menu()->actions());
    // Compares the bar's preferred width with the window's current width, so every translated
    // caption must fit the window as it was opened.
    if (window.menuBar()->sizeHint().width() > window.width())
        problems << QStringLiteral("the menu bar is wider than the window");
    return problems;
}

QStringList shownProblems(QWidget &window)
{
    // Widths are measured only after the window is shown and exposed, once its controls have their
    // real geometry.
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {window.objectName() + QStringLiteral(" was not shown")};
    const QStringList problems = tooNarrow(window);
    window.close();
    return problems;
}

// A main window over one recipe, which service mode can show.
bool startWithARecipe(MainWindowFixture &fixture)
{
    // Adds one recipe with a yield of 2, which the service window's serves label shows, for
    // example as "Serves: 2" in English.
    return fixture.start(MainWindowFixture::createItemsTable()
                         + QLatin1String(";INSERT INTO Items(category, name, yield, ingredients, preparation)"
                                         " VALUES('Non-Alcoholic', 'Latte', '2', '150 ml milk', 'Steam 30 seconds.')"));
}

struct Message
{
    QString source;
    QString translation;
    // The translation element's type attribute, such as unfinished, vanished or obsolete; it is
    // empty for a finished translation.
    QString type;
};

// Returns an empty list when the file cannot be opened or is not well-formed, and the caller
// reports that as one failure.
QList<Message> messages(const QString &file)
{
    QFile ts(file);
    if (!ts.open(QIODevice::ReadOnly))
        return {};
    QList<Message> read;
    QXmlStreamReader xml(&ts);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("message")) {
            // Each source and translation is written into the last entry, so they are expected to
            // follow their own message element.
            read.append(Message());
        } else if (xml.name() == QLatin1String("source")) {
            read.last().source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            read.last().type = xml.attributes().value(QLatin1String("type")).toString();
            // IncludeChildElements keeps the text of plural forms nested in numerusform elements,
            // where the default mode would stop with an error.
            read.last().translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    return xml.hasError() ? QList<Message>{} : read;
}

QStringList placeholders(const QString &text)
{
    // Matches %1 and %L1 and sorts the matches, so a translation may reorder placeholders but not
    // drop, add or change one: "%2 of %1" and "%1 von %2" both give %1, %2.
    static const QRegularExpression placeholder(QStringLiteral("%L?\\d+"));
    QStringList found;
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(text))
        found << match.captured();
    found.sort();
    return found;
}

// "&&" stands for an ampersand, not an accelerator.
int accelerators(const QString &text)
{
    // Removing "&&" first means "Save && &Quit" counts one accelerator.
    return int(QString(text).remove(QStringLiteral("&&")).count(QLatin1Char('&')));
}

QString edges(const QString &text)
{
    // Captures the leading and the trailing whitespace runs, joined by "|", and appends "..." when
    // the text ends with it: " Open..." gives " |...", and a translation must give the same.
    static const QRegularExpression space(QStringLiteral("^\\s*|\\s*$"));
    QStringList found;
    for (const QRegularExpressionMatch &match : space.globalMatch(text))
        found << match.captured();
    return found.join(QLatin1Char('|')) + (text.endsWith(QStringLiteral("...")) ? QStringLiteral("...") : QString());
}

QString problem(const Message &message)
{
    // A type attribute or an empty translation counts as not translated; the checks run in order
    // and only the first failing one is reported.
    if (!message.type.isEmpty() || message.translation.isEmpty())
        return QStringLiteral("not translated");
    if (placeholders(message.translation) != placeholders(message.source))
        return QStringLiteral("placeholders differ");
    if (accelerators(message.translation) != accelerators(message.source))
        return QStringLiteral("accelerators differ");
    if (edges(message.translation) != edges(message.source))
        return QStringLiteral("leading or trailing space or \"...\" differ");
    return {};
}

} // namespace

void TranslationsTest::followsTheLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("quit");
    QTest::addColumn<QString>("qtCancel");
    QTest::addColumn<QString>("serviceMode");
    QTest::addColumn<QString>("serves");
    QTest::addColumn<QString>("recipeFiles");
    QTest::newRow("German in Austria") << QLocale(QLocale::German, QLocale::Austria) << "Beenden"
                                       << "Abbrechen"
                                       << "Thekenmodus"
                                       << "Portionen: 2"
                                       << "Brewlio-Rezepte (*.json)";
    QTest::newRow("Brazilian Portuguese") << QLocale(QLocale::Portuguese, QLocale::Brazil) << "Sair"
                                          << "Cancelar"
                                          << "Modo de serviço"
                                          << "Porções: 2"
                                          << "Receitas do Brewlio (*.json)";
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "Quit"
                             << "Cancel"
                             << "Service Mode"
                             << "Serves: 2"
                             << "Brewlio recipes (*.json)";
    // A locale without the application's translation keeps English everywhere, Qt's own Cancel
    // included.
    QTest::newRow("without a translation") << QLocale(QLocale::Swedish, QLocale::Sweden) << "Quit"
                                           << "Cancel"
                                           << "Service Mode"
                                           << "Serves: 2"
                                           << "Brewlio recipes (*.json)";
    // Qt has its own translation for Dutch; a window of Brewlio's would mix the two languages.
    QTest::newRow("without a translation of Brewlio's") << QLocale(QLocale::Dutch, QLocale::Netherlands) << "Quit"
                                                        << "Cancel"
                                                        << "Service Mode"
                                                        << "Serves: 2"
                                                        << "Brewlio recipes (*.json)";
}

void TranslationsTest::followsTheLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, quit);
    QFETCH(QString, qtCancel);
    QFETCH(QString, serviceMode);
    QFETCH(QString, serves);
    QFETCH(QString, recipeFiles);
    // Held for the whole test and created before the fixture starts the window.
    const Translation translation(locale);
    MainWindowFixture fixture;
    QVERIFY(startWithARecipe(fixture));
    QCOMPARE(fixture.window->findChild<QPushButton *>(QStringLiteral("PushButton1"))->text(), quit);
    // A plain QDialogButtonBox shows whether Qt's own translation is in use; the & is stripped
    // because the accelerator's position may differ between languages.
    const QDialogButtonBox qtButtons(QDialogButtonBox::Cancel);
    QCOMPARE(qtButtons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), qtCancel);

    // The fake desktop records the filters that the export offers, so the file-type text can be
    // compared.
    fixture.action("FileExportRecipes")->trigger();
    QCOMPARE(fixture.desktop.saveFilters, QStringList(recipeFiles));
    QAction *service = fixture.action("RecipeServiceMode");
    QCOMPARE(service->text(), serviceMode);
    service->trigger();
    const auto *shown = child<ServiceWindow>(fixture.window.get(), "serviceWindow");
    QCOMPARE(shown->windowTitle(), serviceMode);
    QCOMPARE(child<QLabel>(shown, "serviceServes")->text(), serves);
}

void TranslationsTest::windowsFit_data()
{
    addLanguageRows();
}

void TranslationsTest::windowsFit()
{
    QFETCH(QString, language);
    const Translation translation{QLocale(language)};
    MainWindowFixture fixture;
    QVERIFY(startWithARecipe(fixture));
    // A language whose file did not load would leave English texts, which could pass every width
    // check, so the test stops here.
    QVERIFY2(fixture.window->findChild<QPushButton *>(QStringLiteral("PushButton1"))->text() != QStringLiteral("Quit"),
             "the translation is not loaded");
    QStringList problems = tooNarrow(*fixture.window) + menuProblems(*fixture.window);
    Recipe recipe;
    recipe.category = RecipeCategories.at(1);
    RecipeEditDialog edit(recipe, fixture.window.get());
    RecipeViewDialog view(recipe, fixture.desktop, {}, fixture.window.get());
    fixture.action("EditFind")->trigger();
    QWidget *find = child<QWidget>(fixture.window.get(), "findWindow");
    RecipeBookDialog book(QString(), fixture.desktop, fixture.window.get());
    BackupsDialog backups({}, fixture.window.get());
    fixture.action("RecipeServiceMode")->trigger();
    auto *service = child<ServiceWindow>(fixture.window.get(), "serviceWindow");
    // Its type grows with the screen, so a full HD screen shows whether its one-line hint fits: a hint that
    // does not makes the window wider than the screen.
    const QSize fullHd(1920, 1080);
    service->setWindowState(Qt::WindowNoState);
    // A window whose minimum width exceeds 1920 stays wider after this resize, which the check
    // below reports.
    service->resize(fullHd);
    if (service->width() > fullHd.width())
        problems << QStringLiteral("service mode is %1 pixels wide on a full HD screen").arg(service->width());
    // Each window is shown, measured and closed in turn, and the problems from all of them are
    // gathered so one run lists every misfit.
    for (QWidget *window : std::initializer_list<QWidget *>{&edit, &view, find, &book, &backups, service})
        problems << shownProblems(*window);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TranslationsTest::translationsComplete_data()
{
    addLanguageRows();
}

void TranslationsTest::translationsComplete()
{
    QFETCH(QString, language);
    // The language code picks the file: de reads brewlio_de.ts from the folder that the build
    // defines.
    const QList<Message> read = messages(QStringLiteral(BREWLIO_TRANSLATIONS_DIR "/brewlio_%1.ts").arg(language));
    QVERIFY2(!read.isEmpty(), "the file has no messages or is not well-formed");
    QStringList problems;
    // Every message is checked, and each problem is listed with its source text so the report
    // shows which string it concerns.
    for (const Message &message : read) {
        if (const QString found = problem(message); !found.isEmpty())
            problems << found + QStringLiteral(": ") + message.source;
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
