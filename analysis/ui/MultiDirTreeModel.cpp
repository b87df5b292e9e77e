/*
 * Adapts a directory tree held elsewhere to Qt's item model, with the root as the single top-level
 * row. Each index carries a pointer to its node, so row, parent and cell text are read straight
 * from the tree. Reload and SortOn both reorder the tree itself by the shared Keys: Reload resets
 * the model, while SortOn keeps the view's persistent indexes alive by remapping them.
 */
#include "analysis/ui/MultiDirTreeModel.h"

#include <algorithm>

#include "engine/NumberFormat.h"

namespace orvalis {
namespace {

QString Figure(double value) { return QString::fromStdString(FormatNumber(value, 15)) + QLatin1Char(' '); }

}  // namespace

TMultiDirTreeModel::TMultiDirTreeModel(TMultiDirTree& tree, QObject* parent) : QAbstractItemModel(parent), Tree(tree) {}

void TMultiDirTreeModel::Reload(bool fullNames, TSizeUnit unit) {
  beginResetModel();
  FullNames = fullNames;
  Unit = unit;
  // FullNames is stored first because Sort takes it, so the order follows the same kind of name
  // that data shows.
  Tree.Sort(Keys, FullNames);
  endResetModel();
}

// The pointer was put there by createIndex and is valid only while the tree keeps the node, so an
// index must not be used once its node is gone.
const TMultiDirNode* TMultiDirTreeModel::NodeOf(const QModelIndex& index) {
  return index.isValid() ? static_cast<const TMultiDirNode*>(index.internalPointer()) : nullptr;
}

void TMultiDirTreeModel::SortOn(TMultiDirColumn column, bool addToKeys) {
  const auto same = [column](const TMultiDirSortKey& k) { return k.Column == column; };
  const auto found = std::find_if(Keys.begin(), Keys.end(), same);
  if (addToKeys) {
    if (found != Keys.end())
      found->Ascending = !found->Ascending;
    else
      Keys.push_back({column, true});
  } else {
    // Only the leading key turns round on a plain click. With Size+ and Files+ as keys, a click on
    // Size leaves Size- alone, but a click on Files leaves Files+ alone, because it was not first.
    const bool ascending = found == Keys.begin() && found != Keys.end() ? !found->Ascending : true;
    Keys = {{column, ascending}};
  }
  emit layoutAboutToBeChanged();
  Tree.Sort(Keys, FullNames);
  // The nodes stay; only their rows change.
  const QModelIndexList before = persistentIndexList();
  // The old indexes can still be resolved after the sort, since they hold node pointers and not
  // positions. Entry for entry, this list must match the old one.
  QModelIndexList after;
  for (const QModelIndex& index : before) {
    const TMultiDirNode* node = NodeOf(index);
    after << createIndex(node->Row(), index.column(), const_cast<TMultiDirNode*>(node));
  }
  changePersistentIndexList(before, after);
  emit layoutChanged();
  // The header texts carry the sort marks, so they change whenever Keys does.
  emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QModelIndex TMultiDirTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column < 0 || column >= columnCount() || row < 0) return {};
  if (!parent.isValid()) {
    const TMultiDirNode* root = Tree.RootNode();
    // The root is a row of its own under the invalid index; its children begin one level deeper.
    return root && row == 0 ? createIndex(0, column, const_cast<TMultiDirNode*>(root)) : QModelIndex();
  }
  const TMultiDirNode* node = NodeOf(parent);
  if (row >= node->ChildCount()) return {};
  return createIndex(row, column, node->Child(row));
}

QModelIndex TMultiDirTreeModel::parent(const QModelIndex& child) const {
  const TMultiDirNode* node = NodeOf(child);
  if (!node || !node->ParentNode()) return {};
  TMultiDirNode* up = node->ParentNode();
  // A parent index is in column 0, matching rowCount, which gives children to that column only.
  return createIndex(up->Row(), 0, up);
}

int TMultiDirTreeModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return Tree.IsEmpty() ? 0 : 1;
  if (parent.column() != 0) return 0;
  return NodeOf(parent)->ChildCount();
}

int TMultiDirTreeModel::columnCount(const QModelIndex&) const { return 4; }

QVariant TMultiDirTreeModel::data(const QModelIndex& index, int role) const {
  const TMultiDirNode* node = NodeOf(index);
  if (!node) return {};
  const TMultiDirInfo& d = node->Data();
  if (role == Qt::TextAlignmentRole)
    return index.column() == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                               : QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role == Qt::ToolTipRole && index.column() == 0) return QString::fromStdString(d.Directory);
  if (role != Qt::DisplayRole) return {};
  // Only the size is in the display unit; counts stay counts.
  switch (static_cast<TMultiDirColumn>(index.column())) {
    case TMultiDirColumn::Directory: return QString::fromStdString(TMultiDirTree::ShownName(d, FullNames));
    case TMultiDirColumn::Size: return Figure(ToDisplayUnit(d.Size, Unit));
    case TMultiDirColumn::Files: return Figure(d.Files);
    case TMultiDirColumn::SubDirectories: return Figure(d.SubDirectories);
  }
  return {};
}

QVariant TMultiDirTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  // The order must match the values of TMultiDirColumn, as sections are compared with them. With
  // Size ascending and then Files descending, the heads read "Size (1+)" and "Files (2-)"; a
  // single key gets no mark.
  static const char* const kHeads[] = {"Directory", "Size", "Files", "Sub-Directories"};
  if (role == Qt::DisplayRole) {
    QString head = QString::fromLatin1(kHeads[section]);
    // The place of the column among the sorted ones, when it is one of several.
    for (size_t i = 0; i < Keys.size() && Keys.size() > 1; ++i)
      if (static_cast<int>(Keys[i].Column) == section)
        head += QStringLiteral(" (%1%2)").arg(i + 1).arg(Keys[i].Ascending ? QStringLiteral("+") : QStringLiteral("-"));
    return head;
  }
  return {};
}

}  // namespace orvalis
