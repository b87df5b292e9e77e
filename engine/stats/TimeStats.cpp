/*
 * Names the 25 entries by position and forms the XML keys of the 24 hours: index 0 gives "1:00"
 * and "FT0100".
 */
#include "engine/stats/TimeStats.h"

#include <cstdio>

#include "engine/DateTime.h"

namespace orvalis {

void TBaseTimeStats::Clear() {
  for (size_t i = 0; i < kUnknown; ++i) ResetEntry(i, std::to_string(i + 1) + ":00");
  ResetEntry(kUnknown, "Unknown");
}

std::string TBaseTimeStats::XmlKey(size_t index) {
  if (index >= kUnknown) return {};
  char key[8];
  std::snprintf(key, sizeof key, "FT%02zu00", index + 1);
  return key;
}

}  // namespace orvalis
