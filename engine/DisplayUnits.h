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
std::string FormatDuration(int64_t seconds);

}  // namespace orvalis
