// The figures of the cluster scenario view: a directory as it is stored now, and the same
// directory on a volume of another cluster size.
#pragma once

#include <array>
#include <string_view>

namespace orvalis {

struct TDirInfo;

inline constexpr std::array<std::string_view, 6> kScenarioClusterSizes{
    "512 Bytes (NTFS & OS/2)", "4 KB", "8 KB", "16 KB", "32 KB", "64 KB"};

struct TClusterFigures {
  double ClusterSize = 0;
  double Files = 0;
  double Clusters = 0;
  double ScannedSize = 0;
  double ActualSize = 0;
  double WastedSpace = 0;  // never below 0
};

TClusterFigures CurrentClusterFigures(const TDirInfo& dir, double clusterSize);
// The scenario of the box's text; any text not in the list (an empty one too) means 64 KB.
TClusterFigures ScenarioClusterFigures(const TDirInfo& dir, std::string_view scenario);

}  // namespace orvalis
