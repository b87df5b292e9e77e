#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/InputEnums.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"
#include "sizing/DirListingSource.h"
#include "sizing/FtpSizer.h"
#include "sizing/RunLog.h"
#include "sizing/SizingProgress.h"
#include "sizing/SizingRun.h"
#include "sizing/SizingTree.h"
#include "tests/support/RunHarness.h"
#include "tests/support/TestSupport.h"
#include "xmlio/ResultsFile.h"

using namespace orvalis;

namespace {

// A tree with what a walk has to get right: depth, wide and empty directories, hidden ones,
// names with blanks and non-ASCII characters, a directory named like a file, links.
void MakeTree(const test::TTempDir& dir) {
  for (int i = 0; i < 6; ++i) {
    const std::string top = "t/d" + std::to_string(i);
    for (int j = 0; j < 5; ++j) {
      const std::string sub = top + "/s" + std::to_string(j);
      for (int k = 0; k < 4; ++k)
        dir.MakeFile(sub + "/f" + std::to_string(k) + (k % 2 ? ".txt" : ".doc"), i * 1000 + j * 10 + k);
      dir.MakeDir(sub + "/deeper/deepest");
    }
  }
  for (int i = 0; i < 300; ++i) dir.MakeFile("t/wide/w" + std::to_string(i) + ".bin", i);
  dir.MakeFile("t/.hidden dir/été.txt", 12345);
  dir.MakeFile("t/skip me/old.txt", 999);
  dir.MakeFile("t/x.txt/inside.doc", 77);
  dir.MakeDir("t/empty");
  ASSERT_EQ(::symlink("d0", (dir / "t/link to d0").c_str()), 0);
  ASSERT_EQ(::link((dir / "t/wide/w1.bin").c_str(), (dir / "t/hard.bin").c_str()), 0);
}

// Walks like the run driver: a directory, then each sub-directory the exclusion includes, in
// listing order. Returns one line per directory with its entries.
std::vector<std::string> Walk(TDirListingSource& source, const std::string& root, const TDirExclusion& exclusion) {
  std::vector<std::string> lines;
  std::vector<std::string> pending{root};
  while (!pending.empty()) {
    const std::string path = std::move(pending.back());
    pending.pop_back();
    std::unique_ptr<TDirListing> listing = source.Next(path);
    std::string line = path;
    if (!listing->Opened) line += " [not opened]";
    if (listing->Error != 0) line += " [error " + std::to_string(listing->Error) + "]";
    line += ":";
    std::vector<std::string> children;
    for (const TListedEntry& e : listing->Entries) {
      const std::string name(listing->NameOf(e));
      line += " " + name + "/" + std::to_string(e.Size) + "/" + std::to_string(e.Attr);
      if ((e.Attr & FileAttr::Directory) && exclusion.Includes(path + name)) children.push_back(path + name + "/");
    }
    lines.push_back(line);
    source.Recycle(std::move(listing));
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return lines;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Directories that exclusion leaves out while their parent is walked.
size_t ExcludedBelow(const std::string& root, const TDirExclusion& exclusion) {
  size_t excluded = 0;
  TLiveListingSource live;
  std::vector<std::string> pending{root};
  while (!pending.empty()) {
    const std::string path = std::move(pending.back());
    pending.pop_back();
    std::unique_ptr<TDirListing> listing = live.Next(path);
    for (const TListedEntry& e : listing->Entries) {
      if (!(e.Attr & FileAttr::Directory)) continue;
      const std::string child = path + std::string(listing->NameOf(e));
      if (exclusion.Includes(child))
        pending.push_back(child + "/");
      else
        ++excluded;
    }
  }
  return excluded;
}

class ReadAheadTest : public testing::Test {
 protected:
  void SetUp() override { MakeTree(Dir); }
  std::string Root() const { return Dir / "t/"; }
  test::TTempDir Dir;
};

}  // namespace

TEST_F(ReadAheadTest, HandsOutTheListingsOfTheLiveWalkInTheSameOrder) {
  const TDirExclusion exclusion({"SKIP ME"});
  TLiveListingSource live;
  const std::vector<std::string> expected = Walk(live, Root(), exclusion);
  ASSERT_GT(expected.size(), 100u);

  struct TCase {
    int Workers;
    size_t Entries;
    size_t Directories;
    int OpenDirectories;
  };
  // Buffers of one entry or one directory still make progress: the listing the walk waits for
  // is always read. Directories are opened relative to their parent, by path, or both.
  const TCase cases[] = {{1, 1, 1, -1},        {2, 1, 1, -1},       {2, 5, 2, 3},       {3, 1000, 1, -1},
                         {2, 65536, 4096, -1}, {2, 65536, 4096, 0}, {2, 65536, 4096, 5}};
  std::atomic<bool> abort{false};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Workers) + " workers, " + std::to_string(c.Entries) + " entries, " +
                 std::to_string(c.Directories) + " directories, " + std::to_string(c.OpenDirectories) + " open");
    TReadAheadListingSource ahead(Root(), exclusion, abort, {c.Workers, c.Entries, c.Directories, c.OpenDirectories});
    EXPECT_EQ(Walk(ahead, Root(), exclusion), expected);
    EXPECT_FALSE(ahead.FellBackToLive());
  }
  // Big directories examined by several readers (and the waiting walk) at once: the wide one
  // in ranges of 7 beyond its first 10 entries, or every directory entry by entry.
  const struct {
    int Workers;
    size_t Above, Range;
  } shares[] = {{1, 10, 7}, {3, 10, 7}, {4, 1, 1}, {2, 0, 0}};
  for (const auto& c : shares) {
    SCOPED_TRACE(std::to_string(c.Workers) + " workers, shared above " + std::to_string(c.Above));
    TReadAheadLimits limits;
    limits.Workers = c.Workers;
    limits.ShareStatAbove = c.Above;
    limits.ShareStatRange = c.Range;
    TReadAheadListingSource ahead(Root(), exclusion, abort, limits);
    EXPECT_EQ(Walk(ahead, Root(), exclusion), expected);
  }
}

// Readers added while the walk goes on (as a cold cache has them added) read ahead in the same
// order, with the estimate's count or without, whatever the buffer holds.
TEST_F(ReadAheadTest, ReadersAddedMidRunHandOutTheSameListings) {
  const TDirExclusion exclusion({"SKIP ME"});
  TLiveListingSource live;
  const std::vector<std::string> expected = Walk(live, Root(), exclusion);
  struct TCase {
    int Workers;
    int MaxWorkers;
    size_t Entries;
    size_t Directories;
    bool Count;
  };
  const TCase cases[] = {
      {1, 6, 5, 2, false}, {2, 8, 65536, 4096, false}, {2, 4, 60, 7, true}, {2, 5, 65536, 4096, true}};
  std::atomic<bool> abort{false};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Workers) + " to " + std::to_string(c.MaxWorkers) + " workers, " +
                 std::to_string(c.Entries) + " entries" + (c.Count ? ", counted first" : ""));
    TReadAheadLimits limits{c.Workers, c.Entries, c.Directories};
    limits.MaxWorkers = c.MaxWorkers;
    limits.GrowWhenBlocked = 0;  // every stretch of reading counts as blocked
    limits.GrowthWindow = std::chrono::nanoseconds(0);
    TReadAheadListingSource ahead(Root(), exclusion, abort, limits);
    if (c.Count) {
      double files = 0;
      double directories = 0;
      ASSERT_TRUE(ahead.CountBelowRoot(files, directories, [] { return false; }));
    }
    EXPECT_EQ(Walk(ahead, Root(), exclusion), expected);
    EXPECT_FALSE(ahead.FellBackToLive());
    // Nothing read twice: the count reads the excluded directories it reaches, the walk never.
    EXPECT_GE(ahead.DirectoriesRead(), expected.size());
    EXPECT_LE(ahead.DirectoriesRead(), expected.size() + (c.Count ? ExcludedBelow(Root(), exclusion) : 0));
    EXPECT_GT(ahead.ReaderCount(), c.Workers);
    EXPECT_LE(ahead.ReaderCount(), c.MaxWorkers);
  }
}

// Readers are added only while they wait on the disk: never past the threshold, never with no
// workers to start with, never past the descriptors the source may hold open.
TEST_F(ReadAheadTest, ReadersAreAddedOnlyWhereTheLimitsAllow) {
  struct TCase {
    const char* Name;
    int Workers;
    double GrowWhenBlocked;
    int OpenDirectories;
    int ExpectedAtMost;
  };
  const TCase cases[] = {{"threshold above 1", 2, 1.5, -1, 2},
                         {"no workers", 0, 0, -1, 0},
                         {"no descriptors to spare", 1, 0, 3, 1},
                         {"descriptors for three", 1, 0, 12, 3}};
  std::atomic<bool> abort{false};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TReadAheadLimits limits{c.Workers, 65536, 4096, c.OpenDirectories};
    limits.GrowWhenBlocked = c.GrowWhenBlocked;
    limits.GrowthWindow = std::chrono::nanoseconds(0);
    TReadAheadListingSource ahead(Root(), TDirExclusion(), abort, limits);
    TLiveListingSource live;
    EXPECT_EQ(Walk(ahead, Root(), TDirExclusion()), Walk(live, Root(), TDirExclusion()));
    EXPECT_LE(ahead.ReaderCount(), c.ExpectedAtMost);
    EXPECT_GE(ahead.ReaderCount(), c.Workers);
  }
}

TEST(ReadAheadReaders, StartWithAReaderPerSpareProcessorWithinBounds) {
  const struct {
    int Processors;
    int Readers;
  } cases[] = {{1, 2}, {2, 2}, {3, 2}, {4, 3}, {8, 7}, {13, 12}, {15, 12}, {256, 12}};
  for (const auto& c : cases) EXPECT_EQ(ReadersForProcessors(c.Processors), c.Readers) << c.Processors;
}

TEST_F(ReadAheadTest, TheEstimateCountsFromTheBufferAndNoDirectoryIsReadTwice) {
  double expectedFiles = 0;
  double expectedDirectories = 0;
  ASSERT_TRUE(CountEntryTypes(Root(), expectedFiles, expectedDirectories, [] { return false; }));
  const TDirExclusion none;
  const TDirExclusion skipping({"SKIP ME", "deeper"});
  struct TCase {
    const TDirExclusion* Exclusion;
    TReadAheadLimits Limits;
    bool WholeTreeBuffered;
  };
  // Buffers that hold the whole tree, a part of it, and next to nothing.
  const TCase cases[] = {{&none, {2, 100000, 10000}, true},
                         {&skipping, {2, 100000, 10000}, true},
                         {&none, {2, 60, 7}, false},
                         {&skipping, {1, 60, 7}, false},
                         {&none, {2, 1, 1}, false}};
  std::atomic<bool> abort{false};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Limits.MaxBufferedEntries) +
                 " entries, excluding: " + (c.Exclusion->Empty() ? "no" : "yes"));
    TLiveListingSource live;
    const std::vector<std::string> expectedWalk = Walk(live, Root(), *c.Exclusion);
    TReadAheadListingSource ahead(Root(), *c.Exclusion, abort, c.Limits);
    double files = 0;
    double directories = 0;
    ASSERT_TRUE(ahead.CountBelowRoot(files, directories, [] { return false; }));
    EXPECT_EQ(ahead.CountWasPartial(), !c.WholeTreeBuffered);
    if (c.WholeTreeBuffered) {
      // Excluded directories are left unread by the workers but counted all the same.
      EXPECT_EQ(files, expectedFiles);
      EXPECT_EQ(directories, expectedDirectories);
    } else {
      EXPECT_GT(directories, 0);
      EXPECT_LT(directories, expectedDirectories);
      EXPECT_LT(files, expectedFiles);
    }
    // Counting takes nothing away from the walk that follows, and reads nothing the walk reads.
    EXPECT_EQ(Walk(ahead, Root(), *c.Exclusion), expectedWalk);
    EXPECT_FALSE(ahead.FellBackToLive());
    // Excluded directories are read once, for the count, when the count reaches their parent.
    const size_t excludedCounted = c.WholeTreeBuffered ? ExcludedBelow(Root(), *c.Exclusion) : 0;
    if (c.WholeTreeBuffered || c.Exclusion->Empty())
      EXPECT_EQ(ahead.DirectoriesRead(), expectedWalk.size() + excludedCounted);
    else
      EXPECT_LE(ahead.DirectoriesRead(), expectedWalk.size() + ExcludedBelow(Root(), *c.Exclusion));
  }
}

// CI runs as root, which reads everything; the comparison runs in a child that drops to nobody.
TEST_F(ReadAheadTest, DirectoriesThatCannotBeReadGoTheSameWayInBothModes) {
  ASSERT_EQ(::chmod(Dir.Path().c_str(), 0755), 0);  // nobody must reach the tree
  Dir.MakeFile("t/locked/secret.txt");
  Dir.MakeFile("t/listonly/l.txt");      // names readable, entries not examinable
  Dir.MakeFile("t/noread/inner/i.txt");  // searchable but not readable
  const bool isRoot = ::geteuid() == 0;
  ASSERT_EQ(::chmod((Dir / "t/locked").c_str(), isRoot ? 0700 : 0000), 0);
  ASSERT_EQ(::chmod((Dir / "t/listonly").c_str(), isRoot ? 0744 : 0444), 0);
  ASSERT_EQ(::chmod((Dir / "t/noread").c_str(), isRoot ? 0711 : 0111), 0);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Exit codes: 0 same, 1 walks differ, 2 counts differ, 3 cannot drop to nobody,
    // 4 still privileged, 5 the walk did not meet the unreadable directories.
    if (isRoot && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    if (::access((Dir / "t/locked/secret.txt").c_str(), R_OK) == 0) ::_exit(4);
    TLiveListingSource live;
    const std::vector<std::string> expected = Walk(live, Root(), TDirExclusion());
    if (std::none_of(expected.begin(), expected.end(),
                     [](const std::string& line) { return line.find("/t/listonly/ [error") != std::string::npos; }))
      ::_exit(5);
    double expectedFiles = 0;
    double expectedDirectories = 0;
    CountEntryTypes(Root(), expectedFiles, expectedDirectories, [] { return false; });
    std::atomic<bool> abort{false};
    for (const int openDirectories : {-1, 0}) {
      TReadAheadListingSource ahead(Root(), TDirExclusion(), abort, {2, 100000, 10000, openDirectories});
      double files = 0;
      double directories = 0;
      ahead.CountBelowRoot(files, directories, [] { return false; });
      if (files != expectedFiles || directories != expectedDirectories) ::_exit(2);
      if (Walk(ahead, Root(), TDirExclusion()) != expected) ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child crashed, signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: walks differ, 2: counts differ, 3: cannot drop to nobody, 4: still "
                                       "privileged, 5: no unreadable directory met";
}

TEST_F(ReadAheadTest, AnInterruptedEstimateStopsCounting) {
  std::atomic<bool> abort{false};
  TReadAheadListingSource ahead(Root(), TDirExclusion(), abort, {2, 60, 7});
  double files = 0;
  double directories = 0;
  int asked = 0;
  EXPECT_FALSE(ahead.CountBelowRoot(files, directories, [&] { return ++asked >= 1; }));
  EXPECT_LT(files, 6 * 5 * 4 + 300 + 3);
  // The walk still gets its listings after an interrupted count.
  EXPECT_EQ(ahead.Next(Root())->Directory, Root());
}

TEST_F(ReadAheadTest, AWalkThatGoesElsewhereIsServedLive) {
  std::atomic<bool> abort{false};
  TReadAheadListingSource ahead(Root(), TDirExclusion(), abort);
  const auto first = ahead.Next(Root());
  EXPECT_EQ(first->Directory, Root());
  // The source expected a sub-directory of t; a walk that goes to a grandchild first is served
  // all the same. (Which child comes first depends on the file system's listing order, so the
  // walk goes where no listing order can lead.)
  const auto other = ahead.Next(Dir / "t/d0/s0/");
  EXPECT_TRUE(ahead.FellBackToLive());
  EXPECT_EQ(other->Entries.size(), 5u);
  EXPECT_EQ(ahead.Next(Dir / "t/empty/")->Entries.size(), 0u);
}

TEST_F(ReadAheadTest, AbortStopsTheWorkersAndTheWalkStillGetsItsListing) {
  std::atomic<bool> abort{false};
  auto ahead = std::make_unique<TReadAheadListingSource>(Root(), TDirExclusion(), abort, TReadAheadLimits{2, 1, 1});
  EXPECT_EQ(ahead->Next(Root())->Directory, Root());
  abort = true;
  // Whatever the workers had read, the walk is not left waiting.
  const auto listing = ahead->Next(Dir / "t/d0/");
  EXPECT_EQ(listing->Directory, Dir / "t/d0/");
  ahead.reset();  // joins the workers
}

namespace {

struct TRunCase {
  const char* Name;
  const char* IncFileSpecs;
  std::vector<std::string> ExcludeDirs;
  bool AllStatistics;
  bool UseSizeEstimate;
};

using test::TRunHarness;

// Sizes root and saves the results file with the volume's free space, which other processes
// change between two runs, set to fixed figures.
std::string SizeAndSave(const std::string& root, const TRunCase& c, bool readAhead, const std::string& file,
                        bool addReaders = false) {
  TSizingSettings settings;
  settings.BatchMode = true;
  settings.UseReadAhead = readAhead;
  if (addReaders) {
    settings.ReadAheadGrowWhenBlocked = 0;
    settings.ReadAheadGrowthWindow = std::chrono::nanoseconds(0);
  }
  settings.UseSizeEstimate = c.UseSizeEstimate;
  TRunHarness h(settings);
  h.Input.Directory = root;
  h.Input.IncFileSpecs = c.IncFileSpecs;
  h.Input.ExcludeDirs = c.ExcludeDirs;
  if (c.AllStatistics) {
    TInputObject& in = h.Input;
    in.DoUpdateFileTypeStats = in.DoUpdateFileExtentStats = in.DoUpdateFileOwnerStats = true;
    in.DoUpdateTop10SizeStats = in.DoUpdateTop10OldDateStats = in.DoUpdateFileNameSizeStats = true;
    in.Top10Elements = 25;
  }
  EXPECT_TRUE(h.Run.StartSizing(false));
  EXPECT_TRUE(h.Prompts.Entries().empty());
  h.Output.DriveSize = 3e12;
  h.Output.DriveFree = 1e12;
  h.Output.DriveUsed = 2e12;
  SaveOutputXML(h.Output, h.Tree, file);
  return h.Progress.TotalDirs;
}

// Sizes root live and with the read-ahead (readers added after every listing read when
// addReaders is set) and expects the same results file and estimate from both.
void ExpectTheSameResultsInBothModes(const std::string& root, const std::string& scratch, const TRunCase& c,
                                     bool addReaders) {
  SCOPED_TRACE(c.Name);
  const std::string live = scratch + "live.OUT";
  const std::string ahead = scratch + "ahead.OUT";
  const std::string liveEstimate = SizeAndSave(root, c, false, live);
  const size_t addedBefore = TReadAheadListingSource::ReadersAddedInProcess();
  const std::string aheadEstimate = SizeAndSave(root, c, true, ahead, addReaders);
  if (addReaders) {
    EXPECT_GT(TReadAheadListingSource::ReadersAddedInProcess(), addedBefore);
  }
  const std::string liveText = ReadAll(live);
  ASSERT_GT(liveText.size(), 10000u);
  EXPECT_TRUE(liveText == ReadAll(ahead)) << "the results files differ";
  EXPECT_EQ(liveEstimate, aheadEstimate);
}

}  // namespace

TEST_F(ReadAheadTest, ResultsFilesOfBothModesAreTheSameByteForByte) {
  // A fixed clock makes the run date, the duration and every age the same in both runs.
  test::TFixedClock clock(EncodeDateTime(2026, 12, 14, 12, 0, 0));
  const std::vector<TRunCase> cases = {
      {"every file", "*.*", {}, false, true},
      {"every statistic", "*.*", {}, true, true},
      {"masks", "*.txt;*.doc;w1*", {}, true, false},
      {"a mask naming one file", "f1.txt;*.bin", {}, false, true},
      {"excluded directories", "*.*", {"SKIP", "deeper"}, true, true},
  };
  for (const TRunCase& c : cases) ExpectTheSameResultsInBothModes(Root(), Dir / "", c, false);
}

TEST_F(ReadAheadTest, ResultsFilesStayTheSameWhenReadersAreAddedMidRun) {
  test::TFixedClock clock(EncodeDateTime(2026, 12, 14, 12, 0, 0));
  const std::vector<TRunCase> cases = {
      {"every statistic", "*.*", {}, true, true},
      {"masks, excluded directories, no estimate", "*.txt;*.doc;w1*", {"SKIP", "deeper"}, true, false},
  };
  for (const TRunCase& c : cases) ExpectTheSameResultsInBothModes(Root(), Dir / "", c, true);
}

TEST_F(ReadAheadTest, TheEstimateCountsEveryEntryBelowTheRoot) {
  TRunHarness h{TSizingSettings{}};
  double files = 0;
  double directories = 0;
  h.Run.GetSizingTotals(Root() + "| |" + Dir / "t/d1", files, directories);
  // t: 6 x (1 + 5 x 3) + wide, .hidden dir, skip me, x.txt, empty = 101 directories; the link
  // to a directory counts as a file. t/d1 lies inside t: the walk sizes it once, and the estimate
  // counts it once.
  EXPECT_EQ(directories, 101);
  EXPECT_EQ(files, 6 * 5 * 4 + 300 + 3 + 2);
}

// Estimate on or off, read-ahead on or off, a buffer that holds the whole tree or only a few
// listings, one entry or several (one of them inside another): the Sizing lists every
// directory it sizes once and no other.
TEST_F(ReadAheadTest, NoDirectoryIsReadTwiceInOneSizingInAnyMode) {
  Dir.MakeFile("other/o1/f", 5);
  Dir.MakeFile("other/o2/o3/g", 6);
  struct TCase {
    const char* Name;
    bool ReadAhead;
    bool Estimate;
    bool SmallBuffer;
    std::string Directory;
  };
  const std::string two = Root() + "|" + Dir / "other";
  const std::string nested = Root() + "|" + Dir / "t/d1";
  const std::vector<TCase> cases = {
      {"single thread, estimate", false, true, false, Root()},
      {"single thread, no estimate", false, false, false, Root()},
      {"read-ahead, estimate", true, true, false, Root()},
      {"read-ahead, no estimate", true, false, false, Root()},
      {"single thread, estimate, small buffer", false, true, true, Root()},
      {"read-ahead, estimate, small buffer", true, true, true, Root()},
      {"single thread, estimate, two entries", false, true, false, two},
      {"read-ahead, estimate, two entries", true, true, false, two},
      {"read-ahead, estimate, two entries, small buffer", true, true, true, two},
      {"single thread, estimate, an entry inside the other", false, true, false, nested},
      {"read-ahead, estimate, an entry inside the other", true, true, false, nested},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSizingSettings settings;
    settings.BatchMode = true;
    settings.UseReadAhead = c.ReadAhead;
    settings.UseSizeEstimate = c.Estimate;
    if (c.SmallBuffer) {
      settings.ReadAheadEntries = 6;
      settings.ReadAheadDirectories = 3;
    }
    TRunHarness h(settings);
    h.Input.Directory = c.Directory;
    ASSERT_TRUE(h.Run.StartSizing(false));
    const int64_t expected = c.Directory == two ? 101 + 1 + 4 : 101 + 1;  // the roots are read too
    EXPECT_EQ(h.Output.TotalDirectories, expected);
    EXPECT_EQ(h.Run.DirectoryListingsRead(), static_cast<size_t>(expected));
    if (c.Estimate) {
      EXPECT_NE(h.Progress.TotalDirs, "");
      EXPECT_GE(h.Progress.ProgressTotal, 101);
    }
  }
}
