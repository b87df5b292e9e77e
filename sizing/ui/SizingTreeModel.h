// The Sizing tree as a Qt item model. Each index carries its core node; nothing is copied.
// Rows are announced only for parents the view has asked about, and while a run appends
// nodes the new rows are announced in batches (Sync), never one per node.
#pragma once

#include <QAbstractItemModel>
#include <unordered_map>

#include "sizing/TreeSortOrder.h"

namespace orvalis {

class TInputObject;
class TSizingNode;
class TSizingTree;

class TSizingTreeModel final : public QAbstractItemModel {
  Q_OBJECT

 public:
  // The exact cell text, alignment blanks included (DisplayRole shows it without them).
  static constexpr int CellTextRole = Qt::UserRole + 1;

  TSizingTreeModel(TSizingTree& tree, TTreeSortOrder& sortOrder, const TInputObject& input, QObject* parent = nullptr);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  TSizingNode* NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOf(const TSizingNode* node, int column = 0) const;

  const TSizingTree& Tree() const { return SizingTree; }
  const TTreeSortOrder& SortOrder() const { return Order; }

  // The tree was replaced, cleared or reordered behind the model's back.
  void ResetFromTree();
  // Announces the nodes appended since the last call and repaints the shown figures.
  void Sync();
  // Rewrites every cell (units, names and figures may all have changed).
  void RefreshCells();

  // Orders the core tree by the sort order; expanded and selected rows stay with their nodes.
  void Sort(const TTreeSortOrder& order);
  // Around the session's freeing of a node and its subtree: the row leaves the views.
  void BeginRemove(const TSizingNode& node);
  void EndRemove();
  // Around the session's replacing of the whole tree.
  void BeginReset();
  void EndReset();
  // The title (Name) of a node, then every cell rewritten.
  void SetNodeName(TSizingNode& node, const QString& name);

  void SetUnitText(const QString& text);
  const QString& UnitText() const { return Unit; }
  // While the run writes nodes the sub-directory counts take their short format.
  void SetRunWriting(bool writing);

 private:
  int KnownRows(const TSizingNode* parent) const;
  size_t ActualRows(const TSizingNode* parent) const;
  TSizingNode* ChildAt(const TSizingNode* parent, int row) const;
  void ForgetSubtree(const TSizingNode& node);

  TSizingTree& SizingTree;
  TTreeSortOrder& Order;
  const TInputObject& Input;
  QString Unit;
  bool RunWriting = false;
  // Rows announced to the views, per parent they asked about (nullptr: the top level).
  mutable std::unordered_map<const TSizingNode*, int> Announced;
  // The parent whose row count drops at EndRemove, when the views saw the row that goes.
  const TSizingNode* RemovedFrom = nullptr;
  bool RemovalAnnounced = false;
};

}  // namespace orvalis
