// Unattended runs (/B): size, produce the requested outputs, exit without a window.
#pragma once

namespace orvalis {

struct TCommandLine;
class TBatchReportSink;

// Exit status of a batch run whose results are complete but for directories it could not read.
constexpr int kExitSomeUnreadable = 3;

// Returns the process exit status. Without a report sink, report options are logged as
// not available.
int RunBatch(const TCommandLine& commandLine, TBatchReportSink* reports = nullptr);

}  // namespace orvalis
