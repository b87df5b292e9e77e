// The details pane's listing and the removal of a deleted file's figures, against real trees
// and the real Sizing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "sizing/DirectoryFiles.h"
#include "sizing/SizingRun.h"
#include "sizing/SizingTree.h"
#include "tests/support/RunHarness.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

// Sorted because a directory's listing order is not fixed. The comparison is by byte, so capitals
// come first: "B.TXT" stands before "a.txt" in the expected lists.
std::vector<std::string> Names(const TDirectoryFiles& listed) {
  std::vector<std::string> names;
  for (const TFileInfo& file : listed.Files) names.push_back(file.FileName);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(DirectoryFiles, ListsTheFilesTheSizingCountsMaskByMask) {
  test::TTempDir dir;
  dir.MakeFile("a.txt", 100);
  dir.MakeFile("B.TXT", 300);
  dir.MakeFile("c.log", 50);
  dir.MakeFile("named.bin", 7);
  dir.MakeDir("sub.txt");  // a directory is never a row
  TInputObject input;
  struct TCase {
    std::string Masks;
    std::vector<std::string> Expected;
    double Bytes;
  };
  // The bytes are the sums of the matched files only: 100 + 300 + 50 + 7 = 457, 100 + 300 = 400
  // and 50 + 7 = 57. A mask that matches nothing is no error: it gives no rows, 0 bytes and Error
  // 0.
  const std::vector<TCase> cases = {
      {"*.*", {"B.TXT", "a.txt", "c.log", "named.bin"}, 457},
      {"*.txt", {"B.TXT", "a.txt"}, 400},               // wildcards ignore case
      {"*.log;named.bin", {"c.log", "named.bin"}, 57},  // a mask without wildcards names one entry
      {"missing.bin", {}, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Masks);
    input.IncFileSpecs = c.Masks;
    const TDirectoryFiles listed = ListDirectoryFiles(dir.Path(), input, false, true);
    EXPECT_EQ(Names(listed), c.Expected);
    EXPECT_DOUBLE_EQ(listed.Bytes, c.Bytes);
    EXPECT_EQ(listed.Error, 0);
    for (const TFileInfo& file : listed.Files) {
      EXPECT_GT(file.ModDate, 0);
      EXPECT_FALSE(file.Owner.empty());
    }
  }
  input.IncFileSpecs = "*.*";
  // A folder that cannot be listed also gives no rows, so only a nonzero Error tells it from a
  // folder where no file matched.
  const TDirectoryFiles gone = ListDirectoryFiles(dir / "no-such-folder", input, false, false);
  EXPECT_TRUE(gone.Files.empty());
  EXPECT_NE(gone.Error, 0);
}

// Sizes a tree, deletes one file and takes its figures out of the finished tree, then sizes the
// changed tree afresh. The second run is the reference, so the test needs no hand-computed cluster
// or compression figures.
TEST(DirectoryFiles, RemovingAFilesFiguresMatchesSizingWithoutIt) {
  test::TTempDir dir;
  dir.MakeFile("t/keep", 1000);
  dir.MakeFile("t/sub/gone", 123457);
  dir.MakeFile("t/sub/stay", 10);
  test::TRunHarness before{TSizingSettings{}};
  before.Input.Directory = dir / "t";
  ASSERT_TRUE(before.Run.StartSizing(false));
  TSizingNode& top = before.Tree.TopLevel(0);
  TSizingNode* sub = nullptr;
  // Nodes carry their full path with a trailing slash, hence "t/sub/" here. The pointer is
  // borrowed from the tree, which must outlive it.
  for (const auto& child : top.Children())
    if (child->Name() == dir / "t/sub/") sub = child.get();
  ASSERT_NE(sub, nullptr);

  // The listing has to come before the unlink: the file's record is what RemoveFileFigures works
  // from, and once the file is gone it can no longer be listed.
  const TDirectoryFiles listed = ListDirectoryFiles(sub->Name(), before.Input, false, false);
  const auto file =
      std::find_if(listed.Files.begin(), listed.Files.end(), [](const TFileInfo& f) { return f.FileName == "gone"; });
  ASSERT_NE(file, listed.Files.end());
  ASSERT_EQ(::unlink((dir / "t/sub/gone").c_str()), 0);
  // Only the node that holds the file is passed, with the block size of the run that produced its
  // figures.
  RemoveFileFigures(*sub, *file, before.Output.BlockSize);

  test::TRunHarness after{TSizingSettings{}};
  after.Input.Directory = dir / "t";
  ASSERT_TRUE(after.Run.StartSizing(false));
  const TSizingNode& topAfter = after.Tree.TopLevel(0);
  const TSizingNode* subAfter = nullptr;
  for (const auto& child : topAfter.Children())
    if (child->Name() == dir / "t/sub/") subAfter = child.get();
  ASSERT_NE(subAfter, nullptr);
  // Both levels are compared because the file lay in sub, while totals of top that include sub
  // must lose its 123457 bytes too. The pairs hold pointers, so no node is copied.
  for (const auto& [node, again] :
       std::array<std::pair<const TSizingNode*, const TSizingNode*>, 2>{{{&top, &topAfter}, {sub, subAfter}}}) {
    const TDirInfo& d = node->Data();
    const TDirInfo& e = again->Data();
    SCOPED_TRACE(node->Name());
    EXPECT_DOUBLE_EQ(d.DirSize, e.DirSize);
    EXPECT_DOUBLE_EQ(d.DirFiles, e.DirFiles);
    EXPECT_DOUBLE_EQ(d.ActDirSize, e.ActDirSize);
    EXPECT_DOUBLE_EQ(d.CompDirSize, e.CompDirSize);
    EXPECT_DOUBLE_EQ(d.ClusterCount, e.ClusterCount);
    EXPECT_DOUBLE_EQ(d.Act512DirSize, e.Act512DirSize);
    EXPECT_DOUBLE_EQ(d.Act64KBDirSize, e.Act64KBDirSize);
    EXPECT_DOUBLE_EQ(d.CurrDirSize, e.CurrDirSize);
    EXPECT_DOUBLE_EQ(d.CurrDirFiles, e.CurrDirFiles);
    EXPECT_DOUBLE_EQ(d.CurrActDirSize, e.CurrActDirSize);
    EXPECT_DOUBLE_EQ(d.CurrCompDirSize, e.CurrCompDirSize);
  }
}
