// What a comparison row shows: the compare field, the row status and the percentage
// difference, computed from a row and never stored apart from it.
#pragma once

#include <cstdint>

#include "compare/DirAnalysisDiffInfo.h"
#include "compare/DirDiffInfo.h"

namespace orvalis {

// Numbered as the items of the tree's "Compare Field:" box.
enum class TTreeCompareField { Size = 0, Files = 1, SubDirectories = 2, CompressedSize = 3, ActualSize = 4 };
// Numbered as the items of the list's "Compare Field:" box.
enum class TListCompareField { Size = 0, Files = 1 };

enum class TDiffStatus {
  NoChange = 0,
  Increase = 1,
  Decrease = 2,
  NewDirectory = 3,
  RemovedDirectory = 4,
  NotRecorded = 5  // below the saved level of one Sizing
};

// The percentage by which n differs from o, a decrease counted positive, rounded half to even;
// 100 when o is 0 and n is not. Clamped to the 32-bit range, so 1 byte to 1 TB cannot overflow.
int32_t PercentDiff(double o, double n);

double OldValue(const TDirDiffInfo& row, TTreeCompareField field);
double NewValue(const TDirDiffInfo& row, TTreeCompareField field);
TDiffStatus RowStatus(const TDirDiffInfo& row, TTreeCompareField field);
// 100 for a directory on one side only.
int32_t PercentDiff(const TDirDiffInfo& row, TTreeCompareField field);

TDiffStatus RowStatus(const TDirAnalysisDiffInfo& row, TListCompareField field);
int32_t PercentDiff(const TDirAnalysisDiffInfo& row, TListCompareField field);

}  // namespace orvalis
