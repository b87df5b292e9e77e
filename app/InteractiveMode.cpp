#include "app/InteractiveMode.h"

#include <cstdio>

#include "app/CommandLine.h"

namespace orvalis {

int RunInteractive(int, char**, const TCommandLine&) {
  std::fputs("Orvalis: the main window is not available in this build yet; see --help.\n", stderr);
  return 2;
}

}  // namespace orvalis
