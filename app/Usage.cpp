#include "app/Usage.h"

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/ProgramVersion.h"

namespace orvalis {

const char* const kUsage =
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
    "  --version            the program's version\n"
    "\n"
    "Exit status of a batch run: 0 done; 1 failed (the reason is on standard error and in\n"
    "the log); 2 the command line is wrong; 3 completed, some directories unreadable (their\n"
    "figures are short; standard error names them).\n";

bool WantsHelp(const std::vector<std::string>& args) {
  for (const auto& a : args)
    if (a == "--help" || a == "-h" || a == "/?" || a == "-?") return true;
  return false;
}

bool WantsVersion(const std::vector<std::string>& args) {
  for (const auto& a : args)
    if (a == "--version") return true;
  return false;
}

bool StartFromCommandLine(int argc, char** argv, TCommandLine& commandLine) {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (WantsHelp(args)) {
    std::fputs(kUsage, stdout);
    return false;
  }
  if (WantsVersion(args)) {
    std::printf("Orvalis %s\n", GetProgramVersionString());
    return false;
  }
  commandLine = ParseCommandLine(args);
  return true;
}

}  // namespace orvalis
