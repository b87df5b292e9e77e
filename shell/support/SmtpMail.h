// Mail through an SMTP server (libcurl): STARTTLS when the server offers it (or required by the
// settings), AUTH when a user name is set, the attachment as a MIME part. Nothing here logs or
// keeps the password.
#pragma once

#include <string>

namespace orvalis {

struct TSmtpServer {
  std::string Host;
  int Port = 25;
  std::string UserName;  // empty: no AUTH
  std::string Password;
  bool RequireTls = false;
  std::string CaFile;  // a CA (or the server's own certificate) to trust besides the system's
};

struct TSmtpMessage {
  std::string Recipients;  // separated by ",", ";" or blanks
  std::string From;        // address
  std::string FromName;    // may be empty
  std::string Subject;     // empty: "NO SUBJECT"
  std::string Body;
  std::string Attachment;  // a file, or empty
};

// "host" or "host:port" (a bracketed IPv6 address may carry a port too); false with the reason.
bool ParseSmtpServer(const std::string& text, TSmtpServer& server, std::string& error);

// Empty when the message can be sent; else why not (no sender, no recipient, a line break in a
// header, which would let a value add headers of its own).
std::string CheckSmtpMessage(const TSmtpMessage& message);

// Empty on success; else the failure with the server's last answer.
std::string SendMailSmtp(const TSmtpMessage& message, const TSmtpServer& server);

// The text shown for a failed SMTP mail.
std::string SmtpErrorText(const std::string& failure);

}  // namespace orvalis
