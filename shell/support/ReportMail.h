// Sending a report by mail with the program's settings: the default mail program when
// EmailUseDefaultClient is on, else the SMTP server, its login and its password.
#pragma once

#include <string>

namespace orvalis {

class TKzAppConfig;

// The SMTP password: ORVALIS_SMTP_PASSWORD when set, else the first line of the file named
// (which must be a regular file of its owner's, readable by nobody else). Empty when no user
// name is set; false with the reason when it cannot be read.
bool ReadSmtpPassword(const TKzAppConfig& config, std::string& password, std::string& error);

struct TReportMail {
  std::string Recipients;  // separated by blanks
  std::string Subject;
  std::string Body;
  std::string Attachment;
};

// Empty when sent (or handed to the mail program); else the text to show.
std::string SendReportMail(const TKzAppConfig& config, const TReportMail& mail);

}  // namespace orvalis
