// A CUPS scheduler of the test's own: its configuration, spool and socket in a temporary
// folder, no network listener, one cups-pdf queue made the default. Programs reach it through
// CUPS_SERVER (Environment()); what they print lands as PDF files in OutputFolder().
//
// The cups-pdf backend reads its settings only from /etc/cups: the queue's own file there,
// /etc/cups/cups-pdf-<queue>.conf (a name no other queue has), points its output into the
// temporary folder and is removed with the server.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/TestSupport.h"

namespace orvalis::test {

class TCupsServer {
 public:
  TCupsServer();
  ~TCupsServer();
  TCupsServer(const TCupsServer&) = delete;
  TCupsServer& operator=(const TCupsServer&) = delete;

  // Empty when running; else why not.
  const std::string& Failure() const { return Why; }
  const std::string& Queue() const { return QueueName; }
  std::vector<std::pair<std::string, std::string>> Environment() const { return {{"CUPS_SERVER", Socket()}}; }
  std::string OutputFolder() const { return Work.Path() + "/out"; }
  // The PDF files printed so far, waiting up to timeoutSeconds for at least count of them.
  std::vector<std::string> WaitForPrints(size_t count, int timeoutSeconds = 60) const;

 private:
  std::string Socket() const { return Work.Path() + "/cups.sock"; }
  bool Run(const std::vector<std::string>& command);

  TTempDir Work;
  std::string QueueName;
  std::string BackendConfig;
  pid_t Pid = -1;
  std::string Why;
};

}  // namespace orvalis::test
