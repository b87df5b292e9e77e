// The comparison list of one statistic as Qt's views see it: the core rows, their texts,
// status pictures, highlighting and the several-column sort.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "compare/DiffDisplay.h"

namespace orvalis {

class TDiffIcons;
class TInputObject;
class TKzAppConfig;
class TSizingDifference;

class TDiffListModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  TDiffListModel(TSizingDifference& difference, const TKzAppConfig& config, const TInputObject& input,
                 const TDiffIcons& icons, QObject* parent = nullptr);

  // Around anything that replaces or empties the rows.
  void BeginReplace() { beginResetModel(); }
  void EndReplace();
  void RefreshAll();
  // The comparison's unit changed: the cells and the heads again.
  void UnitChanged();

  void sort(int column, Qt::SortOrder order) override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  TSizingDifference& Difference;
  const TKzAppConfig& Config;
  const TInputObject& Input;
  const TDiffIcons& Icons;
  std::vector<TDiffSortKey> Keys;
};

}  // namespace orvalis
