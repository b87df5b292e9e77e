/*
 * Composes a mail and sends it over SMTP with libcurl. ParseSmtpServer turns the setting into host
 * and port; SendMailSmtp then checks the message, sets up one transfer with envelope, headers and
 * MIME parts, and runs it. The helpers above them format single header values. Failures travel as
 * plain strings, empty meaning success, and SmtpErrorText wraps one for display. While the
 * transfer runs, a debug callback keeps the server's last refusal so that it can be added to the
 * failure text.
 */
#include "shell/support/SmtpMail.h"

#include <charconv>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

#include "engine/ListRoutines.h"
#include "sizing/ftp/LibCurl.h"

namespace orvalis {
namespace {

// Consecutive separators give no empty entries, and the added ";" flushes the last address.
std::vector<std::string> AddressList(const std::string& text) {
  std::vector<std::string> list;
  std::string current;
  for (const char c : text + ";") {
    if (c == ';' || c == ',' || c == ' ' || c == '\t') {
      if (!current.empty()) list.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  return list;
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

bool IsAscii(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Turns three bytes into 24 bits and those into four digits of six bits: "Hi!" gives "SGkh". The
// casts to unsigned char keep bytes from 0x80 up from being sign-extended into the neighbouring
// bits.
std::string Base64(const std::string& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += kDigits[(v >> s) & 63];
  }
  // One or two bytes are left over, and "=" fills the group up to four characters: "Hi" gives
  // "SGk=", "H" gives "SA==".
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// A header value outside ASCII goes as an encoded word.
std::string HeaderText(const std::string& text) { return IsAscii(text) ? text : "=?UTF-8?B?" + Base64(text) + "?="; }

std::string DateHeader() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[64];
  // The C locale's names, whatever the user's locale.
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Minutes east of UTC. The sign is printed separately from the absolute value: -210 gives
  // "-0330", and for -30 the hours alone would be 0 and lose the minus.
  const long offset = local.tm_gmtoff / 60;
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", kDays[local.tm_wday], local.tm_mday,
                kMonths[local.tm_mon], local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                offset < 0 ? '-' : '+', std::labs(offset) / 60, std::labs(offset) % 60);
  return text;
}

// Time plus two random numbers keep apart mails sent within the same second. The domain is what
// follows the last '@', or localhost without one.
std::string MessageId(const std::string& from) {
  std::random_device random;
  const size_t at = from.rfind('@');
  const std::string domain = at == std::string::npos ? "localhost" : from.substr(at + 1);
  return "<" + std::to_string(std::time(nullptr)) + "." + std::to_string(random()) + "." + std::to_string(random()) +
         "@" + domain + ">";
}

// The comparison is case-sensitive, and an unknown or missing extension falls back to the general
// binary type.
std::string MimeTypeOf(const std::string& file) {
  const size_t dot = file.rfind('.');
  const std::string ext = dot == std::string::npos ? "" : file.substr(dot + 1);
  if (ext == "pdf") return "application/pdf";
  if (ext == "rtf") return "application/rtf";
  if (ext == "xlsx") return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
  if (ext == "txt" || ext == "Txt") return "text/plain";
  return "application/octet-stream";
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The server's last refusal (a 4xx or 5xx reply), for the failure text; the closing QUIT's
// answer comes after it.
int KeepServerReply(CURL*, curl_infotype type, char* data, size_t size, void* reply) {
  if (type == CURLINFO_HEADER_IN && size > 0 && (data[0] == '4' || data[0] == '5')) {
    // The data is not zero-terminated, so size sets its end. A later refusal replaces an earlier
    // one.
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    *static_cast<std::string*>(reply) = line;
  }
  return 0;
}

}  // namespace

// Accepts host, host:port and a bracketed form for IPv6. "mailhost:587" gives port 587; "mailhost"
// and "mailhost:" give 25. server is left untouched until the host has passed, but a bad port is
// found only after the host and the default port are stored.
bool ParseSmtpServer(const std::string& text, TSmtpServer& server, std::string& error) {
  std::string host = Trim(text);
  std::string port;
  if (host.starts_with("[")) {
    const size_t close = host.find(']');
    if (close == std::string::npos) {
      error = "The SMTP server " + text + " lacks its closing bracket";
      return false;
    }
    if (close + 1 < host.size()) {
      if (host[close + 1] != ':') {
        error = "The SMTP server " + text + " is not host or host:port";
        return false;
      }
      // Skips "]:"; for "[h]:587" the bracket is at 2 and the port starts at 4.
      port = host.substr(close + 2);
    }
    // The brackets stay in the host, since the URL needs them to tell the address's colons from
    // the port's.
    host = host.substr(0, close + 1);
  } else if (const size_t colon = host.find(':'); colon != std::string::npos) {
    // An IPv6 address without brackets is cut at its first colon; the rest holds another colon and
    // so fails as a port.
    port = host.substr(colon + 1);
    host = host.substr(0, colon);
  }
  if (host.empty() || host.find_first_of(" /\\\r\n\t") != std::string::npos) {
    error = host.empty() ? "No SMTP server is set (EmailYourSMTPServer in Orvalis.ini)"
                         : "The SMTP server " + text + " is not a host name";
    return false;
  }
  server.Host = host;
  server.Port = 25;
  if (!port.empty()) {
    int value = 0;
    // from_chars reports an overflow in ec and stops at the first non-digit, so the ptr test is
    // what refuses "25x". The range test then refuses 0 and 70000.
    const auto result = std::from_chars(port.data(), port.data() + port.size(), value);
    if (result.ec != std::errc() || result.ptr != port.data() + port.size() || value < 1 || value > 65535) {
      error = "The port of the SMTP server " + text + " is not a number from 1 to 65535";
      return false;
    }
    server.Port = value;
  }
  return true;
}

// Runs before libcurl is loaded, so a bad message is refused without any connection. A line break
// in one of these values could start a header line of its own; the body may contain them.
std::string CheckSmtpMessage(const TSmtpMessage& m) {
  for (const std::string* value : {&m.Recipients, &m.From, &m.FromName, &m.Subject})
    if (HasLineBreak(*value)) return "A line break in a mail's subject or address is refused";
  if (Trim(m.From).empty()) return "No sender address is set (EmailYourEmailAddress in Orvalis.ini)";
  if (AddressList(m.Recipients).empty()) return "No recipient for the mail";
  // SendMailSmtp wraps each address in angle brackets itself, so an entry that brings its own is
  // refused.
  for (const std::string& address : AddressList(m.Recipients))
    if (address.find_first_of("<>\"") != std::string::npos) return "The recipient " + address + " is not an address";
  return {};
}

std::string SendMailSmtp(const TSmtpMessage& message, const TSmtpServer& server) {
  if (std::string refused = CheckSmtpMessage(message); !refused.empty()) return refused;
  std::string loadError;
  const TLibCurl* curl = Curl(loadError);
  if (!curl) return loadError;

  // The handle and the lists below are held by unique_ptr, so the early returns free them too.
  std::unique_ptr<CURL, decltype(curl->curl_easy_cleanup)> easy(curl->curl_easy_init(), curl->curl_easy_cleanup);
  if (!easy) return "The transfer library could not start a mail";
  CURL* h = easy.get();
  const std::vector<std::string> recipients = AddressList(message.Recipients);
  const std::string url = "smtp://" + server.Host + ":" + std::to_string(server.Port);
  curl->curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  // Only the SMTP protocol, and no redirects to anywhere else.
  curl->curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp");
  // With RequireTls the transfer fails if TLS cannot be had; otherwise it is tried and the
  // transfer goes on without it. curl_easy_setopt is variadic and reads a long, hence the cast
  // here and the L suffixes below.
  curl->curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(server.RequireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
  if (!server.CaFile.empty()) curl->curl_easy_setopt(h, CURLOPT_CAINFO, server.CaFile.c_str());
  if (!server.UserName.empty()) {
    curl->curl_easy_setopt(h, CURLOPT_USERNAME, server.UserName.c_str());
    curl->curl_easy_setopt(h, CURLOPT_PASSWORD, server.Password.c_str());
  }
  curl->curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 30L);
  curl->curl_easy_setopt(h, CURLOPT_TIMEOUT, 300L);
  // Keeps libcurl from using signals for its timeouts, which matters in a program with several
  // threads.
  curl->curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  const std::string from = "<" + Trim(message.From) + ">";
  curl->curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.c_str());
  curl_slist* rcpt = nullptr;
  // curl_slist_append copies the string, so the temporary may go.
  for (const std::string& r : recipients) rcpt = curl->curl_slist_append(rcpt, ("<" + r + ">").c_str());
  // libcurl keeps only the pointer to the list, so this owner must live until the transfer is
  // over; the same holds for headerList.
  std::unique_ptr<curl_slist, decltype(curl->curl_slist_free_all)> rcptList(rcpt, curl->curl_slist_free_all);
  curl->curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt);

  std::string to;
  for (const std::string& r : recipients) to += (to.empty() ? "" : ", ") + r;
  // Only the display name is encoded; the address in brackets stays as it is. Without a name the
  // bare address is used.
  const std::string sender = message.FromName.empty() ? Trim(message.From) : HeaderText(message.FromName) + " " + from;
  const std::vector<std::string> headerLines = {
      "Date: " + DateHeader(),
      "From: " + sender,
      "To: " + to,
      "Subject: " + HeaderText(message.Subject.empty() ? std::string("NO SUBJECT") : message.Subject),
      "Message-ID: " + MessageId(message.From),
      "X-Priority: 3",
  };
  curl_slist* headers = nullptr;
  for (const std::string& line : headerLines) headers = curl->curl_slist_append(headers, line.c_str());
  std::unique_ptr<curl_slist, decltype(curl->curl_slist_free_all)> headerList(headers, curl->curl_slist_free_all);
  // For a mail with MIME parts these lines become the message's headers, and libcurl adds the MIME
  // ones itself.
  curl->curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);

  std::unique_ptr<curl_mime, decltype(curl->curl_mime_free)> mime(curl->curl_mime_init(h), curl->curl_mime_free);
  curl_mimepart* text = curl->curl_mime_addpart(mime.get());
  // The body ends at its first zero byte. libcurl copies it.
  curl->curl_mime_data(text, message.Body.c_str(), CURL_ZERO_TERMINATED);
  curl->curl_mime_type(text, "text/plain; charset=UTF-8");
  curl->curl_mime_encoder(text, "quoted-printable");
  if (!message.Attachment.empty()) {
    curl_mimepart* file = curl->curl_mime_addpart(mime.get());
    // Returns before the transfer starts, so a report is not sent without its attachment.
    if (curl->curl_mime_filedata(file, message.Attachment.c_str()) != CURLE_OK)
      return "Cannot attach " + message.Attachment;
    // Gives only the file's name, so the sender's folder path stays out of the mail.
    curl->curl_mime_filename(file, BaseName(message.Attachment).c_str());
    curl->curl_mime_type(file, MimeTypeOf(message.Attachment).c_str());
    curl->curl_mime_encoder(file, "base64");
  }
  curl->curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());

  std::string reply;
  // Starts empty because libcurl may fail without writing a text; the general message for the
  // result code is used then.
  char errorText[CURL_ERROR_SIZE] = {};
  curl->curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  curl->curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &KeepServerReply);
  curl->curl_easy_setopt(h, CURLOPT_DEBUGDATA, &reply);
  curl->curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);  // feeds the debug function only
  const CURLcode result = curl->curl_easy_perform(h);
  if (result == CURLE_OK) return {};
  std::string failure = errorText[0] ? errorText : curl->curl_easy_strerror(result);
  // The password never appears in what the server or the library answer; the reply is the server's.
  if (!reply.empty()) failure += " (server: " + reply + ")";
  return failure;
}

// Also used by SendReportMail for server and password errors, so that the SMTP route's failures
// all read alike.
std::string SmtpErrorText(const std::string& failure) {
  return "Error Sending SMTP eMail\n\nMake sure this machine is connected to the Internet.\n\nOriginal Message: " +
         failure;
}

}  // namespace orvalis
