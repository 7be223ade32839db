#pragma once

#include <QPlainTextEdit>
#include <QString>

// A multi-line text area that gives back exactly the text it was given while the user has not
// changed it. A text document turns carriage returns and line or paragraph separators into
// breaks of its own, so a recipe that only passed through a window would otherwise come out
// changed. Text the user edited comes back as shown, its line breaks as line feeds.
class ExactTextArea : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit ExactTextArea(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

private:
    QString m_given;
};
