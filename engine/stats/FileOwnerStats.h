// Files counted by owner.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/SearchRec.h"
#include "engine/stats/KeyedStats.h"

namespace orvalis {

class TFileOwnerStats final : public TSortableKeyedStats {
 public:
  // The owner the listing carried, else the one the platform names; on a NetWare share the
  // NetWare client is asked.
  void UpdateStats(const TKzSearchRec& rec, std::string_view dirPath, bool isNovellShare);
  static const std::string& UnknownOwnerKey();

 private:
  // An id names the same owner for the whole run: the entry of the id counted last.
  uint32_t LastUid = 0;
  size_t LastUidSlot = 0;
  uint64_t LastUidLayout = static_cast<uint64_t>(-1);
};

}  // namespace orvalis
