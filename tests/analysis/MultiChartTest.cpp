// The chart over several Sizings, on four real Sizings of a growing tree: three saved into a
// SQLite file and one into a PostgreSQL server, charted together.
#include <gtest/gtest.h>

#include <map>

#include "analysis/MultiChartFigures.h"
#include "analysis/MultiDirTree.h"
#include "database/DbConnection.h"
#include "database/SizingSchema.h"
#include "database/StoredSizing.h"
#include "tests/analysis/GrowingHistory.h"
#include "tests/database/SizingFixture.h"
#include "tests/support/PostgresCluster.h"

using namespace orvalis;

namespace {

// Sizes a growing tree once, stores the months in two databases and checks what the chart
// functions read back. The suite's setup saves each month and notes its database, key and date in
// Chosen; the tests pass that list and an opener to the gathering functions, which get a
// connection by database name and return one point per Sizing, marked Missing where nothing was
// found. TDatabases owns the connections behind the opener. The fixture's data is shared by its
// tests, so a test that needs a different list works on a copy. The tests for long paths, tree
// loading, axis, titles and labels build their own input and need no fixture.
struct TDatabases {
  std::map<std::string, std::unique_ptr<TDbConnection>> Open;
  std::vector<std::string> Opened;  // the names asked for, in order
  // The callback keeps a pointer to this object, so the object must outlive it and stay in place.
  // Connections remain owned by Open; the caller only borrows them. A name that is not in the map
  // gives nullptr, which is how a database that cannot be opened is staged, and it is still noted
  // in Opened.
  TOpenChartDatabase Opener() {
    return [this](const std::string& name) -> TDbConnection* {
      Opened.push_back(name);
      const auto found = Open.find(name);
      return found == Open.end() ? nullptr : found->second.get();
    };
  }
};

// The history is sized once for every test: months 1, 2 and 4 in "History" (SQLite), month 3
// in "Team" (PostgreSQL, or a second SQLite file where no server can be started).
class MultiChartTest : public testing::Test {
 protected:
  // Runs once before the first test of the suite, since sizing and saving four trees for each test
  // would repeat the same work.
  static void SetUpTestSuite() {
    Shared = std::make_unique<TShared>();
    auto& s = *Shared;
    s.Databases.Open["History"] = OpenConnection(s.Files / "history.sqlite", true);
    auto* cluster = test::TPostgresCluster::Shared();
    s.Databases.Open["Team"] = OpenConnection(cluster ? cluster->NewDatabase() : s.Files / "team.sqlite", true);
    s.ServerUsed = cluster != nullptr;
    // Both databases need their tables before the first month is saved.
    for (auto& [name, db] : s.Databases.Open) CreateSchema(*db);
    // Chosen is filled in month order, so month m stands at index m - 1: Chosen[3] is month 4 and
    // lies in "History".
    for (int month = 1; month <= 4; ++month) {
      const std::string database = month == 3 ? "Team" : "History";
      const int32_t key = s.History.SaveMonth(month, *s.Databases.Open[database]);
      // SaveMonth gives 0 when the Sizing fails or finds nothing. Each database hands out its own
      // keys, so a key means something only together with its database name.
      ASSERT_GT(key, 0) << "month " << month;
      s.Chosen.push_back({database, key, test::TGrowingHistory::DateOf(month), "month " + std::to_string(month)});
    }
  }
  static void TearDownTestSuite() { Shared.reset(); }

  // Members are destroyed in reverse order: the connections in Databases close before History and
  // Files go, and Files holds the SQLite databases. Keep Files ahead of Databases.
  struct TShared {
    test::TTempDir Files;
    test::TGrowingHistory History;
    TDatabases Databases;
    std::vector<TChartSizing> Chosen;
    bool ServerUsed = false;
  };
  static std::unique_ptr<TShared> Shared;

  TDbConnection& History() { return *Shared->Databases.Open["History"]; }
  std::string Dir(const std::string& relative) { return Shared->History.PathOf(relative); }
  // Path and digest are passed separately, which lets a test hand over a pair that does not belong
  // together.
  TMultiChartFigures Directory(const std::string& path) {
    return GatherDirectoryFigures(Shared->Chosen, Shared->Databases.Opener(), path, DirNameHash(path));
  }
  // value is a position in each point's Values: 0 is the size and 1 the file count in both modes,
  // 2 the directory count for a directory. A directory point has 11 values, a category point two.
  static std::vector<double> Column(const TMultiChartFigures& figures, size_t value) {
    std::vector<double> column;
    for (const TMultiChartPoint& p : figures.Points) column.push_back(p.Values[value]);
    return column;
  }
  static std::vector<bool> MissingMarks(const TMultiChartFigures& figures) {
    std::vector<bool> marks;
    for (const TMultiChartPoint& p : figures.Points) marks.push_back(p.Missing);
    return marks;
  }
};
std::unique_ptr<MultiChartTest::TShared> MultiChartTest::Shared;

TEST_F(MultiChartTest, ADirectoryGivesOnePointPerSizingAcrossBothDatabases) {
  if (!Shared->ServerUsed) std::cerr << "no PostgreSQL server: " << test::TPostgresCluster::Reason() << "\n";
  const TMultiChartFigures src = Directory(Dir("src"));
  EXPECT_TRUE(src.Problems.empty());
  ASSERT_EQ(src.Points.size(), 4u);
  for (int month = 1; month <= 4; ++month)
    EXPECT_EQ(src.Points[month - 1].Date, test::TGrowingHistory::DateOf(month)) << month;
  // Size, Files, Dirs; month 3 comes from the other database.
  EXPECT_EQ(Column(src, 0), (std::vector<double>{2000, 2500, 3200, 3200}));
  // util.c joins in month 2 and notes.it's in month 3, so the sizes run 2000, 2000 + 500 and 2500
  // + 700, and month 4 leaves src as it was.
  EXPECT_EQ(Column(src, 1), (std::vector<double>{1, 2, 3, 3}));
  EXPECT_EQ(MissingMarks(src), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(src.Points[2].Description, "month 3");

  const TMultiChartFigures root = Directory(Shared->History.TreeRoot());
  // Whole tree per month: 1000 + 2000, 4000 + 2500, 100 + 3200 and 8000 + 3200. Month 3 counts the
  // 100 bytes in "Docs", which the chart of "docs" must not.
  EXPECT_EQ(Column(root, 0), (std::vector<double>{3000, 6500, 3300, 11200}));
  EXPECT_EQ(Column(root, 2), (std::vector<double>{3, 3, 3, 3}));  // the root and its two sub-directories
  ASSERT_EQ(root.Points[0].Values.size(), MultiChartValues(TMultiChartMode::Tree).size());
}

TEST_F(MultiChartTest, AMissingDirectoryChartsAsZeroAndIsMarked) {
  // "docs" is gone in month 3; "Docs" there differs in letter case only, so it is not the same.
  const TMultiChartFigures docs = Directory(Dir("docs"));
  EXPECT_EQ(Column(docs, 0), (std::vector<double>{1000, 4000, 0, 8000}));
  EXPECT_EQ(MissingMarks(docs), (std::vector<bool>{false, false, true, false}));
  // A missing point still carries a full row of zeros and not an empty one, so code that picks a
  // value by position needs no special case.
  EXPECT_EQ(docs.Points[2].Values, std::vector<double>(11, 0.0));

  // A path never sized, and one whose digest matches but whose text does not.
  const TMultiChartFigures never = Directory(Dir("nowhere"));
  EXPECT_EQ(MissingMarks(never), (std::vector<bool>{true, true, true, true}));
  const TMultiChartFigures sameDigest =
      GatherDirectoryFigures(Shared->Chosen, Shared->Databases.Opener(), Dir("DOCS"), DirNameHash(Dir("docs")));
  EXPECT_EQ(MissingMarks(sameDigest), (std::vector<bool>{true, true, true, true}));
}

TEST_F(MultiChartTest, ACategoryIsFoundByItsBoundValueInEveryStatistic) {
  const auto opener = Shared->Databases.Opener();
  // The extension with a quote in it is a value, not part of the statement.
  std::string quoted;
  // The category is looked up among the stored rows instead of being spelled out, so the test does
  // not depend on the exact form in which an extension is saved.
  for (const TStoredCategoryRow& row :
       ReadCategoryRows(History(), Shared->Chosen[3].SizingKey, TStoredCategoryKind::Extension))
    if (row.Category.find('\'') != std::string::npos) quoted = row.Category;
  ASSERT_FALSE(quoted.empty());
  const TMultiChartFigures notes =
      GatherCategoryFigures(Shared->Chosen, opener, TStoredCategoryKind::Extension, quoted);
  EXPECT_TRUE(notes.Problems.empty());
  // The file first exists in month 3 with 700 bytes. The months before it are marked missing and
  // chart as 0.
  EXPECT_EQ(Column(notes, 0), (std::vector<double>{0, 0, 700, 700}));
  EXPECT_EQ(Column(notes, 1), (std::vector<double>{0, 0, 1, 1}));
  EXPECT_EQ(MissingMarks(notes), (std::vector<bool>{true, true, false, false}));

  // Every kind reads its own table: the first category of month 4 is found in month 4 with the
  // figures the statistic's own query gives.
  for (const TMultiChartKindInfo& kind : MultiChartKinds()) {
    SCOPED_TRACE(std::string(kind.ListTitle));
    const auto rows = ReadCategoryRows(History(), Shared->Chosen[3].SizingKey, kind.Kind);
    // A statistic without rows for month 4 has no category to look for and is passed over.
    if (rows.empty()) continue;
    const TMultiChartFigures f = GatherCategoryFigures(Shared->Chosen, opener, kind.Kind, rows.front().Category);
    ASSERT_EQ(f.Points.size(), 4u);
    EXPECT_FALSE(f.Points[3].Missing);
    // Month 4 is read twice, once as part of the whole list and once by its category alone, and
    // both ways must agree.
    EXPECT_EQ(f.Points[3].Values, (std::vector<double>{rows.front().TotSize, rows.front().TotFiles}));
  }
  // The hour kinds keep apart: an hour row of modification times is no creation-time row.
  const auto modifyHours = ReadCategoryRows(History(), Shared->Chosen[3].SizingKey, TStoredCategoryKind::ModifyHour);
  ASSERT_FALSE(modifyHours.empty());
  EXPECT_TRUE(ReadCategoryRow(History(), Shared->Chosen[3].SizingKey, TStoredCategoryKind::ModifyHour,
                              modifyHours.front().Category));
}

TEST_F(MultiChartTest, ADatabaseThatCannotBeOpenedLeavesItsPointsMissing) {
  // Works on a copy because the list is shared with the other tests. Only month 2 is pointed at an
  // unknown database, so the other three points must come out as before.
  std::vector<TChartSizing> chosen = Shared->Chosen;
  chosen[1].Database = "Gone";
  const TMultiChartFigures src =
      GatherDirectoryFigures(chosen, Shared->Databases.Opener(), Dir("src"), DirNameHash(Dir("src")));
  EXPECT_EQ(MissingMarks(src), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(Column(src, 0), (std::vector<double>{2000, 0, 3200, 3200}));
}

TEST_F(MultiChartTest, TheTreeOfOneSizingSortsOnSeveralColumns) {
  TMultiDirTree tree;
  tree.Load(ReadTreeRows(History(), Shared->Chosen[3].SizingKey, false));
  ASSERT_FALSE(tree.IsEmpty());
  // Taken once and used after every sort below, so sorting has to reorder the children and leave
  // the root node where it is.
  const TMultiDirNode* root = tree.RootNode();
  EXPECT_EQ(root->Data().Directory, Shared->History.TreeRoot());
  EXPECT_EQ(root->Data().NameHash, DirNameHash(Shared->History.TreeRoot()));
  ASSERT_EQ(root->ChildCount(), 2);
  // Reads the children afresh on each call and so gives the order after the latest sort. The shown
  // names end in a blank.
  const auto names = [&] {
    std::vector<std::string> shown;
    for (int i = 0; i < root->ChildCount(); ++i)
      shown.push_back(TMultiDirTree::ShownName(root->Child(i)->Data(), false));
    return shown;
  };
  // The flag beside the column is true for ascending, so false puts the larger size first.
  tree.Sort({{TMultiDirColumn::Size, false}}, false);
  EXPECT_EQ(names(), (std::vector<std::string>{"docs ", "src "}));  // 8000 before 3200
  tree.Sort({{TMultiDirColumn::Size, true}}, false);
  EXPECT_EQ(names(), (std::vector<std::string>{"src ", "docs "}));
  // A node's row follows the sort: docs, now second, reports 1.
  EXPECT_EQ(root->Child(1)->Row(), 1);
  EXPECT_EQ(root->Child(1)->ParentNode(), root);
  // Equal sub-directory counts (0 and 0): the next column breaks the tie, each in its direction.
  tree.Sort({{TMultiDirColumn::SubDirectories, true}, {TMultiDirColumn::Directory, false}}, false);
  EXPECT_EQ(names(), (std::vector<std::string>{"src ", "docs "}));
  tree.Sort({{TMultiDirColumn::SubDirectories, true}, {TMultiDirColumn::Directory, true}}, false);
  EXPECT_EQ(names(), (std::vector<std::string>{"docs ", "src "}));
  tree.Sort({{TMultiDirColumn::Files, false}, {TMultiDirColumn::Directory, true}}, true);
  EXPECT_EQ(names(), (std::vector<std::string>{"docs ", "src "}));  // 3 files before 3, then by path
}

TEST(MultiChartLongPathTest, AVeryLongPathIsMatchedWhole) {
  // Two Sizings whose long directories share their first 3,999 characters.
  test::TTempDir dir;
  auto db = OpenConnection(dir / "long.sqlite", true);
  CreateSchema(*db);
  const std::string longName(4000, 'n');
  std::vector<TChartSizing> chosen;
  for (int i = 0; i < 2; ++i) {
    // A fresh sample for each pass, so the rename in the second one does not reach the first.
    test::TSampleSizing sample;
    sample.Tree.ForEachNode([&](TSizingNode& n) {
      // Changes only the 4,000th character and only in the second Sizing. A comparison cut off at
      // 3,999 characters would take both directories for the same one, and the second point would
      // not be missing.
      if (i == 1 && n.Name() == longName) n.SetName(std::string(3999, 'n') + "m");
    });
    sample.Output.RunDateTime = test::TGrowingHistory::DateOf(i + 1);
    chosen.push_back(
        {"Long", SaveSizingToDB(*db, sample.Output, sample.Tree, "long", -1), sample.Output.RunDateTime, ""});
  }
  // There is a single database, so the name asked for does not matter.
  const TOpenChartDatabase open = [&](const std::string&) { return db.get(); };
  const TMultiChartFigures figures = GatherDirectoryFigures(chosen, open, longName, DirNameHash(longName));
  ASSERT_EQ(figures.Points.size(), 2u);
  EXPECT_FALSE(figures.Points[0].Missing);
  EXPECT_EQ(figures.Points[0].Values[0], 4 * 9.0e12);  // the fixture's size of that directory
  EXPECT_TRUE(figures.Points[1].Missing);
}

TEST(MultiDirTreeTest, RowsAreHungUnderTheNearestAncestorAndDamageIsReported) {
  // Builds a stored row from its id, its parent's id and its name; parent 0 marks the root.
  const auto row = [](int32_t id, int32_t parent, std::string name) {
    TStoredDirRow r;
    r.Dir.DirId = id;
    r.Dir.ParentDirId = parent;
    r.Name = std::move(name);
    return r;
  };
  TMultiDirTree tree;
  // Rows come with each parent ahead of its children. Row 4 follows the grandchild in row 3 but
  // belongs to row 1, so loading has to climb back up before it hangs "/r/b" beside "/r/a".
  tree.Load({row(1, 0, "/r"), row(2, 1, "/r/a"), row(3, 2, "/r/a/x"), row(4, 1, "/r/b"), row(5, 4, "/r/b/y")});
  ASSERT_EQ(tree.RootNode()->ChildCount(), 2);
  EXPECT_EQ(tree.RootNode()->Child(1)->Data().Directory, "/r/b");
  EXPECT_EQ(tree.RootNode()->Child(1)->Child(0)->Data().Directory, "/r/b/y");
  // Parent 7 is not among the rows. The next call fails too: its first row names a parent, so
  // there is no root. Either way the caller gets an exception and not a partial tree.
  EXPECT_THROW(tree.Load({row(1, 0, "/r"), row(2, 7, "/r/a")}), TDatabaseError);
  EXPECT_THROW(tree.Load({row(2, 1, "/r/a")}), TDatabaseError);
  // An empty list is no damage, and the tree can be loaded again after a failed attempt.
  tree.Load({});
  EXPECT_TRUE(tree.IsEmpty());
}

TEST(MultiChartAxisTest, TheAxisIsManualOnlyWhenTheValuesDiffer) {
  // MaxMod and MinMod are percentages of the value's own magnitude, added above the maximum and
  // taken off below the minimum. For 1000, 0, 2000 at 20 that is 2000 + 400 = 2400 and 0 - 0 = 0.
  // For 100, 200 with MinMod 100 the minimum is 100 - 100 = 0. For -100, -50 the ends are -100 -
  // 20 = -120 and -50 + 10 = -40.
  struct TCase {
    std::vector<double> Values;
    int MaxMod, MinMod;
    TMultiChartAxis Expected;
  } cases[] = {
      {{1000, 0, 2000}, 20, 20, {true, 0, 2400}},  // a missing middle point pulls the minimum to 0
      {{5}, 20, 20, {false, 0, 0}},                // one point
      {{7, 7}, 20, 20, {false, 0, 0}},             // the same value twice
      {{}, 20, 20, {false, 0, 0}},
      {{2e12, 3e12}, 0, 0, {true, 2e12, 3e12}},  // far beyond 999999999999
      {{100, 200}, 0, 100, {true, 0, 200}},
      {{-100, 50}, 20, 20, {true, -120, 60}},  // a negative minimum moves away from 0
      {{-100, -50}, 20, 20, {true, -120, -40}},
  };
  for (const TCase& c : cases) {
    const TMultiChartAxis axis = MultiChartAxis(c.Values, c.MaxMod, c.MinMod);
    EXPECT_EQ(axis.Manual, c.Expected.Manual) << c.Values.size();
    // Without a manual axis the bounds are not compared.
    if (!c.Expected.Manual) continue;
    EXPECT_DOUBLE_EQ(axis.Min, c.Expected.Min);
    EXPECT_DOUBLE_EQ(axis.Max, c.Expected.Max);
  }
}

TEST(MultiChartTitleTest, TitlesNameTheValueTheKindAndTheCategory) {
  EXPECT_EQ(MultiChartTitle("Orvalis", TMultiChartMode::Tree, TStoredCategoryKind::Size, 2, "/srv", ""),
            (std::vector<std::string>{"Orvalis - Chart: Directory  (By Directory Count)", "/srv"}));
  EXPECT_EQ(
      MultiChartTitle("Orvalis", TMultiChartMode::Analysis, TStoredCategoryKind::ModifyHour, 1, "/srv", "1400"),
      (std::vector<std::string>{"Orvalis - Chart: Analysis By Modified Time  (by Files)", "/srv", "Catagory: 1400"}));
  // These two entries differ only in the trailing blank, so trimming the texts would make them the
  // same.
  EXPECT_EQ(MultiChartKinds()[5].Entry, "Create ");
  EXPECT_EQ(MultiChartKinds()[2].Entry, "Create");
}

TEST(MultiChartValueAxisTest, SizesNameTheirUnitCountsDoNot) {
  // The value axis names the value and, for sizes, the unit the user chose.
  EXPECT_EQ(MultiChartValueAxisTitle(TMultiChartMode::Tree, 0, TSizeUnit::MB), "Size (MB)");
  // Position 7 is a size and takes the unit; position 1 is a count, so the GB passed next is
  // ignored.
  EXPECT_EQ(MultiChartValueAxisTitle(TMultiChartMode::Tree, 7, TSizeUnit::KB), "Activity Modify Size (KB)");
  EXPECT_EQ(MultiChartValueAxisTitle(TMultiChartMode::Tree, 1, TSizeUnit::GB), "Files");
  EXPECT_EQ(MultiChartValueAxisTitle(TMultiChartMode::Analysis, 0, TSizeUnit::Bytes), "Size (Bytes)");
}

TEST(MultiChartDateLabelTest, DatesAreIsoAndTwoSizingsOfOneDayAreToldApart) {
  const TDateTime morning = EncodeDateTime(2026, 10, 2, 9, 5, 0);
  const TDateTime evening = EncodeDateTime(2026, 10, 2, 18, 30, 0);
  const TDateTime sameMinute = EncodeDateTime(2026, 10, 2, 18, 30, 42);
  const TDateTime other = EncodeDateTime(2026, 11, 2, 9, 5, 0);
  // A label grows only as far as needed. A date alone on its day shows the day, dates sharing a
  // day add hours and minutes, and dates sharing the minute add seconds. In the third case the two
  // October dates get a time while the November one stays short.
  struct TCase {
    std::vector<TDateTime> Dates;
    std::vector<std::string> Labels;
  } cases[] = {
      {{other}, {"2026-11-02"}},  // never "26/11/02", whose year and day read either way
      {{morning, other}, {"2026-10-02", "2026-11-02"}},
      {{morning, evening, other}, {"2026-10-02 09:05", "2026-10-02 18:30", "2026-11-02"}},
      {{evening, sameMinute}, {"2026-10-02 18:30:00", "2026-10-02 18:30:42"}},
      {{EncodeDateTime(1999, 1, 31, 0, 0, 0)}, {"1999-01-31"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(MultiChartDateLabels(c.Dates), c.Labels);
}

}  // namespace

// A chain of 100,000 levels sorts on a header click and is freed without one call per level.
TEST(MultiDirTreeTest, AHundredThousandLevelsSortAndFree) {
  // Deep enough that a sort or destructor calling itself once per level would risk running out of
  // stack.
  constexpr int kDepth = 100000;
  std::vector<TStoredDirRow> rows(kDepth + 1);
  // Each row names the one before it as its parent, so id 1 has parent 0 and becomes the root. The
  // size equals the id.
  for (int32_t id = 1; id <= kDepth; ++id) {
    rows[id - 1].Dir.DirId = id;
    rows[id - 1].Dir.ParentDirId = id - 1;
    rows[id - 1].Name = "/d" + std::to_string(id);
    rows[id - 1].Dir.DirSize = id;
  }
  rows[kDepth].Dir.DirId = kDepth + 1;  // a smaller sibling of the deepest row
  rows[kDepth].Dir.ParentDirId = kDepth - 1;
  rows[kDepth].Name = "/twin";
  auto tree = std::make_unique<TMultiDirTree>();
  tree->Load(rows);
  // Ascending by size, so the twin, loaded last, has to move ahead of the deepest row with its
  // 100000.
  tree->Sort({{TMultiDirColumn::Size, true}}, true);
  const TMultiDirNode* node = tree->RootNode();
  // Starts at the root, id 1, and takes 99,998 steps down to id 99999, the parent of the deepest
  // row and its twin.
  for (int level = 1; level < kDepth - 1; ++level) node = node->Child(0);
  ASSERT_EQ(node->ChildCount(), 2);
  EXPECT_EQ(node->Child(0)->Data().Directory, "/twin");
  EXPECT_EQ(node->Child(1)->Row(), 1);
  tree.reset();
}
