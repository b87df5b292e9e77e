// Files counted by extension: the text after the last "." of the name, empty without a dot.
#pragma once

#include <string_view>

#include "engine/SearchRec.h"
#include "engine/stats/KeyedStats.h"

namespace orvalis {

class TFileExtentStats final : public TSortableKeyedStats {
 public:
  static constexpr size_t kMaxExtentChars = 500;

  void UpdateStats(const TKzSearchRec& rec);
  static std::string_view ExtentOf(std::string_view fileName);
};

}  // namespace orvalis
