// The treemap without a window: squarified layout over Sizing trees made in memory, hit
// testing, colours and cushion shading.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "analysis/AnalysisMembers.h"
#include "analysis/treemap/TreemapPicture.h"
#include "sizing/SizingTree.h"

using namespace orvalis;

namespace {

// A directory with its own files' bytes; the subtree totals are summed by Finish.
TSizingNode& Dir(TSizingTree& tree, TSizingNode* parent, const std::string& name, double ownBytes) {
  TDirInfo info;
  info.CurrDirSize = ownBytes;
  info.CurrDirFiles = ownBytes > 0 ? 1 : 0;
  info.CurrActDirSize = std::ceil(ownBytes / 4096) * 4096;
  info.CurrCompDirSize = ownBytes;
  return tree.AddNamed(parent, (parent ? parent->Name() + "/" : std::string("/t/")) + name, std::move(info));
}

// Subtree totals from the own figures, children first, without recursion.
void Finish(TSizingTree& tree) {
  std::vector<TSizingNode*> order;
  tree.ForEachNode([&](TSizingNode& n) { order.push_back(&n); });
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    TDirInfo& d = (*it)->Data();
    d.DirSize = d.CurrDirSize;
    d.DirFiles = d.CurrDirFiles;
    d.ActDirSize = d.CurrActDirSize;
    d.CompDirSize = d.CurrCompDirSize;
    for (const auto& c : (*it)->Children()) {
      d.DirSize += c->Data().DirSize;
      d.DirFiles += c->Data().DirFiles;
      d.ActDirSize += c->Data().ActDirSize;
      d.CompDirSize += c->Data().CompDirSize;
    }
  }
}

TTreemapLayout Layout(const TSizingNode& root, float width, float height,
                      TTreemapValue value = TTreemapValue::DirSize) {
  TTreemapOptions options;
  options.Value = value;
  options.Width = width;
  options.Height = height;
  TTreemapLayout layout;
  EXPECT_TRUE(LayoutTreemap(root, options, layout));
  return layout;
}

bool Overlap(const TTreemapRect& a, const TTreemapRect& b) {
  constexpr float e = 1e-3f;
  return a.X + e < b.X + b.W && b.X + e < a.X + a.W && a.Y + e < b.Y + b.H && b.Y + e < a.Y + a.H;
}

std::string NameOf(const TTreemapRect& r) {
  const std::string& n = r.Node->Name();
  const std::string last = n.substr(n.rfind('/') + 1);
  switch (r.Kind) {
    case TTileKind::OwnFiles: return last + ":files";
    case TTileKind::SmallDirectories: return last + ":small";
    default: return last;
  }
}

// Every rule that holds for any layout: children inside and filling their parent without
// overlap, areas in proportion to the values within a pixel.
void ExpectSoundLayout(const TTreemapLayout& layout) {
  std::map<int32_t, std::vector<size_t>> children;
  for (size_t i = 1; i < layout.Rects.size(); ++i) children[layout.Rects[i].Parent].push_back(i);
  for (const auto& [parent, kids] : children) {
    const TTreemapRect& p = layout.Rects[static_cast<size_t>(parent)];
    EXPECT_FALSE(p.Leaf) << NameOf(p);
    double values = 0, areas = 0;
    for (size_t k : kids) values += layout.Rects[k].Value;
    for (size_t a = 0; a < kids.size(); ++a) {
      const TTreemapRect& c = layout.Rects[kids[a]];
      EXPECT_GE(c.X, p.X - 1e-3f) << NameOf(c);
      EXPECT_GE(c.Y, p.Y - 1e-3f) << NameOf(c);
      EXPECT_LE(c.X + c.W, p.X + p.W + 1e-3f) << NameOf(c);
      EXPECT_LE(c.Y + c.H, p.Y + p.H + 1e-3f) << NameOf(c);
      EXPECT_EQ(c.Depth, p.Depth + 1);
      EXPECT_NEAR(c.Area(), c.Value / values * p.Area(), 1.0) << NameOf(c);
      areas += c.Area();
      for (size_t b = a + 1; b < kids.size(); ++b)
        EXPECT_FALSE(Overlap(c, layout.Rects[kids[b]])) << NameOf(c) << " and " << NameOf(layout.Rects[kids[b]]);
    }
    EXPECT_NEAR(areas, p.Area(), 1.0) << NameOf(p);
  }
}

const TTreemapRect* Named(const TTreemapLayout& layout, const std::string& name) {
  for (const TTreemapRect& r : layout.Rects)
    if (NameOf(r) == name) return &r;
  return nullptr;
}

}  // namespace

// The example of the squarified rule's authors (6, 6, 4, 3, 2, 2, 1 in a 6 x 4 rectangle),
// scaled by 100: the first row is the column of the two sixes, the second row along the top of
// what is left holds 4 and 3, because adding 2 would make its worst ratio worse.
TEST(TreemapLayoutTest, FollowsTheSquarifiedRule) {
  TSizingTree tree;
  TSizingNode& root = Dir(tree, nullptr, "root", 0);
  int n = 0;
  for (double v : {2, 6, 1, 4, 6, 3, 2}) Dir(tree, &root, "c" + std::to_string(n++) + "_" + std::to_string(int(v)), v);
  Finish(tree);
  const TTreemapLayout layout = Layout(root, 600, 400);
  ExpectSoundLayout(layout);
  ASSERT_EQ(layout.Rects.size(), 8u);
  struct {
    const char* Name;
    float X, Y, W, H;
  } const expected[] = {
      {"c1_6", 0, 0, 300, 200},
      {"c4_6", 0, 200, 300, 200},
      {"c3_4", 300, 0, 300 * 4.0f / 7, 700.0f / 3},
      {"c5_3", 300 + 300 * 4.0f / 7, 0, 300 * 3.0f / 7, 700.0f / 3},
  };
  for (const auto& e : expected) {
    const TTreemapRect* r = Named(layout, e.Name);
    ASSERT_NE(r, nullptr) << e.Name;
    EXPECT_NEAR(r->X, e.X, 0.01) << e.Name;
    EXPECT_NEAR(r->Y, e.Y, 0.01) << e.Name;
    EXPECT_NEAR(r->W, e.W, 0.01) << e.Name;
    EXPECT_NEAR(r->H, e.H, 0.01) << e.Name;
  }
}

TEST(TreemapLayoutTest, ManyEqualDirectoriesComeOutNearlySquare) {
  TSizingTree tree;
  TSizingNode& root = Dir(tree, nullptr, "root", 0);
  for (int i = 0; i < 100; ++i) Dir(tree, &root, "d" + std::to_string(i), 1000);
  Finish(tree);
  for (auto [w, h] : {std::pair{1600.0f, 1000.0f}, {1000.0f, 1000.0f}, {300.0f, 1200.0f}}) {
    const TTreemapLayout layout = Layout(root, w, h);
    ExpectSoundLayout(layout);
    ASSERT_EQ(layout.Rects.size(), 101u);
    for (size_t i = 1; i < layout.Rects.size(); ++i) {
      const TTreemapRect& r = layout.Rects[i];
      EXPECT_LE(std::max(r.W / r.H, r.H / r.W), 3.0f) << w << "x" << h << " " << NameOf(r);
    }
  }
}

// A nested tree with own files at several levels, laid out by every value.
TEST(TreemapLayoutTest, NestedTreeIsSoundForEveryValue) {
  TSizingTree tree;
  TSizingNode& root = Dir(tree, nullptr, "root", 5000);
  TSizingNode& a = Dir(tree, &root, "a", 120000);
  Dir(tree, &a, "a1", 300000);
  TSizingNode& a2 = Dir(tree, &a, "a2", 0);
  Dir(tree, &a2, "a21", 90000);
  Dir(tree, &a2, "a22", 45000);
  TSizingNode& b = Dir(tree, &root, "b", 10);
  for (int i = 0; i < 12; ++i) Dir(tree, &b, "b" + std::to_string(i), 7000.0 * (i + 1));
  Finish(tree);
  for (int v = 0; v < 5; ++v) {
    SCOPED_TRACE(kTreemapValueNames[static_cast<size_t>(v)]);
    const TTreemapLayout layout = Layout(root, 800, 500, static_cast<TTreemapValue>(v));
    ExpectSoundLayout(layout);
    EXPECT_NE(Named(layout, "a21"), nullptr);
  }
  const TTreemapLayout bySize = Layout(root, 800, 500);
  const TTreemapRect* own = Named(bySize, "a:files");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->Node, &a);
  EXPECT_NEAR(own->Area(), 120000.0 / root.Data().DirSize * 800 * 500, 1.0);
  // b's own 10 bytes are a few pixels, but still a tile: the files are never merged away.
  ASSERT_NE(Named(bySize, "b:files"), nullptr);
  EXPECT_NEAR(Named(bySize, "b:files")->Area(), 10 / root.Data().DirSize * 800 * 500, 0.01);
}

TEST(TreemapLayoutTest, ZeroSizedAndSingleChildDirectories) {
  TSizingTree tree;
  TSizingNode& root = Dir(tree, nullptr, "root", 0);
  TSizingNode& only = Dir(tree, &root, "only", 0);
  Dir(tree, &only, "empty1", 0);
  TSizingNode& full = Dir(tree, &only, "full", 4096);
  Dir(tree, &only, "empty2", 0);
  Finish(tree);
  const TTreemapLayout layout = Layout(root, 300, 200);
  ExpectSoundLayout(layout);
  // The single child fills its parent, the empty ones get nothing.
  ASSERT_EQ(layout.Rects.size(), 3u);
  EXPECT_EQ(layout.Rects[1].Node, &only);
  EXPECT_EQ(layout.Rects[2].Node, &full);
  EXPECT_FLOAT_EQ(layout.Rects[2].Area(), 300 * 200);
  EXPECT_TRUE(layout.Rects[2].Leaf);

  // A Sizing of nothing at all: only the root, a leaf.
  TSizingTree emptyTree;
  TSizingNode& nothing = Dir(emptyTree, nullptr, "nothing", 0);
  Dir(emptyTree, &nothing, "zero", 0);
  Finish(emptyTree);
  const TTreemapLayout none = Layout(nothing, 300, 200);
  ASSERT_EQ(none.Rects.size(), 1u);
  EXPECT_TRUE(none.Rects[0].Leaf);
  EXPECT_EQ(HitTest(none, 10, 10), 0);
  // No area at all.
  EXPECT_TRUE(Layout(root, 0, 200).Rects.empty());
}

TEST(TreemapLayoutTest, DirectoriesTooSmallToSeeAreMergedIntoOneTile) {
  TSizingTree tree;
  TSizingNode& root = Dir(tree, nullptr, "root", 0);
  Dir(tree, &root, "big", 1e9);
  for (int i = 0; i < 5000; ++i) Dir(tree, &root, "tiny" + std::to_string(i), 1000);
  Finish(tree);
  const TTreemapLayout layout = Layout(root, 1600, 1000);
  ExpectSoundLayout(layout);
  ASSERT_EQ(layout.Rects.size(), 3u);
  const TTreemapRect* small = Named(layout, "root:small");
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->Count, 5000u);
  EXPECT_NEAR(small->Area(), 5e6 / (1e9 + 5e6) * 1600 * 1000, 1.0);
  EXPECT_TRUE(small->Leaf);
}

// Ten thousand directories each inside the last, the files at the bottom: every level is laid
// out inside the one above, and nothing recurses (the test would end on the stack otherwise).
TEST(TreemapLayoutTest, TenThousandLevelChain) {
  TSizingTree tree;
  TSizingNode* node = &Dir(tree, nullptr, "level0", 0);
  const TSizingNode* root = node;
  for (int i = 1; i < 10000; ++i) {
    node = &tree.AddNamed(node, "l" + std::to_string(i));
  }
  node->Data().CurrDirSize = 1 << 20;
  for (TSizingNode* n = node; n; n = n->Parent()) n->Data().DirSize = 1 << 20;
  const TTreemapLayout layout = Layout(*root, 640, 480);
  ASSERT_EQ(layout.Rects.size(), 10000u);
  EXPECT_EQ(layout.Rects.back().Node, node);
  EXPECT_EQ(layout.Rects.back().Depth, 9999);
  EXPECT_FLOAT_EQ(layout.Rects.back().Area(), 640 * 480);
  EXPECT_EQ(HitTest(layout, 320, 240), 9999);
  TTreemapPicture picture;
  ASSERT_TRUE(BuildTreemapPicture(*root, {TTreemapValue::DirSize, 64, 48}, {}, picture));
  EXPECT_NE(picture.Pixels.At(32, 24), kTreemapBackground);
}

TEST(TreemapLayoutTest, CancelledLayoutLeavesNothing) {
  TSizingTree tree;
  TSizingNode& root = Dir(tree, nullptr, "root", 0);
  for (int i = 0; i < 2000; ++i) Dir(tree, &Dir(tree, &root, "d" + std::to_string(i), 100), "e", 100);
  Finish(tree);
  std::atomic<bool> cancel{true};
  TTreemapLayout layout;
  EXPECT_FALSE(LayoutTreemap(root, {TTreemapValue::DirSize, 1600, 1000}, layout, &cancel));
  EXPECT_TRUE(layout.Rects.empty());
}

TEST(TreemapHitTest, MapsPointsToTheDeepestTile) {
  TSizingTree tree;
  TSizingNode& root = Dir(tree, nullptr, "root", 0);
  TSizingNode& left = Dir(tree, &root, "left", 600);  // the column on the left, 600 of 1000
  TSizingNode& right = Dir(tree, &root, "right", 0);  // the rest
  Dir(tree, &right, "major", 300);                    // a column of 300 x 400 at the left of right's square
  Dir(tree, &right, "minor", 100);                    // the last 100 x 400
  Finish(tree);
  const TTreemapLayout layout = Layout(root, 1000, 400);
  struct {
    float X, Y;
    const char* Expected;
  } const cases[] = {
      {10, 10, "left"},    {599, 399, "left"}, {600, 0, "major"},
      {899, 399, "major"}, {900, 10, "minor"}, {999.5f, 399.5f, "minor"},
  };
  for (const auto& c : cases) {
    const int hit = HitTest(layout, c.X, c.Y);
    ASSERT_GE(hit, 0) << c.X << "," << c.Y;
    EXPECT_EQ(NameOf(layout.Rects[static_cast<size_t>(hit)]), c.Expected) << c.X << "," << c.Y;
  }
  for (auto [x, y] : {std::pair{-1.0f, 5.0f}, {5.0f, 400.0f}, {1000.0f, 5.0f}}) EXPECT_EQ(HitTest(layout, x, y), -1);
  // A node drawn is found as itself, the root's own node as the root, and a node elsewhere not.
  EXPECT_EQ(layout.Rects[static_cast<size_t>(RectOfNode(layout, &left))].Node, &left);
  EXPECT_EQ(RectOfNode(layout, &root), 0);
  TSizingTree other;
  EXPECT_EQ(RectOfNode(layout, &Dir(other, nullptr, "x", 1)), -1);
  EXPECT_TRUE(IsInSubtree(root, &right.Child(0)));
  EXPECT_FALSE(IsInSubtree(right, &left));
}

TEST(TreemapHitTest, NodeTooSmallToDrawMapsToItsNearestDrawnAncestor) {
  TSizingTree tree;
  TSizingNode& root = Dir(tree, nullptr, "root", 0);
  TSizingNode& big = Dir(tree, &root, "big", 0);
  Dir(tree, &big, "bulk", 1e9);
  TSizingNode& speck = Dir(tree, &big, "speck", 1);
  TSizingNode& deeper = Dir(tree, &speck, "deeper", 1);
  Finish(tree);
  const TTreemapLayout layout = Layout(root, 800, 600);
  const int rect = RectOfNode(layout, &deeper);
  ASSERT_GE(rect, 0);
  EXPECT_EQ(layout.Rects[static_cast<size_t>(rect)].Node, &big);
}

TEST(TreemapPaintTest, EveryPixelIsPaintedAndCushionsAreLitFromTheUpperLeft) {
  TSizingTree tree;
  TSizingNode& root = Dir(tree, nullptr, "root", 0);
  Dir(tree, &root, "a", 700);
  TSizingNode& b = Dir(tree, &root, "b", 100);
  Dir(tree, &b, "b1", 200);
  Finish(tree);
  TTreemapPicture picture;
  ASSERT_TRUE(BuildTreemapPicture(root, {TTreemapValue::DirSize, 203, 101}, {}, picture));
  for (int y = 0; y < picture.Pixels.Height; ++y)
    for (int x = 0; x < picture.Pixels.Width; ++x)
      ASSERT_NE(picture.Pixels.At(x, y), kTreemapBackground) << x << "," << y;
  // Inside tile "a": the upper left part brighter than the lower right, both in its colour.
  const TTreemapRect& a = *Named(picture.Layout, "a");
  const auto brightness = [](uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF); };
  const uint32_t upper = picture.Pixels.At(static_cast<int>(a.X + a.W * 0.2f), static_cast<int>(a.Y + a.H * 0.2f));
  const uint32_t lower = picture.Pixels.At(static_cast<int>(a.X + a.W * 0.9f), static_cast<int>(a.Y + a.H * 0.9f));
  EXPECT_GT(brightness(upper), brightness(lower));
}

TEST(TreemapColorsTest, ByDepthUsesTheAnalysisPaletteAndNamesTheLevels) {
  TSizingTree tree;
  TSizingNode& root = Dir(tree, nullptr, "root", 0);
  TSizingNode& a = Dir(tree, &root, "a", 500);
  Dir(tree, &a, "a1", 500);
  Finish(tree);
  const TTreemapLayout layout = Layout(root, 400, 300);
  const TTreemapColouring colours = ColourByDepth(layout);
  EXPECT_EQ(colours.Colours[static_cast<size_t>(RectOfNode(layout, &a.Child(0)))], SeriesColors()[1]);
  ASSERT_EQ(colours.Legend.size(), 2u);
  EXPECT_EQ(colours.Legend[0].Name, "Level 1");
  EXPECT_EQ(colours.Legend[1].Colour, SeriesColors()[1]);
}

// Kinds: the own files of "photos" are mostly jpg, of "code" cpp; "mixed" is drawn without its
// sub-directories, whose bytes are mostly jpg. The kind that fills most of the map comes first.
TEST(TreemapColorsTest, ByKindColoursTilesByTheirLargestKindWithALegend) {
  TSizingTree tree;
  TSizingNode& root = Dir(tree, nullptr, "root", 0);
  TSizingNode& photos = Dir(tree, &root, "photos", 6e6);
  TSizingNode& code = Dir(tree, &root, "code", 2e6);
  TSizingNode& mixed = Dir(tree, &root, "mixed", 0);
  TSizingNode& m1 = Dir(tree, &mixed, "m1", 1e3);
  TSizingNode& m2 = Dir(tree, &mixed, "m2", 3e3);
  Finish(tree);
  const std::vector<std::string> names{"cpp", "jpg", "txt"};
  std::map<const TSizingNode*, int32_t> kind{{&photos, 1}, {&code, 0}, {&m1, 2}, {&m2, 1}};
  const TKindOfNode kindOf = [&](const TSizingNode& n) {
    const auto it = kind.find(&n);
    return it == kind.end() ? -1 : it->second;
  };
  TTreemapOptions options{TTreemapValue::DirSize, 400, 300};
  options.MinSide = 100;  // the root is opened, no directory below it: "mixed" is one tile
  TTreemapLayout layout;
  ASSERT_TRUE(LayoutTreemap(root, options, layout));
  TTreemapColouring colours;
  ASSERT_TRUE(ColourByKind(layout, kindOf, names, colours));
  ASSERT_GE(colours.Legend.size(), 2u);
  EXPECT_EQ(colours.Legend[0].Name, "jpg");
  EXPECT_EQ(colours.Legend[1].Name, "cpp");
  const auto colourOf = [&](const TSizingNode& n) {
    return colours.Colours[static_cast<size_t>(RectOfNode(layout, &n))];
  };
  EXPECT_EQ(colourOf(photos), colours.Legend[0].Colour);
  EXPECT_EQ(colourOf(code), colours.Legend[1].Colour);
  EXPECT_EQ(colourOf(mixed), colours.Legend[0].Colour);
  EXPECT_NE(colours.Legend[0].Colour, colours.Legend[1].Colour);
}
