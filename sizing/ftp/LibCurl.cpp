#include "sizing/ftp/LibCurl.h"

#include "platform/SharedLibrary.h"

namespace orvalis {
namespace {

struct TLoaded {
  TLibCurl Functions;
  std::string Error;  // empty once loaded
};

TLoaded Load() {
  TLoaded loaded;
  std::string why;
  void* library = OpenFirstLibrary({"libcurl.so.4", "libcurl.so"}, why);
  if (!library) {
    loaded.Error = "Cannot load the transfer library libcurl.so.4: " + why;
    return loaded;
  }
  TLibCurl& f = loaded.Functions;
  std::string missing;
  BindSymbol(library, "curl_global_init", f.curl_global_init, missing);
  BindSymbol(library, "curl_easy_init", f.curl_easy_init, missing);
  BindSymbol(library, "curl_easy_setopt", f.curl_easy_setopt, missing);
  BindSymbol(library, "curl_easy_perform", f.curl_easy_perform, missing);
  BindSymbol(library, "curl_easy_cleanup", f.curl_easy_cleanup, missing);
  BindSymbol(library, "curl_easy_reset", f.curl_easy_reset, missing);
  BindSymbol(library, "curl_easy_strerror", f.curl_easy_strerror, missing);
  BindSymbol(library, "curl_easy_escape", f.curl_easy_escape, missing);
  BindSymbol(library, "curl_free", f.curl_free, missing);
  BindSymbol(library, "curl_slist_append", f.curl_slist_append, missing);
  BindSymbol(library, "curl_slist_free_all", f.curl_slist_free_all, missing);
  BindSymbol(library, "curl_easy_getinfo", f.curl_easy_getinfo, missing);
  BindSymbol(library, "curl_mime_init", f.curl_mime_init, missing);
  BindSymbol(library, "curl_mime_addpart", f.curl_mime_addpart, missing);
  BindSymbol(library, "curl_mime_data", f.curl_mime_data, missing);
  BindSymbol(library, "curl_mime_filedata", f.curl_mime_filedata, missing);
  BindSymbol(library, "curl_mime_filename", f.curl_mime_filename, missing);
  BindSymbol(library, "curl_mime_type", f.curl_mime_type, missing);
  BindSymbol(library, "curl_mime_encoder", f.curl_mime_encoder, missing);
  BindSymbol(library, "curl_mime_free", f.curl_mime_free, missing);
  if (!missing.empty()) {
    loaded.Error = "The transfer library libcurl has no " + missing;
    return loaded;
  }
  // Once, before any transfer; kept loaded for the process's life.
  if (f.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) loaded.Error = "The transfer library could not start";
  return loaded;
}

}  // namespace

const TLibCurl* Curl(std::string& error) {
  static const TLoaded loaded = Load();
  error = loaded.Error;
  return loaded.Error.empty() ? &loaded.Functions : nullptr;
}

}  // namespace orvalis
