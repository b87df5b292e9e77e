// Comparing two stored Sizings of 100,000 directories each, 10 % of them changed (grown,
// removed or new), on one SQLite file: the time of the whole comparison, both loads included.
//   compare_bench [--directories N] [--database LOCATION] [--keep]
// LOCATION is a SQLite file or a PostgreSQL URI (an empty database); with --keep the two
// Sizings stay there (keys 1 and 2 of a new database) for timing a batch /DIFF= on them.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "compare/SizingComparison.h"
#include "database/DbConnection.h"
#include "database/SizingSchema.h"
#include "database/SizingStore.h"
#include "engine/DateTime.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "sizing/SizingTree.h"

using namespace orvalis;

namespace {

int kDirectories = 100000;

// Ten directories to a parent, full paths as a run stores them. In the newer Sizing one in 20
// directories has grown, every 40th leaf is gone and as many new leaves appear: 9.5 % of the
// rows differ.
struct TBenchSizing {
  // Input has to stand before Output: members are initialised in the order of declaration, and
  // Output is constructed from Input.
  TInputObject Input;
  TOutputObject Output{Input};
  TSizingTree Tree;

  explicit TBenchSizing(bool newer) {
    Output.Reset();
    std::vector<TSizingNode*> nodes(kDirectories, nullptr);
    int added = 0;
    for (int i = 0; i < kDirectories; ++i) {
      TSizingNode* parent = i == 0 ? nullptr : nodes[static_cast<size_t>((i - 1) / 10)];
      if (!parent && i != 0) continue;  // below a removed directory
      const bool leaf = i * 10 + 1 >= kDirectories;
      if (newer && leaf && i % 40 == 0) {
        ++added;
        parent = nodes[static_cast<size_t>((i - 1) / 10)];
        nodes[static_cast<size_t>(i)] = &Add(parent, "new" + std::to_string(i), i, 1);
        continue;
      }
      nodes[static_cast<size_t>(i)] = &Add(parent, "d" + std::to_string(i), i, newer && i % 20 == 5 ? 1.5 : 1.0);
    }
    Tree.Renumber();
    Output.TotalDirectories = kDirectories;
    Output.RunDateTime = EncodeDateTime(2026, newer ? 12 : 11, 14, 2, 0, 0);
  }

  TSizingNode& Add(TSizingNode* parent, const std::string& name, int i, double growth) {
    auto d = std::make_unique<TDirInfo>();
    d->DirSize = (i + 1) * 4096.5 * growth;
    d->DirFiles = (i % 100) * growth;
    d->DirCount = i % 10;
    d->ActDirSize = d->CompDirSize = d->DirSize;
    return Tree.AddNode(parent, std::move(d)).SetName(parent ? parent->Name() + name + "/" : "/srv/projects/");
  }
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  std::string file = (std::filesystem::temp_directory_path() / "orvalis-compare-bench.sqlite").string();
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--directories" && i + 1 < argc) {
      kDirectories = std::atoi(argv[++i]);
    } else if (arg == "--database" && i + 1 < argc) {
      file = argv[++i];
    } else if (arg == "--keep") {
      keep = true;
    } else {
      std::fprintf(stderr, "usage: compare_bench [--directories N] [--database LOCATION] [--keep]\n");
      return 2;
    }
  }
  const bool server = file.starts_with("postgresql:") || file.starts_with("postgres:");
  if (!server) std::filesystem::remove(file);
  int32_t olderKey = 0, newerKey = 0;
  {
    auto db = OpenConnection(file, true);
    CreateSchema(*db);
    TBenchSizing older(false), newer(true);
    olderKey = SaveSizingToDB(*db, older.Output, older.Tree, "older", -1);
    newerKey = SaveSizingToDB(*db, newer.Output, newer.Tree, "newer", -1);
  }
  std::printf("comparison of two stored Sizings of %d directories, %s, both loads included\n", kDirectories,
              server ? "PostgreSQL" : "SQLite");
  for (int round = 1; round <= 3; ++round) {
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    auto db = OpenConnection(file, false);
    TDiffTree tree = CompareStoredTrees(*db, olderKey, *db, newerKey);
    RefreshPercentDiffs(tree, TTreeCompareField::Size);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    getrusage(RUSAGE_SELF, &after);
    size_t changed = 0;
    tree.ForEach([&](TDiffNode& n) { changed += n.Data().PercentDiff != 0; });
    std::printf("round %d: %zu rows, %zu changed; elapsed %.3f s, user %.3f s, sys %.3f s\n", round, tree.Count(),
                changed, elapsed, Seconds(after.ru_utime) - Seconds(before.ru_utime),
                Seconds(after.ru_stime) - Seconds(before.ru_stime));
  }
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  std::printf("peak RSS %ld MiB\n", self.ru_maxrss / 1024);
  if (keep)
    std::printf("kept: Sizings %d (older) and %d (newer) in %s\n", olderKey, newerKey, file.c_str());
  else if (!server)
    std::filesystem::remove(file);
  return 0;
}
