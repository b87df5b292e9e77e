// Numbers and dates as the views show them: thousands separators of the user's locale,
// right-aligned in a field ("%15.0n"), and the locale's short date-time.
#pragma once

#include <string>

#include "engine/DateTime.h"

namespace orvalis {

// The value rounded to decimals places with thousands separators, right-aligned in width.
std::string FormatNumber(double value, int width, int decimals = 0);
// The user's short date and time format.
std::string ShortDateTimeText(TDateTime value);

}  // namespace orvalis
