/*
 * Puts the nodes of a comparison tree before Qt's item views without copying them: each index
 * carries a pointer to its node, and text, picture and colours are worked out when a view asks.
 * The nodes must stay alive while indexes point at them, so work that replaces them has to run
 * between BeginReplace and EndReplace. Sorting reorders the nodes through Difference and then
 * gives the views new indexes for the ones they hold. Changes of unit, values or colours only make
 * the views ask again.
 */
#include "compare/ui/DiffTreeModel.h"

#include <QFont>

#include "compare/SizingDifference.h"
#include "compare/ui/DiffIcons.h"
#include "engine/InputObject.h"
#include "shell/KzAppConfig.h"
#include "sizing/ui/TreeCells.h"

namespace orvalis {

TDiffTreeModel::TDiffTreeModel(TSizingDifference& difference, const TKzAppConfig& config, const TInputObject& input,
                               const TDiffIcons& icons, QObject* parent)
    : QAbstractItemModel(parent), Difference(difference), Config(config), Input(input), Icons(icons) {}

void TDiffTreeModel::EndReplace() {
  // The remembered keys are applied before the reset ends, so the views first read the new rows
  // already sorted. With no keys the rows keep the order they came in.
  if (!Keys.empty()) Difference.SortTree(Keys, Input.ShowFullDirName);
  endResetModel();
}

void TDiffTreeModel::SetValues(TDiffValues values) {
  Shown = values;
  RefreshAll();
}

void TDiffTreeModel::RefreshAll() {
  if (Difference.Tree().Empty()) return;
  // Rows at every level: the views ask for every cell again.
  emit layoutAboutToBeChanged();
  emit layoutChanged();
}

void TDiffTreeModel::UnitChanged() {
  emit headerDataChanged(Qt::Horizontal, 0, kDiffTreeColumnCount - 1);
  RefreshAll();
}

void TDiffTreeModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= kDiffTreeColumnCount) return;
  // The column loses its older entry before it goes to the front, so it appears once at most. With
  // keys on columns 2 and 1, sorting by 1 gives 1, 2.
  std::erase_if(Keys, [column](const TDiffSortKey& k) { return k.Column == column; });
  Keys.insert(Keys.begin(), {column, order == Qt::DescendingOrder});
  ApplySort();
}

void TDiffTreeModel::ApplySort() {
  emit layoutAboutToBeChanged();
  const QModelIndexList before = persistentIndexList();
  // Rows are about to change places, so the nodes behind the persistent indexes are noted first
  // and each index is rebuilt from its node's new Row(). This keeps selection and expanded
  // branches on the same directories.
  std::vector<TDiffNode*> nodes;
  nodes.reserve(static_cast<size_t>(before.size()));
  for (const QModelIndex& i : before) nodes.push_back(NodeOf(i));
  Difference.SortTree(Keys, Input.ShowFullDirName);
  QModelIndexList after;
  for (qsizetype i = 0; i < before.size(); ++i)
    after << (nodes[static_cast<size_t>(i)] ? IndexOf(*nodes[static_cast<size_t>(i)], before[i].column())
                                            : QModelIndex());
  changePersistentIndexList(before, after);
  emit layoutChanged();
}

TDiffNode* TDiffTreeModel::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<TDiffNode*>(index.internalPointer()) : nullptr;
}

QModelIndex TDiffTreeModel::IndexOf(const TDiffNode& node, int column) const {
  return createIndex(node.Row(), column, const_cast<TDiffNode*>(&node));
}

QModelIndex TDiffTreeModel::index(int row, int column, const QModelIndex& parent) const {
  // The row is checked here because it goes on to Child or TopLevel as an unsigned number.
  if (row < 0 || column < 0 || column >= kDiffTreeColumnCount || row >= rowCount(parent)) return {};
  const TDiffNode* up = NodeOf(parent);
  TDiffNode& node = up ? up->Child(static_cast<size_t>(row)) : Difference.Tree().TopLevel(static_cast<size_t>(row));
  return createIndex(row, column, &node);
}

QModelIndex TDiffTreeModel::parent(const QModelIndex& child) const {
  const TDiffNode* node = NodeOf(child);
  if (!node || !node->Parent()) return {};
  return IndexOf(*node->Parent());
}

int TDiffTreeModel::rowCount(const QModelIndex& parent) const {
  // Children hang on column 0 alone, as is usual in Qt trees; the invalid index that stands for
  // the root has column -1 and passes.
  if (parent.column() > 0) return 0;
  const TDiffNode* node = NodeOf(parent);
  return static_cast<int>(node ? node->ChildCount() : Difference.Tree().TopLevelCount());
}

int TDiffTreeModel::columnCount(const QModelIndex&) const { return kDiffTreeColumnCount; }

QVariant TDiffTreeModel::data(const QModelIndex& index, int role) const {
  const TDiffNode* node = NodeOf(index);
  if (!node) return {};
  const TDirDiffInfo& row = node->Data();
  const auto column = static_cast<TDiffTreeColumn>(index.column());
  const TDiffStatus status = RowStatus(row, Difference.TreeField);
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(TreeCellText(row, column, Shown, Difference.Unit, Input.ShowFullDirName));
    case Qt::TextAlignmentRole:
      return column == TDiffTreeColumn::Directory ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::DecorationRole: return column == TDiffTreeColumn::Directory ? QVariant(Icons.Of(status)) : QVariant();
    // Config is read at each request, so changed highlighting shows as soon as RefreshAll makes
    // the views ask again.
    case Qt::BackgroundRole: return ToQColor(StyleOfRow(status, row.PercentDiff, row.DiffSize, Config).BackColor);
    case Qt::ForegroundRole: return ToQColor(StyleOfRow(status, row.PercentDiff, row.DiffSize, Config).FontColor);
    case Qt::FontRole: {
      QFont font;
      font.setBold(
          StyleOfRow(status, row.PercentDiff, row.DiffSize, Config).FontBold);  // off again for rows that are not bold
      return font;
    }
    default: return {};
  }
}

QVariant TDiffTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  static const char* const kCaptions[kDiffTreeColumnCount] = {
      "Directory", "% Diff", "Size", "Files", "Sub-Directories", "Compressed. Size", "Actual Size"};
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kDiffTreeColumnCount)
    return {};
  return QString::fromStdString(
      WithUnit(kCaptions[section], IsSizeColumn(static_cast<TDiffTreeColumn>(section)), Difference.Unit));
}

}  // namespace orvalis
