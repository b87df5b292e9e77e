/*
 * Presents the comparison's category rows to Qt views without holding a copy: each cell is worked
 * out from the comparison object when a view asks for it. The compare field and the unit are read
 * from that object as well, so after changing them the caller must call RefreshAll or UnitChanged
 * for the views to ask again. Replacing the rows has to happen between BeginReplace and
 * EndReplace. The model's own state is the list of sort keys, which outlives a replacement.
 */
#include "compare/ui/DiffListModel.h"

#include <QFont>

#include "compare/SizingDifference.h"
#include "compare/ui/DiffIcons.h"
#include "engine/InputObject.h"
#include "shell/KzAppConfig.h"
#include "sizing/ui/TreeCells.h"

namespace orvalis {

TDiffListModel::TDiffListModel(TSizingDifference& difference, const TKzAppConfig& config, const TInputObject& input,
                               const TDiffIcons& icons, QObject* parent)
    : QAbstractTableModel(parent), Difference(difference), Config(config), Input(input), Icons(icons) {}

void TDiffListModel::EndReplace() {
  // The new rows are sorted before the reset ends, so views first read them in the order the user
  // had chosen.
  if (!Keys.empty()) Difference.SortList(Keys);
  endResetModel();
}

void TDiffListModel::UnitChanged() {
  emit headerDataChanged(Qt::Horizontal, 0, kDiffListColumnCount - 1);
  RefreshAll();
}

void TDiffListModel::RefreshAll() {
  // With no rows the last index would have row -1 and be invalid, so nothing is emitted.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kDiffListColumnCount - 1));
}

void TDiffListModel::sort(int column, Qt::SortOrder order) {
  // Qt passes column -1 for no sorting; the rows then keep their present order.
  if (column < 0 || column >= kDiffListColumnCount) return;
  // A column has at most one key, and the newest goes to the front. Sorting by column 2, then 0,
  // then 2 again leaves the keys 2, 0.
  std::erase_if(Keys, [column](const TDiffSortKey& k) { return k.Column == column; });
  Keys.insert(Keys.begin(), {column, order == Qt::DescendingOrder});
  emit layoutAboutToBeChanged();
  Difference.SortList(Keys);
  emit layoutChanged();
}

int TDiffListModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a flat table have no children.
  return parent.isValid() ? 0 : static_cast<int>(Difference.List().size());
}

int TDiffListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kDiffListColumnCount; }

QVariant TDiffListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const TDirAnalysisDiffInfo& row = Difference.List()[static_cast<size_t>(index.row())];
  const auto column = static_cast<TDiffListColumn>(index.column());
  // The status follows the compared field, so the picture and the colours can change with that
  // field while the row's numbers stay the same.
  const TDiffStatus status = RowStatus(row, Difference.ListField);
  switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(ListCellText(row, column, Difference.Unit));
    case Qt::TextAlignmentRole:
      return column == TDiffListColumn::Catagory ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::DecorationRole: return column == TDiffListColumn::Catagory ? QVariant(Icons.Of(status)) : QVariant();
    // The style depends on the percentage and the size change as well as on the status, so the
    // preference thresholds can alter it.
    case Qt::BackgroundRole: return ToQColor(StyleOfRow(status, row.PercentDiff, row.DiffSize, Config).BackColor);
    case Qt::ForegroundRole: return ToQColor(StyleOfRow(status, row.PercentDiff, row.DiffSize, Config).FontColor);
    case Qt::FontRole: {
      QFont font;
      font.setBold(StyleOfRow(status, row.PercentDiff, row.DiffSize, Config).FontBold);
      return font;
    }
    default: return {};
  }
}

QVariant TDiffListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // In the order of TDiffListColumn, since the section number is both the index here and the value
  // cast to that type below.
  static const char* const kCaptions[kDiffListColumnCount] = {"Catagory",  "% Diff",   "Diff Size",  "Diff Files",
                                                              "Orig Size", "New Size", "Orig Files", "New Files"};
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kDiffListColumnCount)
    return {};
  return QString::fromStdString(
      WithUnit(kCaptions[section], IsSizeColumn(static_cast<TDiffListColumn>(section)), Difference.Unit));
}

}  // namespace orvalis
