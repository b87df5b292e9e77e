// The URL transfer library, loaded when an FTP site is first reached or a mail is sent: a Sizing of local folders
// does not load it, nor the thirty libraries it pulls in (TLS, Kerberos, LDAP, SSH...).
#pragma once

#include <curl/curl.h>

#include <string>

namespace orvalis {

struct TLibCurl {
  decltype(&::curl_global_init) curl_global_init = nullptr;
  decltype(&::curl_easy_init) curl_easy_init = nullptr;
  decltype(&::curl_easy_setopt) curl_easy_setopt = nullptr;
  decltype(&::curl_easy_perform) curl_easy_perform = nullptr;
  decltype(&::curl_easy_cleanup) curl_easy_cleanup = nullptr;
  decltype(&::curl_easy_reset) curl_easy_reset = nullptr;
  decltype(&::curl_easy_strerror) curl_easy_strerror = nullptr;
  decltype(&::curl_easy_escape) curl_easy_escape = nullptr;
  decltype(&::curl_free) curl_free = nullptr;
  decltype(&::curl_slist_append) curl_slist_append = nullptr;
  decltype(&::curl_slist_free_all) curl_slist_free_all = nullptr;
  // Mail: the message as MIME parts, and the server's last reply code.
  decltype(&::curl_easy_getinfo) curl_easy_getinfo = nullptr;
  decltype(&::curl_mime_init) curl_mime_init = nullptr;
  decltype(&::curl_mime_addpart) curl_mime_addpart = nullptr;
  decltype(&::curl_mime_data) curl_mime_data = nullptr;
  decltype(&::curl_mime_filedata) curl_mime_filedata = nullptr;
  decltype(&::curl_mime_filename) curl_mime_filename = nullptr;
  decltype(&::curl_mime_type) curl_mime_type = nullptr;
  decltype(&::curl_mime_encoder) curl_mime_encoder = nullptr;
  decltype(&::curl_mime_free) curl_mime_free = nullptr;
};

// Loads and initialises the library on first use; nullptr, with the reason in error, when it
// cannot be loaded.
const TLibCurl* Curl(std::string& error);

}  // namespace orvalis
