#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QPrinter;

// Held while the screen is to stay on; once it is destroyed, the screen may dim and lock again.
class ScreenAwake
{
public:
    virtual ~ScreenAwake() = default;
};

// Everything that talks to the user outside our own windows. Windows get one at construction,
// so tests can answer dialogs from a script instead of waiting for a person.
class Desktop
{
public:
    virtual ~Desktop() = default;

    virtual void message(const QString &text) = 0; // modal, OK only
    // Modal, Yes and No; true for Yes.
    virtual bool question(const QString &text) = 0;
    virtual void beep() = 0;
    // filter is a file dialog filter such as "Text (*.txt)"; nullopt when the user cancels.
    virtual std::optional<QString> saveFileName(const QString &filter, const QString &suggested) = 0;
    // An existing file to read; nullopt when the user cancels.
    virtual std::optional<QString> openFileName(const QString &filter) = 0;
    virtual bool pageSetup(QPrinter &printer) = 0;
    virtual bool printDialog(QPrinter &printer) = 0;
    // A modal question answered with one of the answers; the index of the chosen answer. The safe
    // answer, when given, is the one Return, Escape and the close box choose, so that a hurried way
    // out loses nothing; without one, the first answer is the default and closing gives -1.
    virtual int choose(const QString &text, const QStringList &answers, int safeAnswer = -1) = 0;
    // Asks for a password, shown as dots; nullopt when the user cancels.
    virtual std::optional<QString> password(const QString &prompt) = 0;
    // The desktop's keyring (Secret Service, KWallet): a password kept under key, and keeping one
    // there; never a file of our own. Nothing, or false, when there is no keyring.
    virtual std::optional<QString> keyringPassword(const QString &key) = 0;
    virtual bool keepInKeyring(const QString &key, const QString &password) = 0;
    // Keeps the screen from dimming and locking while the answer lives. A desktop that cannot do
    // that still answers, and nothing is said.
    virtual std::unique_ptr<ScreenAwake> keepScreenAwake(const QString &reason) = 0;
};
