/*
 * Checks how files are sorted into named bands by size, by name length and by the age of a date.
 * The default lists are read directly first; after that TInputObject answers lookups from its own
 * lists, with a fixed clock behind the dates. At the end the size list is emptied and refilled to
 * show that lookups follow its current content and order.
 */
#include <gtest/gtest.h>

#include "engine/CategoryList.h"
#include "engine/Clock.h"
#include "engine/InputObject.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

TEST(CategoryList, DefaultBandsInOrder) {
  TInputCustSizeList sizes;
  ASSERT_EQ(sizes.Count(), 14u);
  EXPECT_EQ(sizes[0].Name, "Less 1KB");
  EXPECT_DOUBLE_EQ(sizes[1].MinSize, 1001);
  EXPECT_DOUBLE_EQ(sizes[13].MaxSize, 99999999999999.0);
  EXPECT_EQ(sizes[13].Name, "32MB+");
  TInputCustNameSizeList names;
  ASSERT_EQ(names.Count(), 5u);
  EXPECT_EQ(names[2].Name, "11-20 Char");
  TInputCustDateList dates;
  ASSERT_EQ(dates.Count(), 10u);
  EXPECT_EQ(dates[4].Name, "2 Month to 3 Months");
  EXPECT_DOUBLE_EQ(dates[9].MaxSize, 99999999999.0);
}

TEST(CategoryList, SizeAndNameLengthLookups) {
  TInputObject input;
  struct SizeCase {
    double size;
    const char* band;
  };
  // The upper end of a band belongs to it: 1000 is still in the first band and 1001 opens the
  // second. 1e15 is above the last limit of 99999999999999 and gets "+".
  const SizeCase sizes[] = {{0, "Less 1KB"},    {1000, "Less 1KB"},  {1001, "1KB-16KB"},
                            {1024, "1KB-16KB"}, {32000001, "32MB+"}, {1e15, "+"}};
  for (const auto& c : sizes) EXPECT_EQ(input.SizeBandName(c.size), c.band) << c.size;
  struct NameCase {
    const char* name;
    const char* band;
  };
  const NameCase names[] = {{"a", "1 Char"}, {"abcdefghijk", "2-11 Char"}, {"abcdefghijkl", "11-20 Char"}};
  for (const auto& c : names) EXPECT_EQ(input.NameLengthBandName(c.name), c.band) << c.name;
}

TEST(CategoryList, DateLookupRoundsHalfToEven) {
  // Noon puts a date a whole number of days back at exactly half a day, where the rounding
  // direction matters.
  const TDateTime now = EncodeDateTime(2026, 12, 14, 12, 0, 0);
  test::TFixedClock clock(now);
  TInputObject input;
  struct Case {
    double daysAgo;
    const char* band;
  };
  const Case cases[] = {{0.2, "1 Day"},    {1.2, "2 Days to 7 Days"},   {1.0, "2 Days to 7 Days"},
                        {0.0, "1 Day"},    {30.0, "8 Days to 1 Month"}, {31.0, "1 Month to 2 Months"},
                        {5000, "4+ Years"}};
  for (const auto& c : cases) EXPECT_EQ(input.DateBandName(now - c.daysAgo), c.band) << c.daysAgo;
}

TEST(CategoryList, UnsortedAndEmptyLists) {
  TInputObject input;
  input.CustomSizeInputInfo.Clear();
  EXPECT_EQ(input.SizeBandName(1), "+");
  // The first band whose upper end is not exceeded wins, whatever the order.
  input.CustomSizeInputInfo.Add("Huge", 0, 1e12, 0);
  input.CustomSizeInputInfo.Add("Tiny", 1, 10, 0);
  EXPECT_EQ(input.SizeBandName(5), "Huge");
  // SetDefaults replaces the list: 5 would still give Huge if the two added bands had stayed in
  // front.
  input.CustomSizeInputInfo.SetDefaults();
  EXPECT_EQ(input.SizeBandName(5), "Less 1KB");
}
