// Which entries of a pie get a slice of their own and what the Other slice collects. The pie
// keeps at most a given number of slices, so entries beyond it go into the Other slice rather
// than vanish, and the slices always add up to the total. The Other style then moves slices
// below a percentage of the total or below a value into the Other slice as well.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/InputEnums.h"

namespace orvalis {

struct TPieRules {
  int MaxSlices = 20;  // the Other slice included
  TSliceRule OtherRule = TSliceRule::None;
  double OtherThreshold = 0;
  std::string OtherText = "Other";
};

struct TPieGrouping {
  std::vector<size_t> Kept;  // positions of the entries with their own slice, in entry order
  double OtherValue = 0;
  size_t OtherCount = 0;  // entries collected by the Other slice
  std::string OtherText;
  bool HasOther() const { return OtherCount > 0 && OtherValue > 0; }
};

// values: the entries' values, largest first (the order the slices are drawn in). Negative
// values count as 0.
TPieGrouping GroupPieSlices(const std::vector<double>& values, const TPieRules& rules);

// The position of the largest slice among the kept ones (the Other slice last), for exploding.
size_t LargestSlice(const std::vector<double>& values, const TPieGrouping& grouping);

}  // namespace orvalis
