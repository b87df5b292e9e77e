/*
 * Builds the slices and title lines of a pie for one directory of the sizing tree.
 * DirectoryGraphSlices reads each child's figure with GraphValueOf, ranks the children in a
 * separate index list, and lets GroupPieSlices decide which ranks stay and what goes into the
 * Other slice. The kept ranks are then mapped back to tree nodes, so each child slice points at
 * its own node. Those pointers refer into the tree and are good only while its nodes exist.
 */
#include "analysis/DirectoryGraph.h"

#include <algorithm>
#include <numeric>

#include "engine/SizingNode.h"

namespace orvalis {
namespace {

// "/home/user/" gives "user". The root stays "/", since the last character is never trimmed and a
// one-character path is returned whole.
std::string LastComponent(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const size_t slash = trimmed.find_last_of('/');
  return slash == std::string::npos || trimmed.size() == 1 ? trimmed : trimmed.substr(slash + 1);
}

}  // namespace

const std::array<TRgb, 14>& GraphColors() {
  // Built from SeriesColors on the first call and kept, so the returned reference stays valid.
  static const std::array<TRgb, 14> colors = [] {
    std::array<TRgb, 14> c = SeriesColors();
    c[9] = 0x000000;
    return c;
  }();
  return colors;
}

// With own set, the Curr fields are read instead of the subtree totals. An unlisted value counts
// as the directory size.
double GraphValueOf(const TDirInfo& dir, TGraphValue value, bool own) {
  switch (value) {
    case TGraphValue::Files: return own ? dir.CurrDirFiles : dir.DirFiles;
    case TGraphValue::ActualSize: return own ? dir.CurrActDirSize : dir.ActDirSize;
    case TGraphValue::WastedSpace:
      // A pie cannot draw less than nothing: sparse files allocate less than their size.
      return std::max(own ? dir.CurrActDirSize - dir.CurrDirSize : dir.ActDirSize - dir.DirSize, 0.0);
    case TGraphValue::DirCount: return own ? dir.CurrDirCount : dir.DirCount;
    default: return own ? dir.CurrDirSize : dir.DirSize;
  }
}

std::vector<TGraphSlice> DirectoryGraphSlices(const TSizingNode& parent, TGraphValue value,
                                              const TGraphSettings& settings) {
  std::vector<TGraphSlice> slices;
  if (parent.ChildCount() == 0) return slices;
  if (settings.IncludeCurrentDir)
    slices.push_back(
        {LastComponent(parent.Name()), GraphValueOf(parent.Data(), value, true), kOwnSliceColor, nullptr, true, false});

  std::vector<size_t> order(parent.ChildCount());
  std::iota(order.begin(), order.end(), size_t{0});
  std::vector<double> values(order.size());
  for (size_t i = 0; i < order.size(); ++i) values[i] = GraphValueOf(parent.Child(i).Data(), value, false);
  // Sorts positions, not nodes. Children of 10, 30 and 20 give the order 1, 2, 0 and the sorted
  // values 30, 20, 10.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] > values[b]; });
  std::vector<double> sorted(order.size());
  for (size_t i = 0; i < order.size(); ++i) sorted[i] = values[order[i]];

  TPieRules rules = settings.Other;
  // MaxElements replaces whatever MaxSlices the settings' rules hold, and a limit of zero or less
  // is raised to 1.
  rules.MaxSlices = std::max(settings.MaxElements, 1);
  const TPieGrouping grouping = GroupPieSlices(sorted, rules);
  const auto& colors = GraphColors();
  for (size_t k = 0; k < grouping.Kept.size(); ++k) {
    // Two steps back to the node: Kept holds a rank in the sorted list, and order turns that rank
    // into the child's position in the tree.
    const TSizingNode& child = parent.Child(order[grouping.Kept[k]]);
    slices.push_back(
        {LastComponent(child.Name()), sorted[grouping.Kept[k]], colors[(k + 1) % colors.size()], &child, false, false});
  }
  // Takes the colour after the last kept child: with three kept, they use colours 1 to 3 and Other
  // uses 4. Colour 0 first comes up at the fourteenth slice, where 14 mod 14 is 0.
  if (grouping.HasOther())
    slices.push_back({grouping.OtherText, grouping.OtherValue, colors[(grouping.Kept.size() + 1) % colors.size()],
                      nullptr, false, true});
  return slices;
}

std::vector<std::string> DirectoryGraphTitle(const TSizingNode* parent, TGraphValue value) {
  std::vector<std::string> lines{"Orvalis Directory Sizing Chart"};
  if (parent) lines.push_back("Directory: " + parent->Name());
  // The enum value is the index into kGraphValueNames, so both must keep the same order.
  lines.push_back("(" + std::string(kGraphValueNames[static_cast<size_t>(value)]) + ")");
  return lines;
}

}  // namespace orvalis
