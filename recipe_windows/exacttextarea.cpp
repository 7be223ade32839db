#include "recipe_windows/exacttextarea.h"

ExactTextArea::ExactTextArea(QWidget *parent) : QTextEdit(parent)
{
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Anything that changes the document by another way than setText is what the area holds now.
    connect(document(), &QTextDocument::contentsChanged, this, [this] { m_text = toPlainText(); });
}

void ExactTextArea::setText(const QString &text)
{
    setPlainText(text);
    m_text = text;
}
