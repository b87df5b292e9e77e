// Cost of counting one file into the statistics a Sizing keeps, the per-file hot path.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/FileTypeNames.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"

using namespace orvalis;

namespace {

// Measures the work done for a single file once it has been found, without touching a disk.
// SampleFiles prepares 1,000 invented records before timing starts, and both benchmarks cycle
// through them, one record per iteration. The first times only the lookup of a type name; the
// second passes the record through the statistics of one output object.
std::vector<TKzSearchRec> SampleFiles() {
  const char* extensions[] = {"txt", "TXT", "cpp", "h", "png", "jpg", "so.1", "tar.gz", "", "zzqq"};
  std::vector<TKzSearchRec> files;
  for (int i = 0; i < 1000; ++i) {
    TKzSearchRec rec;
    const std::string ext = extensions[i % 10];
    // An empty extension gets no dot either, so file8 is a name without any ending.
    rec.Name = "file" + std::to_string(i) + (ext.empty() ? "" : "." + ext);
    // The product stays below 8 million, well within an int. The remainder scatters the sizes:
    // record 999 gives 7,911,081 and so 2,911,081 bytes.
    rec.Size = (i * 7919) % 5000000;
    rec.WriteTime = rec.CreateTime = rec.AccessTime =
        PackDateTimeParts({2020 + i % 5, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 0, 0});
    rec.Attr = 0x20;
    rec.Platform.HasStat = true;
    rec.Platform.Uid = 0;
    files.push_back(std::move(rec));
  }
  return files;
}

void BM_FileTypeName(benchmark::State& state) {
  const auto files = SampleFiles();
  size_t i = 0;
  // Taking the address keeps the call from being optimised away without copying the name.
  for (auto _ : state) benchmark::DoNotOptimize(&FileTypeName(files[i++ % files.size()].Name));
}
BENCHMARK(BM_FileTypeName);

void BM_AllStatisticsPerFile(benchmark::State& state) {
  const auto files = SampleFiles();
  TInputObject input;
  // Made once outside the loop, so the statistics keep growing over the iterations; after 1,000
  // iterations the same records come round again.
  TOutputObject output(input);
  size_t i = 0;
  for (auto _ : state) {
    const TKzSearchRec& rec = files[i++ % files.size()];
    output.FileCustSizeStats.UpdateStats(input, rec);
    output.FileCustNameSizeStats.UpdateStats(input, rec);
    output.FileCustCreateDateStats.UpdateStats(input, rec);
    output.FileCustWriteDateStats.UpdateStats(input, rec);
    output.FileCustAccessDateStats.UpdateStats(input, rec);
    output.AttrStats.UpdateStats(rec);
    output.CreateTimeStats.UpdateStats(rec);
    output.WriteTimeStats.UpdateStats(rec);
    output.AccessTimeStats.UpdateStats(rec);
    output.FileTypeStats.UpdateStats(rec);
    output.FileExtentStats.UpdateStats(rec);
    output.FileOwnerStats.UpdateStats(rec, "/data", false);
    output.Top10FileSizeStats.UpdateStats(rec, "/data", 10);
    output.Top10FileOldDateStats.UpdateStats(rec, "/data", 10);
  }
}
BENCHMARK(BM_AllStatisticsPerFile);

}  // namespace

BENCHMARK_MAIN();
