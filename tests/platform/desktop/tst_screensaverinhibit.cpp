/*
 * Tests ScreenSaverInhibit, and QtDesktop::keepScreenAwake, against a fake screen saver process.
 * The fake is reached through a dbus-daemon that initTestCase starts once and cleanupTestCase
 * stops. Each test that needs the service starts a fresh fake with startService, and cleanup kills
 * it, so the cookies start at 7001 in every test. The fake reports each call it receives as one
 * line on standard output, such as "Inhibit app|reason|cookie" or "UnInhibit cookie". The tests
 * read these lines with readLines and compare them as text.
 */
#include "platform/desktop/qtdesktop.h"
#include "platform/desktop/screensaverinhibit.h"
#include "support/processlines.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <memory>

// Holding the screen awake through the screen saver service, against a fake of that service on a
// private session bus that the test starts and stops.
class ScreenSaverInhibitTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void holdsUntilDestroyed();
    void desktopHoldsThroughTheSessionBus();
    void silentWithoutTheService_data();
    void silentWithoutTheService();

private:
    // The fake service on the private bus; false, failing the test, when it did not say it is ready.
    bool startService();

    // The dbus-daemon for the whole run; the first line it writes is the bus address.
    QProcess m_bus;
    // Null between tests; startService makes it and cleanup kills and drops it.
    std::unique_ptr<QProcess> m_service;
    // Passed to the fake as its only argument and set as the session bus address.
    QString m_address;
};

void ScreenSaverInhibitTest::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        QSKIP("dbus-daemon is missing");
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    // --print-address=1 makes the daemon write its address to standard output, read here as the
    // first line.
    m_address = readLines(m_bus, 1).value(0);
    // Any other first line means the daemon did not come up; its standard error goes into the
    // failure message.
    QVERIFY2(m_address.startsWith(QStringLiteral("unix:")), qPrintable(m_bus.readAllStandardError()));
    // Before anything asks for the session bus, so that the desktop finds this one.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toLocal8Bit());
}

void ScreenSaverInhibitTest::cleanupTestCase()
{
    m_bus.terminate();
    m_bus.waitForFinished();
}

void ScreenSaverInhibitTest::cleanup()
{
    if (!m_service)
        return;
    m_service->kill();
    // Waiting for the process to end first keeps the QProcess from being destroyed while its
    // process still runs.
    m_service->waitForFinished();
    m_service.reset();
}

bool ScreenSaverInhibitTest::startService()
{
    m_service = std::make_unique<QProcess>();
    m_service->start(QStringLiteral(FAKESCREENSAVER), {m_address});
    // The fake must print exactly "ready" as its first line; any other first line fails the test.
    if (readLines(*m_service, 1) == QStringList{"ready"})
        return true;
    // qFail records the failure here; the caller's QVERIFY on the returned false then ends the
    // test.
    QTest::qFail("the fake screen saver did not start", __FILE__, __LINE__);
    return false;
}

void ScreenSaverInhibitTest::holdsUntilDestroyed()
{
    QVERIFY(startService());
    // A named private connection to the test bus, handed straight to ScreenSaverInhibit rather
    // than found through the session bus.
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("holds"));
    {
        const ScreenSaverInhibit first(bus, QStringLiteral("Brewlio"), QStringLiteral("A recipe is shown."));
        // The fake hands out 7001 for the first Inhibit and 7002 for the next.
        QCOMPARE(readLines(*m_service, 1), QStringList{"Inhibit Brewlio|A recipe is shown.|7001"});
        const ScreenSaverInhibit second(bus, QStringLiteral("Brewlio"), QStringLiteral("Another."));
        QCOMPARE(readLines(*m_service, 1), QStringList{"Inhibit Brewlio|Another.|7002"});
    }
    // Each hold lets go of its own cookie, the later one first.
    QCOMPARE(readLines(*m_service, 2), QStringList({"UnInhibit 7002", "UnInhibit 7001"}));
    QDBusConnection::disconnectFromBus(QStringLiteral("holds"));
}

void ScreenSaverInhibitTest::desktopHoldsThroughTheSessionBus()
{
    QVERIFY(startService());
    // QtDesktop sends this application name as the inhibiting application, as given, lower case
    // included.
    QApplication::setApplicationName(QStringLiteral("brewlio"));
    // QtDesktop reaches the fake through DBUS_SESSION_BUS_ADDRESS, set in initTestCase; the hold
    // lasts until it is reset.
    std::unique_ptr<ScreenAwake> hold = QtDesktop().keepScreenAwake(QStringLiteral("Service mode"));
    QCOMPARE(readLines(*m_service, 1), QStringList{"Inhibit brewlio|Service mode|7001"});
    hold.reset();
    QCOMPARE(readLines(*m_service, 1), QStringList{"UnInhibit 7001"});
}

void ScreenSaverInhibitTest::silentWithoutTheService_data()
{
    QTest::addColumn<bool>("busThere");
    QTest::newRow("a bus without the service") << true;
    QTest::newRow("no bus") << false;
}

void ScreenSaverInhibitTest::silentWithoutTheService()
{
    QFETCH(bool, busThere);
    // Any warning fails the test, so creating and destroying a hold where there is no service or
    // no bus must stay silent.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // A path that cannot exist gives a connection that is not connected.
    const QString address = busThere ? m_address : QStringLiteral("unix:path=/nonexistent/bus");
    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("silent"));
    // Makes sure each row really has the bus state it names.
    QCOMPARE(bus.isConnected(), busThere);
    {
        const ScreenSaverInhibit hold(bus, QStringLiteral("Brewlio"), QStringLiteral("A recipe is shown."));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("silent"));
}

QTEST_MAIN(ScreenSaverInhibitTest)
#include "tst_screensaverinhibit.moc"
