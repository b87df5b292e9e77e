// Files counted by their registered type description.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/SearchRec.h"
#include "engine/stats/KeyedStats.h"

namespace orvalis {

class TFileTypeStats final : public TSortableKeyedStats {
 public:
  void UpdateStats(const TKzSearchRec& rec);
  int32_t SortDirection = 1;

 private:
  // Each description is one string for the whole run: its entry is found by its address.
  std::unordered_map<const std::string*, size_t> SlotByDescription;
  uint64_t SlotsLayout = static_cast<uint64_t>(-1);
};

}  // namespace orvalis
