// The spreadsheet export's positional grid: the height and width of one cell in micrometres.
// Each field's width in the layout, and the record's height, are rounded to whole cells, so a
// fine grid gives narrow columns to reports of many one-letter columns.
#pragma once

namespace orvalis {

struct TExcelGrid {
  int Height = 4800;
  int Width = 16934;
};

// The grid in force; the program sets it from the configuration at start-up.
TExcelGrid& ExcelExportGrid();

// Puts a grid in force for as long as it lives and sets the other one afterwards, whatever
// ends its life (a thrown error included).
class TExcelGridOverride {
 public:
  TExcelGridOverride(TExcelGrid during, TExcelGrid after);
  ~TExcelGridOverride();
  TExcelGridOverride(const TExcelGridOverride&) = delete;
  TExcelGridOverride& operator=(const TExcelGridOverride&) = delete;

 private:
  TExcelGrid After;
};

}  // namespace orvalis
