#include "engine/stats/CategoryStats.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/DateTime.h"
#include "engine/InputObject.h"

namespace orvalis {

void TCategoryStats::Rebuild(const TInputObject& input) {
  Clear();
  const TCustBandList& bands = BandsOf(input);
  for (size_t i = 0; i < bands.Count(); ++i) Add(bands[i].Name, 0, 0, NumbersBands() ? static_cast<int32_t>(i) : 0);
}

void TCategoryStats::CountInNewBand(const TCustBandList& bands, size_t index, double size) {
  if (SlotsStale(bands)) {
    BandSlots.assign(bands.Count() + 1, kNoSlot);
    SlotsBands = &bands;
    SlotsBandsVersion = bands.Version();
    SlotsLayout = Layout();
  }
  size_t& slot = BandSlots[std::min(index, bands.Count())];
  if (slot == kNoSlot) slot = SlotOf(bands.NameAt(index));
  CountFileAt(slot, size);
}

void TCategoryStats::CountUnder(const std::string& key, double size) {
  if (UnknownLayout != Layout() || UnknownSlot == kNoSlot) {
    UnknownSlot = SlotOf(key);
    UnknownLayout = Layout();
  }
  CountFileAt(UnknownSlot, size);
}

void TFileCustSizeStats::UpdateStats(const TInputObject& input, const TKzSearchRec& rec) {
  const auto size = static_cast<double>(rec.Size);
  CountInBand(input.CustomSizeInputInfo, input.SizeBandIndex(size), size);
}

const TCustBandList& TFileCustSizeStats::BandsOf(const TInputObject& input) const { return input.CustomSizeInputInfo; }

void TFileCustNameSizeStats::UpdateStats(const TInputObject& input, const TKzSearchRec& rec) {
  CountInBand(input.CustomNameSizeInputInfo, input.NameLengthBandIndex(rec.Name), static_cast<double>(rec.Size));
}

const TCustBandList& TFileCustNameSizeStats::BandsOf(const TInputObject& input) const {
  return input.CustomNameSizeInputInfo;
}

const std::string& TFileCustDateStats::UnknownDateKey() {
  static const std::string key = "Unknown Date";
  return key;
}

void TPackedDayBands::Restart(TDateTime reference, const TCustBandList& bands) {
  Days.assign(size_t{1} << 16, kUnresolved);
  Splits.clear();
  Reference = reference;
  Bands = &bands;
  BandsVersion = bands.Version();
}

int TPackedDayBands::Resolve(uint32_t day, const TInputObject& input) {
  // The band never rises as the time of day grows (the age shrinks, and a smaller age is found
  // in the same band or an earlier one), so equal bands at both ends hold for the whole day.
  // Ages are whole days, so a day holds at most one edge; it is found by halving over the
  // day's two-second steps, and checked on both sides.
  constexpr uint32_t kSteps = 43200;
  const auto timeOfStep = [](uint32_t step) { return PackTimeOfDay(step * 2); };
  const auto bandAt = [&](uint32_t step) -> std::optional<size_t> {
    const auto date = UnpackDateTime((day << 16) | timeOfStep(step));
    return date ? std::optional<size_t>(input.DateBandIndex(*date)) : std::nullopt;
  };
  const auto first = bandAt(0);
  const auto last = bandAt(kSteps - 1);
  if (!first || !last || *first > INT8_MAX || *last > INT8_MAX) return kNotWhole;
  if (*first == *last) return static_cast<int>(*first);
  if (Splits.size() >= kMaxSplits) return kNotWhole;
  uint32_t low = 0;  // in the first band
  uint32_t high = kSteps - 1;
  while (high - low > 1) {
    const uint32_t middle = low + (high - low) / 2;
    (bandAt(middle) == first ? low : high) = middle;
  }
  if (bandAt(high) != last) return kNotWhole;
  Splits.push_back({timeOfStep(high), static_cast<int>(*first), static_cast<int>(*last)});
  return kFirstSplit - static_cast<int>(Splits.size() - 1);
}

void TFileCustDateStats::CountByDate(const TInputObject& input, uint32_t packed, double size) {
  const auto date = UnpackDateTime(packed);
  if (date)
    CountInBand(input.CustomDateInputInfo, input.DateBandIndex(*date), size);
  else
    CountUnder(UnknownDateKey(), size);
}

const TCustBandList& TFileCustDateStats::BandsOf(const TInputObject& input) const { return input.CustomDateInputInfo; }

}  // namespace orvalis
