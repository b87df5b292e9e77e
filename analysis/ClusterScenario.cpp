#include "analysis/ClusterScenario.h"

#include <algorithm>

#include "engine/DirInfo.h"

namespace orvalis {
namespace {

// A file smaller than its allocation never gives negative waste; sparse and compressed files
// can allocate less than their size, which is no waste either.
double Waste(double actual, double size) { return std::max(actual - size, 0.0); }

}  // namespace

TClusterFigures CurrentClusterFigures(const TDirInfo& dir, double clusterSize) {
  return {clusterSize, dir.DirFiles, dir.ClusterCount, dir.DirSize, dir.ActDirSize, Waste(dir.ActDirSize, dir.DirSize)};
}

TClusterFigures ScenarioClusterFigures(const TDirInfo& dir, std::string_view scenario) {
  const std::array<double TDirInfo::*, 6> actual{&TDirInfo::Act512DirSize,  &TDirInfo::Act4KBDirSize,
                                                 &TDirInfo::Act8KBDirSize,  &TDirInfo::Act16KBDirSize,
                                                 &TDirInfo::Act32KBDirSize, &TDirInfo::Act64KBDirSize};
  const std::array<double, 6> sizes{512, 4096, 8192, 16384, 32768, 65536};
  size_t i = 5;
  for (size_t k = 0; k < kScenarioClusterSizes.size(); ++k)
    if (kScenarioClusterSizes[k] == scenario) i = k;
  const double a = dir.*actual[i];
  return {sizes[i], dir.DirFiles, a / sizes[i], dir.DirSize, a, Waste(a, dir.DirSize)};
}

}  // namespace orvalis
