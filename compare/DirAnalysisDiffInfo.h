// One row of the comparison list of a statistic: a category with its totals on both sides.
#pragma once

#include <cstdint>
#include <string>

namespace orvalis {

struct TDirAnalysisDiffInfo {
  std::string Catagory;
  double OldSize = 0, OldFiles = 0;
  double NewSize = 0, NewFiles = 0;
  double DiffSize = 0, DiffFiles = 0;
  int32_t PercentDiff = 0;
};

}  // namespace orvalis
