// How the comparison rows are shown, without a window: cell texts, highlighting and the order
// of the several-column sort.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "compare/DiffStatus.h"
#include "engine/InputEnums.h"
#include "engine/TextConversions.h"
#include "shell/KzAppConfig.h"

namespace orvalis {

// The columns of the comparison tree, in their order.
enum class TDiffTreeColumn { Directory, PercentDiff, Size, Files, SubDirectories, CompressedSize, ActualSize };
inline constexpr int kDiffTreeColumnCount = 7;
// The columns of the statistic comparison list, in their order.
enum class TDiffListColumn { Catagory, PercentDiff, DiffSize, DiffFiles, OrigSize, NewSize, OrigFiles, NewFiles };
inline constexpr int kDiffListColumnCount = 8;

// What the tree's five value columns show ("Values:").
// "Side by Side" shows all three in each cell: old, new and the difference.
enum class TDiffValues { Diff = 0, Old = 1, New = 2, SideBySide = 3 };

// The size columns, whose heads name the unit.
bool IsSizeColumn(TDiffTreeColumn column);
bool IsSizeColumn(TDiffListColumn column);
// "Size (KB)" for a size column, the caption itself otherwise.
std::string WithUnit(std::string_view caption, bool size, TSizeUnit unit);

// A size in the unit chosen, "%15.0n" and a blank. Counts are never converted by the unit.
std::string DiffSizeText(double bytes, TSizeUnit unit);
std::string DiffCountText(double count);
std::string PercentText(int32_t percent);

// The five values of a row in column order (size, files, sub-directories, compressed, actual).
double TreeValue(const TDirDiffInfo& row, TDiffTreeColumn column, TDiffValues values);
std::string TreeCellText(const TDirDiffInfo& row, TDiffTreeColumn column, TDiffValues values, TSizeUnit unit,
                         bool fullNames);
std::string ListCellText(const TDirAnalysisDiffInfo& row, TDiffListColumn column, TSizeUnit unit);

// The status colours, or the threshold's when it is on and the row reaches it (new and removed
// directories only when the configuration includes them).
// sizeChange: the row's size difference, which must reach the byte threshold as well.
TDiffStyle StyleOfRow(TDiffStatus status, int32_t percent, double sizeChange, const TKzAppConfig& config);

struct TDiffSortKey {
  int Column = 0;
  bool Descending = false;
};
// Sort keys tried in order until one decides; the tree sorts value columns by the difference,
// whatever "Values:" shows. Returns <0, 0 or >0.
int CompareTreeRows(const TDirDiffInfo& a, const TDirDiffInfo& b, const std::vector<TDiffSortKey>& keys,
                    bool fullNames);
int CompareListRows(const TDirAnalysisDiffInfo& a, const TDirAnalysisDiffInfo& b,
                    const std::vector<TDiffSortKey>& keys);

}  // namespace orvalis
