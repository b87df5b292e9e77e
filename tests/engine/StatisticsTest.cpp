/*
 * These tests feed hand-made search records to the statistics tables and check names, counts,
 * sizes and order. A record goes in through UpdateStats, which picks or creates an entry; tests
 * then read it back by index, by key or as the list of keys in current order. Category tables also
 * need the input object: Rebuild takes the bands from it before the first update. Time is fixed by
 * a clock, so ages are repeatable. Several tests sort between updates, because a table must still
 * find an entry after it has moved.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/CodeSection.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "platform/NetWareClient.h"
#include "platform/OwnerLookup.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

const TDateTime kNow = EncodeDateTime(2026, 12, 14, 15, 30, 0);
// The same day at midnight, which is what the tables fall back on for dates they cannot convert.
const TDateTime kToday = EncodeDate(2026, 12, 14);

using test::Packed;

TKzSearchRec FileRec(std::string name, int64_t size = 100, TDateTime modified = kNow) {
  return test::FileRecord(std::move(name), modified, size);
}

// Keeps the texts the engine announces while the object lives.
class TCodeSectionRecorder {
 public:
  TCodeSectionRecorder() {
    // The sink captures this object, so the destructor has to take it out again; otherwise the
    // engine would call into a dead recorder.
    SetCodeSectionSink([this](std::string_view text) { Texts.emplace_back(text); });
  }
  ~TCodeSectionRecorder() { SetCodeSectionSink(nullptr); }
  std::vector<std::string> Texts;
};

template <typename TStats>
std::vector<std::string> Keys(const TStats& stats) {
  // Keys come out in the table's current order, so comparing the result checks the sorting as well
  // as the content.
  std::vector<std::string> keys;
  for (const auto& entry : stats.Items()) keys.push_back(entry.Key);
  return keys;
}

class StatisticsTest : public testing::Test {
 protected:
  // Declared before Input, so the fixed time is already in force while Input is built and stays
  // until after it is destroyed.
  test::TFixedClock Clock{kNow};
  TInputObject Input;
};

}  // namespace

TEST(TimeStats, HourOfEachDate) {
  struct Case {
    int hour, minute, second;
    const char* entry;
  };
  // An hour is named by its end: 18:45 counts under "19:00", and 0:00 under "1:00". The seconds
  // are even because packed times hold two-second steps.
  const Case cases[] = {
      {18, 45, 0, "19:00"}, {19, 0, 0, "20:00"},   {0, 0, 0, "1:00"}, {0, 59, 58, "1:00"},
      {1, 0, 0, "2:00"},    {2, 0, 0, "3:00"},     {3, 0, 0, "4:00"}, {12, 30, 10, "13:00"},
      {23, 0, 0, "24:00"},  {23, 59, 58, "24:00"}, {4, 0, 0, "5:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    TWriteTimeStats stats;
    TKzSearchRec rec = FileRec("f", 10);
    rec.WriteTime = Packed(EncodeDateTime(2024, 5, 6, c.hour, c.minute, c.second));
    stats.UpdateStats(rec);
    // The same index function is used for reading back, so a case checks both which slot was
    // counted and what that slot is called.
    const size_t index = TBaseTimeStats::HourIndex(rec.WriteTime);
    EXPECT_EQ(stats[index].Name, c.entry);
    EXPECT_EQ(stats[index].TotFile, 1);
    EXPECT_EQ(stats[index].TotSize, 10);
  }
}

TEST(TimeStats, UnknownDatesAndTheDateEachTableReads) {
  // Each of the three dates in one record is made different: a valid creation time, an empty write
  // time and an impossible access time. A table reading the wrong field would therefore count in
  // the wrong slot.
  TKzSearchRec rec = FileRec("f", 7);
  rec.CreateTime = Packed(EncodeDateTime(2024, 1, 2, 5, 10, 0));
  rec.WriteTime = 0;
  // The packed form holds the year from 1980 in the top bits, so 44 is 2024, then the month and
  // the day.
  rec.AccessTime = (44u << 25) | (13u << 21) | (1u << 16);  // month 13: cannot be converted
  TCreateTimeStats created;
  TWriteTimeStats written;
  TAccessTimeStats accessed;
  created.UpdateStats(rec);
  written.UpdateStats(rec);
  accessed.UpdateStats(rec);
  EXPECT_EQ(created[5].Name, "6:00");
  EXPECT_EQ(created[5].TotFile, 1);
  EXPECT_EQ(created[TBaseTimeStats::kUnknown].TotFile, 0);
  EXPECT_EQ(written[TBaseTimeStats::kUnknown].Name, "Unknown");
  EXPECT_EQ(written[TBaseTimeStats::kUnknown].TotFile, 1);
  EXPECT_EQ(accessed[TBaseTimeStats::kUnknown].TotSize, 7);

  EXPECT_EQ(TBaseTimeStats::XmlKey(0), "FT0100");
  EXPECT_EQ(TBaseTimeStats::XmlKey(23), "FT2400");
  // Twenty-four hours and the unknown slot. Clearing empties the counts but keeps the names, and
  // index 25 lies just past the end, so Add refuses it.
  EXPECT_EQ(created.Count(), 25u);
  created.Clear();
  EXPECT_EQ(created[5].TotFile, 0);
  EXPECT_EQ(created[5].Name, "6:00");
  EXPECT_FALSE(created.Add(25, 1, 1));
}

TEST(AttrStats, FileCountsUnderEveryBitItCarries) {
  TAttrStats stats;
  TKzSearchRec rec = FileRec("f", 50);
  // Three bits in one record count it three times: under Read Only, Hidden and Archive. The second
  // record carries 0x80 alone and lands under Normal, so the entries add up to more than the
  // number of files.
  rec.Attr = 0x1 | 0x2 | 0x20;
  stats.UpdateStats(rec);
  rec.Attr = 0x80;
  stats.UpdateStats(rec);
  const char* names[] = {"Read Only", "Hidden",    "System",     "Volume Id", "Archive",
                         "Normal",    "Temporary", "Compressed", "Off-Line"};
  const double files[] = {1, 1, 0, 0, 1, 1, 0, 0, 0};
  for (size_t i = 0; i < stats.Count(); ++i) {
    EXPECT_EQ(stats[i].Name, names[i]);
    EXPECT_EQ(stats[i].TotFile, files[i]) << names[i];
    EXPECT_EQ(stats[i].TotSize, files[i] * 50) << names[i];
  }
  EXPECT_EQ(TAttrStats::IndexOfXmlKey("FAOffLine"), 8u);
  // An unknown key gives the number of entries, an index one past the last, as the sign for not
  // found.
  EXPECT_EQ(TAttrStats::IndexOfXmlKey("nope"), TAttrStats::kCount);
  stats.Clear();
  EXPECT_EQ(stats[0].TotFile, 0);
  EXPECT_EQ(stats[0].Name, "Read Only");
}

TEST(FileExtentStats, KeysByCaseAndShape) {
  TFileExtentStats stats;
  for (const char* name : {"a.TXT", "b.txt", "README", "archive.tar.gz", "trailing.", ".bashrc", "c.Txt"})
    stats.UpdateStats(FileRec(name, 10));
  // The text after the last dot is the key, in the spelling met first: "TXT" also collects "txt"
  // and "Txt", and "archive.tar.gz" counts as "gz". A leading dot counts too, so ".bashrc" has the
  // extension "bashrc".
  EXPECT_EQ(Keys(stats), (std::vector<std::string>{"TXT", "", "gz", "bashrc"}));
  EXPECT_EQ(stats.Find("txt")->TotFile, 3);
  EXPECT_EQ(stats.Find("txt")->TotSize, 30);
  EXPECT_EQ(stats.Find("")->TotFile, 2);  // no dot, and nothing after the dot

  const std::string longExt(600, 'x');
  // The limit is 500 characters, not bytes; the two-byte letters below show the difference.
  EXPECT_EQ(TFileExtentStats::ExtentOf("f." + longExt).size(), 500u);
  std::string wide;
  for (int i = 0; i < 600; ++i) wide += "\xC3\xA9";  // é, two bytes each
  const std::string_view cut = TFileExtentStats::ExtentOf("f." + wide);
  EXPECT_EQ(cut.size(), 1000u);  // 500 characters, none split
}

TEST(KeyedStats, LookupIgnoresCaseAndKeepsFirstSpelling) {
  TFileExtentStats stats;
  stats.UpdateStats(FileRec("x.Straße", 1));
  stats.UpdateStats(FileRec("y.STRASSE", 1));  // a different text, even upper-cased
  stats.UpdateStats(FileRec("z.STRAßE", 2));
  // Upper-casing leaves ß as it is, so "Straße" and "STRAßE" meet in one entry, while "STRASSE"
  // remains a separate text.
  ASSERT_EQ(stats.Count(), 2u);
  EXPECT_EQ(stats[0].Key, "Straße");
  EXPECT_EQ(stats[0].Info.TotFile, 2);
  EXPECT_EQ(stats[0].Info.TotSize, 3);
  // The spelling is held in Key; the Name inside the counters is not filled for keyed tables.
  EXPECT_TRUE(stats[0].Info.Name.empty());
}

TEST(KeyedStats, SortModesKeepTheIndexInStep) {
  TFileExtentStats stats;
  stats.Add("cherry", 100, 1, 2);
  stats.Add("apple", 300, 2, 0);
  stats.Add("banana", 200, 5, 1);

  struct Case {
    uint8_t mode;
    std::vector<std::string> order;
  };
  // Mode 1 puts the largest size first (300, 200, 100) and mode 2 the highest file count (5, 2,
  // 1). A mode outside the known ones is stored as given, and here the order stays that of mode 3
  // before it.
  const Case cases[] = {{1, {"apple", "banana", "cherry"}},
                        {2, {"banana", "apple", "cherry"}},
                        {0, {"cherry", "banana", "apple"}},
                        {3, {"apple", "banana", "cherry"}},
                        {200, {"apple", "banana", "cherry"}}};
  for (const Case& c : cases) {
    stats.SortBy(c.mode);
    EXPECT_EQ(stats.SortMode, c.mode);
    EXPECT_EQ(Keys(stats), c.order) << int(c.mode);
  }
  // The order is now banana, apple, cherry. From here apple starts at 2 files and gains one with
  // each APPLE record, reaching 7, while banana's 5 must change only for its own record. A
  // position remembered from before a sort would credit the wrong entry.
  stats.SortBy(2);
  // After a sort, counting goes to the entry that moved, not to the old position.
  stats.UpdateStats(FileRec("f.APPLE", 1));
  EXPECT_EQ(stats.Find("apple")->TotFile, 3);
  EXPECT_EQ(stats.Find("banana")->TotFile, 5);
  EXPECT_EQ(stats.Count(), 3u);
  // The key counted last, again after a sort that moved its entry.
  stats.UpdateStats(FileRec("g.APPLE", 1));
  stats.SortBy(0);
  stats.UpdateStats(FileRec("h.APPLE", 1));
  EXPECT_EQ(stats.Find("apple")->TotFile, 5);
  EXPECT_EQ(stats.Find("banana")->TotFile, 5);
  // A spelling seen before the last one, after a sort that moved its entry.
  stats.UpdateStats(FileRec("i.APPLE", 1));
  stats.UpdateStats(FileRec("j.BANANA", 1));
  stats.SortBy(3);
  stats.UpdateStats(FileRec("k.APPLE", 1));
  EXPECT_EQ(stats.Find("apple")->TotFile, 7);
  EXPECT_EQ(stats.Find("cherry")->TotFile, 1);
}

TEST_F(StatisticsTest, CategoryBandsOverflowAndUnknownDates) {
  Input.CustomSizeInputInfo.Clear();
  // The upper limit comes before the lower one: Small covers 0 to 100 and Big 101 to 1000.
  Input.CustomSizeInputInfo.Add("Small", 0, 100, 0);
  Input.CustomSizeInputInfo.Add("Big", 0, 1000, 101);
  TFileCustSizeStats sizes;
  sizes.Rebuild(Input);
  EXPECT_EQ(Keys(sizes), (std::vector<std::string>{"Small", "Big"}));
  // Seq follows the position in the table, not the 0 passed when the band was added.
  EXPECT_EQ(sizes[1].Info.Seq, 1);
  // Both limits belong to their band: 50 and 100 count as Small, 101 as Big. 5000 and 6000 fit no
  // band and create the "+" entry, with 11000 bytes in total.
  for (int64_t size : {50, 100, 101, 5000, 6000}) sizes.UpdateStats(Input, FileRec("f", size));
  EXPECT_EQ(Keys(sizes), (std::vector<std::string>{"Small", "Big", "+"}));
  EXPECT_EQ(sizes[0].Info.TotFile, 2);
  EXPECT_EQ(sizes[2].Info.TotFile, 2);
  EXPECT_EQ(sizes[2].Info.TotSize, 11000);

  TFileCustNameSizeStats names;
  names.Rebuild(Input);
  // Eleven characters fit both "2-11 Char" and "11-20 Char"; the earlier band takes the name, and
  // the next one starts in effect at twelve.
  names.UpdateStats(Input, FileRec("elevenchars", 1));
  names.UpdateStats(Input, FileRec("twelve_chars", 1));
  EXPECT_EQ(names.Find("2-11 Char")->TotFile, 1);
  EXPECT_EQ(names.Find("11-20 Char")->TotFile, 1);
  EXPECT_EQ(names[0].Info.Seq, 0);

  TFileCustWriteDateStats written;
  TFileCustCreateDateStats created;
  written.Rebuild(Input);
  created.Rebuild(Input);
  // Written three days ago and without a creation date, so the same record goes to a regular band
  // in one table and to "Unknown Date" in the other.
  TKzSearchRec rec = FileRec("f", 9, kNow - 3);
  rec.CreateTime = 0;
  written.UpdateStats(Input, rec);
  created.UpdateStats(Input, rec);
  EXPECT_EQ(written.Find("2 Days to 7 Days")->TotFile, 1);
  // The unknown entry appears only once a file needs it, which is why the creation table has one
  // entry more than there are bands.
  EXPECT_EQ(written.Find("Unknown Date"), nullptr);
  EXPECT_EQ(created.Find("Unknown Date")->TotSize, 9);
  EXPECT_EQ(created.Count(), Input.CustomDateInputInfo.Count() + 1);
}

TEST_F(StatisticsTest, AgeBandsWithAHeldReferenceMatchTheClock) {
  // A Sizing holds the instant ages are measured from; whole days are then banded from a table
  // and only days where a band edge falls are worked out per file. The counts must be those of
  // the clock's own banding: every day of five years before the reference, at times on both
  // sides of the band edges (the reference is at 15:30), and packed values that hold no date.
  std::vector<uint32_t> packed;
  for (int day = 0; day < 5 * 366; ++day)
    for (const int seconds : {0, 15 * 3600 + 29 * 60 + 58, 15 * 3600 + 30 * 60, 23 * 3600 + 59 * 60 + 58})
      packed.push_back(Packed(kToday - day + seconds / 86400.0));
  // Every two seconds of the days where an edge falls (by the clock's own banding).
  for (int day = 0; day < 5 * 366; ++day) {
    const TDateTime midnight = kToday - day;
    // If the first and the last two-second step of a day share a band, no edge falls within it and
    // the samples above are enough.
    if (Input.DateBandIndex(midnight) == Input.DateBandIndex(midnight + 86398 / 86400.0)) continue;
    for (int seconds = 0; seconds < 86400; seconds += 2) packed.push_back(Packed(midnight + seconds / 86400.0));
  }
  packed.push_back(0);
  // Midnight has empty time bits, so combining it with 24 << 11 sets exactly hour 24, and the next
  // line sets exactly second 60.
  packed.push_back(Packed(kToday) | (24u << 11));          // hour 24
  packed.push_back(Packed(kToday) | 30u);                  // second 60
  packed.push_back(((46u << 9) | (2u << 5) | 30u) << 16);  // 30 February
  const auto bandAll = [&](TFileCustWriteDateStats& stats) {
    // Rebuilding also sets the counts back to zero, so a second pass over the same table gives the
    // same numbers, not doubled ones.
    stats.Rebuild(Input);
    for (const uint32_t date : packed) {
      TKzSearchRec rec = FileRec("f", 3);
      rec.WriteTime = date;
      stats.UpdateStats(Input, rec);
    }
  };
  TFileCustWriteDateStats byClock;
  // Must run before the reference is held, because from then on Input measures ages by that
  // reference and the comparison would lose its independent side.
  bandAll(byClock);
  Input.HoldAgeReference(kNow);
  TFileCustWriteDateStats byTable;
  bandAll(byTable);
  // Twice over the same table: what it resolved once stays right.
  bandAll(byTable);
  ASSERT_EQ(Keys(byTable), Keys(byClock));
  for (size_t i = 0; i < byClock.Count(); ++i) {
    EXPECT_EQ(byTable[i].Info.TotFile, byClock[i].Info.TotFile) << byClock[i].Key;
    EXPECT_EQ(byTable[i].Info.TotSize, byClock[i].Info.TotSize) << byClock[i].Key;
  }
  // The four values without a valid date at the end of the list.
  EXPECT_EQ(byClock.Find("Unknown Date")->TotFile, 4);
  EXPECT_GT(byClock.Find("2 Days to 7 Days")->TotFile, 0);

  // New bands, then a new reference: the table is not reused for either. The exact banding of
  // each date decides what is expected.
  Input.CustomDateInputInfo.Clear();
  Input.CustomDateInputInfo.Add("Young", 0, 500, 0);
  // The second reference lies 400 days later, so every file is 400 days older and Young, up to 500
  // days, keeps only about the last hundred days. A table left over from the first reference would
  // give too many.
  for (const TDateTime reference : {kNow, kNow + 400}) {
    Input.HoldAgeReference(reference);
    double young = 0;
    // Dates that cannot be unpacked are skipped here and subtracted below; the rest is either
    // Young or "+".
    for (const uint32_t date : packed)
      if (const auto d = UnpackDateTime(date); d && Input.DateBandIndex(*d) == 0) young += 1;
    bandAll(byTable);
    EXPECT_EQ(byTable.Find("Young")->TotFile, young);
    EXPECT_EQ(byTable.Find("+")->TotFile, static_cast<double>(packed.size() - 4) - young);
  }
}

TEST_F(StatisticsTest, LargestFilesKeepTiesInArrivalOrder) {
  TTop10FileSizeStats top;
  const std::pair<const char*, int64_t> files[] = {{"a", 5}, {"b", 9}, {"c", 5}, {"d", 7}};
  for (const auto& [name, size] : files) top.UpdateStats(FileRec(name, size), "/data", 3);
  // With three places, a, b and c fill the list. Then d with 7 pushes out c, not a, since of two
  // equal sizes the earlier arrival stays.
  EXPECT_EQ(Keys(top), (std::vector<std::string>{"b", "d", "a"}));
  EXPECT_EQ(top[0].Info.FullPath, "/data/b");
  EXPECT_EQ(top[2].Info.FileSize, 5);

  // Dates that cannot be converted become today.
  TKzSearchRec big = FileRec("big", 100);
  big.CreateTime = big.AccessTime = 0;
  // A directory with or without its trailing slash gives the same kind of full path, with a single
  // slash before the name.
  top.UpdateStats(big, "/data/", 3);
  EXPECT_EQ(Keys(top), (std::vector<std::string>{"big", "b", "d"}));
  EXPECT_EQ(top[0].Info.FullPath, "/data/big");
  EXPECT_EQ(top[0].Info.FileCrtDate, kToday);
  EXPECT_EQ(top[0].Info.FileAccDate, kToday);
  EXPECT_DOUBLE_EQ(top[0].Info.FileModDate, *UnpackDateTime(Packed(kNow)));

  TTop10FileSizeStats none;
  // A limit of zero or below keeps nothing, even though the list is empty and the file would be
  // the largest.
  none.UpdateStats(FileRec("x", 1), "/d", 0);
  none.UpdateStats(FileRec("x", 1), "/d", -4);
  EXPECT_EQ(none.Count(), 0u);
}

TEST_F(StatisticsTest, OldestFilesByModificationDate) {
  TTop10FileOldDateStats oldest;
  const TDateTime day = EncodeDate(2020, 1, 1);
  const std::pair<const char*, TDateTime> files[] = {
      {"mid", day + 10}, {"old", day}, {"new", day + 20}, {"old2", day}, {"older", day - 1}};
  for (const auto& [name, date] : files) oldest.UpdateStats(FileRec(name, 1, date), "/d", 3);
  // "old" and "old2" share a date and keep their order of arrival; "older" comes last but is one
  // day earlier, so it goes to the front and "mid" drops out.
  EXPECT_EQ(Keys(oldest), (std::vector<std::string>{"older", "old", "old2"}));

  TKzSearchRec undated = FileRec("undated", 1);
  undated.WriteTime = 0;
  oldest.UpdateStats(undated, "/d", 3);
  TTop10FileOldDateStats empty;
  // The empty list has free places, so the file is turned down for lacking a modification date and
  // not for want of room.
  empty.UpdateStats(undated, "/d", 3);
  EXPECT_EQ(empty.Count(), 0u);
  EXPECT_EQ(oldest.Count(), 3u);
}

TEST_F(StatisticsTest, LargestFilesSortModes) {
  TTop10FileSizeStats top;
  const TDateTime base = EncodeDate(2022, 3, 1);
  auto info = [](double size, TDateTime crt, TDateTime mod, TDateTime acc) {
    return TTop10Info{"/p", size, crt, mod, acc};
  };
  // The values are spread so that size, creation date, modification date and name produce four
  // different orders, and a mode that reads the wrong field fails.
  top.Add("beta", info(10, base + 2, base, base + 0.3));
  top.Add("alpha", info(30, base, base + 1, base));
  top.Add("gamma", info(20, base + 1, base + 2, base + 0.1));
  struct Case {
    uint8_t mode;
    std::vector<std::string> order;
  };
  // Modes 1 to 3 put the largest or latest first, mode 0 sorts by name. Mode 4 runs right after
  // it: strictly by access time beta (0.3) would lead, but differences under half a day do not
  // count, so the name order remains.
  const Case cases[] = {{1, {"alpha", "gamma", "beta"}},
                        {2, {"beta", "gamma", "alpha"}},
                        {3, {"gamma", "alpha", "beta"}},
                        {0, {"alpha", "beta", "gamma"}},
                        // access dates within half a day of each other compare equal
                        {4, {"alpha", "beta", "gamma"}}};
  for (const Case& c : cases) {
    top.SortBy(c.mode);
    EXPECT_EQ(Keys(top), c.order) << int(c.mode);
  }
}

TEST(FileOwnerStats, OwnerFromListingRecordOrFileSystem) {
  test::TTempDir dir;
  dir.MakeFile("mine.dat", 40);
  TCodeSectionRecorder sections;
  TFileOwnerStats stats;

  TKzSearchRec fromFile = FileRec("mine.dat", 40);
  // This record brings no owner and no user id, so the file on disk has to be asked.
  stats.UpdateStats(fromFile, dir.Path(), false);
  TKzSearchRec fromStat = FileRec("anything", 2);
  fromStat.Platform.HasStat = true;
  fromStat.Platform.Uid = geteuid();
  // The directory does not exist, so the name can come only from the user id in the record.
  stats.UpdateStats(fromStat, "/nowhere", false);
  TKzSearchRec listed = FileRec("ftp.bin", 5);
  listed.Owner = "ftpuser";
  stats.UpdateStats(listed, "/nowhere", false);
  // No owner, no id and no such file: nothing is left to ask, and it counts as "Unknown Owner".
  stats.UpdateStats(FileRec("gone.dat", 7), dir.Path(), false);

  const std::string me = OwnerNameOfUid(geteuid());
  EXPECT_EQ(Keys(stats), (std::vector<std::string>{me, "ftpuser", "Unknown Owner"}));
  EXPECT_EQ(stats.Find(me)->TotFile, 2);
  // 40 bytes found through the file system and 2 through the id meet in one entry, because both
  // belong to the user running the test.
  EXPECT_EQ(stats.Find(me)->TotSize, 42);
  EXPECT_EQ(sections.Texts.back(), "FileOwnerStats - UpdateStats - DriveType: WINDOWS");
}

TEST(FileOwnerStats, AnOwnerIdCountsOnItsEntryAfterASortMovedIt) {
  TFileOwnerStats stats;
  TKzSearchRec byId = FileRec("by id", 1);
  byId.Platform.HasStat = true;
  byId.Platform.Uid = geteuid();
  TKzSearchRec listed = FileRec("listed", 1);
  listed.Owner = "zz listed owner";
  stats.UpdateStats(byId, "/nowhere", false);
  stats.UpdateStats(listed, "/nowhere", false);
  stats.UpdateStats(listed, "/nowhere", false);
  stats.SortBy(2);  // by file count: the listed owner moves ahead
  ASSERT_EQ(stats[0].Key, "zz listed owner");
  stats.UpdateStats(byId, "/nowhere", false);
  // The id's entry moved from first to second place in the sort. Its count must go from 1 to 3
  // while the listed owner stays at 2, so an id may not be tied to a position.
  stats.UpdateStats(byId, "/nowhere", false);
  EXPECT_EQ(stats.Find(OwnerNameOfUid(geteuid()))->TotFile, 3);
  EXPECT_EQ(stats.Find("zz listed owner")->TotFile, 2);
  EXPECT_EQ(stats.Count(), 2u);
}

TEST(FileOwnerStats, NetWareShareAsksTheNetWareClient) {
  class TFakeNetWare final : public TNetWareClient {
   public:
    bool IsPresent() const override { return true; }
    bool IsNetWareVolume(char) const override { return true; }
    std::optional<std::string> OwnerOf(std::string_view path) const override {
      // A refused query returns nothing, which the table turns into "Unknown Owner" below.
      if (path.find("denied") != std::string_view::npos) return std::nullopt;
      return std::string("NWADMIN");
    }
    std::vector<std::string> TrusteeRights(std::string_view) const override { return {}; }
  } fake;
  // The registered client is a local object, so it is taken out again after the updates, before it
  // goes out of scope.
  SetNetWareClient(&fake);
  TCodeSectionRecorder sections;
  TFileOwnerStats stats;
  TKzSearchRec rec = FileRec("file.dat", 3);
  rec.Platform.HasStat = true;  // a NetWare share is asked even when a local id is known
  stats.UpdateStats(rec, "/vol/sys", true);
  stats.UpdateStats(FileRec("denied.dat", 4), "/vol/sys", true);
  SetNetWareClient(nullptr);
  EXPECT_EQ(Keys(stats), (std::vector<std::string>{"NWADMIN", "Unknown Owner"}));
  EXPECT_EQ(sections.Texts.back(), "FileOwnerStats - UpdateStats - DriveType: NOVELL");
}

TEST_F(StatisticsTest, OutputResetRebuildsCategoriesAndEmptiesTheRest) {
  TOutputObject output(Input);
  EXPECT_EQ(output.FileCustSizeStats.Count(), Input.CustomSizeInputInfo.Count());
  // Index 13 is the last default size band, and its Seq is its position after the rebuild.
  EXPECT_EQ(output.FileCustSizeStats[13].Key, "32MB+");
  EXPECT_EQ(output.FileCustSizeStats[13].Info.Seq, 13);
  EXPECT_EQ(output.FileCustNameSizeStats.Count(), 5u);
  EXPECT_EQ(output.FileCustAccessDateStats.Count(), 10u);

  const TKzSearchRec rec = FileRec("a.txt", 2000);
  output.FileCustSizeStats.UpdateStats(Input, rec);
  output.AttrStats.UpdateStats(rec);
  output.WriteTimeStats.UpdateStats(rec);
  output.FileExtentStats.UpdateStats(rec);
  output.FileOwnerStats.Add("someone", 1, 1);
  output.FileTypeStats.Add("kind", 1, 1);
  output.Top10FileSizeStats.UpdateStats(rec, "/d", 10);
  output.Top10FileOldDateStats.UpdateStats(rec, "/d", 10);

  // The bands change after the output was built. Reset has to read Input again, leaving one size
  // entry instead of the defaults.
  Input.CustomSizeInputInfo.Clear();
  Input.CustomSizeInputInfo.Add("Only", 0, 10, 0);
  output.Reset();
  EXPECT_EQ(Keys(output.FileCustSizeStats), (std::vector<std::string>{"Only"}));
  EXPECT_EQ(output.AttrStats[4].TotFile, 0);
  // Slot 15 is the one the 15:30 record counted in. Tables with fixed slots go back to zero,
  // whereas the keyed and top lists below lose their entries.
  EXPECT_EQ(output.WriteTimeStats[15].TotFile, 0);
  EXPECT_EQ(output.FileExtentStats.Count(), 0u);
  EXPECT_EQ(output.FileOwnerStats.Count(), 0u);
  EXPECT_EQ(output.FileTypeStats.Count(), 0u);
  EXPECT_EQ(output.Top10FileSizeStats.Count(), 0u);
  EXPECT_EQ(output.Top10FileOldDateStats.Count(), 0u);
}
