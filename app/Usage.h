// The command line's help text, and the start that both programs share.
#pragma once

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace orvalis {

// The help text, made from the parser's own table of options.
std::string UsageText();
// Whether the arguments ask for the help text ("--help", "-h", "/?", "-?").
bool WantsHelp(const std::vector<std::string>& args);
// Whether the arguments ask for the version ("--version").
bool WantsVersion(const std::vector<std::string>& args);
// Sets the locale (numbers in files written and read the same on every machine) and reads the
// arguments. False when they asked for the help text or the version, which is printed: the
// program is done.
bool StartFromCommandLine(int argc, char** argv, TCommandLine& commandLine);

}  // namespace orvalis
