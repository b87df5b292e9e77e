// What each cell of the Sizing tree shows: captions, texts in the user's number and date
// formats, colours and the highlight rule. Free functions over one directory record, so the
// model, the exports and the tests read the same texts.
#pragma once

#include <QColor>
#include <QString>

#include "engine/DateTime.h"
#include "engine/InputEnums.h"
#include "engine/TextConversions.h"
#include "sizing/TreeSortOrder.h"

namespace orvalis {

class TInputObject;
class TSizingNode;
struct TDirInfo;

QString TreeColumnCaption(TTreeColumn column);
// What a column's figure means where the caption alone does not say it; empty for the others.
QString TreeColumnMeaning(TTreeColumn column);
// "Name" of a column in the layout file (the component name of its column).
QString TreeColumnKey(TTreeColumn column);
bool IsNumericColumn(TTreeColumn column);

// value rounded to decimals places with the locale's thousands separators, right-aligned in
// width characters ("%15.0n" is width 15, no decimals).
QString FormatLocaleNumber(double value, int width, int decimals = 0);
// A size in the display unit as the window shows it (see WindowSize): whole units, two
// decimals under ten of a unit, "<0.01" for less.
QString FormatWindowSizeText(double bytes, TSizeUnit unit, int width);
// The short date-time of the user's locale; empty for "no date".
QString FormatShortDateTime(TDateTime value);
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

struct TCellContext {
  const TInputObject& Input;
  QString UnitText;         // appended to size cells after two blanks
  bool RunWriting = false;  // the run is still writing nodes: sub-directory counts in 8 places
};

// The cell text exactly as written, alignment blanks included.
QString TreeCellText(const TSizingNode& node, TTreeColumn column, const TCellContext& context);

// The value the highlight rule looks at, following ShowAccumulated.
double HighlightValue(const TDirInfo& info, const TInputObject& input);
bool IsHighlighted(const TDirInfo& info, const TInputObject& input);
bool IsCompressedDirectory(const TDirInfo& info);

// Font and background of a cell of a row that is not selected.
QColor TreeCellForeground(const TDirInfo& info, const TInputObject& input);
// Column background of a row that is not selected.
QColor TreeCellBackground(TTreeColumn column, const TInputObject& input);
// Font of a selected row (its background is black).
QColor SelectedCellForeground(const TDirInfo& info, const TInputObject& input);

}  // namespace orvalis
