// The tree view's model over a Sizing of 100,000 directories: putting the tree into the model
// (a reset and the first screen of rows a view asks for) and sorting it by size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeView>
#include <memory>
#include <random>

#include "engine/InputObject.h"
#include "engine/SizingNode.h"
#include "sizing/SizingTree.h"
#include "sizing/ui/SizingTreeModel.h"

namespace {

using namespace orvalis;

constexpr int kDirectories = 100000;

// A root with 100 children of 100 children of 9 children each (about 100,000 directories).
void BuildTree(TSizingTree& tree) {
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> size(0, 1e9);
  int made = 0;
  const auto record = [&] {
    auto info = std::make_unique<TDirInfo>();
    info->DirSize = size(random);
    info->DirId = ++made;
    return info;
  };
  TSizingNode& root = tree.AddTopLevel(record()).SetName("/bench/");
  for (int a = 0; a < 100 && made < kDirectories; ++a) {
    TSizingNode& l1 = root.AddChild(record()).SetName("/bench/a" + std::to_string(a) + "/");
    for (int b = 0; b < 100 && made < kDirectories; ++b) {
      TSizingNode& l2 = l1.AddChild(record()).SetName(l1.Name() + "b" + std::to_string(b) + "/");
      for (int c = 0; c < 9 && made < kDirectories; ++c)
        l2.AddChild(record()).SetName(l2.Name() + "c" + std::to_string(c) + "/");
    }
  }
}

// The tree, its model and a view over it.
struct TBenchView {
  TInputObject input;
  TSizingTree tree;
  TTreeSortOrder order;
  std::unique_ptr<TSizingTreeModel> model;
  QTreeView view;
  TBenchView() {
    BuildTree(tree);
    model = std::make_unique<TSizingTreeModel>(tree, order, input);
    view.setModel(model.get());
    view.resize(800, 600);
  }
};

void BM_PutTreeIntoModel(benchmark::State& state) {
  TBenchView bench;
  TSizingTreeModel& model = *bench.model;
  QTreeView& view = bench.view;
  for (auto _ : state) {
    model.ResetFromTree();
    view.expand(model.index(0, 0));
    view.expand(model.index(0, 0, model.index(0, 0)));
    // What a first paint asks for: the rows on screen with their cell texts.
    for (int r = 0; r < model.rowCount(model.index(0, 0)) && r < 40; ++r)
      for (int c = 0; c < model.columnCount(); ++c)
        benchmark::DoNotOptimize(model.index(r, c, model.index(0, 0)).data());
  }
  state.counters["directories"] = static_cast<double>(bench.tree.NodeCount());
}
BENCHMARK(BM_PutTreeIntoModel)->Unit(benchmark::kMillisecond);

void BM_SortBySize(benchmark::State& state) {
  TBenchView bench;
  TSizingTreeModel& model = *bench.model;
  bench.view.expand(model.index(0, 0));
  bool up = false;
  for (auto _ : state) {
    // Alternate the direction so that every round really reorders.
    model.Sort(TTreeSortOrder({{TTreeColumn::DirSize, up ? TSortMark::Up : TSortMark::Down}}));
    up = !up;
  }
  state.counters["directories"] = static_cast<double>(bench.tree.NodeCount());
}
BENCHMARK(BM_SortBySize)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
