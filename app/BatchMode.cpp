#include "app/BatchMode.h"

#include <cstdio>

#include "app/CommandLine.h"

namespace orvalis {

int RunBatch(const TCommandLine&) {
  std::fputs("Orvalis: batch mode is not available in this build yet.\n", stderr);
  return 2;
}

}  // namespace orvalis
