/*
 * Loads the PostgreSQL client library and fills a shared LibPq with its functions, resolved one by
 * one by name. On success every member is set. On failure it returns nullptr, with either Qt's
 * load error or a translated message naming the first missing function in error.
 */
#include "platform/database/libpq.h"

#include <QCoreApplication>
#include <QLibrary>

#include <type_traits>

std::shared_ptr<const LibPq> LibPq::load(QString &error)
{
    // Never unloaded: the QLibrary going out of scope leaves the library loaded, as the
    // connections made with it need.
    QLibrary library(QStringLiteral("pq"), 5);
    if (!library.load()) {
        error = library.errorString();
        return nullptr;
    }
    // The first name not found, for the message.
    const char *missing = nullptr;
    const auto resolve = [&library, &missing](const char *name, auto &function) {
        // Casts to the member's own pointer type, deduced from the reference passed in.
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
        if (!function)
            missing = name;
        return function != nullptr;
    };
    auto pq = std::make_shared<LibPq>();
    // && stops at the first name not found, so missing holds that name and the partly filled pq is
    // dropped.
    if (resolve("PQbackendPID", pq->backendPID) && resolve("PQclear", pq->clear)
        && resolve("PQcmdTuples", pq->cmdTuples) && resolve("PQconnectdbParams", pq->connectdbParams)
        && resolve("PQconnectionNeedsPassword", pq->connectionNeedsPassword)
        && resolve("PQconnectionUsedPassword", pq->connectionUsedPassword)
        && resolve("PQconsumeInput", pq->consumeInput) && resolve("PQerrorMessage", pq->errorMessage)
        && resolve("PQexec", pq->exec) && resolve("PQexecParams", pq->execParams) && resolve("PQfinish", pq->finish)
        && resolve("PQfreemem", pq->freemem) && resolve("PQgetResult", pq->getResult)
        && resolve("PQgetisnull", pq->getisnull) && resolve("PQgetlength", pq->getlength)
        && resolve("PQgetvalue", pq->getvalue) && resolve("PQisBusy", pq->isBusy) && resolve("PQnotifies", pq->notifies)
        && resolve("PQntuples", pq->ntuples) && resolve("PQreset", pq->reset) && resolve("PQresetPoll", pq->resetPoll)
        && resolve("PQresetStart", pq->resetStart) && resolve("PQresultErrorField", pq->resultErrorField)
        && resolve("PQresultStatus", pq->resultStatus) && resolve("PQsendQueryParams", pq->sendQueryParams)
        && resolve("PQsetSingleRowMode", pq->setSingleRowMode)
        && resolve("PQsetNoticeProcessor", pq->setNoticeProcessor) && resolve("PQsocket", pq->socket)
        && resolve("PQstatus", pq->status) && resolve("PQtransactionStatus", pq->transactionStatus))
        return pq;
    // Qt keeps no reason for a name it could not find.
    error
        = QCoreApplication::translate("LibPq", "%1 is not the PostgreSQL client library libpq: it has no function %2.")
              .arg(library.fileName(), QLatin1String(missing));
    return nullptr;
}
