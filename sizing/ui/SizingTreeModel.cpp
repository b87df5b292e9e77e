/*
 * Maps the core tree onto Qt indexes whose internal pointer is the node itself, so an index is
 * good only while its node lives. Announced holds the row count the views were told for each
 * parent, and rowCount and index answer from it, not from the tree, which may already have grown.
 * Sync closes that gap. Removal and replacement of nodes go through the Begin and End pairs, with
 * the change to the tree made between the two calls.
 */
#include "sizing/ui/SizingTreeModel.h"

#include <vector>

#include "engine/InputObject.h"
#include "engine/SizingNode.h"
#include "sizing/SizingTree.h"
#include "sizing/ui/TreeCells.h"

namespace orvalis {

// The tree, the sort order and the input are held by reference and must outlive the model. The
// unit text is taken once here; a later change arrives only through SetUnitText.
TSizingTreeModel::TSizingTreeModel(TSizingTree& tree, TTreeSortOrder& sortOrder, const TInputObject& input,
                                   QObject* parent)
    : QAbstractItemModel(parent),
      SizingTree(tree),
      Order(sortOrder),
      Input(input),
      Unit(QString::fromStdString(input.UnitSuffix(false))) {}

size_t TSizingTreeModel::ActualRows(const TSizingNode* parent) const {
  return parent ? parent->ChildCount() : SizingTree.TopLevelCount();
}

// The first question about a parent records its current count, and later calls repeat that number
// even if the tree has grown. A parent first asked about with 3 children stays at 3 until Sync, a
// removal or a reset changes the entry.
int TSizingTreeModel::KnownRows(const TSizingNode* parent) const {
  const auto it = Announced.find(parent);
  if (it != Announced.end()) return it->second;
  const int rows = static_cast<int>(ActualRows(parent));
  Announced.emplace(parent, rows);
  return rows;
}

// Checks against the real count, not the announced one, so a row the tree does not hold gives null
// instead of an access out of range.
TSizingNode* TSizingTreeModel::ChildAt(const TSizingNode* parent, int row) const {
  if (row < 0 || static_cast<size_t>(row) >= ActualRows(parent)) return nullptr;
  return parent ? &parent->Child(static_cast<size_t>(row)) : &SizingTree.TopLevel(static_cast<size_t>(row));
}

TSizingNode* TSizingTreeModel::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<TSizingNode*>(index.internalPointer()) : nullptr;
}

// The row is read from the node's present position, so the result differs before and after a sort.
// A null node gives the invalid index, which Qt takes as the top level.
QModelIndex TSizingTreeModel::IndexOf(const TSizingNode* node, int column) const {
  if (!node) return {};
  return createIndex(static_cast<int>(node->Index()), column, const_cast<TSizingNode*>(node));
}

QModelIndex TSizingTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column < 0 || column >= kTreeColumnCount) return {};
  const TSizingNode* parentNode = NodeOf(parent);
  // Rows that were appended but not yet announced get no index, since the views must not meet a
  // row before its insertion signal. A negative row passes here and is refused by ChildAt.
  if (row >= KnownRows(parentNode)) return {};
  TSizingNode* node = ChildAt(parentNode, row);
  return node ? createIndex(row, column, node) : QModelIndex();
}

QModelIndex TSizingTreeModel::parent(const QModelIndex& child) const {
  const TSizingNode* node = NodeOf(child);
  return node ? IndexOf(node->Parent()) : QModelIndex();
}

int TSizingTreeModel::rowCount(const QModelIndex& parent) const {
  // By Qt's convention only the cells of column 0 have children.
  if (parent.isValid() && parent.column() != 0) return 0;
  return KnownRows(NodeOf(parent));
}

int TSizingTreeModel::columnCount(const QModelIndex&) const { return kTreeColumnCount; }

bool TSizingTreeModel::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

QVariant TSizingTreeModel::data(const QModelIndex& index, int role) const {
  const TSizingNode* node = NodeOf(index);
  if (!node) return {};
  const auto column = static_cast<TTreeColumn>(index.column());
  switch (role) {
    case Qt::DisplayRole:
    case CellTextRole: {
      const QString text = TreeCellText(*node, column, TCellContext{Input, Unit, RunWriting});
      return role == CellTextRole ? text : text.trimmed();
    }
    case Qt::ToolTipRole:
      return column == TTreeColumn::DirName ? QVariant(QString::fromStdString(node->Name())) : QVariant();
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(IsNumericColumn(column) ? Qt::AlignRight | Qt::AlignVCenter
                                                                       : Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::ForegroundRole: return TreeCellForeground(node->Data(), Input);
    case Qt::BackgroundRole: return TreeCellBackground(column, Input);
    default: return {};
  }
}

QVariant TSizingTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kTreeColumnCount) return {};
  const auto column = static_cast<TTreeColumn>(section);
  if (role == Qt::DisplayRole) return TreeColumnCaption(column);
  if (role == Qt::ToolTipRole) {
    QString meaning = TreeColumnMeaning(column);
    if (!meaning.isEmpty()) meaning += QLatin1Char('\n');
    const auto& sorted = Order.SortedColumns();
    for (size_t i = 0; i < sorted.size(); ++i)
      if (sorted[i].Column == column)
        return meaning +
               QStringLiteral("Sort key %1, %2 (Shift+click adds a key)")
                   .arg(i + 1)
                   .arg(sorted[i].Mark == TSortMark::Up ? QStringLiteral("descending") : QStringLiteral("ascending"));
    return meaning + QStringLiteral("Click to sort; Shift+click adds a sort key");
  }
  return {};
}

void TSizingTreeModel::ResetFromTree() {
  BeginReset();
  EndReset();
}

// Appended nodes are expected at the end of their parent. With 3 rows known and 5 present, rows 3
// to 4 are announced. Parents the views never asked about are skipped, as their first rowCount
// will pick up the full count.
void TSizingTreeModel::Sync() {
  // Insertion signals make views ask about new parents, which grows the map: walk a copy.
  std::vector<const TSizingNode*> parents;
  parents.reserve(Announced.size());
  for (const auto& [parentNode, rows] : Announced) parents.push_back(parentNode);
  for (const TSizingNode* parentNode : parents) {
    const int known = Announced[parentNode];
    const int actual = static_cast<int>(ActualRows(parentNode));
    if (actual <= known) continue;
    beginInsertRows(IndexOf(parentNode), known, actual - 1);
    // The count changes between the two signals, so rowCount gives the old number while the
    // insertion is being prepared and the new one when it is finished.
    Announced[parentNode] = actual;
    endInsertRows();
  }
  RefreshCells();
}

// A dataChanged signal covers cells under a single parent, so each announced parent gets its own.
// Parents with no rows have no bottom right corner to name and are passed over.
void TSizingTreeModel::RefreshCells() {
  for (const auto& [parentNode, rows] : Announced) {
    if (rows == 0) continue;
    const QModelIndex parentIndex = IndexOf(parentNode);
    emit dataChanged(index(0, 0, parentIndex), index(rows - 1, kTreeColumnCount - 1, parentIndex));
  }
}

void TSizingTreeModel::Sort(const TTreeSortOrder& order) {
  // Order is a reference, so this also overwrites the sort order object that was handed to the
  // constructor.
  Order = order;
  emit headerDataChanged(Qt::Horizontal, 0, kTreeColumnCount - 1);
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList before = persistentIndexList();
  // Nodes are noted before the sort because a persistent index stores a row number, which the sort
  // makes stale. Afterwards IndexOf finds each node's new row, and both lists keep the same order
  // so that changePersistentIndexList can pair them.
  std::vector<std::pair<const TSizingNode*, int>> nodes;
  nodes.reserve(static_cast<size_t>(before.size()));
  for (const QModelIndex& i : before) nodes.emplace_back(NodeOf(i), i.column());
  SizingTree.Sort(Order, Input);
  QModelIndexList after;
  after.reserve(before.size());
  for (const auto& [node, column] : nodes) after.push_back(IndexOf(node, column));
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Drops the entries of a subtree that is about to be freed. Left behind, their keys would dangle,
// and a new node at the same address would inherit the old row count.
void TSizingTreeModel::ForgetSubtree(const TSizingNode& node) {
  std::vector<const TSizingNode*> stack{&node};
  while (!stack.empty()) {
    const TSizingNode* n = stack.back();
    stack.pop_back();
    if (Announced.erase(n) == 0) continue;  // never opened: nothing below it was announced either
    for (const auto& child : n->Children()) stack.push_back(child.get());
  }
}

// Must run while the node is still linked into the tree, since both its parent and its row are
// read from it.
void TSizingTreeModel::BeginRemove(const TSizingNode& node) {
  RemovedFrom = node.Parent();
  const auto it = Announced.find(RemovedFrom);
  const int row = static_cast<int>(node.Index());
  // The views never saw a row past the ones announced.
  RemovalAnnounced = it != Announced.end() && row < it->second;
  if (RemovalAnnounced) beginRemoveRows(IndexOf(RemovedFrom), row, row);
  // Comes after the signal, because a view that calls rowCount while handling it could record the
  // subtree again.
  ForgetSubtree(node);
}

// The node is gone by now, so the work rests on what BeginRemove stored. The count drops before
// endRemoveRows so that views reading it there see the new number.
void TSizingTreeModel::EndRemove() {
  if (RemovalAnnounced) {
    --Announced[RemovedFrom];
    endRemoveRows();
  }
  RemovalAnnounced = false;
  RemovedFrom = nullptr;
  RefreshCells();
}

// Forgetting all counts makes the views' questions after EndReset record the new tree from
// scratch, and no key to an old node survives.
void TSizingTreeModel::BeginReset() {
  beginResetModel();
  Announced.clear();
}

void TSizingTreeModel::EndReset() { endResetModel(); }

void TSizingTreeModel::SetNodeName(TSizingNode& node, const QString& name) {
  node.SetTitle(name.toStdString());
  RefreshCells();
}

void TSizingTreeModel::SetUnitText(const QString& text) {
  Unit = text;
  RefreshCells();
}

void TSizingTreeModel::SetRunWriting(bool writing) {
  if (RunWriting == writing) return;
  RunWriting = writing;
  RefreshCells();
}

}  // namespace orvalis
