// A test server written in Python, run with the system's python3 on 127.0.0.1: started with its
// arguments and "--port-file", ready once it wrote its port, stopped at scope end.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace orvalis::test {

// Ends a child the test started (a server): asked with SIGTERM, killed once grace is over.
void StopChild(pid_t pid, std::chrono::milliseconds grace);

class TScriptServer {
 public:
  // The script's output goes to log.
  TScriptServer(const std::vector<std::string>& arguments, const std::string& portFile, const std::string& log);
  ~TScriptServer();
  TScriptServer(const TScriptServer&) = delete;
  TScriptServer& operator=(const TScriptServer&) = delete;

  int Port() const { return ServerPort; }

 private:
  pid_t Pid = -1;
  int ServerPort = 0;
};

}  // namespace orvalis::test
