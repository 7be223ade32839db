/*
 * Implements Desktop with Qt message boxes and file, print and input dialogs, a QtKeychain job for
 * the keyring, and a D-Bus screen saver inhibition for keeping the screen awake.
 */
#pragma once

#include "platform/desktop/desktop.h"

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
    /* No default here: the -1 default applies only to calls made through Desktop. */
    int choose(const QString &text, const QStringList &answers, int safeAnswer) override;
    std::optional<QString> password(const QString &prompt) override;
    std::optional<QString> keyringPassword(const QString &key) override;
    bool keepInKeyring(const QString &key, const QString &password) override;
    std::unique_ptr<ScreenAwake> keepScreenAwake(const QString &reason) override;
};
