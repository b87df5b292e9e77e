// Files counted by their registered type description.
#pragma once

#include <cstdint>

#include "engine/SearchRec.h"
#include "engine/stats/KeyedStats.h"

namespace orvalis {

class TFileTypeStats final : public TSortableKeyedStats {
 public:
  void UpdateStats(const TKzSearchRec& rec);
  int32_t SortDirection = 1;
};

}  // namespace orvalis
