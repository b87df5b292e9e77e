// FTP servers for the tests, started on 127.0.0.1 at a free port and stopped at scope end: the
// real pyftpdlib server over a folder (anonymous, with a user and password, with explicit TLS,
// or without MLSD), and a hostile server of our own that sends what broken or malicious servers
// send.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/ScriptServer.h"
#include "tests/support/TestSupport.h"

namespace orvalis::test {

struct TFtpServerOptions {
  std::string User;  // empty: anonymous
  std::string Password;
  bool Tls = false;
  bool ListOnly = false;  // no MLSD: clients list with LIST
};

class TFtpTestServer {
 public:
  // Serves root with pyftpdlib.
  TFtpTestServer(const std::string& root, TFtpServerOptions options = {});
  // Runs our own hostile server script.
  struct THostile {};
  explicit TFtpTestServer(THostile);
  TFtpTestServer(const TFtpTestServer&) = delete;
  TFtpTestServer& operator=(const TFtpTestServer&) = delete;

  bool Started() const { return Port() > 0; }
  // "127.0.0.1:port"
  std::string Address() const { return "127.0.0.1:" + std::to_string(Port()); }
  // The throwaway certificate clients are to trust (TLS servers).
  std::string TrustedCertificate() const { return Work.Path() + "/trusted.pem"; }

 private:
  void Start(const std::vector<std::string>& arguments);

  int Port() const { return Server ? Server->Port() : 0; }

  TTempDir Work;
  std::unique_ptr<TScriptServer> Server;
};

}  // namespace orvalis::test
