// The records of the two difference reports, as the report engine reads them.
#pragma once

#include <vector>

#include "compare/DiffStatus.h"
#include "engine/InputEnums.h"
#include "reports/ReportRowSource.h"

namespace orvalis {

class TDiffNode;

// Sizes in the unit chosen; counts as they are.
class TDiffTreeReportRows final : public TReportRowSource {
 public:
  TDiffTreeReportRows(std::vector<const TDiffNode*> rows, TTreeCompareField field, TSizeUnit unit)
      : Rows(std::move(rows)), Field(field), Unit(unit) {}
  int RowCount() const override { return static_cast<int>(Rows.size()); }
  QVariant Value(int row, const QString& field) const override;

 private:
  std::vector<const TDiffNode*> Rows;
  TTreeCompareField Field;
  TSizeUnit Unit;
};

class TDiffListReportRows final : public TReportRowSource {
 public:
  TDiffListReportRows(std::vector<const TDirAnalysisDiffInfo*> rows, TListCompareField field, TSizeUnit unit)
      : Rows(std::move(rows)), Field(field), Unit(unit) {}
  int RowCount() const override { return static_cast<int>(Rows.size()); }
  QVariant Value(int row, const QString& field) const override;

 private:
  std::vector<const TDirAnalysisDiffInfo*> Rows;
  TListCompareField Field;
  TSizeUnit Unit;
};

// The word the reports print for a status, in place of the status picture.
QString StatusText(TDiffStatus status);

}  // namespace orvalis
