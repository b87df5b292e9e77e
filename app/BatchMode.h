// Unattended runs (/B): size, produce the requested outputs, exit without a window.
#pragma once

namespace orvalis {

struct TCommandLine;

// Exit status of a batch run whose results are complete but for directories it could not read.
constexpr int kExitSomeUnreadable = 3;

// Returns the process exit status.
int RunBatch(const TCommandLine& commandLine);

}  // namespace orvalis
