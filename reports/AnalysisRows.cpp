/*
 * Builds the row source of an analysis report, or nullptr for other kinds, and turns dates into
 * cell values. A missing or invalid date becomes an empty QVariant, not a made-up date.
 */
#include "reports/AnalysisRows.h"

#include <QDateTime>

#include "analysis/AnalysisData.h"
#include "reports/AnalysisTableRows.h"

namespace orvalis {

QVariant DateValue(TDateTime value) {
  if (value == kNoDate) return {};
  const TDateTimeParts p = DecodeDateTime(value);
  const QDateTime result(QDate(p.Year, p.Month, p.Day), QTime(p.Hour, p.Minute, p.Second));
  return result.isValid() ? QVariant(result) : QVariant();
}

std::unique_ptr<TReportRowSource> MakeAnalysisRows(TReportKind kind, const TOutputObject& output) {
  if (!IsAnalysisReport(kind)) return nullptr;
  return std::make_unique<TAnalysisTableRows>(BuildAnalysisTable(output, StatisticOfReport(kind)));
}

}  // namespace orvalis
