// Orvalis: measures how disk space is used. This program sizes in batch on its own and starts
// the window program for everything else: a batch Sizing needs none of Qt's eighty libraries,
// whose loading would otherwise cost every unattended run tens of milliseconds, and far more
// once the page cache has dropped them.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/BatchMode.h"
#include "app/BatchReportSink.h"
#include "app/CommandLine.h"
#include "app/HistorySteps.h"
#include "app/Usage.h"
#include "platform/ExecutablePath.h"
#include "platform/PhaseClock.h"
#include "shell/support/KzExceptionHanlder.h"

namespace {

// The window program lies beside this one in the build tree, and in libexec/orvalis/ of the
// same prefix once installed.
std::string WindowProgram() {
  const std::string folder = orvalis::ExecutableDirectory();
  if (folder.empty()) return "Orvalis-window";
  const std::string beside = folder + "/Orvalis-window";
  if (::access(beside.c_str(), X_OK) == 0) return beside;
  return folder + "/../libexec/orvalis/Orvalis-window";
}

}  // namespace

int main(int argc, char** argv) {
  orvalis::MarkPhase("main");
  if (orvalis::IsCrashInfoHelperCall(argc, argv)) return orvalis::RunCrashInfoHelper(argc, argv);
  orvalis::TCommandLine commandLine;
  if (!orvalis::StartFromCommandLine(argc, argv, commandLine)) return 0;
  orvalis::MarkPhase("command-line");
  if (commandLine.Batch && !orvalis::RequestsReports(commandLine) && !orvalis::RequestsHistoryReports(commandLine)) {
    if (!commandLine.Error.empty()) {
      std::fprintf(stderr, "Orvalis: %s\n", commandLine.Error.c_str());
      return 2;
    }
    const int status = orvalis::RunBatch(commandLine, nullptr, orvalis::TBatchEnd::ProcessExits);
    orvalis::MarkPhase("batch-end");
    return status;
  }
  // The same process goes on as the window program, with the same arguments.
  const std::string window = WindowProgram();
  ::execv(window.c_str(), argv);
  std::fprintf(stderr, "Orvalis: cannot start the window program %s: %s\n", window.c_str(), std::strerror(errno));
  return 1;
}
