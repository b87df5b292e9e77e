/*
 * Checks the shared path, list, size, duration, text, date and colour routines by comparing what
 * they return with literal results, mostly from small tables walked in a loop. Each test builds
 * what it needs and shares nothing with the others, so their order does not matter. Routines that
 * report trouble get a TRecordingPrompts, whose entries are looked at after the call, and the one
 * that needs today's date gets a fixed clock. Inside the loops the input is streamed after the
 * check, so that a failure names its row.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Clock.h"
#include "engine/DisplayUnits.h"
#include "engine/ListRoutines.h"
#include "engine/PathRoutines.h"
#include "engine/TextCase.h"
#include "engine/TextConversions.h"
#include "engine/UserPrompts.h"
#include "engine/VisibleText.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

TEST(PathRoutines, JoinPath) {
  // A separator goes in only where the directory does not end in one already, and an empty
  // directory gives the bare name. Without that exception "" and "a.txt" would become a path at
  // the root.
  EXPECT_EQ(JoinPath("C:\\", "a.txt", '\\'), "C:\\a.txt");
  EXPECT_EQ(JoinPath("C:\\Temp", "a.txt", '\\'), "C:\\Temp\\a.txt");
  EXPECT_EQ(JoinPath("", "a.txt", '\\'), "a.txt");
  EXPECT_EQ(JoinPath("/", "a.txt"), "/a.txt");
  EXPECT_EQ(JoinPath("/home/u", "a.txt"), "/home/u/a.txt");
  EXPECT_EQ(JoinPath("/home/u/", "a.txt"), "/home/u/a.txt");
  EXPECT_EQ(JoinPath("ftp.example.org/pub", "x", '/'), "ftp.example.org/pub/x");
}

TEST(PathRoutines, RemoveAndEnsureTrailingSeparator) {
  struct Case {
    const char* path;
    char sep;
    const char* expected;
  };
  // A root keeps its separator, because "C:" or "" would no longer name it. Length alone does not
  // decide this: "/a/" has three characters like "C:\" and still loses its last one.
  const Case cases[] = {{"C:\\", '\\', "C:\\"},
                        {"C:\\Temp\\", '\\', "C:\\Temp"},
                        {"\\\\srv\\share\\", '\\', "\\\\srv\\share"},
                        {"", '\\', ""},
                        {"/", '/', "/"},
                        {"/home/", '/', "/home"},
                        {"/home", '/', "/home"},
                        {"/a/", '/', "/a"}};
  for (const auto& c : cases) EXPECT_EQ(RemoveTrailingSeparator(c.path, c.sep), c.expected) << c.path;
  EXPECT_EQ(EnsureTrailingSeparator("/home"), "/home/");
  EXPECT_EQ(EnsureTrailingSeparator("/home/"), "/home/");
  // Empty stays empty, since adding the separator would turn "no path" into the root "/".
  EXPECT_EQ(EnsureTrailingSeparator(""), "");
}

TEST(PathRoutines, LastPathComponentAndUncRoot) {
  // A trailing separator comes back as a blank, so "C:\Temp\Sub\" gives "Sub " and not "Sub". Code
  // that needs the bare name has to trim it, as FiguresByPath does. Both kinds of separator are
  // recognised without being named.
  EXPECT_EQ(LastPathComponent("C:\\Temp\\Sub\\"), "Sub ");
  EXPECT_EQ(LastPathComponent("C:\\"), "C: ");
  EXPECT_EQ(LastPathComponent("plain"), "plain");
  EXPECT_EQ(LastPathComponent("/home/user/"), "user ");
  EXPECT_EQ(LastPathComponent("/home/user"), "user");
  // Server and share together form the root, and what lies below them is cut off. A path that does
  // not start with two backslashes has no such root and gives an empty text.
  EXPECT_EQ(UncRoot("\\\\server\\share\\dir\\x"), "\\\\server\\share");
  EXPECT_EQ(UncRoot("\\\\server\\share"), "\\\\server\\share");
  EXPECT_EQ(UncRoot("/home"), "");
}

TEST(PathRoutines, FtpEntriesStartWithFtpColonInAnyCase) {
  for (const char* ftp : {"FTP:site", "ftp:site", "Ftp:", "fTp:/pub"}) EXPECT_TRUE(IsFtpEntry(ftp)) << ftp;
  // The colon must follow the three letters directly and nothing may stand before them, so local
  // paths such as "/srv/ftp" stay local.
  for (const char* other : {"", "FTP", "/ftp:x", " FTP:x", "FTPS:x", "/srv/ftp"})
    EXPECT_FALSE(IsFtpEntry(other)) << other;
}

TEST(ListRoutines, SplitJoinDuplicatesOccurrences) {
  EXPECT_EQ(SplitList("", '|'), std::vector<std::string>{});
  // One separator at the end closes the last item and opens no new one, while an empty item in the
  // middle is kept: "a|b|" has two items, "a||b" has three. An empty last item therefore cannot be
  // told from a closing separator.
  EXPECT_EQ(SplitList("a|b|", '|'), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitList("a||b", '|'), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(SplitList("*.txt;*.doc", ';'), (std::vector<std::string>{"*.txt", "*.doc"}));
  EXPECT_EQ(JoinList({"a", "b", "c"}, ','), "a,b,c");
  EXPECT_EQ(JoinList({}, ','), "");
  // Blanks around an item are ignored in the comparison, but case counts, as it does for Linux
  // paths.
  EXPECT_TRUE(HasDuplicates({"/a", " /a "}));
  EXPECT_FALSE(HasDuplicates({"/a", "/A"}));
  EXPECT_FALSE(HasDuplicates({"/a", "/b"}));
  // Overlapping matches count: "aa" starts at positions 0, 1 and 2 of "aaaa". An empty search text
  // gives 0 instead of matching everywhere.
  EXPECT_EQ(CountOccurrences("aaaa", "aa"), 3);
  EXPECT_EQ(CountOccurrences("a|b|c", "|"), 2);
  EXPECT_EQ(CountOccurrences("abc", ""), 0);
}

TEST(ListRoutines, DatedNameUsesToday) {
  // One minute before midnight the day fraction is about 0.9993, so a routine that rounded the
  // date value instead of cutting it would already name the 8th.
  test::TFixedClock clock(EncodeDateTime(2026, 3, 7, 23, 59, 0));
  EXPECT_EQ(DatedName("Sizing", "OUT"), "Sizing20260307.OUT");
}

TEST(DisplayUnits, ToDisplayUnitRoundsHalfToEven) {
  struct Case {
    double bytes;
    TSizeUnit unit;
    double expected;
  };
  // Exact halves tell the rounding rules apart. 2621440 bytes are 2.5 MB and give 2, and 512 bytes
  // are 0.5 KB and give 0, where rounding halves up would give 3 and 1.
  const Case cases[] = {{1572864, TSizeUnit::MB, 2},  {2621440, TSizeUnit::MB, 2},  // 2.5 -> 2
                        {3670016, TSizeUnit::MB, 4},  {1536, TSizeUnit::KB, 2},     // 3.5 -> 4
                        {512, TSizeUnit::KB, 0},      {1610612736, TSizeUnit::GB, 2},
                        {123, TSizeUnit::Bytes, 123}, {0, TSizeUnit::MB, 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ToDisplayUnit(c.bytes, c.unit), c.expected) << c.bytes;
}

TEST(DisplayUnits, FormatDuration) {
  struct Case {
    int64_t seconds;
    const char* text;
  };
  // Parts that are zero are left out, and the blank belongs to the minutes and seconds themselves,
  // so it stays in front when no hours precede: 65 is " 1(m) 5(s)". 3725 is 3600 + 2 * 60 + 5.
  // Zero has no part to show and gets a text of its own.
  const Case cases[] = {{0, "0s"},    {3600, "1(h)"},           {3725, "1(h) 2(m) 5(s)"}, {65, " 1(m) 5(s)"},
                        {5, " 5(s)"}, {7200 + 60, "2(h) 1(m)"}, {3601, "1(h) 1(s)"}};
  for (const auto& c : cases) EXPECT_EQ(FormatDuration(c.seconds), c.text) << c.seconds;
}

TEST(TextConversions, Booleans) {
  EXPECT_EQ(BoolToText(true), "T");
  EXPECT_EQ(BoolToText(false), "F");
  // The first letter decides, in either case, and the rest is ignored, as "tx" shows. Other usual
  // words for true, such as "1" and "yes", count as false.
  for (const char* yes : {"T", "t", "True", "tx"}) EXPECT_TRUE(TextToBool(yes)) << yes;
  for (const char* no : {"F", "", "1", "yes"}) EXPECT_FALSE(TextToBool(no)) << no;
}

TEST(TextConversions, DateTimeTexts) {
  TRecordingPrompts prompts;
  EXPECT_EQ(DateTimeToText(EncodeDateTime(2004, 2, 29, 13, 5, 9)), "2004-02-29 13:05:09");
  EXPECT_EQ(DateTimeToText(0), "1899-12-30 00:00:00");
  EXPECT_DOUBLE_EQ(TextToDateTime("2004-02-29 13:05:09", prompts), EncodeDateTime(2004, 2, 29, 13, 5, 9));
  // Empty text is a valid way to write "no date": it gives 0 and, as the check below proves, no
  // message.
  EXPECT_DOUBLE_EQ(TextToDateTime("", prompts), 0);
  EXPECT_DOUBLE_EQ(TextToDateTime("2026-12-14 23:59:59", prompts), EncodeDateTime(2026, 12, 14, 23, 59, 59));
  EXPECT_TRUE(prompts.Entries().empty());
  // A second just before midnight survives the round trip.
  const TDateTime late = EncodeDateTime(2026, 1, 31, 23, 59, 59);
  // 23:59:59 is 86399/86400 of a day, which a double holds only nearly. Cutting the fraction
  // instead of rounding it to the second could show 23:59:58.
  EXPECT_EQ(DateTimeToText(TextToDateTime(DateTimeToText(late), prompts)), "2026-01-31 23:59:59");
}

// Every digit count, both sides of each power of ten, and the ends of the ranges: the same
// text as std::to_chars.
TEST(TextConversions, WholeNumbersAsStdToChars) {
  std::vector<uint64_t> values{0, 1, 9, UINT64_MAX, UINT64_MAX - 1, uint64_t{1} << 53, (uint64_t{1} << 63) - 1};
  for (uint64_t power = 10; power <= 10'000'000'000'000'000'000u; power *= 10) {
    values.insert(values.end(), {power - 1, power, power + 1});
    // The largest power, 10^19, still fits in 64 bits, but ten times that wraps round to a value
    // below the limit of the loop, which would then go on. So the loop has to be left before the
    // multiplication.
    if (power > UINT64_MAX / 10) break;
  }
  for (const uint64_t value : values) {
    char expected[32];
    char got[32];
    const auto end = std::to_chars(expected, expected + sizeof expected, value).ptr;
    // The routine returns the end of what it wrote, and the text is taken from that pointer, not
    // from a closing zero.
    EXPECT_EQ(std::string_view(got, UnsignedToChars(value, got)), std::string_view(expected, end)) << value;
    // Values above INT64_MAX turn negative in the cast, so both signs are covered from one list.
    // 2^63 itself must not be added to the values, because its negation would overflow.
    for (const int64_t whole : {static_cast<int64_t>(value), -static_cast<int64_t>(value)}) {
      const auto wholeEnd = std::to_chars(expected, expected + sizeof expected, whole).ptr;
      EXPECT_EQ(std::string_view(got, WholeToChars(whole, got)), std::string_view(expected, wholeEnd)) << whole;
    }
  }
  char got[32];
  // INT64_MIN has no positive counterpart and cannot pass through the negation in the loop, so it
  // is checked by itself.
  EXPECT_EQ(std::string_view(got, WholeToChars(INT64_MIN, got)), "-9223372036854775808");
}

TEST(TextConversions, InvalidDateIsReportedAndGivesDatePartZero) {
  TRecordingPrompts prompts;
  const TDateTime value = TextToDateTime("2003-02-29 06:00:00", prompts);
  // 2003 is no leap year, so the date part becomes 0, but the time is still used: 06:00 is 6/24 of
  // a day, 0.25.
  EXPECT_DOUBLE_EQ(value, 0.25);
  ASSERT_EQ(prompts.Entries().size(), 1u);
  // rfind with position 0 can only match at the very start, so this compares a prefix and leaves
  // the wording after "Error: " open.
  EXPECT_EQ(prompts.Entries()[0].Text.rfind("Problem converting String to Date/Time (KzStringToLocalDateTime): "
                                            "2003-02-29 06:00:00\n\rError: ",
                                            0),
            0u);
  prompts.Clear();
  TextToDateTime("garbage", prompts);
  EXPECT_EQ(prompts.Entries().size(), 1u);
}

TEST(TextConversions, Colours) {
  EXPECT_EQ(ColorToText(0x0000FF), "$FF0000");
  EXPECT_EQ(ColorToText(0xFF0000), "$0000FF");
  // The number has red in its lowest byte, while the text puts red first, so the three bytes
  // change places: 0x123456 becomes 56, 34, 12.
  EXPECT_EQ(ColorToText(0x123456), "$563412");
  EXPECT_EQ(TextToColor("$FF0000"), 0x0000FFu);
  EXPECT_EQ(TextToColor("$563412"), 0x123456u);
  EXPECT_EQ(TextToColor("$ff0000"), 0x0000FFu);
  for (const char* lenient : {"#563412", " $563412", "$563412 ", "\t#563412  "})
    EXPECT_EQ(TextToColor(lenient), 0x123456u) << lenient;
  // Exactly six hex digits must follow the mark, and anything else gives white. "#-12345" has the
  // right length, but its sign is no digit, although a general number parser would take it.
  for (const char* bad : {"", "  ", "FF0000", "$FF00", "$GG0000", "$FF00000", "#-12345", "$ 563412", "%563412"})
    EXPECT_EQ(TextToColor(bad), kWhite) << bad;
}

TEST(TextCase, UpperCaseAndCharacterCount) {
  EXPECT_EQ(UpperCase("Administrators"), "ADMINISTRATORS");
  // The sharp s stays as it is, since its usual capital form is two letters, "SS".
  EXPECT_EQ(UpperCase("straße äöü"), "STRAßE ÄÖÜ");
  // The literal is split because "b" is a hex digit and would otherwise be read as part of the
  // escape. The stray byte passes through unchanged.
  EXPECT_EQ(UpperCase(std::string("a\xff"
                                  "b")),
            std::string("A\xff"
                        "B"));
  EXPECT_EQ(CharacterCount("äöü.txt"), 7u);
  EXPECT_EQ(CharacterCount("report.txt"), 10u);
  EXPECT_EQ(CharacterCount("Bericht März.png"), 16u);
  EXPECT_EQ(CharacterCount(""), 0u);
  EXPECT_EQ(CharacterCount(std::string("\xff\xfe")), 2u);
  // Around the eight-byte steps over ASCII: stray and cut sequences count a byte each.
  const std::pair<std::string, size_t> counted[] = {
      {"abcdefg", 7},
      {"abcdefgh", 8},
      {"abcdefghi", 9},
      {"abcdefghijklmnop", 16},
      {"abcdefghijklmnopq", 17},
      {"abcdefgh\xC3\xA4", 9},
      {"abc\xC3\xA4"
       "defghijk",
       12},
      {"\xE5\x86\x99\xE7\x9C\x9F 61047.jpg", 12},
      {"abcdefgh\xff\x80", 10},
      {"abcdefgh\xC3", 9},
      {"abcdefg\xE2\x84\xAA"
       "abcdefgh",
       16},
  };
  // The row with seven letters before a three-byte character puts that character across the edge
  // of the first eight bytes: 7 + 1 + 8 gives 16.
  for (const auto& [text, count] : counted) EXPECT_EQ(CharacterCount(text), count) << text;
}

// Names that differ never look the same; a plain name is left as it is.
TEST(VisibleText, MarksWhatWouldHideADifference) {
  struct TCase {
    std::string_view Name;
    std::string_view Shown;
  };
  const TCase cases[] = {
      {"victim", "victim"},
      {"victim ", "victim\\x20"},                // trailing blank
      {" victim", "\\x20victim"},                // leading blank
      {"two words", "two words"},                // a blank inside stays one
      {"/tmp/victim /x", "/tmp/victim\\x20/x"},  // at the end of a component of a path
      {"a\nb", "a\\nb"},                         // newline
      {"tab\there\r", "tab\\there\\r"},
      {"bell\x07", "bell\\x07"},
      {"bad\xff\xfe-\xc3(", "bad\\xff\\xfe-\\xc3("},    // no UTF-8: byte by byte
      {"caf\xc3\xa9", "caf\xc3\xa9"},                   // UTF-8 stays
      {"zero\xe2\x80\x8bwidth", "zero\\u{200b}width"},  // invisible
      {"back\\slash", "back\\\\slash"},                 // so that "a\\nb" differs from a newline
      {"", ""},
  };
  // In the row with invalid bytes, 0xc3 opens a two-byte sequence that "(" cannot continue, so
  // only 0xc3 is escaped and "(" stays readable.
  for (const TCase& c : cases) EXPECT_EQ(VisibleText(c.Name), c.Shown) << c.Name;
  // Showing every invalid byte as one replacement sign would make these two names look alike.
  EXPECT_NE(VisibleText("bad\xff"), VisibleText("bad\xfe"));
  EXPECT_NE(VisibleText("a\\nb"), VisibleText("a\nb"));
}

// The window's sizes: whole units where they say enough, two decimals under ten of a unit.
TEST(DisplayUnits, WindowSizeKeepsDecimalsWhereWholeUnitsWouldHideTheValue) {
  struct TCase {
    double Bytes;
    TSizeUnit Unit;
    std::string_view Shown;
  };
  const TCase cases[] = {
      {1572864, TSizeUnit::MB, "1.50"},    // whole: 2, a third too much
      {429496730, TSizeUnit::GB, "0.40"},  // whole: 0
      {3000, TSizeUnit::GB, "<0.01"},      // not even two decimals
      {10485760, TSizeUnit::MB, "10"},     // ten and more: whole, as files have them
      {15728640, TSizeUnit::MB, "15"},          {0, TSizeUnit::GB, "0"},
      {1572864, TSizeUnit::Bytes, "1,572,864"}, {-1572864, TSizeUnit::MB, "-1.50"},
  };
  // Ten is the limit for the amount without its sign, so -1.5 MB keeps its decimals too. Width 0
  // asks for no padding.
  for (const TCase& c : cases) EXPECT_EQ(FormatWindowSize(c.Bytes, c.Unit, 0), c.Shown) << c.Bytes;
  EXPECT_EQ(FormatWindowSize(1572864, TSizeUnit::MB, 8), "    1.50");
  EXPECT_EQ(ToDisplayUnit(1572864, TSizeUnit::MB), 2);  // files and reports round as before
}
