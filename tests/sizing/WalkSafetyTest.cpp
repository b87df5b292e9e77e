// The walk on trees that used to crash it or to be counted wrongly: chains deeper than a path
// may be long, hard links, a directory reached twice, directories that cannot be read.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/DirAccumulation.h"
#include "platform/VolumeInfo.h"
#include "tests/support/RunHarness.h"
#include "tests/support/TestSupport.h"
#include "xmlio/ResultsFile.h"

using namespace orvalis;
using test::TRunHarness;

namespace {

TSizingSettings Settings(bool readAhead, bool estimate = true) {
  TSizingSettings settings;
  settings.BatchMode = true;
  settings.UseReadAhead = readAhead;
  settings.UseSizeEstimate = estimate;
  return settings;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

testing::AssertionResult Logged(const TRunHarness& h, const std::string& line) {
  if (std::find(h.Log.LogLines.begin(), h.Log.LogLines.end(), line) != h.Log.LogLines.end())
    return testing::AssertionSuccess();
  std::string all;
  for (const std::string& logged : h.Log.LogLines) all += logged + "\n";
  return testing::AssertionFailure() << "not logged: " << line << "\nlog:\n" << all;
}

const TSizingNode* FindNode(const TSizingTree& tree, const std::string& name) {
  const TSizingNode* found = nullptr;
  tree.ForEachNode([&](TSizingNode& node) {
    if (!found && node.Name() == name) found = &node;
  });
  return found;
}

// The run starts on the real clock; the results files of two runs differ only by what a fixed
// clock and fixed volume figures take away.
void SaveComparable(TRunHarness& h, const std::string& file) {
  h.Output.DriveSize = 3e12;
  h.Output.DriveFree = 1e12;
  h.Output.DriveUsed = 2e12;
  SaveOutputXML(h.Output, h.Tree, file);
}

}  // namespace

// A tree larger than the read-ahead buffer: the estimate counts what the buffer holds, the bar's
// total grows with what the walk finds, and no directory is read twice; results stay the same.
// With one directory read ahead and nothing excluded, the walk starts before the count is in
// (the count's end is logged after the first directory); otherwise the count comes first. Either
// way the estimate and the bar come out the same.
TEST(WalkSafety, TheCountGoesAlongTheWalkWhereTheReadersReadEverything) {
  test::TTempDir dir;
  for (int i = 0; i < 40; ++i)
    dir.MakeFile("t/d" + std::to_string(i % 8) + "/e" + std::to_string(i % 5) + "/f" + std::to_string(i), 10);
  dir.MakeFile("u/f", 10);
  const std::string root = dir / "t";
  const struct {
    const char* Name;
    bool ReadAhead;
    std::string Directory;
    std::vector<std::string> Excluded;
    bool Along;
    const char* TotalDirs;
  } cases[] = {
      {"one directory", true, root, {}, true, "Total Directories :  48    Total Files : 40"},
      {"without read-ahead", false, root, {}, false, "Total Directories :  48    Total Files : 40"},
      {"two directories", true, root + "|" + (dir / "u"), {}, false, "Total Directories :  48    Total Files : 41"},
      // The estimate counts what exclusion leaves out too, as it always has.
      {"with an exclusion", true, root, {root + "/d3"}, false, "Total Directories :  48    Total Files : 40"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TRunHarness h(Settings(c.ReadAhead));
    h.Input.Directory = c.Directory;
    h.Input.ExcludeDirs = c.Excluded;
    ASSERT_TRUE(h.Run.StartSizing(false));
    const auto& lines = h.Log.LogLines;
    const auto counted = std::find(lines.begin(), lines.end(), "----- End of GetSizingTotals");
    const auto walked = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.rfind("Directory Being Sized - ", 0) == 0;
    });
    ASSERT_NE(counted, lines.end());
    ASSERT_NE(walked, lines.end());
    EXPECT_EQ(walked < counted, c.Along);
    EXPECT_EQ(h.Progress.TotalDirs, c.TotalDirs);
    EXPECT_EQ(h.Progress.ProgressDone, h.Output.TotalDirectories);
    // The bar ends full; with the excluded directories counted, its total comes down to the walk's.
    EXPECT_GE(h.Progress.ProgressDone, h.Progress.ProgressTotal);
    EXPECT_EQ(h.Progress.ProgressTotalChanges, c.Excluded.empty() ? 0 : 1);
  }
}

// Beyond what the buffer holds, the bar's total is taken from the subtrees the walk has
// finished: halfway through a regular tree (four sub-directories to a directory, five levels,
// 1,365 directories) it is near the real total, not just above the directories found so far.
// A regular tree beyond the buffer: every directory entered branches as the others at its depth,
// so the total extrapolated from the branching is close from early on, not only halfway.
TEST(WalkSafety, BeyondTheBufferTheBarTotalFollowsTheBranchingSeen) {
  test::TTempDir dir;
  std::vector<std::string> level{"t"};
  for (int depth = 0; depth < 5; ++depth) {
    std::vector<std::string> next;
    for (const std::string& parent : level)
      for (int i = 0; i < 4; ++i) next.push_back(parent + "/d" + std::to_string(i));
    level = std::move(next);
  }
  for (const std::string& leaf : level) dir.MakeFile(leaf + "/f", 1);
  constexpr int kDirectories = 1 + 4 + 16 + 64 + 256 + 1024;
  for (const bool readAhead : {false, true}) {
    SCOPED_TRACE(readAhead ? "read-ahead" : "single thread");
    TSizingSettings settings = Settings(readAhead);
    settings.ReadAheadEntries = 6;
    settings.ReadAheadDirectories = 3;
    TRunHarness h(settings);
    h.Input.Directory = dir / "t";
    int totalAtAQuarter = 0;
    int totalHalfway = 0;
    h.Progress.OnEvents = [&](long) {
      if (totalAtAQuarter == 0 && h.Progress.ProgressDone >= kDirectories / 4)
        totalAtAQuarter = h.Progress.ProgressTotal;
      if (totalHalfway == 0 && h.Progress.ProgressDone >= kDirectories / 2) totalHalfway = h.Progress.ProgressTotal;
    };
    ASSERT_TRUE(h.Run.StartSizing(false));
    EXPECT_EQ(h.Output.TotalDirectories, kDirectories);
    for (const int total : {totalAtAQuarter, totalHalfway}) {
      EXPECT_GT(total, kDirectories * 9 / 10);
      EXPECT_LT(total, kDirectories * 11 / 10);
    }
    EXPECT_EQ(h.Progress.ProgressTotal, h.Progress.ProgressDone);  // ends full
  }
}

TEST(WalkSafety, ATreeLargerThanTheReadAheadBufferIsEstimatedAsTheWalkGoes) {
  test::TTempDir dir;
  for (int i = 0; i < 40; ++i)
    dir.MakeFile("t/d" + std::to_string(i % 8) + "/e" + std::to_string(i % 5) + "/f" + std::to_string(i), 10);
  const std::string root = dir / "t";
  test::TFixedClock clock(EncodeDateTime(2026, 12, 14, 12, 0, 0));
  std::string whole;
  for (const bool small : {false, true}) {
    SCOPED_TRACE(small ? "small buffer" : "whole tree buffered");
    TSizingSettings settings = Settings(true);
    if (small) {
      settings.ReadAheadEntries = 6;
      settings.ReadAheadDirectories = 3;
    }
    TRunHarness h(settings);
    h.Input.Directory = root;
    ASSERT_TRUE(h.Run.StartSizing(false));
    EXPECT_EQ(h.Output.TotalFiles, 40);
    EXPECT_EQ(h.Progress.ProgressDone, 1 + 8 + 40);
    if (small) {
      EXPECT_GT(h.Progress.ProgressTotalChanges, 0);
      EXPECT_EQ(h.Progress.ProgressTotal, h.Progress.ProgressDone);  // ends full
      // The root's listing alone holds more than the buffer: the count is in, partial, as soon
      // as the walk has entered the root, whether or not the buffer ever fills.
      const auto& lines = h.Log.LogLines;
      const auto counted = std::find(lines.begin(), lines.end(), "----- End of GetSizingTotals");
      const auto entered = [](const std::string& line) { return line.rfind("Directory Being Sized - ", 0) == 0; };
      const auto first = std::find_if(lines.begin(), lines.end(), entered);
      ASSERT_NE(first, lines.end());
      EXPECT_LT(counted, std::find_if(std::next(first), lines.end(), entered));
      EXPECT_NE(
          std::find(lines.begin(), lines.end(),
                    "The estimate counted the directories read ahead; the rest is counted as the Sizing finds it"),
          lines.end());
      // The readers count on: by the last directory entered every one has been read, and the
      // totals shown are the whole tree's.
      EXPECT_NE(std::find(lines.begin(), lines.end(), "The estimate counted the whole tree"), lines.end());
      EXPECT_EQ(h.Progress.TotalDirs, "Total Directories :  48    Total Files : 40");
    } else {
      EXPECT_EQ(h.Progress.ProgressTotalChanges, 0);
      EXPECT_EQ(h.Progress.TotalDirs, "Total Directories :  48    Total Files : 40");
    }
    const std::string file = dir / (small ? "small.OUT" : "whole.OUT");
    SaveOutputXML(h.Output, h.Tree, file);
    // The volume's free space may move between the two runs; everything else is the same.
    std::istringstream lines(FileText(file));
    std::string text;
    for (std::string line; std::getline(lines, line);)
      if (line.find("<DriveUsed>") == std::string::npos && line.find("<DriveFree>") == std::string::npos)
        text += line + "\n";
    if (small)
      EXPECT_EQ(text, whole);
    else
      whole = text;
  }
}

// 10,000 levels: paths of 20,000 bytes, five times what the kernel takes in one piece; and 3,000
// levels of 100-byte names, 300 KB for the deepest path. Each node keeps only what it adds to
// its parent's path, so the names take some 300 KB in all, not the 450 MB of every node holding
// its full path; each Name is still the whole path. (The tree operations alone are tried at
// 100,000 levels in SizingTreeTest.)
TEST(WalkSafety, AChainFarDeeperThanAPathMayBeLongIsSizedInBothModes) {
  struct TChain {
    int Levels;
    std::string Name;
  };
  for (const TChain& shape : {TChain{10000, "d"}, TChain{3000, std::string(100, 'n')}}) {
    const int levels = shape.Levels;
    SCOPED_TRACE(std::to_string(levels) + " levels");
    test::TTempDir dir;
    test::TDirectoryChain chain(dir.Path(), levels, 7, shape.Name);
    ASSERT_TRUE(chain.Made());
    for (const bool readAhead : {false, true}) {
      SCOPED_TRACE(readAhead ? "read-ahead" : "single thread");
      TRunHarness h(Settings(readAhead));
      h.Input.Directory = dir.Path();
      ASSERT_TRUE(h.Run.StartSizing(false));
      EXPECT_EQ(h.Run.UnreadableCount(), 0u);
      EXPECT_EQ(h.Output.TotalDirectories, levels + 1);
      EXPECT_EQ(h.Output.TotalFiles, 1);
      EXPECT_EQ(h.Output.TotalSize, 7);
      // Past the read-ahead's depth the estimate counts what the walk finds, and the bar ends
      // full (with the read-ahead off too: the estimate reads no directory the walk reads again).
      EXPECT_EQ(h.Progress.ProgressDone, levels + 1);
      EXPECT_EQ(h.Progress.ProgressTotal, levels + 1);
      EXPECT_EQ(h.Run.DirectoryListingsRead(), static_cast<size_t>(levels + 1));
      size_t held = 0;
      h.Tree.ForEachNode([&held](TSizingNode& node) { held += node.NamePart().capacity(); });
      const size_t pathLength = dir.Path().size() + 1 + static_cast<size_t>(levels) * (shape.Name.size() + 1);
      EXPECT_LT(held, 2 * pathLength + 64 * static_cast<size_t>(levels + 1));
      const TSizingNode* node = h.Tree.First();
      std::string expected = dir.Path() + "/";
      while (node->ChildCount() == 1) {
        node = &node->Child(0);
        expected += shape.Name + "/";
      }
      EXPECT_EQ(node->Name(), expected);
      EXPECT_EQ(node->DiskPath(), expected);
      EXPECT_EQ(node->Name().size(), pathLength);
      EXPECT_EQ(node->Data().DirId, levels + 1);
      EXPECT_DOUBLE_EQ(node->Data().CurrDirSize, 7);
    }  // the tree is freed here, thousands of levels deep
  }
}

// The same round at 2,000 levels (the case that overflowed the stack under AddressSanitizer):
// both modes write the same file, which loads, sorts, renumbers and saves to the same bytes.
TEST(WalkSafety, ADeepChainSavesLoadsAndSavesAgainTheSame) {
  test::TTempDir dir;
  test::TDirectoryChain chain(dir.MakeDir("c"), 2000, 5);
  ASSERT_TRUE(chain.Made());
  dir.MakeFile("c/top.txt", 11);
  test::TFixedClock clock(EncodeDateTime(2026, 12, 14, 12, 0, 0));
  std::vector<std::string> files;
  for (const bool readAhead : {false, true}) {
    TRunHarness h(Settings(readAhead));
    h.Input.Directory = dir / "c";
    ASSERT_TRUE(h.Run.StartSizing(false));
    files.push_back(dir / (readAhead ? "ahead.OUT" : "live.OUT"));
    SaveComparable(h, files.back());
  }
  const std::string live = FileText(files[0]);
  EXPECT_EQ(live, FileText(files[1]));

  TRunHarness loaded(Settings(false));
  ASSERT_TRUE(LoadOutputXML(loaded.Output, loaded.Tree, files[0], loaded.Prompts).Complete);
  EXPECT_EQ(loaded.Tree.NodeCount(), 2001u);
  EXPECT_EQ(loaded.Output.TotalSize, 16);
  loaded.Tree.Sort(loaded.Order, loaded.Input);
  loaded.Tree.Renumber();
  SaveOutputXML(loaded.Output, loaded.Tree, dir / "again.OUT");
  EXPECT_EQ(FileText(dir / "again.OUT"), live);
}

TEST(WalkSafety, AFileWithSeveralLinksCountsOnceUnlessEveryLinkIsAsked) {
  test::TTempDir dir;
  const std::string original = dir.MakeFile("t/a/big", 100000);
  dir.MakeDir("t/b");
  ASSERT_EQ(::link(original.c_str(), (dir / "t/b/second").c_str()), 0);
  ASSERT_EQ(::link(original.c_str(), (dir / "t/a/third").c_str()), 0);
  dir.MakeFile("t/b/single", 10);
  const int64_t block = ClusterSizeOf(dir.Path());
  struct Case {
    bool EveryLink;
    bool ReadAhead;
    double Files, Size;
  };
  for (const Case& c : {Case{false, false, 2, 100010}, Case{false, true, 2, 100010}, Case{true, false, 4, 300010},
                        Case{true, true, 4, 300010}}) {
    SCOPED_TRACE(std::string(c.EveryLink ? "every link" : "once") + (c.ReadAhead ? ", read-ahead" : ""));
    TSizingSettings settings = Settings(c.ReadAhead);
    settings.CountEveryHardLink = c.EveryLink;
    TRunHarness h(settings);
    h.Input.Directory = dir / "t";
    ASSERT_TRUE(h.Run.StartSizing(false));
    const TDirInfo& t = h.Tree.First()->Data();
    EXPECT_DOUBLE_EQ(t.DirFiles, c.Files);
    EXPECT_DOUBLE_EQ(t.DirSize, c.Size);
    EXPECT_DOUBLE_EQ(t.ActDirSize, c.EveryLink ? 3 * ActualSize(block, 100000) + ActualSize(block, 10)
                                               : ActualSize(block, 100000) + ActualSize(block, 10));
    // Counted in one place only, where the walk first met it.
    const TSizingNode* a = FindNode(h.Tree, dir / "t/a/");
    const TSizingNode* b = FindNode(h.Tree, dir / "t/b/");
    ASSERT_TRUE(a && b);
    EXPECT_DOUBLE_EQ(a->Data().CurrDirSize + b->Data().CurrDirSize, c.Size);
    EXPECT_TRUE(a->Data().CurrDirSize == 0 || a->Data().CurrDirSize == (c.EveryLink ? 200000 : 100000));
    // The statistics see the file once too.
    double hourFiles = 0;
    for (size_t i = 0; i < h.Output.WriteTimeStats.Count(); ++i) hourFiles += h.Output.WriteTimeStats[i].TotFile;
    EXPECT_DOUBLE_EQ(hourFiles, c.Files);
  }
}

TEST(WalkSafety, ADirectoryReachedTwiceIsEnteredOnce) {
  test::TTempDir dir;
  dir.MakeFile("a/f", 100);
  dir.MakeFile("a/sub/g", 1000);
  struct Case {
    std::string Directory;
    std::string Skipped;
  };
  const std::vector<Case> cases = {
      {dir / "a" + "|" + dir / "a/sub", dir / "a/sub"},
      {dir / "a/sub" + "|" + dir / "a", dir / "a/sub"},
  };
  for (const bool readAhead : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Directory + (readAhead ? ", read-ahead" : ""));
      TRunHarness h(Settings(readAhead));
      h.Input.Directory = c.Directory;
      ASSERT_TRUE(h.Run.StartSizing(false));
      EXPECT_EQ(h.Output.TotalSize, 1100);
      EXPECT_EQ(h.Output.TotalFiles, 2);
      EXPECT_EQ(h.Tree.NodeCount(), 3u);  // the root node, a and sub
      EXPECT_TRUE(Logged(h, "Directory already sized in this Sizing, not entered again - " + c.Skipped));
    }

  // A bind mount of a directory inside itself (needs the right to mount; skipped without it).
  dir.MakeDir("a/mirror");
  if (::mount((dir / "a").c_str(), (dir / "a/mirror").c_str(), nullptr, MS_BIND, nullptr) != 0)
    GTEST_SKIP() << "cannot bind-mount here: " << std::strerror(errno);
  struct TUnmount {
    std::string Target;
    ~TUnmount() { ::umount2(Target.c_str(), MNT_DETACH); }
  } unmount{dir / "a/mirror"};
  for (const bool readAhead : {false, true}) {
    TRunHarness h(Settings(readAhead));
    h.Input.Directory = dir / "a";
    ASSERT_TRUE(h.Run.StartSizing(false));
    EXPECT_EQ(h.Output.TotalSize, 1100);
    EXPECT_TRUE(Logged(h, "Directory already sized in this Sizing, not entered again - " + dir / "a/mirror"));
  }
}

// Root reads everything: the runs take place in a child that drops to nobody.
TEST(WalkSafety, UnreadableDirectoriesAreSizedAroundMarkedAndNamed) {
  test::TTempDir dir;
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);  // nobody must reach the tree
  dir.MakeFile("t/a.txt", 100);
  dir.MakeFile("t/locked/secret.txt", 5000);
  dir.MakeFile("t/later/hidden.txt", 7000);
  dir.MakeFile("t/open/b.txt", 10);
  const bool isRoot = ::geteuid() == 0;
  ASSERT_EQ(::chmod((dir / "t/locked").c_str(), isRoot ? 0700 : 0000), 0);
  if (isRoot) {
    ASSERT_EQ(::chown((dir / "t/later").c_str(), 65534, 65534), 0);
  }

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Each failed check exits with its own code, named below.
    if (isRoot && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    if (::access((dir / "t/locked/secret.txt").c_str(), R_OK) == 0) ::_exit(11);
    for (const bool readAhead : {false, true}) {
      TRunHarness h(Settings(readAhead, false));
      h.Input.Directory = dir / "t";
      // Made unreadable during the run, once the first files are counted (single thread only:
      // the read-ahead may have read it already, and then it counts in full; so would the
      // estimate, which keeps what it read for the walk).
      ::chmod((dir / "t/later").c_str(), 0755);
      if (!readAhead) h.Progress.OnEvents = [&](long) { ::chmod((dir / "t/later").c_str(), 0000); };
      if (!h.Run.StartSizing(false)) ::_exit(12);
      const size_t expected = readAhead ? 1 : 2;
      if (h.Run.UnreadableCount() != expected || h.Run.FirstUnreadable().size() != expected) ::_exit(13);
      const TDirInfo& t = h.Tree.First()->Data();
      if (t.DirSize != (readAhead ? 100 + 7000 + 10 : 110) || t.DirCount != 4 || t.Unreadable) ::_exit(14);
      const TSizingNode* locked = FindNode(h.Tree, dir / "t/locked/");
      if (!locked || !locked->Data().Unreadable) ::_exit(15);
      if (!Logged(h, "Directories that could not be read: " + std::to_string(expected))) ::_exit(16);
      if (!Logged(h, "  " + dir / "t/locked/")) ::_exit(17);
      if (!Logged(h, "Directory could not be read (Permission denied) - " + dir / "t/locked/")) ::_exit(18);
      if (!readAhead && !FindNode(h.Tree, dir / "t/later/")->Data().Unreadable) ::_exit(19);
      // The mark survives the results file, on the unreadable directories only.
      const std::string file = "/tmp/orvalis-unreadable-" + std::to_string(::getpid()) + ".OUT";
      SaveOutputXML(h.Output, h.Tree, file);
      const std::string text = FileText(file);
      TRunHarness loaded(Settings(false));
      const bool complete = LoadOutputXML(loaded.Output, loaded.Tree, file, loaded.Prompts).Complete;
      ::unlink(file.c_str());
      size_t marks = 0;
      for (size_t at = 0; (at = text.find(" Unreadable=\"T\"", at)) != std::string::npos; ++at) ++marks;
      if (!complete || marks != expected) ::_exit(20);
      const TSizingNode* reloaded = FindNode(loaded.Tree, dir / "t/locked/");
      if (!reloaded || !reloaded->Data().Unreadable || FindNode(loaded.Tree, dir / "t/open/")->Data().Unreadable)
        ::_exit(21);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child crashed, signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "10: cannot drop to nobody, 11: still privileged, 12: no run, 13: unreadable count, 14: totals, "
         "15: no mark, 16-18: log lines, 19: not marked when made unreadable during the run, 20: results file "
         "marks, 21: mark not read back";
}
