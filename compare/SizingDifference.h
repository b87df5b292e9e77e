// What the comparison window holds and does, without the window: the two chosen Sizings, the
// statistic compared, and the two comparisons with their messages. Each comparison opens the
// databases on a private data module, so the main window's open database is never disturbed,
// and replaces its rows only when both sides were read.
#pragma once

#include <string_view>
#include <vector>

#include "compare/DiffDisplay.h"
#include "compare/DiffStatus.h"
#include "compare/DiffTree.h"
#include "compare/DirAnalysisDiffInfo.h"
#include "compare/SizingSelection.h"

namespace orvalis {

class TKzADSConfig;
class TKzAppConfig;
class TUserPrompts;

inline constexpr std::string_view kReselectMessage = "New Sizing is earlier than Old Sizing.  Please Reselect.";
inline constexpr std::string_view kSelectBothMessage =
    "You need to select an older and newer sizing using the buttons above before comparing.";
inline constexpr std::string_view kCannotCompareMessage =
    "New Sizing is earlier than Old Sizing.  Cannot Compare.  Please Reselect";
inline constexpr std::string_view kNoCategoryDataMessage =
    "No Data Available - You need to gather it when sizing is done.";

class TSizingDifference {
 public:
  TSizingDifference(TKzADSConfig& aliases, TKzAppConfig& config, TUserPrompts& prompts);

  const TSizingSelection& Older() const { return OldSide; }
  const TSizingSelection& Newer() const { return NewSide; }
  // The choice is kept; the reselect message when the newer side is then the earlier one. The
  // rows of the last comparisons go: they no longer belong to the labels.
  void SelectOlder(TSizingSelection side);
  void SelectNewer(TSizingSelection side);

  // False, with its message, when the two sides cannot be compared as chosen.
  bool ReadyToCompare();
  // False, with the message, when nothing was compared; the previous rows are then kept.
  bool CompareTrees();
  bool CompareCategories();

  const TDiffTree& Tree() const { return DiffTree; }
  const std::vector<TDirAnalysisDiffInfo>& List() const { return DiffList; }

  // 0 to 11, numbered as the stored category kinds; choosing one empties the list.
  int AnalysisKind() const { return Kind; }
  void SetAnalysisKind(int kind);

  TTreeCompareField TreeField = TTreeCompareField::Size;
  // The unit of every size the comparison shows and prints, its own choice.
  TSizeUnit Unit = TSizeUnit::Bytes;
  TListCompareField ListField = TListCompareField::Size;
  // The several-column sorts of the views (stable).
  void SortTree(const std::vector<TDiffSortKey>& keys, bool fullNames);
  void SortList(const std::vector<TDiffSortKey>& keys);

  // After a compare field changes.
  void RefreshTreePercentages();
  void RefreshListPercentages();

 private:
  void WarnIfReversed();

  TKzADSConfig& Aliases;
  TKzAppConfig& Config;
  TUserPrompts& Prompts;
  TSizingSelection OldSide, NewSide;
  int Kind = 0;
  TDiffTree DiffTree;
  std::vector<TDirAnalysisDiffInfo> DiffList;
};

}  // namespace orvalis
