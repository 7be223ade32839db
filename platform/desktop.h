#pragma once

#include <QString>

#include <optional>

class QPrinter;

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
};
