// One directory of the Sizing the chart over several Sizings offers to chart, as its tree shows
// it: the stored path and digest that find it again in the other Sizings, and its figures.
#pragma once

#include <cstdint>
#include <string>

namespace orvalis {

struct TMultiDirInfo {
  std::string Directory;  // the full path, as stored
  std::string NameHash;   // the stored digest of the path
  double Size = 0;
  double Files = 0;
  double SubDirectories = 0;
  int32_t DirId = 0;
  int32_t ParentId = 0;
};

}  // namespace orvalis
