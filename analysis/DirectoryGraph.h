// The slices of the directory graph: the children of one directory of the Sizing tree by one of
// five values, each slice knowing the node it stands for, so that equal values never open the
// wrong directory. The slices are ordered largest first here; the tree's own sort is left alone.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "analysis/AnalysisMembers.h"
#include "analysis/PieGrouping.h"

namespace orvalis {

struct TDirInfo;
class TSizingNode;

enum class TGraphValue : int { DirSize = 0, Files = 1, ActualSize = 2, WastedSpace = 3, DirCount = 4 };
inline constexpr std::array<std::string_view, 5> kGraphValueNames{"Directory Size", "Number of Files", "Actual Size",
                                                                  "Wasted Space", "Directory Count"};

// The directory graph's palette: the analysis palette with black as its tenth colour.
const std::array<TRgb, 14>& GraphColors();
inline constexpr TRgb kOwnSliceColor = 0x008080;  // teal

struct TGraphSettings {
  int MaxElements = 20;
  bool IncludeCurrentDir = false;
  TPieRules Other;
};

struct TGraphSlice {
  std::string Label;
  double Value = 0;
  TRgb Color = 0;
  const TSizingNode* Node = nullptr;  // the child; nullptr for the directory's own and the Other slice
  bool IsOwn = false;
  bool IsOther = false;
};

// A figure of the directory's whole subtree (own = false) or of its own files only.
double GraphValueOf(const TDirInfo& dir, TGraphValue value, bool own);

// The slices of parent: its own slice first when asked, then its children largest first
// (equal values in tree order), at most MaxElements of them, the rest in the Other slice. No
// slices at all when the directory has no children.
std::vector<TGraphSlice> DirectoryGraphSlices(const TSizingNode& parent, TGraphValue value,
                                              const TGraphSettings& settings);

// The three title lines; the second only when there is a directory.
std::vector<std::string> DirectoryGraphTitle(const TSizingNode* parent, TGraphValue value);

}  // namespace orvalis
