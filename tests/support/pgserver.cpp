/*
 * Runs a throwaway PostgreSQL server for a test inside a temporary folder that holds the data
 * folder, the Unix socket folder, the server log and any TLS files. The constructor prepares the
 * folder, picks a free port, runs initdb through runTool() and then start(); every external
 * command goes through binary() to find it and asServerUser() to drop to the postgres account when
 * running as root. start() launches the server in its own session and polls it until it answers,
 * and stop(), kill(), pause() and resume() signal that session's processes. query() opens a new
 * socket connection per call as the superuser, and exec(), rows() and createDatabase() are built
 * on it.
 */
#include "support/pgserver.h"

#include "support/filebytes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QUrl>

#include <libpq-fe.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace {

// Both the superuser initdb creates and the account the folders and server key are handed to when
// the test runs as root.
constexpr char ServerUser[] = "postgres";

// A TCP port on 127.0.0.1 that nobody listens on right now.
int freePort()
{
    // Binding to port 0 lets the kernel choose a free port, which getsockname reads back; on any
    // failure, including socket returning -1, the result stays 0.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(probe, reinterpret_cast<sockaddr *>(&address), length) == 0
        && getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    // The probe is closed before returning, so that the server can bind the same port.
    close(probe);
    return port;
}

bool runningAsRoot()
{
    return geteuid() == 0;
}

// False when the account does not exist or chown fails.
bool giveToServerUser(const QString &path)
{
    const passwd *user = getpwnam(ServerUser);
    return user && chown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid) == 0;
}

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

} // namespace

PgServer::PgServer()
{
    // The socket folder must exist before the server starts, since it is passed as -k; on failure
    // m_running stays false and m_error explains why.
    if (!m_folder.isValid() || !QDir(m_folder.path()).mkdir(QStringLiteral("socket"))) {
        m_error = QStringLiteral("cannot make a temporary folder");
        return;
    }
    // As root the server runs as postgres, so it needs to own the temporary folder to create the
    // data folder and the socket folder to create its socket.
    if (runningAsRoot() && !(giveToServerUser(m_folder.path()) && giveToServerUser(socketFolder()))) {
        m_error = QStringLiteral("cannot hand the temporary folder to the user postgres");
        return;
    }
    m_port = freePort();
    // Kept in the server's own session, so that kill() reaches every process it starts; and killed
    // with the test, should the test be killed before it can stop the server.
    m_postgres.setChildProcessModifier([] {
        setsid();
        prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    // Both channels append to one log, which start() quotes when the server does not come up.
    m_postgres.setStandardOutputFile(m_folder.filePath(QStringLiteral("server.log")), QIODevice::Append);
    m_postgres.setStandardErrorFile(m_folder.filePath(QStringLiteral("server.log")), QIODevice::Append);
    // The server starts only if initdb succeeded; otherwise run() has already filled m_error.
    if (runTool(QStringLiteral("initdb"),
                {QStringLiteral("-D"), dataFolder(), QStringLiteral("-U"), QLatin1String(ServerUser),
                 QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-locale"),
                 QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"),
                 QStringLiteral("--no-sync")}))
        start();
}

PgServer::~PgServer()
{
    // stop() also sweeps up leftover processes through kill(), so none outlives the object.
    stop();
}

QString PgServer::binary(const QString &tool) const
{
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    const QStringList installed = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Version 15 is preferred; otherwise the first installed version in name order, for example
    // "13" out of "13" and "16".
    const QString version = installed.contains(QStringLiteral("15")) ? QStringLiteral("15") : installed.value(0);
    return versions.filePath(version + QStringLiteral("/bin/") + tool);
}

QStringList PgServer::asServerUser(const QString &program, const QStringList &arguments) const
{
    // Without root, the command is the program and its arguments unchanged.
    if (!runningAsRoot())
        return QStringList{program} + arguments;
    return QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=postgres"),
                       QStringLiteral("--regid=postgres"), QStringLiteral("--init-groups"),
                       // A changed user loses the death signal set before; setpriv sets it again.
                       QStringLiteral("--pdeathsig=SIGKILL"), QStringLiteral("--"), program}
    + arguments;
}

bool PgServer::runTool(const QString &tool, const QStringList &arguments)
{
    return run(tool, asServerUser(binary(tool), arguments));
}

bool PgServer::run(const QString &tool, const QStringList &command)
{
    QProcess process;
    // Merged channels let readAll() in the failure message hold both the tool's output and its
    // errors.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command.first(), command.mid(1));
    // Waits at most 120000 ms; a failure to start, a crash, a timeout or a nonzero exit code all
    // count as failure.
    if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    // The error names the tool, gives Qt's reason and everything the tool printed.
    m_error = tool + QStringLiteral(" failed: ") + process.errorString() + QLatin1Char('\n')
        + QString::fromLocal8Bit(process.readAll());
    return false;
}

QString PgServer::socketFolder() const
{
    return m_folder.filePath(QStringLiteral("socket"));
}

QString PgServer::dataFolder() const
{
    return m_folder.filePath(QStringLiteral("data"));
}

bool PgServer::start()
{
    // Durability against a killed process comes from the kernel's page cache; fsync only guards
    // against a power cut and slows the tests down.
    QStringList arguments{QStringLiteral("-D"), dataFolder(),
                          QStringLiteral("-k"), socketFolder(),
                          QStringLiteral("-p"), QString::number(m_port),
                          QStringLiteral("-c"), QStringLiteral("listen_addresses=127.0.0.1"),
                          QStringLiteral("-c"), QStringLiteral("fsync=off"),
                          QStringLiteral("-c"), QStringLiteral("shared_buffers=16MB"),
                          QStringLiteral("-c"), QStringLiteral("max_connections=30")};
    // The certificate and key paths point into the tls folder, which restartWithTls() fills before
    // turning m_tls on.
    if (m_tls)
        arguments << QStringLiteral("-c") << QStringLiteral("ssl=on") << QStringLiteral("-c")
                  << QStringLiteral("ssl_cert_file=") + tlsFile("server.crt") << QStringLiteral("-c")
                  << QStringLiteral("ssl_key_file=") + tlsFile("server.key");
    const QStringList command = asServerUser(binary(QStringLiteral("postgres")), arguments);
    m_postgres.start(command.first(), command.mid(1));
    // Readiness is probed over the Unix socket as the superuser, the same URI the fixture queries
    // use.
    const QByteArray conninfo = uri().toUtf8();
    const QDeadlineTimer deadline(60000);
    // Polls every 50 ms until the server answers, 60 seconds pass or the process exits, such as on
    // a bad setting.
    while (!deadline.hasExpired() && m_postgres.state() != QProcess::NotRunning) {
        if (PQping(conninfo.constData()) == PQPING_OK)
            return m_running = true;
        QThread::msleep(50);
    }
    // The whole server log goes into the error, and kill() clears away whatever part of the server
    // did start.
    m_error = QStringLiteral("the server did not start:\n")
        + QString::fromLocal8Bit(fileBytes(m_folder.filePath(QStringLiteral("server.log"))));
    kill();
    return false;
}

bool PgServer::restartWithTls(bool tls)
{
    // Certificates are made only when the server's certificate is missing; if making them fails,
    // the server keeps running as it was.
    if (tls && !QFile::exists(tlsFile("server.crt")) && !makeCertificates())
        return false;
    // The server is stopped before m_tls changes, because start() reads m_tls to choose its
    // settings.
    stop();
    m_tls = tls;
    return start();
}

QString PgServer::certificateAuthority() const
{
    return tlsFile("ca.crt");
}

QString PgServer::otherCertificateAuthority() const
{
    return tlsFile("other-ca.crt");
}

QString PgServer::tlsFile(const char *name) const
{
    return m_folder.filePath(QStringLiteral("tls/") + QLatin1String(name));
}

bool PgServer::makeCertificates()
{
    QFile config(tlsFile("openssl.cnf"));
    // The configuration's sections ca and server are those the -extensions options name; only a
    // negative write result counts as failure.
    if (!QDir(m_folder.path()).mkpath(QStringLiteral("tls")) || !config.open(QIODevice::WriteOnly)
        || config.write("[req]\ndistinguished_name=name\nprompt=no\n[name]\nCN=unused\n"
                        "[ca]\nbasicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign,cRLSign\n"
                        "[server]\nbasicConstraints=CA:FALSE\nsubjectAltName=DNS:localhost\n"
                        "extendedKeyUsage=serverAuth\n")
            < 0) {
        m_error = QStringLiteral("cannot write the openssl configuration");
        return false;
    }
    // Closed so the content is on disk before openssl reads it.
    config.close();
    // Elliptic-curve keys: made at once, where RSA keys take a while.
    const auto make = [this, &config](const char *name, const QString &options, const QStringList &signer) {
        // The options are split on spaces, so no single option value may contain a space; -noenc
        // leaves the keys unencrypted.
        const QStringList fixed
            = QStringLiteral("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -noenc -days 2 %1")
                  .arg(options)
                  .split(QLatin1Char(' '));
        // With no signer the certificate is self-signed, as for both authorities; the server's
        // certificate is signed with the ca key.
        return run(QStringLiteral("openssl"),
                   fixed + signer
                       + QStringList{"-config", config.fileName(), "-keyout", tlsFile(name) + QStringLiteral(".key"),
                                     "-out", tlsFile(name) + QStringLiteral(".crt")});
    };
    // The other authority bears the same name: only its key tells it apart. The server's key is
    // read by the server alone, which refuses one that others may read.
    return make("ca", QStringLiteral("-extensions ca -subj /CN=Brewlio-test-authority"), {})
        && make("other-ca", QStringLiteral("-extensions ca -subj /CN=Brewlio-test-authority"), {})
        && make("server", QStringLiteral("-extensions server -subj /CN=localhost"),
                {"-CA", tlsFile("ca.crt"), "-CAkey", tlsFile("ca.key")})
        && QFile::setPermissions(tlsFile("server.key"), QFile::ReadOwner | QFile::WriteOwner)
        && (!runningAsRoot() || giveToServerUser(tlsFile("server.key")));
}

void PgServer::kill()
{
    // The child called setsid, so the server's process id is also its process group id; it is 0
    // when no process runs.
    const qint64 group = m_postgres.processId();
    if (group > 0)
        ::kill(pid_t(-group), SIGKILL);
    m_postgres.waitForFinished(30000);
    // The server's other processes outlive it for a moment; a restart must not find them.
    const QDeadlineTimer deadline(30000);
    // Signal 0 only checks whether any process of the group remains; polled every 20 ms for at
    // most 30 seconds.
    while (group > 0 && ::kill(pid_t(-group), 0) == 0 && !deadline.hasExpired())
        QThread::msleep(20);
    // Set even when nothing was running, so isRunning() is false after any kill().
    m_running = false;
}

void PgServer::pause()
{
    // SIGSTOP cannot be caught, so every process found halts until resume() sends SIGCONT.
    signalEveryProcess(SIGSTOP);
}

void PgServer::resume()
{
    signalEveryProcess(SIGCONT);
}

void PgServer::signalEveryProcess(int signal)
{
    const qint64 postmaster = m_postgres.processId();
    // Nothing is signalled when no server process exists.
    if (postmaster <= 0)
        return;
    // First, so that it starts no process meanwhile.
    ::kill(pid_t(postmaster), signal);
    // Each process the server starts leads a session of its own, out of reach of its group.
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &process : processes) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
        // Entries that are not processes have no stat file and are skipped.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        // For "123 (postgres: wal writer) S 100 ..." the text after the last ")" and its space is
        // "S 100 ...", so field 1 is the parent id 100; only direct children of the server match.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == postmaster)
            ::kill(pid_t(process.toLongLong()), signal);
    }
}

void PgServer::stop()
{
    if (m_postgres.state() != QProcess::NotRunning) {
        ::kill(pid_t(m_postgres.processId()), SIGINT); // fast shutdown: ends the sessions, then the server
        m_postgres.waitForFinished(30000);
    }
    kill();
}

QString PgServer::uri(const QString &database, const QString &user) const
{
    return QStringLiteral("postgresql:///%1?host=%2&port=%3&user=%4")
        .arg(database, QString::fromLatin1(QUrl::toPercentEncoding(socketFolder())), QString::number(m_port),
             QString::fromLatin1(QUrl::toPercentEncoding(user)));
}

QString PgServer::tcpUri(const QString &database, const QString &user, const QString &password) const
{
    // User and password are percent-encoded, so a password "a@b" appears as a%40b; the database
    // name is inserted as given.
    return QStringLiteral("postgresql://%1:%2@127.0.0.1:%3/%4")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(user)), QString::fromLatin1(QUrl::toPercentEncoding(password)),
             QString::number(m_port), database);
}

QString PgServer::createDatabase(const QString &name)
{
    // Runs in the postgres database with the name as a quoted identifier, so letter case is kept.
    return exec(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE \"%1\"").arg(name)) ? uri(name) : QString();
}

bool PgServer::exec(const QString &database, const QString &sql)
{
    return query(database, sql).has_value();
}

QList<QStringList> PgServer::rows(const QString &database, const QString &sql)
{
    return query(database, sql).value_or(QList<QStringList>());
}

std::optional<QList<QStringList>> PgServer::query(const QString &database, const QString &sql)
{
    // A new connection per call, closed by PQfinish through the deleter on every return path.
    Connection connection(PQconnectdb(uri(database).toUtf8().constData()), &PQfinish);
    if (PQstatus(connection.get()) != CONNECTION_OK) {
        qWarning("fixture cannot connect: %s", PQerrorMessage(connection.get()));
        return std::nullopt;
    }
    // UTF8 on the wire matches the fromUtf8 decoding below; the empty notice processor keeps
    // server notices out of the test log.
    PQsetClientEncoding(connection.get(), "UTF8");
    PQsetNoticeProcessor(
        connection.get(), [](void *, const char *) {}, nullptr);
    Result result(PQexec(connection.get(), sql.toUtf8().constData()), &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    // For several statements in one string, PQexec reports the last one's result.
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        qWarning("fixture SQL failed: %s", PQerrorMessage(connection.get()));
        return std::nullopt;
    }
    QList<QStringList> table;
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        QStringList values;
        for (int column = 0; column < PQnfields(result.get()); ++column)
            values << (PQgetisnull(result.get(), row, column)
                           ? QString()
                           : QString::fromUtf8(PQgetvalue(result.get(), row, column),
                                               PQgetlength(result.get(), row, column)));
        table << values;
    }
    return table;
}
