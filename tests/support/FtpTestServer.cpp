/*
 * Turns the options into a command line for one of two Python scripts and hands it to a
 * TScriptServer.
 */
#include "tests/support/FtpTestServer.h"

namespace orvalis::test {
namespace {

std::string Script(const char* name) { return std::string(ORVALIS_TEST_SUPPORT_DIR) + "/ftp/" + name; }

}  // namespace

TFtpTestServer::TFtpTestServer(const std::string& root, TFtpServerOptions options) {
  std::vector<std::string> arguments{Script("ftp_server.py"), "--root", root};
  if (!options.User.empty())
    arguments.insert(arguments.end(), {"--user", options.User, "--password", options.Password});
  if (options.Tls) arguments.insert(arguments.end(), {"--tls-dir", Work.Path()});
  if (options.ListOnly) arguments.push_back("--list-only");
  Start(arguments);
}

TFtpTestServer::TFtpTestServer(THostile) { Start({Script("hostile_ftp_server.py")}); }

void TFtpTestServer::Start(const std::vector<std::string>& arguments) {
  // Work is declared before Server, so the process is stopped before the folder with its port file
  // and log is removed.
  Server = std::make_unique<TScriptServer>(arguments, Work.Path() + "/port", Work.Path() + "/server.log");
}

}  // namespace orvalis::test
