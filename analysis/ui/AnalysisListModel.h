// An analysis list's rows as a Qt model. The model owns the core table; sorting reorders the
// table itself, so whoever reads the table (a report) sees the rows in the order shown.
#pragma once

#include <QAbstractTableModel>

#include "analysis/AnalysisTable.h"

namespace orvalis {

class TAnalysisListModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int CellTextRole = Qt::UserRole + 1;  // the formatted text, padding kept
  static constexpr int NumberRole = Qt::UserRole + 2;    // the value behind the text

  explicit TAnalysisListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  void SetTable(TAnalysisTable table);
  const TAnalysisTable& Table() const { return Rows; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  void sort(int column, Qt::SortOrder order) override;
  // Back to the statistic's order.
  void ClearSort();

 private:
  TAnalysisTable Rows;
};

}  // namespace orvalis
