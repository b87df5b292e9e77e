/*
 * Runs FTP requests through one libcurl easy handle that is kept between calls, so a login can be
 * reused. Connect and List each describe a request in a TTransfer; Perform turns it into libcurl
 * options, blocks until the transfer ends, and its callbacks write the listing and the server's
 * replies back into the same TTransfer. Connect stores the address and login that Url and Perform
 * read, and learns whether MLSD is offered, so List depends on an earlier Connect. Disconnect
 * drops the handle and, with it, the connection.
 */
#include "sizing/ftp/FtpClient.h"

#include <utility>
#include <vector>

#include "engine/TextCase.h"
#include "sizing/ftp/KzFTPSiteObject.h"
#include "sizing/ftp/LibCurl.h"

namespace orvalis {
namespace {

// One CWD with the whole path, instead of libcurl's default of one CWD for each level.
constexpr long kSingleCwd = CURLFTPMETHOD_SINGLECWD;
// A listing slower than this many bytes a second over the timeout counts as stalled.
constexpr long kStalledBytesPerSecond = 16;

// A password given with "anonymous" still counts as a real login, but with an empty user name the
// password is ignored.
bool IsAnonymous(const std::string& user, const std::string& password) {
  return user.empty() || (SameTextIgnoringCase(user, "anonymous") && password.empty());
}

}  // namespace

// One request and what came back. The callbacks hold a pointer to it, so it must stay in place
// until curl_easy_perform returns.
struct TFtpClient::TTransfer {
  const TFtpClient* Client = nullptr;
  std::string Url;
  bool NoBody = false;
  const char* Command = nullptr;  // instead of LIST
  std::vector<std::string> Quote;
  std::string Body;
  std::string Replies;  // the server's control-connection lines
  // Set when the body would pass MaxBody, which tells that stop apart from other write errors.
  bool Cut = false;
  size_t MaxBody = 0;
};

TFtpClient::TFtpClient(TFtpClientSettings settings) : Settings(std::move(settings)) {}

TFtpClient::~TFtpClient() { Disconnect(); }

// Host, User and Password stay as they were; a later Perform makes a new handle by itself.
void TFtpClient::Disconnect() {
  std::string error;
  if (Handle)
    if (const TLibCurl* curl = Curl(error)) curl->curl_easy_cleanup(static_cast<CURL*>(Handle));
  Handle = nullptr;
  IsConnected = false;
  OffersMlsd = false;
}

std::string TFtpClient::Url(const std::string& directory) const {
  // "%2F" first: the path is absolute on the server, not below the login folder.
  std::string url = "ftp://" + Host + "/%2F";
  std::string error;
  const TLibCurl* curl = Curl(error);
  size_t start = 0;
  bool first = true;
  // For "/pub" start takes the values 0 (empty segment), 1 ("pub") and 5, which is past the size
  // of 4 and ends the loop.
  while (start <= directory.size()) {
    size_t end = directory.find('/', start);
    if (end == std::string::npos) end = directory.size();
    if (end > start) {
      char* escaped =
          curl->curl_easy_escape(static_cast<CURL*>(Handle), directory.data() + start, static_cast<int>(end - start));
      url += (first ? "" : "/") + std::string(escaped ? escaped : "");
      first = false;
      curl->curl_free(escaped);
    }
    start = end + 1;
  }
  return url + "/";
}

// Returns an empty text on success, else the error for the user. code receives the CURLcode, or
// stays -1 when no transfer was begun.
std::string TFtpClient::Perform(TTransfer& t, int& code) {
  std::string error;
  const TLibCurl* curl = Curl(error);
  code = -1;
  if (!curl) return error;
  if (!Handle) Handle = curl->curl_easy_init();
  if (!Handle) return "The transfer library could not make a connection";
  CURL* h = static_cast<CURL*>(Handle);
  const auto set = curl->curl_easy_setopt;
  // Without the reset, options of the last request, such as NOBODY from Connect or a custom
  // command, would carry over into this one.
  curl->curl_easy_reset(h);  // the connection stays in the handle's cache
  // Zero-filled, so an empty first character after the transfer means libcurl gave no further
  // detail.
  char message[CURL_ERROR_SIZE] = {};
  set(h, CURLOPT_ERRORBUFFER, message);
  set(h, CURLOPT_URL, t.Url.c_str());
  set(h, CURLOPT_PROTOCOLS_STR, "ftp");
  set(h, CURLOPT_NOSIGNAL, 1L);
  set(h, CURLOPT_FTP_FILEMETHOD, kSingleCwd);
  set(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(Settings.TimeoutSeconds));
  set(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(Settings.TimeoutSeconds));
  set(h, CURLOPT_LOW_SPEED_LIMIT, kStalledBytesPerSecond);
  set(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(Settings.TimeoutSeconds));
  set(h, CURLOPT_TRANSFERTEXT, 1L);
  // With no user set, libcurl logs in with its own anonymous default.
  if (!IsAnonymous(User, Password)) {
    set(h, CURLOPT_USERNAME, User.c_str());
    set(h, CURLOPT_PASSWORD, Password.c_str());
  }
  // CURLUSESSL_ALL makes the request fail when the server refuses TLS, instead of going on
  // unencrypted.
  if (UseTls) {
    set(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    if (!Settings.CaFile.empty()) set(h, CURLOPT_CAINFO, Settings.CaFile.c_str());
  }
  if (t.NoBody) set(h, CURLOPT_NOBODY, 1L);
  if (t.Command) set(h, CURLOPT_CUSTOMREQUEST, t.Command);
  // libcurl does not copy this list, so it is freed only after curl_easy_perform.
  curl_slist* quote = nullptr;
  for (const std::string& command : t.Quote) quote = curl->curl_slist_append(quote, command.c_str());
  if (quote) set(h, CURLOPT_QUOTE, quote);

  using TWrite = size_t (*)(char*, size_t, size_t, void*);
  // A return value below the number of bytes offered makes libcurl stop with a write error. The
  // block that would pass the limit is dropped whole, so Body never grows beyond MaxBody.
  const TWrite body = [](char* data, size_t size, size_t count, void* user) -> size_t {
    auto& transfer = *static_cast<TTransfer*>(user);
    const size_t bytes = size * count;
    if (transfer.Body.size() + bytes > transfer.MaxBody) {
      transfer.Cut = true;
      return 0;  // ends the transfer
    }
    transfer.Body.append(data, bytes);
    return bytes;
  };
  // Replies stop being collected once 1 MB is held, but the bytes are still reported as taken, so
  // the transfer itself goes on.
  const TWrite replies = [](char* data, size_t size, size_t count, void* user) -> size_t {
    auto& transfer = *static_cast<TTransfer*>(user);
    if (transfer.Replies.size() < 1u << 20) transfer.Replies.append(data, size * count);
    return size * count;
  };
  using TProgress = int (*)(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
  // A nonzero result ends the transfer with CURLE_ABORTED_BY_CALLBACK. libcurl calls this only
  // because NOPROGRESS is set to 0 below.
  const TProgress progress = [](void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
    const auto* client = static_cast<const TTransfer*>(user)->Client;
    return client->Cancel && client->Cancel->load() ? 1 : 0;
  };
  t.Client = this;
  t.MaxBody = Settings.MaxListingBytes;
  set(h, CURLOPT_WRITEFUNCTION, body);
  set(h, CURLOPT_WRITEDATA, &t);
  set(h, CURLOPT_HEADERFUNCTION, replies);
  set(h, CURLOPT_HEADERDATA, &t);
  set(h, CURLOPT_XFERINFOFUNCTION, progress);
  set(h, CURLOPT_XFERINFODATA, &t);
  set(h, CURLOPT_NOPROGRESS, 0L);

  const CURLcode result = curl->curl_easy_perform(h);
  if (quote) curl->curl_slist_free_all(quote);
  code = static_cast<int>(result);
  if (result == CURLE_OK) return {};
  if (result == CURLE_ABORTED_BY_CALLBACK) return "Interrupted by the user";
  if (result == CURLE_OPERATION_TIMEDOUT)
    return "No answer within " + std::to_string(Settings.TimeoutSeconds) + " seconds" +
           (message[0] ? std::string(" (") + message + ")" : std::string());
  std::string text = curl->curl_easy_strerror(result);
  if (message[0]) text += std::string(": ") + message;
  return text;
}

// Logs in with a request that transfers no listing and reads the FEAT replies. The members must be
// filled before Url and Perform use them. A feature line starts with a space, as in " MLST
// type*;size*;", so only a "MLST" preceded by one counts. A failed login ends in Disconnect,
// leaving no half-open handle.
std::string TFtpClient::Connect(const TKzFTPSiteObject& site) {
  if (IsConnected) Disconnect();
  if (site.PasswordUndeciphered())
    return "The saved password of this site could not be deciphered (it was saved under another passphrase); "
           "enter it again under Configure FTP Sites.";
  Host = site.Address;
  User = site.UserName;
  Password = site.Password;
  UseTls = site.UseTls;
  TTransfer t;
  t.Url = Url("/");
  t.NoBody = true;
  t.Quote = {"*FEAT"};  // "*": a server without FEAT is no failure
  int code = 0;
  std::string error = Perform(t, code);
  if (!error.empty()) {
    Disconnect();
    return error;
  }
  IsConnected = true;
  // MLST in the features means MLSD too.
  for (size_t at = 0; (at = t.Replies.find("MLST", at)) != std::string::npos; at += 4)
    if (at > 0 && t.Replies[at - 1] == ' ') OffersMlsd = true;
  return {};
}

TFtpListResult TFtpClient::List(const std::string& directory) {
  TFtpListResult result;
  TTransfer t;
  t.Url = Url(directory);
  if (OffersMlsd) t.Command = "MLSD";
  int code = 0;
  result.Error = Perform(t, code);
  result.Mlsd = OffersMlsd;
  // A timeout counts as cut too, since part of the listing may already be in Body. Ok is false for
  // a cut listing, so callers test both.
  result.Cut = t.Cut || code == CURLE_OPERATION_TIMEDOUT;
  result.Ok = result.Error.empty();
  result.CannotEnter = code == CURLE_REMOTE_ACCESS_DENIED;
  // Replaces libcurl's write error with the real reason; the shift turns bytes into MB, so 64u <<
  // 20 reads as 64.
  if (t.Cut) result.Error = "The listing went on beyond " + std::to_string(Settings.MaxListingBytes >> 20) + " MB";
  result.Text = std::move(t.Body);
  return result;
}

}  // namespace orvalis
