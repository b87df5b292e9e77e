// How many directories a Sizing will enter, for its progress bar. The count comes before the
// walk, or along with it from the readers of a read-ahead source; when it can reach only part of
// the tree, the bar's total grows with the directories the walk finds, extrapolated from how
// the directories entered so far branched. The estimate starts, steps and resizes the bar and
// reports the totals it expects; the run tells it what the walk does.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace orvalis {

class TDirListingSource;
class TReadAheadListingSource;
class TRunLog;
class TSizingProgress;

// The walk in progress as the estimate sees it: each directory on the walk's stack with the
// sub-directories it has queued and not entered yet.
class TWalkQueues {
 public:
  virtual ~TWalkQueues() = default;
  virtual void ForEachQueued(const std::function<void(size_t queued, int depth)>& visit) const = 0;
};

class TSizingEstimate {
 public:
  TSizingEstimate(TSizingProgress& progress, TRunLog& log) : Progress(progress), Log(log) {}

  // A new run: nothing counted, no bar.
  void Reset();
  // The count before the walk left part of the tree out: the walk counts the rest as it finds it.
  void MarkPartial();
  // The count is in: the totals, and the bar at the directories walked so far. barTotal, when
  // given, is the bar's total instead of the directories counted.
  void StartBar(double files, double directories, double barTotal = -1);

  // The source's readers count while the walk goes on; the bar starts once their count is in.
  void CountAlong(const TReadAheadListingSource& source);
  bool CountingAlong() const { return Counting != nullptr; }
  // The walk of source ended: a count not in by now gives way to the walk's own, the bar full.
  void WalkEnded(const TDirListingSource& source);
  // source is going away: nothing more is asked of it.
  void SourceGone(const TDirListingSource& source);

  // The walk being stepped, for the extrapolation; nullptr once it ends.
  void WatchWalk(const TWalkQueues* walk) { Walk = walk; }
  // One directory entered, with queued sub-directories; entryRoot for a directory named by
  // the input, which no listing found.
  void Step(size_t queued, bool entryRoot, int depth);
  // The walk ran to its end: where the total differs from what was walked, the bar ends full.
  void FinishWalk();

  bool Partial() const { return Estimate.Partial; }
  double BarTotal() const { return Estimate.BarTotal; }
  double Stepped() const { return Estimate.Stepped; }

 private:
  void StartBarAtWalk(double total);
  void ShowTotals(double directories, double files);
  void ShowBarTotal();
  bool LandCountAlong(size_t queued, int depth);
  void TakeWholeTreeCount();
  void NoteBranching(int depth, size_t queued);
  void NoteDirectoriesFound(size_t queued, bool entryRoot);
  void GrowBarTotalToFound();
  // The directories stepped, and the queued ones with what may be expected below them; 0
  // outside the walk.
  double ExtrapolatedTotal(size_t queued, int depth) const;
  void ExtrapolateBarTotal(size_t queued, int depth);

  TSizingProgress& Progress;
  TRunLog& Log;
  const TWalkQueues* Walk = nullptr;
  // The source counting along the walk until the whole tree's count is in; Landed once a
  // partial count has started the bar.
  const TReadAheadListingSource* Counting = nullptr;
  bool Landed = false;
  struct TFigures {
    bool Partial = false;
    bool Recounted = false;  // partial at first, the whole tree's count later
    double Files = 0;        // as counted
    double Directories = 0;  // as counted
    double BarTotal = 0;
    double Found = 0;    // directories the walk knows of: entered and queued
    double Stepped = 0;  // directories the bar has counted
    // Directories entered at each depth and the sub-directories they had: how a queued
    // directory at a depth may be expected to branch below it.
    std::vector<double> EnteredAt, ChildrenAt;
  } Estimate;
};

}  // namespace orvalis
