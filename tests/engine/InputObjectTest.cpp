/*
 * Checks the settings in TInputObject: their defaults, the unit text, and the rules that decide
 * whether a file record or a directory path passes. The fixture supplies a fixed clock, so that
 * ages and default dates refer to one known moment, and a prompt object that records messages for
 * the tests to inspect. A test sets public fields on Input, builds records with FileRec and asks
 * AcceptsFile, or a single rule such as AcceptsAge or AcceptsDateRange. AcceptsFile runs its rules
 * in turn and stops at the first one that rejects.
 */
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/InputObject.h"
#include "engine/UserPrompts.h"
#include "platform/NetWareClient.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

// Dates are day counts with the time of day as a fraction, so 15:30 makes kNow about 0.646 more
// than kToday. The age tests depend on which of the two an age is measured from.
const TDateTime kNow = EncodeDateTime(2026, 12, 14, 15, 30, 0);
const TDateTime kToday = EncodeDate(2026, 12, 14);

using test::Packed;

// The default arguments let a test spell out only the property that its filter looks at.
TKzSearchRec FileRec(std::string name, TDateTime modified = kNow, int64_t size = 100) {
  return test::FileRecord(std::move(name), modified, size);
}

class InputObjectTest : public testing::Test {
 protected:
  // Has to come before Input: members are constructed in the order of declaration, and a new Input
  // already holds dates taken from the clock, such as an activity start of kNow - 30.
  test::TFixedClock Clock{kNow};
  // Also declared before Input, so that it is destroyed after the object that was given its
  // address.
  TRecordingPrompts Prompts;
  TInputObject Input;
  void SetUp() override { Input.SetPrompts(&Prompts); }
};

}  // namespace

TEST_F(InputObjectTest, DefaultsAndReset) {
  EXPECT_EQ(Input.IncFileSpecs, "*.*");
  EXPECT_EQ(Input.IncFileType, 511);
  EXPECT_EQ(Input.ShowSizeIn, TSizeUnit::Bytes);
  EXPECT_TRUE(Input.ShowAccumulated);
  EXPECT_EQ(Input.FileDateType, TDateKind::Modified);
  EXPECT_DOUBLE_EQ(Input.FileEndDate, kNow);
  EXPECT_DOUBLE_EQ(Input.ActivityStartDate, kNow - 30);
  EXPECT_DOUBLE_EQ(Input.ActivityEndDate, kNow);
  EXPECT_EQ(Input.ActivityNumofDays, 30);
  EXPECT_EQ(Input.Top10Elements, 10);
  EXPECT_EQ(Input.GraphOtherSliceText, "Other");
  EXPECT_EQ(Input.AnalysisPieGraphOtherSliceText, "Other");
  EXPECT_EQ(Input.ColorDirOwner, 0xFFFFFFu);
  EXPECT_EQ(Input.RootNodeTitle, "Totals");
  EXPECT_TRUE(Input.TreeView_GetDirOwner);
  EXPECT_EQ(Input.CustomSizeInputInfo.Count(), 14u);
  EXPECT_EQ(Input.CustomNameSizeInputInfo.Count(), 5u);
  EXPECT_EQ(Input.CustomDateInputInfo.Count(), 10u);

  // Changes strings, a list, a flag and one of the category tables, so the reset has to restore
  // each kind of setting.
  Input.Directory = "/x";
  Input.IncFileSpecs = "*.txt";
  Input.ExcludeDirs = {"TEMP"};
  Input.DoUpdateTop10SizeStats = true;
  Input.CustomSizeInputInfo.Clear();
  Input.RootNodeTitle = "All";
  Input.ResetToDefaults();
  EXPECT_EQ(Input.Directory, "");
  EXPECT_EQ(Input.IncFileSpecs, "*.*");
  EXPECT_TRUE(Input.ExcludeDirs.empty());
  EXPECT_FALSE(Input.DoUpdateTop10SizeStats);
  EXPECT_EQ(Input.CustomSizeInputInfo.Count(), 14u);
  EXPECT_EQ(Input.RootNodeTitle, "Totals");
}

TEST_F(InputObjectTest, UnitSuffix) {
  struct Case {
    TSizeUnit unit;
    bool show;
    bool omit;
    const char* text;
  };
  // The omit flag drops "Bytes" but leaves "KB" alone. With ShowUnitsString off, even MB gives an
  // empty text.
  const Case cases[] = {{TSizeUnit::MB, true, false, "MB"}, {TSizeUnit::KB, true, true, "KB"},
                        {TSizeUnit::GB, true, false, "GB"}, {TSizeUnit::Bytes, true, false, "Bytes"},
                        {TSizeUnit::Bytes, true, true, ""}, {TSizeUnit::MB, false, false, ""}};
  for (const auto& c : cases) {
    Input.ShowSizeIn = c.unit;
    Input.ShowUnitsString = c.show;
    EXPECT_EQ(Input.UnitSuffix(c.omit), c.text);
  }
}

TEST_F(InputObjectTest, ExcludedNameMasks) {
  Input.ExcFileSpecs = "*.bak;~*";
  struct Case {
    const char* name;
    bool accepted;
  };
  // Exclusion masks may match anywhere in the name, unlike the masks used for searching. "*.bak"
  // therefore rejects "a.bak.old" and "~*" rejects "x~y", while "bak" passes because it has no
  // dot.
  const Case cases[] = {{"a.bak", false}, {"~x.doc", false}, {"a.bak.old", false}, {"a.doc", true},
                        {"A.BAK", false}, {"bak", true},     {"x~y", false}};
  for (const auto& c : cases) EXPECT_EQ(Input.AcceptsFile(FileRec(c.name), "/d"), c.accepted) << c.name;

  // "?" stands for exactly one character: "xabcx" contains "abc", but "ac" has nothing between its
  // two letters.
  Input.ExcFileSpecs = "a?c";
  EXPECT_FALSE(Input.AcceptsFile(FileRec("xabcx"), "/d"));
  EXPECT_TRUE(Input.AcceptsFile(FileRec("ac"), "/d"));
  // As an exclusion, "*.*" rejects names without a dot as well.
  Input.ExcFileSpecs = "*.*";
  EXPECT_FALSE(Input.AcceptsFile(FileRec("noext"), "/d"));
  EXPECT_TRUE(Prompts.Entries().empty());
}

TEST_F(InputObjectTest, InvalidExclusionExpressionIsReportedAndDoesNotExclude) {
  // The parenthesis reaches the regular expression as it is, and being unclosed it keeps the
  // expression from compiling. The file is then accepted, and one message is recorded.
  Input.ExcFileSpecs = "a(b";
  EXPECT_TRUE(Input.AcceptsFile(FileRec("a(b.txt"), "/d"));
  ASSERT_EQ(Prompts.Entries().size(), 1u);
  const std::string& text = Prompts.Entries()[0].Text;
  // Compared byte for byte, including line breaks written as line feed before carriage return and
  // the padding spaces after the labels.
  const std::string expectedStart =
      "Problem with Reg Expressions and FileName.  Please report the following to support\n\r\n\r"
      "Filename:  a(b.txt\n\rFileSpecs: a(b\n\rReg Expr:  a(b\n\r\n\rError   :  ";
  EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
  EXPECT_GT(text.size(), expectedStart.size());  // the engine's error text follows
}

// Age is the difference between calendar dates, not a number of full 24-hour spans. Seen from 14
// December 15:30, a file of 13 December 23:59 is less than 16 hours old and still counts as one
// day.
TEST_F(InputObjectTest, AgeFilterCountsCalendarDays) {
  Input.FileAgeComp = TComparison::Greater;
  Input.FileAge = 0;
  EXPECT_FALSE(Input.AcceptsFile(FileRec("today", kToday + 0.5), "/d"));
  EXPECT_TRUE(Input.AcceptsFile(FileRec("yesterday", EncodeDateTime(2026, 12, 13, 23, 59, 0)), "/d"));

  struct Case {
    TComparison comp;
    int age;
    TDateTime date;
    bool accepted;
  };
  // From 5 to 14 December is 9 days: less than 10, at least 9, but not at most 8. 12 December
  // 23:00 is already 2 days back, so it is not equal to 1.
  const Case cases[] = {{TComparison::Equal, 0, EncodeDateTime(2026, 12, 14, 0, 0, 0), true},
                        {TComparison::Equal, 1, EncodeDateTime(2026, 12, 13, 0, 0, 0), true},
                        {TComparison::Equal, 1, EncodeDateTime(2026, 12, 12, 23, 0, 0), false},
                        {TComparison::Less, 10, EncodeDateTime(2026, 12, 5, 12, 0, 0), true},
                        {TComparison::GreaterOrEqual, 9, EncodeDateTime(2026, 12, 5, 12, 0, 0), true},
                        {TComparison::LessOrEqual, 8, EncodeDateTime(2026, 12, 5, 12, 0, 0), false}};
  for (const auto& c : cases) {
    Input.FileAgeComp = c.comp;
    Input.FileAge = c.age;
    EXPECT_EQ(Input.AcceptsAge(FileRec("f", c.date)), c.accepted) << DateTimeToText(c.date);
  }
  // A date that cannot be converted fails the age test.
  TKzSearchRec undated = FileRec("undated");
  undated.WriteTime = 0;
  EXPECT_FALSE(Input.AcceptsAge(undated));
}

TEST_F(InputObjectTest, AgeCategories) {
  struct Case {
    TAgeCategory category;
    bool cumulative;
    double d;
    bool accepted;
  };
  // d is the age in days, fractions included, measured from midnight of the current day. Without
  // the cumulative flag a category is a band that excludes its lower bound and includes its upper
  // one: Week takes 1.25 and 7, while 1 belongs to Day. With the flag the lower bound goes, so
  // Week also takes 1 and FourYears takes 10. OverFourYears still rejects 100 then, as it has no
  // upper bound to collect up to.
  const Case cases[] = {
      {TAgeCategory::Day, false, -0.5, true},
      {TAgeCategory::Day, false, 1, true},
      {TAgeCategory::Day, false, 1.5, false},
      {TAgeCategory::Week, false, 1, false},
      {TAgeCategory::Week, false, 7, true},
      {TAgeCategory::Week, false, 1.25, true},
      {TAgeCategory::Week, true, 1, true},
      {TAgeCategory::Week, true, 7.5, false},
      {TAgeCategory::Month, false, 7, false},
      {TAgeCategory::Month, false, 30, true},
      {TAgeCategory::FourYears, false, 1460, true},
      {TAgeCategory::FourYears, false, 730, false},
      {TAgeCategory::FourYears, true, 10, true},
      {TAgeCategory::OverFourYears, false, 1460, false},
      {TAgeCategory::OverFourYears, true, 1461, true},
      {TAgeCategory::OverFourYears, true, 100, false},
  };
  for (const auto& c : cases) {
    Input.AgeCatSearch = c.category;
    Input.AgeCatSearchSum = c.cumulative;
    // A d of -0.5 gives noon today, which is later than kToday; the negative age falls into Day.
    EXPECT_EQ(Input.AcceptsAge(FileRec("f", kToday - c.d)), c.accepted)
        << static_cast<int>(c.category) << " sum=" << c.cumulative << " d=" << c.d;
  }
}

TEST_F(InputObjectTest, DateRangeBoundsAreStrict) {
  Input.FileDateComp = true;
  const TDateTime fileDate = EncodeDateTime(2026, 6, 1, 10, 0, 0);
  // A file dated exactly on the start bound is outside the range, and the same is then shown for
  // the end bound.
  Input.FileStartDate = fileDate;
  Input.FileEndDate = fileDate + 10;
  EXPECT_FALSE(Input.AcceptsFile(FileRec("f", fileDate), "/d"));
  Input.FileStartDate = fileDate - 10;
  Input.FileEndDate = fileDate;
  EXPECT_FALSE(Input.AcceptsFile(FileRec("f", fileDate), "/d"));
  // Two seconds as a fraction of a day. Moving the end bound just past the file's date is enough
  // to let it in.
  Input.FileEndDate = fileDate + 1.0 / 86400 * 2;
  EXPECT_TRUE(Input.AcceptsFile(FileRec("f", fileDate), "/d"));

  // The chosen date follows FileDateType.
  TKzSearchRec rec = FileRec("f", fileDate);
  // 100 days back is well before the start bound, which lies 10 days before the file date. Only
  // the creation date moves, so the same record fails by Created and passes by Accessed.
  rec.CreateTime = Packed(fileDate - 100);
  Input.FileDateType = TDateKind::Created;
  EXPECT_FALSE(Input.AcceptsDateRange(rec));
  Input.FileDateType = TDateKind::Accessed;
  EXPECT_TRUE(Input.AcceptsDateRange(rec));
}

TEST_F(InputObjectTest, SizeAndNameLengthFilters) {
  Input.FileSizeComp = TComparison::GreaterOrEqual;
  // The LL suffix makes the shift 64 bits wide. The value, 5368709120, would not fit an int.
  Input.FileSize = 5LL << 30;
  EXPECT_TRUE(Input.AcceptsFile(FileRec("big", kNow, 5LL << 30), "/d"));
  EXPECT_FALSE(Input.AcceptsFile(FileRec("small", kNow, (5LL << 30) - 1), "/d"));
  // The size rule must be off here, since the records below have the default 100 bytes and would
  // be rejected before their names counted.
  Input.FileSizeComp = TComparison::None;

  Input.FileNameSizeComp = TComparison::Equal;
  Input.FileNameSize = 7;
  EXPECT_TRUE(Input.AcceptsFile(FileRec("äöü.txt"), "/d"));  // seven characters, ten bytes
  EXPECT_FALSE(Input.AcceptsFile(FileRec("ab.txt"), "/d"));
}

TEST_F(InputObjectTest, OwnerFilterIgnoresCase) {
  Input.FileOwnerComp = true;
  Input.FileOwner = "administrators";
  TKzSearchRec rec = FileRec("f");
  rec.Owner = "Administrators";
  EXPECT_TRUE(Input.AcceptsFile(rec, "/d"));
  // One letter short of the filter's name: the whole name has to agree, not just its beginning.
  rec.Owner = "Administrator";
  EXPECT_FALSE(Input.AcceptsFile(rec, "/d"));
}

TEST_F(InputObjectTest, OwnerFilterLooksUpLocalFiles) {
  test::TTempDir dir;
  dir.MakeFile("mine.txt");
  TKzSearchRec rec = FileRec("mine.txt");
  Input.FileOwnerComp = true;
  Input.FileOwner = "ROOT";
  const bool runningAsRoot = geteuid() == 0;
  // The owner is read from the file on disk, found through the directory argument and the record's
  // name. A new file belongs to the effective user, so the filter for root passes only if the
  // tests run as root.
  EXPECT_EQ(Input.AcceptsFile(rec, dir.Path()), runningAsRoot);
  // A path that cannot be looked up has the owner "Unknown Owner".
  Input.FileOwner = "unknown owner";
  EXPECT_TRUE(Input.AcceptsFile(FileRec("missing.txt"), dir.Path()));
}

TEST_F(InputObjectTest, PredicatesStopAtTheFirstRejection) {
  // The invalid mask would be reported if the name test ran; the date test rejects first.
  Input.FileDateComp = true;
  Input.FileStartDate = kNow;
  Input.FileEndDate = kNow + 1;
  Input.ExcFileSpecs = "(";
  EXPECT_FALSE(Input.AcceptsFile(FileRec("f", kNow - 5), "/d"));
  EXPECT_TRUE(Prompts.Entries().empty());
}

TEST_F(InputObjectTest, ExcludedDirectoriesBySubstring) {
  EXPECT_TRUE(Input.IsDirectoryIncluded("/anything"));
  // The entry is looked for anywhere in the path, ignoring case and component borders, so "TEMP"
  // also rejects "/Temp2". "/tmp" lacks the e and passes.
  Input.ExcludeDirs = {"TEMP"};
  for (const char* path : {"/Temp", "/Temp2", "/old/temp/x"}) EXPECT_FALSE(Input.IsDirectoryIncluded(path)) << path;
  EXPECT_TRUE(Input.IsDirectoryIncluded("/tmp"));
  // One letter is enough to match: "/srv/data" contains an a, and "/srv/lib" does not.
  Input.ExcludeDirs = {"A"};
  EXPECT_FALSE(Input.IsDirectoryIncluded("/srv/data"));
  EXPECT_FALSE(Input.IsDirectoryIncluded("/srv/DATA"));
  EXPECT_TRUE(Input.IsDirectoryIncluded("/srv/lib"));
  // A single matching entry excludes the path, wherever it stands in the list.
  Input.ExcludeDirs = {"zzz", "lib"};
  EXPECT_FALSE(Input.IsDirectoryIncluded("/srv/lib"));
  Input.ExcludeDirs = {"", "zzz"};  // a stray empty entry excludes nothing
  EXPECT_TRUE(Input.IsDirectoryIncluded("/srv/lib"));
}
