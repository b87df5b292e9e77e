// An SMTP server for the tests (aiosmtpd) on 127.0.0.1 at a free port, with or without STARTTLS
// (a throwaway certificate) and AUTH; the mails it received, parsed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/ScriptServer.h"
#include "tests/support/TestSupport.h"

namespace orvalis::test {

struct TSmtpServerOptions {
  bool Tls = false;
  std::string User;  // empty: no AUTH
  std::string Password;
};

struct TReceivedMail {
  struct TAttachment {
    std::string Name, Type, File;
  };
  std::string MailFrom;
  std::vector<std::string> Recipients;  // the envelope's
  std::string Subject, From, To, Body;
  bool Tls = false;
  bool Authenticated = false;
  std::vector<TAttachment> Attachments;
};

class TSmtpTestServer {
 public:
  explicit TSmtpTestServer(TSmtpServerOptions options = {});

  bool Started() const { return Server->Port() > 0; }
  // "127.0.0.1:port"
  std::string Address() const { return "127.0.0.1:" + std::to_string(Server->Port()); }
  std::string TrustedCertificate() const { return Work.Path() + "/trusted.pem"; }
  // The mails received so far, in order.
  std::vector<TReceivedMail> Mails() const;

 private:
  TTempDir Work;
  std::unique_ptr<TScriptServer> Server;
};

}  // namespace orvalis::test
