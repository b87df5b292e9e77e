// Write and read speed of the results file for a Sizing of 100,000 directories.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"
#include "sizing/SizingTree.h"
#include "xmlio/ResultsFile.h"

namespace {

using namespace orvalis;

constexpr int kDirectories = 100000;

// A root with 100 children of 999 grandchildren each, sizes and dates set as after a run.
void BuildTree(TSizingTree& tree) {
  // Every value is worked out from the index alone, so each call of BuildTree yields the same tree
  // and timings stay comparable between runs.
  auto make = [](int i) {
    auto d = std::make_unique<TDirInfo>();
    d->Owner = "DOMAIN\\user" + std::to_string(i % 50);
    d->DirSize = d->CurrDirSize = 1234567.0 * (i % 1000);
    d->DirFiles = d->CurrDirFiles = i % 97;
    d->ActDirSize = d->Act4KBDirSize = d->DirSize + 4096;
    d->DirCount = 1;
    d->LastModDate = d->CurrLastModDate = 45000.5 + i % 365;
    return d;
  };
  TSizingNode& root = tree.AddNamed(nullptr, "/srv/data/", std::move(*make(0)));
  int made = 1;
  // The root already counts as one, so 99 full children bring made to 99,001. The hundredth child
  // takes that index itself and has room for only 998 grandchildren before made reaches 100,000.
  for (int c = 0; made < kDirectories; ++c) {
    const std::string childName = "/srv/data/project " + std::to_string(c) + "/";
    // root and child stay in use while more nodes are added, so AddNamed must not move nodes that
    // already exist.
    TSizingNode& child = tree.AddNamed(&root, childName, std::move(*make(made++)));
    for (int g = 0; g < 999 && made < kDirectories; ++g)
      tree.AddNamed(&child, childName + "folder_" + std::to_string(g) + "/", std::move(*make(made++)));
  }
  tree.Renumber();
}

std::string BenchFile() { return "/tmp/orvalis-xml-bench-" + std::to_string(::getpid()) + ".OUT"; }

double FileBytes(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<double>(info.st_size) : 0;
}

// The Sizing and the file both benchmarks work on; the file is removed at the end.
struct TBenchSizing {
  // Output is constructed from Input, so Input has to be declared first.
  TInputObject Input;
  TOutputObject Output{Input};
  TSizingTree Tree;
  std::string Path = BenchFile();

  TBenchSizing() {
    BuildTree(Tree);
    SaveOutputXML(Output, Tree, Path);
  }
  ~TBenchSizing() { ::unlink(Path.c_str()); }
  // Call this after the timing loop, while the file still exists: it multiplies the file's present
  // size by the iterations, counting each pass as one whole file.
  void CountBytes(benchmark::State& state) const {
    state.SetBytesProcessed(static_cast<int64_t>(FileBytes(Path) * static_cast<double>(state.iterations())));
  }
};

void BM_WriteResults(benchmark::State& state) {
  TBenchSizing sizing;
  for (auto _ : state) SaveOutputXML(sizing.Output, sizing.Tree, sizing.Path);
  sizing.CountBytes(state);
}
BENCHMARK(BM_WriteResults)->Unit(benchmark::kMillisecond);

// The constructor has already written the file, untimed, so the loop measures loading alone, back
// into the Output and Tree that were saved.
void BM_ReadResults(benchmark::State& state) {
  TBenchSizing sizing;
  TRecordingPrompts prompts;
  for (auto _ : state) {
    const auto outcome = LoadOutputXML(sizing.Output, sizing.Tree, sizing.Path, prompts);
    if (!outcome.Complete) state.SkipWithError(outcome.Error.c_str());
  }
  sizing.CountBytes(state);
}
BENCHMARK(BM_ReadResults)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
