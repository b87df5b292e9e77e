#include "sizing/ui/NtfsPermissionsModel.h"

#include <array>

#include "sizing/PermissionRows.h"

namespace orvalis {
namespace {

struct TColumnInfo {
  const char* Name;  // after "dxTreeList_PermissionsColumn_"
  const char* Caption;
  const char* Tip;  // the captions repeat letters; the tip says which right is meant
};

constexpr std::array<TColumnInfo, TNtfsPermissionsModel::ColumnCount> kColumns{{
    {"User", "User/Group", "The user or group the entry speaks for"},
    {"Type", "Type", "Whether the entry allows or denies the rights"},
    {"ReadAttr", "A", "Read attributes"},
    {"ReadExtAttr", "E", "Read extended attributes"},
    {"ReadData", "D", "Read data"},
    {"WriteAttr", "A", "Write attributes"},
    {"WriteExtAttr", "E", "Write extended attributes"},
    {"WriteData", "D", "Write data"},
    {"Execute", "X", "Execute"},
    {"AppendData", "Ap", "Append data"},
    {"Delete", "D", "Delete"},
    {"DeleteChild", "C", "Delete child"},
    {"FullControl", "F", "Full control"},
    {"OwnerShip", "O", "Take ownership"},
    {"ReadPerm", "R", "Read permissions"},
    {"ChangePerm", "C", "Change permissions"},
    {"Container", "C", "Container inherit"},
    {"ObjInherit", "O", "Object inherit"},
    {"InheritOnly", "I", "Inherit only"},
    {"NoPropagate", "P", "No propagate"},
    {"Inherited", "N", "Inherited"},
}};

}  // namespace

TNtfsPermissionsModel::TNtfsPermissionsModel(QObject* parent) : QAbstractTableModel(parent) {}

void TNtfsPermissionsModel::SetEntries(std::vector<TFileAccessStats::TEntry> entries) {
  beginResetModel();
  Rows = std::move(entries);
  endResetModel();
}

int TNtfsPermissionsModel::ColumnNamed(const QString& name) {
  for (size_t c = 0; c < kColumns.size(); ++c)
    if (name == QStringLiteral("dxTreeList_PermissionsColumn_") + QLatin1String(kColumns[c].Name))
      return static_cast<int>(c);
  return -1;
}

int TNtfsPermissionsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(Rows.size());
}

int TNtfsPermissionsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TNtfsPermissionsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const auto& [trustee, info] = Rows[static_cast<size_t>(index.row())];
  const int column = index.column();
  if (column == UserColumn) return role == Qt::DisplayRole ? QVariant(QString::fromStdString(trustee)) : QVariant();
  if (column == TypeColumn) {
    if (role != Qt::DisplayRole) return {};
    const std::string_view text = AceTypeText(info);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  }
  if (role != Qt::CheckStateRole) return {};
  const bool checked = column < FirstFlagColumn
                           ? HasNtfsRight(info.AccessMask, static_cast<TNtfsRight>(column - FirstRightColumn))
                           : HasAceFlag(info.ACEFlag, static_cast<TAceFlagColumn>(column - FirstFlagColumn));
  return checked ? Qt::Checked : Qt::Unchecked;
}

QVariant TNtfsPermissionsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
  const TColumnInfo& c = kColumns[static_cast<size_t>(section)];
  switch (role) {
    case Qt::DisplayRole: return QString::fromUtf8(c.Caption);
    case Qt::ToolTipRole: return QString::fromUtf8(c.Tip);
    case ColumnNameRole: return QStringLiteral("dxTreeList_PermissionsColumn_") + QLatin1String(c.Name);
    default: return {};
  }
}

}  // namespace orvalis
