// The squarified treemap of a directory's subtree, read straight from the Sizing tree: one
// rectangle per directory big enough to see, the directory's own files as a tile of their own,
// and the directories too small to see merged into one tile per parent. Plain rectangles, no
// drawing: the view paints them, tests and benchmarks measure them.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

namespace orvalis {

struct TDirInfo;
class TSizingNode;

enum class TTreemapValue : int { DirSize = 0, Files = 1, ActualSize = 2, WastedSpace = 3, CompressedSize = 4 };
inline constexpr std::array<std::string_view, 5> kTreemapValueNames{"Directory Size", "Number of Files", "Actual Size",
                                                                    "Wasted Space", "Compressed Size"};

// A figure of the directory's whole subtree (own = false) or of its own files; never negative
// (sparse files make the wasted space of a directory negative, which has no area).
double TreemapValueOf(const TDirInfo& dir, TTreemapValue value, bool own);

enum class TTileKind : uint8_t {
  Directory,        // Node and its subtree
  OwnFiles,         // the files directly in Node
  SmallDirectories  // Count sub-directories of Node, each too small to draw
};

struct TTreemapRect {
  float X = 0, Y = 0, W = 0, H = 0;
  const TSizingNode* Node = nullptr;
  double Value = 0;
  int32_t Parent = -1;  // index of the enclosing directory's rectangle; -1 for the root
  uint32_t Count = 0;   // SmallDirectories: how many
  uint16_t Depth = 0;   // 0 for the root
  TTileKind Kind = TTileKind::Directory;
  bool Leaf = true;  // nothing laid out inside it: it is painted

  float Area() const { return W * H; }
  bool Contains(float x, float y) const { return x >= X && y >= Y && x < X + W && y < Y + H; }
};

struct TTreemapOptions {
  TTreemapValue Value = TTreemapValue::DirSize;
  float Width = 0, Height = 0;
  // Directories below this many square pixels are merged, and none is opened whose sides are
  // below twice MinSide: what could not be told apart on the screen is not laid out.
  float MinArea = 12;
  float MinSide = 3;
};

// The rectangles in pre-order: every directory before what lies inside it.
struct TTreemapLayout {
  std::vector<TTreemapRect> Rects;
  const TSizingNode* Root = nullptr;
  TTreemapValue Value = TTreemapValue::DirSize;
  float Width = 0, Height = 0;
};

// Lays out root's subtree into the rectangle (0, 0, Width, Height). Without recursion, so a
// chain of any depth is laid out. False (and an empty layout) when cancel was set meanwhile.
bool LayoutTreemap(const TSizingNode& root, const TTreemapOptions& options, TTreemapLayout& out,
                   const std::atomic<bool>* cancel = nullptr);

// The index of the deepest rectangle that holds the point, or -1.
int HitTest(const TTreemapLayout& layout, float x, float y);

// The rectangle drawn for node: its own, or that of its nearest ancestor that is laid out; -1
// when node is not in the layout's subtree.
int RectOfNode(const TTreemapLayout& layout, const TSizingNode* node);

// Whether node is root or lies below it.
bool IsInSubtree(const TSizingNode& root, const TSizingNode* node);

}  // namespace orvalis
