// The points of the chart over several Sizings as records: the chart window's grid shows them
// and its two reports print them. Fields: Date, the values of the mode by their field names
// (Size, Files, Dirs, ...), and Note, which names a Sizing that lacks the charted item.
#pragma once

#include <QStringList>
#include <memory>

#include "analysis/MultiChartFigures.h"
#include "reports/ReportRowSource.h"

namespace orvalis {

class TMultiChartRows final : public TReportRowSource {
 public:
  TMultiChartRows(std::shared_ptr<const TMultiChartFigures> figures, TMultiChartMode mode);

  int RowCount() const override;
  QVariant Value(int row, const QString& field) const override;
  // Date, the value fields, Note.
  QStringList Fields() const;
  bool IsMissing(int row) const;

  static QString MissingNote(TMultiChartMode mode);

 private:
  std::shared_ptr<const TMultiChartFigures> Figures;
  TMultiChartMode Mode;
};

}  // namespace orvalis
