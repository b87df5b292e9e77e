// Orvalis: measures how disk space is used.
#include <QGuiApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/BatchMode.h"
#include "app/BatchReportSink.h"
#include "app/BatchReportSteps.h"
#include "app/CommandLine.h"
#include "app/InteractiveMode.h"

namespace {

constexpr const char* kUsage =
    "Usage: Orvalis [options]\n"
    "\n"
    "Options (names are not case-sensitive):\n"
    "  /D=<dir>[|<dir>...]  directories to size, separated by \"|\"\n"
    "  /I=<file.INP>        input specification to load (a bare name is taken from the\n"
    "                       InputSpecs folder)\n"
    "  /RN                  start the Sizing at once\n"
    "  /B                   batch mode: size, write the requested outputs and exit\n"
    "  /SAVE=<file.OUT>     batch: save the results as an XML file\n"
    "  /PDF=<file> /E=<file.xlsx> /SAVETREERTF=<file>  batch: the tree report as PDF,\n"
    "                       spreadsheet or RTF, down to /TREELEVEL=<n>; /PR prints it\n"
    "  /PDFA<code>=<file> /EXA<code>=<file> /PA<code>   batch: an analysis report as PDF,\n"
    "                       spreadsheet or print; codes SIZE ATTR CRTDATE MODDATE ACCDATE\n"
    "                       TIME FILETYPE FILEEXT FILEOWNER NAMESIZE (/PDFT10S=, /PDFT10D=\n"
    "                       for the largest and oldest files)\n"
    "  --help               this text\n"
    "\n"
    "Exit status of a batch run: 0 done; 1 failed (the reason is on standard error and in\n"
    "the log); 2 the command line is wrong; 3 completed, some directories unreadable (their\n"
    "figures are short; standard error names them).\n";

bool WantsHelp(const std::vector<std::string>& args) {
  for (const auto& a : args)
    if (a == "--help" || a == "-h" || a == "/?" || a == "-?") return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");  // files are written and read the same on every machine
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (WantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const orvalis::TCommandLine commandLine = orvalis::ParseCommandLine(args);
  if (!commandLine.Error.empty()) {
    std::fprintf(stderr, "Orvalis: %s\n", commandLine.Error.c_str());
    // The window's mode shows it too (and ends with the same status).
    if (commandLine.Batch) return 2;
  }
  if (commandLine.Batch) {
    // Reports need fonts and paint devices, never a window: batch mode draws off screen.
    std::optional<QGuiApplication> reportApp;
    if (orvalis::RequestsReports(commandLine)) {
      if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
      reportApp.emplace(argc, argv);
      std::setlocale(LC_NUMERIC, "C");
    }
    orvalis::TBatchReportSteps reports;
    return orvalis::RunBatch(commandLine, &reports, orvalis::TBatchEnd::ProcessExits);
  }
  return orvalis::RunInteractive(argc, argv, commandLine);
}
