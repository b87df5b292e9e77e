/*
 * Turns a Sizing subtree into a flat list of nested rectangles sized by value, and finds
 * rectangles again by point or by node. LayoutTreemap hands over to TLayoutBuilder, whose Run
 * keeps a stack of rectangle indices to open. For each one, Fill collects the parts in Items,
 * Squarify appends their rectangles to Out.Rects, and those large enough to open go back on the
 * stack. The rectangles hold raw pointers to the nodes, so the tree has to outlive the layout.
 */
#include "analysis/treemap/TreemapLayout.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/SizingNode.h"

namespace orvalis {
namespace {

// One part of the directory being filled, before it has a place. For own files and merged
// directories Node is the enclosing directory itself, not a child.
struct TItem {
  double Value;
  const TSizingNode* Node;
  TTileKind Kind;
  uint32_t Count;
};

struct TPending {
  int32_t Rect;  // the directory's rectangle, to be filled with its children
};

// NaN and infinity become 0 too, since either would spoil the sum from which Fill takes its scale.
double NonNegative(double v) { return std::isfinite(v) && v > 0 ? v : 0; }

// The worse of the aspect ratios in a row of areas from largest to smallest along side.
double WorstRatio(double largest, double smallest, double sum, double side) {
  // In a row sum / side thick, an area a is a * side / sum long, so its ratio is a * side2 / sum2
  // or the inverse. On side 4, one area of 4 is a 4 by 1 strip, ratio 4; two of them are 2 by 2
  // squares, ratio 1.
  const double side2 = side * side, sum2 = sum * sum;
  return std::max(largest * side2 / sum2, sum2 / (side2 * smallest));
}

class TLayoutBuilder {
 public:
  TLayoutBuilder(const TTreemapOptions& options, TTreemapLayout& out, const std::atomic<bool>* cancel)
      : Options(options), Out(out), Cancel(cancel) {}

  bool Run(const TSizingNode& root) {
    TTreemapRect top;
    top.W = Options.Width;
    top.H = Options.Height;
    top.Node = &root;
    top.Value = TreemapValueOf(root.Data(), Options.Value, false);
    Out.Rects.push_back(top);
    if (Openable(top)) Stack.push_back({0});
    size_t sinceCheck = 0;
    while (!Stack.empty()) {
      const TPending next = Stack.back();
      Stack.pop_back();
      Fill(next.Rect);
      if (++sinceCheck >= 256) {
        sinceCheck = 0;
        if (Cancel && Cancel->load(std::memory_order_relaxed)) return false;
      }
    }
    return true;
  }

 private:
  bool Openable(const TTreemapRect& r) const {
    return r.Kind == TTileKind::Directory && r.Node->ChildCount() > 0 && r.W >= 2 * Options.MinSide &&
           r.H >= 2 * Options.MinSide && r.Value > 0;
  }

  // Splits the directory's rectangle among its files' tile and its sub-directories.
  void Fill(int32_t index) {
    // A copy, because Squarify appends to Out.Rects and may move its storage while still reading
    // dir.
    const TTreemapRect dir = Out.Rects[static_cast<size_t>(index)];
    const TSizingNode& node = *dir.Node;
    const TTreemapValue value = Options.Value;
    // The parts' own sum decides the scale, so that the parts fill the rectangle whatever the
    // stored totals say.
    double total = NonNegative(TreemapValueOf(node.Data(), value, true));
    for (const auto& child : node.Children()) total += NonNegative(TreemapValueOf(child->Data(), value, false));
    if (total <= 0) return;
    // In 100 by 60 pixels a total of 3000 gives a scale of 2 pixels per unit, so with MinArea 12
    // children below 6 are merged.
    const double scale = static_cast<double>(dir.W) * dir.H / total;
    const double smallest = Options.MinArea / scale;  // the least value that is drawn on its own

    Items.clear();
    TItem rest{0, &node, TTileKind::SmallDirectories, 0};
    for (const auto& child : node.Children()) {
      const double v = NonNegative(TreemapValueOf(child->Data(), value, false));
      if (v <= 0) continue;
      if (v < smallest) {
        rest.Value += v;
        ++rest.Count;
      } else {
        Items.push_back({v, child.get(), TTileKind::Directory, 0});
      }
    }
    if (const double own = NonNegative(TreemapValueOf(node.Data(), value, true)); own > 0)
      Items.push_back({own, &node, TTileKind::OwnFiles, 0});
    if (rest.Count > 0) Items.push_back(rest);
    // A directory with nothing but its own files stays one tile.
    if (Items.size() == 1 && Items[0].Kind == TTileKind::OwnFiles) return;
    // Squarify depends on this order: the first item of a row is its largest and the newest its
    // smallest.
    std::sort(Items.begin(), Items.end(), [](const TItem& a, const TItem& b) { return a.Value > b.Value; });

    Out.Rects[static_cast<size_t>(index)].Leaf = false;
    const size_t first = Out.Rects.size();
    Squarify(index, dir, scale);
    // Pushed backwards, so that the largest is popped and opened first.
    for (size_t i = Out.Rects.size(); i-- > first;)
      if (Openable(Out.Rects[i])) Stack.push_back({static_cast<int32_t>(i)});
  }

  // Cuts rows off the free area x, y, w, h, each along its shorter side, and closes a row once
  // another item would worsen its worst ratio. Areas 12, 6 and 6 in a 6 by 4 rectangle give a 3 by
  // 4 column on the left, then two 3 by 2 tiles stacked beside it.
  void Squarify(int32_t parent, const TTreemapRect& dir, double scale) {
    double x = dir.X, y = dir.Y, w = dir.W, h = dir.H;
    const double right = dir.X + dir.W, bottom = dir.Y + dir.H;
    size_t i = 0;
    const size_t n = Items.size();
    while (i < n) {
      const double side = std::min(w, h);
      double sum = Items[i].Value * scale;
      double worst = WorstRatio(sum, sum, sum, side);
      size_t j = i + 1;
      for (; j < n; ++j) {
        const double area = Items[j].Value * scale;
        const double next = WorstRatio(Items[i].Value * scale, area, sum + area, side);
        if (next > worst) break;
        worst = next;
        sum += area;
      }
      const bool last = j == n;
      // The last row takes what is left, so that rounding leaves no gap at the far edge.
      const double thickness = last ? (w >= h ? w : h) : (side > 0 ? sum / side : 0);
      double along = w >= h ? y : x;
      for (size_t k = i; k < j; ++k) {
        const double length = sum > 0 ? Items[k].Value * scale / sum * side : 0;
        TTreemapRect r;
        // A wide area gets a column at its left edge, a tall one a row at its top edge. The row's
        // final tile runs to the far edge, so rounding leaves no gap there.
        if (w >= h) {
          r.X = static_cast<float>(x);
          r.Y = static_cast<float>(along);
          r.W = static_cast<float>(thickness);
          r.H = static_cast<float>(k + 1 == j ? bottom - along : length);
        } else {
          r.X = static_cast<float>(along);
          r.Y = static_cast<float>(y);
          r.W = static_cast<float>(k + 1 == j ? right - along : length);
          r.H = static_cast<float>(thickness);
        }
        along += length;
        r.Node = Items[k].Node;
        r.Value = Items[k].Value;
        r.Parent = parent;
        r.Count = Items[k].Count;
        // The depth stops at 65535 rather than wrapping to 0 in a very deep chain.
        r.Depth = static_cast<uint16_t>(std::min<int>(dir.Depth + 1, UINT16_MAX));
        r.Kind = Items[k].Kind;
        Out.Rects.push_back(r);
      }
      if (w >= h) {
        x += thickness;
        w -= thickness;
      } else {
        y += thickness;
        h -= thickness;
      }
      i = j;
    }
  }

  const TTreemapOptions& Options;
  TTreemapLayout& Out;
  const std::atomic<bool>* Cancel;
  std::vector<TPending> Stack;
  std::vector<TItem> Items;
};

}  // namespace

double TreemapValueOf(const TDirInfo& dir, TTreemapValue value, bool own) {
  double v = 0;
  switch (value) {
    case TTreemapValue::DirSize: v = own ? dir.CurrDirSize : dir.DirSize; break;
    case TTreemapValue::Files: v = own ? dir.CurrDirFiles : dir.DirFiles; break;
    case TTreemapValue::ActualSize: v = own ? dir.CurrActDirSize : dir.ActDirSize; break;
    case TTreemapValue::WastedSpace:
      v = own ? dir.CurrActDirSize - dir.CurrDirSize : dir.ActDirSize - dir.DirSize;
      break;
    case TTreemapValue::CompressedSize: v = own ? dir.CurrCompDirSize : dir.CompDirSize; break;
  }
  return NonNegative(v);
}

bool LayoutTreemap(const TSizingNode& root, const TTreemapOptions& options, TTreemapLayout& out,
                   const std::atomic<bool>* cancel) {
  out.Rects.clear();
  out.Root = &root;
  out.Value = options.Value;
  out.Width = options.Width;
  out.Height = options.Height;
  // Nothing to draw counts as success: true with no rectangles.
  if (options.Width <= 0 || options.Height <= 0) return true;
  if (TLayoutBuilder(options, out, cancel).Run(root)) return true;
  out.Rects.clear();
  return false;
}

int HitTest(const TTreemapLayout& layout, float x, float y) {
  // The leaves cover the area; a point in a rounding gap between them falls to the deepest
  // directory that holds it.
  int best = -1;
  for (size_t i = 0; i < layout.Rects.size(); ++i) {
    const TTreemapRect& r = layout.Rects[i];
    if (!r.Contains(x, y)) continue;
    if (r.Leaf) return static_cast<int>(i);
    if (best < 0 || r.Depth > layout.Rects[static_cast<size_t>(best)].Depth) best = static_cast<int>(i);
  }
  return best;
}

int RectOfNode(const TTreemapLayout& layout, const TSizingNode* node) {
  if (!node || !layout.Root || !IsInSubtree(*layout.Root, node)) return -1;
  std::unordered_set<const TSizingNode*> chain;
  for (const TSizingNode* n = node; n; n = n == layout.Root ? nullptr : n->Parent()) chain.insert(n);
  int best = -1;
  for (size_t i = 0; i < layout.Rects.size(); ++i) {
    const TTreemapRect& r = layout.Rects[i];
    // The other tile kinds carry the enclosing directory as Node and would match one level too
    // deep. A directory merged into a small tile thus resolves to its parent's rectangle.
    if (r.Kind != TTileKind::Directory || !chain.count(r.Node)) continue;
    if (best < 0 || r.Depth > layout.Rects[static_cast<size_t>(best)].Depth) best = static_cast<int>(i);
  }
  return best;
}

bool IsInSubtree(const TSizingNode& root, const TSizingNode* node) {
  for (; node; node = node->Parent())
    if (node == &root) return true;
  return false;
}

}  // namespace orvalis
