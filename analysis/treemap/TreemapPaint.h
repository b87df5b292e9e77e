// Cushion shading of a treemap: each rectangle adds a ridge to the surface over it, lower at
// each level, and every painted tile is lit from the upper left, so that the nesting reads
// without borders. Pixels only, no toolkit: the view wraps the buffer in an image.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "analysis/treemap/TreemapLayout.h"

namespace orvalis {

struct TPixelBuffer {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;  // 0xAARRGGBB, row by row

  void Reset(int width, int height, uint32_t fill);
  uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * static_cast<size_t>(Width) + x]; }
};

// Paints every leaf of the layout, colours[i] (0xRRGGBB) for rectangle i, into buffer at
// (left, top). False when cancel was set meanwhile.
bool PaintCushions(const TTreemapLayout& layout, const std::vector<uint32_t>& colours, TPixelBuffer& buffer, int left,
                   int top, const std::atomic<bool>* cancel = nullptr);

}  // namespace orvalis
