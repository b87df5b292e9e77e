/*
 * Feeds NetWare trustee lines to the shared permission grid: SetLines parses each text line into a
 * row, and the base class asks for text and check marks by row and column.
 */
#include "sizing/ui/NovellRightsModel.h"

#include <array>

namespace orvalis {
namespace {

constexpr const char* kNamePrefix = "dxTreeList_NovellRightsColumn_";

// The order must match the order of Rights in a parsed line.
constexpr std::array<TPermissionGridModel::TColumn, TNovellRightsModel::ColumnCount> kColumns{{
    {"Trustee", "Trustee", nullptr},
    {"Supervisor", "S", nullptr},
    {"Read", "R", nullptr},
    {"Write", "W", nullptr},
    {"Erase", "E", nullptr},
    {"Create", "C", nullptr},
    {"Modify", "M", nullptr},
    {"FileScan", "F", nullptr},
    {"AccessControl", "A", nullptr},
}};

}  // namespace

TNovellRightsModel::TNovellRightsModel(QObject* parent) : TPermissionGridModel(kNamePrefix, kColumns, 1, parent) {}

void TNovellRightsModel::SetLines(const std::vector<std::string>& lines) {
  beginResetModel();
  Rows.clear();
  for (const std::string& line : lines) Rows.push_back(ParseNovellRightsLine(line));
  endResetModel();
}

int TNovellRightsModel::ColumnNamed(const QString& name) { return ColumnNamedIn(kNamePrefix, kColumns, name); }

QString TNovellRightsModel::Text(size_t row, int) const { return QString::fromStdString(Rows[row].Trustee); }

// Column 0 is the trustee, so column 1 (Supervisor) reads Rights[0] and column 8 (AccessControl)
// reads Rights[7].
bool TNovellRightsModel::Checked(size_t row, int column) const {
  return Rows[row].Rights[static_cast<size_t>(column - 1)];
}

}  // namespace orvalis
