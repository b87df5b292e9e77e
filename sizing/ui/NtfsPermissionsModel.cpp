/*
 * Feeds the access entries of a directory to the shared permission grid. The base class asks for
 * each cell by row and column, and the column number alone decides whether it is a text, a right
 * or an inheritance flag.
 */
#include "sizing/ui/NtfsPermissionsModel.h"

#include <array>

#include "sizing/PermissionRows.h"

namespace orvalis {
namespace {

constexpr const char* kNamePrefix = "dxTreeList_PermissionsColumn_";

// The position in this table is the column number. Columns 2 to 15 must follow the order of
// TNtfsRight and columns 16 to 20 that of TAceFlagColumn, because Checked casts the offset
// straight to those enums.
constexpr std::array<TPermissionGridModel::TColumn, TNtfsPermissionsModel::ColumnCount> kColumns{{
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

TNtfsPermissionsModel::TNtfsPermissionsModel(QObject* parent)
    : TPermissionGridModel(kNamePrefix, kColumns, FirstRightColumn, parent) {}

void TNtfsPermissionsModel::SetEntries(std::vector<TFileAccessStats::TEntry> entries) {
  beginResetModel();
  Rows = std::move(entries);
  endResetModel();
}

int TNtfsPermissionsModel::ColumnNamed(const QString& name) { return ColumnNamedIn(kNamePrefix, kColumns, name); }

// A column other than UserColumn gets the entry type's text.
QString TNtfsPermissionsModel::Text(size_t row, int column) const {
  const auto& [trustee, info] = Rows[row];
  if (column == UserColumn) return QString::fromStdString(trustee);
  const std::string_view text = AceTypeText(info);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Column 4 (ReadData) becomes right 4 - 2 = 2, tested in the access mask; column 17 (ObjInherit)
// becomes flag 17 - 16 = 1, tested in the entry's flags.
bool TNtfsPermissionsModel::Checked(size_t row, int column) const {
  const TFileAccessInfo& info = Rows[row].second;
  return column < FirstFlagColumn ? HasNtfsRight(info.AccessMask, static_cast<TNtfsRight>(column - FirstRightColumn))
                                  : HasAceFlag(info.ACEFlag, static_cast<TAceFlagColumn>(column - FirstFlagColumn));
}

}  // namespace orvalis
