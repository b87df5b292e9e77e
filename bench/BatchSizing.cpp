#include "bench/BatchSizing.h"

#include <atomic>

#include "engine/UserPrompts.h"
#include "platform/ProcessorCount.h"
#include "sizing/DirListingSource.h"
#include "sizing/FtpSizer.h"
#include "sizing/RunLog.h"
#include "sizing/SizingProgress.h"
#include "sizing/SizingRun.h"

namespace orvalis::bench {

void RunBatchSizing(TInputObject& input, TOutputObject& output, TSizingTree& tree, bool readAhead) {
  TTreeSortOrder order({{TTreeColumn::DirSize, TSortMark::Up}});
  TConsolePrompts prompts;
  TSizingProgress progress;
  TNullRunLog log;
  TFtpUnavailable ftp(prompts);
  std::atomic<bool> abort{false};
  TSizingSettings settings;
  settings.BatchMode = true;
  settings.UseReadAhead = readAhead;
  // As many readers as the program starts: the settings' own two made a benchmark's Sizing
  // half as fast as the command line's on a machine of many processors.
  settings.ReadAheadThreads = ReadersForProcessors(UsableProcessors());
  TSizingRun run({input, output, tree, order, prompts, progress, log, ftp, abort}, settings);
  run.StartSizing(false);
}

}  // namespace orvalis::bench
