// Stands in for the desktop's screen saver service on the bus whose address it is given: answers
// Inhibit with a cookie of its own and UnInhibit, and prints "ready", then each call, a line each.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QObject>

#include <cstdio>

class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public slots:
    uint Inhibit(const QString &application, const QString &reason)
    {
        say(QStringLiteral("Inhibit %1|%2|%3").arg(application, reason).arg(m_nextCookie));
        return m_nextCookie++;
    }
    void UnInhibit(uint cookie) { say(QStringLiteral("UnInhibit %1").arg(cookie)); }

public:
    static void say(const QString &line)
    {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    }

private:
    uint m_nextCookie = 7001;
};

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2)
        return 2;
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), QStringLiteral("fake"));
    FakeScreenSaver saver;
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver, QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")))
        return 1;
    FakeScreenSaver::say(QStringLiteral("ready"));
    return application.exec();
}

#include "fakescreensaver.moc"
