// Files counted by owner.
#pragma once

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
};

}  // namespace orvalis
