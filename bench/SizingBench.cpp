// Sizes the generated benchmark tree through the run driver, without a window, and reports files
// per second and the peak memory of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/BatchSizing.h"
#include "bench/TreeGenerator.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "sizing/SizingTree.h"

namespace {

std::string BenchTree() {
  // A configured folder that is no generated tree is sized as it is, never emptied.
  static const std::string root = [] {
    // Runs on the first call alone: the four benchmarks share one prepared tree, and the line
    // about it is printed once per process.
    const char* configured = std::getenv("ORVALIS_BENCH_SIZING_TREE");
    const std::string path = configured ? configured : "/tmp/orvalis-sizing-bench-v1";
    // The empty braces take the default shape, 40,000 directories and 400,000 file entries.
    const orvalis::bench::TTreeUse use = orvalis::bench::PrepareBenchTree(path, {});
    std::fprintf(stderr, "tree %s: %s\n", path.c_str(), orvalis::bench::TreeUseText(use));
    return path;
  }();
  return root;
}

void SizeTree(benchmark::State& state, bool allStatistics, bool readAhead) {
  using namespace orvalis;
  // Fetched ahead of the timed loop, so generating a missing tree is not counted.
  const std::string root = BenchTree();
  double files = 0;
  for (auto _ : state) {
    // Input, output and tree are made anew in each iteration, so totals start afresh; building and
    // freeing them is part of the measured time.
    TInputObject input;
    input.Directory = root;
    if (allStatistics) {
      input.DoUpdateFileTypeStats = input.DoUpdateFileExtentStats = input.DoUpdateFileOwnerStats = true;
      input.DoUpdateTop10SizeStats = input.DoUpdateTop10OldDateStats = input.DoUpdateFileNameSizeStats = true;
    }
    TOutputObject output(input);
    TSizingTree tree;
    bench::RunBatchSizing(input, output, tree, readAhead);
    files = static_cast<double>(output.TotalFiles);
    benchmark::DoNotOptimize(output.TotalSize);
  }
  // ru_maxrss is the highest value the process has reached and never falls, so a later benchmark
  // reports at least the peak of the ones before it. Linux gives it in KiB: 524,288 becomes 512
  // MiB.
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["files"] = files;
  // The files of one iteration are multiplied by the iterations and divided by the time: 400,000
  // files, three iterations and 6 s give 200,000 per second.
  state.counters["files_per_second"] = benchmark::Counter(files, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_SizingDefaultStatistics(benchmark::State& state) { SizeTree(state, false, false); }
void BM_SizingAllStatistics(benchmark::State& state) { SizeTree(state, true, false); }
void BM_SizingDefaultStatisticsReadAhead(benchmark::State& state) { SizeTree(state, false, true); }
void BM_SizingAllStatisticsReadAhead(benchmark::State& state) { SizeTree(state, true, true); }

// Wall time is used so that waiting for the disk counts, and the fixed count keeps the library
// from choosing its own number of passes over a large tree.
BENCHMARK(BM_SizingDefaultStatistics)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SizingAllStatistics)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SizingDefaultStatisticsReadAhead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SizingAllStatisticsReadAhead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
