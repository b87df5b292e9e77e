/*
 * Sends a report along one of two routes chosen by the settings. SendReportMail either fills a
 * request for the default mail program or gathers server, login and password for SMTP. Both routes
 * end in the same convention: an empty string for success, else a text ready to show. The password
 * is fetched last, just before sending, and only on the SMTP route.
 */
#include "shell/support/ReportMail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "shell/KzAppConfig.h"
#include "shell/support/MailDefaultClient.h"
#include "shell/support/SmtpMail.h"

namespace orvalis {

// error must be empty on entry, because after the file has been read a non-empty text is what
// marks failure. password is cleared first, so a failed call leaves no old value in it.
bool ReadSmtpPassword(const TKzAppConfig& config, std::string& password, std::string& error) {
  password.clear();
  if (config.EmailSMTPUserName.empty()) return true;
  // A variable that is set but empty counts as unset, and the file is tried.
  if (const char* fromEnvironment = std::getenv("ORVALIS_SMTP_PASSWORD"); fromEnvironment && *fromEnvironment) {
    password = fromEnvironment;
    return true;
  }
  const std::string& file = config.EmailSMTPPasswordFile;
  if (file.empty()) {
    error = "No SMTP password: set ORVALIS_SMTP_PASSWORD or EmailSMTPPasswordFile in Orvalis.ini";
    return false;
  }
  // O_NOFOLLOW refuses a symbolic link as the last path component, and O_NONBLOCK keeps a named
  // pipe from blocking the open. The checks below use the descriptor, so they concern the very
  // file that is read.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    error = "Cannot read the SMTP password file " + file + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  std::string text;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "The SMTP password file " + file + " is not a regular file";
  } else if (info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
    error = "The SMTP password file " + file + " must belong to you and be readable by you only (chmod 600)";
  } else {
    char buffer[4096];
    ssize_t n = 0;
    // Stops asking for more at 64 KiB. n keeps the last result of read, so it is negative below
    // only after a read error.
    while (text.size() < 65536 && (n = ::read(fd, buffer, sizeof buffer)) > 0)
      text.append(buffer, static_cast<size_t>(n));
    if (n < 0) error = "Cannot read the SMTP password file " + file + ": " + std::strerror(errno);
  }
  ::close(fd);
  if (!error.empty()) return false;
  // Blanks in the line are kept as part of the password. Without a line break find_first_of gives
  // npos, and the whole text is taken.
  password = text.substr(0, text.find_first_of("\r\n"));
  return true;
}

std::string SendReportMail(const TKzAppConfig& config, const TReportMail& mail) {
  std::string recipients = mail.Recipients;
  for (char& c : recipients)
    if (c == ' ') c = ';';
  if (config.EmailUseDefaultClient) {
    TMailRequest request;
    request.Recipients = recipients;
    request.Subject = mail.Subject;
    request.Body = mail.Body;
    request.Silent = true;
    request.Attachment = mail.Attachment;
    // SendMailDefaultClient does not check for line breaks, so this route does it here; on the
    // SMTP route CheckSmtpMessage does.
    for (const std::string* value : {&request.Recipients, &request.Subject})
      if (value->find_first_of("\r\n") != std::string::npos)
        return "A line break in a mail's subject or address is refused";
    const int result = SendMailDefaultClient(request);
    if (result == kMailSent) return {};
    return result == kMailNotStarted ? "The default mail program (xdg-email) could not be started"
                                     : "The default mail program (xdg-email) failed, code " + std::to_string(result);
  }
  TSmtpServer server;
  std::string error;
  if (!ParseSmtpServer(config.EmailYourSMTPServer, server, error)) return SmtpErrorText(error);
  server.UserName = config.EmailSMTPUserName;
  server.RequireTls = config.EmailSMTPRequireTLS;
  server.CaFile = config.EmailSMTPCAFile;
  if (!ReadSmtpPassword(config, server.Password, error)) return SmtpErrorText(error);
  // The values are matched to the fields by position; as most are plain strings, a swapped pair
  // would still compile.
  TSmtpMessage message{recipients,     config.EmailYourEmailAddress, config.EmailYourName, mail.Subject, mail.Body,
                       mail.Attachment};
  const std::string failure = SendMailSmtp(message, server);
  // Success must stay empty, so only a real failure gets the surrounding text.
  return failure.empty() ? failure : SmtpErrorText(failure);
}

}  // namespace orvalis
