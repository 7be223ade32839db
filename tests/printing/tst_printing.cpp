/*
 * Each test prints into a PDF in a fresh temporary folder and then reads it back with the poppler
 * command-line tools. pdftotext -bbox gives every word with its box, pdfinfo gives the page count
 * and pdffonts gives the fonts. printedPages puts words back into lines on a grid of Courier 10
 * line heights and 6-point columns, so a test can compare the printout line by line with the
 * recipe's fields. Other checks measure exact positions against a default QPrinter's printable
 * area and the 50-point margin inside it. They also check page breaks in a long recipe and the
 * layout of a contents line in the recipe book.
 */
#include "printing/recipeprinting.h"
#include "store/recipe.h"
#include "store/recipetext.h"

#include <QFontMetricsF>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <memory>

// Printing a recipe and the recipe book, checked in the PDF file the printer sends the job to, as
// a print dialog that prints to a file leaves it.
class PrintingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void printedLines_data();
    void printedLines();
    void placeAndFont();
    void longRecipeGoesOnToFurtherPages();
    void bookContentsLineHoldsItsName_data();
    void bookContentsLineHoldsItsName();

private:
    QString pdf() const { return m_dir->filePath(QStringLiteral("printed.pdf")); }
    void print(const QString &name, const QString &yield, const QString &ingredients, const QString &preparation);

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// One word as pdftotext places it: the page it is on, counted from 1, its box in points, and its
// text.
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
    // A tool that runs past 60 seconds, crashes or exits with a code other than zero counts as
    // failed.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(tool), process.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Every printed word with its box in points from the page's top-left corner.
QList<Word> printedWords(const QString &pdf)
{
    // The first alternative matches each page start and captures nothing; the second captures a
    // word's four box coordinates and its text.
    static const QRegularExpression element(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    int page = 0;
    const QString xml = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    for (const QRegularExpressionMatch &match : element.globalMatch(xml)) {
        // No first capture means the match was a page start, and page is raised before that page's
        // words, so the first page is 1.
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
    // If the tool fails or prints no Pages line, the capture is empty and toInt gives 0.
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption);
    return pages.match(poppler(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

// The printable area of a page as the print dialog leaves it, in points.
QRectF printableArea()
{
    // A default QPrinter set to PDF, just as print() starts, so its area is the printout's area.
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
    // At 72 dots per inch one device unit is one point, so the height comes out in points.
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
        // The first word of a new page starts a new list, and its top becomes row 0 for that page.
        if (word.page > pages.size()) {
            pages.append(QStringList());
            top = word.box.top();
        }
        // For example, a word two line heights below the page's first word gives row 2.0 and goes
        // into lines[2]; more than 0.01 off a whole row or column puts it off the grid.
        const qreal row = (word.box.top() - top) / step;
        const qreal column = (word.box.left() - left) / 6;
        QStringList &lines = pages.last();
        if (qAbs(row - qRound(row)) > 0.01 || qAbs(column - qRound(column)) > 0.01 || column < 0) {
            lines << QStringLiteral("off the grid: ") + word.text;
            continue;
        }
        // Rows skipped so far become empty strings, which is how blank lines in the printout show.
        while (lines.size() <= qRound(row))
            lines << QString();
        QString &line = lines[qRound(row)];
        // The line is padded with spaces up to the word's column, so "yield: 2" comes back with
        // its space, the 2 sitting 7 columns in.
        line = line.leftJustified(qRound(column)) + word.text;
    }
    return pages;
}

} // namespace

void PrintingTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void PrintingTest::print(const QString &name, const QString &yield, const QString &ingredients,
                         const QString &preparation)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf());
    // printRecipeText receives the text that recipeText builds, so each test covers both.
    printRecipeText(printer, recipeText(Recipe{1, QStringLiteral("Alcoholic"), name, yield, ingredients, preparation}));
}

void PrintingTest::printedLines_data()
{
    QTest::addColumn<QStringList>("fields"); // name, yield, ingredients, preparation
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("Latte") << QStringList{"Latte", "2", "Milk", "Steam"}
                           << QStringList{
                                  "Latte", "", "yield: 2", "", "Ingredients:", "Milk", "", "Preparation:", "Steam"};
    // Lines count from the first printed word.
    QTest::newRow("empty fields keep the fixed texts")
        << QStringList{"", "", "", ""} << QStringList{"yield:", "", "Ingredients:", "", "", "Preparation:"};
    // \n, \r\n and a lone \r each end a line.
    QTest::newRow("the fields' own line ends")
        << QStringList{"Mocha", "1", "Coffee\nChocolate\r\nMilk", "Melt.\rStir."}
        << QStringList{"Mocha", "", "yield: 1",     "",      "Ingredients:", "Coffee", "Chocolate",
                       "Milk",  "", "Preparation:", "Melt.", "Stir."};
    // The first line is 74 characters long, since adding " on" would make it 77, which is more
    // than 75.
    QTest::newRow("a line wider than 75 characters wraps between words")
        << QStringList{"Cafe Bombon", "1",
                       "Pour the espresso slowly over the back of a spoon so that the cream floats on top of the "
                       "coffee",
                       ""}

        << QStringList{"Cafe Bombon",
                       "",
                       "yield: 1",
                       "",
                       "Ingredients:",
                       "Pour the espresso slowly over the back of a spoon so that the cream floats",
                       "on top of the coffee",
                       "",
                       "Preparation:"};
    // 100 characters with no space are broken after exactly 75, which leaves 25.
    QTest::newRow("a word wider than the line is broken, not cut off")
        << QStringList{"Long", "1", QString(100, QLatin1Char('x')), ""} << QStringList{"Long",
                                                                                       "",
                                                                                       "yield: 1",
                                                                                       "",
                                                                                       "Ingredients:",
                                                                                       QString(75, QLatin1Char('x')),
                                                                                       QString(25, QLatin1Char('x')),
                                                                                       "",
                                                                                       "Preparation:"};
}

void PrintingTest::printedLines()
{
    QFETCH(QStringList, fields);
    QFETCH(QStringList, lines);
    print(fields[0], fields[1], fields[2], fields[3]);
    // Every row fits on a single page.
    QCOMPARE(printedPages(pdf()), QList<QStringList>{lines});
    QCOMPARE(pageCount(pdf()), 1);
}

void PrintingTest::placeAndFont()
{
    print(QStringLiteral("Latte"), QStringLiteral("2"), QStringLiteral("Milk"), QStringLiteral("Steam"));

    const QList<Word> words = printedWords(pdf());
    // Seven words: Latte, yield:, 2, Ingredients:, Milk, Preparation: and Steam.
    QCOMPARE(words.size(), 7);
    const QPointF corner = printableArea().topLeft();
    const QRectF latte = words[0].box;
    QCOMPARE(words[0].text, QStringLiteral("Latte"));
    QCOMPARE(latte.left(), corner.x() + 50);
    // The first baseline lies 50 points down: inside the word's box, nearer its bottom than its top.
    const qreal baseline = corner.y() + 50;
    QVERIFY2(latte.top() < baseline && baseline < latte.bottom(), qPrintable(QString::number(latte.top())));
    QVERIFY(baseline - latte.top() > latte.bottom() - baseline);
    // "yield: " is 7 characters of 6 points each in Courier 10.
    QCOMPARE(words[2].text, QStringLiteral("2"));
    QCOMPARE(words[2].box.left(), corner.x() + 50 + 7 * 6);

    const QStringList fonts = poppler(QStringLiteral("pdffonts"), {pdf()}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(fonts.size(), 3); // two heading lines and one font
    // The font name may start with a subset tag ending in "+".
    QVERIFY2(fonts[2].contains(QRegularExpression(QStringLiteral("^(\\w+\\+)?(Courier|NimbusMono)"))),
             qPrintable(fonts[2]));
}

void PrintingTest::longRecipeGoesOnToFurtherPages()
{
    QStringList ingredients;
    // 150 ingredient lines, more than one page holds, as the check on pages.size() below confirms.
    for (int i = 1; i <= 150; ++i)
        ingredients << QStringLiteral("Ingredient %1").arg(i);
    print(QStringLiteral("Party Punch"), QStringLiteral("40"), ingredients.join(QLatin1Char('\n')),
          QStringLiteral("Mix."));

    const QList<QStringList> pages = printedPages(pdf());
    QVERIFY(pages.size() > 1);
    // pdfinfo's count must equal the number of pages that hold words, so no blank page is printed.
    QCOMPARE(pageCount(pdf()), pages.size());
    QStringList printed;
    for (const QStringList &page : pages)
        printed += page;
    const QStringList expected = QStringList{"Party Punch", "", "yield: 40", "", "Ingredients:"} + ingredients
        + QStringList{"", "Preparation:", "Mix."};
    // Taken across all pages, the lines are those of one long page: no line is lost or repeated at
    // a break.
    QCOMPARE(printed, expected);

    const QList<Word> words = printedWords(pdf());
    const QRectF area = printableArea();
    for (const Word &word : words) {
        QVERIFY2(word.box.bottom() <= area.bottom(), qPrintable(word.text));
        // word refers into words, so (&word)[-1] is the word before it in the list.
        const bool firstOnItsPage = &word == &words.first() || (&word)[-1].page != word.page;
        if (firstOnItsPage) // each page starts like the first
            QCOMPARE(word.box.topLeft(), words.first().box.topLeft());
    }
}

void PrintingTest::bookContentsLineHoldsItsName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("shown"); // the printed characters, spaces left out, in reading order
    // A right-to-left name, expected whole in reading order with its space left out.
    QTest::newRow("right to left") << QStringLiteral("קפה הפוך") << true << QStringLiteral("^קפההפוך$");
    // The same character 70 times cannot fit on the line, so the name must end in an ellipsis.
    QTest::newRow("too long for the line") << QStringLiteral("☕").repeated(70) << false << QStringLiteral("^☕+…$");
}

void PrintingTest::bookContentsLineHoldsItsName()
{
    QFETCH(QString, name);
    QFETCH(bool, rightToLeft);
    QFETCH(QString, shown);
    QRectF area;
    {
        // The writer has its own block, so the PDF is finished when the block ends and only then
        // read.
        QPdfWriter writer(pdf());
        area = writer.pageLayout().paintRectPoints();
        // The contents come on page 1, so the first recipe starts on page 2.
        QVERIFY(printRecipeBook(writer,
                                {Recipe{1, QStringLiteral("Alcoholic"), name, {}, {}, {}},
                                 Recipe{2, QStringLiteral("Alcoholic"), QStringLiteral("Latte"), {}, {}, {}}}));
    }
    QList<Word> contents;
    for (const Word &word : printedWords(pdf()))
        if (word.page == 1)
            contents << word;
    const auto ofName = [&name](const Word &word) { return word.text.contains(name.front()); };
    const auto first = std::find_if(contents.cbegin(), contents.cend(), ofName);
    QVERIFY(first != contents.cend());
    const auto onItsLine = [&first](const Word &word) {
        // A word counts as on the name's line when its center is within half a line height of the
        // first name word's center.
        return qAbs(word.box.center().y() - first->box.center().y()) < lineHeight() / 2;
    };
    QList<Word> line;
    std::copy_if(contents.cbegin(), contents.cend(), std::back_inserter(line), onItsLine);
    std::sort(line.begin(), line.end(), [](const Word &a, const Word &b) { return a.box.left() < b.box.left(); });
    // Every word of the name lies on that one line, so a long name is shortened, not wrapped.
    QVERIFY(std::all_of(contents.cbegin(), contents.cend(),
                        [&](const Word &word) { return !ofName(word) || onItsLine(word); }));

    // The page it starts on ends the line at the right margin, dots lead to it.
    QCOMPARE(line.last().text, QStringLiteral("2"));
    // The page number ends at the 50-point margin plus 450 points, measured from the left of the
    // printable area.
    QCOMPARE(line.last().box.right(), area.left() + 50 + 450);
    line.removeLast();
    QVERIFY(line.last().text.contains(QRegularExpression(QStringLiteral("^\\.+$"))));
    QString read;
    for (const Word &word : line)
        if (!word.text.startsWith(QLatin1Char('.')))
            read = rightToLeft ? word.text + read : read + word.text;
    QVERIFY2(read.contains(QRegularExpression(shown)), qPrintable(read));
}

QTEST_MAIN(PrintingTest)
#include "tst_printing.moc"
