/*
 * Tallies files per attribute through one constant table, whose row number is also the entry index
 * in the base class. Clear, which the constructor runs, must come first, since it gives the
 * entries their names.
 */
#include "engine/stats/AttrStats.h"

namespace orvalis {
namespace {

struct TAttrDef {
  std::string_view Name;
  uint32_t Bit;
  std::string_view XmlKey;
};

constexpr std::array<TAttrDef, TAttrStats::kCount> kAttrs = {{
    {"Read Only", 0x1, "FAReadOnly"},
    {"Hidden", 0x2, "FAHidden"},
    {"System", 0x4, "FASystem"},
    {"Volume Id", 0x8, "FAVolumeID"},
    {"Archive", 0x20, "FAArchive"},
    {"Normal", 0x80, "FANormal"},
    {"Temporary", 0x100, "FATemporary"},
    {"Compressed", 0x800, "FACompressed"},
    {"Off-Line", 0x1000, "FAOffLine"},
}};

}  // namespace

void TAttrStats::Clear() {
  for (size_t i = 0; i < kCount; ++i) ResetEntry(i, std::string(kAttrs[i].Name));
}

void TAttrStats::UpdateStats(const TKzSearchRec& rec) {
  const auto size = static_cast<double>(rec.Size);
  for (size_t i = 0; i < kCount; ++i) {
    // No early exit: attributes 0x21 count the file under both Read Only and Archive, so the
    // entries can add up to more than the files seen.
    if (rec.Attr & kAttrs[i].Bit) CountFile(i, size);
  }
}

uint32_t TAttrStats::Bit(size_t index) { return index < kCount ? kAttrs[index].Bit : 0; }

std::string_view TAttrStats::XmlKey(size_t index) { return index < kCount ? kAttrs[index].XmlKey : std::string_view(); }

size_t TAttrStats::IndexOfXmlKey(std::string_view key) {
  for (size_t i = 0; i < kCount; ++i)
    if (kAttrs[i].XmlKey == key) return i;
  // An index that Add and Set reject with false.
  return kCount;
}

}  // namespace orvalis
