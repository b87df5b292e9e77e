// The difference engine: two stored Sizings compared directory by directory, and one of their
// statistics category by category. Plain calls on the storage interface, so the window, batch
// work and tests share them.
#pragma once

#include <cstdint>
#include <vector>

#include "compare/DiffStatus.h"
#include "compare/DiffTree.h"
#include "compare/DirAnalysisDiffInfo.h"
#include "database/StoredSizing.h"

namespace orvalis {

class TDbConnection;

// The older Sizing's rows (DirId order) as the tree, old figures set. Throws TDatabaseError
// when the rows do not form a tree.
TDiffTree LoadDiffTree(const std::vector<TStoredDirRow>& olderRows);
// Sets the new figures of the rows whose path the newer Sizing holds and adds the others under
// the row of their parent in the newer Sizing (or, for a newer top-level row, under its nearest
// enclosing directory, else under the first top-level row); then every difference.
// One pass over the rows, one hash lookup each.
void MergeNewerRows(TDiffTree& tree, const std::vector<TStoredDirRow>& newerRows);

// Marks the rows one side lacks only because it was saved down to a level above them (levels
// -1: all saved) and takes their differences away.
void MarkUnrecordedRows(const TDiffTree& tree, int olderLevels, int newerLevels);

std::vector<TDirAnalysisDiffInfo> LoadDiffCategories(const std::vector<TStoredCategoryRow>& olderRows);
// Categories match by their exact text first, else regardless of the case of a to z; the
// unmatched ones are appended.
void MergeNewerCategories(std::vector<TDirAnalysisDiffInfo>& list, const std::vector<TStoredCategoryRow>& newerRows);

// The whole comparison on two open databases (the same one twice is fine). Throws
// TDatabaseError.
TDiffTree CompareStoredTrees(TDbConnection& olderDb, int32_t olderKey, TDbConnection& newerDb, int32_t newerKey);
std::vector<TDirAnalysisDiffInfo> CompareStoredCategories(TDbConnection& olderDb, int32_t olderKey,
                                                          TDbConnection& newerDb, int32_t newerKey,
                                                          TStoredCategoryKind kind);

// PercentDiff of every row for the compare field.
void RefreshPercentDiffs(const TDiffTree& tree, TTreeCompareField field);
void RefreshPercentDiffs(std::vector<TDirAnalysisDiffInfo>& list, TListCompareField field);

}  // namespace orvalis
