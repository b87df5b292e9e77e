/*
 * Opens the PostgreSQL client library at run time and fills a table of function pointers from it.
 * The first call of Pq runs Load, whose outcome, table or error text, is kept in a static for the
 * rest of the process; later calls hand out the same table or throw the same error.
 */
#include "database/LibPq.h"

#include <string>

#include "database/DbConnection.h"
#include "platform/SharedLibrary.h"

namespace orvalis {
namespace {

struct TLoaded {
  TLibPq Functions;
  std::string Error;  // empty once loaded
};

TLoaded Load() {
  TLoaded loaded;
  // The soname first: a machine with the client library but without its development files
  // has only that.
  std::string why;
  void* library = OpenFirstLibrary({"libpq.so.5", "libpq.so"}, why);
  if (!library) {
    loaded.Error = "Cannot load the PostgreSQL client library libpq.so.5: " + why;
    return loaded;
  }
  TLibPq& f = loaded.Functions;
  std::string missing;
  // Each field of TLibPq needs its line here: one left out would stay null without being reported
  // in missing.
  BindSymbol(library, "PQclear", f.PQclear, missing);
  BindSymbol(library, "PQconnectdbParams", f.PQconnectdbParams, missing);
  BindSymbol(library, "PQerrorMessage", f.PQerrorMessage, missing);
  BindSymbol(library, "PQexec", f.PQexec, missing);
  BindSymbol(library, "PQexecParams", f.PQexecParams, missing);
  BindSymbol(library, "PQfinish", f.PQfinish, missing);
  BindSymbol(library, "PQgetisnull", f.PQgetisnull, missing);
  BindSymbol(library, "PQgetlength", f.PQgetlength, missing);
  BindSymbol(library, "PQgetResult", f.PQgetResult, missing);
  BindSymbol(library, "PQgetvalue", f.PQgetvalue, missing);
  BindSymbol(library, "PQntuples", f.PQntuples, missing);
  BindSymbol(library, "PQputCopyData", f.PQputCopyData, missing);
  BindSymbol(library, "PQputCopyEnd", f.PQputCopyEnd, missing);
  BindSymbol(library, "PQresultErrorMessage", f.PQresultErrorMessage, missing);
  BindSymbol(library, "PQresultStatus", f.PQresultStatus, missing);
  BindSymbol(library, "PQsetNoticeProcessor", f.PQsetNoticeProcessor, missing);
  BindSymbol(library, "PQstatus", f.PQstatus, missing);
  BindSymbol(library, "PQtransactionStatus", f.PQtransactionStatus, missing);
  if (!missing.empty()) loaded.Error = "The PostgreSQL client library has no " + missing;
  // Kept loaded for the process's life: connections may be open until its end.
  return loaded;
}

}  // namespace

const TLibPq& Pq() {
  // A function static is initialised once, also with several threads calling. Load returns its
  // error instead of throwing it, since a throw would leave the static uninitialised and make the
  // next call load again.
  static const TLoaded loaded = Load();
  if (!loaded.Error.empty()) throw TDatabaseError(loaded.Error);
  return loaded.Functions;
}

}  // namespace orvalis
