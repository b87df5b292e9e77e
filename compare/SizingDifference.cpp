/*
 * Holds the two chosen Sizings and the results of comparing them, and reports problems through
 * Prompts. Selecting a side drops both results; a comparison then checks the choice, reads the
 * older side and after it the newer through one temporary data module, and stores its result only
 * if both reads succeed. Changing a compare field needs only the matching refresh call, as the
 * percentages come from figures already held.
 */
#include "compare/SizingDifference.h"

#include <algorithm>
#include <functional>
#include <string>

#include "compare/SizingComparison.h"
#include "database/DataModuleMain.h"
#include "engine/HandledException.h"
#include "engine/UserPrompts.h"
#include "shell/DateTimeFormat.h"

namespace orvalis {

std::string TSizingSelection::LabelText() const {
  return FormatDateTime("yyyy/mm/dd hh:mm", Date) + " - " + Description;
}

TSizingDifference::TSizingDifference(TKzADSConfig& aliases, TKzAppConfig& config, TUserPrompts& prompts)
    : Aliases(aliases), Config(config), Prompts(prompts) {}

// Only a notice: the selection stands, and ReadyToCompare refuses the pair later if it is still
// reversed.
void TSizingDifference::WarnIfReversed() {
  if (OldSide.Chosen() && NewSide.Chosen() && OldSide.Date > NewSide.Date)
    Prompts.ShowMessage(TMessageKind::Information, kReselectMessage);
}

void TSizingDifference::SelectOlder(TSizingSelection side) {
  OldSide = std::move(side);
  // Both results belong to the previous pair of Sizings and would be shown under the wrong labels.
  DiffTree = TDiffTree();
  DiffList.clear();
  WarnIfReversed();
}

void TSizingDifference::SelectNewer(TSizingSelection side) {
  NewSide = std::move(side);
  DiffTree = TDiffTree();
  DiffList.clear();
  WarnIfReversed();
}

void TSizingDifference::SetAnalysisKind(int kind) {
  Kind = kind;
  // The tree does not depend on the statistic kind and is kept.
  DiffList.clear();
}

bool TSizingDifference::ReadyToCompare() {
  if (!OldSide.Chosen() || !NewSide.Chosen()) {
    Prompts.ShowMessage(TMessageKind::Information, kSelectBothMessage);
    return false;
  }
  // Equal dates pass, so a Sizing can be compared with itself.
  if (OldSide.Date > NewSide.Date) {
    Prompts.ShowMessage(TMessageKind::Information, kCannotCompareMessage);
    return false;
  }
  return true;
}

namespace {

// Opens each side on one private data module in turn and hands its connection to read; the
// message names the side that failed. False after a reported failure.
bool ReadBothSides(TDataModule_Main& module, TUserPrompts& prompts, const TSizingSelection& older,
                   const TSizingSelection& newer, std::string_view newerAliasWord,
                   const std::function<void(TDbConnection&)>& readOlder,
                   const std::function<void(TDbConnection&)>& readNewer) {
  const auto side = [&](const TSizingSelection& selection, const std::string& failure, std::string_view which,
                        const std::function<void(TDbConnection&)>& read) {
    if (!module.OpenDatabase(selection.Database)) {
      prompts.ShowMessage(TMessageKind::Warning, failure);
      return false;
    }
    try {
      // The connection is only used during this call; read must copy out what it needs before the
      // module opens the other side.
      read(*module.Connection());
      return true;
    } catch (const TDatabaseError& error) {
      // Database errors end here as a message and a false result, including the one thrown for
      // rows that do not form a tree.
      NoteHandledException("Reading a Sizing to compare", error);
      prompts.ShowMessage(TMessageKind::Warning, "Cannot read the " + std::string(which) + " Sizing from " +
                                                     selection.Database + ": " + error.what());
      return false;
    }
  };
  // The && keeps the newer database from being opened after the older one failed, so the user gets
  // one message, not two.
  const bool done =
      side(older, "Cannot find Database for Older Alias (" + older.Database + ")", "older", readOlder) &&
      side(newer, "Cannot find Database for " + std::string(newerAliasWord) + " Alias (" + newer.Database + ")",
           "newer", readNewer);
  module.Disconnect();
  return done;
}

}  // namespace

bool TSizingDifference::CompareTrees() {
  if (!ReadyToCompare()) return false;
  TDataModule_Main module(Aliases, Config, Prompts);
  // Filled locally, so that a failure on the newer side leaves the previous DiffTree as it was,
  // not half merged.
  TDiffTree tree;
  // Carried from the first read to the second, because marking needs both levels and the merged
  // tree.
  int olderLevels = -1;
  const bool read = ReadBothSides(
      module, Prompts, OldSide, NewSide, "Newer",
      [&](TDbConnection& db) {
        tree = LoadDiffTree(ReadComparedRows(db, OldSide.Key));
        olderLevels = ReadSizingSummary(db, OldSide.Key).SavedLevels;
      },
      [&](TDbConnection& db) {
        MergeNewerRows(tree, ReadComparedRows(db, NewSide.Key));
        // Comes after the merge, which computes the differences that marking takes away again.
        MarkUnrecordedRows(tree, olderLevels, ReadSizingSummary(db, NewSide.Key).SavedLevels);
      });
  if (!read) return false;
  DiffTree = std::move(tree);
  // The new rows still have a percentage of 0 until this runs for the current TreeField.
  RefreshTreePercentages();
  return true;
}

bool TSizingDifference::CompareCategories() {
  if (!ReadyToCompare()) return false;
  TDataModule_Main module(Aliases, Config, Prompts);
  const auto kind = static_cast<TStoredCategoryKind>(Kind);
  std::vector<TDirAnalysisDiffInfo> list;
  const bool read = ReadBothSides(
      module, Prompts, OldSide, NewSide, "New",
      [&](TDbConnection& db) { list = LoadDiffCategories(ReadCategoryRows(db, OldSide.Key, kind)); },
      [&](TDbConnection& db) { MergeNewerCategories(list, ReadCategoryRows(db, NewSide.Key, kind)); });
  if (!read) return false;
  DiffList = std::move(list);
  RefreshListPercentages();
  // Two Sizings without rows for this kind are a successful comparison: the user is told, and the
  // result is still true.
  if (DiffList.empty()) Prompts.ShowMessage(TMessageKind::Information, kNoCategoryDataMessage);
  return true;
}

void TSizingDifference::RefreshTreePercentages() { RefreshPercentDiffs(DiffTree, TreeField); }

void TSizingDifference::SortTree(const std::vector<TDiffSortKey>& keys, bool fullNames) {
  // Only a result below 0 counts as less, which gives the strict order the sort requires; rows
  // equal under all keys keep their places.
  DiffTree.Sort(
      [&](const TDiffNode& a, const TDiffNode& b) { return CompareTreeRows(a.Data(), b.Data(), keys, fullNames) < 0; });
}

void TSizingDifference::SortList(const std::vector<TDiffSortKey>& keys) {
  // Being stable, it leaves rows that tie on all keys in the order of the previous sort.
  std::stable_sort(DiffList.begin(), DiffList.end(),
                   [&](const auto& a, const auto& b) { return CompareListRows(a, b, keys) < 0; });
}

void TSizingDifference::RefreshListPercentages() { RefreshPercentDiffs(DiffList, ListField); }

}  // namespace orvalis
