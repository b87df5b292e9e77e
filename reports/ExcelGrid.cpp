/*
 * Keeps one grid for the whole program; an override ends by setting its After grid, not the one it
 * replaced.
 */
#include "reports/ExcelGrid.h"

namespace orvalis {

TExcelGrid& ExcelExportGrid() {
  static TExcelGrid grid;
  return grid;
}

TExcelGridOverride::TExcelGridOverride(TExcelGrid during, TExcelGrid after) : After(after) {
  ExcelExportGrid() = during;
}

TExcelGridOverride::~TExcelGridOverride() { ExcelExportGrid() = After; }

}  // namespace orvalis
