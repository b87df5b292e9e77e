// Files counted by the hour of day of one of their dates: "1:00" holds 00:00 to 00:59, ...,
// "24:00" holds 23:00 to 23:59, and "Unknown" the files whose date cannot be converted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/DateTime.h"
#include "engine/SearchRec.h"
#include "engine/stats/FixedStats.h"

namespace orvalis {

class TBaseTimeStats : public TFixedStats<25> {
 public:
  static constexpr size_t kUnknown = 24;

  void Clear();
  // Inline: three tables take every file of a Sizing.
  void UpdateStats(const TKzSearchRec& rec) { CountFile(HourIndex(rec.*Date), static_cast<double>(rec.Size)); }

  // Entry of a packed date-time: the hour's position, or kUnknown. The hour comes from the
  // packed fields themselves: a fraction-of-day test against rounded bounds would put a file
  // stamped exactly on some hours into the hour before.
  static size_t HourIndex(uint32_t packed) {
    if (!UnpackDateTime(packed)) return kUnknown;
    const uint32_t hour = (packed >> 11) & 0x1F;
    return hour < kUnknown ? hour : kUnknown;
  }
  // "FT0100" ... "FT2400"; empty for the unknown entry.
  static std::string XmlKey(size_t index);

 protected:
  explicit TBaseTimeStats(uint32_t TKzSearchRec::*date) : Date(date) { Clear(); }

 private:
  uint32_t TKzSearchRec::*Date;
};

class TCreateTimeStats final : public TBaseTimeStats {
 public:
  TCreateTimeStats() : TBaseTimeStats(&TKzSearchRec::CreateTime) {}
};

class TWriteTimeStats final : public TBaseTimeStats {
 public:
  TWriteTimeStats() : TBaseTimeStats(&TKzSearchRec::WriteTime) {}
};

class TAccessTimeStats final : public TBaseTimeStats {
 public:
  TAccessTimeStats() : TBaseTimeStats(&TKzSearchRec::AccessTime) {}
};

}  // namespace orvalis
