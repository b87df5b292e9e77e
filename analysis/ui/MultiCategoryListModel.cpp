/*
 * Presents a list of analysis categories as a flat three-column table for a Qt view. SetCategories
 * replaces the whole list and the size unit inside one model reset, and the other methods only
 * read what it stored. data finds its record through CategoryAt, so one range check guards each
 * cell.
 */
#include "analysis/ui/MultiCategoryListModel.h"

#include "engine/NumberFormat.h"

namespace orvalis {

void TMultiCategoryListModel::SetCategories(std::vector<TMultiDirAnalysisInfo> categories, TSizeUnit unit) {
  beginResetModel();
  Categories = std::move(categories);
  Unit = unit;
  endResetModel();
}

// The pointer aims into Categories, so the next SetCategories makes it stale. A row outside the
// list, such as the -1 of an invalid index, gives null.
const TMultiDirAnalysisInfo* TMultiCategoryListModel::CategoryAt(int row) const {
  return row >= 0 && row < rowCount() ? &Categories[static_cast<size_t>(row)] : nullptr;
}

int TMultiCategoryListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(Categories.size());
}

int TMultiCategoryListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant TMultiCategoryListModel::data(const QModelIndex& index, int role) const {
  const TMultiDirAnalysisInfo* c = CategoryAt(index.row());
  if (!c || !index.isValid()) return {};
  if (role == Qt::TextAlignmentRole)
    return index.column() == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                               : QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case 0: return QString::fromStdString(c->Category);
    // Only this column is converted to Unit; the file count goes out as it is.
    case 1: return QString::fromStdString(FormatNumber(ToDisplayUnit(c->TotalSize, Unit), 15)) + QLatin1Char(' ');
    case 2: return QString::fromStdString(FormatNumber(c->TotalFiles, 15)) + QLatin1Char(' ');
    default: return {};
  }
}

QVariant TMultiCategoryListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const kHeads[] = {"Catagory", "Size", "Files"};
  return section >= 0 && section < 3 ? QVariant(QString::fromLatin1(kHeads[section])) : QVariant();
}

}  // namespace orvalis
