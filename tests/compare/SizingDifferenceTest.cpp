// The comparison as the window drives it: two Sizings chosen from databases named in the alias
// list, the refusals and their exact texts, and a failed side that keeps the last comparison.
#include <gtest/gtest.h>

#include "compare/SizingDifference.h"
#include "database/KzADSConfig.h"
#include "database/StoredSizing.h"
#include "engine/UserPrompts.h"
#include "shell/AppPaths.h"
#include "shell/KzAppConfig.h"
#include "shell/LogToFile.h"
#include "tests/compare/ComparisonFixture.h"

using namespace orvalis;

namespace {

// Both Sizings are saved in one SQLite file and reached by the alias History. Lost is an alias
// whose file is not created, so a test can tell a known name without a database from a name
// missing from the list.
class SizingDifferenceTest : public testing::Test {
 protected:
  // The connection is local and closes when the constructor ends, so the tests reach the saved
  // Sizings by alias through Difference, not through this handle.
  SizingDifferenceTest() {
    Aliases.Load();
    const std::string location = Dir / "history.sqlite";
    auto db = OpenConnection(location, true);
    OldKey = test::TBeforeAfterTree::Save(*db, *Tree.Before, 1, "before");
    NewKey = test::TBeforeAfterTree::Save(*db, *Tree.After, 2, "after");
    Aliases.Add("History", location);
    Aliases.Add("Lost", Dir / "missing.sqlite");
  }

  // The date repeats the one Save stores, November of 2026 at 02:00, so the day passed here must
  // match the day the key was saved with.
  TSizingSelection Side(const std::string& database, int32_t key, int day, const std::string& description) {
    return {database, key, Tree.Root, description, EncodeDateTime(2026, 11, day, 2, 0, 0)};
  }

  // The order of these members matters: each is built from ones above it (Tree from Dir, Log from
  // Paths, Config from Paths, Log and Prompts, Difference from Aliases, Config and Prompts).
  // Destruction runs in reverse, so nothing outlives what it was given.
  test::TTempDir Dir;
  test::TBeforeAfterTree Tree{Dir};
  TAppPaths Paths = TAppPaths::UnderHome(Dir / "home", Dir / "share");
  std::unique_ptr<TLogToFile> Log = MakeProgramLog(Paths.DataDirectory);
  TRecordingPrompts Prompts;
  std::unique_ptr<TKzAppConfig> Config = std::make_unique<TKzAppConfig>(Paths, *Log, Prompts);
  TKzADSConfig Aliases{Config->DirectoryADSINI};
  TSizingDifference Difference{Aliases, *Config, Prompts};
  int32_t OldKey = 0, NewKey = 0;
};

// Each refused call adds one message: two compares with no side chosen, then the choice that
// completes a pair in the wrong order, then the compare of that pair. Choosing the newer side
// alone says nothing.
TEST_F(SizingDifferenceTest, RefusesUntilBothSidesAreChosenInOrder) {
  EXPECT_FALSE(Difference.CompareTrees());
  EXPECT_FALSE(Difference.CompareCategories());
  Difference.SelectNewer(Side("History", OldKey, 1, "before"));
  Difference.SelectOlder(Side("History", NewKey, 2, "after"));  // the wrong way round: kept, but said
  EXPECT_EQ(Difference.Older().Key, NewKey);
  EXPECT_FALSE(Difference.CompareTrees());
  EXPECT_EQ(Prompts.Messages(),
            (std::vector<std::string>{std::string(kSelectBothMessage), std::string(kSelectBothMessage),
                                      "New Sizing is earlier than Old Sizing.  Please Reselect.",
                                      "New Sizing is earlier than Old Sizing.  Cannot Compare.  Please Reselect"}));
  EXPECT_TRUE(Difference.Tree().Empty());
  // The label comes from the selection itself, its date and description, so a side kept in the
  // wrong order still shows what was chosen.
  EXPECT_EQ(Difference.Older().LabelText(), "2026/11/02 02:00 - after");
}

TEST_F(SizingDifferenceTest, ComparesTheChosenSizingsAndDropsTheRowsWhenASideIsChosenAgain) {
  Difference.SelectOlder(Side("History", OldKey, 1, "before"));
  Difference.SelectNewer(Side("history", NewKey, 2, "after"));  // alias names in any case
  ASSERT_TRUE(Difference.CompareTrees());
  EXPECT_TRUE(Prompts.Entries().empty());
  // Seven directories before, root included, plus the four found only afterwards: ab/x, data, new
  // and new/sub.
  EXPECT_EQ(Difference.Tree().Count(), 11u);
  EXPECT_EQ(Difference.Tree().Find(Tree.Name("ab"))->Data().PercentDiff, 60);
  // The field is plain data, so the percentages are recomputed by the explicit refresh. Directory
  // a goes from 2 to 3 files, which is 50, where by size (300 to 400) it was 33.
  Difference.TreeField = TTreeCompareField::Files;
  Difference.RefreshTreePercentages();
  EXPECT_EQ(Difference.Tree().Find(Tree.Name("a"))->Data().PercentDiff, 50);

  Difference.SetAnalysisKind(static_cast<int>(TStoredCategoryKind::Owner));
  ASSERT_TRUE(Difference.CompareCategories());
  ASSERT_EQ(Difference.List().size(), 1u);
  // The single owner grows from 465 to 2020 bytes: 1555 / 465 is 334 percent after rounding.
  EXPECT_EQ(Difference.List()[0].PercentDiff, 334);

  // Another newer side: the rows of the previous pair go at once, they would stand under the
  // new labels. Its database is gone: the message names that side.
  Difference.SelectNewer(Side("Lost", NewKey, 2, "after"));
  EXPECT_TRUE(Difference.Tree().Empty());
  EXPECT_TRUE(Difference.List().empty());
  EXPECT_FALSE(Difference.CompareTrees());
  EXPECT_FALSE(Difference.CompareCategories());
  const auto messages = Prompts.Messages();
  // Each failed compare leaves two messages, and the second one names the alias. The tree says
  // "Newer Alias" and the list "New Alias", so the two texts are checked separately.
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[1], "Cannot find Database for Newer Alias (Lost)");
  EXPECT_EQ(messages[3], "Cannot find Database for New Alias (Lost)");
  EXPECT_TRUE(Difference.Tree().Empty());
  EXPECT_TRUE(Difference.List().empty());

  // The older side unknown by name.
  Prompts.Clear();
  // The newer side is still Lost here, yet the message expected is the one about the older side.
  Difference.SelectOlder(Side("Nowhere", OldKey, 1, "before"));
  EXPECT_FALSE(Difference.CompareTrees());
  ASSERT_EQ(Prompts.Messages().size(), 2u);
  EXPECT_EQ(Prompts.Messages()[1], "Cannot find Database for Older Alias (Nowhere)");
  EXPECT_TRUE(Difference.Tree().Empty());

  // Choosing another statistic empties the list.
  Difference.SelectOlder(Side("History", OldKey, 1, "before"));
  // Both sides have to be chosen again, since each was left on an alias that cannot be opened.
  Difference.SelectNewer(Side("History", NewKey, 2, "after"));
  ASSERT_TRUE(Difference.CompareCategories());
  EXPECT_FALSE(Difference.List().empty());
  Difference.SetAnalysisKind(0);
  EXPECT_TRUE(Difference.List().empty());
}

// Finding no rows is not a failure: the compare returns true and leaves one message, unlike the
// refusals, which return false. The DELETE has no condition, so it empties the owner statistics of
// both Sizings.
TEST_F(SizingDifferenceTest, AStatisticWithNoRowsOnEitherSideSaysSo) {
  auto db = OpenConnection(Dir / "history.sqlite", false);
  db->Execute("DELETE FROM OwnerStats");
  Difference.SelectOlder(Side("History", OldKey, 1, "before"));
  Difference.SelectNewer(Side("History", NewKey, 2, "after"));
  Difference.SetAnalysisKind(static_cast<int>(TStoredCategoryKind::Owner));
  EXPECT_TRUE(Difference.CompareCategories());
  EXPECT_EQ(Prompts.Messages(), std::vector<std::string>{std::string(kNoCategoryDataMessage)});
}

}  // namespace
