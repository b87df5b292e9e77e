/*
 * Shows a shared, read-only set of chart rows as a Qt table. The columns are fixed at construction
 * from the chart mode, while the rows arrive later through SetRows and can be replaced as a whole.
 * data turns a cell into a row number and a field name and asks the row source, so text, raw value
 * and the look of missing rows come from the same record.
 */
#include "analysis/ui/MultiChartGridModel.h"

#include <QBrush>
#include <QFont>
#include <QLocale>

#include "reports/ReportValues.h"

namespace orvalis {

// A temporary row source without figures is enough here, since the field names depend on the mode
// alone; the headers therefore exist before the first SetRows.
TMultiChartGridModel::TMultiChartGridModel(TMultiChartMode mode, QObject* parent)
    : QAbstractTableModel(parent), Fields(TMultiChartRows(nullptr, mode).Fields()) {}

void TMultiChartGridModel::SetRows(std::shared_ptr<const TMultiChartRows> rows) {
  beginResetModel();
  Source = std::move(rows);
  endResetModel();
}

int TMultiChartGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !Source ? 0 : Source->RowCount();
}

int TMultiChartGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(Fields.size());
}

QVariant TMultiChartGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !Source) return {};
  const QString& field = Fields[index.column()];
  const bool missing = Source->IsMissing(index.row());
  switch (role) {
    case Qt::DisplayRole: {
      const QVariant value = Source->Value(index.row(), field);
      // Only values held as double get the number pattern; other types are passed with an empty
      // one. EditRole below hands out the value unformatted.
      return value.typeId() == QMetaType::Double ? PrintedText(value, QStringLiteral("#,##0")) : PrintedText(value, {});
    }
    case Qt::EditRole: return Source->Value(index.row(), field);
    case Qt::TextAlignmentRole:
      return index.column() == 0 || index.column() == Fields.size() - 1 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                                        : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ForegroundRole: return missing ? QVariant(QBrush(Qt::gray)) : QVariant();
    case Qt::FontRole: {
      if (!missing) return {};
      QFont font;
      font.setItalic(true);
      return font;
    }
    default: return {};
  }
}

QVariant TMultiChartGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= Fields.size()) return {};
  return Fields[section];
}

}  // namespace orvalis
