// The history options of batch mode: a comparison of two stored Sizings (/DIFF=) with its top
// growers and shrinkers as text or CSV and its two reports, the chart over the stored Sizings
// of a directory or category (/CHART=) as CSV and as a report, and the pruning of old Sizings
// (/DBPRUNE=). They need no display; the reports go through the batch report sink.
#pragma once

#include <string>
#include <vector>

#include "analysis/MultiChartFigures.h"
#include "compare/DiffTree.h"
#include "compare/DirAnalysisDiffInfo.h"
#include "database/StoredSizing.h"

namespace orvalis {

struct TCommandLine;
class TBatchReportSink;
class TOrvalisSession;

// A comparison done for the reports.
struct THistoryDifference {
  std::string Database;
  TSizingSummary Older, Newer;
  TDiffTree Tree;
  std::vector<TDirAnalysisDiffInfo> Sizes;  // the statistic by size
};

// The chart's figures for its report.
struct THistoryChart {
  TMultiChartMode Mode = TMultiChartMode::Tree;
  TStoredCategoryKind Kind = TStoredCategoryKind::Size;
  std::string Directory;  // the charted directory, or the sized one of a category
  std::string Category;
  TMultiChartFigures Figures;
};

bool RequestsHistory(const TCommandLine& commandLine);
// Whether a history option asks for a report that needs the report engine.
bool RequestsHistoryReports(const TCommandLine& commandLine);

// After the run's own Sizing and /DBSAVE=, if any. 0 when all went well, else the status (the
// reasons are reported).
int RunHistorySteps(const TCommandLine& commandLine, TOrvalisSession& session, TBatchReportSink* reports);

// "keep-N" or "older-than-D" (days) of /DBPRUNE=; the Sizings of one directory (oldest first)
// that go. The newest never goes.
struct TPruneRule {
  int KeepNewest = -1;     // -1: not this form
  int OlderThanDays = -1;  // -1: not this form
};
bool ParsePruneRule(const std::string& text, TPruneRule& rule);
std::vector<TSizingSummary> SizingsToPrune(const std::vector<TSizingSummary>& ofOneDirectory, const TPruneRule& rule,
                                           TDateTime now);

// The kind names of /CHART= ("size", "attribute", "createdate", ... "owner"); false when unknown.
bool ParseChartKind(const std::string& name, TStoredCategoryKind& kind);
// Date, then every value of the mode, one line per point.
std::string ChartCsv(const THistoryChart& chart);

}  // namespace orvalis
