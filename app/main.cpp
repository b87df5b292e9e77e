// Orvalis: measures how disk space is used.
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kUsage =
    "Usage: Orvalis [options]\n"
    "\n"
    "Options (a leading \"/\" or \"-\" is accepted; names are not case-sensitive):\n"
    "  /D=<dir>[|<dir>...]  directories to size, separated by \"|\"\n"
    "  /I=<file.INP>        input specification file to load\n"
    "  /RN                  start the Sizing at once\n"
    "  /B                   batch mode: size, save and exit without a window\n"
    "  /SAVE=<file.OUT>     (batch) save the results to an XML file\n"
    "  --help               this text\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
      std::strcmp(argv[1], "/?") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::fputs("Orvalis: the main window and batch mode are not built yet; only --help works.\n", stderr);
  return 2;
}
