// The Sizings of one database as grid rows, newest key first, with the columns of the database
// dialogs.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "database/StoredSizing.h"

namespace orvalis {

class TSizingListModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  void SetSizings(std::vector<TSizingSummary> sizings);
  const std::vector<TSizingSummary>& Sizings() const { return Rows; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<TSizingSummary> Rows;
};

}  // namespace orvalis
