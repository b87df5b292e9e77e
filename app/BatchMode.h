// Unattended runs (/B): size, produce the requested outputs, exit without a window.
#pragma once

namespace orvalis {

struct TCommandLine;
class TBatchReportSink;

// Returns the process exit status. Without a report sink, report options are logged as
// not available.
int RunBatch(const TCommandLine& commandLine, TBatchReportSink* reports = nullptr);

}  // namespace orvalis
