// The NetWare trustee lines of one directory as the rights grid shows them: the trustee and a
// check column per rights letter.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "sizing/PermissionRows.h"

namespace orvalis {

class TNovellRightsModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int ColumnNameRole = Qt::UserRole + 1;
  static constexpr int ColumnCount = 1 + kNovellRightCount;

  explicit TNovellRightsModel(QObject* parent = nullptr);

  void SetLines(const std::vector<std::string>& lines);
  void Clear() { SetLines({}); }
  static int ColumnNamed(const QString& name);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::vector<TNovellRightsLine> Rows;
};

}  // namespace orvalis
