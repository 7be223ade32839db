#include "store/recipetext.h"

#include "store/recipe.h"

#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextLayout>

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

// Prints lines one below the other, starting a new page when the next line would pass the
// bottom of the printable area.
class PageWriter
{
public:
    explicit PageWriter(QPrinter &printer)
        : m_printer(printer), m_painter(&printer), m_bottom(printer.pageRect(QPrinter::DevicePixel).height())
    {
    }

    bool active() const { return m_painter.isActive(); }

    void write(const QTextLine &line)
    {
        if (m_top && *m_top + line.height() > m_bottom) {
            m_printer.newPage();
            m_top.reset();
        }
        const qreal top = m_top.value_or(FirstBaseline - line.ascent());
        line.draw(&m_painter, QPointF(Left - line.x(), top - line.y()));
        m_top = top + line.height();
    }

private:
    QPrinter &m_printer;
    QPainter m_painter;
    qreal m_bottom = 0;
    std::optional<qreal> m_top; // where the next line goes; none at the top of a page
};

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
    QSaveFile out(file);
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    return out.write(bytes) == bytes.size() && out.commit();
}

void printRecipeText(QPrinter &printer, const QString &text)
{
    printer.setResolution(PointsPerInch);
    PageWriter pages(printer);
    if (!pages.active())
        return;
    const QFont font(courier(), &printer);
    QTextOption wrapping;
    // Between words where possible; a word longer than the line is broken rather than cut off.
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString &paragraph : paragraphs(text)) {
        QTextLayout layout(paragraph, font, &printer);
        layout.setTextOption(wrapping);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(WrapWidth);
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i)
            pages.write(layout.lineAt(i));
    }
}
