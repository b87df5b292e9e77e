// The command line's help text, which both programs answer with.
#pragma once

#include <string>
#include <vector>

namespace orvalis {

extern const char* const kUsage;
// Whether the arguments ask for the help text ("--help", "-h", "/?", "-?").
bool WantsHelp(const std::vector<std::string>& args);

}  // namespace orvalis
