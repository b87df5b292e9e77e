/*
 * Turns a laid-out treemap into shaded pixels. PaintCushions walks the rectangles once: each
 * starts from its parent's surface, AddRidge adds a parabola in x and one in y, and the sum is
 * kept for the children. For a leaf, the slope of that sum at each pixel centre gives a normal,
 * which the fixed light turns into a brightness. Reset has to size the buffer first, as painting
 * is clipped to it.
 */
#include "analysis/treemap/TreemapPaint.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvalis {
namespace {

constexpr float kRidgeHeight = 0.5f;  // of the outermost level
constexpr float kFalloff = 0.75f;     // each level's ridge against its parent's
constexpr float kAmbient = 0.35f;
constexpr float kDiffuse = 0.75f;
// Light from the upper left, in front of the screen.
constexpr float kLightX = -1.0f, kLightY = -1.0f, kLightZ = 10.0f;

// z = A x^2 + B x + C y^2 + D y over the rectangle.
struct TSurface {
  float A = 0, B = 0, C = 0, D = 0;
};

// The ridge is 4 * height / span * (x - from) * (to - x), without its constant, since shading
// needs slopes alone. From 0 to 100 at height 0.5, linear gains 2 and square loses 0.02: the slope
// is 2 at 0, 0 at 50 and -2 at 100.
void AddRidge(float from, float to, float height, float& square, float& linear) {
  const float span = to - from;
  if (span <= 0) return;
  linear += 4 * height * (to + from) / span;
  square -= 4 * height / span;
}

}  // namespace

void TPixelBuffer::Reset(int width, int height, uint32_t fill) {
  Width = std::max(0, width);
  Height = std::max(0, height);
  Pixels.assign(static_cast<size_t>(Width) * static_cast<size_t>(Height), fill);
}

bool PaintCushions(const TTreemapLayout& layout, const std::vector<uint32_t>& colours, TPixelBuffer& buffer, int left,
                   int top, const std::atomic<bool>* cancel) {
  const std::vector<TTreemapRect>& rects = layout.Rects;
  // Parents come before their children, so one pass gives every surface.
  std::vector<TSurface> surfaces(rects.size());
  const float lightLength = std::sqrt(kLightX * kLightX + kLightY * kLightY + kLightZ * kLightZ);
  const float lx = kLightX / lightLength, ly = kLightY / lightLength, lz = kLightZ / lightLength;
  std::vector<float> columnNormal;
  for (size_t i = 0; i < rects.size(); ++i) {
    const TTreemapRect& r = rects[i];
    TSurface s = r.Parent >= 0 ? surfaces[static_cast<size_t>(r.Parent)] : TSurface{};
    const float height = kRidgeHeight * std::pow(kFalloff, static_cast<float>(std::min<int>(r.Depth, 60)));
    AddRidge(r.X, r.X + r.W, height, s.A, s.B);
    AddRidge(r.Y, r.Y + r.H, height, s.C, s.D);
    // Stored before the leaf test, because the children start from it.
    surfaces[i] = s;
    if (!r.Leaf) continue;
    if ((i & 1023) == 0 && cancel && cancel->load(std::memory_order_relaxed)) return false;

    // Pixels whose centre lies in the rectangle.
    const int x0 = std::max(0, static_cast<int>(std::ceil(r.X - 0.5f)));
    // A tile from 2.5 to 5.5 gets pixels 2, 3 and 4, and a neighbour starting at 5.5 begins with
    // pixel 5, so they neither overlap nor leave a gap.
    const int x1 = std::min(buffer.Width - left, static_cast<int>(std::ceil(r.X + r.W - 0.5f)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(r.Y - 0.5f)));
    const int y1 = std::min(buffer.Height - top, static_cast<int>(std::ceil(r.Y + r.H - 0.5f)));
    if (x0 >= x1 || y0 >= y1) continue;
    const uint32_t colour = i < colours.size() ? colours[i] : 0xC0C0C0;
    const float red = static_cast<float>((colour >> 16) & 0xFF), green = static_cast<float>((colour >> 8) & 0xFF),
                blue = static_cast<float>(colour & 0xFF);
    columnNormal.resize(static_cast<size_t>(x1 - x0));
    // The slope in x is the same on every row, so it is worked out once per column.
    for (int x = x0; x < x1; ++x) columnNormal[static_cast<size_t>(x - x0)] = -(2 * s.A * (x + 0.5f) + s.B);
    for (int y = y0; y < y1; ++y) {
      const float ny = -(2 * s.C * (y + 0.5f) + s.D);
      uint32_t* row = buffer.Pixels.data() + static_cast<size_t>(y + top) * static_cast<size_t>(buffer.Width) + left;
      for (int x = x0; x < x1; ++x) {
        const float nx = columnNormal[static_cast<size_t>(x - x0)];
        const float cosine = (nx * lx + ny * ly + lz) / std::sqrt(nx * nx + ny * ny + 1);
        const float light = kAmbient + kDiffuse * std::max(0.0f, cosine);
        // Flat ground gets 0.35 + 0.75 * 0.99 = 1.09, so bright channels need the cap at 255.
        const auto channel = [light](float c) { return static_cast<uint32_t>(std::min(255.0f, c * light)); };
        row[x] = 0xFF000000u | channel(red) << 16 | channel(green) << 8 | channel(blue);
      }
    }
  }
  return true;
}

}  // namespace orvalis
