#include "platform/database/pgconnection.h"

#include "platform/database/libpq.h"

#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include <poll.h>

#include <utility>
#include <vector>

namespace {

const QString HiddenPassword = QStringLiteral("*****");
// How long a stream that is no longer wanted may go on waiting for the server.
constexpr int WantedAskedEveryMs = 50;

// What libpq takes for a password: between the user's name and the first "@" before any "/", and
// the value of each password parameter, also the one that unlocks a client certificate's key.
const QRegularExpression &passwordPattern()
{
    static const QRegularExpression password(
        QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://[^@/:]*:([^@/]+)@|[?&](?:ssl)?password=([^&]+)"));
    return password;
}

int passwordGroup(const QRegularExpressionMatch &password)
{
    return password.hasCaptured(1) ? 1 : 2;
}

// libpq quotes the URI, or the part of it that it could not read, in its reason; the password may
// be written there as typed or unescaped.
QString hidePasswords(QString reason, const QString &connectionUri)
{
    reason.replace(connectionUri, PgConnection::withoutPassword(connectionUri));
    for (auto match = passwordPattern().globalMatch(connectionUri); match.hasNext();) {
        const QRegularExpressionMatch password = match.next();
        const QString typed = password.captured(passwordGroup(password));
        reason.replace(typed, HiddenPassword).replace(QUrl::fromPercentEncoding(typed.toUtf8()), HiddenPassword);
    }
    return reason;
}

} // namespace

QString PgConnection::withoutPassword(const QString &connectionUri)
{
    QString shown = connectionUri;
    // From the end, so that the positions of the earlier ones still hold.
    QList<QRegularExpressionMatch> passwords;
    for (auto match = passwordPattern().globalMatch(connectionUri); match.hasNext();)
        passwords.prepend(match.next());
    for (const QRegularExpressionMatch &password : passwords) {
        const int group = passwordGroup(password);
        shown.replace(password.capturedStart(group), password.capturedLength(group), HiddenPassword);
    }
    return shown;
}

PgResult::~PgResult()
{
    if (m_result)
        m_pq->clear(m_result);
}

PgResult::PgResult(PgResult &&other) noexcept
    : m_pq(std::move(other.m_pq)), m_result(std::exchange(other.m_result, nullptr))
{
}

PgResult &PgResult::operator=(PgResult &&other) noexcept
{
    std::swap(m_pq, other.m_pq);
    std::swap(m_result, other.m_result);
    return *this;
}

int PgResult::rowCount() const
{
    return m_result ? m_pq->ntuples(m_result) : 0;
}

QByteArrayView PgResult::utf8(int row, int column) const
{
    return QByteArrayView(m_pq->getvalue(m_result, row, column), m_pq->getlength(m_result, row, column));
}

bool PgResult::isNull(int row, int column) const
{
    return m_pq->getisnull(m_result, row, column) != 0;
}

qint64 PgResult::integer(int row, int column) const
{
    return utf8(row, column).toLongLong();
}

qint64 PgResult::affectedRows() const
{
    return QByteArrayView(m_pq->cmdTuples(m_result)).toLongLong();
}

PgConnection::PgConnection() : m_events(std::make_unique<QObject>()), m_retryTimer(new QTimer(m_events.get()))
{
    m_retryTimer->setSingleShot(true);
    m_retryTimer->setInterval(RetryIntervalMs);
    QObject::connect(m_retryTimer, &QTimer::timeout, m_events.get(), [this] { startReconnectingInBackground(); });
}

PgConnection::~PgConnection()
{
    m_socketNotifier.reset();
    m_events.reset();
    if (m_connection)
        m_pq->finish(m_connection);
}

void PgConnection::watchSocket(QSocketNotifier::Type type, void (PgConnection::*handler)())
{
    // A notifier may be replaced from its own signal, so the old one goes once that has returned.
    if (m_socketNotifier) {
        m_socketNotifier->setEnabled(false);
        m_socketNotifier.release()->deleteLater();
    }
    if (!handler)
        return;
    m_socketNotifier = std::make_unique<QSocketNotifier>(m_pq->socket(m_connection), type);
    QObject::connect(m_socketNotifier.get(), &QSocketNotifier::activated, m_events.get(),
                     [this, handler] { (this->*handler)(); });
}

bool PgConnection::open(const QString &connectionUri, const QString &password)
{
    m_connectionUri = connectionUri.toUtf8();
    m_password = password.toUtf8();
    const QByteArray timeout = QByteArray::number(DefaultConnectTimeoutSeconds);
    // Keywords after dbname override what the URI says, those before it are only defaults.
    const char *keywords[]
        = {"connect_timeout", "fallback_application_name", "dbname", "client_encoding", "password", nullptr};
    const char *values[]
        = {timeout.constData(), "brewlio", m_connectionUri.constData(), "UTF8", m_password.constData(), nullptr};
    if (password.isNull())
        keywords[4] = values[4] = nullptr;
    stopWatching();
    if (m_connection)
        m_pq->finish(std::exchange(m_connection, nullptr));
    if (!m_pq)
        m_pq = LibPq::load(m_errorMessage);
    if (!m_pq) {
        m_connectionLost = true;
        return false;
    }
    m_connection = m_pq->connectdbParams(keywords, values, 1);
    // The server's notices ("already exists, skipping") are for people typing SQL, not for our stderr.
    m_pq->setNoticeProcessor(
        m_connection, [](void *, const char *) {}, nullptr);
    if (m_pq->status(m_connection) != CONNECTION_OK)
        return connectionFailed();
    connectedAgain();
    return true;
}

bool PgConnection::reconnect()
{
    if (!m_connection)
        return open(address().connectionUri, address().password);
    stopWatching();
    m_pq->reset(m_connection);
    if (m_pq->status(m_connection) != CONNECTION_OK) {
        lost();
        return false;
    }
    connectedAgain();
    deliverSoon();
    return true;
}

void PgConnection::connectedAgain()
{
    m_connectionLost = false;
    ++m_connectionCount;
    startWatching();
}

void PgConnection::stopWatching()
{
    m_retryTimer->stop();
    watchSocket(QSocketNotifier::Read, nullptr);
}

void PgConnection::startReconnectingInBackground()
{
    if (isConnected() || !m_onNotification)
        return;
    if (m_connection && m_pq->resetStart(m_connection))
        watchSocket(QSocketNotifier::Write, &PgConnection::continueReconnecting);
    else
        retryLater();
}

void PgConnection::retryLater()
{
    // A socket that failed stays readable: it is not watched again until a new connection is made.
    watchSocket(QSocketNotifier::Read, nullptr);
    m_retryTimer->start();
}

void PgConnection::continueReconnecting()
{
    switch (m_pq->resetPoll(m_connection)) {
    case PGRES_POLLING_READING: watchSocket(QSocketNotifier::Read, &PgConnection::continueReconnecting); return;
    case PGRES_POLLING_WRITING: watchSocket(QSocketNotifier::Write, &PgConnection::continueReconnecting); return;
    case PGRES_POLLING_OK:
        connectedAgain();
        // What others did while the connection was away cannot be told.
        m_onNotification();
        return;
    default: retryLater();
    }
}

bool PgConnection::needsPassword() const
{
    return m_connection
        && (m_pq->connectionNeedsPassword(m_connection)
            || (m_pq->status(m_connection) == CONNECTION_BAD && m_pq->connectionUsedPassword(m_connection)));
}

bool PgConnection::opened()
{
    // Never connected, as when libpq could not be loaded: the reason is that of open().
    if (!m_connection)
        m_connectionLost = true;
    return m_connection != nullptr;
}

bool PgConnection::stillConnected()
{
    if (!isConnected())
        return false;
    // A server that ends the session sends its reason and then closes: one read may stop after
    // the reason, the next one meets the closed socket.
    for (int read = 0; read < 2 && m_pq->consumeInput(m_connection); ++read) {
        if (takeForeignNotifications())
            deliverSoon();
    }
    if (isConnected())
        return true;
    lost();
    return false;
}

bool PgConnection::isConnected() const
{
    return m_connection && m_pq->status(m_connection) == CONNECTION_OK;
}

void PgConnection::lost()
{
    connectionFailed();
    retryLater();
}

bool PgConnection::connectionFailed()
{
    m_connectionLost = true;
    m_errorMessage = hidePasswords(QString::fromUtf8(m_pq->errorMessage(m_connection)).trimmed(),
                                   QString::fromUtf8(m_connectionUri));
    return false;
}

namespace {

// Values as libpq takes them, pointing into the list they were made from.
struct BoundValues
{
    BoundValues(const QByteArrayList &values, const QList<bool> &nulls)
    {
        for (const QByteArray &value : values) {
            texts.push_back(nulls.value(qsizetype(texts.size())) ? nullptr : value.constData());
            lengths.push_back(int(value.size()));
            // The text format ends a value at its first NUL and would store the rest cut off unseen;
            // a text's binary format is the same bytes with their length, which the server refuses
            // whole.
            formats.push_back(value.contains('\0') ? 1 : 0);
        }
    }
    int count() const { return int(texts.size()); }

    std::vector<const char *> texts;
    std::vector<int> lengths;
    std::vector<int> formats;
};

} // namespace

std::optional<PgResult> PgConnection::run(const char *sql, const QByteArrayList &values, const QList<bool> &nulls)
{
    const BoundValues bound(values, nulls);
    if (!opened())
        return std::nullopt;
    PgResult result(m_pq,
                    m_pq->execParams(m_connection, sql, bound.count(), nullptr, bound.texts.data(),
                                     bound.lengths.data(), bound.formats.data(), 0));
    // Notifications that came in with the answer are no longer announced by the socket.
    if (takeForeignNotifications())
        deliverSoon();
    const ExecStatusType status = m_pq->resultStatus(result.handle());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        m_connectionLost = false;
        return result;
    }
    failed(result);
    return std::nullopt;
}

bool PgConnection::stream(const char *sql, const QByteArrayList &values,
                          const std::function<void(const PgResult &row)> &row, const std::function<bool()> &wanted)
{
    const BoundValues bound(values, {});
    if (!opened())
        return false;
    if (!m_pq->sendQueryParams(m_connection, sql, bound.count(), nullptr, bound.texts.data(), bound.lengths.data(),
                               bound.formats.data(), 0)
        || !m_pq->setSingleRowMode(m_connection))
        return failed(PgResult());
    bool succeeded = true;
    for (;;) {
        if (wanted && !awaitResult(wanted)) {
            abandon();
            return true;
        }
        PGresult *received = m_pq->getResult(m_connection);
        if (!received)
            break;
        PgResult result(m_pq, received);
        const ExecStatusType status = m_pq->resultStatus(received);
        if (status == PGRES_SINGLE_TUPLE)
            row(result);
        else if (status != PGRES_TUPLES_OK)
            succeeded = failed(result);
    }
    if (takeForeignNotifications())
        deliverSoon();
    if (succeeded)
        m_connectionLost = false;
    return succeeded;
}

bool PgConnection::awaitResult(const std::function<bool()> &wanted)
{
    while (wanted()) {
        // A connection that failed has its reason told by the result that getResult() makes of it.
        if (!m_pq->isBusy(m_connection) || !m_pq->consumeInput(m_connection))
            return true;
        // Read before waiting: TLS may hold back what it already took from the socket.
        if (m_pq->isBusy(m_connection)) {
            pollfd socket{m_pq->socket(m_connection), POLLIN, 0};
            ::poll(&socket, 1, WantedAskedEveryMs);
        }
    }
    return false;
}

void PgConnection::abandon()
{
    stopWatching();
    m_pq->finish(std::exchange(m_connection, nullptr));
}

bool PgConnection::failed(const PgResult &result)
{
    if (!isConnected())
        return connectionFailed();
    const char *primary = m_pq->resultErrorField(result.handle(), PG_DIAG_MESSAGE_PRIMARY);
    m_errorMessage = QString::fromUtf8(primary ? primary : m_pq->errorMessage(m_connection)).trimmed();
    m_connectionLost = false;
    return false;
}

void PgConnection::rollback()
{
    if (isConnected() && m_pq->transactionStatus(m_connection) != PQTRANS_IDLE)
        m_pq->clear(m_pq->exec(m_connection, "ROLLBACK"));
}

void PgConnection::watchNotifications(std::function<void()> onNotification)
{
    m_onNotification = std::move(onNotification);
    startWatching();
    // A connection that failed from the start is tried again as one that went away later.
    if (m_onNotification && m_connection && !isConnected())
        m_retryTimer->start();
}

void PgConnection::startWatching()
{
    const bool watching = m_onNotification && isConnected();
    watchSocket(QSocketNotifier::Read, watching ? &PgConnection::readNotifications : nullptr);
}

void PgConnection::readNotifications()
{
    if (!m_pq->consumeInput(m_connection) || !isConnected()) {
        lost();
        return;
    }
    if (takeForeignNotifications())
        m_onNotification();
}

bool PgConnection::takeForeignNotifications()
{
    bool foreign = false;
    while (PGnotify *notification = m_pq->notifies(m_connection)) {
        foreign = foreign || notification->be_pid != m_pq->backendPID(m_connection);
        m_pq->freemem(notification);
    }
    return foreign;
}

void PgConnection::deliverSoon()
{
    // Not from inside the statement that brought them: the caller is in the middle of its work.
    if (m_onNotification)
        QTimer::singleShot(0, m_events.get(), [this] { m_onNotification(); });
}
