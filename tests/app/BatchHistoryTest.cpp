// The history options of batch mode through the real program, as a cron line runs them: two
// weekly saves of a changing tree, then comparisons, charts and pruning of what was stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/HistorySteps.h"
#include "compare/HistoryChoice.h"
#include "database/DbConnection.h"
#include "database/StoredSizing.h"
#include "engine/DateTime.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

class BatchHistoryTest : public testing::Test {
 protected:
  // Week 1: a 1,000, b/c 2,000, gone 300. Week 2: a 6,000 (grew), b/c emptied, gone removed,
  // new 700 added.
  BatchHistoryTest() {
    Data.MakeFile("tree/a/f1", 1000);
    Data.MakeFile("tree/b/c/f2", 2000);
    Data.MakeFile("tree/gone/g", 300);
    Run({"/DBSAVE=DB1,week, one"});
    Data.MakeFile("tree/a/f3", 5000);
    std::filesystem::remove(Data / "tree/b/c/f2");
    std::filesystem::remove_all(Data / "tree/gone");
    Data.MakeFile("tree/new/n", 700);
    Run({"/DBSAVE=DB1,week two"});
  }

  test::TProcessResult Orvalis(std::vector<std::string> args, bool withDirectory = true) {
    if (withDirectory) args.insert(args.begin(), "/D=" + Tree());
    args.insert(args.begin(), "/B");
    return test::RunProgram(ORVALIS_BINARY, args, {{"ORVALIS_HOME", Home.Path()}});
  }
  void Run(std::vector<std::string> args) {
    const auto run = Orvalis(std::move(args));
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
  }
  std::string Tree() const { return Data / "tree"; }
  std::vector<TSizingSummary> Stored() {
    auto db = OpenConnection(Home / "Data/DB1.sqlite", false);
    return ListSizings(*db);
  }

  test::TTempDir Home;
  test::TTempDir Data;
};

size_t LineWith(const std::string& text, const std::string& part) {
  const size_t at = text.find(part);
  return at == std::string::npos ? std::string::npos : std::count(text.begin(), text.begin() + at, '\n');
}

}  // namespace

// The weekly cron line needs no names: -1 is the Sizing before the newest of /D=. Only the
// database is read: the tree is gone, and nothing is sized.
TEST_F(BatchHistoryTest, TheTopGrowersAndShrinkersOfTheLastTwoSavesAsAText) {
  std::filesystem::rename(Tree(), Data / "moved");
  const auto run = Orvalis({"/DIFF=DB1,-1", "/DIFFTOP=2"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const std::string& out = run.Output;
  EXPECT_NE(out.find("Older: DB1, \"week, one\", "), std::string::npos) << out;
  EXPECT_NE(out.find("Newer: DB1, \"week two\", "), std::string::npos) << out;
  EXPECT_EQ(out.find("Total Size"), std::string::npos) << out;  // no Sizing ran
  // Grew: a by 5,000, then the root by 2,400; new (700) is third and left out of the two.
  const size_t grew = LineWith(out, "Grew most:"), shrank = LineWith(out, "Shrank most:");
  EXPECT_EQ(LineWith(out, Data / "tree/a/"), grew + 2) << out;
  EXPECT_NE(out.find("+5,000"), std::string::npos) << out;
  EXPECT_EQ(LineWith(out, Tree() + "/ "), grew + 3) << out;
  EXPECT_EQ(out.find(Data / "tree/new/"), std::string::npos) << out;
  // Shrank: b and b/c by 2,000 each (by name), gone (300, removed) is third.
  EXPECT_EQ(LineWith(out, Data / "tree/b/ "), shrank + 2) << out;
  EXPECT_EQ(LineWith(out, Data / "tree/b/c/"), shrank + 3) << out;

  // With room for all: new and removed directories are marked.
  const auto all = Orvalis({"/DIFF=DB1,-1", "/DIFFTOP=20"});
  ASSERT_EQ(all.ExitCode, 0) << all.Output;
  EXPECT_NE(all.Output.find("+700  100  new"), std::string::npos) << all.Output;
  EXPECT_NE(all.Output.find("-300  100  removed"), std::string::npos) << all.Output;
}

TEST_F(BatchHistoryTest, TheSameRowsAsCsvAndTheThresholdsOfThePreferences) {
  const std::string csv = Data / "top.csv";
  auto run = Orvalis({"/DIFF=DB1,week, one,week two", "/DIFFCSV=" + csv});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const std::string rows = ReadAll(csv);
  EXPECT_EQ(rows.substr(0, rows.find('\n')), "Change,Status,Directory,Old,New,Difference,Percent");
  EXPECT_NE(rows.find("grew,increase," + Data / "tree/a/" + ",1000,6000,5000,500\n"), std::string::npos) << rows;
  EXPECT_NE(rows.find("grew,new," + Data / "tree/new/" + ",0,700,700,100\n"), std::string::npos) << rows;
  EXPECT_NE(rows.find("shrank,removed," + Data / "tree/gone/" + ",300,0,-300,100\n"), std::string::npos) << rows;

  // Comparison Preferences: at least 1,000 bytes of change and 200 percent; new and removed
  // directories not included.
  std::string ini = ReadAll(Home / "Orvalis.ini");
  for (const char* key : {"DiffByteThreshold=", "DiffPerDiffUse=", "DiffPerDiffThreshold="}) {
    const size_t at = ini.find(key);
    if (at != std::string::npos) ini.erase(at, ini.find('\n', at) - at + 1);
  }
  ASSERT_NE(ini.find("[DIFF]\n"), std::string::npos) << ini;
  ini.insert(ini.find("[DIFF]\n") + 7, "DiffByteThreshold=1000\nDiffPerDiffUse=1\nDiffPerDiffThreshold=200\n");
  std::ofstream(Home / "Orvalis.ini", std::ios::trunc) << ini;
  run = Orvalis({"/DIFF=DB1,-1", "/DIFFCSV=" + csv});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const std::string kept = ReadAll(csv);
  EXPECT_NE(kept.find(Data / "tree/a/"), std::string::npos) << kept;    // 5,000 and 500 %
  EXPECT_EQ(kept.find(Tree() + "/,"), std::string::npos) << kept;       // 80 %
  EXPECT_EQ(kept.find(Data / "tree/new/"), std::string::npos) << kept;  // new
  EXPECT_EQ(kept.find(Data / "tree/b/c/"), std::string::npos) << kept;  // 100 %
}

// Every wrong alias, name or file is said and ends with a failure status; nothing is written.
TEST_F(BatchHistoryTest, BadAliasesNamesAndFilesAreRefusedWithAReason) {
  std::filesystem::create_directories(Data / "a-folder.csv");
  struct TCase {
    std::vector<std::string> Args;
    int Status;
    const char* Said;
  } cases[] = {
      {{"/DIFF=Nowhere,-1"}, 1, "there is no database Nowhere"},
      {{"/DIFF=DB1,-5"}, 1, "there are not 5 stored Sizings of"},
      {{"/DIFF=DB1,never saved"}, 1, "no stored Sizing is named or dated \"never saved\""},
      {{"/DIFF=DB1,99,2"}, 1, "there is no Sizing with the key 99"},
      {{"/DIFF=DB1,2,1"}, 1, "New Sizing is earlier than Old Sizing"},
      {{"/DIFF=DB1"}, 2, "/DIFF= needs <alias>,<older>[,<newer>]"},
      {{"/DIFF=DB1,-1", "/DIFFCSV=" + (Data / "a-folder.csv")}, 1, "Cannot write the comparison's rows to"},
      {{"/DIFF=DB1,-1", "/DIFFTOP=many"}, 2, "'many' is not a valid integer value"},
      {{"/CHART=DB1,/nowhere/else"}, 1, "no stored Sizing of DB1 reaches /nowhere/else"},
      {{"/CHART=DB1,txt,colour"}, 1, "no stored Sizing of DB1 reaches txt,colour"},
      {{"/CHART=DB1," + Data / "tree/a", "/CHARTFROM=yesterday"}, 2, "'yesterday' is no date of the form yyyy-mm-dd"},
      {{"/DBPRUNE=DB1,keep-0"}, 2, "/DBPRUNE= needs <alias>,keep-<n> or <alias>,older-than-<days>"},
      {{"/DBPRUNE=Lost,keep-1"}, 1, "there is no database Lost"},
  };
  for (const TCase& c : cases) {
    const auto run = Orvalis(c.Args);
    EXPECT_EQ(run.ExitCode, c.Status) << c.Args.front() << "\n" << run.Output;
    EXPECT_NE(run.Output.find(c.Said), std::string::npos) << c.Args.front() << "\n" << run.Output;
  }
  // Two Sizings share a description: the name is refused with both keys, never guessed.
  Run({"/DBSAVE=DB1,week two"});
  const auto twice = Orvalis({"/DIFF=DB1,week two"});
  EXPECT_EQ(twice.ExitCode, 1);
  EXPECT_NE(twice.Output.find("\"week two\" names 2 Sizings: 3 ("), std::string::npos) << twice.Output;
  EXPECT_NE(twice.Output.find("), 2 ("), std::string::npos) << twice.Output;
  EXPECT_EQ(Stored().size(), 3u);
}

// This run's own save is the newer side of its comparison.
TEST_F(BatchHistoryTest, ASaveAndItsComparisonInOneRun) {
  Data.MakeFile("tree/a/f4", 4000);
  const auto run = Orvalis({"/DBSAVE=DB1,week three", "/DIFF=DB1,-1", "/DIFFTOP=1"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("Newer: DB1, \"week three\""), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("+4,000"), std::string::npos) << run.Output;
  EXPECT_EQ(Stored().size(), 3u);
}

TEST_F(BatchHistoryTest, TheChartOfADirectoryOverEveryStoredSizingAsCsv) {
  const std::string csv = Data / "chart.csv";
  auto run = Orvalis({"/CHART=DB1," + Data / "tree/a", "/CHARTCSV=" + csv}, false);
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  std::string rows = ReadAll(csv);
  EXPECT_EQ(rows.substr(0, rows.find('\n')),
            "Date,Description,Size,Files,Dirs,ActSize,CompSize,ActCrtSize,ActCrtFiles,ActModSize,ActModFiles,"
            "ActAccSize,ActAccFiles,Note");
  EXPECT_NE(rows.find(",\"week, one\",1000,1,"), std::string::npos) << rows;
  EXPECT_NE(rows.find(",week two,6000,2,"), std::string::npos) << rows;
  // A directory only the first Sizing holds: the second point is 0 and says so.
  run = Orvalis({"/CHART=DB1," + Data / "tree/gone/", "/CHARTCSV=" + csv}, false);
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  rows = ReadAll(csv);
  EXPECT_NE(rows.find(",week two,0,0,0,0,0,0,0,0,0,0,0,not in this Sizing\n"), std::string::npos) << rows;
  // A date range that leaves only days without Sizings.
  run = Orvalis({"/CHART=DB1," + Data / "tree/a", "/CHARTTO=2000-01-01"}, false);
  EXPECT_EQ(run.ExitCode, 1) << run.Output;
  // A category: the extension statistic is gathered only on request, the size one always.
  run = Orvalis({"/CHART=DB1,Less 1KB,size", "/CHARTCSV=" + csv});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_EQ(ReadAll(csv).substr(0, ReadAll(csv).find('\n')), "Date,Description,Size,Files,Note");
}

TEST_F(BatchHistoryTest, PruningKeepsTheNewestAndSaysWhatWent) {
  Run({"/DBSAVE=DB1,week three"});
  Data.MakeFile("other/x", 10);
  ASSERT_EQ(Orvalis({"/D=" + (Data / "other"), "/DBSAVE=DB1,other"}, false).ExitCode, 0);
  ASSERT_EQ(Stored().size(), 4u);
  auto run = Orvalis({"/DBPRUNE=DB1,keep-1"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("Removed Sizing 1 of " + Tree() + ": DB1, \"week, one\""), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("Removed Sizing 2 of "), std::string::npos) << run.Output;
  std::vector<std::string> left;
  for (const TSizingSummary& s : Stored()) left.push_back(s.Description);
  EXPECT_EQ(left, (std::vector<std::string>{"other", "week three"}));  // another directory's stays
  // Nothing older than a day: nothing goes, and that is said.
  run = Orvalis({"/DBPRUNE=DB1,older-than-1"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("No Sizing of DB1 was old enough to remove"), std::string::npos) << run.Output;
  EXPECT_EQ(Stored().size(), 2u);
}

TEST(HistoryChoiceTest, NamesKeysDatesAndCountsBack) {
  const auto sizing = [](int32_t key, int day, const char* description, const char* directory) {
    TSizingSummary s;
    s.Key = key;
    s.SizingDateTime = EncodeDateTime(2026, 11, day, 2, 0, 0);
    s.Description = description;
    s.SizedDirectory = directory;
    return s;
  };
  // Newest key first, as the database lists them; another directory in between.
  const std::vector<TSizingSummary> all = {sizing(5, 29, "weekly", "/srv/"), sizing(4, 22, "other", "/home"),
                                           sizing(3, 15, "weekly", "/srv"), sizing(2, 8, "first", "/srv"),
                                           sizing(1, 8, "early", "/srv")};
  const TSizingSummary newest = NewestOfDirectory(all, "/srv");
  EXPECT_EQ(newest.Key, 5);  // with or without the trailing "/"
  struct TCase {
    const char* Name;
    int32_t Key;  // 0: refused
  } cases[] = {
      {"-1", 3},
      {"-2", 2},
      {"-3", 1},
      {"-4", 0},  // counted back within /srv only
      {"4", 4},
      {"first", 2},
      {"weekly", 0},  // a description of two Sizings is refused
      {"2026-11-15", 3},
      {"2026-11-08", 0},  // two that day
      {"2026-11-08 02:00", 0},
      {"nothing", 0},
  };
  for (const TCase& c : cases) {
    const THistoryChoice chosen = ChooseStoredSizing(all, "/srv", c.Name, &newest);
    EXPECT_EQ(chosen.Sizing.Key, c.Key) << c.Name << ": " << chosen.Error;
    EXPECT_EQ(chosen.Error.empty(), c.Key != 0) << c.Name;
  }
}

TEST(PruneRuleTest, TheNewestNeverGoes) {
  std::vector<TSizingSummary> week;
  for (int day = 1; day <= 4; ++day) {
    TSizingSummary s;
    s.Key = day;
    s.SizingDateTime = EncodeDate(2026, 11, day);
    week.push_back(s);
  }
  const TDateTime now = EncodeDate(2026, 11, 10);
  struct TCase {
    const char* Rule;
    std::vector<int32_t> Going;
  } cases[] = {
      {"keep-1", {1, 2, 3}},       {"KEEP-3", {1}}, {"keep-9", {}},
      {"older-than-7", {1, 2}},  // the 1st and 2nd are more than 7 days before the 10th
      {"older-than-0", {1, 2, 3}},
  };
  for (const TCase& c : cases) {
    TPruneRule rule;
    ASSERT_TRUE(ParsePruneRule(c.Rule, rule)) << c.Rule;
    std::vector<int32_t> going;
    for (const TSizingSummary& s : SizingsToPrune(week, rule, now)) going.push_back(s.Key);
    EXPECT_EQ(going, c.Going) << c.Rule;
  }
  for (const char* bad : {"keep-0", "keep-", "keep-x", "older-than-", "all", ""}) {
    TPruneRule rule;
    EXPECT_FALSE(ParsePruneRule(bad, rule)) << bad;
  }
  EXPECT_TRUE(SizingsToPrune({week[0]}, {1, -1}, now).empty());  // a lone Sizing is the newest
}

TEST(HistoryHelpTest, HelpListsEveryHistoryOption) {
  const auto run = test::RunProgram(ORVALIS_BINARY, {"--help"});
  ASSERT_EQ(run.ExitCode, 0);
  for (const char* option : {"/DIFF=<alias>,<older>[,<newer>]", "/DIFFPDF=", "/DIFFEXCEL=", "/DIFFRTF=", "/DIFFHTML=",
                             "/DIFFTOP=<n>", "/DIFFCSV=", "/CHART=", "/CHARTPDF=", "/CHARTCSV=", "/CHARTFROM=",
                             "/CHARTTO=", "/DBPRUNE=<alias>,keep-<n>|older-than-<days>"})
    EXPECT_NE(run.Output.find(option), std::string::npos) << option;
}
