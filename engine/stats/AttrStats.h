// Files counted by attribute: nine fixed entries, a file counting in every one whose bit it has.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/SearchRec.h"
#include "engine/stats/FixedStats.h"

namespace orvalis {

class TAttrStats final : public TFixedStats<9> {
 public:
  TAttrStats() { Clear(); }

  void Clear();
  void UpdateStats(const TKzSearchRec& rec);

  static uint32_t Bit(size_t index);
  static std::string_view XmlKey(size_t index);
  // Position of the entry stored under an XML key; kCount when there is none.
  static size_t IndexOfXmlKey(std::string_view key);
};

}  // namespace orvalis
