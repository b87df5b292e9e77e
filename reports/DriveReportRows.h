// The drive report's records: the drives view's list in its order, the figures as numbers in
// the display unit (the unit goes to the header), empty where a drive gave none.
#pragma once

#include <vector>

#include "analysis/DriveList.h"
#include "engine/InputEnums.h"
#include "reports/ReportRowSource.h"

namespace orvalis {

// Fields DriveLetter, DriveType, UNCPath, BlockSize, TotalSize, UsedSpace, FreeSpace.
class TDriveReportRows final : public TReportRowSource {
 public:
  TDriveReportRows(std::vector<TDriveEntry> drives, TSizeUnit unit) : Drives(std::move(drives)), Unit(unit) {}
  int RowCount() const override { return static_cast<int>(Drives.size()); }
  QVariant Value(int row, const QString& field) const override;

 private:
  std::vector<TDriveEntry> Drives;
  TSizeUnit Unit;
};

}  // namespace orvalis
