// Batch mode's prints and exports through the report engine, in the batch order: the file list,
// the analysis reports, the drives, then the tree report; printing goes to the default printer.
#pragma once

#include "app/BatchReportSink.h"

namespace orvalis {

class TBatchReportSteps final : public TBatchReportSink {
 public:
  bool RunReportSteps(const TCommandLine& commandLine, TOrvalisSession& session) override;
  bool ExportDifference(const THistoryDifference& difference, const TCommandLine& commandLine,
                        TOrvalisSession& session) override;
  bool ExportChart(const THistoryChart& chart, const TCommandLine& commandLine, TOrvalisSession& session) override;
};

}  // namespace orvalis
