// The PostgreSQL client library, loaded when a PostgreSQL database is first opened: a Sizing
// that never uses one does not load it, nor the dozen libraries it pulls in (its TLS, Kerberos
// and LDAP), which cost every start of the program some 8 ms, and some 30 ms once the page
// cache has dropped them.
#pragma once

#include <libpq-fe.h>

namespace orvalis {

// The functions this program calls, under their own names.
struct TLibPq {
  decltype(&::PQclear) PQclear = nullptr;
  decltype(&::PQconnectdbParams) PQconnectdbParams = nullptr;
  decltype(&::PQerrorMessage) PQerrorMessage = nullptr;
  decltype(&::PQexec) PQexec = nullptr;
  decltype(&::PQexecParams) PQexecParams = nullptr;
  decltype(&::PQfinish) PQfinish = nullptr;
  decltype(&::PQgetisnull) PQgetisnull = nullptr;
  decltype(&::PQgetlength) PQgetlength = nullptr;
  decltype(&::PQgetResult) PQgetResult = nullptr;
  decltype(&::PQgetvalue) PQgetvalue = nullptr;
  decltype(&::PQntuples) PQntuples = nullptr;
  decltype(&::PQputCopyData) PQputCopyData = nullptr;
  decltype(&::PQputCopyEnd) PQputCopyEnd = nullptr;
  decltype(&::PQresultErrorMessage) PQresultErrorMessage = nullptr;
  decltype(&::PQresultStatus) PQresultStatus = nullptr;
  decltype(&::PQsetNoticeProcessor) PQsetNoticeProcessor = nullptr;
  decltype(&::PQstatus) PQstatus = nullptr;
  decltype(&::PQtransactionStatus) PQtransactionStatus = nullptr;
};

// Loads the library on first use. Throws TDatabaseError, naming the library and why, when it
// cannot be loaded or lacks a function.
const TLibPq& Pq();

}  // namespace orvalis
