/*
 * Splits a pie's values into own slices and one Other slice, then finds the largest of them. Kept
 * holds indexes into values, whereas LargestSlice returns a position among the drawn slices.
 */
#include "analysis/PieGrouping.h"

#include <algorithm>

namespace orvalis {

TPieGrouping GroupPieSlices(const std::vector<double>& values, const TPieRules& rules) {
  TPieGrouping grouping;
  grouping.OtherText = rules.OtherRule == TSliceRule::None || rules.OtherText.empty() ? "Other" : rules.OtherText;
  const size_t maxSlices = static_cast<size_t>(std::max(rules.MaxSlices, 1));
  double total = 0;
  for (double v : values) total += std::max(v, 0.0);
  // Room for the Other slice only when something has to go into it.
  const size_t ownSlices = values.size() <= maxSlices ? values.size() : maxSlices - 1;
  for (size_t i = 0; i < values.size(); ++i) {
    const double value = std::max(values[i], 0.0);
    bool toOther = i >= ownSlices;
    // Values 90, 8 and 2 with threshold 5 move only the 2; exactly 5 percent would stay.
    if (!toOther && rules.OtherRule == TSliceRule::Percentage)
      toOther = total > 0 && value * 100 < total * rules.OtherThreshold;
    if (!toOther && rules.OtherRule == TSliceRule::Number) toOther = value < rules.OtherThreshold;
    if (toOther) {
      grouping.OtherValue += value;
      ++grouping.OtherCount;
    } else {
      grouping.Kept.push_back(i);
    }
  }
  return grouping;
}

size_t LargestSlice(const std::vector<double>& values, const TPieGrouping& grouping) {
  size_t best = 0;
  double bestValue = -1;
  for (size_t k = 0; k < grouping.Kept.size(); ++k) {
    if (values[grouping.Kept[k]] > bestValue) {
      bestValue = values[grouping.Kept[k]];
      best = k;
    }
  }
  // Other is drawn after the kept slices, so its position is Kept.size(). On a tie the kept slice
  // wins.
  if (grouping.HasOther() && grouping.OtherValue > bestValue) best = grouping.Kept.size();
  return best;
}

}  // namespace orvalis
