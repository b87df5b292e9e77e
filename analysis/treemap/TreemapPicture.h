// The whole picture of a treemap as the view's worker makes it: the layout, the colours and
// legend, and the shaded pixels. One function, so that the benchmark measures what the window
// does.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "analysis/treemap/TreemapColors.h"
#include "analysis/treemap/TreemapLayout.h"
#include "analysis/treemap/TreemapPaint.h"

namespace orvalis {

// Without KindOf the tiles are coloured by depth.
struct TTreemapKinds {
  TKindOfNode KindOf;
  std::vector<std::string> Names;
};

struct TTreemapPicture {
  TTreemapLayout Layout;
  TTreemapColouring Colouring;
  TPixelBuffer Pixels;
};

inline constexpr uint32_t kTreemapBackground = 0xFFFFFFFF;

// The layout fills options.Width x options.Height. False when cancel was set meanwhile.
bool BuildTreemapPicture(const TSizingNode& root, const TTreemapOptions& options, const TTreemapKinds& kinds,
                         TTreemapPicture& out, const std::atomic<bool>* cancel = nullptr);

}  // namespace orvalis
