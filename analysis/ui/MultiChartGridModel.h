// The chart window's grid: one row per chosen Sizing, its date and every value of the mode
// with the display format "#,##0"; a Sizing without the charted item is greyed and says so.
#pragma once

#include <QAbstractTableModel>
#include <memory>

#include "analysis/ui/MultiChartRows.h"

namespace orvalis {

class TMultiChartGridModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TMultiChartGridModel(TMultiChartMode mode, QObject* parent = nullptr);

  void SetRows(std::shared_ptr<const TMultiChartRows> rows);
  const std::shared_ptr<const TMultiChartRows>& Rows() const { return Source; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QStringList Fields;
  std::shared_ptr<const TMultiChartRows> Source;
};

}  // namespace orvalis
