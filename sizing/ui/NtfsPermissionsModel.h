// The access entries of one directory as the permissions grid shows them: the trustee, whether
// the entry allows or denies, a check column per right and per inheritance flag.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "engine/FileAccessStats.h"

namespace orvalis {

class TNtfsPermissionsModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The component name of a column ("dxTreeList_PermissionsColumn_ReadData"), for the header.
  static constexpr int ColumnNameRole = Qt::UserRole + 1;
  static constexpr int UserColumn = 0;
  static constexpr int TypeColumn = 1;
  static constexpr int FirstRightColumn = 2;
  static constexpr int FirstFlagColumn = 16;
  static constexpr int ColumnCount = 21;

  explicit TNtfsPermissionsModel(QObject* parent = nullptr);

  // The rows are a copy: the grid never points into a tree that may change under it.
  void SetEntries(std::vector<TFileAccessStats::TEntry> entries);
  void Clear() { SetEntries({}); }
  // The column whose component name is given, or -1.
  static int ColumnNamed(const QString& name);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::vector<TFileAccessStats::TEntry> Rows;
};

}  // namespace orvalis
