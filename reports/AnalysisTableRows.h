// An analysis list's table as a report's records: the rows in the order the list shows them,
// each field read from the matching column's value (numbers as numbers, dates as dates), not
// from the text on screen.
#pragma once

#include <memory>

#include "analysis/AnalysisMembers.h"
#include "analysis/AnalysisTable.h"
#include "reports/ReportKinds.h"
#include "reports/ReportRowSource.h"

namespace orvalis {

// The statistic whose list an analysis report prints, and back.
TAnalysisStat StatisticOfReport(TReportKind kind);
TReportKind ReportOfStatistic(TAnalysisStat stat);

// Fields Catagory, Size, Files; the time list's CreateFiles, CreateSize, WriteFiles, WriteSize,
// AccessFiles, AccessSize; the top lists' FileName, Size, Date, Path. The table is copied, so
// the report keeps its rows whatever the list does meanwhile.
class TAnalysisTableRows final : public TReportRowSource {
 public:
  explicit TAnalysisTableRows(TAnalysisTable table);
  int RowCount() const override { return static_cast<int>(Table.RowCount()); }
  QVariant Value(int row, const QString& field) const override;

 private:
  int ColumnOf(const QString& field) const;
  TAnalysisTable Table;
};

}  // namespace orvalis
