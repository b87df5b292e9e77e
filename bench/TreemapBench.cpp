// The treemap's worker: layout, colours and cushion shading of a Sizing of 400,000 directories
// at 1600 x 1000, the whole map and a zoom into its largest child. The tree is made in memory
// (fixed seed): the picture reads the tree only, so a walk of the disk would measure nothing
// more. Counters: elapsed is the benchmark's time; user and system CPU per picture; the
// rectangles laid out and the bytes the picture holds per rectangle.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <deque>
#include <random>

#include "analysis/treemap/TreemapPicture.h"
#include "sizing/SizingTree.h"

namespace orvalis {
namespace {

constexpr int kDirectories = 400000;

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// Branching like a real disk: most directories have a few sub-directories, some have hundreds;
// own files' bytes spread over six orders of magnitude.
TSizingTree& Tree() {
  static TSizingTree tree;
  if (!tree.IsEmpty()) return tree;
  std::mt19937_64 random(20270102);
  std::geometric_distribution<int> branching(0.3);
  std::lognormal_distribution<double> bytes(11.0, 2.5);
  std::deque<TSizingNode*> open{&tree.AddNamed(nullptr, "/bench/")};
  int made = 1;
  while (made < kDirectories && !open.empty()) {
    TSizingNode* parent = open.front();
    open.pop_front();
    int children = branching(random) + (parent->Level() < 2 ? 8 : 0);
    if (random() % 200 == 0) children += 300;  // a few flat directories
    for (int c = 0; c < children && made < kDirectories; ++c, ++made) {
      open.push_back(&tree.AddNamed(parent, parent->Name() + "d" + std::to_string(c) + "/"));
    }
    if (open.empty()) open.push_back(parent);
  }
  std::vector<TSizingNode*> order;
  tree.ForEachNode([&](TSizingNode& n) { order.push_back(&n); });
  for (TSizingNode* n : order) {
    TDirInfo& d = n->Data();
    d.CurrDirSize = random() % 4 == 0 ? 0 : std::floor(bytes(random));
    d.CurrDirFiles = std::ceil(d.CurrDirSize / 40000);
    d.CurrActDirSize = std::ceil(d.CurrDirSize / 4096) * 4096;
    d.CurrCompDirSize = d.CurrActDirSize;
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    TDirInfo& d = (*it)->Data();
    d.DirSize = d.CurrDirSize;
    d.DirFiles = d.CurrDirFiles;
    d.ActDirSize = d.CurrActDirSize;
    d.CompDirSize = d.CurrCompDirSize;
    d.DirCount = static_cast<double>((*it)->ChildCount());
    for (const auto& child : (*it)->Children()) {
      d.DirSize += child->Data().DirSize;
      d.DirFiles += child->Data().DirFiles;
      d.ActDirSize += child->Data().ActDirSize;
      d.CompDirSize += child->Data().CompDirSize;
      d.DirCount += child->Data().DirCount;
    }
  }
  return tree;
}

const TSizingNode& LargestChild(const TSizingNode& node) {
  const TSizingNode* best = &node.Child(0);
  for (const auto& c : node.Children())
    if (c->Data().DirSize > best->Data().DirSize) best = c.get();
  return *best;
}

void Picture(benchmark::State& state, const TSizingNode& root) {
  const TTreemapOptions options{TTreemapValue::DirSize, 1600, 1000};
  TTreemapPicture picture;
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  for (auto _ : state) {
    BuildTreemapPicture(root, options, {}, picture);
    benchmark::DoNotOptimize(picture.Pixels.Pixels.data());
  }
  getrusage(RUSAGE_SELF, &after);
  const auto perPicture = [&](double seconds) {
    return benchmark::Counter(seconds * 1000 / static_cast<double>(state.iterations()));
  };
  state.counters["user_ms"] = perPicture(Seconds(after.ru_utime) - Seconds(before.ru_utime));
  state.counters["system_ms"] = perPicture(Seconds(after.ru_stime) - Seconds(before.ru_stime));
  const auto rects = static_cast<double>(picture.Layout.Rects.size());
  state.counters["rects"] = rects;
  state.counters["tree_directories"] = static_cast<double>(Tree().NodeCount());
  // What the picture keeps per rectangle: the layout and the colours (the pixels go by area).
  state.counters["bytes_per_rect"] = static_cast<double>(picture.Layout.Rects.capacity() * sizeof(TTreemapRect) +
                                                         picture.Colouring.Colours.capacity() * sizeof(uint32_t)) /
                                     std::max(1.0, rects);
}

void BM_TreemapWholeSizing(benchmark::State& state) { Picture(state, *Tree().First()); }
void BM_TreemapZoomIntoLargestChild(benchmark::State& state) { Picture(state, LargestChild(*Tree().First())); }

BENCHMARK(BM_TreemapWholeSizing)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TreemapZoomIntoLargestChild)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace orvalis

BENCHMARK_MAIN();
