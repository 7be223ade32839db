#include "printing/recipeprinting.h"

#include "store/recipe.h"
#include "store/recipetext.h"

#include <QFontMetricsF>
#include <QList>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <optional>

namespace {

constexpr qreal Left = 50;
constexpr qreal FirstBaseline = 50;
constexpr qreal WrapWidth = 450;
constexpr qreal FontSize = 10;
// Device units are points, so the font is exactly 10 pt and a Courier character exactly 6 pt wide.
constexpr int PointsPerInch = 72;
constexpr qreal CharacterWidth = 6;
constexpr qreal ContentsIndent = 2 * CharacterWidth;

QFont courier()
{
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(FontSize);
    return font;
}

// The line ends a text area shows as line breaks.
QStringList paragraphs(const QString &text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
    return text.split(lineEnd);
}

// Prints text in lines one below the other, starting a new page when the next line would pass the
// bottom of the printable area; or, to know beforehand where things will go, only counts the pages.
class PageWriter
{
public:
    enum class Mode { Print, Count };

    PageWriter(QPagedPaintDevice &device, Mode mode)
        : m_device(device),
          m_font(courier(), &device),
          m_bottom(device.pageLayout().paintRectPixels(device.logicalDpiY()).height())
    {
        if (mode == Mode::Print)
            m_painter.emplace(&device);
    }

    bool active() const { return !m_painter || m_painter->isActive(); }
    int pages() const { return m_pages; }
    // False when the painter could not finish the pages.
    bool finish() { return !m_painter || m_painter->end(); }

    void write(const QString &text)
    {
        QTextOption wrapping;
        // Between words where possible; a word longer than the line is broken rather than cut off.
        wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        for (const QString &paragraph : paragraphs(text)) {
            QTextLayout layout(paragraph, m_font, &m_device);
            layout.setTextOption(wrapping);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
                line.setLineWidth(WrapWidth);
            layout.endLayout();
            for (int i = 0; i < layout.lineCount(); ++i)
                write(layout.lineAt(i));
        }
    }

    // A contents line: the name in its own direction, cut short where it would reach the page
    // number at the right margin, and dots between them.
    void writeEntry(const QString &name, const QString &page)
    {
        const QFontMetricsF metrics(m_font, &m_device);
        const QString leaderEnd = QLatin1Char(' ') + page;
        // Room is left for a space and at least one dot.
        const qreal nameWidth = WrapWidth - ContentsIndent - metrics.horizontalAdvance(leaderEnd) - 2 * CharacterWidth;
        QTextLayout nameLayout(metrics.elidedText(name, Qt::ElideRight, nameWidth), m_font, &m_device);
        const QTextLine nameLine = singleLine(nameLayout);
        const int dots = int((WrapWidth - ContentsIndent - nameLine.naturalTextWidth()) / CharacterWidth) - 1
            - int(leaderEnd.size());
        QTextLayout leaderLayout(QString(std::max(1, dots), QLatin1Char('.')) + leaderEnd, m_font, &m_device);
        const QTextLine leaderLine = singleLine(leaderLayout);
        const qreal ascent = std::max(nameLine.ascent(), leaderLine.ascent());
        const qreal top = nextTop(ascent, ascent + std::max(nameLine.descent(), leaderLine.descent()));
        if (!m_painter)
            return;
        nameLine.draw(&*m_painter,
                      QPointF(Left + ContentsIndent - nameLine.x(), top + ascent - nameLine.ascent() - nameLine.y()));
        leaderLine.draw(&*m_painter,
                        QPointF(Left + WrapWidth - leaderLine.naturalTextWidth() - leaderLine.x(),
                                top + ascent - leaderLine.ascent() - leaderLine.y()));
    }

    void startPage()
    {
        if (m_painter)
            m_device.newPage();
        m_top.reset();
        ++m_pages;
    }

private:
    // The text on one line, laid out in its own direction from the line's left end.
    QTextLine singleLine(QTextLayout &layout) const
    {
        QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setTextDirection(layout.text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(WrapWidth);
        layout.endLayout();
        return line;
    }

    void write(const QTextLine &line)
    {
        const qreal top = nextTop(line.ascent(), line.height());
        if (m_painter)
            line.draw(&*m_painter, QPointF(Left - line.x(), top - line.y()));
    }

    // The top of a line of this height: below the one before, or on a new page when it would
    // pass the bottom of the printable area.
    qreal nextTop(qreal ascent, qreal height)
    {
        if (m_top && *m_top + height > m_bottom)
            startPage();
        const qreal top = m_top.value_or(FirstBaseline - ascent);
        m_top = top + height;
        return top;
    }

    QPagedPaintDevice &m_device;
    const QFont m_font;
    std::optional<QPainter> m_painter;
    qreal m_bottom = 0;
    std::optional<qreal> m_top; // where the next line goes; none at the top of a page
    int m_pages = 1;
};

int pagesOf(QPagedPaintDevice &device, const QString &text)
{
    PageWriter counter(device, PageWriter::Mode::Count);
    counter.write(text);
    return counter.pages();
}

// A heading per category and a line per recipe with the page it starts on.
void writeContents(PageWriter &pages, const QList<Recipe> &recipes, const QList<int> &firstPages)
{
    pages.write(QStringLiteral("Contents"));
    for (int i = 0; i < recipes.size(); ++i) {
        if (i == 0 || recipes[i].category != recipes[i - 1].category)
            pages.write(QLatin1Char('\n') + recipes[i].category + QLatin1Char('\n'));
        pages.writeEntry(recipes[i].name.simplified(), QString::number(firstPages[i]));
    }
}

} // namespace

void printRecipeText(QPrinter &printer, const QString &text)
{
    printer.setResolution(PointsPerInch);
    PageWriter pages(printer, PageWriter::Mode::Print);
    if (pages.active())
        pages.write(text);
}

bool printRecipeBook(QPdfWriter &writer, const QList<Recipe> &recipes)
{
    writer.setResolution(PointsPerInch);
    QList<int> recipePages;
    recipePages.reserve(recipes.size());
    for (const Recipe &recipe : recipes)
        recipePages.append(pagesOf(writer, recipeText(recipe)));
    // Where the recipes start depends on how long the contents are, and their page numbers can
    // make the contents longer: count again until the contents' length holds.
    QList<int> firstPages(recipes.size());
    for (int contentsPages = 1, counted = 0; counted != contentsPages;) {
        contentsPages = std::max(contentsPages, counted);
        int next = contentsPages + 1;
        for (int i = 0; i < recipes.size(); ++i) {
            firstPages[i] = next;
            next += recipePages[i];
        }
        PageWriter counter(writer, PageWriter::Mode::Count);
        writeContents(counter, recipes, firstPages);
        counted = counter.pages();
    }
    PageWriter pages(writer, PageWriter::Mode::Print);
    if (!pages.active())
        return false;
    writeContents(pages, recipes, firstPages);
    for (const Recipe &recipe : recipes) {
        pages.startPage();
        pages.write(recipeText(recipe));
    }
    return pages.finish();
}
