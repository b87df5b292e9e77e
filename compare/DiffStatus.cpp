/*
 * Derives a row's status and percentage from its totals and side flags, without reading the stored
 * differences or changing the row. The tree overloads pick one figure through OldValue and
 * NewValue, the list overloads choose between files and sizes. Both end in SignStatus or the
 * two-number PercentDiff.
 */
#include "compare/DiffStatus.h"

#include <cmath>
#include <limits>

namespace orvalis {
namespace {

TDiffStatus SignStatus(double difference) {
  if (difference > 0) return TDiffStatus::Increase;
  if (difference < 0) return TDiffStatus::Decrease;
  return TDiffStatus::NoChange;
}

// Half to even, then clamped: a real percentage can be far beyond 32 bits.
int32_t RoundPercent(double percent) {
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  // PercentDiff passes nothing negative, so only the top needs a clamp, and it must come before
  // the cast.
  if (!(percent < kMax)) return std::numeric_limits<int32_t>::max();  // NaN too
  double whole = std::floor(percent);
  const double fraction = percent - whole;
  // 8 to 9 gives 12.5, whose floor 12 is even and stays; 8 to 11 gives 37.5, whose odd floor 37
  // becomes 38.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
  return static_cast<int32_t>(whole);
}

}  // namespace

int32_t PercentDiff(double o, double n) {
  // Equality comes first so that 0 to 0 is no change; the next test would make it 100.
  if (n == o) return 0;
  if (o == 0) return 100;
  const double change = n > o ? n - o : o - n;
  return RoundPercent(change / std::fabs(o) * 100);
}

double OldValue(const TDirDiffInfo& row, TTreeCompareField field) {
  switch (field) {
    case TTreeCompareField::Files: return row.OldFiles;
    case TTreeCompareField::SubDirectories: return row.OldSubDir;
    case TTreeCompareField::CompressedSize: return row.OldCompSize;
    case TTreeCompareField::ActualSize: return row.OldActSize;
    case TTreeCompareField::Size: break;
  }
  return row.OldSize;
}

double NewValue(const TDirDiffInfo& row, TTreeCompareField field) {
  switch (field) {
    case TTreeCompareField::Files: return row.NewFiles;
    case TTreeCompareField::SubDirectories: return row.NewSubDir;
    case TTreeCompareField::CompressedSize: return row.NewCompSize;
    case TTreeCompareField::ActualSize: return row.NewActSize;
    case TTreeCompareField::Size: break;
  }
  return row.NewSize;
}

TDiffStatus RowStatus(const TDirDiffInfo& row, TTreeCompareField field) {
  // Must precede the side tests: a marked row is also missing from one side and would pass for new
  // or removed.
  if (row.NotRecorded) return TDiffStatus::NotRecorded;
  if (!row.InOld) return TDiffStatus::NewDirectory;
  if (!row.InNew) return TDiffStatus::RemovedDirectory;
  return SignStatus(NewValue(row, field) - OldValue(row, field));
}

int32_t PercentDiff(const TDirDiffInfo& row, TTreeCompareField field) {
  if (row.NotRecorded) return 0;
  // Holds even when the figure is 0 on both sides, as for a new empty directory.
  if (row.InOld != row.InNew) return 100;
  return PercentDiff(OldValue(row, field), NewValue(row, field));
}

TDiffStatus RowStatus(const TDirAnalysisDiffInfo& row, TListCompareField field) {
  return SignStatus(field == TListCompareField::Files ? row.NewFiles - row.OldFiles : row.NewSize - row.OldSize);
}

int32_t PercentDiff(const TDirAnalysisDiffInfo& row, TListCompareField field) {
  return field == TListCompareField::Files ? PercentDiff(row.OldFiles, row.NewFiles)
                                           : PercentDiff(row.OldSize, row.NewSize);
}

}  // namespace orvalis
