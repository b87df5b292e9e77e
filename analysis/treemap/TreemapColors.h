// The colours of a treemap's tiles and the legend that names them: by the largest kind of
// file (extension or registered type) of each directory when the Sizing gathered it, else by
// the depth below the directory drawn. The colours are the analysis charts' palette.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/treemap/TreemapLayout.h"

namespace orvalis {

class TSizingNode;

inline constexpr uint32_t kSmallTileColour = 0xC0C0C0;  // silver: the directories too small to draw
inline constexpr uint32_t kOtherKindColour = 0x808080;  // grey: kinds beyond the legend, or none

struct TTreemapLegendEntry {
  std::string Name;
  uint32_t Colour = 0;  // 0xRRGGBB
};

struct TTreemapColouring {
  std::vector<uint32_t> Colours;  // per rectangle of the layout
  std::vector<TTreemapLegendEntry> Legend;
};

TTreemapColouring ColourByDepth(const TTreemapLayout& layout);

// The kind of a directory's own files that holds the most bytes, as an index into names, or
// -1 when it has none.
using TKindOfNode = std::function<int32_t(const TSizingNode& node)>;

// The kinds that fill most of the drawn area get the palette's colours in turn, the rest grey.
// A directory drawn without its sub-directories takes the kind that fills most of its subtree.
// False when cancel was set meanwhile.
bool ColourByKind(const TTreemapLayout& layout, const TKindOfNode& kindOf, const std::vector<std::string>& names,
                  TTreemapColouring& out, const std::atomic<bool>* cancel = nullptr);

}  // namespace orvalis
