/*
 * Serves a flat table to a Qt view while a subclass supplies the rows. The column table fixes the
 * column count, captions and tips, and FirstCheckColumn divides it: data() asks Text() for the
 * columns before it and Checked() for the rest. The name prefix and the span are kept as a pointer
 * and a view, not copied, so the column table has to outlive the model.
 */
#include "sizing/ui/PermissionGridModel.h"

namespace orvalis {

TPermissionGridModel::TPermissionGridModel(const char* namePrefix, std::span<const TColumn> columns,
                                           int firstCheckColumn, QObject* parent)
    : QAbstractTableModel(parent), NamePrefix(namePrefix), Columns(columns), FirstCheckColumn(firstCheckColumn) {}

// Compares whole names, prefix included, so a bare column name is found only when the prefix is
// empty.
int TPermissionGridModel::ColumnNamedIn(const char* namePrefix, std::span<const TColumn> columns, const QString& name) {
  for (size_t c = 0; c < columns.size(); ++c)
    if (name == QLatin1String(namePrefix) + QLatin1String(columns[c].Name)) return static_cast<int>(c);
  return -1;
}

QString TPermissionGridModel::ComponentName(const TColumn& column) const {
  return QLatin1String(NamePrefix) + QLatin1String(column.Name);
}

int TPermissionGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(RowCount());
}

int TPermissionGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(Columns.size());
}

// With FirstCheckColumn 2, columns 0 and 1 answer only DisplayRole and columns from 2 on answer
// only CheckStateRole, so a check cell never carries text.
QVariant TPermissionGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const auto row = static_cast<size_t>(index.row());
  if (index.column() < FirstCheckColumn)
    return role == Qt::DisplayRole ? QVariant(Text(row, index.column())) : QVariant();
  if (role != Qt::CheckStateRole) return {};
  return Checked(row, index.column()) ? Qt::Checked : Qt::Unchecked;
}

QVariant TPermissionGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  const TColumn& c = Columns[static_cast<size_t>(section)];
  switch (role) {
    case Qt::DisplayRole: return QString::fromUtf8(c.Caption);
    case Qt::ToolTipRole: return QString::fromUtf8(c.Tip ? c.Tip : c.Name);
    case ColumnNameRole: return ComponentName(c);
    default: return {};
  }
}

}  // namespace orvalis
