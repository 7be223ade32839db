/*
 * Holds off the desktop screen saver for as long as this object lives: the constructor asks the
 * org.freedesktop.ScreenSaver service to inhibit it, and the destructor releases that hold with
 * the cookie the service returned.
 */
#include "platform/desktop/screensaverinhibit.h"

#include <QDBusMessage>

namespace {

const QString Service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString Path = QStringLiteral("/org/freedesktop/ScreenSaver");
// A service that hangs must not freeze the window that asked for a lit screen.
constexpr int ReplyTimeoutMs = 1000;

QDBusMessage call(QDBusConnection &bus, const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(Service, Path, Service, method);
    message.setArguments(arguments);
    // The call blocks for at most ReplyTimeoutMs and then yields an error reply instead of waiting
    // on.
    return bus.call(message, QDBus::Block, ReplyTimeoutMs);
}

} // namespace

ScreenSaverInhibit::ScreenSaverInhibit(QDBusConnection bus, const QString &application, const QString &reason)
    : m_bus(std::move(bus))
{
    if (!m_bus.isConnected())
        return;
    const QDBusMessage reply = call(m_bus, QStringLiteral("Inhibit"), {application, reason});
    // Only a proper reply with exactly one argument gives a cookie; an error, a timeout or an
    // absent service leaves m_cookie empty, so the destructor sends nothing.
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1)
        m_cookie = reply.arguments().first().toUInt();
}

ScreenSaverInhibit::~ScreenSaverInhibit()
{
    if (m_cookie)
        call(m_bus, QStringLiteral("UnInhibit"), {*m_cookie});
}
