#include "engine/stats/TimeStats.h"

#include <cstdio>

#include "engine/DateTime.h"

namespace orvalis {

void TBaseTimeStats::Clear() {
  for (size_t i = 0; i < kUnknown; ++i) ResetEntry(i, std::to_string(i + 1) + ":00");
  ResetEntry(kUnknown, "Unknown");
}

size_t TBaseTimeStats::HourIndex(uint32_t packed) {
  // The hour comes from the packed fields themselves: a fraction-of-day test against rounded
  // bounds would put a file stamped exactly on some hours into the hour before.
  if (!UnpackDateTime(packed)) return kUnknown;
  const uint32_t hour = (packed >> 11) & 0x1F;
  return hour < kUnknown ? hour : kUnknown;
}

void TBaseTimeStats::UpdateStats(const TKzSearchRec& rec) {
  CountFile(HourIndex(rec.*Date), static_cast<double>(rec.Size));
}

std::string TBaseTimeStats::XmlKey(size_t index) {
  if (index >= kUnknown) return {};
  char key[8];
  std::snprintf(key, sizeof key, "FT%02zu00", index + 1);
  return key;
}

}  // namespace orvalis
