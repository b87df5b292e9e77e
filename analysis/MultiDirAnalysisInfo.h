// One category of a statistic of the Sizing the chart over several Sizings offers to chart.
#pragma once

#include <string>

namespace orvalis {

struct TMultiDirAnalysisInfo {
  std::string Category;
  double TotalSize = 0;
  double TotalFiles = 0;
};

}  // namespace orvalis
