// The benchmarks generate trees only where they may: a folder they were given that is not their
// own is measured as it is, never emptied.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "bench/TreeGenerator.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TestSupport.h"

namespace orvalis::bench {
namespace {

namespace fs = std::filesystem;

TTreeShape Small() {
  TTreeShape shape;
  shape.Directories = 20;
  shape.Files = 60;
  shape.HugeDirectories = 1;
  shape.HugeDirectoryFiles = 10;
  return shape;
}

size_t Entries(const std::string& root) {
  size_t count = 0;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) ++count;
  return count;
}

TEST(BenchTreeSafety, OnlyAMissingEmptyOrOwnUnfinishedFolderIsWritten) {
  test::TTempDir dir;
  // A folder of someone else's: left exactly as it was.
  const std::string precious = dir.MakeFile("home/precious.txt", 5);
  EXPECT_EQ(PrepareBenchTree(dir / "home", Small()), TTreeUse::AsItIs);
  EXPECT_TRUE(fs::exists(precious));
  EXPECT_EQ(Entries(dir / "home"), 1u);

  EXPECT_EQ(PrepareBenchTree(dir / "missing", Small()), TTreeUse::Generated);
  EXPECT_GT(Entries(dir / "missing"), 60u);
  EXPECT_EQ(PrepareBenchTree(dir / "missing", Small()), TTreeUse::Reused);

  dir.MakeDir("empty");
  EXPECT_EQ(PrepareBenchTree(dir / "empty", Small()), TTreeUse::Generated);

  // An interrupted generation of ours is made again from scratch.
  fs::remove_all(dir / "empty/.complete");
  const std::string stray = dir.MakeFile("empty/half-written", 1);
  EXPECT_EQ(PrepareBenchTree(dir / "empty", Small()), TTreeUse::Generated);
  EXPECT_FALSE(fs::exists(stray));
  EXPECT_EQ(Entries(dir / "empty"), Entries(dir / "missing"));

  const std::string file = dir.MakeFile("a-file", 1);
  EXPECT_THROW(PrepareBenchTree(file, Small()), std::exception);
}

// The programs themselves: --help is no tree, an unknown option is refused, and a real folder
// given as the tree is only read.
TEST(BenchTreeSafety, TheProgramsTakeNoArgumentForATree) {
  test::TTempDir dir;
  const std::string precious = dir.MakeFile("data/keep.txt", 7);
  struct TCase {
    std::vector<std::string> Args;  // the program, then its arguments
    int Status;
  };
  const TCase cases[] = {
      {{ORVALIS_GENTREE, "--help"}, 0},
      {{ORVALIS_GENTREE, "--bogus", dir / "new"}, 2},
      {{ORVALIS_GENTREE, dir / "data"}, 1},
      {{ORVALIS_LISTING_BENCH, "--help"}, 0},
      {{ORVALIS_LISTING_BENCH, "--tree"}, 2},
      {{ORVALIS_LISTING_BENCH, "--tree", dir / "data", "--runs", "1", "--only", "floor"}, 0},
      {{ORVALIS_LISTING_BENCH, "--trees", dir / "data"}, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args[1]);
    // A relative name would land in the working folder: it is the test's own.
    std::vector<std::string> shell{"-c", "cd \"$1\" && shift && exec \"$@\"", "sh", dir.Path()};
    shell.insert(shell.end(), c.Args.begin(), c.Args.end());
    const test::TProcessResult result = test::RunProgram("/bin/sh", shell);
    EXPECT_EQ(result.ExitCode, c.Status) << result.Output;
    EXPECT_TRUE(fs::exists(precious));
    EXPECT_EQ(Entries(dir / "data"), 1u);
    EXPECT_FALSE(fs::exists(dir / "--help"));
    EXPECT_FALSE(fs::exists(dir / "new"));
  }
}

}  // namespace
}  // namespace orvalis::bench
