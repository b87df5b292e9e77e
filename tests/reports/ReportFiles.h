// Reading report outputs back the way a colleague's programs would: PDF text through
// pdftotext, spreadsheet cells out of the .xlsx archive.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace orvalis::test {

// The text of a PDF ("-layout" keeps each printed line on one line).
std::string PdfText(const std::string& file, bool layout = false);
// pdfinfo's "Page size:" line of the first page, as "612 x 792 pts (letter)".
std::string PdfPageSize(const std::string& file);
// The left edge (points) of the first word of a PDF that equals word, or -1.
double PdfWordLeft(const std::string& file, const std::string& word);
// The paper of a PDF's first page and the box around all its words, in points from the top left.
struct TPdfWordBox {
  double PageWidth = 0, PageHeight = 0;
  double Left = -1, Top = -1, Right = -1, Bottom = -1;  // -1: no words
};
TPdfWordBox PdfWordBox(const std::string& file);

struct TSheetCell {
  bool Number = false;
  std::string Text;  // the string, or the number as written
  double Value = 0;
};

// Cells of a worksheet (the first unless told) by row (from 1) and column letter(s).
using TSheet = std::map<int, std::map<std::string, TSheetCell>>;
TSheet ReadXlsx(const std::string& file, int sheetNumber = 1);
// The row whose column A holds text, or 0.
int FindRow(const TSheet& sheet, const std::string& text);

}  // namespace orvalis::test
