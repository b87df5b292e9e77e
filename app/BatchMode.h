// Unattended runs (/B): size, produce the requested outputs, exit without a window.
#pragma once

namespace orvalis {

struct TCommandLine;

// Returns the process exit status.
int RunBatch(const TCommandLine& commandLine);

}  // namespace orvalis
