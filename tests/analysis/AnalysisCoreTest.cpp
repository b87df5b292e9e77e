// The analysis views' data without a window: list tables and their order, pie grouping, the
// cluster scenarios and the directory graph's slices.
#include <gtest/gtest.h>

#include <numeric>

#include "analysis/AnalysisData.h"
#include "analysis/AnalysisMembers.h"
#include "analysis/ClusterScenario.h"
#include "analysis/DirectoryGraph.h"
#include "analysis/PieGrouping.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "sizing/SizingTree.h"

using namespace orvalis;

namespace {

// Feeds small statistics, directory records and trees built in memory to the analysis functions
// and compares the results with figures worked out by hand. Each test makes its own input, so the
// tests can run in any order. The table tests add entries to a TOutputObject and turn it into a
// table or bars; the graph test hangs nodes under a root and reads back slices. SliceTotal serves
// the pie test: it adds the kept values, negatives as 0, to the collecting slice, so a value lost
// or counted twice shows as a wrong sum.
double SliceTotal(const std::vector<double>& values, const TPieGrouping& g) {
  double sum = g.HasOther() ? g.OtherValue : 0;
  for (size_t i : g.Kept) sum += std::max(values[i], 0.0);
  return sum;
}

}  // namespace

TEST(AnalysisMembersTest, ThirtyTwoMembersEachReachableFromTheNavigator) {
  std::set<std::string_view> classes;
  for (const TAnalysisMember& m : AnalysisMembers()) {
    classes.insert(m.ClassName);
    // Compares addresses, so both lookups must hand back the element of the one shared list and
    // not a copy. Two members with the same group and entry, or the same class name, would fail
    // here too, since a lookup can return only one of them.
    EXPECT_EQ(FindAnalysisMember(m.Group, m.Entry), &m) << m.ClassName;
    EXPECT_EQ(FindAnalysisMemberByClass(m.ClassName), &m);
    if (m.Kind == TAnalysisKind::List)
      EXPECT_TRUE(m.ChartTitle.empty());
    else
      EXPECT_EQ(m.ChartTitle.substr(0, 10), "Orvalis - ") << m.ClassName;
  }
  EXPECT_EQ(classes.size(), 32u);
  EXPECT_EQ(FindAnalysisMember("Extension", "By Files")->Caption, "Analysis: Extension by Files");
  EXPECT_EQ(FindAnalysisMember("Top '10'", "Oldest")->ClassName, "TForm_OutputAnalysis_Top10OldestList");
  EXPECT_EQ(FindAnalysisMember("Size", "Pie"), nullptr);
  // The two palettes differ at index 9, so using one in place of the other shows here.
  EXPECT_EQ(SeriesColors()[9], 0x808000u);
  EXPECT_EQ(GraphColors()[9], 0x000000u);
  EXPECT_EQ(SeriesColors()[12], 0x00FF00u);
}

TEST(AnalysisTableTest, SortsByNumberTextAndBackToTheStatisticOrder) {
  TInputObject input;
  TOutputObject output(input);
  // Arguments are name, size and file count. txt and c share the size 900 and Bin is added between
  // them, which lets the sorts below show how ties are settled.
  output.FileExtentStats.Add("txt", 900, 3);
  output.FileExtentStats.Add("Bin", 10000, 1);
  output.FileExtentStats.Add("c", 900, 12);
  TAnalysisTable table = BuildAnalysisTable(output, TAnalysisStat::Extension);
  ASSERT_EQ(table.RowCount(), 3u);
  EXPECT_EQ(table.DisplayedCell(1, 0).Text, "Bin");
  EXPECT_EQ(table.CellText(1, 2).size(), 15u);  // "%15.0n"
  EXPECT_DOUBLE_EQ(table.DisplayedCell(1, 2).Number, 10000);

  table.SortBy(1, true);  // Total Files, largest first: by the number, not the text
  EXPECT_EQ(table.DisplayedCell(0, 0).Text, "c");
  EXPECT_EQ(table.DisplayedCell(2, 0).Text, "Bin");
  table.SortBy(2, false);  // equal sizes keep their order
  // The order kept is that of the statistic, not the one last displayed: the sort by files left c
  // above txt, yet txt, added first, comes first here.
  EXPECT_EQ(table.DisplayedCell(0, 0).Text, "txt");
  EXPECT_EQ(table.DisplayedCell(1, 0).Text, "c");
  table.SortBy(0, false);  // names without regard to case
  EXPECT_EQ(table.DisplayedCell(0, 0).Text, "Bin");
  EXPECT_EQ(table.DisplayedCell(1, 0).Text, "c");
  table.ClearSort();
  EXPECT_EQ(table.DisplayedCell(0, 0).Text, "txt");
  EXPECT_EQ(table.SortColumn(), TAnalysisTable::kNoSort);
}

TEST(AnalysisTableTest, EmptyStatisticGivesColumnsWithoutRowsButTheTimeListKeepsItsHours) {
  TInputObject input;
  TOutputObject output(input);
  output.Reset();
  // Reset leaves entries in the size statistic, as the attribute test asserts, so it needs a clear
  // of its own before it counts as empty.
  output.FileCustSizeStats.Clear();
  for (TAnalysisStat stat :
       {TAnalysisStat::Size, TAnalysisStat::Attribute, TAnalysisStat::Owner, TAnalysisStat::TopLargest}) {
    const TAnalysisTable table = BuildAnalysisTable(output, stat);
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_GE(table.ColumnCount(), 3u);
  }
  const TAnalysisTable time = BuildAnalysisTable(output, TAnalysisStat::Time);
  ASSERT_EQ(time.RowCount(), 25u);
  EXPECT_EQ(time.ColumnCount(), 7u);
  EXPECT_EQ(time.DisplayedCell(24, 0).Text, "Unknown");
  EXPECT_EQ(time.DisplayedCell(0, 0).Text, "1:00");
  EXPECT_EQ(time.CellText(0, 1).size(), 10u);  // "%10.0n"
}

TEST(AnalysisTableTest, AttributeRowsInTheListOrderWithTheirFixedColours) {
  TInputObject input;
  TOutputObject output(input);
  output.Reset();
  ASSERT_GT(output.FileCustSizeStats.Count(), 0u);
  // Slot 4 of the statistic is also row 4 of the list. Only this slot gets figures (4096 bytes in
  // 2 files), yet all nine rows and bars are expected, so positions do not shift when the others
  // are empty.
  output.AttrStats.Add(4, 4096, 2);  // Archive
  const TAnalysisTable table = BuildAnalysisTable(output, TAnalysisStat::Attribute);
  const std::vector<std::string> names{"Normal",    "Read Only", "Hidden",     "System",  "Archive",
                                       "Volume Id", "Temporary", "Compressed", "Off-Line"};
  ASSERT_EQ(table.RowCount(), names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(table.DisplayedCell(i, 0).Text, names[i]);
  EXPECT_DOUBLE_EQ(table.DisplayedCell(4, 1).Number, 2);
  const auto bars = BarPoints(output, TAnalysisStat::Attribute, TChartValue::Size);
  ASSERT_EQ(bars.size(), 9u);
  EXPECT_DOUBLE_EQ(bars[4].Value, 4096);
  // Colours are read as red, green, blue from the high byte down, which makes 0x0000FF blue and
  // not red.
  EXPECT_EQ(bars[4].Color, 0x0000FFu);  // Archive blue
  EXPECT_EQ(bars[8].Color, 0x00FFFFu);  // Off-Line aqua
}

// One row of the table below: Kept is how many values stay slices of their own, Other the sum
// expected in the collecting slice, 0 where there is none.
struct TPieCase {
  const char* Name;
  std::vector<double> Values;
  TPieRules Rules;
  size_t Kept;
  double Other;
};

TEST(PieGroupingTest, SlicesAddUpToTheTotalUnderEveryRule) {
  std::vector<double> forty(40);
  std::iota(forty.rbegin(), forty.rend(), 1.0);  // 40, 39, ..., 1
  // Rules are the slice limit, the rule, its threshold and the collecting slice's text. With 40
  // values and a limit of 20, 19 stay and 21 are collected: 21 * 22 / 2 = 231. A threshold of 15
  // keeps the 15 itself and collects 4 + 1 = 5. At 20 percent of 100, the values 15, 4 and 1 go,
  // so two slices and 20 in the third just fit the limit of 3.
  const std::vector<TPieCase> cases{
      {"under the limit", {5, 3, 2}, {20, TSliceRule::None, 0, "Other"}, 3, 0},
      {"at the limit", {5, 3, 2}, {3, TSliceRule::None, 0, "Other"}, 3, 0},
      {"beyond MaxElem", forty, {20, TSliceRule::None, 0, "Other"}, 19, 231},  // 21 + ... + 1
      {"below a percentage", {50, 30, 15, 4, 1}, {20, TSliceRule::Percentage, 10, "Rest"}, 3, 5},
      {"below a value", {50, 30, 15, 4, 1}, {20, TSliceRule::Number, 15, "Rest"}, 3, 5},
      {"percentage and limit", {50, 30, 15, 4, 1}, {3, TSliceRule::Percentage, 20, "Rest"}, 2, 20},
      {"negative counts as 0", {10, -5}, {20, TSliceRule::None, 0, "Other"}, 2, 0},
  };
  for (const TPieCase& c : cases) {
    const TPieGrouping g = GroupPieSlices(c.Values, c.Rules);
    EXPECT_EQ(g.Kept.size(), c.Kept) << c.Name;
    EXPECT_DOUBLE_EQ(g.OtherValue, c.Other) << c.Name;
    // The collecting slice counts towards the limit, which is why one value fewer is kept once it
    // exists.
    EXPECT_LE(g.Kept.size() + (g.HasOther() ? 1 : 0), static_cast<size_t>(c.Rules.MaxSlices)) << c.Name;
    double total = 0;
    for (double v : c.Values) total += std::max(v, 0.0);
    EXPECT_DOUBLE_EQ(SliceTotal(c.Values, g), total) << c.Name;
  }
  // A limit of 1 forces a collecting slice in both calls. The custom text is used only with a
  // slice rule; without one the text stays "Other" whatever the rules carry.
  EXPECT_EQ(GroupPieSlices({1, 1}, {1, TSliceRule::Percentage, 0, "Rest"}).OtherText, "Rest");
  EXPECT_EQ(GroupPieSlices({1, 1}, {1, TSliceRule::None, 0, "Rest"}).OtherText, "Other");
}

TEST(ClusterScenarioTest, FiguresOfEveryScenarioAndNoNegativeWaste) {
  TDirInfo dir;
  dir.DirFiles = 3;
  dir.DirSize = 1000;
  dir.ActDirSize = 4096000;
  dir.ClusterCount = 1000;
  dir.Act512DirSize = 512000;
  dir.Act4KBDirSize = 4096000;
  dir.Act8KBDirSize = 8192000;
  dir.Act16KBDirSize = 16384000;
  dir.Act32KBDirSize = 32768000;
  dir.Act64KBDirSize = 65536000;
  const TClusterFigures current = CurrentClusterFigures(dir, 4096);
  EXPECT_DOUBLE_EQ(current.WastedSpace, 4095000);
  const std::vector<double> sizes{512, 4096, 8192, 16384, 32768, 65536};
  // Each allocated figure is 1000 clusters of its own size, so a scenario reading another's field
  // gives a wrong size. For 512 bytes: 512000 allocated, 512000 / 512 = 1000 clusters, 512000 -
  // 1000 = 511000 wasted.
  for (size_t i = 0; i < kScenarioClusterSizes.size(); ++i) {
    const TClusterFigures s = ScenarioClusterFigures(dir, kScenarioClusterSizes[i]);
    EXPECT_DOUBLE_EQ(s.ClusterSize, sizes[i]);
    EXPECT_DOUBLE_EQ(s.ActualSize, sizes[i] * 1000);
    EXPECT_DOUBLE_EQ(s.Clusters, 1000);
    EXPECT_DOUBLE_EQ(s.WastedSpace, sizes[i] * 1000 - 1000);
  }
  EXPECT_DOUBLE_EQ(ScenarioClusterFigures(dir, "").ClusterSize, 65536);
  dir.Act512DirSize = 0;  // sparse: less allocated than the size
  // Allocated minus size would be 0 - 1000 = -1000; the waste stops at 0.
  EXPECT_DOUBLE_EQ(ScenarioClusterFigures(dir, kScenarioClusterSizes[0]).WastedSpace, 0);
}

namespace {

// The own size is fixed at 7, unlike any other size in the graph test, so the root's own slice can
// be told from the children. Used as *Dir(...), the record lives only to the end of that
// statement.
std::unique_ptr<TDirInfo> Dir(double size, double files = 1) {
  auto info = std::make_unique<TDirInfo>();
  info->DirSize = size;
  info->DirFiles = files;
  info->CurrDirSize = 7;
  return info;
}

}  // namespace

TEST(DirectoryGraphTest, EqualSiblingsKeepTheirOwnNodesAndTheOtherSliceCollectsTheRest) {
  TSizingTree tree;
  TSizingNode& root = tree.AddNamed(nullptr, "/data", *Dir(1000));
  TSizingNode& a = tree.AddNamed(&root, "/data/a", *Dir(100));
  TSizingNode& b = tree.AddNamed(&root, "/data/b", *Dir(300));
  TSizingNode& c = tree.AddNamed(&root, "/data/c", *Dir(300));
  for (int i = 0; i < 12; ++i) tree.AddNamed(&root, "/data/small" + std::to_string(i), *Dir(10));

  TGraphSettings settings;
  // The limit covers the children's slices including Other, and the own slice comes on top. Of 15
  // children, b, c, a and six small ones are kept; the remaining six at 10 each make the 60 in
  // Other.
  settings.MaxElements = 10;
  settings.IncludeCurrentDir = true;
  const auto slices = DirectoryGraphSlices(root, TGraphValue::DirSize, settings);
  ASSERT_EQ(slices.size(), 11u);  // own + 9 children + Other
  EXPECT_TRUE(slices[0].IsOwn);
  EXPECT_EQ(slices[0].Label, "data");
  EXPECT_DOUBLE_EQ(slices[0].Value, 7);
  EXPECT_EQ(slices[0].Color, kOwnSliceColor);
  EXPECT_EQ(slices[1].Node, &b);  // largest first, equal values in tree order
  EXPECT_EQ(slices[2].Node, &c);
  EXPECT_EQ(slices[3].Node, &a);
  EXPECT_EQ(slices[2].Label, "c");
  EXPECT_TRUE(slices.back().IsOther);
  EXPECT_DOUBLE_EQ(slices.back().Value, 60);  // six of the twelve small ones
  double children = 0;
  // Starts at 1 to leave out the own slice: 100 + 300 + 300 + 12 * 10 = 820.
  for (size_t i = 1; i < slices.size(); ++i) children += slices[i].Value;
  EXPECT_DOUBLE_EQ(children, 820);
  EXPECT_EQ(root.Child(0).Name(), "/data/a");  // the tree's own order is untouched

  // A directory without children gives no slices at all, not even its own, although the settings
  // ask for it.
  EXPECT_TRUE(DirectoryGraphSlices(a, TGraphValue::DirSize, settings).empty());
  const auto title = DirectoryGraphTitle(&root, TGraphValue::WastedSpace);
  ASSERT_EQ(title.size(), 3u);
  EXPECT_EQ(title[0], "Orvalis Directory Sizing Chart");
  EXPECT_EQ(title[1], "Directory: /data");
  EXPECT_EQ(title[2], "(Wasted Space)");
}
