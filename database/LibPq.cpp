#include "database/LibPq.h"

#include <dlfcn.h>

#include <string>

#include "database/DbConnection.h"

namespace orvalis {
namespace {

struct TLoaded {
  TLibPq Functions;
  std::string Error;  // empty once loaded
};

template <typename TFunction>
void Bind(void* library, const char* name, TFunction& function, std::string& missing) {
  function = reinterpret_cast<TFunction>(::dlsym(library, name));
  if (!function && missing.empty()) missing = name;
}

TLoaded Load() {
  TLoaded loaded;
  // The soname first: a machine with the client library but without its development files
  // has only that.
  void* library = nullptr;
  std::string why;
  for (const char* name : {"libpq.so.5", "libpq.so"}) {
    library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library) break;
    if (why.empty()) why = ::dlerror();
  }
  if (!library) {
    loaded.Error = "Cannot load the PostgreSQL client library libpq.so.5: " + why;
    return loaded;
  }
  TLibPq& f = loaded.Functions;
  std::string missing;
  Bind(library, "PQclear", f.PQclear, missing);
  Bind(library, "PQconnectdbParams", f.PQconnectdbParams, missing);
  Bind(library, "PQerrorMessage", f.PQerrorMessage, missing);
  Bind(library, "PQexec", f.PQexec, missing);
  Bind(library, "PQexecParams", f.PQexecParams, missing);
  Bind(library, "PQfinish", f.PQfinish, missing);
  Bind(library, "PQgetisnull", f.PQgetisnull, missing);
  Bind(library, "PQgetlength", f.PQgetlength, missing);
  Bind(library, "PQgetResult", f.PQgetResult, missing);
  Bind(library, "PQgetvalue", f.PQgetvalue, missing);
  Bind(library, "PQntuples", f.PQntuples, missing);
  Bind(library, "PQputCopyData", f.PQputCopyData, missing);
  Bind(library, "PQputCopyEnd", f.PQputCopyEnd, missing);
  Bind(library, "PQresultErrorMessage", f.PQresultErrorMessage, missing);
  Bind(library, "PQresultStatus", f.PQresultStatus, missing);
  Bind(library, "PQsetNoticeProcessor", f.PQsetNoticeProcessor, missing);
  Bind(library, "PQstatus", f.PQstatus, missing);
  Bind(library, "PQtransactionStatus", f.PQtransactionStatus, missing);
  if (!missing.empty()) loaded.Error = "The PostgreSQL client library has no " + missing;
  // Kept loaded for the process's life: connections may be open until its end.
  return loaded;
}

}  // namespace

const TLibPq& Pq() {
  static const TLoaded loaded = Load();
  if (!loaded.Error.empty()) throw TDatabaseError(loaded.Error);
  return loaded.Functions;
}

}  // namespace orvalis
