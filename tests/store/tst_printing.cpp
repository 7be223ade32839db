/*
 * Tests print a recipe from a viewWindow on a FakeDesktop, whose print dialog sends the job to a
 * PDF in a fresh temporary folder, and then read that PDF back with the poppler tools pdftotext,
 * pdfinfo and pdffonts. printedWords turns pdftotext's box XML into placed words. printedPages
 * lays those words on a grid of Courier line height and character width to rebuild plain text
 * lines, so rows can compare whole lines, page counts, positions and the font. init runs before
 * each test and makes the folder, desktop and window that pdf() and show() use.
 */
#include "recipe_windows/viewwindow.h"
#include "support/fakedesktop.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Printing a viewed recipe, checked in the PDF file the print dialog sends the job to.
class PrintingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void printedLines_data();
    void printedLines();
    void placeAndFont();
    void longRecipeGoesOnToFurtherPages();
    void cancelPrintsNothing_data();
    void cancelPrintsNothing();

private:
    QString pdf() const { return m_desktop->printPdf; }
    void show(const QString &name, const QString &yield, const QString &ingredients, const QString &preparation);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeDesktop> m_desktop;
    std::unique_ptr<viewWindow> m_view;
};

namespace {

// page is the number of "<page " elements met so far, so the first page is 1; box is in points.
struct Word
{
    int page = 0;
    QRectF box;
    QString text;
};

// What a poppler tool prints; empty text, with a warning, when it fails.
QString poppler(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // Waits at most 60 seconds; a timeout, crash or nonzero exit yields empty text, so callers see
    // no words and zero pages rather than hanging.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(tool), process.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Every printed word with its box in points from the page's top-left corner.
QList<Word> printedWords(const QString &pdf)
{
    // A "<page " match leaves every capture empty, which is how the loop tells page starts from
    // words.
    static const QRegularExpression element(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    int page = 0;
    const QString xml = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    for (const QRegularExpressionMatch &match : element.globalMatch(xml)) {
        if (match.captured(1).isEmpty()) {
            ++page;
            continue;
        }
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        words << Word{page, QRectF(topLeft, bottomRight), match.captured(5)};
    }
    return words;
}

int pageCount(const QString &pdf)
{
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption);
    // With no "Pages:" line the capture is empty and toInt gives 0.
    return pages.match(poppler(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

// The printable area of a page as the print dialog leaves it, in points.
QRectF printableArea()
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    return printer.pageLayout().paintRectPoints();
}

// The distance between printed lines: one line height of Courier 10.
qreal lineHeight()
{
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSizeF(10);
    QPrinter points;
    // At 72 dots per inch one device unit is one point, matching the units of pdftotext's boxes.
    points.setResolution(72);
    return QFontMetricsF(courier, &points).height();
}

// The printed pages as lines of text, rebuilt from where each word stands: a line per line height
// below the page's first word, a column per Courier character width (6 points) right of the left
// edge, 50 points in from the printable area. A word off that grid makes a line of its own.
QList<QStringList> printedPages(const QString &pdf)
{
    const qreal left = printableArea().left() + 50;
    const qreal step = lineHeight();
    QList<QStringList> pages;
    qreal top = 0;
    for (const Word &word : printedWords(pdf)) {
        // word.page starts at 1, so the first word of each new page opens a new list; rows are
        // then counted from that word's top, not from the page edge.
        if (word.page > pages.size()) {
            pages.append(QStringList());
            top = word.box.top();
        }
        // A word two line heights below the page's first word gives row 2.0; within 0.01 of a
        // whole number it lands on the grid.
        const qreal row = (word.box.top() - top) / step;
        const qreal column = (word.box.left() - left) / 6;
        QStringList &lines = pages.last();
        // Misplaced words become extra lines, so a comparison with the expected lines fails and
        // shows them.
        if (qAbs(row - qRound(row)) > 0.01 || qAbs(column - qRound(column)) > 0.01 || column < 0) {
            lines << QStringLiteral("off the grid: ") + word.text;
            continue;
        }
        // Pads with empty lines, so the blank lines between fields come out as "".
        while (lines.size() <= qRound(row))
            lines << QString();
        QString &line = lines[qRound(row)];
        // leftJustified pads with spaces up to the column and never cuts: "yield:" at column 0,
        // then "2" at column 7, gives "yield: 2".
        line = line.leftJustified(qRound(column)) + word.text;
    }
    return pages;
}

} // namespace

void PrintingTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_desktop = std::make_unique<FakeDesktop>();
    // Set before the view is built, so every print in the test goes to this file.
    m_desktop->printPdf = m_dir->filePath(QStringLiteral("printed.pdf"));
    m_view = std::make_unique<viewWindow>(*m_desktop);
    m_view->show();
}

void PrintingTest::show(const QString &name, const QString &yield, const QString &ingredients,
                        const QString &preparation)
{
    m_view->setName(name);
    m_view->setYield(yield);
    m_view->setIngredients(ingredients);
    m_view->setPreparation(preparation);
}

void PrintingTest::printedLines_data()
{
    QTest::addColumn<QStringList>("fields"); // name, yield, ingredients, preparation
    QTest::addColumn<QStringList>("before"); // presses of "Save As Text" and "Print" before this print
    QTest::addColumn<QStringList>("lines");
    const QStringList latte{"Latte", "2", "Milk", "Steam"};
    const QStringList latteLines{"Latte", "", "yield: 2", "", "Ingredients:", "Milk", "", "Preparation:", "Steam"};
    QTest::newRow("first print") << latte << QStringList() << latteLines;
    QTest::newRow("after a print") << latte << QStringList{"PushButton3"} << latteLines;
    QTest::newRow("after a save") << latte << QStringList{"PushButton1"} << latteLines;
    // Lines count from the first printed word.
    QTest::newRow("empty fields keep the fixed texts")
        << QStringList{"", "", "", ""} << QStringList()
        << QStringList{"yield:", "", "Ingredients:", "", "", "Preparation:"};
    // "\n", "\r\n" and a lone "\r" each end a line in the printout.
    QTest::newRow("the fields' own line ends")
        << QStringList{"Mocha", "1", "Coffee\nChocolate\r\nMilk", "Melt.\rStir."} << QStringList()
        << QStringList{"Mocha", "", "yield: 1", "", "Ingredients:", "Coffee", "Chocolate", "Milk", "", "Preparation:",
                       "Melt.", "Stir."};
    // The first 74 characters end at "floats"; adding " on" would make 77, more than 75, so the
    // line breaks there.
    QTest::newRow("a line wider than 75 characters wraps between words")
        << QStringList{"Cafe Bombon", "1",
                       "Pour the espresso slowly over the back of a spoon so that the cream floats on top of the coffee",
                       ""}
        << QStringList()
        << QStringList{"Cafe Bombon", "", "yield: 1", "", "Ingredients:",
                       "Pour the espresso slowly over the back of a spoon so that the cream floats",
                       "on top of the coffee", "", "Preparation:"};
    // With no space to break at, 100 characters split into 75 and 25.
    QTest::newRow("a word wider than the line is broken, not cut off")
        << QStringList{"Long", "1", QString(100, QLatin1Char('x')), ""} << QStringList()
        << QStringList{"Long", "", "yield: 1", "", "Ingredients:", QString(75, QLatin1Char('x')),
                       QString(25, QLatin1Char('x')), "", "Preparation:"};
}

void PrintingTest::printedLines()
{
    QFETCH(QStringList, fields);
    QFETCH(QStringList, before);
    QFETCH(QStringList, lines);
    show(fields[0], fields[1], fields[2], fields[3]);
    // Queued for the save dialog that the "after a save" row opens; rows without a save leave it
    // unused.
    m_desktop->saveAnswers << m_dir->filePath(QStringLiteral("saved.txt"));
    for (const QString &button : before)
        m_view->findChild<QPushButton *>(button)->click();

    // A single page is expected, so the rebuilt pages hold just this one list of lines.
    m_view->PushButton3()->click();
    QCOMPARE(printedPages(pdf()), QList<QStringList>{lines});
    QCOMPARE(pageCount(pdf()), 1);
    // No message box may be shown along the way.
    QCOMPARE(m_desktop->messages, QStringList());
}

void PrintingTest::placeAndFont()
{
    show(QStringLiteral("Latte"), QStringLiteral("2"), QStringLiteral("Milk"), QStringLiteral("Steam"));
    m_view->PushButton3()->click();

    const QList<Word> words = printedWords(pdf());
    // Seven words: Latte, yield:, 2, Ingredients:, Milk, Preparation:, Steam.
    QCOMPARE(words.size(), 7);
    const QPointF corner = printableArea().topLeft();
    const QRectF latte = words[0].box;
    QCOMPARE(words[0].text, QStringLiteral("Latte"));
    // The left margin is exactly 50 points inside the printable area.
    QCOMPARE(latte.left(), corner.x() + 50);
    // The first baseline lies 50 points down: inside the word's box, nearer its bottom than its top.
    const qreal baseline = corner.y() + 50;
    QVERIFY2(latte.top() < baseline && baseline < latte.bottom(), qPrintable(QString::number(latte.top())));
    QVERIFY(baseline - latte.top() > latte.bottom() - baseline);
    // "yield: " is 7 characters of 6 points each in Courier 10.
    QCOMPARE(words[2].text, QStringLiteral("2"));
    QCOMPARE(words[2].box.left(), corner.x() + 50 + 7 * 6);

    // pdffonts prints a heading and a ruled line before one line per font; empty parts are
    // skipped.
    const QStringList fonts = poppler(QStringLiteral("pdffonts"), {pdf()}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(fonts.size(), 3); // two heading lines and one font
    // Allows a subset tag such as "ABCDEF+" before the name, and accepts NimbusMono as well as
    // Courier.
    QVERIFY2(fonts[2].contains(QRegularExpression(QStringLiteral("^(\\w+\\+)?(Courier|NimbusMono)"))),
             qPrintable(fonts[2]));
}

void PrintingTest::longRecipeGoesOnToFurtherPages()
{
    QStringList ingredients;
    // 150 ingredient lines are more than one page holds.
    for (int i = 1; i <= 150; ++i)
        ingredients << QStringLiteral("Ingredient %1").arg(i);
    show(QStringLiteral("Party Punch"), QStringLiteral("40"), ingredients.join(QLatin1Char('\n')),
         QStringLiteral("Mix."));
    m_view->PushButton3()->click();

    const QList<QStringList> pages = printedPages(pdf());
    QVERIFY(pages.size() > 1);
    QCOMPARE(pageCount(pdf()), pages.size());
    QStringList printed;
    for (const QStringList &page : pages)
        printed += page;
    const QStringList expected = QStringList{"Party Punch", "", "yield: 40", "", "Ingredients:"} + ingredients
        + QStringList{"", "Preparation:", "Mix."};
    // Joining the pages must give the whole recipe in order, so no line is lost or printed twice
    // at a page break.
    QCOMPARE(printed, expected);

    const QList<Word> words = printedWords(pdf());
    const QRectF area = printableArea();
    for (const Word &word : words) {
        QVERIFY2(word.box.bottom() <= area.bottom(), qPrintable(word.text));
        // range-for binds word to the list's own storage, so (&word)[-1] is the previous word;
        // short-circuiting keeps it from being read for the first.
        const bool firstOnItsPage = &word == &words.first() || (&word)[-1].page != word.page;
        if (firstOnItsPage) // each page starts like the first
            QCOMPARE(word.box.topLeft(), words.first().box.topLeft());
    }
}

void PrintingTest::cancelPrintsNothing_data()
{
    QTest::addColumn<bool>("pageSetupAnswer");
    QTest::addColumn<int>("printDialogs");
    // With page setup cancelled the print dialog never opens; otherwise it opens once and is
    // refused, since printDialogAnswer is false.
    QTest::newRow("page setup cancelled") << false << 0;
    QTest::newRow("print dialog cancelled") << true << 1;
}

void PrintingTest::cancelPrintsNothing()
{
    QFETCH(bool, pageSetupAnswer);
    QFETCH(int, printDialogs);
    m_desktop->pageSetupAnswer = pageSetupAnswer;
    m_desktop->printDialogAnswer = false;
    show(QStringLiteral("Latte"), QStringLiteral("2"), QStringLiteral("Milk"), QStringLiteral("Steam"));

    m_view->PushButton3()->click();
    QCOMPARE(m_desktop->pageSetups, 1);
    QCOMPARE(m_desktop->printDialogs, printDialogs);
    // Neither cancel may leave a PDF behind.
    QVERIFY(!QFile::exists(pdf()));
    QCOMPARE(m_desktop->messages, QStringList());
}

QTEST_MAIN(PrintingTest)
#include "tst_printing.moc"
