// Files counted by the user's bands: size, name length and the age of each of the three dates.
// Each list starts with one zeroed entry per band; values beyond every band fall under "+".
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/CategoryList.h"
#include "engine/DateTime.h"
#include "engine/InputObject.h"
#include "engine/SearchRec.h"
#include "engine/stats/KeyedStats.h"

namespace orvalis {

class TCategoryStats : public TKeyedStats {
 public:
  // Empties the list and takes one zeroed entry per band of the matching input list.
  void Rebuild(const TInputObject& input);
  virtual void UpdateStats(const TInputObject& input, const TKzSearchRec& rec) = 0;

 protected:
  // One file under the band at position index of bands (its Count() for "+"): the same entry
  // as counting under the band's name, without looking the name up per file.
  void CountInBand(const TCustBandList& bands, size_t index, double size) {
    // Every file of a Sizing comes here for several lists: the slots resolved before serve.
    if (!SlotsStale(bands)) {
      const size_t slot = BandSlots[std::min(index, bands.Count())];
      if (slot != kNoSlot) {
        CountFileAt(slot, size);
        return;
      }
    }
    CountInNewBand(bands, index, size);
  }
  // One file under the entry of a fixed key ("Unknown Date").
  void CountUnder(const std::string& key, double size);

  virtual const TCustBandList& BandsOf(const TInputObject& input) const = 0;
  // Whether the entries carry their band position in Seq.
  virtual bool NumbersBands() const { return false; }

 private:
  static constexpr size_t kNoSlot = static_cast<size_t>(-1);
  bool SlotsStale(const TCustBandList& bands) const {
    return SlotsBands != &bands || SlotsBandsVersion != bands.Version() || SlotsLayout != Layout() ||
           BandSlots.size() != bands.Count() + 1;
  }
  void CountInNewBand(const TCustBandList& bands, size_t index, double size);

  // Entry positions of the bands ("+" last), resolved on first use.
  std::vector<size_t> BandSlots;
  const TCustBandList* SlotsBands = nullptr;
  uint64_t SlotsBandsVersion = 0;
  uint64_t SlotsLayout = 0;
  size_t UnknownSlot = kNoSlot;
  uint64_t UnknownLayout = 0;
};

class TFileCustSizeStats final : public TCategoryStats {
 public:
  void UpdateStats(const TInputObject& input, const TKzSearchRec& rec) override;

 private:
  const TCustBandList& BandsOf(const TInputObject& input) const override;
  bool NumbersBands() const override { return true; }
};

class TFileCustNameSizeStats final : public TCategoryStats {
 public:
  void UpdateStats(const TInputObject& input, const TKzSearchRec& rec) override;

 private:
  const TCustBandList& BandsOf(const TInputObject& input) const override;
};

// The age band of every packed day (the high half of a packed date-time) for one reference
// instant and one band list, so that a file dated on a day that lies wholly in one band needs
// no date arithmetic. A band depends on the time of day only on the days where a band edge falls.
class TPackedDayBands {
 public:
  static constexpr int kNotWhole = -1;  // the day is not in one band, or the date is not valid
  // The band of packed, or kNotWhole; only while input holds its age reference.
  int BandOf(uint32_t packed, const TInputObject& input) {
    const std::optional<TDateTime>& reference = input.HeldAge();
    if (!reference) return kNotWhole;
    // A time the packed form cannot hold makes the date invalid, whatever the day.
    const uint32_t time = packed & 0xFFFFu;
    if ((time >> 11) > 23 || ((time >> 5) & 0x3Fu) > 59 || (time & 0x1Fu) > 29) return kNotWhole;
    const TCustBandList& bands = input.CustomDateInputInfo;
    if (*reference != Reference || &bands != Bands || bands.Version() != BandsVersion || Days.empty())
      Restart(*reference, bands);
    int8_t& band = Days[packed >> 16];
    if (band == kUnresolved) band = static_cast<int8_t>(Resolve(packed >> 16, input));
    if (band >= kNotWhole) return band;
    const TSplitDay& split = Splits[static_cast<size_t>(kFirstSplit - band)];
    return time < split.FirstLaterTime ? split.Earlier : split.Later;
  }

 private:
  static constexpr int8_t kUnresolved = -2;
  // Days where one band edge falls are kept as the time it falls at, coded in Days from
  // kFirstSplit downwards: recent files (created today, say) all fall on such days.
  static constexpr int kFirstSplit = -3;
  static constexpr size_t kMaxSplits = 100;
  struct TSplitDay {
    uint32_t FirstLaterTime = 0;  // packed time of day from which Later holds
    int Earlier = 0;
    int Later = 0;
  };
  void Restart(TDateTime reference, const TCustBandList& bands);
  int Resolve(uint32_t day, const TInputObject& input);

  std::vector<int8_t> Days;  // a byte each, so that the three tables of a Sizing stay in cache
  std::vector<TSplitDay> Splits;
  TDateTime Reference = 0;
  const TCustBandList* Bands = nullptr;
  uint64_t BandsVersion = 0;
};

// Age bands of one of the file's dates; "Unknown Date" when the date cannot be converted.
class TFileCustDateStats : public TCategoryStats {
 public:
  // Inline: three lists take every file of a Sizing, nearly all dated on days a table bands.
  void UpdateStats(const TInputObject& input, const TKzSearchRec& rec) final {
    const uint32_t packed = rec.*Date;
    const auto size = static_cast<double>(rec.Size);
    if (const int band = DayBands.BandOf(packed, input); band != TPackedDayBands::kNotWhole)
      CountInBand(input.CustomDateInputInfo, static_cast<size_t>(band), size);
    else
      CountByDate(input, packed, size);
  }
  static const std::string& UnknownDateKey();

 protected:
  explicit TFileCustDateStats(uint32_t TKzSearchRec::*date) : Date(date) {}

 private:
  // The band worked out from the date itself, for what the table does not band.
  void CountByDate(const TInputObject& input, uint32_t packed, double size);
  const TCustBandList& BandsOf(const TInputObject& input) const final;
  uint32_t TKzSearchRec::*Date;
  TPackedDayBands DayBands;
};

class TFileCustCreateDateStats final : public TFileCustDateStats {
 public:
  TFileCustCreateDateStats() : TFileCustDateStats(&TKzSearchRec::CreateTime) {}
};

class TFileCustWriteDateStats final : public TFileCustDateStats {
 public:
  TFileCustWriteDateStats() : TFileCustDateStats(&TKzSearchRec::WriteTime) {}
};

class TFileCustAccessDateStats final : public TFileCustDateStats {
 public:
  TFileCustAccessDateStats() : TFileCustDateStats(&TKzSearchRec::AccessTime) {}
};

}  // namespace orvalis
