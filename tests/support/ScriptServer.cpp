/*
 * Starts a Python script as a child process and learns its port by polling the file the script
 * writes, 800 times at 25 ms, so for about 20 seconds. ServerPort stays 0 when the script exits
 * early or reports nothing in that time. The destructor ends and reaps the child through
 * StopChild.
 */
#include "tests/support/ScriptServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace orvalis::test {
namespace {

const char* const kPython = "/usr/bin/python3";  // the system's, where the server modules live

}  // namespace

TScriptServer::TScriptServer(const std::vector<std::string>& arguments, const std::string& portFile,
                             const std::string& log) {
  std::vector<std::string> all{kPython};
  all.insert(all.end(), arguments.begin(), arguments.end());
  all.insert(all.end(), {"--port-file", portFile});
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // A test that crashes takes its server with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before prctl took effect would send no signal; the changed parent id
    // reveals that.
    if (::getppid() != parent) ::_exit(127);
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
  for (int i = 0; i < 800 && ServerPort == 0; ++i) {
    std::ifstream in(portFile);
    // The file may be missing or still empty; 0 keeps the loop going.
    if (!(in >> ServerPort)) ServerPort = 0;
    if (ServerPort == 0) {
      int status = 0;
      if (::waitpid(Pid, &status, WNOHANG) == Pid) {
        // The child is reaped and its id may be reused, so the destructor must not signal it.
        Pid = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  }
}

void StopChild(pid_t pid, std::chrono::milliseconds grace) {
  ::kill(pid, SIGTERM);
  int status = 0;
  constexpr std::chrono::milliseconds kPoll(20);
  // A grace of 2 seconds allows 100 polls; zero goes on to SIGKILL at once.
  for (auto waited = std::chrono::milliseconds(0); waited < grace; waited += kPoll) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return;
    std::this_thread::sleep_for(kPoll);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
}

TScriptServer::~TScriptServer() {
  if (Pid > 0) StopChild(Pid, std::chrono::seconds(2));
}

}  // namespace orvalis::test
