// A big Sizing kept as history: its results file written and read back, beside saving it into a
// SQLite file and into a throwaway PostgreSQL cluster, loading it back and comparing two such
// Sizings. Elapsed time, user and system CPU of each step, and each against the results file's
// write.
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BatchSizing.h"
#include "bench/BenchArguments.h"
#include "bench/StepTimes.h"
#include "bench/TreeGenerator.h"
#include "compare/SizingComparison.h"
#include "database/DbConnection.h"
#include "database/SizingSchema.h"
#include "database/SizingStore.h"
#include "database/StoredSizing.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"
#include "sizing/SizingTree.h"
#include "tests/support/PostgresCluster.h"
#include "xmlio/ResultsFile.h"

using namespace orvalis;

namespace {

constexpr const char* kUsage =
    "usage: history_scale_bench [--tree DIR | --results FILE] [--rounds N] [--markdown FILE] [--keep DIR]\n"
    "                           [--no-postgres]\n"
    "  sizes DIR (default: the 4,000,000-entry generated tree under /tmp, generated when missing; any other\n"
    "  folder is read only), then times the results file's write and read, and for SQLite and PostgreSQL\n"
    "  saving the Sizing, loading it back and comparing two such Sizings.\n"
    "  --results FILE  takes the Sizing from that results file (read only) instead of sizing a tree\n"
    "  --keep DIR  leaves the SQLite file there (history.sqlite, which must not exist) to look at\n";

// Output is built from Input, and members are initialised in the order they are declared, so Input
// has to stay above Output.
struct TSized {
  TInputObject Input;
  TOutputObject Output{Input};
  TSizingTree Tree;
};

void SizeTree(const std::string& root, TSized& sized) {
  sized.Input.Directory = root;
  bench::RunBatchSizing(sized.Input, sized.Output, sized.Tree);
}

}  // namespace

int main(int argc, char** argv) {
  const bench::TBenchArguments args = bench::ReadBenchArguments(
      argc, argv, kUsage, {"--tree", "--results", "--rounds", "--markdown", "--keep"}, {"--no-postgres"});
  const std::string root = args.Value("--tree") ? *args.Value("--tree") : "/tmp/orvalis-sizing-bench-large-v1";
  // atoi gives 0 for text that is no number, so "--rounds 0" and "--rounds x" both end up as one
  // round. The medians therefore have at least one value.
  const int rounds = args.Value("--rounds") ? std::max(1, std::atoi(args.Value("--rounds")->c_str())) : 3;
  bench::TTreeShape shape;
  // 3,600,000 files and 400,000 directories make the 4,000,000 entries the usage text speaks of.
  shape.Files = 3600000;
  shape.Directories = 400000;
  const std::string* given = args.Value("--results");
  // With --results no tree is prepared or sized, so a --tree given beside it has no effect.
  if (!given) {
    const bench::TTreeUse use = bench::PrepareBenchTree(root, shape);
    std::fprintf(stderr, "tree %s: %s\n", root.c_str(), bench::TreeUseText(use));
  }

  // Everything written goes into a folder of the bench's own.
  char scratchName[] = "/tmp/orvalis-history-bench-XXXXXX";
  // mkdtemp writes the final name over the X's, which is why scratchName is a writable array and
  // not a pointer to a literal.
  if (!mkdtemp(scratchName)) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::filesystem::path scratch(scratchName);
  std::string sqlite = (scratch / "history.sqlite").string();
  if (const std::string* keep = args.Value("--keep")) {
    sqlite = (std::filesystem::path(*keep) / "history.sqlite").string();
    // This check has to come before the SQLite rounds, because each of them starts by deleting
    // whatever lies at this path.
    if (std::filesystem::exists(sqlite)) {
      std::fprintf(stderr, "history_scale_bench: %s exists; it is left as it is\n", sqlite.c_str());
      return 2;
    }
  }
  const std::string results = (scratch / "history.OUT").string();

  TSized sized;
  // With --results the seconds printed below are those of reading that file, not of a Sizing.
  const bench::TStepTimes sizing = bench::TimeStep([&] {
    if (given) {
      TConsolePrompts prompts;
      LoadOutputXML(sized.Output, sized.Tree, *given, prompts);
    } else {
      SizeTree(root, sized);
    }
  });
  const std::string source = given ? *given : root;
  // Past this point First() is dereferenced without a further check, here and in the report's
  // heading, so an empty tree must end the run.
  if (!sized.Tree.First()) {
    std::fprintf(stderr, "history_scale_bench: nothing was sized in %s\n", source.c_str());
    return 1;
  }
  std::printf("sized %s: %zu directories, %.0f files in %.2f s\n", source.c_str(), sized.Tree.NodeCount(),
              sized.Tree.First()->Data().DirFiles, sizing.Elapsed);

  // The loop below fills these two rows by index, so their order is fixed. In each round the write
  // comes first, as the read takes the file it has just left.
  std::vector<bench::TStepRow> rows{{"results file: write"}, {"results file: read"}};
  for (int r = 0; r < rounds; ++r) {
    rows[0].Rounds.push_back(bench::TimeStep([&] { SaveOutputXML(sized.Output, sized.Tree, results); }));
    rows[1].Rounds.push_back(bench::TimeStep([&] {
      // The loaded Sizing lives inside the timed step, so the time for reading also covers freeing
      // the tree.
      TSized loaded;
      TConsolePrompts prompts;
      LoadOutputXML(loaded.Output, loaded.Tree, results, prompts);
    }));
  }

  // Calls freshLocation once a round for an empty database. Opening it and creating the schema
  // happen outside TimeStep and count in no row.
  const auto measureEngine = [&](const std::string& name, const std::function<std::string()>& freshLocation) {
    bench::TStepRow save{name + ": save"}, load{name + ": load"}, compare{name + ": compare two"};
    for (int r = 0; r < rounds; ++r) {
      const std::string location = freshLocation();
      auto db = OpenConnection(location, true);
      CreateSchema(*db);
      int32_t first = 0, second = 0;
      save.Rounds.push_back(
          bench::TimeStep([&] { first = SaveSizingToDB(*db, sized.Output, sized.Tree, "first", -1); }));
      // This second save is not timed. It stores the same Sizing under another key so that the
      // comparison has two sides: three rounds make six saves, three of them measured.
      second = SaveSizingToDB(*db, sized.Output, sized.Tree, "second", -1);
      load.Rounds.push_back(bench::TimeStep([&] {
        TSized loaded;
        ApplyStoredSizing(ReadStoredSizing(*db, first), loaded.Output, loaded.Tree);
      }));
      // The time covers both building the difference tree and working out its percentages.
      compare.Rounds.push_back(bench::TimeStep([&] {
        TDiffTree tree = CompareStoredTrees(*db, first, *db, second);
        RefreshPercentDiffs(tree, TTreeCompareField::Size);
      }));
    }
    // Rows are appended after the results file's two, so there are five with SQLite alone and
    // eight with PostgreSQL.
    rows.push_back(save);
    rows.push_back(load);
    rows.push_back(compare);
  };
  // The file is removed before a round and not after it, so the last round's database is still
  // there for --keep. Removing a file that does not exist is no error.
  measureEngine("SQLite", [&] {
    std::filesystem::remove(sqlite);
    return sqlite;
  });
  if (!args.Flags.contains("--no-postgres")) {
    // Without a cluster the reason is printed and the report simply lacks the PostgreSQL rows; the
    // bench still succeeds.
    if (test::TPostgresCluster* cluster = test::TPostgresCluster::Shared())
      measureEngine("PostgreSQL", [&] { return cluster->NewDatabase(); });
    else
      std::fprintf(stderr, "no PostgreSQL: %s\n", test::TPostgresCluster::Reason().c_str());
  }

  // Linux gives ru_maxrss in KiB. The peak spans every step so far in this process, but not the
  // memory of PostgreSQL's server processes.
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  const std::string markdown = args.Value("--markdown") ? *args.Value("--markdown") : "";
  bench::ReportSteps(
      rows, "results write", markdown, "history_scale_bench",
      {"Sizing: " + source + ": " + std::to_string(sized.Tree.NodeCount()) + " directories, " +
           std::to_string(static_cast<long long>(sized.Tree.First()->Data().DirFiles)) + " files",
       "Medians of " + std::to_string(rounds) + " rounds; peak RSS " + std::to_string(self.ru_maxrss / 1024) + " MiB"});
  // The folder goes last because remove takes only an empty directory. With --keep the database
  // lies outside the scratch folder and stays.
  if (!args.Value("--keep")) std::filesystem::remove(sqlite);
  std::filesystem::remove(results);
  std::filesystem::remove(scratch);
  return 0;
}
