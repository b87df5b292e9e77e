#include "engine/stats/CategoryStats.h"

#include "engine/DateTime.h"
#include "engine/InputObject.h"

namespace orvalis {

void TCategoryStats::Rebuild(const TInputObject& input) {
  Clear();
  const TCustBandList& bands = BandsOf(input);
  for (size_t i = 0; i < bands.Count(); ++i)
    Add(bands[i].Name, 0, 0, NumbersBands() ? static_cast<int32_t>(i) : 0);
}

void TFileCustSizeStats::UpdateStats(const TInputObject& input, const TKzSearchRec& rec) {
  CountFile(input.SizeBandName(static_cast<double>(rec.Size)), static_cast<double>(rec.Size));
}

const TCustBandList& TFileCustSizeStats::BandsOf(const TInputObject& input) const {
  return input.CustomSizeInputInfo;
}

void TFileCustNameSizeStats::UpdateStats(const TInputObject& input, const TKzSearchRec& rec) {
  CountFile(input.NameLengthBandName(rec.Name), static_cast<double>(rec.Size));
}

const TCustBandList& TFileCustNameSizeStats::BandsOf(const TInputObject& input) const {
  return input.CustomNameSizeInputInfo;
}

const std::string& TFileCustDateStats::UnknownDateKey() {
  static const std::string key = "Unknown Date";
  return key;
}

void TFileCustDateStats::UpdateStats(const TInputObject& input, const TKzSearchRec& rec) {
  const auto date = UnpackDateTime(rec.*Date);
  CountFile(date ? input.DateBandName(*date) : UnknownDateKey(), static_cast<double>(rec.Size));
}

const TCustBandList& TFileCustDateStats::BandsOf(const TInputObject& input) const {
  return input.CustomDateInputInfo;
}

}  // namespace orvalis
