/*
 * Shows a scrolling column of lines, each in its own word-wrapping label, but makes labels only
 * for the lines that fit on screen. New lines, resizes and font changes run measure, which decides
 * whether the scroll bar is needed and how far it reaches, and then placeLines, which reuses, adds
 * or deletes labels from m_first down. Line heights are cached for one text width and font and
 * dropped when either changes.
 */
#include "recipe_windows/linecolumn.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

LineColumn::LineColumn(const QString &lineName, QWidget *parent)
    : QWidget(parent), m_lineName(lineName), m_scrollBar(new QScrollBar(Qt::Vertical, this))
{
    // The window takes every key; a scroll bar would swallow the arrows.
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    m_scrollBar->hide();
    // Runs when the user moves the bar; placeLines(false) lets the current line scroll off screen.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int first) {
        if (first == m_first)
            return;
        m_first = first;
        placeLines(false);
    });
}

void LineColumn::setLines(int count, Lines lines)
{
    m_count = count;
    m_lines = std::move(lines);
    m_heights.clear();
    // With fewer lines than before, the highlight falls back to the new last line; with none,
    // m_count - 1 is -1 and nothing is highlighted.
    m_current = std::min(m_current, m_count - 1);
    measure();
    placeLines(true);
}

void LineColumn::clear()
{
    rewind();
    setLines(0, {});
}

void LineColumn::rewind()
{
    m_first = 0;
    m_current = -1;
}

void LineColumn::setCurrent(int index)
{
    const int before = m_current;
    // Out-of-range indices clamp: with 5 lines, 9 becomes 4 and -3 becomes -1. A line only partly
    // shown at the bottom is not among m_wholeLines, so it is scrolled fully into view.
    m_current = std::clamp(index, -1, m_count - 1);
    // A move within the screen restyles the two lines involved and no other.
    if (m_current < 0 || (m_current >= m_first && m_current < m_first + m_wholeLines)) {
        for (int changed : {before, m_current}) {
            // The old line may have scrolled away and -1 has no label, so only labelled lines are
            // restyled.
            if (isShown(changed))
                styleLine(m_labels[changed - m_first], changed);
        }
        return;
    }
    placeLines(true);
}

QStringList LineColumn::texts() const
{
    QStringList all;
    all.reserve(m_count);
    for (int i = 0; i < m_count; ++i)
        all << m_lines(i).text;
    return all;
}

void LineColumn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    measure();
    placeLines(true);
}

void LineColumn::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_heights.clear();
        measure();
        placeLines(true);
    }
}

void LineColumn::wheelEvent(QWheelEvent *event)
{
    // The wheel scrolls through the bar; without a bar the event goes on to the parent.
    if (m_scrollBar->isVisible())
        QCoreApplication::sendEvent(m_scrollBar, event);
    else
        event->ignore();
}

// Enough to keep a wrapped line apart from the next.
int LineColumn::gap() const
{
    return fontMetrics().height() / 4;
}

// As high as the label needs: it wraps and expands tabs as this does.
int LineColumn::lineHeight(int index) const
{
    if (const auto known = m_heights.constFind(index); known != m_heights.cend())
        return *known;
    // A width of at least 1 keeps wrapping meaningful before the column is laid out, and an
    // unbounded height never cuts the text off; even an empty line takes one line of type.
    const QRect room(0, 0, std::max(m_textWidth, 1), QWIDGETSIZE_MAX);
    const int height = std::max(
        fontMetrics().boundingRect(room, Qt::TextWordWrap | Qt::TextExpandTabs, m_lines(index).text).height(),
        fontMetrics().height());
    m_heights.insert(index, height);
    return height;
}

int LineColumn::firstFilling(int last) const
{
    if (last <= 0)
        return 0;
    int room = height() - lineHeight(last);
    int first = last;
    for (; first > 0; --first) {
        const int above = lineHeight(first - 1) + gap();
        if (above > room)
            break;
        room -= above;
    }
    return first;
}

void LineColumn::measure()
{
    // No line is less than one line of type high: when that many do not fit, nothing need be measured to know.
    bool scrolled = qint64(m_count) * (fontMetrics().height() + gap()) - gap() > height();
    if (!scrolled) {
        setTextWidth(width());
        scrolled = firstFilling(m_count - 1) > 0;
    }
    // The bar takes its width from the text, which rewraps lines and clears the height cache, so
    // m_lastFirst is measured at the narrower width.
    if (scrolled)
        setTextWidth(width() - m_scrollBar->sizeHint().width());
    m_lastFirst = scrolled ? firstFilling(m_count - 1) : 0;
    // Setting the range can move the value; blocked signals keep that from reaching the
    // valueChanged handler.
    const QSignalBlocker quiet(m_scrollBar);
    m_scrollBar->setRange(0, m_lastFirst);
    m_scrollBar->setGeometry(m_textWidth, 0, width() - m_textWidth, height());
    m_scrollBar->setVisible(m_lastFirst > 0);
}

void LineColumn::setTextWidth(int width)
{
    if (width != m_textWidth)
        m_heights.clear();
    m_textWidth = width;
}

void LineColumn::placeLines(bool showCurrent)
{
    // m_first stays within the scroll range, then, when asked, lies between the first start that
    // still shows the current line whole at the bottom and the current line itself at the top.
    m_first = std::clamp(m_first, 0, m_lastFirst);
    if (showCurrent && m_current >= 0)
        m_first = std::clamp(m_first, firstFilling(m_current), m_current);

    int y = 0;
    int placed = 0;
    m_wholeLines = 0;
    // At least one line, so that a column not yet laid out still shows where it stands.
    for (int i = m_first; i < m_count && (placed == 0 || y < height()); ++i, ++placed) {
        if (placed == m_labels.size()) {
            auto *label = new QLabel(this);
            label->setObjectName(m_lineName);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->show();
            m_labels << label;
        }
        m_labels[placed]->setGeometry(0, y, m_textWidth, lineHeight(i));
        showLine(m_labels[placed], i);
        y += lineHeight(i);
        // A line cut by the bottom edge gets a label but is not whole; m_wholeLines sets the page
        // step and setCurrent's on-screen test.
        if (y <= height())
            ++m_wholeLines;
        y += gap();
    }
    while (m_labels.size() > placed)
        delete m_labels.takeLast();

    const QSignalBlocker quiet(m_scrollBar);
    m_scrollBar->setPageStep(std::max(m_wholeLines, 1));
    m_scrollBar->setValue(m_first);
}

// What a screen reader reads is what the line shows.
void LineColumn::showLine(QLabel *label, int index)
{
    const Line line = m_lines(index);
    label->setText(line.text);
    label->setAccessibleName(line.text);
    label->setAccessibleDescription(line.remark);
    styleLine(label, index);
}

void LineColumn::styleLine(QLabel *label, int index)
{
    const bool current = index == m_current;
    label->setAutoFillBackground(current);
    label->setBackgroundRole(current ? QPalette::Highlight : QPalette::Window);
    if (current)
        label->setForegroundRole(QPalette::HighlightedText);
    else
        label->setForegroundRole(m_lines(index).remark.isEmpty() ? QPalette::WindowText : QPalette::PlaceholderText);
}
