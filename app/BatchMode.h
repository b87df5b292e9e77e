// Unattended runs (/B): size, produce the requested outputs, exit without a window.
#pragma once

namespace orvalis {

struct TCommandLine;
class TBatchReportSink;

// Exit status of a batch run whose results are complete but for directories it could not read.
constexpr int kExitSomeUnreadable = 3;

// What follows the run: the process ends (the tree is left to the exit, not freed), or the
// caller goes on (tests, which run many batches in one process).
enum class TBatchEnd { CallerGoesOn, ProcessExits };

// Returns the process exit status. Without a report sink, report options are logged as
// not available.
int RunBatch(const TCommandLine& commandLine, TBatchReportSink* reports = nullptr,
             TBatchEnd end = TBatchEnd::CallerGoesOn);

}  // namespace orvalis
