// The difference engine on two real Sizings saved into real databases.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "compare/DiffDisplay.h"
#include "compare/DiffReportRows.h"
#include "compare/SizingComparison.h"
#include "compare/TopChanges.h"
#include "tests/compare/ComparisonFixture.h"
#include "tests/support/PostgresCluster.h"

using namespace orvalis;

namespace {

// Sizes one directory tree before and after known changes and stores both results in a single
// SQLite file, so a test can compare them by OldKey and NewKey.
class SizingComparisonTest : public testing::Test {
 protected:
  SizingComparisonTest() {
    Db = OpenConnection(Dir / "history.sqlite", true);
    // The first Save finds an empty database and creates the schema; the second adds to it. The
    // days 1 and 2 make "before" the earlier Sizing.
    OldKey = test::TBeforeAfterTree::Save(*Db, *Tree.Before, 1, "before");
    NewKey = test::TBeforeAfterTree::Save(*Db, *Tree.After, 2, "after");
  }

  // The order of these members matters: Tree is built inside Dir, and Db is destroyed first, which
  // closes the database file before its directory goes away.
  test::TTempDir Dir;
  test::TBeforeAfterTree Tree{Dir};
  std::unique_ptr<TDbConnection> Db;
  int32_t OldKey = 0, NewKey = 0;
};

// One row of the expected comparison. Paths are relative to the root, with "" for the root itself,
// and the percentage is the one for the Size field.
struct TExpectedRow {
  const char* Relative;
  const char* Parent;  // nullptr for the top-level row
  TDiffStatus Status;  // compare field Size
  double OldSize, NewSize, OldFiles, NewFiles;
  int32_t Percent;
};

// Every row once, with its figures on both sides taken from the two real Sizings.
void ExpectRows(const TDiffTree& tree, const test::TBeforeAfterTree& t) {
  // The root adds up to 100+200+50+10+5+30+70 = 465 bytes before and 100+260+40+20+30+70+1000+500
  // = 2020 after. The growth of 1555 is 334% of 465. The rename from Data to data counts as one
  // removed and one new directory because names are case-sensitive.
  const TExpectedRow expected[] = {
      {"", nullptr, TDiffStatus::Increase, 465, 2020, 7, 8, 334},
      {"a", "", TDiffStatus::Increase, 300, 400, 2, 3, 33},
      {"ab", "", TDiffStatus::Decrease, 50, 20, 1, 1, 60},
      {"ab/x", "ab", TDiffStatus::NewDirectory, 0, 20, 0, 1, 100},
      {"gone", "", TDiffStatus::RemovedDirectory, 15, 0, 2, 0, 100},
      {"gone/inner", "gone", TDiffStatus::RemovedDirectory, 5, 0, 1, 0, 100},
      {"Data", "", TDiffStatus::RemovedDirectory, 30, 0, 1, 0, 100},
      {"data", "", TDiffStatus::NewDirectory, 0, 30, 0, 1, 100},
      {"same", "", TDiffStatus::NoChange, 70, 70, 1, 1, 0},
      {"new", "", TDiffStatus::NewDirectory, 0, 1500, 0, 2, 100},
      {"new/sub", "new", TDiffStatus::NewDirectory, 0, 500, 0, 1, 100},
  };
  // With equal counts, finding each distinct expected name below also proves that there are no
  // extra rows. A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_EQ(tree.Count(), std::size(expected));
  // Both maps point into the records of the two runs, so t has to outlive them.
  const auto before = test::TBeforeAfterTree::ByName(*t.Before);
  const auto after = test::TBeforeAfterTree::ByName(*t.After);
  for (const TExpectedRow& e : expected) {
    SCOPED_TRACE(std::string("directory '") + e.Relative + "'");
    const TDiffNode* node = tree.Find(t.Name(e.Relative));
    ASSERT_NE(node, nullptr);
    const TDirDiffInfo& r = node->Data();
    EXPECT_EQ(r.DirName, t.Name(e.Relative));
    if (e.Parent) {
      ASSERT_NE(node->Parent(), nullptr);
      EXPECT_EQ(node->Parent()->Data().DirName, t.Name(e.Parent));
      EXPECT_EQ(node->Depth(), node->Parent()->Depth() + 1);
    } else {
      EXPECT_EQ(node->Parent(), nullptr);
    }
    EXPECT_EQ(RowStatus(r, TTreeCompareField::Size), e.Status);
    // PercentDiff is a stored figure, so the caller must have run RefreshPercentDiffs with the
    // Size field before calling this function.
    EXPECT_EQ(r.PercentDiff, e.Percent);
    EXPECT_EQ(r.OldSize, e.OldSize);
    EXPECT_EQ(r.NewSize, e.NewSize);
    EXPECT_EQ(r.OldFiles, e.OldFiles);
    EXPECT_EQ(r.NewFiles, e.NewFiles);
    // The other three figures as each Sizing holds them, 0 on a side without the directory.
    const auto o = before.find(r.DirName);
    const auto n = after.find(r.DirName);
    EXPECT_EQ(r.InOld, o != before.end());
    EXPECT_EQ(r.InNew, n != after.end());
    // The iterators are dereferenced only for a side that has the directory; on the other side
    // they equal end().
    EXPECT_EQ(r.OldSubDir, r.InOld ? o->second->DirCount : 0);
    EXPECT_EQ(r.OldActSize, r.InOld ? o->second->ActDirSize : 0);
    EXPECT_EQ(r.OldCompSize, r.InOld ? o->second->CompDirSize : 0);
    EXPECT_EQ(r.NewSubDir, r.InNew ? n->second->DirCount : 0);
    EXPECT_EQ(r.NewActSize, r.InNew ? n->second->ActDirSize : 0);
    EXPECT_EQ(r.NewCompSize, r.InNew ? n->second->CompDirSize : 0);
    // Differences are signed, newer minus older: "gone" has 0 - 15 = -15 bytes, while its
    // percentage is the positive 100.
    EXPECT_EQ(r.DiffSize, r.NewSize - r.OldSize);
    EXPECT_EQ(r.DiffFiles, r.NewFiles - r.OldFiles);
    EXPECT_EQ(r.DiffSubDir, r.NewSubDir - r.OldSubDir);
    EXPECT_EQ(r.DiffActSize, r.NewActSize - r.OldActSize);
    EXPECT_EQ(r.DiffCompSize, r.NewCompSize - r.OldCompSize);
    // Rows of the older Sizing keep its ids; the others have none.
    EXPECT_EQ(r.DirId, r.InOld ? o->second->DirId : 0);
    EXPECT_EQ(r.ParentId, r.InOld ? o->second->ParentDirId : 0);
  }
}

TEST_F(SizingComparisonTest, EveryDirectoryOfEitherSizingAppearsOnceUnderItsRealParent) {
  // Both sides may come from the same connection; the key tells the Sizings apart.
  TDiffTree tree = CompareStoredTrees(*Db, OldKey, *Db, NewKey);
  RefreshPercentDiffs(tree, TTreeCompareField::Size);
  ExpectRows(tree, Tree);
  // The root's sub-directories: 6 before (a, ab, gone, gone/inner, Data, same), 7 after.
  const TDirDiffInfo& root = tree.TopLevel(0).Data();
  // 7 - 6: "ab/x", "new" and "new/sub" came, "gone" and "gone/inner" went, and the rename took one
  // away and added one.
  EXPECT_EQ(root.DiffSubDir, 1);
  // Another compare field: the percentage follows it, new and removed rows stay at 100.
  RefreshPercentDiffs(tree, TTreeCompareField::Files);
  EXPECT_EQ(root.PercentDiff, 14);  // 7 -> 8 files
  // From 2 to 3 files; by size the same row stood at 33.
  EXPECT_EQ(tree.Find(Tree.Name("a"))->Data().PercentDiff, 50);
  // "ab" shrank from 50 to 20 bytes but holds one file on both sides, so its status depends on the
  // field asked for.
  EXPECT_EQ(RowStatus(tree.Find(Tree.Name("ab"))->Data(), TTreeCompareField::Files), TDiffStatus::NoChange);
  EXPECT_EQ(tree.Find(Tree.Name("gone"))->Data().PercentDiff, 100);
}

// A Sizing saved down to level 1 against a full one of the same tree, either way round: the
// level-2 directories are "not recorded" on the shallow side, never new or removed, and the
// rows both hold compare as usual.
TEST_F(SizingComparisonTest, RowsBelowASavedLevelAreNotRecordedNeverNewOrRemoved) {
  test::TRunHarness& after = *Tree.After;
  after.Output.RunDateTime = EncodeDateTime(2026, 11, 3, 2, 0, 0);
  const int32_t shallow = SaveSizingToDB(*Db, after.Output, after.Tree, "level 1", 1);
  after.Output.RunDateTime = EncodeDateTime(2026, 11, 4, 2, 0, 0);
  const int32_t full = SaveSizingToDB(*Db, after.Output, after.Tree, "all", -1);
  EXPECT_EQ(ReadSizingSummary(*Db, shallow).SavedLevels, 1);
  EXPECT_EQ(ReadSizingSummary(*Db, full).SavedLevels, -1);
  EXPECT_EQ(SavedLevelsText(1), "down to level 1");
  EXPECT_EQ(SavedLevelsText(-1), "all levels");

  const std::pair<int32_t, int32_t> orders[] = {{shallow, full}, {full, shallow}};
  for (const auto& [older, newer] : orders) {
    SCOPED_TRACE(older == shallow ? "shallow older" : "shallow newer");
    TDiffTree tree = CompareStoredTrees(*Db, older, *Db, newer);
    RefreshPercentDiffs(tree, TTreeCompareField::Size);
    EXPECT_EQ(tree.Count(), 8u);  // the root, a, ab, data, same, new and the two at level 2
    tree.ForEach([&](TDiffNode& node) {
      const TDirDiffInfo& r = node.Data();
      SCOPED_TRACE(r.DirName);
      const bool deep = r.DirName == Tree.Name("ab/x") || r.DirName == Tree.Name("new/sub");
      EXPECT_EQ(RowStatus(r, TTreeCompareField::Size), deep ? TDiffStatus::NotRecorded : TDiffStatus::NoChange);
      EXPECT_EQ(r.PercentDiff, 0);
      EXPECT_FALSE(r.HasDifference());
      if (deep) {
        EXPECT_EQ(TreeCellText(r, TDiffTreeColumn::PercentDiff, TDiffValues::Diff, TSizeUnit::Bytes, true),
                  "not recorded ");
        EXPECT_EQ(TreeCellText(r, TDiffTreeColumn::Size, TDiffValues::Diff, TSizeUnit::Bytes, true), "");
        // The side that recorded it still shows its figure.
        const TDiffValues recorded = r.InOld ? TDiffValues::Old : TDiffValues::New;
        EXPECT_NE(TreeCellText(r, TDiffTreeColumn::Size, recorded, TSizeUnit::Bytes, true), "");
      }
    });
  }
}

TEST_F(SizingComparisonTest, OlderSqliteAgainstNewerPostgresGivesTheSameRows) {
  auto* cluster = test::TPostgresCluster::Shared();
  // Without a PostgreSQL cluster the test is skipped with the reason, not failed.
  if (!cluster) GTEST_SKIP() << test::TPostgresCluster::Reason();
  auto server = OpenConnection(cluster->NewDatabase(), true);
  // Only the newer Sizing goes to the server. Its key belongs to that database and need not equal
  // NewKey.
  const int32_t serverKey = test::TBeforeAfterTree::Save(*server, *Tree.After, 2, "after, on the server");
  TDiffTree tree = CompareStoredTrees(*Db, OldKey, *server, serverKey);
  RefreshPercentDiffs(tree, TTreeCompareField::Size);
  ExpectRows(tree, Tree);

  // And the statistics of every kind across the two engines match those of one file.
  for (int kind = 0; kind < 12; ++kind) {
    const auto k = static_cast<TStoredCategoryKind>(kind);
    const auto across = CompareStoredCategories(*Db, OldKey, *server, serverKey, k);
    const auto local = CompareStoredCategories(*Db, OldKey, *Db, NewKey, k);
    // The loop below indexes both lists with one counter, so their lengths must agree first. It
    // also requires the same order from both engines.
    ASSERT_EQ(across.size(), local.size()) << "kind " << kind;
    for (size_t i = 0; i < local.size(); ++i) {
      EXPECT_EQ(across[i].Catagory, local[i].Catagory);
      EXPECT_EQ(across[i].DiffSize, local[i].DiffSize);
      EXPECT_EQ(across[i].DiffFiles, local[i].DiffFiles);
    }
  }
}

// Each of the 12 lists holds every category of both Sizings once, older ones first in their
// stored order, with both sides' totals and their differences.
TEST_F(SizingComparisonTest, TheTwelveStatisticListsHoldEveryCategoryOfBothSides) {
  for (int kind = 0; kind < 12; ++kind) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    const auto k = static_cast<TStoredCategoryKind>(kind);
    const auto older = ReadCategoryRows(*Db, OldKey, k);
    const auto newer = ReadCategoryRows(*Db, NewKey, k);
    auto list = CompareStoredCategories(*Db, OldKey, *Db, NewKey, k);
    // The comparison does not have to leave percentages for Size in the list; this call sets them
    // for the check of PercentDiff further down.
    RefreshPercentDiffs(list, TListCompareField::Size);
    // Creation dates are unknown where the file system keeps no birth time.
    if (k != TStoredCategoryKind::CreateDate && k != TStoredCategoryKind::CreateHour) {
      EXPECT_FALSE(list.empty());
    }
    // Guards the indexing below: the merged list may be longer than the older one, never shorter.
    ASSERT_GE(list.size(), older.size());
    for (size_t i = 0; i < older.size(); ++i) {
      EXPECT_EQ(list[i].Catagory, older[i].Category);
      EXPECT_EQ(list[i].OldSize, older[i].TotSize);
      EXPECT_EQ(list[i].OldFiles, older[i].TotFiles);
    }
    for (const TStoredCategoryRow& row : newer) {
      // Newer categories are searched by name because those without an older counterpart have no
      // position known in advance.
      const auto at = std::find_if(list.begin(), list.end(), [&](auto& r) { return r.Catagory == row.Category; });
      ASSERT_NE(at, list.end()) << row.Category;
      EXPECT_EQ(at->NewSize, row.TotSize);
      EXPECT_EQ(at->NewFiles, row.TotFiles);
    }
    for (const TDirAnalysisDiffInfo& r : list) {
      EXPECT_EQ(r.DiffSize, r.NewSize - r.OldSize);
      EXPECT_EQ(r.DiffFiles, r.NewFiles - r.OldFiles);
      // The figure stored in the row must agree with the plain function on the two sizes.
      EXPECT_EQ(r.PercentDiff, PercentDiff(r.OldSize, r.NewSize));
    }
  }
  // The owner list: one owner on both sides, grown from 465 to 2020 bytes and 7 to 8 files.
  const auto owners = CompareStoredCategories(*Db, OldKey, *Db, NewKey, TStoredCategoryKind::Owner);
  // All files are made by the user running the test, hence a single owner.
  ASSERT_EQ(owners.size(), 1u);
  EXPECT_EQ(owners[0].DiffSize, 2020 - 465);
  EXPECT_EQ(owners[0].DiffFiles, 1);
}

// The percentage is the size of the change relative to the old value, without a sign: 100 to 150
// gives 50, 150 to 100 gives 33. An old value of 0 cannot be divided by, so 0 to 5 counts as 100
// and 0 to 0 as no change.
TEST(PercentDiffTest, RoundsHalfToEvenAndCannotOverflow) {
  // The exact halves show the rounding: 200 to 201 is 0.5 and gives 0, 200 to 203 is 1.5 and gives
  // 2, 200 to 205 is 2.5 and gives 2 again, 8 to 11 is 37.5 and gives 38. The last case would be
  // about 1e14 percent and stops at the largest int32_t.
  struct TCase {
    double Old, New;
    int32_t Percent;
  } cases[] = {
      {100, 150, 50}, {150, 100, 33}, {100, 100, 0},
      {0, 0, 0},      {0, 5, 100},    {5, 0, 100},
      {200, 201, 0},  {200, 203, 2},  {200, 205, 2},
      {200, 207, 4},  {8, 9, 12},     {8, 11, 38},
      {3, 2, 33},     {3, 1, 67},     {1, 2, 100},
      {1, 3, 200},    {10, 0, 100},   {1, 1.0e12, std::numeric_limits<int32_t>::max()},  // 1 byte to 1 TB
  };
  for (const TCase& c : cases) EXPECT_EQ(PercentDiff(c.Old, c.New), c.Percent) << c.Old << " -> " << c.New;
}

TEST(PercentDiffTest, RowsOnOneSideOnlyAre100PercentWhateverTheirFigures) {
  TDirDiffInfo added;
  // Only the presence flag marks the row as new. Its figures are equal on both sides, which by
  // themselves would give 0 percent.
  added.InNew = true;
  added.NewSize = 0;  // even an empty new directory
  TDirDiffInfo removed;
  removed.InOld = true;
  removed.OldSize = 7;
  // Files and ActualSize were not set in either row, yet the answers stay the same: the flags
  // decide before any figure is looked at.
  for (auto field : {TTreeCompareField::Size, TTreeCompareField::Files, TTreeCompareField::ActualSize}) {
    EXPECT_EQ(PercentDiff(added, field), 100);
    EXPECT_EQ(PercentDiff(removed, field), 100);
    EXPECT_EQ(RowStatus(added, field), TDiffStatus::NewDirectory);
    EXPECT_EQ(RowStatus(removed, field), TDiffStatus::RemovedDirectory);
  }
}

TStoredDirRow Row(int32_t id, int32_t parent, std::string name, double size) {
  TStoredDirRow row;
  row.Dir.DirId = id;
  row.Dir.ParentDirId = parent;
  row.Name = std::move(name);
  row.Dir.DirSize = size;
  return row;
}

TEST(DiffTreeMergeTest, PathsMatchWholeAndCaseSensitively) {
  TDiffTree tree = LoadDiffTree(
      {Row(1, 0, "/data/", 10), Row(2, 1, "/data/a/", 4), Row(3, 1, "/data/ab/", 6), Row(4, 1, "/srv/Data/", 1)});
  // Ids count only within their own list: "/data/ab/" is 3 in the older one and 2 in the newer.
  // Rows are therefore paired by path, and parent id 2 of "/data/ab/x/" refers to the newer
  // numbering.
  MergeNewerRows(tree, {Row(1, 0, "/data/", 20), Row(2, 1, "/data/ab/", 6), Row(3, 2, "/data/ab/x/", 1),
                        Row(4, 1, "/data/a/", 4), Row(5, 1, "/srv/data/", 1)});
  // Four older rows plus "/data/ab/x/" and "/srv/data/"; the other three newer rows found their
  // partners.
  ASSERT_EQ(tree.Count(), 6u);
  // /data/a is no part of /data/ab/x: the new directory lands under /data/ab.
  EXPECT_EQ(tree.Find("/data/ab/x/")->Parent()->Data().DirName, "/data/ab/");
  // A plain prefix test would take "/data/a" for a parent of "/data/ab/x/"; the separator has to
  // match as well.
  EXPECT_EQ(tree.Find("/data/a/")->ChildCount(), 0u);
  // /srv/Data and /srv/data are two directories.
  EXPECT_FALSE(tree.Find("/srv/Data/")->Data().InNew);
  EXPECT_FALSE(tree.Find("/srv/data/")->Data().InOld);
  // 4 bytes on both sides, although the directory has id 2 in one list and 4 in the other.
  EXPECT_EQ(tree.Find("/data/a/")->Data().DiffSize, 0);
}

TEST(DiffTreeMergeTest, ADifferentNewerRootGoesUnderItsNearestEnclosingDirectoryElseUnderTheOlderRoot) {
  TDiffTree inside = LoadDiffTree({Row(1, 0, "/srv/", 10), Row(2, 1, "/srv/www/", 4)});
  // The newer root is unknown to the older tree, so it is hung below the closest directory that
  // contains it. Its own child then follows it.
  MergeNewerRows(inside, {Row(1, 0, "/srv/www/html/", 3), Row(2, 1, "/srv/www/html/img/", 1)});
  EXPECT_EQ(inside.Find("/srv/www/html/")->Parent()->Data().DirName, "/srv/www/");
  EXPECT_EQ(inside.Find("/srv/www/html/img/")->Parent()->Data().DirName, "/srv/www/html/");

  TDiffTree apart = LoadDiffTree({Row(1, 0, "/srv/", 10)});
  MergeNewerRows(apart, {Row(1, 0, "/home/", 3)});
  // Nothing in the older tree contains "/home/", and it still must not become a second top-level
  // row.
  ASSERT_EQ(apart.TopLevelCount(), 1u);
  EXPECT_EQ(apart.Find("/home/")->Parent(), &apart.TopLevel(0));
  // "/srv/" is missing from the newer rows, so its new size counts as 0: 0 - 10 = -10.
  EXPECT_EQ(apart.Find("/srv/")->Data().DiffSize, -10);
}

TEST(DiffTreeMergeTest, RowsThatDoNotFormATreeAreRefusedWithAReason) {
  // Row 3 names parent 2, which is not in the list.
  EXPECT_THROW(LoadDiffTree({Row(1, 0, "/a/", 1), Row(3, 2, "/a/b/c/", 1)}), TDatabaseError);
  TDiffTree tree = LoadDiffTree({Row(1, 0, "/a/", 1)});
  // The same rule holds for the newer rows: parent 9 does not exist among them.
  EXPECT_THROW(MergeNewerRows(tree, {Row(2, 9, "/a/b/", 1)}), TDatabaseError);
}

TEST(CategoryMergeTest, CategoriesMatchExactlyFirstThenRegardlessOfCase) {
  auto list = LoadDiffCategories({{"Archive", 100, 10}, {"txt", 5, 1}, {"TXT", 7, 2}, {"Normal", 3, 3}});
  // "TXT" has an exact partner and takes it; "Txt" has none and falls back to the remaining "txt".
  // "normal" pairs with "Normal" in the same way, and "Hidden" finds nothing and is appended.
  MergeNewerCategories(list, {{"Archive", 0, 0}, {"TXT", 9, 3}, {"Txt", 11, 4}, {"normal", 3, 3}, {"Hidden", 1, 1}});
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].DiffFiles, -10);
  EXPECT_EQ(PercentDiff(list[0], TListCompareField::Files), 100);
  // An older category whose newer totals are zero is a decrease of 100 percent here.
  EXPECT_EQ(RowStatus(list[0], TListCompareField::Files), TDiffStatus::Decrease);
  // Pairing in one pass regardless of case could have given this row to "TXT", whose 9 bytes
  // belong to the next row.
  EXPECT_EQ(list[1].NewSize, 11);  // "txt" took "Txt" once "TXT" had found its own row
  EXPECT_EQ(list[2].NewSize, 9);
  EXPECT_EQ(RowStatus(list[3], TListCompareField::Size), TDiffStatus::NoChange);
  EXPECT_EQ(list[4].Catagory, "Hidden");
  EXPECT_EQ(list[4].OldFiles, 0);
  EXPECT_EQ(list[4].NewFiles, 1);
}

}  // namespace

namespace {

TEST(DiffReportRowsTest, TheBranchFollowsLevelVisibilityAndDifferences) {
  TDiffTree tree = LoadDiffTree({Row(1, 0, "/r/", 10), Row(2, 1, "/r/a/", 5), Row(3, 2, "/r/a/b/", 2),
                                 Row(4, 3, "/r/a/b/c/", 1), Row(5, 1, "/r/z/", 5)});
  // Only "/r/" (10 to 11) and "/r/a/" (5 to 6) change; "b", "c" and "z" keep their sizes.
  MergeNewerRows(tree, {Row(1, 0, "/r/", 11), Row(2, 1, "/r/a/", 6), Row(3, 2, "/r/a/b/", 2), Row(4, 3, "/r/a/b/c/", 1),
                        Row(5, 1, "/r/z/", 5)});
  const auto names = [](const std::vector<const TDiffNode*>& rows) {
    std::vector<std::string> out;
    for (const TDiffNode* n : rows) out.push_back(n->Data().DirName);
    return out;
  };
  const TDiffNode& a = *tree.Find("/r/a/");
  // Level -1 sets no limit, the empty function hides nothing, and false keeps rows without a
  // difference. The focused row comes first, and "/r/z/" is outside its branch.
  EXPECT_EQ(names(CollectDiffTreeReportRows(a, -1, {}, false)),
            (std::vector<std::string>{"/r/a/", "/r/a/b/", "/r/a/b/c/"}));
  // Level 1 below the focused row: its children, not its grandchildren.
  EXPECT_EQ(names(CollectDiffTreeReportRows(a, 1, {}, false)), (std::vector<std::string>{"/r/a/", "/r/a/b/"}));
  // A collapsed focused row with only visible branches: the row alone.
  EXPECT_EQ(names(CollectDiffTreeReportRows(
                a, -1, [](const TDiffNode&) { return false; }, false)),
            (std::vector<std::string>{"/r/a/"}));
  // With true only rows that differ remain, so the unchanged "b", "c" and "z" drop out.
  EXPECT_EQ(names(CollectDiffTreeReportRows(tree.TopLevel(0), -1, {}, true)),
            (std::vector<std::string>{"/r/", "/r/a/"}));
  const auto list = LoadDiffCategories({{"x", 1, 1}, {"y", 2, 2}});
  auto merged = list;
  MergeNewerCategories(merged, {{"x", 1, 1}, {"y", 3, 2}});
  // "x" is the same on both sides; "y" grew from 2 to 3 bytes and is the only row left.
  ASSERT_EQ(CollectDiffListReportRows(merged, true).size(), 1u);
  EXPECT_EQ(CollectDiffListReportRows(merged, true)[0]->Catagory, "y");
  EXPECT_EQ(AnalysisTypeText(11), "by Owner");
  EXPECT_EQ(AnalysisTypeText(5), "by Create Time");
}

}  // namespace

// A chain of 100,000 levels sorts, walks and is freed without one call per level.
TEST(DiffTreeDepthTest, AHundredThousandLevelsSortWalkAndFree) {
  constexpr int kDepth = 100000;
  std::vector<TStoredDirRow> rows;
  rows.reserve(kDepth + 1);
  for (int32_t id = 1; id <= kDepth; ++id) rows.push_back(Row(id, id - 1, "/d" + std::to_string(id), id));
  rows.push_back(Row(kDepth + 1, kDepth - 1, "/twin", 1));  // a sibling of the deepest row, to sort
  auto tree = std::make_unique<TDiffTree>(LoadDiffTree(rows));
  tree->Sort([](const TDiffNode& a, const TDiffNode& b) { return a.Data().OldSize < b.Data().OldSize; });
  const TDiffNode* twin = tree->Find("/twin");
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->Row(), 0) << "the smaller sibling comes first";
  EXPECT_EQ(tree->Find("/d" + std::to_string(kDepth))->Row(), 1);
  size_t walked = 0;
  tree->ForEach([&](TDiffNode&) { ++walked; });
  EXPECT_EQ(walked, rows.size());
  tree.reset();
}

// Names are shown, in the window, the reports and the text for a terminal, as the tree shows
// them: a line break or a terminal control in a name neither breaks the table nor reaches the
// terminal, and the columns line up by characters.
TEST(DiffShownNamesTest, ControlsAreEscapedAndColumnsLineUpByCharacters) {
  TDiffTree tree = LoadDiffTree({Row(1, 0, "/d/", 10), Row(2, 1, "/d/a\nb/", 1), Row(3, 1, "/d/\x1b[2J/", 2),
                                 Row(4, 1, "/d/\xc4\xb0\xc4\xb1\xc3\xa9/", 3), Row(5, 1, "/d/bad\xff/", 4)});
  MergeNewerRows(tree, {Row(1, 0, "/d/", 2010), Row(2, 1, "/d/a\nb/", 101), Row(3, 1, "/d/\x1b[2J/", 202),
                        Row(4, 1, "/d/\xc4\xb0\xc4\xb1\xc3\xa9/", 303), Row(5, 1, "/d/bad\xff/", 404)});
  const std::string text = TopChangesText(TopChanges(tree, 10, {}), "old", "new", TSizeUnit::Bytes);
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
  EXPECT_NE(text.find("/d/a\\nb/"), std::string::npos) << text;
  EXPECT_NE(text.find("/d/bad\\xff/"), std::string::npos) << text;
  std::vector<std::string> rows;
  for (size_t at = text.find("Grew most:\n") + 11; at < text.size() && text.compare(at, 1, "\n") != 0;) {
    const size_t end = text.find('\n', at);
    rows.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(rows.size(), 6u) << text;  // the head and five directories
  // No row is marked new or removed, so aligned rows are all as long as the head.
  const auto characters = [](const std::string& row) {
    return std::count_if(row.begin(), row.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  };
  for (const std::string& row : rows) EXPECT_EQ(characters(row), characters(rows[0])) << text;

  for (const char* name : {"/d/a\nb/", "/d/\x1b[2J/"}) {
    const std::string cell =
        TreeCellText(tree.Find(name)->Data(), TDiffTreeColumn::Directory, TDiffValues::Diff, TSizeUnit::Bytes, true);
    EXPECT_EQ(cell.find_first_of("\n\x1b"), std::string::npos) << cell;
  }
  // The last component alone keeps the blank that stands for the separator.
  EXPECT_EQ(TreeCellText(tree.Find("/d/a\nb/")->Data(), TDiffTreeColumn::Directory, TDiffValues::Diff, TSizeUnit::Bytes,
                         false),
            "a\\nb ");
}
