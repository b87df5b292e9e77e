/*
 * Turns a TDateTime into fixed-width text for the database and back, with kNoDate becoming NULL on
 * the way out and standing for unreadable text on the way in.
 */
#include "database/StampText.h"

#include <cstdio>
#include <string>

namespace orvalis {

TDbValue StampValue(TDateTime value) {
  if (value == kNoDate) return std::monostate{};
  const TDateTimeParts p = DecodeDateTime(value);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.Year, p.Month, p.Day, p.Hour, p.Minute,
                p.Second, p.Millisecond);
  return std::string(text);
}

TDateTime StampToDateTime(std::string_view text) {
  const std::string copy(text);
  TDateTimeParts p;
  int consumed = 0;
  if (std::sscanf(copy.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &p.Year, &p.Month, &p.Day, &p.Hour, &p.Minute, &p.Second,
                  &consumed) != 6)
    return kNoDate;
  if (static_cast<size_t>(consumed) < copy.size() && copy[consumed] == '.') {
    // Milliseconds from up to three digits; further digits are below the stored precision.
    int ms = 0, digits = 0;
    // digits counts on past three while ms stops growing: .5 gives 5 and is padded to 500 below,
    // .123456 stays at 123.
    for (size_t i = consumed + 1; i < copy.size() && copy[i] >= '0' && copy[i] <= '9'; ++i, ++digits)
      if (digits < 3) ms = ms * 10 + (copy[i] - '0');
    for (int d = digits; d < 3; ++d) ms *= 10;
    p.Millisecond = ms;
  }
  // Parts that TryEncodeDateTime turns down become kNoDate, not an error.
  return TryEncodeDateTime(p).value_or(kNoDate);
}

}  // namespace orvalis
