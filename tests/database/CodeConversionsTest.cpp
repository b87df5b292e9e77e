/*
 * Pins the conversions between values and their texts in both directions: enumerations, letter
 * sets, whole and real numbers, and dates. The readers treat bad input in different ways.
 * Enumeration readers fall back to a default and the attribute reader skips unknown characters,
 * while number readers throw TConversionError. The date reader does both kinds of thing: it throws
 * on a bad time but reports an impossible date through the prompts and carries on. Each test
 * stands alone.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "database/CodeConversions.h"
#include "engine/FileAccessStats.h"
#include "engine/UserPrompts.h"
#include "tests/support/CommaLocale.h"

using namespace orvalis;

// The loops walk the enumerations by number, so a value added beyond a bound is not covered until
// that bound is raised.
TEST(CodeConversions, EnumerationsRoundTripAndUnknownTextsFallBack) {
  for (int v = 0; v <= 3; ++v)
    EXPECT_EQ(static_cast<int>(TextToSizeUnit(SizeUnitToText(static_cast<TSizeUnit>(v)))), v);
  for (int v = 0; v <= 5; ++v)
    EXPECT_EQ(static_cast<int>(TextToComparison(ComparisonToText(static_cast<TComparison>(v)))), v);
  for (int v = 0; v <= 9; ++v)
    EXPECT_EQ(static_cast<int>(TextToAgeCategory(AgeCategoryToText(static_cast<TAgeCategory>(v)))), v);
  for (int v = 0; v <= 2; ++v) {
    EXPECT_EQ(static_cast<int>(TextToSliceRule(SliceRuleToText(static_cast<TSliceRule>(v)))), v);
    EXPECT_EQ(static_cast<int>(TextToDateKind(DateKindToText(static_cast<TDateKind>(v)))), v);
  }
  for (uint8_t v = 0; v <= 3; ++v) EXPECT_EQ(TextToDirKind(DirKindToText(v)), v);

  // Every text goes through all six readers, so a text that one of them knows also checks the
  // defaults of the others. "<=" gives comparison 5 and leaves the rest at their defaults, which
  // are 1 for the size unit and the date kind and 0 elsewhere.
  struct TCase {
    const char* Text;
    int SizeUnit, Comparison, AgeCategory, SliceRule, DateKind, DirKind;
  };
  // Matching is exact: other spellings and letter cases take the documented default.
  const TCase cases[] = {
      {"kb", 1, 0, 0, 0, 1, 0},     {"", 1, 0, 0, 0, 1, 0},  {"=>", 1, 0, 0, 0, 1, 0}, {"<day", 1, 0, 0, 0, 1, 0},
      {"root", 1, 0, 0, 0, 1, 0},   {"c", 1, 0, 0, 0, 1, 0}, {"GB", 3, 0, 0, 0, 1, 0}, {"<=", 1, 5, 0, 0, 1, 0},
      {">4Year", 1, 0, 9, 0, 1, 0}, {"N", 1, 0, 0, 2, 1, 0}, {"A", 1, 0, 0, 0, 2, 0},  {"UNKN", 1, 0, 0, 0, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(static_cast<int>(TextToSizeUnit(c.Text)), c.SizeUnit);
    EXPECT_EQ(static_cast<int>(TextToComparison(c.Text)), c.Comparison);
    EXPECT_EQ(static_cast<int>(TextToAgeCategory(c.Text)), c.AgeCategory);
    EXPECT_EQ(static_cast<int>(TextToSliceRule(c.Text)), c.SliceRule);
    EXPECT_EQ(static_cast<int>(TextToDateKind(c.Text)), c.DateKind);
    EXPECT_EQ(static_cast<int>(TextToDirKind(c.Text)), c.DirKind);
  }
  // A round trip would still pass if writer and reader changed together, so some spellings are
  // fixed here literally.
  EXPECT_EQ(SizeUnitToText(TSizeUnit::Bytes), "Byte");
  EXPECT_EQ(AgeCategoryToText(TAgeCategory::TwoMonths), "<2Month");
}

TEST(CodeConversions, LetterSets) {
  // Writing uses a fixed letter order, giving "RAO", while reading accepts the letters in any
  // order.
  constexpr TAttrSet kReadOnlyArchiveOffline = 0x1 | 0x10 | 0x100;
  EXPECT_EQ(AttrSetToText(kReadOnlyArchiveOffline), "RAO");
  EXPECT_EQ(TextToAttrSet("OAR"), kReadOnlyArchiveOffline);
  EXPECT_EQ(AttrSetToText(kAllAttributeLetters), "RHSVANTCO");
  EXPECT_EQ(AttrSetToText(0), "");
  EXPECT_EQ(TextToAttrSet("x-R?"), 0x1);  // other characters are ignored

  // Object and container inherit plus inherited: the inherited bit has no letter.
  EXPECT_EQ(AceFlagsToText(0x1 | 0x2 | kAceInherited), "OC");
  // Reading back therefore gives 0x3 and not the original flags: the inherited bit is lost in the
  // text.
  EXPECT_EQ(TextToAceFlags("OC"), 0x3);
  EXPECT_EQ(TextToAceFlags("PIOC"), 0xF);
  EXPECT_EQ(AceTypeToText(kAceDenied), "Denied");
  EXPECT_EQ(AceTypeToText(kAceAllowed), "Allowed");
  EXPECT_EQ(TextToAceType("Denied"), kAceDenied);
  // Letter case counts: "denied" is not recognised and reads as Allowed.
  EXPECT_EQ(TextToAceType("denied"), kAceAllowed);

  // The display text has ten fixed columns, with a blank for each letter not set, so rows line up.
  // Its bit numbers differ from those of the letter sets above: 0x10 shows D here but is A there.
  // The two masks below fill complementary columns and so cover all ten between them.
  EXPECT_EQ(AttrDisplayText(0), "          ");
  EXPECT_EQ(AttrDisplayText(0x1 | 0x10 | 0x1000), "R   D    O");
  EXPECT_EQ(AttrDisplayText(0x20 | 0x80 | 0x100 | 0x800 | 0x2 | 0x4 | 0x8), " HSV ANTC ");
}

TEST(CodeConversions, WholeNumbers) {
  EXPECT_EQ(IntToText(5000000000LL), "5000000000");
  EXPECT_EQ(IntToText(-42), "-42");
  EXPECT_EQ(TextToInt64("5000000000"), 5000000000LL);
  EXPECT_EQ(TextToInt32(" -7 "), -7);
  EXPECT_EQ(TextToInt32("+12"), 12);
  EXPECT_EQ(TextToUInt32("4294967295"), 4294967295u);
  // A number must fill the whole text apart from blanks around it. 2147483648 is one above the
  // 32-bit maximum and must throw, not wrap to a negative value.
  for (const char* bad : {"", " ", "12a", "1.5", "0x10", "2147483648", "--1"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(TextToInt32(bad), TConversionError);
  }
  // A minus sign is refused and does not wrap round to 4294967295.
  EXPECT_THROW(TextToUInt32("-1"), TConversionError);
  EXPECT_THROW(TextToInt64("9223372036854775808"), TConversionError);
}

TEST(CodeConversions, RealNumbersReadBackExactlyAndWholeNumbersAreWrittenDigitForDigit) {
  struct TCase {
    double Value;
    const char* Text;
  };
  // Whole numbers below the switch to an exponent show the exact value the double holds, so
  // 1234567890123456789 comes out ending in 768. 1E19 already uses the exponent, as does 1.2E-6
  // among the fractions, while 0.00001 does not. The largest and smallest positive doubles are
  // included.
  const TCase cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {42, "42"},
      {-1.5, "-1.5"},
      {0.1, "0.1"},
      {1000.5, "1000.5"},
      {1.0 / 3, "0.3333333333333333"},
      {5000000000.0, "5000000000"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1000000000000000"},
      {9007199254740992.0, "9007199254740992"},  // 2^53
      {1234567890123456789.0, "1234567890123456768"},
      {1e19, "1E19"},
      {1.7976931348623157e308, "1.7976931348623157E308"},
      {5e-324, "5E-324"},
      {0.00001, "0.00001"},
      {0.0000012, "1.2E-6"},
      {123456.789, "123456.789"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(FloatToText(c.Value), c.Text);
    EXPECT_EQ(TextToFloat(c.Text), c.Value);  // the reader takes back exactly what was written
    // Negative zero is written as "0" and loses its sign, but the check still holds because the
    // two zeros compare equal.
    EXPECT_EQ(TextToFloat(FloatToText(-c.Value)), -c.Value);
  }
  // Files written under a comma locale by earlier versions still read.
  EXPECT_DOUBLE_EQ(TextToFloat("1234,5"), 1234.5);
  EXPECT_DOUBLE_EQ(TextToFloat("9.00719925474099E15"), 9.00719925474099e15);
  EXPECT_DOUBLE_EQ(TextToFloat(" 1,5E20 "), 1.5e20);
  // One comma can stand for the decimal point, but several are refused and not taken as digit
  // grouping. "nan" and "inf" are refused too, and 1e999 is too large for a double.
  for (const char* bad : {"", "abc", "1.5x", "1,2,3", "1,00,05", "1,,E15", "nan", "inf", "1e999"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(TextToFloat(bad), TConversionError);
  }
}

TEST(CodeConversions, RealNumbersIgnoreTheProcessLocale) {
  const test::TScopedCommaLocale comma;
  // Without a working comma locale the checks below would pass without proving anything, so the
  // test fails here. The next line confirms that the C library really uses the comma.
  ASSERT_TRUE(comma.Active()) << "no comma-decimal locale could be made";
  ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
  EXPECT_EQ(FloatToText(1000.5), "1000.5");
  EXPECT_EQ(FloatToText(1.5e20), "1.5E20");
  EXPECT_EQ(FloatToText(1e-7), "1E-7");
  EXPECT_EQ(TextToFloat("1000.5"), 1000.5);
}

TEST(CodeConversions, CheckedDateTimeRefusesBadTimeButReportsBadDate) {
  TRecordingPrompts prompts;
  EXPECT_DOUBLE_EQ(TextToDateTimeChecked("2004-02-29 13:05:09", prompts), EncodeDateTime(2004, 2, 29, 13, 5, 9));
  EXPECT_DOUBLE_EQ(TextToDateTimeChecked("", prompts), 0);
  // Once a date is given, the time must be complete and valid; only the wholly empty text above
  // reads as 0.
  for (const char* bad : {"2004-02-29", "2004-02-29 13:05", "2004-02-29 25:00:00", "2004-02-29 ab:00:00"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(TextToDateTimeChecked(bad, prompts), TConversionError);
  }
  EXPECT_TRUE(prompts.Entries().empty());
  // 30 February: the message, then the time of day on the zero date.
  EXPECT_DOUBLE_EQ(TextToDateTimeChecked("2004-02-30 12:00:00", prompts), 0.5);
  // The log was empty just before, so this one message comes from the impossible date. The 0.5 is
  // noon as a fraction of a day.
  EXPECT_EQ(prompts.Entries().size(), 1u);
}
