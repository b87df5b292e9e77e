/*
 * Exposes the points of a chart as records whose values are looked up by field name. Fields gives
 * the names in column order and Value answers for one row and one name. Both draw on the same list
 * of values for the mode, so that list and the values in a point must run in the same order.
 */
#include "analysis/ui/MultiChartRows.h"

#include "reports/AnalysisRows.h"

namespace orvalis {

TMultiChartRows::TMultiChartRows(std::shared_ptr<const TMultiChartFigures> figures, TMultiChartMode mode)
    : Figures(std::move(figures)), Mode(mode) {}

// Null figures count as no rows. The range checks in IsMissing and Value rest on this, so neither
// reaches into a null Figures.
int TMultiChartRows::RowCount() const { return Figures ? static_cast<int>(Figures->Points.size()) : 0; }

bool TMultiChartRows::IsMissing(int row) const {
  return row >= 0 && row < RowCount() && Figures->Points[static_cast<size_t>(row)].Missing;
}

QString TMultiChartRows::MissingNote(TMultiChartMode mode) {
  return mode == TMultiChartMode::Tree ? QStringLiteral("Directory not in this Sizing")
                                       : QStringLiteral("Category not in this Sizing");
}

QStringList TMultiChartRows::Fields() const {
  QStringList fields{QStringLiteral("Date")};
  for (const TMultiChartValue& value : MultiChartValues(Mode))
    fields << QString::fromLatin1(value.Field.data(), static_cast<qsizetype>(value.Field.size()));
  fields << QStringLiteral("Note");
  return fields;
}

QVariant TMultiChartRows::Value(int row, const QString& field) const {
  if (row < 0 || row >= RowCount()) return {};
  const TMultiChartPoint& point = Figures->Points[static_cast<size_t>(row)];
  if (field.compare(u"Date", Qt::CaseInsensitive) == 0) return DateValue(point.Date);
  if (field.compare(u"Note", Qt::CaseInsensitive) == 0) return point.Missing ? MissingNote(Mode) : QString();
  const std::vector<TMultiChartValue>& values = MultiChartValues(Mode);
  // Names and values are paired by position. Stopping at the shorter list gives an empty answer
  // for a value the point does not hold.
  for (size_t i = 0; i < values.size() && i < point.Values.size(); ++i)
    if (field.compare(QLatin1String(values[i].Field.data(), static_cast<qsizetype>(values[i].Field.size())),
                      Qt::CaseInsensitive) == 0)
      return point.Values[i];
  return {};
}

}  // namespace orvalis
