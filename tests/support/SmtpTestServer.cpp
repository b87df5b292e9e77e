/*
 * Runs the mail script under a TScriptServer and reads back what it stored. Each mail is a
 * numbered pair of files, the .txt holding key=value lines and the .body the text; Mails() reads
 * them afresh on every call.
 */
#include "tests/support/SmtpTestServer.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace orvalis::test {

TSmtpTestServer::TSmtpTestServer(TSmtpServerOptions options) {
  const std::string mails = Work.MakeDir("mail");
  std::vector<std::string> arguments{std::string(ORVALIS_TEST_SUPPORT_DIR) + "/smtp/smtp_server.py", "--mail-dir",
                                     mails};
  if (options.Tls) arguments.insert(arguments.end(), {"--tls-dir", Work.Path()});
  if (!options.User.empty())
    arguments.insert(arguments.end(), {"--user", options.User, "--password", options.Password});
  Server = std::make_unique<TScriptServer>(arguments, Work.Path() + "/port", Work.Path() + "/server.log");
}

std::vector<TReceivedMail> TSmtpTestServer::Mails() const {
  std::vector<TReceivedMail> mails;
  // The first missing number ends the list: with 1.txt, 2.txt and 4.txt, two mails come back.
  for (int n = 1;; ++n) {
    const std::string base = Work.Path() + "/mail/" + std::to_string(n);
    std::ifstream in(base + ".txt");
    if (!in) break;
    TReceivedMail mail;
    for (std::string line; std::getline(in, line);) {
      const size_t equals = line.find('=');
      // Only the first '=' splits, so a subject "a=b" stays whole. Without one the whole line is
      // the key and the value is empty.
      const std::string key = line.substr(0, equals);
      const std::string value = equals == std::string::npos ? std::string() : line.substr(equals + 1);
      if (key == "mail_from") mail.MailFrom = value;
      if (key == "rcpt") mail.Recipients.push_back(value);
      if (key == "subject") mail.Subject = value;
      if (key == "from") mail.From = value;
      if (key == "to") mail.To = value;
      if (key == "tls") mail.Tls = value == "1";
      if (key == "auth") mail.Authenticated = value == "1";
      if (key == "attachment") {
        const size_t a = value.find('|');
        // For "a.txt|text/plain|f1", a is 5 and b is 16, so the middle part is 16 - 5 - 1 = 10
        // characters long.
        const size_t b = value.find('|', a + 1);
        mail.Attachments.push_back({value.substr(0, a), value.substr(a + 1, b - a - 1), value.substr(b + 1)});
      }
    }
    mail.Body = ReadWholeFile(base + ".body");
    mails.push_back(std::move(mail));
  }
  return mails;
}

}  // namespace orvalis::test
