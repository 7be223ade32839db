#include "app/startup.h"
#include "platform/database/pgconnection.h"
#include "store/postgresrecipestore.h"
#include "support/fakedesktop.h"
#include "support/outcomes.h"
#include "support/pgserver.h"
#include "support/shortbusytimeout.h"
#include "support/testdatahome.h"

#include <QFile>
#include <QTest>
#include <QUrl>
#include <QtEndian>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <thread>

// A shared book that requires an encrypted connection: the server's certificate and host name
// are checked, and a server that cannot show them gets no password.
class EncryptedBookTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void serverIsVerified_data();
    void serverIsVerified();
    void serverRestartedWithoutTls();
    void databaseUriOverTls();
    void noPasswordWithoutTls_data();
    void noPasswordWithoutTls();

private:
    // The book over TCP as the user bar, requiring TLS verified with the authority's file.
    QString encryptedUri(const QString &host, const QString &authority) const;
    QStringList encryptedSessions();

    std::unique_ptr<PgServer> m_server;
};

namespace {

constexpr char Database[] = "bars";
constexpr char Password[] = "secret";
constexpr quint32 SslRequestCode = 80877103;
constexpr quint32 GssEncRequestCode = 80877104;
constexpr int ListenerTimeoutMs = 10000;

QByteArray request(quint32 code)
{
    QByteArray packet(8, '\0');
    qToBigEndian<quint32>(8, packet.data());
    qToBigEndian<quint32>(code, packet.data() + 4);
    return packet;
}

// Listens on 127.0.0.1 as a server without TLS that asks for the password in the clear, and keeps
// every byte its one client sends. It refuses TLS and GSSAPI encryption as such a server does,
// answers the first other message with the request for the password, and ends once the client
// has closed, sent something after that request, or kept it waiting too long.
class PasswordCatcher
{
public:
    PasswordCatcher()
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) == 0 && listen(m_listener, 1) == 0
            && getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~PasswordCatcher()
    {
        finish();
        close(m_listener);
    }
    PasswordCatcher(const PasswordCatcher &) = delete;
    PasswordCatcher &operator=(const PasswordCatcher &) = delete;

    int port() const { return m_port; }
    // Everything the client sent, once it is done.
    QByteArray received()
    {
        finish();
        return m_received;
    }

private:
    void finish()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    static bool readable(int descriptor)
    {
        pollfd waiting{descriptor, POLLIN, 0};
        return poll(&waiting, 1, ListenerTimeoutMs) == 1;
    }

    void serve()
    {
        if (m_port == 0 || !readable(m_listener))
            return;
        const int client = accept(m_listener, nullptr, nullptr);
        QByteArray pending;
        bool passwordAsked = false;
        char buffer[4096];
        while (readable(client)) {
            const ssize_t count = read(client, buffer, sizeof buffer);
            if (count <= 0 || passwordAsked) {
                m_received.append(buffer, qMax<ssize_t>(count, 0));
                break;
            }
            m_received.append(buffer, count);
            pending.append(buffer, count);
            // Until the password is asked for, messages carry their length first and no type.
            while (pending.size() >= 8 && !passwordAsked) {
                const quint32 length = qFromBigEndian<quint32>(pending.constData());
                if (quint32(pending.size()) < length)
                    break;
                const quint32 code = qFromBigEndian<quint32>(pending.constData() + 4);
                const bool encryptionAsked = code == SslRequestCode || code == GssEncRequestCode;
                const QByteArray answer = encryptionAsked ? QByteArray("N") : QByteArray("R\0\0\0\x08\0\0\0\x03", 9);
                passwordAsked = !encryptionAsked;
                pending.remove(0, qsizetype(length));
                static_cast<void>(write(client, answer.constData(), size_t(answer.size())));
            }
        }
        close(client);
    }

    int m_listener = -1;
    int m_port = 0;
    QByteArray m_received;
    std::thread m_thread;
};

} // namespace

void EncryptedBookTest::initTestCase()
{
    m_server = std::make_unique<PgServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->error()));
    QVERIFY2(m_server->restartWithTls(true), qPrintable(m_server->error()));
    QVERIFY(m_server->exec(QStringLiteral("postgres"), QStringLiteral("CREATE ROLE bar LOGIN PASSWORD 'secret'")));
    QVERIFY(m_server->exec(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE bars OWNER bar")));
}

void EncryptedBookTest::cleanupTestCase()
{
    m_server.reset();
}

QString EncryptedBookTest::encryptedUri(const QString &host, const QString &authority) const
{
    return QStringLiteral("postgresql://bar@%1:%2/%3?sslmode=verify-full&sslrootcert=%4")
        .arg(host)
        .arg(m_server->port())
        .arg(QLatin1String(Database), QString::fromLatin1(QUrl::toPercentEncoding(authority, "/")));
}

// The sessions of the user bar, each as whether it is encrypted.
QStringList EncryptedBookTest::encryptedSessions()
{
    QStringList sessions;
    for (const QStringList &row : m_server->rows(QStringLiteral("postgres"),
                                                 QStringLiteral("SELECT ssl FROM pg_stat_ssl JOIN pg_stat_activity "
                                                                "USING (pid) WHERE usename='bar' ORDER BY pid")))
        sessions << row.value(0);
    return sessions;
}

void EncryptedBookTest::serverIsVerified_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("authority"); // "%1" stands for this test's folder
    QTest::addColumn<QString>("reason"); // part of libpq's; empty when the book is reached
    QTest::newRow("its authority") << QStringLiteral("localhost") << m_server->certificateAuthority() << QString();
    QTest::newRow("an authority that signed nothing of it")
        << QStringLiteral("localhost") << m_server->otherCertificateAuthority()
        << QStringLiteral("certificate verify failed");
    QTest::newRow("a host name its certificate does not name")
        << QStringLiteral("127.0.0.1") << m_server->certificateAuthority()
        << QStringLiteral("does not match host name \"127.0.0.1\"");
    QTest::newRow("no authority's file") << QStringLiteral("localhost") << QStringLiteral("%1/none.crt")
                                         << QStringLiteral("none.crt\" does not exist");
    QTest::newRow("odd file name") << QStringLiteral("localhost") << QStringLiteral("%1/bar's ca & co #1 100%.crt")
                                   << QString();
}

void EncryptedBookTest::serverIsVerified()
{
    QFETCH(QString, host);
    QFETCH(QString, authority);
    QFETCH(QString, reason);
    TestDataHome home;
    authority = authority.arg(home.path());
    if (authority.contains(QLatin1Char('#')))
        QVERIFY(QFile::copy(m_server->certificateAuthority(), authority));
    PgConnection connection;
    const bool reached = connection.open(encryptedUri(host, authority), QLatin1String(Password));
    QCOMPARE(reached, reason.isEmpty());
    QVERIFY2(connection.errorMessage().contains(reason), qPrintable(connection.errorMessage()));
    QVERIFY(!connection.needsPassword());
    if (reached) {
        const std::optional<PgResult> encrypted
            = connection.run("SELECT ssl FROM pg_stat_ssl WHERE pid=pg_backend_pid()");
        QVERIFY(encrypted);
        QCOMPARE(encrypted->text(0, 0), QStringLiteral("t"));
    }
}

// The server comes back from a restart without TLS: the book is out of reach, with the reason,
// until the server serves TLS again.
void EncryptedBookTest::serverRestartedWithoutTls()
{
    PostgresRecipeStore store;
    QVERIFY(succeeded(store.open(encryptedUri(QStringLiteral("localhost"), m_server->certificateAuthority()),
                                 QLatin1String(Password))));
    const Recipe latte{0, QStringLiteral("Non-Alcoholic"), QStringLiteral("Latte"), {}, {}, {}};
    QVERIFY(succeeded(store.add(latte)));

    QVERIFY2(m_server->restartWithTls(false), qPrintable(m_server->error()));
    const Outcome<qint64> added = store.add(latte);
    QVERIFY(added.failedWith(Failure::Unreachable));
    QVERIFY2(added.failure().reason.contains(QStringLiteral("server does not support SSL, but SSL was required")),
             qPrintable(added.failure().reason));
    QCOMPARE(encryptedSessions(), QStringList());

    QVERIFY2(m_server->restartWithTls(true), qPrintable(m_server->error()));
    QVERIFY(succeeded(store.add(latte)));
    QCOMPARE(encryptedSessions(), QStringList{QStringLiteral("t")});
    QCOMPARE(m_server->rows(QLatin1String(Database), QStringLiteral("SELECT count(*) FROM Items")),
             QList<QStringList>{{QStringLiteral("2")}});
}

void EncryptedBookTest::databaseUriOverTls()
{
    TestDataHome home;
    FakeDesktop desktop;
    desktop.passwordAnswers = {QLatin1String(Password)};
    desktop.chooseAnswers = {1};
    const QString uri = encryptedUri(QStringLiteral("localhost"), m_server->certificateAuthority());
    const std::unique_ptr<RecipeStore> store = openRecipeBook(
        desktop, chosenRecipeBook({QStringLiteral("brewlio"), QStringLiteral("--database"), uri}), ShortBusyTimeoutMs);
    QVERIFY(dynamic_cast<PostgresRecipeStore *>(store.get()));
    QCOMPARE(desktop.messages, QStringList());
    // The sessions of earlier tests may take a moment to end.
    QTRY_COMPARE(encryptedSessions(), QStringList{QStringLiteral("t")});
}

void EncryptedBookTest::noPasswordWithoutTls_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("passwordSent");
    QTest::newRow("encryption required") << QStringLiteral("verify-full") << false;
    // Shows that the listener would see a password sent.
    QTest::newRow("encryption only preferred") << QStringLiteral("prefer") << true;
}

void EncryptedBookTest::noPasswordWithoutTls()
{
    QFETCH(QString, mode);
    QFETCH(bool, passwordSent);
    PasswordCatcher server;
    QVERIFY(server.port() != 0);
    PgConnection connection;
    QVERIFY(!connection.open(QStringLiteral("postgresql://bar@localhost:%1/bars?sslmode=%2&sslrootcert=%3")
                                 .arg(server.port())
                                 .arg(mode, m_server->certificateAuthority()),
                             QLatin1String(Password)));
    QByteArray received = server.received();
    QCOMPARE(received.contains(Password), passwordSent);
    if (!passwordSent) {
        QVERIFY2(
            connection.errorMessage().contains(QStringLiteral("server does not support SSL, but SSL was required")),
            qPrintable(connection.errorMessage()));
        // Asking for GSSAPI encryption first is libpq's own choice, when it has credentials for it.
        if (received.startsWith(request(GssEncRequestCode)))
            received.remove(0, 8);
        QCOMPARE(received, request(SslRequestCode));
    }
}

QTEST_GUILESS_MAIN(EncryptedBookTest)
#include "tst_encryptedbook.moc"
