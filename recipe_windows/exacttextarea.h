#pragma once

#include <QTextEdit>

// A multi-line text area that gives back exactly the text it was given. A text document turns
// carriage returns, paragraph separators and no-break spaces into other characters; a recipe's
// text must come out of the window as it went in.
class ExactTextArea : public QTextEdit
{
    Q_OBJECT
public:
    explicit ExactTextArea(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

private:
    QString m_text;
};
