/*
 * Runs layout, colouring and painting in that order, since colours go by rectangle index and
 * painting needs both. A cancelled step returns false at once and may leave the picture half
 * filled.
 */
#include "analysis/treemap/TreemapPicture.h"

#include <cmath>

namespace orvalis {

bool BuildTreemapPicture(const TSizingNode& root, const TTreemapOptions& options, const TTreemapKinds& kinds,
                         TTreemapPicture& out, const std::atomic<bool>* cancel) {
  if (!LayoutTreemap(root, options, out.Layout, cancel)) return false;
  if (kinds.KindOf) {
    if (!ColourByKind(out.Layout, kinds.KindOf, kinds.Names, out.Colouring, cancel)) return false;
  } else {
    out.Colouring = ColourByDepth(out.Layout);
  }
  // Rounded up: a width of 100.2 gets 101 pixels.
  out.Pixels.Reset(static_cast<int>(std::ceil(options.Width)), static_cast<int>(std::ceil(options.Height)),
                   kTreemapBackground);
  return PaintCushions(out.Layout, out.Colouring.Colours, out.Pixels, 0, 0, cancel);
}

}  // namespace orvalis
