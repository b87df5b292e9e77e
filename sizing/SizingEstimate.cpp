#include "sizing/SizingEstimate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sizing/DirListingSource.h"
#include "sizing/RunLog.h"
#include "sizing/SizingProgress.h"

namespace orvalis {
namespace {

constexpr double kMaxBar = 2e9;  // the bar counts in an int
constexpr const char* kCountPartial =
    "The estimate counted the directories read ahead; the rest is counted as the Sizing finds it";

int BarSteps(double total) { return static_cast<int>(std::min(total, kMaxBar)); }

}  // namespace

void TSizingEstimate::Reset() {
  Estimate = {};
  Counting = nullptr;
  Landed = false;
}

void TSizingEstimate::MarkPartial() {
  if (!Estimate.Partial) Log.Log(kCountPartial);
  Estimate.Partial = true;
}

void TSizingEstimate::StartBar(double files, double directories, double barTotal) {
  Log.Log("----- End of GetSizingTotals");
  Estimate.Files = files;
  Estimate.Directories = directories;
  if (barTotal < 0) barTotal = directories;
  Estimate.BarTotal = std::min(barTotal, kMaxBar);
  const double perDirectory = directories > 0 ? files / directories : 0;
  ShowTotals(Estimate.BarTotal, barTotal == directories ? files : Estimate.BarTotal * perDirectory);
  StartBarAtWalk(Estimate.BarTotal);
  Progress.PhaseChanged(TSizingPhase::Walking, {});
}

void TSizingEstimate::StartBarAtWalk(double total) {
  Progress.StartProgressBar(BarSteps(total));
  for (double walked = 0; walked < Estimate.Stepped; walked += 1) Progress.StepProgressBar();
}

void TSizingEstimate::ShowTotals(double directories, double files) {
  Progress.EstimateChanged(true, directories, files);
}

void TSizingEstimate::ShowBarTotal() {
  Progress.SetProgressBarTotal(BarSteps(Estimate.BarTotal));
  const double perDirectory = Estimate.Directories > 0 ? Estimate.Files / Estimate.Directories : 0;
  ShowTotals(Estimate.BarTotal, Estimate.BarTotal * perDirectory);
}

void TSizingEstimate::CountAlong(const TReadAheadListingSource& source) {
  Counting = &source;
  Landed = false;
}

void TSizingEstimate::SourceGone(const TDirListingSource& source) {
  if (Counting && static_cast<const TDirListingSource*>(Counting) == &source) Counting = nullptr;
}

void TSizingEstimate::WalkEnded(const TDirListingSource& source) {
  if (!Counting || static_cast<const TDirListingSource*>(Counting) != &source) return;
  Counting = nullptr;
  if (Landed) return;
  // The source fell back to reading live, or the run stopped: the walk's own count fills the bar.
  Log.Log("----- End of GetSizingTotals");
  Estimate.Partial = true;
  Estimate.BarTotal = Estimate.Stepped;
  StartBarAtWalk(Estimate.Stepped);
}

bool TSizingEstimate::LandCountAlong(size_t queued, int depth) {
  double files = 0;
  double directories = 0;
  bool partial = false;
  if (!Counting->CountedAlong(files, directories, partial)) return false;
  // A partial count goes on in the readers: the bar takes the whole tree's figures once in.
  if (partial)
    Landed = true;
  else
    Counting = nullptr;
  Estimate.Partial = partial;
  if (!partial) {
    StartBar(files, directories);
    return true;
  }
  // The readers are only a little ahead of the walk: the bar starts from the subtrees the walk
  // has finished, not from the count alone, which would show it nearly full.
  const double total = std::max({directories, Estimate.Found * 1.1, ExtrapolatedTotal(queued, depth)});
  StartBar(files, directories, total);
  Log.Log(kCountPartial);
  return true;
}

void TSizingEstimate::Step(size_t queued, bool entryRoot, int depth) {
  NoteBranching(depth, queued);
  if (Counting && !Landed) {
    // Known before the count is in, for the bar to start where the walk is.
    Estimate.Found += static_cast<double>(queued) + (entryRoot ? 1 : 0);
    Estimate.Stepped += 1;
    LandCountAlong(queued, depth);
    return;
  }
  if (Estimate.Partial) {
    NoteDirectoriesFound(queued, entryRoot);
    // Now and then: the sum runs over the whole stack.
    if (static_cast<int64_t>(Estimate.Stepped) % 256 == 0) ExtrapolateBarTotal(queued, depth);
  } else {
    Estimate.Stepped += 1;
  }
  Progress.StepProgressBar();
  if (Counting) TakeWholeTreeCount();
}

void TSizingEstimate::TakeWholeTreeCount() {
  double files = 0;
  double directories = 0;
  if (!Counting->CountedWholeTree(files, directories)) return;
  Counting = nullptr;
  Log.Log("The estimate counted the whole tree");
  Estimate.Partial = false;
  Estimate.Recounted = true;
  Estimate.Files = files;
  Estimate.Directories = directories;
  Estimate.BarTotal = std::min(std::max(directories, Estimate.Stepped), kMaxBar);
  Progress.SetProgressBarTotal(BarSteps(Estimate.BarTotal));
  ShowTotals(directories, files);
}

void TSizingEstimate::FinishWalk() {
  // A total that grew along the walk ends where the walk ended: the bar is full. So does a
  // count above what the walk found (the excluded directories are counted too).
  if ((Estimate.Partial || Estimate.Recounted || Estimate.Stepped < Estimate.BarTotal) && Estimate.Stepped > 0)
    Progress.SetProgressBarTotal(BarSteps(Estimate.Stepped));
}

void TSizingEstimate::NoteDirectoriesFound(size_t queued, bool entryRoot) {
  Estimate.Found += static_cast<double>(queued) + (entryRoot ? 1 : 0);
  Estimate.Stepped += 1;
  GrowBarTotalToFound();
}

void TSizingEstimate::GrowBarTotalToFound() {
  if (Estimate.Found <= Estimate.BarTotal) return;
  // A tenth more each time, so the bar and the label change now and then rather than per directory.
  Estimate.BarTotal = std::min(Estimate.Found * 1.1, kMaxBar);
  ShowBarTotal();
}

void TSizingEstimate::NoteBranching(int depth, size_t queued) {
  const auto at = static_cast<size_t>(depth);
  if (Estimate.EnteredAt.size() <= at) {
    Estimate.EnteredAt.resize(at + 1);
    Estimate.ChildrenAt.resize(at + 1);
  }
  Estimate.EnteredAt[at] += 1;
  Estimate.ChildrenAt[at] += static_cast<double>(queued);
}

double TSizingEstimate::ExtrapolatedTotal(size_t queued, int depth) const {
  if (!Walk) return 0;
  // The size of a subtree at each depth: itself and, for each sub-directory the directories
  // entered at that depth had on average, a subtree one deeper. The walk enters directories of
  // every size at each depth, so the branching it has seen is not biased towards the small
  // subtrees it finishes first. A depth not entered yet counts as leaves.
  const std::vector<double>& entered = Estimate.EnteredAt;
  std::vector<double> expected(entered.size() + 1, 1.0);
  for (size_t at = entered.size(); at-- > 0;)
    if (entered[at] > 0)
      expected[at] = std::min(1.0 + Estimate.ChildrenAt[at] / entered[at] * expected[at + 1], kMaxBar);
  const auto below = [&expected](int parentDepth) {
    const auto at = static_cast<size_t>(parentDepth) + 1;
    return at < expected.size() ? expected[at] : 1.0;
  };
  double total = Estimate.Stepped + static_cast<double>(queued) * below(depth);
  Walk->ForEachQueued(
      [&](size_t waiting, int parentDepth) { total += static_cast<double>(waiting) * below(parentDepth); });
  return total;
}

void TSizingEstimate::ExtrapolateBarTotal(size_t queued, int depth) {
  if (!Walk) return;
  // Never below what the walk has found; changed only by more than a fiftieth, so the label
  // does not flicker.
  const double total = std::min(std::max(ExtrapolatedTotal(queued, depth), Estimate.Found * 1.02), kMaxBar);
  if (std::abs(total - Estimate.BarTotal) <= Estimate.BarTotal / 50) return;
  Estimate.BarTotal = total;
  ShowBarTotal();
}

}  // namespace orvalis
