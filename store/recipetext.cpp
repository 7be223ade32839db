#include "store/recipetext.h"

#include "platform/atomicfile.h"
#include "store/recipe.h"

#include <QList>
#include <QPainter>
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

    PageWriter(QPrinter &printer, Mode mode)
        : m_printer(printer), m_font(courier(), &printer), m_bottom(printer.pageRect(QPrinter::DevicePixel).height())
    {
        if (mode == Mode::Print)
            m_painter.emplace(&printer);
    }

    bool active() const { return !m_painter || m_painter->isActive(); }
    int pages() const { return m_pages; }

    void write(const QString &text)
    {
        QTextOption wrapping;
        // Between words where possible; a word longer than the line is broken rather than cut off.
        wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        for (const QString &paragraph : paragraphs(text)) {
            QTextLayout layout(paragraph, m_font, &m_printer);
            layout.setTextOption(wrapping);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
                line.setLineWidth(WrapWidth);
            layout.endLayout();
            for (int i = 0; i < layout.lineCount(); ++i)
                write(layout.lineAt(i));
        }
    }

    void startPage()
    {
        if (m_painter)
            m_printer.newPage();
        m_top.reset();
        ++m_pages;
    }

private:
    void write(const QTextLine &line)
    {
        if (m_top && *m_top + line.height() > m_bottom)
            startPage();
        const qreal top = m_top.value_or(FirstBaseline - line.ascent());
        if (m_painter)
            line.draw(&*m_painter, QPointF(Left - line.x(), top - line.y()));
        m_top = top + line.height();
    }

    QPrinter &m_printer;
    const QFont m_font;
    std::optional<QPainter> m_painter;
    qreal m_bottom = 0;
    std::optional<qreal> m_top; // where the next line goes; none at the top of a page
    int m_pages = 1;
};

int pagesOf(QPrinter &printer, const QString &text)
{
    PageWriter counter(printer, PageWriter::Mode::Count);
    counter.write(text);
    return counter.pages();
}

// One line per recipe, its name and, at the right margin, the page it starts on.
QString contentsText(const QList<Recipe> &recipes, const QList<int> &firstPages)
{
    constexpr int LineLength = int(WrapWidth / 6); // characters of Courier 10 pt
    constexpr int NameLength = LineLength - 12;
    const QString lineEnd = QStringLiteral("\n");
    QString text = QStringLiteral("Contents");
    for (int i = 0; i < recipes.size(); ++i) {
        if (i == 0 || recipes[i].category != recipes[i - 1].category)
            text += lineEnd + lineEnd + recipes[i].category + lineEnd;
        QString name = recipes[i].name.simplified();
        if (name.size() > NameLength)
            name = name.left(NameLength - 3) + QStringLiteral("...");
        const QString page = QString::number(firstPages[i]);
        text += lineEnd + QStringLiteral("  ") + name + QLatin1Char(' ')
            + QString(std::max(1, LineLength - 4 - int(name.size()) - int(page.size())), QLatin1Char('.'))
            + QLatin1Char(' ') + page;
    }
    return text;
}

} // namespace

QString recipeText(const Recipe &recipe)
{
    const QChar lineEnd = QLatin1Char('\n');
    return recipe.name + lineEnd + lineEnd + QStringLiteral("yield: ") + recipe.yield + lineEnd + lineEnd
        + QStringLiteral("Ingredients:") + lineEnd + recipe.ingredients + lineEnd + lineEnd
        + QStringLiteral("Preparation: ") + lineEnd + recipe.preparation;
}

bool saveRecipeText(const QString &file, const QString &text)
{
    return writeFileAtomically(file, text.toUtf8());
}

void printRecipeText(QPrinter &printer, const QString &text)
{
    printer.setResolution(PointsPerInch);
    PageWriter pages(printer, PageWriter::Mode::Print);
    if (pages.active())
        pages.write(text);
}

bool printRecipeBook(QPrinter &printer, const QList<Recipe> &recipes)
{
    printer.setResolution(PointsPerInch);
    QList<int> recipePages;
    recipePages.reserve(recipes.size());
    for (const Recipe &recipe : recipes)
        recipePages.append(pagesOf(printer, recipeText(recipe)));
    // Where the recipes start depends on how long the contents are, and their page numbers can
    // make the contents longer: count again until the contents' length holds.
    QList<int> firstPages(recipes.size());
    QString contents;
    for (int contentsPages = 1, counted = 0; counted != contentsPages;) {
        contentsPages = std::max(contentsPages, counted);
        int next = contentsPages + 1;
        for (int i = 0; i < recipes.size(); ++i) {
            firstPages[i] = next;
            next += recipePages[i];
        }
        contents = contentsText(recipes, firstPages);
        counted = pagesOf(printer, contents);
    }
    PageWriter pages(printer, PageWriter::Mode::Print);
    if (!pages.active())
        return false;
    pages.write(contents);
    for (const Recipe &recipe : recipes) {
        pages.startPage();
        pages.write(recipeText(recipe));
    }
    return true;
}
