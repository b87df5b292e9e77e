// Where a report's records come from: a number of rows and, per row, the value of a field
// named without regard to case. Values are what a program reads back: numbers as numbers
// (double), dates as QDateTime, everything else as text; an invalid QVariant prints nothing.
// Header and footer sources have one row. An analysis view's model plugs in here.
#pragma once

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace orvalis {

class TReportRowSource {
 public:
  virtual ~TReportRowSource() = default;
  virtual int RowCount() const = 0;
  // An invalid QVariant for a row beyond RowCount() or a field the source does not serve.
  virtual QVariant Value(int row, const QString& field) const = 0;
};

// One row of named values, for headers and footers.
class TFieldListSource final : public TReportRowSource {
 public:
  void Set(const QString& field, QVariant value);
  int RowCount() const override { return 1; }
  QVariant Value(int row, const QString& field) const override;

 private:
  std::vector<std::pair<QString, QVariant>> Fields;
};

}  // namespace orvalis
