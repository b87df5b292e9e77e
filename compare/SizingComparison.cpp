/*
 * Builds the comparison in two passes: the older Sizing's rows are loaded with only their old
 * figures, then the newer rows are matched to them or added, and the differences are computed.
 * Trees match by path and categories by text, since ids belong to one Sizing alone.
 * MarkUnrecordedRows must follow the tree merge. The percentages stay 0 until RefreshPercentDiffs
 * is called for a compare field.
 */
#include "compare/SizingComparison.h"

#include <unordered_map>

#include "database/DbConnection.h"

namespace orvalis {
namespace {

// Only a to z fold, as the stored categories were always matched.
std::string UpperCaseAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// InNew stays false here, so a row that the merge does not reach counts as removed.
TDirDiffInfo OlderRow(const TStoredDirRow& row) {
  const TDirInfo& d = row.Dir;
  TDirDiffInfo info;
  info.DirName = row.Name;
  info.OldSize = d.DirSize;
  info.OldFiles = d.DirFiles;
  info.OldSubDir = d.DirCount;
  info.OldActSize = d.ActDirSize;
  info.OldCompSize = d.CompDirSize;
  info.InOld = true;
  info.DirId = d.DirId;
  info.ParentId = d.ParentDirId;
  return info;
}

void SetNewer(TDirDiffInfo& info, const TDirInfo& d) {
  info.NewSize = d.DirSize;
  info.NewFiles = d.DirFiles;
  info.NewSubDir = d.DirCount;
  info.NewActSize = d.ActDirSize;
  info.NewCompSize = d.CompDirSize;
  info.InNew = true;
}

}  // namespace

TDiffTree LoadDiffTree(const std::vector<TStoredDirRow>& olderRows) {
  CheckStoredTree(olderRows);
  TDiffTree tree;
  std::unordered_map<int32_t, TDiffNode*> byId;
  byId.reserve(olderRows.size());
  for (const TStoredDirRow& row : olderRows) {
    // Parents must come before their children: at() throws for a parent id that has not been added
    // yet. ParentDirId 0 means a top-level row.
    TDiffNode* parent = row.Dir.ParentDirId == 0 ? nullptr : byId.at(row.Dir.ParentDirId);
    byId[row.Dir.DirId] = &tree.Add(parent, OlderRow(row));
  }
  return tree;
}

void MergeNewerRows(TDiffTree& tree, const std::vector<TStoredDirRow>& newerRows) {
  CheckStoredTree(newerRows);
  std::unordered_map<int32_t, TDiffNode*> byNewerId;
  byNewerId.reserve(newerRows.size());
  for (const TStoredDirRow& row : newerRows) {
    TDiffNode* node = tree.Find(row.Name);
    // InNew tells that an earlier newer row has already claimed this node; reusing it would
    // overwrite those figures.
    if (node && node->Data().InNew) node = nullptr;  // a second row of one path stays a row of its own
    if (node) {
      SetNewer(node->Data(), row.Dir);
    } else {
      TDiffNode* parent = nullptr;
      if (row.Dir.ParentDirId != 0) {
        // The ids are the newer Sizing's own, but they lead to nodes of the merged tree, so a new
        // directory can hang below a row that both sides share.
        parent = byNewerId.at(row.Dir.ParentDirId);
      } else {
        parent = tree.FindNearestAncestor(row.Name);
        // Only when no enclosing directory is found does the first top-level row take it in; in an
        // empty tree the row becomes top-level itself.
        if (!parent && !tree.Empty()) parent = &tree.TopLevel(0);
      }
      TDirDiffInfo info;
      info.DirName = row.Name;
      SetNewer(info, row.Dir);
      node = &tree.Add(parent, std::move(info));
    }
    // Matched rows are entered as well as added ones, because later children look up their parent
    // here.
    byNewerId[row.Dir.DirId] = node;
  }
  // Waits until the whole merge is done, so that rows only in the older Sizing get their
  // differences too: 500 bytes against nothing gives -500.
  tree.ForEach([](TDiffNode& n) { n.Data().ComputeDifferences(); });
}

void MarkUnrecordedRows(const TDiffTree& tree, int olderLevels, int newerLevels) {
  // With 2 saved levels a row at depth 2 was still recorded and one at depth 3 was not. A negative
  // level turns the test off.
  const auto below = [](int depth, int levels) { return levels >= 0 && depth > levels; };
  tree.ForEach([&](TDiffNode& node) {
    TDirDiffInfo& row = node.Data();
    row.NotRecorded =
        (!row.InOld && below(node.Depth(), olderLevels)) || (!row.InNew && below(node.Depth(), newerLevels));
    // MergeNewerRows has already filled these in, and running it afterwards would bring them back.
    if (row.NotRecorded) row.DiffSize = row.DiffFiles = row.DiffSubDir = row.DiffActSize = row.DiffCompSize = 0;
  });
}

std::vector<TDirAnalysisDiffInfo> LoadDiffCategories(const std::vector<TStoredCategoryRow>& olderRows) {
  std::vector<TDirAnalysisDiffInfo> list;
  list.reserve(olderRows.size());
  for (const TStoredCategoryRow& row : olderRows) {
    TDirAnalysisDiffInfo info;
    info.Catagory = row.Category;
    info.OldSize = row.TotSize;
    info.OldFiles = row.TotFiles;
    list.push_back(std::move(info));
  }
  return list;
}

void MergeNewerCategories(std::vector<TDirAnalysisDiffInfo>& list, const std::vector<TStoredCategoryRow>& newerRows) {
  // Doubles as the "no match" answer below, since no older row has this index.
  const size_t older = list.size();
  std::unordered_map<std::string, size_t> exact, folded;
  for (size_t i = 0; i < older; ++i) {
    // emplace keeps the first index when two categories share a key.
    exact.emplace(list[i].Catagory, i);
    folded.emplace(UpperCaseAscii(list[i].Catagory), i);
  }
  std::vector<bool> taken(older, false);
  const auto untaken = [&](const auto& map, const std::string& key) -> size_t {
    const auto at = map.find(key);
    // An older row is given out once, so a repeated newer category gets a row of its own instead
    // of overwriting the first one's totals.
    return at != map.end() && !taken[at->second] ? at->second : older;
  };
  for (const TStoredCategoryRow& row : newerRows) {
    // With older rows "Txt" and "TXT", a newer "TXT" takes the second by its exact text; the
    // folded map alone would give the first.
    size_t index = untaken(exact, row.Category);
    if (index == older) index = untaken(folded, UpperCaseAscii(row.Category));
    if (index == older) {
      TDirAnalysisDiffInfo info;
      info.Catagory = row.Category;
      list.push_back(std::move(info));
      // Appended rows are in neither map, so later newer rows cannot match them and taken need not
      // grow.
      index = list.size() - 1;
    } else {
      taken[index] = true;
    }
    list[index].NewSize = row.TotSize;
    list[index].NewFiles = row.TotFiles;
  }
  for (TDirAnalysisDiffInfo& info : list) {
    info.DiffSize = info.NewSize - info.OldSize;
    info.DiffFiles = info.NewFiles - info.OldFiles;
  }
}

TDiffTree CompareStoredTrees(TDbConnection& olderDb, int32_t olderKey, TDbConnection& newerDb, int32_t newerKey) {
  TDiffTree tree = LoadDiffTree(ReadComparedRows(olderDb, olderKey));
  MergeNewerRows(tree, ReadComparedRows(newerDb, newerKey));
  // The levels are read from both summaries because either side may have been saved less deeply
  // than the other.
  MarkUnrecordedRows(tree, ReadSizingSummary(olderDb, olderKey).SavedLevels,
                     ReadSizingSummary(newerDb, newerKey).SavedLevels);
  return tree;
}

std::vector<TDirAnalysisDiffInfo> CompareStoredCategories(TDbConnection& olderDb, int32_t olderKey,
                                                          TDbConnection& newerDb, int32_t newerKey,
                                                          TStoredCategoryKind kind) {
  auto list = LoadDiffCategories(ReadCategoryRows(olderDb, olderKey, kind));
  MergeNewerCategories(list, ReadCategoryRows(newerDb, newerKey, kind));
  return list;
}

void RefreshPercentDiffs(const TDiffTree& tree, TTreeCompareField field) {
  tree.ForEach([field](TDiffNode& n) { n.Data().PercentDiff = PercentDiff(n.Data(), field); });
}

void RefreshPercentDiffs(std::vector<TDirAnalysisDiffInfo>& list, TListCompareField field) {
  for (TDirAnalysisDiffInfo& info : list) info.PercentDiff = PercentDiff(info, field);
}

}  // namespace orvalis
