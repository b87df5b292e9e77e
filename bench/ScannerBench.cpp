// Walks a generated tree of 100,550 files with TKzFileScanner and reports files per second.
//
// The tree is made once under /tmp (deterministic names and sizes, sparse files, no contents)
// and kept for later runs; a marker file records that it is complete. Figures are for a warm
// page cache: the first iteration pays for any cold metadata reads.
//
//   build/bench/scanner_bench [--benchmark_filter=...]
//   ORVALIS_BENCH_TREE=/other/place build/bench/scanner_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/FileScanner.h"
#include "engine/FindFiles.h"
#include "engine/InputObject.h"

namespace {

using namespace orvalis;
namespace fs = std::filesystem;

constexpr int kFanOut = 10;      // sub-directories per directory, three levels deep
constexpr int kLeafFiles = 100;  // files in each of the 1,000 leaf directories
constexpr int kInnerFiles = 5;   // files in each of the 111 directories above them
constexpr int kDirectories = 1 + kFanOut + kFanOut * kFanOut + kFanOut * kFanOut * kFanOut;
constexpr int kLeafDirectories = kFanOut * kFanOut * kFanOut;
constexpr int64_t kTreeFiles =
    int64_t{kLeafDirectories} * kLeafFiles + int64_t{kDirectories - kLeafDirectories} * kInnerFiles;
constexpr const char* kExtensions[] = {".dat", ".txt", ".log", ".jpg", ".cpp", ""};

std::string TreeRoot() {
  const char* env = std::getenv("ORVALIS_BENCH_TREE");
  return env && *env ? std::string(env) : std::string("/tmp/orvalis-scanner-bench-v1");
}

void MakeFiles(const std::string& dir, int count, int& serial) {
  for (int i = 0; i < count; ++i, ++serial) {
    char name[64];
    std::snprintf(name, sizeof(name), "/file-%06d%s", serial, kExtensions[serial % 6]);
    const std::string path = dir + name;
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path);
    const off_t size = static_cast<off_t>((static_cast<uint64_t>(serial) * 7919u) % 262144u);
    if (size > 0 && ::ftruncate(fd, size) != 0) {
      ::close(fd);
      throw std::runtime_error("cannot size " + path);
    }
    ::close(fd);
  }
}

void MakeLevel(const std::string& dir, int depth, int& serial) {
  fs::create_directories(dir);
  if (depth == 3) {
    MakeFiles(dir, kLeafFiles, serial);
    return;
  }
  MakeFiles(dir, kInnerFiles, serial);
  for (int i = 0; i < kFanOut; ++i)
    MakeLevel(dir + "/dir-" + std::to_string(depth) + "-" + std::to_string(i), depth + 1, serial);
}

// The tree, made on first use.
const std::string& Tree() {
  static const std::string root = [] {
    const std::string path = TreeRoot();
    const std::string marker = path + "/.complete-v1";
    if (!fs::exists(marker)) {
      // Only a folder that is missing, empty or an unfinished tree of ours is ever emptied.
      const std::string ownMark = path + "/.orvalis-bench-tree";
      if (fs::exists(path) && !fs::is_empty(path) && !fs::exists(ownMark)) {
        std::fprintf(stderr, "scanner_bench: %s holds other files; name an empty or missing folder\n", path.c_str());
        std::exit(2);
      }
      std::fprintf(stderr, "generating %lld files under %s ...\n", static_cast<long long>(kTreeFiles), path.c_str());
      fs::remove_all(path);
      fs::create_directories(path);
      std::ofstream(ownMark) << "made by the Orvalis benchmarks; they may empty this folder\n";
      int serial = 0;
      MakeLevel(path, 0, serial);
      // The marker is a file of the tree as well: it is counted with the root's files.
      const int fd = ::open(marker.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      if (fd >= 0) ::close(fd);
    }
    return path;
  }();
  return root;
}

constexpr int64_t kTreeFilesWithMarker = kTreeFiles + 1;

// Files whose serial number gives them the ending ".txt" (1) or ".log" (2).
constexpr int64_t TxtAndLogFiles() {
  int64_t count = 0;
  for (int64_t serial = 0; serial < kTreeFiles; ++serial) count += serial % 6 == 1 || serial % 6 == 2;
  return count;
}

void ScanTree(benchmark::State& state, const char* fileSpecs, int64_t expected) {
  const std::string& root = Tree();
  TInputObject input;
  input.IncFileSpecs = fileSpecs;
  TKzFileScanner scanner(input);
  int64_t handedOut = 0;
  double bytes = 0;
  for (auto _ : state) {
    handedOut = 0;
    scanner.Start(root);
    while (scanner.Next()) {
      ++handedOut;
      bytes += static_cast<double>(scanner.SearchRec().Size);
    }
    benchmark::DoNotOptimize(bytes);
  }
  if (handedOut != expected) {
    state.SkipWithError(
        ("handed out " + std::to_string(handedOut) + " files, expected " + std::to_string(expected)).c_str());
    return;
  }
  // Every file of the tree is listed and examined in both modes.
  state.SetItemsProcessed(state.iterations() * kTreeFilesWithMarker);
  state.counters["handed_out"] = static_cast<double>(handedOut);
  state.counters["directories"] = kDirectories;
}

void BM_ScanAllFiles(benchmark::State& state) { ScanTree(state, "*.*", kTreeFilesWithMarker); }
BENCHMARK(BM_ScanAllFiles)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Two masks: each directory is listed three times (sub-directories, then once per mask).
void BM_ScanMaskList(benchmark::State& state) { ScanTree(state, "*.txt;*.log", TxtAndLogFiles()); }
BENCHMARK(BM_ScanMaskList)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One leaf directory of 100 files through FindFirst/FindNext.
void BM_FindFirstNextLeaf(benchmark::State& state) {
  const std::string pattern = Tree() + "/dir-0-3/dir-1-4/dir-2-5/*.*";
  int64_t count = 0;
  for (auto _ : state) {
    TKzSearchRec rec;
    for (int r = FindFirst(pattern, 0, 0, rec, 0); r == 0; r = FindNext(rec)) ++count;
    FindClose(rec);
  }
  state.SetItemsProcessed(count);
}
BENCHMARK(BM_FindFirstNextLeaf);

void BM_MatchesMask(benchmark::State& state) {
  const char* names[] = {"file-000123.dat", "Report FINAL (2).DOCX", "\xC3\xA9t\xC3\xA9-photo.jpg", "README",
                         ".bashrc"};
  int64_t count = 0;
  int matched = 0;
  for (auto _ : state) {
    for (const char* name : names) matched += MatchesMask(name, "*.doc?") + MatchesMask(name, "r*e*.*");
    count += 5;
  }
  benchmark::DoNotOptimize(matched);
  state.SetItemsProcessed(count);
}
BENCHMARK(BM_MatchesMask);

}  // namespace

BENCHMARK_MAIN();
