#include "tests/support/FtpTestServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace orvalis::test {
namespace {

const char* const kPython = "/usr/bin/python3";  // the system's, where python3-pyftpdlib lives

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
  const std::string portFile = Work.Path() + "/port";
  std::vector<std::string> all{kPython};
  all.insert(all.end(), arguments.begin(), arguments.end());
  all.insert(all.end(), {"--port-file", portFile});
  const std::string log = Work.Path() + "/server.log";
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The server's own log stays out of the test output.
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) {
      ::dup2(out, STDOUT_FILENO);
      ::dup2(out, STDERR_FILENO);
    }
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(kPython, argv.data());
    ::_exit(127);
  }
  Pid = pid;
  // The server writes its port once it listens.
  for (int i = 0; i < 400 && Port == 0; ++i) {
    std::ifstream in(portFile);
    if (!(in >> Port)) Port = 0;
    if (Port == 0) {
      int status = 0;
      if (::waitpid(Pid, &status, WNOHANG) == Pid) {
        Pid = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  }
}

TFtpTestServer::~TFtpTestServer() {
  if (Pid <= 0) return;
  ::kill(Pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 100; ++i) {
    if (::waitpid(Pid, &status, WNOHANG) == Pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(Pid, SIGKILL);
  ::waitpid(Pid, &status, 0);
}

}  // namespace orvalis::test
