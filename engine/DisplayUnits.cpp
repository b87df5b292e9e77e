/*
 * Converts byte counts to the chosen unit, in steps of 1024, and turns sizes and durations into
 * display text. WindowSize chooses between the rounded and the exact conversion and sets the
 * decimals; FormatWindowSize turns its answer into padded text. No state is kept between calls.
 */
#include "engine/DisplayUnits.h"

#include <cmath>

#include "engine/NumberFormat.h"

namespace orvalis {

double ToDisplayUnit(double bytes, TSizeUnit unit) {
  // nearbyint rounds ties to even in the default rounding mode.
  switch (unit) {
    case TSizeUnit::MB: return std::nearbyint(bytes / 1048576.0);
    case TSizeUnit::KB: return std::nearbyint(bytes / 1024.0);
    case TSizeUnit::GB: return std::nearbyint(bytes / 1073741824.0);
    case TSizeUnit::Bytes: break;
  }
  return bytes;
}

double InSizeUnit(double bytes, TSizeUnit unit) {
  switch (unit) {
    case TSizeUnit::MB: return bytes / 1048576.0;
    case TSizeUnit::KB: return bytes / 1024.0;
    case TSizeUnit::GB: return bytes / 1073741824.0;
    case TSizeUnit::Bytes: break;
  }
  return bytes;
}

std::string_view SizeUnitName(TSizeUnit unit) {
  switch (unit) {
    case TSizeUnit::MB: return "MB";
    case TSizeUnit::KB: return "KB";
    case TSizeUnit::GB: return "GB";
    case TSizeUnit::Bytes: break;
  }
  return "Bytes";
}

TWindowSize WindowSize(double bytes, TSizeUnit unit) {
  if (unit == TSizeUnit::Bytes) return {bytes, 0, false};
  const double value = InSizeUnit(bytes, unit);
  const double magnitude = std::fabs(value);
  // In KB, 20480 bytes gives 20 without decimals and 1536 bytes gives 1.50. Five bytes are about
  // 0.0049, which two decimals would show as 0.00, so the result is flagged instead.
  if (magnitude >= 10 || value == 0) return {ToDisplayUnit(bytes, unit), 0, false};
  return {value, 2, magnitude < 0.005};
}

std::string FormatWindowSize(double bytes, TSizeUnit unit, int width) {
  const TWindowSize shown = WindowSize(bytes, unit);
  if (!shown.BelowSmallest) return FormatNumber(shown.Value, width, shown.Decimals);
  // The number is formatted with width 0 because the sign and "<" go in front of it; the padding
  // follows once the whole text is known.
  std::string text = (shown.Value < 0 ? "-<" : "<") + FormatNumber(0.01, 0, 2);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

std::string FormatDuration(int64_t seconds) {
  const int64_t h = seconds / 3600;
  const int64_t m = seconds % 3600 / 60;
  const int64_t s = seconds % 60;
  std::string text;
  if (h > 0) text = std::to_string(h) + "(h)";
  if (m >= 1) text += " " + std::to_string(m) + "(m)";
  if (s > 0) text += " " + std::to_string(s) + "(s)";
  // Zero or negative seconds add no part and give "0s"; 3605 gives "1(h) 5(s)".
  return text.empty() ? "0s" : text;
}

}  // namespace orvalis
