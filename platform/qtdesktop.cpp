/*
 * Shows the Desktop dialogs with Qt widgets, each modal over the active window. Cancelling comes
 * back as nullopt, false or -1 rather than as an error. The hand-built message boxes are titled
 * with the application's display name and show their text as plain, selectable text.
 */
#include "platform/qtdesktop.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>

void QtDesktop::message(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Database messages come from outside: markup in them is shown as written, line breaks as breaks.
    box.setTextFormat(Qt::PlainText);
    // Selectable so that the user can copy a message, such as a database error, to report it.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

void QtDesktop::beep()
{
    QApplication::beep();
}

std::optional<QString> QtDesktop::saveFileName(const QString &filter, const QString &suggested)
{
    // The dialog gives an empty name on cancel, so that becomes nullopt.
    const QString file = QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), suggested, filter);
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

bool QtDesktop::pageSetup(QPrinter &printer)
{
    QPageSetupDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted;
}

bool QtDesktop::printDialog(QPrinter &printer)
{
    QPrintDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted;
}

int QtDesktop::choose(const QString &text, const QStringList &answers)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QList<QAbstractButton *> buttons;
    for (const QString &answer : answers)
        buttons << box.addButton(answer, QMessageBox::AcceptRole);
    // The first answer is the default, so Enter picks it.
    if (!buttons.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton *>(buttons.first()));
    box.exec();
    // The index of the clicked answer: with answers Save and Discard, clicking Discard gives 1;
    // closing without one of them, or having no answers, gives -1.
    return int(buttons.indexOf(box.clickedButton()));
}

std::optional<QString> QtDesktop::password(const QString &prompt)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                                               prompt, QLineEdit::Password, QString(), &ok);
    // ok tells a cancel apart from an empty entry; an empty password that the user confirmed comes
    // back as an empty string.
    if (!ok)
        return std::nullopt;
    return text;
}
