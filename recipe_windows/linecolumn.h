#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QScrollBar;

// A column of text lines, each its own label, of which only those on screen exist: a recipe of ten
// thousand lines opens and moves as quickly as one of ten. Lines are asked for as they come on
// screen, so that what is never shown costs nothing.
class LineColumn : public QWidget
{
    Q_OBJECT
public:
    struct Line
    {
        QString text;
        // Read after the text; a line with a remark is shown dimmer.
        QString remark;
    };
    using Lines = std::function<Line(int index)>;

    // Each line's label is named lineName.
    LineColumn(const QString &lineName, QWidget *parent);

    // count lines, which lines tells one by one, shown from where the column is.
    void setLines(int count, Lines lines);
    // No lines; the next ones show from the top.
    void clear();
    // The next lines show from the top, none highlighted; the labels stay for them.
    void rewind();
    // Highlights the line at index, brought on screen; -1 highlights none.
    void setCurrent(int index);
    // Every line's text, on screen or not.
    QStringList texts() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int gap() const;
    int lineHeight(int index) const;
    // The first of the lines that end with last and fill the column.
    int firstFilling(int last) const;
    // Room for the text and the scroll bar, after the lines, the size or the font changed.
    void measure();
    void setTextWidth(int width);
    // Builds the labels of the lines from m_first that fit, moving m_first so that the current
    // line is among them when it should be.
    void placeLines(bool showCurrent);
    void showLine(QLabel *label, int index);
    void styleLine(QLabel *label, int index);
    bool isShown(int index) const { return index >= m_first && index < m_first + m_labels.size(); }

    QString m_lineName;
    Lines m_lines;
    int m_count = 0;
    int m_first = 0;
    int m_wholeLines = 0; // of the labels from m_first, those not cut off at the bottom
    int m_current = -1;
    int m_lastFirst = 0; // the first line when the last is at the bottom
    int m_textWidth = 0;
    mutable QHash<int, int> m_heights; // of the lines measured at m_textWidth in this font
    QList<QLabel *> m_labels; // from m_first on
    QScrollBar *m_scrollBar = nullptr;
};
