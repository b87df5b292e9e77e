/*
 * Turns trustee lines into a grid of one text column and a check column per right. SetLines parses
 * each line once through ParseNovellRightsLine, and data then reads only the parsed rows. The
 * column table supplies captions, tooltips and component names, and ColumnNamed searches the same
 * table.
 */
#include "sizing/ui/NovellRightsModel.h"

#include <array>

namespace orvalis {
namespace {

// Name is only the tail of the component name; headerData and ColumnNamed both put the same prefix
// in front of it.
struct TColumnInfo {
  const char* Name;  // after "dxTreeList_NovellRightsColumn_"
  const char* Caption;
};

// The position is the column number. After the trustee the order must be that of the Rights array,
// because data reads right column - 1.
constexpr std::array<TColumnInfo, TNovellRightsModel::ColumnCount> kColumns{{{"Trustee", "Trustee"},
                                                                             {"Supervisor", "S"},
                                                                             {"Read", "R"},
                                                                             {"Write", "W"},
                                                                             {"Erase", "E"},
                                                                             {"Create", "C"},
                                                                             {"Modify", "M"},
                                                                             {"FileScan", "F"},
                                                                             {"AccessControl", "A"}}};

}  // namespace

TNovellRightsModel::TNovellRightsModel(QObject* parent) : QAbstractTableModel(parent) {}

void TNovellRightsModel::SetLines(const std::vector<std::string>& lines) {
  beginResetModel();
  Rows.clear();
  for (const std::string& line : lines) Rows.push_back(ParseNovellRightsLine(line));
  endResetModel();
}

// Needs the full name with its prefix, matched with regard to case; an unknown name gives -1.
int TNovellRightsModel::ColumnNamed(const QString& name) {
  for (size_t c = 0; c < kColumns.size(); ++c)
    if (name == QStringLiteral("dxTreeList_NovellRightsColumn_") + QLatin1String(kColumns[c].Name))
      return static_cast<int>(c);
  return -1;
}

int TNovellRightsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(Rows.size());
}

int TNovellRightsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TNovellRightsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const TNovellRightsLine& row = Rows[static_cast<size_t>(index.row())];
  if (index.column() == 0) return role == Qt::DisplayRole ? QVariant(QString::fromStdString(row.Trustee)) : QVariant();
  // The right columns answer for the check state alone, so they show a box without text.
  if (role != Qt::CheckStateRole) return {};
  // Column 3, "Write", reads Rights[2], as column 0 is the trustee.
  return row.Rights[static_cast<size_t>(index.column() - 1)] ? Qt::Checked : Qt::Unchecked;
}

QVariant TNovellRightsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
  const TColumnInfo& c = kColumns[static_cast<size_t>(section)];
  switch (role) {
    case Qt::DisplayRole: return QString::fromUtf8(c.Caption);
    // The captions of the rights are single letters, so the tooltip spells the right out.
    case Qt::ToolTipRole: return QString::fromUtf8(c.Name);
    case ColumnNameRole: return QStringLiteral("dxTreeList_NovellRightsColumn_") + QLatin1String(c.Name);
    default: return {};
  }
}

}  // namespace orvalis
