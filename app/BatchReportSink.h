// The report steps of batch mode, behind an interface so that the batch logic itself needs
// no display library: the program plugs in the report engine, tests may plug in a recorder.
#pragma once

namespace orvalis {

struct TCommandLine;
struct THistoryChart;
struct THistoryDifference;
class TOrvalisSession;

class TBatchReportSink {
 public:
  virtual ~TBatchReportSink() = default;
  // Prints and exports the requested reports of the finished Sizing, in the batch order;
  // false when any of them could not be produced (the reason is already reported).
  virtual bool RunReportSteps(const TCommandLine& commandLine, TOrvalisSession& session) = 0;
  // The comparison's two reports to the files of /DIFFPDF=, /DIFFEXCEL=, /DIFFRTF=, /DIFFHTML=.
  virtual bool ExportDifference(const THistoryDifference& difference, const TCommandLine& commandLine,
                                TOrvalisSession& session) = 0;
  // The chart's report with its picture to the file of /CHARTPDF=.
  virtual bool ExportChart(const THistoryChart& chart, const TCommandLine& commandLine, TOrvalisSession& session) = 0;
};

// Whether the command line asks for any printed or exported report.
bool RequestsReports(const TCommandLine& commandLine);

}  // namespace orvalis
