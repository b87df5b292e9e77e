#include "engine/stats/CategoryStats.h"

#include <algorithm>
#include <cstdint>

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
  Reference = reference;
  Bands = &bands;
  BandsVersion = bands.Version();
}

int TPackedDayBands::Resolve(uint32_t day, const TInputObject& input) const {
  // The band never rises as the time of day grows (the age shrinks, and a smaller age is found
  // in the same band or an earlier one), so equal bands at both ends hold for the whole day.
  const auto first = UnpackDateTime(day << 16);
  const auto last = UnpackDateTime((day << 16) | (23u << 11) | (59u << 5) | 29u);
  if (!first || !last) return kNotWhole;
  const size_t band = input.DateBandIndex(*first);
  return band == input.DateBandIndex(*last) && band <= INT8_MAX ? static_cast<int>(band) : kNotWhole;
}

void TFileCustDateStats::UpdateStats(const TInputObject& input, const TKzSearchRec& rec) {
  const auto size = static_cast<double>(rec.Size);
  if (const int band = DayBands.BandOf(rec.*Date, input); band != TPackedDayBands::kNotWhole) {
    CountInBand(input.CustomDateInputInfo, static_cast<size_t>(band), size);
    return;
  }
  const auto date = UnpackDateTime(rec.*Date);
  if (date)
    CountInBand(input.CustomDateInputInfo, input.DateBandIndex(*date), size);
  else
    CountUnder(UnknownDateKey(), size);
}

const TCustBandList& TFileCustDateStats::BandsOf(const TInputObject& input) const { return input.CustomDateInputInfo; }

}  // namespace orvalis
