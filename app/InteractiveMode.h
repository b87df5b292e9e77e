// The interactive start: the main window and its message loop.
#pragma once

namespace orvalis {

struct TCommandLine;

// Returns the process exit status.
int RunInteractive(int argc, char** argv, const TCommandLine& commandLine);

}  // namespace orvalis
