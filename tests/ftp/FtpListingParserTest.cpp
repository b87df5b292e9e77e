// Listing lines as real servers send them, each with what must come of it.
#include <gtest/gtest.h>

#include "sizing/ftp/FtpListingParser.h"

using namespace orvalis;

namespace {

// LIST lines with a time carry no year, so it is worked out from this day: Mar 2 falls in 2024,
// while Dec 24 would still lie ahead and so belongs to 2023. Moving this date changes the years
// expected in kListCases.
const TDateTimeParts kToday{2024, 3, 15, 12, 0, 0, 0};

// A line that gives a year gives no time, hence the default of midnight. Seconds are zero because
// LIST lines stop at minutes.
uint32_t Packed(int y, int mo, int d, int h = 0, int mi = 0) { return PackDateTimeParts({y, mo, d, h, mi, 0, 0}); }

struct TLineCase {
  const char* Style;
  const char* Line;
  const char* Name;
  TFtpItemKind Kind;
  // Needs 64 bits: the 5 GiB case, 5368709120, is beyond the 32-bit range.
  int64_t Size;
  uint32_t WriteTime;
  const char* Owner;
};

// Group and link count may be missing, so the columns cannot simply be counted from the left. The
// name runs to the end of the line with its blanks, except that a link loses " -> " and its
// target. DOS lines put the month first and name no owner, commas in a size are dropped, and
// 12:30AM is 00:30 while 02:15PM is 14:15.
const TLineCase kListCases[] = {
    {"unix with group and year", "-rw-r--r--   1 ftp      ftp        104857 Jan 31  2019 README.txt", "README.txt",
     TFtpItemKind::File, 104857, Packed(2019, 1, 31), "ftp"},
    {"unix time, this year", "drwxr-xr-x   5 root     wheel        4096 Mar  2 09:41 pub", "pub",
     TFtpItemKind::Directory, 4096, Packed(2024, 3, 2, 9, 41), "root"},
    {"unix time, last year", "-rw-r--r--   1 u        g               5 Dec 24 18:00 xmas", "xmas", TFtpItemKind::File,
     5, Packed(2023, 12, 24, 18, 0), "u"},
    {"unix without group", "-rw-r--r-- 1 alice 2048 Feb 29 2020 leap.bin", "leap.bin", TFtpItemKind::File, 2048,
     Packed(2020, 2, 29), "alice"},
    {"unix without link count", "-rw-r--r-- bob staff 7 Jun 1 2001 x", "x", TFtpItemKind::File, 7, Packed(2001, 6, 1),
     "bob"},
    {"unix spaces kept in names", "-rw-r--r--   1 u g 3 Jan 01  2020 two  spaces ", "two  spaces ", TFtpItemKind::File,
     3, Packed(2020, 1, 1), "u"},
    {"unix link", "lrwxrwxrwx   1 u g 11 Jan 01  2020 latest -> release-2.4", "latest", TFtpItemKind::Link, 11,
     Packed(2020, 1, 1), "u"},
    {"unix access-list mark", "drwxr-xr-x+  3 u g 4096 Jan 01  2020 acl", "acl", TFtpItemKind::Directory, 4096,
     Packed(2020, 1, 1), "u"},
    {"unix numeric owner", "-rw-------   1 1001 1001 12 Jan 01  2020 n", "n", TFtpItemKind::File, 12,
     Packed(2020, 1, 1), "1001"},
    {"unix 5 GiB", "-rw-r--r--   1 u g 5368709120 Jan 01  2020 big.iso", "big.iso", TFtpItemKind::File, 5368709120,
     Packed(2020, 1, 1), "u"},
    {"dos file, pm", "01-31-19  02:15PM              1234 report.doc", "report.doc", TFtpItemKind::File, 1234,
     Packed(2019, 1, 31, 14, 15), ""},
    {"dos directory, am", "12-01-98  10:05AM       <DIR>          old stuff", "old stuff", TFtpItemKind::Directory, 0,
     Packed(1998, 12, 1, 10, 5), ""},
    {"iis four-digit year, 24 h", "03-15-2024  23:59         1,234,567 sized.zip", "sized.zip", TFtpItemKind::File,
     1234567, Packed(2024, 3, 15, 23, 59), ""},
    {"dos twelve am", "06-30-05  12:30AM                 1 midnight", "midnight", TFtpItemKind::File, 1,
     Packed(2005, 6, 30, 0, 30), ""},
};

// The first blank ends the facts, so ";" and "=" after it belong to the name. Fact names are taken
// in any case, as "Type" and "Modify" show. The zero dates are not compared.
const TLineCase kMlsdCases[] = {
    {"file with facts", "type=file;size=1024;modify=20200131235958;perm=r;unix.owner=anna; data.csv", "data.csv",
     TFtpItemKind::File, 1024, 0, "anna"},
    {"directory, fraction of a second", "Type=dir;Modify=20200101000000.123;Perm=el; my dir", "my dir",
     TFtpItemKind::Directory, 0, 0, ""},
    {"name with ; and =", "type=file;size=3; a;b=c", "a;b=c", TFtpItemKind::File, 3, 0, ""},
    {"link with target", "type=OS.unix=slink:/srv/real;size=9; alias", "alias", TFtpItemKind::Link, 9, 0, ""},
};

// The one item the line gives is the case's; checkDate: the case names the packed date.
void ExpectItem(const TFtpListing& listing, const TLineCase& c, bool checkDate) {
  // Returns before Items[0] could be read from an empty list. It leaves only this function, so the
  // caller goes on with its next case.
  ASSERT_EQ(listing.Items.size(), 1u) << c.Style;
  const TFtpItem& item = listing.Items[0];
  EXPECT_EQ(item.Name, c.Name) << c.Style;
  EXPECT_EQ(item.Kind, c.Kind) << c.Style;
  EXPECT_EQ(item.Size, c.Size) << c.Style;
  // MLSD dates are converted from UTC to local time, so their packed value depends on the time
  // zone of the machine and cannot stand in a table.
  if (checkDate) {
    EXPECT_EQ(item.WriteTime, c.WriteTime) << c.Style;
  }
  EXPECT_EQ(item.Owner, c.Owner) << c.Style;
  // The streamed text is evaluated only when the check fails, and then there is a first problem to
  // show.
  EXPECT_TRUE(listing.Problems.empty()) << c.Style << ": " << listing.Problems.front();
}

}  // namespace

TEST(FtpListingParser, ListStyles) {
  for (const TLineCase& c : kListCases) ExpectItem(ParseListListing(c.Line, kToday), c, true);
}

TEST(FtpListingParser, MlsdFacts) {
  for (const TLineCase& c : kMlsdCases) ExpectItem(ParseMlsdListing(c.Line), c, false);
  // "modify" is UTC: it is the same instant as the local packing of those UTC seconds.
  const TFtpListing dated = ParseMlsdListing("type=file;size=1;modify=20200131235958; f");
  ASSERT_EQ(dated.Items.size(), 1u);
  // 1580515198 is 2020-01-31 23:59:58 UTC: 1577836800 for the start of 2020, 30 days of 86400
  // seconds, and 86398 seconds into the last day.
  EXPECT_EQ(dated.Items[0].WriteTime, PackLocalDateTime(1580515198));
  EXPECT_EQ(ParseMlsdListing("type=OS.unix=slink:/srv/real;size=9; alias").Items[0].LinkTarget, "/srv/real");
  EXPECT_EQ(ParseMlsdListing("type=dir;unique=801g1a; d").Items[0].Unique, "801g1a");
}

TEST(FtpListingParser, LinesThatCannotBeTakenAreLeftOutAndNamed) {
  struct TBadCase {
    const char* Line;
    const char* Problem;
  };
  // A name with "/" or one of the two dot names would lead away from the directory that was
  // listed. 10^18 fits in 64 bits but is refused as a size, while the longer number does not fit,
  // so its whole line is not understood. An MLSD line needs both a type and a blank with a name
  // after it.
  const TBadCase cases[] = {
      {"drwxr-xr-x 2 u g 4096 Jan 01 2020 .", "(the name \".\")"},
      {"drwxr-xr-x 2 u g 4096 Jan 01 2020 ..", "(the name \"..\")"},
      {"-rw-r--r-- 1 u g 5 Jan 01 2020 ../../etc/passwd", "(a \"/\" in the name)"},
      {"-rw-r--r-- 1 u g 1000000000000000000 Jan 01 2020 huge", "(an impossible size)"},
      {"-rw-r--r-- 1 u g 99999999999999999999999 Jan 01 2020 overflow", "not understood"},
      {"garbage that is no listing", "not understood"},
      {"-rw-r--r-- 1 u g 5 Foo 01 2020 nomonth", "not understood"},
      {"type=file;size=-4; negative", "(an impossible size)"},
      {"type=file;size=12", "not understood"},
      {"size=12; untyped", "not understood"},
  };
  for (const TBadCase& c : cases) {
    const std::string_view line = c.Line;
    // The start of the line picks the parser. "size=" has to be tested as well, because the
    // untyped case has no "type=" to be known by.
    const TFtpListing listing = line.starts_with("type=") || line.starts_with("size=") ? ParseMlsdListing(line)
                                                                                       : ParseListListing(line, kToday);
    EXPECT_TRUE(listing.Items.empty()) << c.Line;
    ASSERT_EQ(listing.Problems.size(), 1u) << c.Line;
    // Only part of the message is compared, so the text around it may change freely.
    EXPECT_NE(listing.Problems[0].find(c.Problem), std::string::npos) << listing.Problems[0];
  }
  // A NUL inside a name, as a server may send it.
  const std::string withNul = std::string("-rw-r--r-- 1 u g 5 Jan 01 2020 a") + '\0' + "b";
  // The NUL was appended as a single character, which keeps the "b" behind it. A plain C string
  // would end at the NUL, and the line would pass as a file named "a".
  EXPECT_TRUE(ParseListListing(withNul, kToday).Items.empty());
}

TEST(FtpListingParser, ABadDateKeepsTheFileWithoutADate) {
  // A wrong date costs less than a wrong size: the item stays, so its bytes still count, and
  // WriteTime 0 stands for no date. One problem is noted all the same. The lines cover days the
  // month does not have, an impossible time and a thirteenth month.
  for (const char* line : {"-rw-r--r-- 1 u g 7 Feb 31 2020 x", "-rw-r--r-- 1 u g 7 Jan 01 25:61 x",
                           "type=file;size=7;modify=20201340000000; x", "02-30-20  10:00AM  7 x"}) {
    const std::string_view text = line;
    const TFtpListing listing = text.starts_with("type=") ? ParseMlsdListing(text) : ParseListListing(text, kToday);
    ASSERT_EQ(listing.Items.size(), 1u) << line;
    EXPECT_EQ(listing.Items[0].Size, 7) << line;
    EXPECT_EQ(listing.Items[0].WriteTime, 0u) << line;
    EXPECT_EQ(listing.Problems.size(), 1u) << line;
  }
}

TEST(FtpListingParser, WholeListingsWithTotalLinesAndLineEnds) {
  const TFtpListing listing =
      ParseListListing("total 8\r\n-rw-r--r-- 1 u g 1 Jan 01 2020 a\r\n\r\n-rw-r--r-- 1 u g 2 Jan 01 2020 b\n", kToday);
  // The "total" line and the empty line give neither an item nor a problem. The two files end in
  // different line ends, CR LF and LF, and both must be split off.
  ASSERT_EQ(listing.Items.size(), 2u);
  EXPECT_EQ(listing.Items[1].Name, "b");
  EXPECT_TRUE(listing.Problems.empty());
  // Current and parent entries of MLSD are no entries of the directory.
  EXPECT_TRUE(ParseMlsdListing("type=cdir;perm=el; .\r\ntype=pdir;perm=el; ..\r\n").Items.empty());
}
