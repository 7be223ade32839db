/*
 * Declares the Qt-widget implementation of the Desktop interface, through which the program shows
 * messages, file, print and page dialogs, and beeps.
 */
#pragma once

#include "platform/desktop.h"

class QtDesktop : public Desktop
{
public:
    void message(const QString &text) override;
    bool question(const QString &text) override;
    void beep() override;
    std::optional<QString> saveFileName(const QString &filter, const QString &suggested) override;
    std::optional<QString> openFileName(const QString &filter) override;
    bool pageSetup(QPrinter &printer) override;
    bool printDialog(QPrinter &printer) override;
};
