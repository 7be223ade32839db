#pragma once

#include "platform/desktop/desktop.h"

#include <QDBusConnection>

#include <optional>

// The desktop's screen saver held off through its org.freedesktop.ScreenSaver service on the bus,
// until destroyed. Without the bus or the service it holds nothing and says nothing.
class ScreenSaverInhibit : public ScreenAwake
{
public:
    ScreenSaverInhibit(QDBusConnection bus, const QString &application, const QString &reason);
    ~ScreenSaverInhibit() override;
    ScreenSaverInhibit(const ScreenSaverInhibit &) = delete;
    ScreenSaverInhibit &operator=(const ScreenSaverInhibit &) = delete;

private:
    QDBusConnection m_bus;
    std::optional<uint> m_cookie; // the service's name for this hold, to release it by
};
