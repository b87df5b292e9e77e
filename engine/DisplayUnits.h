// Sizes converted to the unit the user chose, and durations as the status bar shows them.
#pragma once

#include <string>
#include <string_view>

#include "engine/InputEnums.h"

namespace orvalis {

double ToDisplayUnit(double bytes, TSizeUnit unit);
// The same without rounding, for charts.
double InSizeUnit(double bytes, TSizeUnit unit);
// "Bytes", "KB", "MB" or "GB".
std::string_view SizeUnitName(TSizeUnit unit);

// A size as the window shows it. Whole units as ToDisplayUnit, except under ten of a unit above
// the byte, where a whole number would read 0 or hide most of the value: two decimals there, and
// a size too small even for those is "below 0.01". Files and reports keep ToDisplayUnit.
struct TWindowSize {
  double Value = 0;
  int Decimals = 0;
  bool BelowSmallest = false;  // more than 0, less than 0.005 of the unit
};
TWindowSize WindowSize(double bytes, TSizeUnit unit);
// The same as text: the locale's separators, right-aligned in width ("<0.01" below the smallest).
std::string FormatWindowSize(double bytes, TSizeUnit unit, int width);
std::string FormatDuration(int64_t seconds);

}  // namespace orvalis
