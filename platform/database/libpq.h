#pragma once

#include <QString>

#include <libpq-fe.h>

#include <memory>

// The functions of libpq that PgConnection calls, from the library loaded when the first
// connection to a server is made: libpq brings TLS, Kerberos and LDAP along, which a start with
// this computer's book never needs.
struct LibPq
{
    // The library's functions; nullptr and Qt's reason in error when it could not be loaded.
    static std::shared_ptr<const LibPq> load(QString &error);

    decltype(&::PQbackendPID) backendPID = nullptr;
    decltype(&::PQclear) clear = nullptr;
    decltype(&::PQcmdTuples) cmdTuples = nullptr;
    decltype(&::PQconnectdbParams) connectdbParams = nullptr;
    decltype(&::PQconnectionNeedsPassword) connectionNeedsPassword = nullptr;
    decltype(&::PQconnectionUsedPassword) connectionUsedPassword = nullptr;
    decltype(&::PQconsumeInput) consumeInput = nullptr;
    decltype(&::PQerrorMessage) errorMessage = nullptr;
    decltype(&::PQexec) exec = nullptr;
    decltype(&::PQexecParams) execParams = nullptr;
    decltype(&::PQfinish) finish = nullptr;
    decltype(&::PQfreemem) freemem = nullptr;
    decltype(&::PQgetisnull) getisnull = nullptr;
    decltype(&::PQgetResult) getResult = nullptr;
    decltype(&::PQgetlength) getlength = nullptr;
    decltype(&::PQgetvalue) getvalue = nullptr;
    decltype(&::PQisBusy) isBusy = nullptr;
    decltype(&::PQnotifies) notifies = nullptr;
    decltype(&::PQntuples) ntuples = nullptr;
    decltype(&::PQreset) reset = nullptr;
    decltype(&::PQresetPoll) resetPoll = nullptr;
    decltype(&::PQresetStart) resetStart = nullptr;
    decltype(&::PQresultErrorField) resultErrorField = nullptr;
    decltype(&::PQresultStatus) resultStatus = nullptr;
    decltype(&::PQsendQueryParams) sendQueryParams = nullptr;
    decltype(&::PQsetNoticeProcessor) setNoticeProcessor = nullptr;
    decltype(&::PQsetSingleRowMode) setSingleRowMode = nullptr;
    decltype(&::PQsocket) socket = nullptr;
    decltype(&::PQstatus) status = nullptr;
    decltype(&::PQtransactionStatus) transactionStatus = nullptr;
};
