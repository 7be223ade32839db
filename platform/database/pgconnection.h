#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QSocketNotifier>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct LibPq;
struct pg_conn;
struct pg_result;
class QTimer;

// One result of a statement, cleared when it goes. Values come as text in UTF-8.
class PgResult
{
public:
    PgResult() = default;
    PgResult(std::shared_ptr<const LibPq> pq, pg_result *result) : m_pq(std::move(pq)), m_result(result) { }
    ~PgResult();
    PgResult(PgResult &&other) noexcept;
    PgResult &operator=(PgResult &&other) noexcept;
    PgResult(const PgResult &) = delete;
    PgResult &operator=(const PgResult &) = delete;

    int rowCount() const;
    // NULL as an empty view.
    QByteArrayView utf8(int row, int column) const;
    QString text(int row, int column) const { return QString::fromUtf8(utf8(row, column)); }
    bool isNull(int row, int column) const;
    qint64 integer(int row, int column) const;
    // How many rows an INSERT, UPDATE or DELETE touched.
    qint64 affectedRows() const;
    pg_result *handle() const { return m_result; }

private:
    std::shared_ptr<const LibPq> m_pq;
    pg_result *m_result = nullptr;
};

// One connection to a PostgreSQL server, closed when it goes. Errors are values: each operation
// answers whether it worked, and errorMessage() holds the server's or libpq's reason.
class PgConnection
{
public:
    // How long a connection attempt may wait for a server that does not answer, unless the
    // connection's URI says otherwise.
    static constexpr int DefaultConnectTimeoutSeconds = 5;
    // How often a watched connection that went away is tried again in the background.
    static constexpr int RetryIntervalMs = 1000;

    // The URI as it may be shown: any password in it, after the user's name or as a parameter,
    // stands hidden.
    static QString withoutPassword(const QString &connectionUri);

    PgConnection();
    ~PgConnection();
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;

    // A libpq connection URI or key=value string; texts travel as UTF-8 whatever it says. A
    // password given here takes the place of any in the URI, ~/.pgpass or PGPASSWORD, and is
    // kept in memory only, for reconnecting.
    bool open(const QString &connectionUri, const QString &password = QString());
    // Connects again with what open() was given.
    bool reconnect();
    // What open() was given, for another connection to the same book: its open() takes both.
    struct Address
    {
        QString connectionUri;
        QString password;
    };
    Address address() const { return {QString::fromUtf8(m_connectionUri), QString::fromUtf8(m_password)}; }
    bool isConnected() const;
    // Reads what the server sent since the last statement, so that a connection it closed
    // meanwhile is known to be gone before a statement is sent on it. Never blocks.
    bool stillConnected();
    // True while a connection that went away is being made again in the background.
    bool reconnectingInBackground() const { return m_onNotification && !isConnected(); }
    // True when the server asked for a password and none, or a wrong one, was at hand.
    bool needsPassword() const;
    // True when the last failure was the connection going away rather than the server refusing.
    bool connectionLost() const { return m_connectionLost; }
    // Counts the connections made: a session's state, such as LISTEN, is gone when it changes.
    int connectionCount() const { return m_connectionCount; }

    // Runs one statement with its values bound to $1, $2, ... as UTF-8 text; nothing after a failure.
    // nulls marks the values that stand for NULL, by position.
    std::optional<PgResult> run(const char *sql, const QByteArrayList &values = {}, const QList<bool> &nulls = {});
    bool execute(const char *sql, const QByteArrayList &values = {}, const QList<bool> &nulls = {})
    {
        return run(sql, values, nulls).has_value();
    }
    // Runs one query, its values bound as run() binds them, and hands its rows over one at a time,
    // each a result of one row, as the server sends them. Given wanted, asks it before each row and
    // every so often while the server has yet to send one; once it answers false the connection is
    // closed, to be made again by reconnect(): a server that stopped answering, or a statement that
    // waits for another session's lock, would keep a request to stop waiting just as long. False
    // after a failure, not after being stopped.
    bool stream(const char *sql, const QByteArrayList &values, const std::function<void(const PgResult &row)> &row,
                const std::function<bool()> &wanted = {});
    // Ends an open transaction without its changes; keeps the message of the failure that led here.
    void rollback();

    QString errorMessage() const { return m_errorMessage; }

    // Calls onNotification from the event loop when NOTIFY arrives on a channel this connection
    // LISTENs to from any other session; also once after each reconnect, since notifications sent
    // while the connection was away are lost. While watched, a connection that went away is tried
    // again in the background, without blocking, until the server is back.
    void watchNotifications(std::function<void()> onNotification);

private:
    // Whether open() made a connection, good or bad, that libpq can be asked about.
    bool opened();
    bool connectionFailed();
    // Waits for the next result while wanted() says so; false once it no longer does.
    bool awaitResult(const std::function<bool()> &wanted);
    // Closes the connection, whatever the server is doing for it.
    void abandon();
    // Keeps why the statement that gave result failed.
    bool failed(const PgResult &result);
    // The connection went away: a watched one is made again in the background.
    void lost();
    void readNotifications();
    // True when one of the pending notifications came from another session.
    bool takeForeignNotifications();
    void deliverSoon();
    void startWatching();
    void stopWatching();
    // Replaces the socket's notifier; a null handler watches nothing.
    void watchSocket(QSocketNotifier::Type type, void (PgConnection::*handler)());
    void connectedAgain();
    void startReconnectingInBackground();
    void continueReconnecting();
    void retryLater();

    std::shared_ptr<const LibPq> m_pq; // loaded by the first open()
    pg_conn *m_connection = nullptr;
    QByteArray m_connectionUri;
    QByteArray m_password;
    QString m_errorMessage;
    bool m_connectionLost = false;
    int m_connectionCount = 0;
    std::function<void()> m_onNotification;
    // The context of the queued calls and the retry timer: they end with the connection.
    std::unique_ptr<QObject> m_events;
    QTimer *m_retryTimer = nullptr;
    std::unique_ptr<QSocketNotifier> m_socketNotifier;
};
