#include "platform/database/libpq.h"

#include <QLibrary>

namespace {

template<typename Function>
bool resolve(QLibrary &library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

} // namespace

std::shared_ptr<const LibPq> LibPq::load(QString &error)
{
    // Never unloaded: the QLibrary going out of scope leaves the library loaded, as the
    // connections made with it need.
    QLibrary library(QStringLiteral("pq"), 5);
    auto pq = std::make_shared<LibPq>();
    if (resolve(library, "PQbackendPID", pq->backendPID) && resolve(library, "PQcancel", pq->cancel)
        && resolve(library, "PQclear", pq->clear) && resolve(library, "PQcmdTuples", pq->cmdTuples)
        && resolve(library, "PQconnectdbParams", pq->connectdbParams)
        && resolve(library, "PQconnectionNeedsPassword", pq->connectionNeedsPassword)
        && resolve(library, "PQconnectionUsedPassword", pq->connectionUsedPassword)
        && resolve(library, "PQconsumeInput", pq->consumeInput) && resolve(library, "PQerrorMessage", pq->errorMessage)
        && resolve(library, "PQexec", pq->exec) && resolve(library, "PQexecParams", pq->execParams)
        && resolve(library, "PQfinish", pq->finish) && resolve(library, "PQfreeCancel", pq->freeCancel)
        && resolve(library, "PQfreemem", pq->freemem) && resolve(library, "PQgetCancel", pq->getCancel)
        && resolve(library, "PQgetResult", pq->getResult) && resolve(library, "PQgetisnull", pq->getisnull)
        && resolve(library, "PQgetlength", pq->getlength) && resolve(library, "PQgetvalue", pq->getvalue)
        && resolve(library, "PQnotifies", pq->notifies) && resolve(library, "PQntuples", pq->ntuples)
        && resolve(library, "PQreset", pq->reset) && resolve(library, "PQresetPoll", pq->resetPoll)
        && resolve(library, "PQresetStart", pq->resetStart)
        && resolve(library, "PQresultErrorField", pq->resultErrorField)
        && resolve(library, "PQresultStatus", pq->resultStatus) && resolve(library, "PQsendQuery", pq->sendQuery)
        && resolve(library, "PQsetSingleRowMode", pq->setSingleRowMode)
        && resolve(library, "PQsetNoticeProcessor", pq->setNoticeProcessor) && resolve(library, "PQsocket", pq->socket)
        && resolve(library, "PQstatus", pq->status) && resolve(library, "PQtransactionStatus", pq->transactionStatus))
        return pq;
    error = library.errorString();
    return nullptr;
}
