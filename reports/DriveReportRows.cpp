/*
 * Answers a report's request for one field of one drive, matching field names without regard to
 * case; a row outside the list or an unknown field gives an invalid QVariant.
 */
#include "reports/DriveReportRows.h"

#include "engine/DisplayUnits.h"

namespace orvalis {

QVariant TDriveReportRows::Value(int row, const QString& field) const {
  if (row < 0 || row >= RowCount()) return {};
  const TDriveEntry& d = Drives[static_cast<size_t>(row)];
  const auto is = [&](const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
  if (is("DriveLetter")) return QString::fromStdString(d.MountPoint);
  if (is("DriveType")) {
    const std::string_view type = DriveTypeText(d.Type);
    return QString::fromUtf8(type.data(), static_cast<qsizetype>(type.size()));
  }
  if (is("UNCPath")) return QString::fromStdString(d.Source);
  // The fields above are answered even for a drive without figures; below this point such a drive
  // gives empty cells instead of zeros.
  if (!d.FiguresKnown) return {};
  if (is("BlockSize")) return d.ClusterSize;
  if (is("TotalSize")) return ToDisplayUnit(d.TotalBytes, Unit);
  if (is("UsedSpace")) return ToDisplayUnit(d.UsedBytes, Unit);
  if (is("FreeSpace")) return ToDisplayUnit(d.FreeBytes, Unit);
  return {};
}

}  // namespace orvalis
