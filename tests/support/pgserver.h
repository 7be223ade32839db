#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// A private PostgreSQL server for one test: its own data folder, Unix socket folder and TCP port on
// 127.0.0.1, started at construction and stopped (with every process it started) at destruction.
// As root it runs as the user postgres, since the server refuses to run as root.
// Over the socket anyone is trusted; over TCP a password is asked for.
class PgServer
{
public:
    PgServer();
    ~PgServer();
    PgServer(const PgServer &) = delete;
    PgServer &operator=(const PgServer &) = delete;

    // False, with the reason in error(), when the server could not be set up or started.
    bool isRunning() const { return m_running; }
    QString error() const { return m_error; }
    int port() const { return m_port; }

    // A connection URI over the Unix socket, as the superuser unless another user is given.
    QString uri(const QString &database = QStringLiteral("postgres"),
                const QString &user = QStringLiteral("postgres")) const;
    // A connection URI over TCP, which asks for a password.
    QString tcpUri(const QString &database, const QString &user, const QString &password) const;

    // A new, empty database; its URI, or an empty string on failure.
    QString createDatabase(const QString &name);
    // A name no database of this server has been given by it yet.
    QString unusedDatabaseName() { return QStringLiteral("book%1").arg(++m_databasesNamed); }
    // Runs statements as the superuser, outside the code under test; false, with a warning, on failure.
    bool exec(const QString &database, const QString &sql);
    // Every row of the query, NULL as a null QString; none, with a warning, on failure.
    QList<QStringList> rows(const QString &database, const QString &sql);

    // Kills the server and all its processes at once, as a power cut would.
    void kill();
    // Stops the server quickly, as an administrator would, ending every session.
    void stop();
    // Freezes every process of the server, as a host that stopped answering: connecting then waits
    // for the connection timeout. resume() wakes them.
    void pause();
    void resume();
    bool start();

    // Restarts the server, serving TLS with a certificate for the host name "localhost" alone that
    // certificateAuthority() signed, or serving no TLS. The certificates are made with openssl the
    // first time; false, with the reason in error(), on failure.
    bool restartWithTls(bool tls);
    // The files of the certificate authority that signed the server's certificate, and of one
    // that signed nothing of it.
    QString certificateAuthority() const;
    QString otherCertificateAuthority() const;

private:
    // The server and every process it started.
    void signalEveryProcess(int signal);
    bool makeCertificates();
    QString tlsFile(const char *name) const;
    std::optional<QList<QStringList>> query(const QString &database, const QString &sql);
    bool runTool(const QString &tool, const QStringList &arguments);
    // Runs the command, named tool in its failure.
    bool run(const QString &tool, const QStringList &command);
    QString binary(const QString &tool) const;
    QStringList asServerUser(const QString &program, const QStringList &arguments) const;
    QString socketFolder() const;
    QString dataFolder() const;

    QTemporaryDir m_folder;
    QProcess m_postgres;
    int m_port = 0;
    bool m_running = false;
    QString m_error;
    int m_databasesNamed = 0;
    bool m_tls = false;
};
