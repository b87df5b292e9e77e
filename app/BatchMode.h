// Unattended runs (/B): size, produce the requested outputs, exit without a window.
#pragma once

#include <string>
#include <string_view>

namespace orvalis {

struct TCommandLine;
class TBatchReportSink;
class TOrvalisSession;

// Exit status of a batch run whose results are complete but for directories it could not read.
constexpr int kExitSomeUnreadable = 3;

// What follows the run: the process ends (the tree is left to the exit, not freed), or the
// caller goes on (tests, which run many batches in one process).
enum class TBatchEnd { CallerGoesOn, ProcessExits };

// Whether the command line asks for anything but the totals (which a run without outputs prints).
bool RequestsOutputs(const TCommandLine& commandLine);
// Whether the run sizes a directory at all: not when only history options are given.
bool RequestsSizing(const TCommandLine& commandLine);

// Step 7 of a batch run, between the tree report's exports and its mail: the column tree file of
// /SAVETREECOLFILE=, when asked. Empty when done (or not asked), else the reason.
std::string SaveTreeColumnFile(const TCommandLine& commandLine, TOrvalisSession& session);

// Writes a line to the log of the batch run in progress, if any (messages of Qt and the like,
// which must not reach standard error: cron mails whatever a job writes there).
void WriteToBatchLog(std::string_view text);

// Returns the process exit status. Without a report sink, report options are logged as
// not available.
int RunBatch(const TCommandLine& commandLine, TBatchReportSink* reports = nullptr,
             TBatchEnd end = TBatchEnd::CallerGoesOn);

}  // namespace orvalis
