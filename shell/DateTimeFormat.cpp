/*
 * Formats a date-time by walking the format once and replacing each run of a code letter. Numbers
 * come from the decoded parts, names and the locale's formats from strftime. The one state kept
 * between runs is afterHour, which decides whether "m" means minutes or month.
 */
#include "shell/DateTimeFormat.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace orvalis {
namespace {

// Names of days and months and the locale's formats come from the C library.
struct tm ToTm(TDateTime value) {
  // Going through Unix time lets localtime_r fill in the weekday, which the day names need.
  const auto seconds = static_cast<time_t>(LocalDateTimeToUnix(value));
  struct tm t {};
  localtime_r(&seconds, &t);
  return t;
}

std::string Strftime(const char* code, const struct tm& t) {
  char text[128];
  const size_t length = std::strftime(text, sizeof text, code, &t);
  // strftime returns 0 when the text does not fit, which gives an empty string.
  return std::string(text, length);
}

std::string Number(int value, int width) {
  char text[16];
  // Pads with zeros but never cuts: 7 at width 2 gives 07, 12 at width 1 stays 12.
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

// Length of the run of letter c (any case) at position i.
size_t RunLength(std::string_view format, size_t i, char c) {
  size_t n = 0;
  while (i + n < format.size() && std::tolower(static_cast<unsigned char>(format[i + n])) == c) ++n;
  return n;
}

}  // namespace

std::string FormatDateTime(std::string_view format, TDateTime value) {
  const TDateTimeParts p = DecodeDateTime(value);
  const struct tm t = ToTm(value);
  std::string out;
  bool afterHour = false;
  for (size_t i = 0; i < format.size();) {
    const char raw = format[i];
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(raw)));
    if (raw == '"' || raw == '\'') {
      const size_t close = format.find(raw, i + 1);
      // Without a closing quote the rest of the format is taken as literal text.
      const size_t end = close == std::string_view::npos ? format.size() : close;
      out += format.substr(i + 1, end - i - 1);
      i = end == format.size() ? end : end + 1;
      continue;
    }
    const size_t n = RunLength(format, i, c);
    switch (c) {
      case 'c':
        out += Strftime("%x", t);
        if (TimeFraction(value) != 0) out += " " + Strftime("%X", t);
        i += 1;
        continue;
      case 'y': out += n >= 3 ? Number(p.Year, 4) : Number(p.Year % 100, 2); break;
      case 'm':
        // The flag outlasts separators and is used up by the first short run: "hh:mm dd.mm" gives
        // minutes, then the month.
        if (afterHour && n <= 2) {
          out += Number(p.Minute, n == 2 ? 2 : 1);
          afterHour = false;
        } else {
          out += n >= 4 ? Strftime("%B", t) : n == 3 ? Strftime("%b", t) : Number(p.Month, n == 2 ? 2 : 1);
        }
        // Longer runs are split: "mmmmm" gives the month's name, then its number.
        i += std::min<size_t>(n, 4);
        continue;
      case 'd':
        out += n >= 4 ? Strftime("%A", t) : n == 3 ? Strftime("%a", t) : Number(p.Day, n == 2 ? 2 : 1);
        i += std::min<size_t>(n, 4);
        continue;
      case 'h':
        out += Number(p.Hour, n >= 2 ? 2 : 1);
        afterHour = true;
        i += std::min<size_t>(n, 2);
        continue;
      case 'n': out += Number(p.Minute, n >= 2 ? 2 : 1); break;
      case 's': out += Number(p.Second, n >= 2 ? 2 : 1); break;
      case 'z': out += n >= 3 ? Number(p.Millisecond, 3) : std::to_string(p.Millisecond); break;
      default:
        out += raw;
        i += 1;
        continue;
    }
    // Reached by y, n, s and z, which use up their whole run however long.
    i += n;
  }
  return out;
}

}  // namespace orvalis
