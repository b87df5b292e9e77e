/*
 * Turns a list of stored Sizings into text for a table view. SetSizings replaces the rows as a
 * whole; the view then asks for the counts, headings and cells. Columns are known only by number,
 * so kColumns, the switch in data and its alignment test must keep the same order. Rows stay in
 * the order given, as nothing here sorts them.
 */
#include "database/ui/SizingListModel.h"

#include <array>

#include "engine/TextConversions.h"
#include "shell/DateTimeFormat.h"

namespace orvalis {
namespace {

// "Levels Saved" beside the directory: a Sizing saved down to a level compares as such.
constexpr std::array<const char*, 15> kColumns{
    "Sizing Key",   "Date of Sizing", "Description", "Duration of Sizing", "Directory Sized",
    "Levels Saved", "Total Size",     "Total Files", "Total Directories",  "Block Size",
    "Drive Size",   "Drive Used",     "Drive Free",  "Drive Type",         "Is Novell Share"};

// Reads the bytes as UTF-8; bytes that are not valid UTF-8 show as replacement characters.
QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void TSizingListModel::SetSizings(std::vector<TSizingSummary> sizings) {
  // Rows may change only between these two calls: attached views drop their indexes and selection
  // on the reset, and would otherwise hold rows that are gone.
  beginResetModel();
  Rows = std::move(sizings);
  endResetModel();
}

int TSizingListModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells have no children; giving the full count here would make
  // the table look like an endless tree.
  return parent.isValid() ? 0 : static_cast<int>(Rows.size());
}

int TSizingListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kColumns.size());
}

QVariant TSizingListModel::data(const QModelIndex& index, int role) const {
  // Only the row is checked against the data; a column beyond the last falls through the switch to
  // the empty value.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const TSizingSummary& s = Rows[static_cast<size_t>(index.row())];
  if (role == Qt::TextAlignmentRole)
    return index.column() == 2 || index.column() == 4 || index.column() == 5
               ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
               : QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case 0: return s.Key;
    case 1: return Q(FormatDateTime("c", s.SizingDateTime));
    case 2: return Q(s.Description);
    case 3: return s.Duration;
    case 4: return Q(s.SizedDirectory);
    case 5: return Q(SavedLevelsText(s.SavedLevels));
    // Format 'f' with no decimals gives plain digits: 1500000 shows as "1500000", not "1.5e+06". A
    // double is exact for whole numbers up to 2^53, so larger totals can show rounded.
    case 6: return QString::number(static_cast<double>(s.TotalSize), 'f', 0);
    case 7: return QString::number(static_cast<double>(s.TotalFiles), 'f', 0);
    case 8: return QString::number(static_cast<double>(s.TotalDirs), 'f', 0);
    case 9: return s.BlockSize;
    case 10: return QString::number(s.DriveSize, 'f', 0);
    case 11: return QString::number(s.DriveUsed, 'f', 0);
    case 12: return QString::number(s.DriveFree, 'f', 0);
    case 13: return s.DriveType;
    case 14: return Q(BoolToText(s.IsNovellShare));
  }
  return {};
}

QVariant TSizingListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Row headings and other roles go to the base class, which numbers the rows from 1.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= static_cast<int>(kColumns.size()))
    return QAbstractTableModel::headerData(section, orientation, role);
  return QString::fromLatin1(kColumns[static_cast<size_t>(section)]);
}

}  // namespace orvalis
