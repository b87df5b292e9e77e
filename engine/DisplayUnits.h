// Sizes converted to the unit the user chose, and durations as the status bar shows them.
#pragma once

#include <string>

#include "engine/InputEnums.h"

namespace orvalis {

double ToDisplayUnit(double bytes, TSizeUnit unit);
std::string FormatDuration(int64_t seconds);

}  // namespace orvalis
