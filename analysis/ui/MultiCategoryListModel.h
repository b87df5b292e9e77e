// The categories of one statistic of the chosen Sizing, in the select window's analysis list:
// Catagory, Size (in the display unit) and Files.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "analysis/MultiDirAnalysisInfo.h"
#include "engine/DisplayUnits.h"

namespace orvalis {

class TMultiCategoryListModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  void SetCategories(std::vector<TMultiDirAnalysisInfo> categories, TSizeUnit unit);
  const TMultiDirAnalysisInfo* CategoryAt(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<TMultiDirAnalysisInfo> Categories;
  TSizeUnit Unit{};
};

}  // namespace orvalis
