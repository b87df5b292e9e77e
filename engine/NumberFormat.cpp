/*
 * Turns numbers and date-times into display text by the C library's current locale. FormatNumber
 * lets printf do the rounding, splits its text at the decimal mark, groups the whole part, and
 * adds sign and padding last.
 */
#include "engine/NumberFormat.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace orvalis {
namespace {

struct TSeparators {
  std::string Thousands;
  std::string Decimal;
};

TSeparators LocaleSeparators() {
  const struct lconv* conv = std::localeconv();
  TSeparators s{conv && conv->thousands_sep ? conv->thousands_sep : "",
                conv && conv->decimal_point ? conv->decimal_point : "."};
  // The C locale has no grouping; users still expect "1,572,864" rather than "1572864".
  if (s.Thousands.empty()) s.Thousands = s.Decimal == "," ? "." : ",";
  if (s.Decimal.empty()) s.Decimal = ".";
  return s;
}

}  // namespace

std::string FormatNumber(double value, int width, int decimals) {
  const TSeparators separators = LocaleSeparators();
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.*f", decimals, std::fabs(value));
  std::string text(digits);
  std::string fraction;
  // The mark printf wrote is the C library's locale's: whatever is not a digit.
  if (const size_t dot = text.find_first_not_of("0123456789"); decimals > 0 && dot != std::string::npos) {
    fraction = separators.Decimal + text.substr(dot + 1);
    text.erase(dot);
  }
  std::string grouped;
  for (size_t i = 0; i < text.size(); ++i) {
    // A separator goes in wherever a multiple of three digits is left: 1572864 gets one before
    // index 1 (six left) and index 4 (three left).
    if (i > 0 && (text.size() - i) % 3 == 0) grouped += separators.Thousands;
    grouped += text[i];
  }
  // A value that rounds to zero loses its sign: with no decimals, -0.4 gives 0 while -0.6 gives
  // -1.
  const bool negative = value < 0 && std::nearbyint(std::fabs(value) * std::pow(10.0, decimals)) != 0;
  std::string result = (negative ? "-" : "") + grouped + fraction;
  // Width is a minimum counted in bytes; longer text is kept whole.
  if (static_cast<int>(result.size()) < width) result.insert(0, static_cast<size_t>(width) - result.size(), ' ');
  return result;
}

std::string ShortDateTimeText(TDateTime value) {
  const struct tm t = ToBrokenDownTime(value);
  char text[64];
  const size_t n = std::strftime(text, sizeof text, "%x %X", &t);
  return std::string(text, n);
}

}  // namespace orvalis
