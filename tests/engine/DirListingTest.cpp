/*
 * Checks, on a real temporary directory, that reading a directory in one go into a TDirListing
 * gives what the search by FindFirst and FindNext gives. ReadDirListing fills the listing,
 * TListingCursor then selects from it by mask and attributes, and ListingServesMask says
 * beforehand which masks this works for. Entries are turned into strings and compared in order, so
 * a difference in a described field or in the order fails. The last tests hand the examining of
 * entries to TScrambledSharing, whose threads work from the end, and expect the same listing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/DirListing.h"
#include "engine/FindFiles.h"
#include "engine/InputEnums.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

// Every field of a search record that a Sizing reads.
std::string Describe(const TKzSearchRec& r) {
  return r.Name + " attr=" + std::to_string(r.Attr) + " size=" + std::to_string(r.Size) +
         " w=" + std::to_string(r.WriteTime) + " a=" + std::to_string(r.AccessTime) +
         " c=" + std::to_string(r.CreateTime) + " uid=" + std::to_string(r.Platform.Uid) +
         " alloc=" + std::to_string(r.Platform.AllocatedBytes) + " stat=" + std::to_string(r.Platform.HasStat);
}

std::vector<std::string> ByFindFiles(const std::string& dir, const std::string& mask, uint32_t exclude,
                                     uint32_t mustHave) {
  std::vector<std::string> out;
  TKzSearchRec rec;
  for (int r = FindFirst(dir + "/" + mask, 0x10, exclude, rec, mustHave); r == 0; r = FindNext(rec))
    out.push_back(Describe(rec));
  FindClose(rec);
  return out;
}

std::vector<std::string> ByListing(const TDirListing& listing, const std::string& mask, uint32_t exclude,
                                   uint32_t mustHave) {
  std::vector<std::string> out;
  TKzSearchRec rec;
  TListingCursor cursor(listing, mask, exclude, mustHave);
  for (int r = cursor.First(rec); r == 0; r = cursor.Next(rec)) out.push_back(Describe(rec));
  return out;
}

class DirListingTest : public testing::Test {
 protected:
  // Makes ten entries in d: names that differ in case, hold two dots or no extension or begin with
  // a dot, a directory that looks like a text file, and both kinds of link. Tests below count on 8
  // files and 2 directories, so a new entry here changes their numbers.
  void SetUp() override {
    Dir.MakeFile("d/a.txt", 10);
    Dir.MakeFile("d/B.TXT", 20);
    Dir.MakeFile("d/.hidden", 30);
    Dir.MakeFile("d/readme", 40);
    Dir.MakeFile("d/x.txt.bak", 50);
    Dir.MakeFile("d/sub.txt/inner", 1);
    Dir.MakeDir("d/.cache");
    const std::string readOnly = Dir.MakeFile("d/ro.doc", 60);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
    // half-built tree.
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    ASSERT_EQ(::symlink("a.txt", (Dir / "d/link").c_str()), 0);
    ASSERT_EQ(::link((Dir / "d/a.txt").c_str(), (Dir / "d/hard").c_str()), 0);
  }
  test::TTempDir Dir;
};

}  // namespace

TEST_F(DirListingTest, SelectsWhatFindFirstAndFindNextSelect) {
  TDirListing listing;
  ReadDirListing(Dir / "d/", listing);
  ASSERT_TRUE(listing.Opened);
  EXPECT_EQ(listing.Error, 0);
  // The ten entries from SetUp; . and .. are not listed.
  EXPECT_EQ(listing.Entries.size(), 10u);

  struct TCase {
    const char* Mask;
    uint32_t Exclude;
    uint32_t MustHave;
  };
  const TCase cases[] = {
      {"*.*", 0, 0},
      {"*", 0, 0},
      {"*.txt", 0, 0},
      {"readme.*", 0, 0},
      {"?.TXT", 0, 0},
      {"*.*", FileAttr::Hidden, 0},
      {"*.*", 0, FileAttr::ReadOnly},
      {"*.*", FileAttr::System, FileAttr::Archive},
      {"*.doc", 0, FileAttr::ReadOnly | FileAttr::Archive},
      {"nothing*", 0, 0},
      {"readme", 0, 0},
      {"A.TXT", 0, 0},  // names without wildcards ignore case too
      {"b.txt", FileAttr::ReadOnly, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Mask) + " exclude " + std::to_string(c.Exclude) + " must " + std::to_string(c.MustHave));
    EXPECT_TRUE(ListingServesMask(c.Mask));
    // Neither side is sorted before the comparison, so the cursor must return entries in the same
    // order as FindNext.
    EXPECT_EQ(ByListing(listing, c.Mask, c.Exclude, c.MustHave), ByFindFiles(Dir / "d", c.Mask, c.Exclude, c.MustHave));
  }
}

TEST_F(DirListingTest, MasksReachingOutsideTheDirectoryAreLeftToFindFirst) {
  // A listing holds the direct entries of one directory without . and .., so it can't answer for
  // those names or for a path with a slash.
  for (const char* mask : {"", ".", "..", "sub.txt/inner", "sub.txt/*"}) EXPECT_FALSE(ListingServesMask(mask)) << mask;
}

TEST_F(DirListingTest, ListingsOfWhatCannotBeReadAreEmptyWithTheError) {
  TDirListing listing;
  ReadDirListing(Dir / "missing/", listing);
  EXPECT_FALSE(listing.Opened);
  EXPECT_EQ(listing.Error, ENOENT);
  EXPECT_TRUE(listing.Entries.empty());
  TKzSearchRec rec;
  EXPECT_NE(TListingCursor(listing, "*.*", 0, 0).First(rec), 0);

  ReadDirListing(Dir / "d/a.txt", listing);
  EXPECT_EQ(listing.Error, ENOTDIR);

  // Storage is reused and nothing of the previous directory stays.
  ReadDirListing(Dir / "d/sub.txt", listing);
  ASSERT_EQ(listing.Entries.size(), 1u);
  EXPECT_EQ(listing.NameOf(listing.Entries[0]), "inner");
  EXPECT_EQ(listing.Error, 0);
}

TEST_F(DirListingTest, AStopFlagEndsTheReading) {
  std::atomic<bool> stop{true};
  TDirListing listing;
  ReadDirListing(Dir / "d", listing, &stop);
  // Opened is true with no entries, so after a stop an empty listing doesn't prove an empty
  // directory.
  EXPECT_TRUE(listing.Opened);
  EXPECT_TRUE(listing.Entries.empty());
}

TEST_F(DirListingTest, EntryTypesCountAsTheFullListingWould) {
  TTypedNames names;
  ASSERT_EQ(ReadEntryTypes(Dir / "d/", names), 0);
  // Directories: sub.txt and .cache; the link to a file is not a directory.
  std::vector<std::string> directories = names.Directories;
  std::sort(directories.begin(), directories.end());
  EXPECT_EQ(directories, (std::vector<std::string>{".cache", "sub.txt"}));
  EXPECT_EQ(names.Files, 8);

  TDirListing listing;
  ReadDirListing(Dir / "d/", listing);
  std::vector<std::string> listed;
  for (const TListedEntry& e : listing.Entries)
    if (e.Attr & FileAttr::Directory) listed.emplace_back(listing.NameOf(e));
  // Taken from names again, because the copy above has been sorted.
  std::vector<std::string> inOrder = names.Directories;
  EXPECT_EQ(inOrder, listed);  // the same listing order

  // A failure also clears what the earlier successful call left in names.
  EXPECT_EQ(ReadEntryTypes(Dir / "missing", names), ENOENT);
  EXPECT_TRUE(names.Directories.empty());
  EXPECT_EQ(names.Files, 0);
}

namespace {

// Every field of every entry, in order.
std::string DescribeListing(const TDirListing& listing) {
  std::string out = "opened=" + std::to_string(listing.Opened) + " error=" + std::to_string(listing.Error) + "\n";
  for (const TListedEntry& e : listing.Entries)
    out += std::string(listing.NameOf(e)) + " attr=" + std::to_string(e.Attr) + " size=" + std::to_string(e.Size) +
           " w=" + std::to_string(e.WriteTime) + " a=" + std::to_string(e.AccessTime) +
           " c=" + std::to_string(e.CreateTime) + " uid=" + std::to_string(e.Platform.Uid) +
           " ino=" + std::to_string(e.Platform.Inode) + " links=" + std::to_string(e.Platform.Links) + "\n";
  return out;
}

// Shares the ranges out to a few threads that take them last first, and can remove a file
// after the names are read and before any is examined.
class TScrambledSharing final : public TStatSharing {
 public:
  TScrambledSharing(size_t alone, size_t range, int threads) : Alone(alone), Range(range), Threads(threads) {}
  size_t StatAlone() const override { return Alone; }
  void StatAll(TListingStatWork& work) override {
    ++Calls;
    if (!RemoveFirst.empty()) ::unlink(RemoveFirst.c_str());
    std::atomic<size_t> next{0};
    // Rounds up so that a shorter last range isn't lost: 711 entries in ranges of 64 give 12
    // ranges, and the last one runs from 704 to 711. Range must not be 0.
    const size_t ranges = (work.Count() + Range - 1) / Range;
    std::vector<std::thread> helpers;
    for (int t = 0; t < Threads; ++t)
      helpers.emplace_back([&] {
        // fetch_add gives each number to one thread, so no range is examined twice. With 12
        // ranges, the first number taken, 0, is turned into range 11.
        for (size_t taken; (taken = next.fetch_add(1)) < ranges;) {
          const size_t r = ranges - 1 - taken;
          work.StatRange(r * Range, std::min((r + 1) * Range, work.Count()));
        }
      });
    // The threads use next and work by reference, so they have to end before this call returns.
    for (std::thread& helper : helpers) helper.join();
  }
  std::string RemoveFirst;
  int Calls = 0;

 private:
  size_t Alone, Range;
  int Threads;
};

}  // namespace

TEST_F(DirListingTest, ABigDirectoryExaminedInSharedRangesListsTheSame) {
  for (int i = 0; i < 700; ++i) Dir.MakeFile("d/many " + std::to_string(i) + (i % 3 ? ".txt" : ".bin"), i * 37);
  Dir.MakeDir("d/sub dir");
  TDirListing alone;
  ReadDirListing(Dir / "d/", alone);
  ASSERT_EQ(alone.Entries.size(), 711u);
  const std::string expected = DescribeListing(alone);

  struct TCase {
    size_t Alone, Range;
    int Threads;
  };
  // There are 711 entries: ten from SetUp, 700 files and one directory. 710 and 711 are the two
  // sides of the limit: sharing starts when the count is above StatAlone, so 710 calls StatAll
  // once and 711 not at all.
  const TCase cases[] = {{0, 1, 3}, {0, 64, 4}, {1, 7, 2}, {300, 100, 3}, {710, 5, 2}, {711, 5, 2}, {5000, 10, 2}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Alone) + " alone, ranges of " + std::to_string(c.Range));
    TScrambledSharing sharing(c.Alone, c.Range, c.Threads);
    TUniqueFd fd;
    TDirListing shared;
    ReadDirListing(fd, Dir / "d/", shared, nullptr, &sharing);
    EXPECT_EQ(DescribeListing(shared), expected);
    EXPECT_EQ(sharing.Calls, c.Alone < 711 ? 1 : 0);
  }
}

TEST_F(DirListingTest, AnEntryGoneBeforeItsSharedRangeIsExaminedIsSkipped) {
  for (int i = 0; i < 50; ++i) Dir.MakeFile("d/n" + std::to_string(i), i);
  TScrambledSharing sharing(0, 4, 3);
  // The name has been read but the file is gone when its range is examined. It must drop out
  // without an error or a gap: 10 + 50 - 1 = 59 entries, the same as a fresh reading finds.
  sharing.RemoveFirst = Dir / "d/n17";
  TUniqueFd fd;
  TDirListing listing;
  ReadDirListing(fd, Dir / "d/", listing, nullptr, &sharing);
  TDirListing after;
  ReadDirListing(Dir / "d/", after);
  EXPECT_EQ(listing.Entries.size(), 59u);
  EXPECT_EQ(listing.Error, 0);
  EXPECT_EQ(DescribeListing(listing), DescribeListing(after));
}
