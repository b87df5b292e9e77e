// The chosen Sizing's directory tree in the select window: Directory, Size, Files and
// Sub-Directories, sorted on several columns (a click sorts on one column, Shift and a click
// adds a column that breaks the ties of the ones before it).
#pragma once

#include <QAbstractItemModel>
#include <vector>

#include "analysis/MultiDirTree.h"
#include "engine/DisplayUnits.h"

namespace orvalis {

class TMultiDirTreeModel final : public QAbstractItemModel {
  Q_OBJECT

 public:
  TMultiDirTreeModel(TMultiDirTree& tree, QObject* parent = nullptr);

  // After the tree was loaded anew.
  void Reload(bool fullNames, TSizeUnit unit);
  // Sorts on column alone, or adds it to the columns sorted on; a column sorted on already
  // turns its direction.
  void SortOn(TMultiDirColumn column, bool addToKeys);
  const std::vector<TMultiDirSortKey>& SortKeys() const { return Keys; }
  static const TMultiDirNode* NodeOf(const QModelIndex& index);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  TMultiDirTree& Tree;
  std::vector<TMultiDirSortKey> Keys;
  bool FullNames = false;
  TSizeUnit Unit{};
};

}  // namespace orvalis
