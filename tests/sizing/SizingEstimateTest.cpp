#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sizing/DirListingSource.h"
#include "sizing/RunLog.h"
#include "sizing/SizingEstimate.h"
#include "sizing/SizingProgress.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

// The walk's stack as a list of (queued sub-directories, depth of their parent).
class TListedQueues final : public TWalkQueues {
 public:
  void ForEachQueued(const std::function<void(size_t, int)>& visit) const override {
    for (const auto& [queued, depth] : Queued) visit(queued, depth);
  }
  std::vector<std::pair<size_t, int>> Queued;
};

struct TEstimateFixture {
  TRecordingSizingProgress Progress;
  TRecordingRunLog Log;
  TSizingEstimate Estimate{Progress, Log};

  int LogCount(const std::string& line) const {
    int n = 0;
    for (const std::string& l : Log.LogLines) n += l == line ? 1 : 0;
    return n;
  }
};

const std::string kPartialLine =
    "The estimate counted the directories read ahead; the rest is counted as the Sizing finds it";

}  // namespace

TEST(SizingEstimate, AWholeCountStartsTheBarAndTheWalkEndsItFull) {
  const struct {
    std::string Name;
    int Walked;
    int TotalChanges;  // the bar's total set again at the end of the walk
  } cases[] = {
      {"the walk entered every directory counted", 3, 0},
      {"a directory counted was excluded from the walk", 2, 1},
  };
  for (const auto& c : cases) {
    TEstimateFixture f;
    f.Estimate.Reset();
    f.Estimate.StartBar(30, 3);
    EXPECT_EQ(f.Progress.TotalDirs, "Total Directories :  3    Total Files : 30") << c.Name;
    EXPECT_EQ(f.Progress.CurrentTask, "Now Performing the Sizing - please wait...") << c.Name;
    EXPECT_EQ(f.Progress.ProgressTotal, 3) << c.Name;
    EXPECT_EQ(f.Log.LogLines, std::vector<std::string>{"----- End of GetSizingTotals"}) << c.Name;
    f.Estimate.Step(2, true, 0);
    for (int i = 1; i < c.Walked; ++i) f.Estimate.Step(0, false, 1);
    f.Estimate.FinishWalk();
    EXPECT_EQ(f.Progress.ProgressDone, c.Walked) << c.Name;
    EXPECT_EQ(f.Progress.ProgressTotalChanges, c.TotalChanges) << c.Name;
    EXPECT_EQ(f.Progress.ProgressTotal, c.Walked) << c.Name;
    EXPECT_FALSE(f.Estimate.Partial()) << c.Name;
  }
}

TEST(SizingEstimate, APartialCountGrowsWithTheDirectoriesFound) {
  TEstimateFixture f;
  f.Estimate.Reset();
  f.Estimate.MarkPartial();
  f.Estimate.MarkPartial();
  EXPECT_EQ(f.LogCount(kPartialLine), 1);  // said once
  f.Estimate.StartBar(10, 4);
  EXPECT_EQ(f.Progress.ProgressTotal, 4);

  f.Estimate.Step(3, true, 0);  // the root and its three: as many as counted
  EXPECT_EQ(f.Progress.ProgressTotalChanges, 0);
  f.Estimate.Step(5, false, 1);  // nine found: a tenth more than that
  EXPECT_EQ(f.Progress.ProgressTotalChanges, 1);
  EXPECT_EQ(f.Estimate.BarTotal(), 9 * 1.1);
  EXPECT_EQ(f.Progress.ProgressTotal, 9);
  // The files expected grow as the directories do, at the count's files per directory.
  EXPECT_EQ(f.Progress.TotalDirs, "Total Directories :  10    Total Files : 25");
  f.Estimate.Step(0, false, 2);  // still within the total: no new one
  EXPECT_EQ(f.Progress.ProgressTotalChanges, 1);

  f.Estimate.FinishWalk();
  EXPECT_EQ(f.Progress.ProgressTotal, 3);  // full at what the walk entered
  EXPECT_EQ(f.Progress.ProgressDone, 3);
}

TEST(SizingEstimate, TheQueuedDirectoriesOfTheWalkRaiseAPartialTotal) {
  // The root has 255 sub-directories, all of them leaves; after the 256th directory the total is
  // extrapolated from the directories still queued on the walk's stack, never below what the
  // walk found.
  const struct {
    std::string Name;
    bool Watched;
    std::vector<std::pair<size_t, int>> Queued;
    int Total;
  } cases[] = {
      {"nothing queued: a fiftieth above the directories found", true, {}, 261},
      {"a hundred queued below the root, each a leaf as the root's were", true, {{100, 0}}, 356},
      {"no walk watched: the total stays a tenth above those found", false, {}, 281},
  };
  for (const auto& c : cases) {
    TEstimateFixture f;
    TListedQueues walk;
    walk.Queued = c.Queued;
    f.Estimate.Reset();
    if (c.Watched) f.Estimate.WatchWalk(&walk);
    f.Estimate.MarkPartial();
    f.Estimate.StartBar(0, 1);
    f.Estimate.Step(255, true, 0);
    EXPECT_EQ(f.Progress.ProgressTotal, 281) << c.Name;
    for (int i = 1; i < 256; ++i) f.Estimate.Step(0, false, 1);
    EXPECT_EQ(f.Progress.ProgressTotal, c.Total) << c.Name;
    EXPECT_EQ(f.Progress.ProgressDone, 256) << c.Name;
  }
}

TEST(SizingEstimate, ACountAlongTheWalkStartsTheBarWhereTheWalkIs) {
  test::TTempDir dir;
  for (const char* sub : {"a", "a/b", "c"}) dir.MakeDir(sub);
  dir.MakeFile("a/one");
  dir.MakeFile("c/two");
  const std::atomic<bool> abort{false};
  TReadAheadLimits limits;
  limits.Workers = 1;
  limits.CountAlong = true;

  {  // the count comes in during the walk: the bar starts at the directories walked
    TEstimateFixture f;
    TReadAheadListingSource source(dir.Path() + "/", {}, abort, limits);
    f.Estimate.Reset();
    f.Estimate.CountAlong(source);
    EXPECT_TRUE(f.Estimate.CountingAlong());
    double files = 0, directories = 0;
    bool partial = true;
    for (int i = 0; i < 5000 && !source.CountedAlong(files, directories, partial); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(source.CountedAlong(files, directories, partial));
    ASSERT_FALSE(partial);
    f.Estimate.Step(2, true, 0);
    EXPECT_FALSE(f.Estimate.CountingAlong());
    EXPECT_EQ(f.Progress.ProgressTotal, static_cast<int>(directories));
    EXPECT_EQ(f.Progress.ProgressDone, 1);
    EXPECT_EQ(f.Progress.TotalDirs, "Total Directories :  3    Total Files : 2");
  }
  {  // the walk of another source ends, then this one goes: no count is asked of it any more
    TEstimateFixture f;
    TReadAheadListingSource source(dir.Path() + "/", {}, abort, limits);
    TLiveListingSource other;
    f.Estimate.Reset();
    f.Estimate.CountAlong(source);
    f.Estimate.WalkEnded(other);
    EXPECT_TRUE(f.Estimate.CountingAlong());
    f.Estimate.SourceGone(source);
    EXPECT_FALSE(f.Estimate.CountingAlong());
    f.Estimate.WalkEnded(source);
    EXPECT_EQ(f.Progress.ProgressTotal, 0);
    EXPECT_TRUE(f.Log.LogLines.empty());
  }
}

TEST(SizingEstimate, AWalkThatEndsBeforeTheCountFillsTheBarWithItsOwn) {
  test::TTempDir dir;
  dir.MakeDir("a");
  const std::atomic<bool> abort{false};
  TReadAheadLimits limits;
  limits.Workers = 0;  // nobody reads ahead: the count never comes
  limits.CountAlong = true;
  TReadAheadListingSource source(dir.Path() + "/", {}, abort, limits);
  TEstimateFixture f;
  f.Estimate.Reset();
  f.Estimate.CountAlong(source);
  f.Estimate.Step(1, true, 0);
  f.Estimate.Step(0, false, 1);
  EXPECT_EQ(f.Progress.ProgressDone, 0);  // no bar while the count is awaited
  f.Estimate.WalkEnded(source);
  EXPECT_FALSE(f.Estimate.CountingAlong());
  EXPECT_TRUE(f.Estimate.Partial());
  EXPECT_EQ(f.Progress.ProgressTotal, 2);
  EXPECT_EQ(f.Progress.ProgressDone, 2);
  EXPECT_EQ(f.Log.LogLines, std::vector<std::string>{"----- End of GetSizingTotals"});
}
