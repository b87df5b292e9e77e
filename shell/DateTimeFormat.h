// Date-time values as text by a format string of letter codes: "c" (short date and long time
// of the C library's current locale), yyyy, yy, mmmm, mmm, mm, m, dddd, ddd, dd, d, hh, h,
// nn, n, ss, s, zzz, z, quoted literals; letters are not case-sensitive, and "m" right after
// an hour means minutes. Other characters are copied.
#pragma once

#include <string>
#include <string_view>

#include "engine/DateTime.h"

namespace orvalis {

std::string FormatDateTime(std::string_view format, TDateTime value);

}  // namespace orvalis
