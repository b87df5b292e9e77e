// One row of the comparison tree: a directory of either Sizing with its five figures on both
// sides and their differences.
#pragma once

#include <cstdint>
#include <string>

namespace orvalis {

struct TDirDiffInfo {
  std::string DirName;
  double OldSize = 0, OldFiles = 0, OldSubDir = 0, OldActSize = 0, OldCompSize = 0;
  bool InOld = false;
  double NewSize = 0, NewFiles = 0, NewSubDir = 0, NewActSize = 0, NewCompSize = 0;
  bool InNew = false;
  // Deeper than the level one of the two Sizings was saved down to: that Sizing did not record
  // it, so it is neither new nor removed and has no difference.
  bool NotRecorded = false;
  double DiffSize = 0, DiffFiles = 0, DiffSubDir = 0, DiffActSize = 0, DiffCompSize = 0;
  int32_t PercentDiff = 0;
  int32_t DirId = 0;  // the older Sizing's ids; 0 for directories only in the newer one
  int32_t ParentId = 0;

  void ComputeDifferences() {
    DiffSize = NewSize - OldSize;
    DiffFiles = NewFiles - OldFiles;
    DiffSubDir = NewSubDir - OldSubDir;
    DiffActSize = NewActSize - OldActSize;
    DiffCompSize = NewCompSize - OldCompSize;
  }
  bool HasDifference() const {
    return DiffSize != 0 || DiffFiles != 0 || DiffSubDir != 0 || DiffActSize != 0 || DiffCompSize != 0;
  }
};

}  // namespace orvalis
