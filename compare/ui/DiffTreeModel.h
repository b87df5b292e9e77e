// The comparison tree as Qt's views see it: the core rows of the last comparison, never
// copied, with their texts, status pictures, highlighting and the several-column sort.
#pragma once

#include <QAbstractItemModel>
#include <vector>

#include "compare/DiffDisplay.h"

namespace orvalis {

class TDiffIcons;
class TDiffNode;
class TInputObject;
class TKzAppConfig;
class TSizingDifference;

class TDiffTreeModel final : public QAbstractItemModel {
  Q_OBJECT

 public:
  TDiffTreeModel(TSizingDifference& difference, const TKzAppConfig& config, const TInputObject& input,
                 const TDiffIcons& icons, QObject* parent = nullptr);

  // Around a comparison, which replaces every row.
  void BeginReplace() { beginResetModel(); }
  void EndReplace();
  // "Values:" and "Compare Field:" changed, or the highlighting: every cell again.
  void SetValues(TDiffValues values);
  TDiffValues Values() const { return Shown; }
  void RefreshAll();
  // The comparison's unit changed: the cells and the heads again.
  void UnitChanged();

  // Sort keys, the latest column first; the others keep deciding ties in their order.
  const std::vector<TDiffSortKey>& SortKeys() const { return Keys; }
  void sort(int column, Qt::SortOrder order) override;

  TDiffNode* NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOf(const TDiffNode& node, int column = 0) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  void ApplySort();

  TSizingDifference& Difference;
  const TKzAppConfig& Config;
  const TInputObject& Input;
  const TDiffIcons& Icons;
  TDiffValues Shown = TDiffValues::Diff;
  std::vector<TDiffSortKey> Keys;
};

}  // namespace orvalis
