/*
 * Presents an analysis table to Qt views and sorts it in place. The table holds both the rows and
 * the current sort, so data() only has to ask for the cell displayed at a position. SetTable
 * replaces everything under a model reset, while sort and ClearSort keep the same rows and
 * announce a layout change.
 */
#include "analysis/ui/AnalysisListModel.h"

namespace orvalis {

void TAnalysisListModel::SetTable(TAnalysisTable table) {
  beginResetModel();
  // The sort must be read before the assignment below, which overwrites it along with the rows. A
  // list sorted descending on column 2 is sorted descending on column 2 again after the rebuild.
  const int column = Rows.SortColumn();
  const bool descending = Rows.SortDescending();
  Rows = std::move(table);
  // A rebuild keeps the order the user chose.
  if (column != TAnalysisTable::kNoSort) Rows.SortBy(column, descending);
  endResetModel();
}

int TAnalysisListModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a row, and rows have no children. Returning 0 keeps the list flat.
  return parent.isValid() ? 0 : static_cast<int>(Rows.RowCount());
}

int TAnalysisListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(Rows.ColumnCount());
}

QVariant TAnalysisListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // The row is a position in the displayed order, so the lookup follows the current sort.
  const TAnalysisCell& cell = Rows.DisplayedCell(static_cast<size_t>(index.row()), static_cast<size_t>(index.column()));
  switch (role) {
    // Padding is dropped for display, while CellTextRole keeps it. A cell text of "  42" shows as
    // "42".
    case Qt::DisplayRole: return QString::fromStdString(cell.Text).trimmed();
    case CellTextRole: return QString::fromStdString(cell.Text);
    case NumberRole: return cell.Number;
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Rows.Columns()[static_cast<size_t>(index.column())].RightAligned
                                     ? Qt::AlignRight | Qt::AlignVCenter
                                     : Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
  }
}

QVariant TAnalysisListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Checked before the cast to size_t, which would turn a negative section into a huge index.
  // Vertical headers get no text.
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  const TAnalysisColumn& column = Rows.Columns()[static_cast<size_t>(section)];
  if (role == Qt::DisplayRole) return QString::fromStdString(column.Caption);
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(column.RightAligned ? Qt::AlignRight | Qt::AlignVCenter
                                                   : Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

void TAnalysisListModel::sort(int column, Qt::SortOrder order) {
  emit layoutAboutToBeChanged();
  // SortBy takes a descending flag, so Qt::DescendingOrder becomes true and ascending false.
  Rows.SortBy(column, order == Qt::DescendingOrder);
  emit layoutChanged();
}

// Clears the sort in the table, so a following SetTable has no order to carry over.
void TAnalysisListModel::ClearSort() {
  emit layoutAboutToBeChanged();
  Rows.ClearSort();
  emit layoutChanged();
}

}  // namespace orvalis
