#include "platform/desktop/exacttextarea.h"

#include <QTextDocument>

ExactTextArea::ExactTextArea(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QString ExactTextArea::text() const
{
    // Setting the text leaves the document unmodified, and undoing every edit makes it so again.
    if (!document()->isModified())
        return m_given;
    // The raw text, unlike toPlainText, keeps no-break spaces.
    QString shown = document()->toRawText();
    for (QChar &c : shown) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return shown;
}

void ExactTextArea::setText(const QString &text)
{
    setPlainText(text);
    m_given = text;
}
