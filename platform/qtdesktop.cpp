#include "platform/qtdesktop.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>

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

bool QtDesktop::question(const QString &text)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text,
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void QtDesktop::beep()
{
    QApplication::beep();
}

std::optional<QString> QtDesktop::saveFileName(const QString &filter, const QString &suggested)
{
    const QString file = QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), suggested, filter);
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

std::optional<QString> QtDesktop::openFileName(const QString &filter)
{
    const QString file = QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(), filter);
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
