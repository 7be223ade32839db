#include "platform/desktop/qtdesktop.h"

#include "platform/desktop/screensaverinhibit.h"

#include <QApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>

#include <qt6keychain/keychain.h>

#include <algorithm>

namespace {

const QString KeyringService = QStringLiteral("Brewlio");

// Runs a keyring job to its end; false when the keyring failed or is missing.
bool finish(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    // Without a keyring the job must fail rather than write the password into a file.
    job.setInsecureFallback(false);
    QEventLoop done;
    QObject::connect(&job, &QKeychain::Job::finished, &done, &QEventLoop::quit);
    job.start();
    done.exec();
    return job.error() == QKeychain::NoError;
}

// A text too long for the screen, such as a recipe's ingredients, shows its beginning; the whole
// of it is under "Show Details...", where it scrolls, so that the box and its buttons stay on screen.
void setText(QMessageBox &box, const QString &text)
{
    constexpr int ShownCharacters = 600;
    constexpr int ShownLines = 15;
    QString shown = text.left(ShownCharacters).section(QLatin1Char('\n'), 0, ShownLines - 1);
    if (shown == text) {
        box.setText(text);
        return;
    }
    // Not half a character.
    if (!shown.isEmpty() && shown.back().isHighSurrogate())
        shown.chop(1);
    box.setText(shown + QStringLiteral("\n\u2026"));
    box.setDetailedText(text);
}

} // namespace

void QtDesktop::message(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), QString(), QMessageBox::Ok,
                    QApplication::activeWindow());
    // Database messages come from outside: markup in them is shown as written, line breaks as breaks.
    box.setTextFormat(Qt::PlainText);
    setText(box, text);
    // Selectable so that the user can copy a message, such as a database error, to report it.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

bool QtDesktop::question(const QString &text)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), QString(),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    setText(box, text);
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

int QtDesktop::choose(const QString &text, const QStringList &answers, int safeAnswer)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), QString(), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    setText(box, text);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QList<QAbstractButton *> buttons;
    for (const QString &answer : answers)
        buttons << box.addButton(answer, QMessageBox::AcceptRole);
    if (!buttons.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton *>(buttons.value(std::max(safeAnswer, 0))));
    // The escape button is also what the close box clicks.
    if (safeAnswer >= 0)
        box.setEscapeButton(buttons.value(safeAnswer));
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
}

std::optional<QString> QtDesktop::password(const QString &prompt)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                                               prompt, QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> QtDesktop::keyringPassword(const QString &key)
{
    QKeychain::ReadPasswordJob job(KeyringService);
    job.setKey(key);
    if (!finish(job))
        return std::nullopt;
    return job.textData();
}

bool QtDesktop::keepInKeyring(const QString &key, const QString &password)
{
    QKeychain::WritePasswordJob job(KeyringService);
    job.setKey(key);
    job.setTextData(password);
    return finish(job);
}

std::unique_ptr<ScreenAwake> QtDesktop::keepScreenAwake(const QString &reason)
{
    return std::make_unique<ScreenSaverInhibit>(QDBusConnection::sessionBus(), QApplication::applicationName(), reason);
}
