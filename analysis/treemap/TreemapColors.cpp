/*
 * Gives each rectangle of a finished layout a colour at the same index and builds the matching
 * legend. ColourByDepth takes the colour from the level below the root; ColourByKind first finds a
 * kind for the leaves, adds up the drawn area per kind, and only then hands out colours by rank.
 * TSubtreeVote supplies the kind of a directory drawn as one tile.
 */
#include "analysis/treemap/TreemapColors.h"

#include <algorithm>
#include <numeric>

#include "analysis/AnalysisMembers.h"
#include "engine/SizingNode.h"

namespace orvalis {
namespace {

// The palette without the colours that mean something else here (grey, silver) and without
// its second lime, so that two legend entries never share a colour.
std::vector<uint32_t> DistinctPalette() {
  std::vector<uint32_t> colours;
  for (TRgb c : SeriesColors())
    if (c != kSmallTileColour && c != kOtherKindColour && std::find(colours.begin(), colours.end(), c) == colours.end())
      colours.push_back(c);
  return colours;
}

constexpr const char* kSmallTileName = "Directories too small to draw";

// The kind that fills most of node's subtree, by its own files' value.
class TSubtreeVote {
 public:
  TSubtreeVote(const TKindOfNode& kindOf, size_t kinds, TTreemapValue value)
      : KindOf(kindOf), Votes(kinds, 0), Value(value) {}

  // Walks the subtree with an explicit stack, adds each directory's own value to the votes of its
  // kind and returns the kind with the most, or -1 when no directory has a valid one. On a tie the
  // kind met first wins.
  int32_t Winner(const TSizingNode& node) {
    Stack.assign(1, &node);
    while (!Stack.empty()) {
      const TSizingNode* n = Stack.back();
      Stack.pop_back();
      const int32_t kind = KindOf(*n);
      if (kind >= 0 && static_cast<size_t>(kind) < Votes.size()) {
        if (Votes[static_cast<size_t>(kind)] == 0) Touched.push_back(kind);
        // The tiny extra keeps a vote above 0 even for a value of 0, so the test above lists each
        // kind in Touched once and a kind with no value can still win.
        Votes[static_cast<size_t>(kind)] += TreemapValueOf(n->Data(), Value, true) + 1e-9;
      }
      for (const auto& child : n->Children()) Stack.push_back(child.get());
    }
    int32_t best = -1;
    for (int32_t k : Touched) {
      if (best < 0 || Votes[static_cast<size_t>(k)] > Votes[static_cast<size_t>(best)]) best = k;
    }
    // Only the entries used are reset, so one vote object serves many tiles without clearing a
    // slot per name each time.
    for (int32_t k : Touched) Votes[static_cast<size_t>(k)] = 0;
    Touched.clear();
    return best;
  }

 private:
  const TKindOfNode& KindOf;
  std::vector<double> Votes;
  std::vector<int32_t> Touched;
  std::vector<const TSizingNode*> Stack;
  TTreemapValue Value;
};

}  // namespace

TTreemapColouring ColourByDepth(const TTreemapLayout& layout) {
  TTreemapColouring out;
  out.Colours.assign(layout.Rects.size(), 0);
  const std::array<TRgb, 14>& palette = SeriesColors();
  int deepest = 0;
  bool small = false;
  for (size_t i = 0; i < layout.Rects.size(); ++i) {
    const TTreemapRect& r = layout.Rects[i];
    if (r.Kind == TTileKind::SmallDirectories) {
      out.Colours[i] = kSmallTileColour;
      small = true;
      continue;
    }
    // The root, at depth 0, shares level 1 with its children. With 14 colours, level 15 starts
    // again at the first.
    const int level = std::max(1, static_cast<int>(r.Depth));
    out.Colours[i] = palette[static_cast<size_t>(level - 1) % palette.size()];
    if (r.Leaf) deepest = std::max(deepest, level);
  }
  for (int level = 1; level <= std::min<int>(deepest, static_cast<int>(palette.size())); ++level)
    out.Legend.push_back({"Level " + std::to_string(level), palette[static_cast<size_t>(level - 1)]});
  if (small) out.Legend.push_back({kSmallTileName, kSmallTileColour});
  return out;
}

bool ColourByKind(const TTreemapLayout& layout, const TKindOfNode& kindOf, const std::vector<std::string>& names,
                  TTreemapColouring& out, const std::atomic<bool>* cancel) {
  const size_t n = layout.Rects.size();
  std::vector<int32_t> leafKind(n, -1);
  std::vector<double> area(names.size(), 0);
  TSubtreeVote vote(kindOf, names.size(), layout.Value);
  bool small = false, other = false;
  for (size_t i = 0; i < n; ++i) {
    const TTreemapRect& r = layout.Rects[i];
    if (!r.Leaf) continue;
    if ((i & 255) == 0 && cancel && cancel->load(std::memory_order_relaxed)) return false;
    int32_t kind = -1;
    if (r.Kind == TTileKind::OwnFiles)
      kind = kindOf(*r.Node);
    else if (r.Kind == TTileKind::Directory)
      kind = vote.Winner(*r.Node);
    else
      small = true;
    // An index outside names leaves the tile at -1, which ends up grey.
    if (kind >= 0 && static_cast<size_t>(kind) < names.size()) {
      leafKind[i] = kind;
      area[static_cast<size_t>(kind)] += r.Area();
    }
  }
  std::vector<int32_t> ranked;
  for (size_t k = 0; k < names.size(); ++k)
    if (area[k] > 0) ranked.push_back(static_cast<int32_t>(k));
  std::stable_sort(ranked.begin(), ranked.end(),
                   [&](int32_t a, int32_t b) { return area[static_cast<size_t>(a)] > area[static_cast<size_t>(b)]; });
  const std::vector<uint32_t> palette = DistinctPalette();
  std::vector<uint32_t> colourOfKind(names.size(), kOtherKindColour);
  // The result is first written here, so a cancelled call leaves out as it was.
  out.Legend.clear();
  for (size_t r = 0; r < ranked.size() && r < palette.size(); ++r) {
    colourOfKind[static_cast<size_t>(ranked[r])] = palette[r];
    const std::string& name = names[static_cast<size_t>(ranked[r])];
    out.Legend.push_back({name.empty() ? std::string("(no extension)") : name, palette[r]});
  }
  out.Colours.assign(n, kOtherKindColour);
  for (size_t i = 0; i < n; ++i) {
    const TTreemapRect& r = layout.Rects[i];
    // Tested first, because such a tile is a leaf without a kind and would otherwise turn grey and
    // bring up Other.
    if (r.Kind == TTileKind::SmallDirectories) {
      out.Colours[i] = kSmallTileColour;
    } else if (leafKind[i] >= 0) {
      out.Colours[i] = colourOfKind[static_cast<size_t>(leafKind[i])];
      // Comparing colours is enough to spot a kind past the palette, since DistinctPalette leaves
      // grey out.
      other = other || out.Colours[i] == kOtherKindColour;
    } else if (r.Leaf) {
      other = true;
    }
  }
  if (other) out.Legend.push_back({"Other", kOtherKindColour});
  if (small) out.Legend.push_back({kSmallTileName, kSmallTileColour});
  return true;
}

}  // namespace orvalis
