/*
 * Checks the mask matcher and the FindFirst, FindNext, FindClose enumeration against real
 * temporary directories. Many tests fill a TTempDir, run a pattern through the List helper and
 * look the resulting records up by name. The tests on result codes, spelling order and shared
 * handles drive a TKzSearchRec by hand: FindFirst fills the record and opens the enumeration,
 * FindNext advances it until it returns kFindNoMoreFiles, and FindClose ends it. List gives back a
 * sorted map, so the expected name lists are in byte order and say nothing about the order in
 * which the directory hands out its entries.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/FindFiles.h"
#include "engine/InputEnums.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

// Short names for the attribute bits, so that expected values read as unions such as kD | kA. kN
// is not combined with the others: it is what an entry gets when no other bit applies.
constexpr uint32_t kR = FileAttr::ReadOnly, kH = FileAttr::Hidden, kS = FileAttr::System, kD = FileAttr::Directory,
                   kA = FileAttr::Archive, kN = FileAttr::Normal;

// Every selected entry of a pattern, by name.
std::map<std::string, TKzSearchRec> List(const std::string& pattern, uint32_t exclude = 0, uint32_t mustHave = 0) {
  std::map<std::string, TKzSearchRec> entries;
  TKzSearchRec rec;
  // The return code drives the loop: 0 means that rec holds an entry, and any other value ends it.
  // A failure such as a missing directory therefore gives an empty map, just like a pattern
  // without a match.
  for (int r = FindFirst(pattern, 0xFFFF, exclude, rec, mustHave); r == 0; r = FindNext(rec)) {
    // emplace keeps the first record and drops a second one of the same name, so a repeated entry
    // has to be noticed before the insert.
    EXPECT_EQ(entries.count(rec.Name), 0u) << "handed out twice: " << rec.Name;
    // The stored copy gives up its handle because copies share one enumeration and the map
    // outlives it. rec itself must keep the handle, as the next FindNext needs it.
    TKzSearchRec copy = rec;
    copy.FindHandle.reset();
    entries.emplace(rec.Name, std::move(copy));
  }
  FindClose(rec);
  return entries;
}

// The map iterates in key order, so names come out sorted by byte value, with ".hidden" before
// "a.txt".
std::vector<std::string> Names(const std::map<std::string, TKzSearchRec>& entries) {
  std::vector<std::string> names;
  for (const auto& [name, rec] : entries) names.push_back(name);
  return names;
}

using test::SetNoDump;

}  // namespace

// Calls the matcher directly, with no file system involved. A row that fails prints its name and
// mask, and the loop goes on with the remaining rows.
TEST(FindFilesMaskTest, MatchesTheWildcardRules) {
  struct Row {
    const char* Name;
    const char* Mask;
    bool Expected;
  };
  // Masks must cover the whole name, ignore case, and count characters rather than bytes. With
  // "readme.*" the stem may be followed by nothing or by a dot, so "readme" passes and "readme2"
  // does not. Some letters are written as \x43 or \x63, and one literal is split in two, because a
  // hex escape takes in every hex digit that follows it: "\x89" directly before "C" would be read
  // as one number.
  const Row rows[] = {
      {"a.txt", "*.txt", true},
      {"A.TXT", "*.txt", true},
      {"a.TxT", "*.TXT", true},
      {"a.txt.bak", "*.txt", false},  // anchored, unlike the exclusion masks
      {"atxt", "*.txt", false},
      {"README", "*.*", true},  // "*.*" matches names without a dot
      {"README", "*", true},
      {".bashrc", "*.*", true},
      {".bashrc", "*", true},
      {"a.", "*.*", true},
      {"readme", "readme.*", true},  // a ".*" tail may stand for nothing
      {"README.md", "readme.*", true},
      {"readme2", "readme.*", false},
      {"ab", "a?", true},
      {"a", "a?", false},
      {"abc", "a?", false},
      {"a.b", "a.?", true},
      {"abc", "???", true},
      {"abcd", "???", false},
      {"abc", "ABC", true},
      {"abd", "abc", false},
      {"a.b.c", "*.c", true},
      {"abc", "a*b*c", true},
      {"axxbyyc", "a*b*c", true},
      {"acb", "a*b*c", false},
      {"x.tar.gz", "*.tar.gz", true},
      {"x.gz", "*.tar.gz", false},
      {"data", "*a*", true},
      {"dtt", "*a*", false},
      {"aaa", "*a", true},
      {"[a].txt", "[a].txt", true},  // no character classes
      {"a.txt", "[a].txt", false},
      {"\xC3\xA9.txt", "?.txt", true},                          // é is one character
      {"\xC3\x89\x43OLE.TXT", "\xC3\xA9\x63ole.*", true},       // ÉCOLE.TXT against école.*
      {"\xD0\x9F\xD0\xA0\xD0\x98.doc", "\xD0\xBF*.DOC", true},  // ПРИ.doc against п*.DOC
      {"stra\xC3\x9F"
       "e",
       "STRASSE", false},                // simple case mapping only
      {"\xFF\xFE.bin", "??.bin", true},  // invalid bytes count one each
      {"\xFF\xFE.bin", "*.bin", true},
      {"\xFF\xFE.bin", "?.bin", false},
      {"\xE2\x82", "??", true},  // truncated sequence: two raw bytes
  };
  for (const auto& row : rows)
    EXPECT_EQ(MatchesMask(row.Name, row.Mask), row.Expected)
        << "name \"" << row.Name << "\" mask \"" << row.Mask << "\"";
}

TEST(FindFilesTest, ListsEveryEntryButDotAndDotDot) {
  test::TTempDir dir;
  dir.MakeFile("a.txt", 10);
  dir.MakeFile("b.doc", 20);
  dir.MakeFile(".hidden", 1);
  dir.MakeFile("noext");
  dir.MakeDir("sub");
  dir.MakeDir(".cache");
  // The dot comes before the letters in byte order, so the two dot names lead the list. "noext" is
  // in it because "*.*" does not ask for a dot in the name.
  EXPECT_EQ(Names(List(dir / "*.*")),
            (std::vector<std::string>{".cache", ".hidden", "a.txt", "b.doc", "noext", "sub"}));
  EXPECT_EQ(Names(List(dir / "*")), Names(List(dir / "*.*")));
  // The mask selects by name; directories not matching it are not listed.
  EXPECT_EQ(Names(List(dir / "*.txt")), (std::vector<std::string>{"a.txt"}));
  // One character and then the extension in either case: b.doc fits, while a.txt fails on its
  // extension.
  EXPECT_EQ(Names(List(dir / "?.DOC")), (std::vector<std::string>{"b.doc"}));
  const auto all = List(dir / "*.*");
  EXPECT_EQ(all.at("a.txt").Size, 10);
  EXPECT_EQ(all.at("b.doc").Size, 20);
}

// FindFirst reports failures as errno values, and finding nothing at all is ENOENT. Running out of
// entries later is a different result, kFindNoMoreFiles, which only an open enumeration gives.
TEST(FindFilesTest, ResultCodes) {
  test::TTempDir dir;
  dir.MakeFile("a.txt");
  TKzSearchRec rec;
  EXPECT_EQ(FindFirst(dir / "*.xyz", 0, 0, rec, 0), ENOENT);  // nothing matches
  EXPECT_FALSE(FindIsOpen(rec));
  EXPECT_EQ(FindFirst(dir / "missing/*.*", 0, 0, rec, 0), ENOENT);
  // The directory part names a regular file, which is told apart from a directory that does not
  // exist.
  EXPECT_EQ(FindFirst(dir / "a.txt/*.*", 0, 0, rec, 0), ENOTDIR);
  // The FindFirst before this failed, so the record has no enumeration that could be advanced.
  EXPECT_EQ(FindNext(rec), EBADF);

  // a.txt is the only entry, since "." and ".." are not handed out, so the very next call is
  // already at the end.
  ASSERT_EQ(FindFirst(dir / "*.*", 0, 0, rec, 0), 0);
  EXPECT_TRUE(FindIsOpen(rec));
  EXPECT_EQ(rec.Name, "a.txt");
  EXPECT_EQ(FindNext(rec), kFindNoMoreFiles);
  EXPECT_EQ(FindNext(rec), kFindNoMoreFiles);  // stays exhausted
  FindClose(rec);
  FindClose(rec);  // closing twice is harmless
  EXPECT_FALSE(FindIsOpen(rec));
  EXPECT_EQ(FindNext(rec), EBADF);
}

TEST(FindFilesTest, SingleEntryPatternNamesOneEntry) {
  test::TTempDir dir;
  dir.MakeDir("x");
  // The file inside x shows that a pattern naming a directory gives the directory's own entry and
  // does not list its contents.
  dir.MakeFile("x/inner.txt");
  dir.MakeFile("f.bin", 7);
  TKzSearchRec rec;
  ASSERT_EQ(FindFirst(dir / "x", 0xFFFF, 0, rec, 0), 0);
  EXPECT_EQ(rec.Name, "x");
  EXPECT_EQ(rec.Attr, kD | kA);
  EXPECT_EQ(FindNext(rec), kFindNoMoreFiles);
  FindClose(rec);

  ASSERT_EQ(FindFirst(dir / "f.bin", 0xFFFF, 0, rec, 0), 0);
  EXPECT_EQ(rec.Name, "f.bin");
  EXPECT_EQ(rec.Size, 7);
  FindClose(rec);

  EXPECT_EQ(FindFirst(dir / "missing", 0xFFFF, 0, rec, 0), ENOENT);
  // The patterns from here to the trailing slash end in an empty component, "." or "..", none of
  // which names an entry. Only failure is required, not a particular code.
  EXPECT_NE(FindFirst("/", 0xFFFF, 0, rec, 0), 0);  // the root has no entry of its own
  EXPECT_NE(FindFirst(dir / ".", 0xFFFF, 0, rec, 0), 0);
  EXPECT_NE(FindFirst(dir / "..", 0xFFFF, 0, rec, 0), 0);
  EXPECT_NE(FindFirst(dir.Path() + "/", 0xFFFF, 0, rec, 0), 0);
  // The single entry passes through the attribute selection like any other.
  EXPECT_EQ(FindFirst(dir / "f.bin", 0xFFFF, kA, rec, 0), ENOENT);
  EXPECT_EQ(FindFirst(dir / "x", 0xFFFF, kA, rec, 0), 0);  // directories are always selected
  FindClose(rec);

  ASSERT_EQ(FindFirst("/dev/null", 0xFFFF, 0, rec, 0), 0);  // a device: looked at, never opened
  EXPECT_EQ(rec.Name, "null");
  EXPECT_TRUE(rec.Attr & kS);
  FindClose(rec);
}

TEST(FindFilesTest, NamesWithoutWildcardsMatchRegardlessOfCase) {
  test::TTempDir dir;
  dir.MakeFile("f.bin", 7);
  // Needs a file system that tells upper from lower case; on another one this would be the same
  // file as f.bin. The differing sizes keep the two apart.
  dir.MakeFile("F.BIN", 9);
  dir.MakeFile("g.bin", 1);
  TKzSearchRec rec;
  // The exact spelling first, then the others; never the same entry twice.
  ASSERT_EQ(FindFirst(dir / "F.BIN", 0xFFFF, 0, rec, 0), 0);
  EXPECT_EQ(rec.Name, "F.BIN");
  ASSERT_EQ(FindNext(rec), 0);
  EXPECT_EQ(rec.Name, "f.bin");
  EXPECT_EQ(FindNext(rec), kFindNoMoreFiles);
  FindClose(rec);

  // The first result already comes from the comparison without case. rec.Name holds the spelling
  // found on disk, "g.bin", not the one in the pattern.
  ASSERT_EQ(FindFirst(dir / "G.Bin", 0xFFFF, 0, rec, 0), 0);  // no exact spelling
  EXPECT_EQ(rec.Name, "g.bin");
  EXPECT_EQ(rec.Size, 1);
  EXPECT_EQ(FindNext(rec), kFindNoMoreFiles);
  FindClose(rec);
  EXPECT_EQ(FindFirst(dir / "h.bin", 0xFFFF, 0, rec, 0), ENOENT);
}

// Creates one entry of each kind and compares the exact attribute value. Modes 0444 and 0555 bring
// the read-only bit, a leading dot the hidden bit, and FIFO, socket and symbolic links the system
// bit. The archive bit appears on all of them, because none has the no-dump flag.
TEST(FindFilesTest, AttributeMapping) {
  test::TTempDir dir;
  dir.MakeFile("plain.txt");
  ::chmod(dir.MakeFile("readonly.txt").c_str(), 0444);
  dir.MakeFile(".hidden");
  dir.MakeDir("sub");
  ::chmod(dir.MakeDir("rosub").c_str(), 0555);
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  // The link text "nowhere" is seven bytes long, which is the Size expected further down. No entry
  // of that name exists, so following the link would fail.
  ASSERT_EQ(::symlink("nowhere", (dir / "dangling").c_str()), 0);
  ASSERT_EQ(::symlink("sub", (dir / "dirlink").c_str()), 0);
  // Binding a Unix socket to a path is what creates the socket entry in the directory; the
  // descriptor serves no other purpose here.
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir / "sock";
  // sun_path is a fixed array, so an overlong temporary path has to stop the test before strcpy
  // writes past the end. The strict comparison leaves room for the terminating zero.
  ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

  const auto all = List(dir / "*.*");
  ::close(sock);
  EXPECT_EQ(all.at("plain.txt").Attr, kA);
  EXPECT_EQ(all.at("readonly.txt").Attr, kR | kA);
  EXPECT_EQ(all.at(".hidden").Attr, kH | kA);
  EXPECT_EQ(all.at("sub").Attr, kD | kA);
  EXPECT_EQ(all.at("rosub").Attr, kD | kR | kA);
  EXPECT_EQ(all.at("fifo").Attr, kS | kA);
  EXPECT_EQ(all.at("sock").Attr, kS | kA);
  // Symbolic links are never followed: a link is an S entry of its own, even to a directory.
  EXPECT_EQ(all.at("dangling").Attr, kS | kA);
  EXPECT_EQ(all.at("dangling").Size, 7);  // the length of the link text
  EXPECT_EQ(all.at("dirlink").Attr, kS | kA);
  // Holds for every kind of entry, the dangling link included. The search leaves Owner empty, so
  // code that needs the owner's name has to look it up separately.
  for (const auto& [name, rec] : all) {
    EXPECT_EQ(rec.Attr & (FileAttr::VolumeId | FileAttr::Temporary | FileAttr::Offline), 0u) << name;
    EXPECT_TRUE(rec.Owner.empty());
    EXPECT_TRUE(rec.Platform.HasStat);
  }
}

// The archive bit is the inverse of the no-dump flag. bare.dat has the flag and nothing else, so
// its attribute works out as 0 and is reported as kN. robare.dat also loses the archive bit but
// still has kR, so its value is not 0 and kN is not added.
TEST(FindFilesTest, NoDumpFlagTakesTheArchiveBitAndZeroMeansNormal) {
  test::TTempDir dir;
  const std::string bare = dir.MakeFile("bare.dat");
  SetNoDump(bare);
  const std::string roBare = dir.MakeFile("robare.dat");
  SetNoDump(roBare);
  ::chmod(roBare.c_str(), 0444);
  dir.MakeFile("archived.dat");
  const auto all = List(dir / "*.dat");
  EXPECT_EQ(all.at("bare.dat").Attr, kN);  // attribute 0 is taken as normal
  EXPECT_EQ(all.at("robare.dat").Attr, kR);
  EXPECT_EQ(all.at("archived.dat").Attr, kA);
  // A must-have mask of 0x80 passes the entry whose attribute was 0.
  EXPECT_EQ(Names(List(dir / "*.*", 0, kN)), (std::vector<std::string>{"bare.dat"}));
}

// x.a and x.b carry the archive bit, y.a and y.b lack it, r.a adds read-only and .h.a adds hidden.
// The three directories differ in the same bits, yet they appear in each list whose mask fits
// their names.
TEST(FindFilesTest, ExcludeAndMustHaveMasksSelectButDirectoriesAlwaysPass) {
  test::TTempDir dir;
  dir.MakeFile("x.a");
  SetNoDump(dir.MakeFile("y.a"));
  dir.MakeFile("x.b");
  SetNoDump(dir.MakeFile("y.b"));
  ::chmod(dir.MakeFile("r.a").c_str(), 0444);
  dir.MakeFile(".h.a");
  dir.MakeDir("d.a");
  SetNoDump(dir.MakeDir("nodumpdir.a"));
  dir.MakeDir(".hiddendir.a");

  // Must-have archive with the masks *.a and *.b: every selected file carries the bit.
  const auto mustA = List(dir / "*.a", 0, kA);
  const auto mustB = List(dir / "*.b", 0, kA);
  // y.a is absent because it has no archive bit, while nodumpdir.a lacks it as well and stays,
  // being a directory.
  EXPECT_EQ(Names(mustA), (std::vector<std::string>{".h.a", ".hiddendir.a", "d.a", "nodumpdir.a", "r.a", "x.a"}));
  EXPECT_EQ(Names(mustB), (std::vector<std::string>{"x.b"}));
  for (const auto* list : {&mustA, &mustB}) {
    for (const auto& [name, rec] : *list) {
      // Directories are left out of this check, since they are selected whether or not they have
      // the bit.
      if (!(rec.Attr & kD)) {
        EXPECT_TRUE(rec.Attr & kA) << name;
      }
    }
  }
  EXPECT_EQ(mustA.at("nodumpdir.a").Attr, kD);  // a directory without the bit is still selected

  // Must-have masks need every bit.
  EXPECT_EQ(Names(List(dir / "*.a", 0, kR | kA)),
            (std::vector<std::string>{".hiddendir.a", "d.a", "nodumpdir.a", "r.a"}));
  // Exclude masks reject files carrying any of their bits; directories pass.
  EXPECT_EQ(Names(List(dir / "*.a", kH | kR)),
            (std::vector<std::string>{".hiddendir.a", "d.a", "nodumpdir.a", "x.a", "y.a"}));
  // r.a and .h.a carry the archive bit next to their own, and one excluded bit is enough to reject
  // a file. Of the files only y.a and y.b remain.
  EXPECT_EQ(Names(List(dir / "*.*", kA)),
            (std::vector<std::string>{".hiddendir.a", "d.a", "nodumpdir.a", "y.a", "y.b"}));
  // The include mask takes no part in the selection.
  TKzSearchRec rec;
  // The include mask is 0 below, and both x.b and y.b are still expected.
  int count = 0;
  for (int r = FindFirst(dir / "*.b", 0, 0, rec, 0); r == 0; r = FindNext(rec)) ++count;
  FindClose(rec);
  EXPECT_EQ(count, 2);
}

TEST(FindFilesTest, SparseFileReportsItsExactSize) {
  test::TTempDir dir;
  // The shift must be done in 64 bits, as it would overflow an int. The value is 5368709120; cut
  // down to 32 bits it would come back as 1073741824, so the test notices a size that passes
  // through a narrower type.
  constexpr int64_t kFiveGiB = int64_t{5} << 30;
  dir.MakeFile("big.img", kFiveGiB);
  const auto all = List(dir / "*.img");
  EXPECT_EQ(all.at("big.img").Size, kFiveGiB);
  EXPECT_EQ(all.at("big.img").Size, 5368709120);
  EXPECT_LT(all.at("big.img").Platform.AllocatedBytes, uint64_t{1} << 20);  // sparse: almost nothing allocated
}

TEST(FindFilesTest, TimesArePackedLocalAndZeroBefore1980) {
  test::TTempDir dir;
  const std::string old = dir.MakeFile("old.txt");
  const std::string recent = dir.MakeFile("recent.txt");
  // Both dates lie before 1980, the second by only two seconds, so neither has a packed form and
  // both must read as 0.
  test::TTempDir::SetTimes(old, EncodeDateTime(1975, 6, 1, 12, 0, 0), EncodeDateTime(1979, 12, 31, 23, 59, 58));
  // Summer time in the tests' zone (CEST) for the modification, winter time for the access.
  test::TTempDir::SetTimes(recent, EncodeDateTime(2020, 7, 15, 10, 20, 30), EncodeDateTime(2021, 1, 2, 3, 4, 6));
  const auto all = List(dir / "*.txt");
  EXPECT_EQ(all.at("old.txt").WriteTime, 0u);
  EXPECT_EQ(all.at("old.txt").AccessTime, 0u);
  const TKzSearchRec& r = all.at("recent.txt");
  EXPECT_EQ(r.WriteTime, PackDateTimeParts({2020, 7, 15, 10, 20, 30}));
  EXPECT_EQ(r.AccessTime, PackDateTimeParts({2021, 1, 2, 3, 4, 6}));
  // Unpacking must return the same wall-clock time. A July value shifted by the summer-time hour
  // would fail here.
  EXPECT_EQ(UnpackDateTime(r.WriteTime).value(), EncodeDateTime(2020, 7, 15, 10, 20, 30));

  // Creation time: the birth time where the file system gives one, else 0.
  struct statx stx {};
  // The kernel sets STATX_BTIME in stx_mask only if it filled in a birth time. The returned mask,
  // not the success of the call, therefore decides which expectation applies.
  ASSERT_EQ(::statx(AT_FDCWD, recent.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &stx), 0);
  if (stx.stx_mask & STATX_BTIME) {
    EXPECT_EQ(r.CreateTime, PackLocalDateTime(stx.stx_btime.tv_sec));
    EXPECT_NE(r.CreateTime, 0u);
  } else {
    EXPECT_EQ(r.CreateTime, 0u);
  }
}

TEST(FindFilesTest, PlatformEntryData) {
  test::TTempDir dir;
  const std::string file = dir.MakeFile("f.dat", 10000);
  ASSERT_EQ(::link(file.c_str(), (dir / "g.dat").c_str()), 0);
  const int fd = ::open(file.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  // MakeFile can leave a file sparse, so one byte is written to make the file system allocate
  // something. Without it AllocatedBytes could be 0 and the check for a positive value would fail.
  // Writing at offset 0 leaves the size at 10000.
  ASSERT_EQ(::pwrite(fd, "x", 1, 0), 1);
  ::close(fd);
  struct stat info {};
  // Taken after the write and before the listing, so that both see the same block count.
  ASSERT_EQ(::lstat(file.c_str(), &info), 0);
  const auto all = List(dir / "*.dat");
  const TPlatformEntry& p = all.at("f.dat").Platform;
  EXPECT_TRUE(p.HasStat);
  EXPECT_EQ(p.Uid, info.st_uid);
  // st_blocks counts units of 512 bytes whatever block size the file system uses: 8 of them are
  // 4096 bytes.
  EXPECT_EQ(p.AllocatedBytes, static_cast<uint64_t>(info.st_blocks) * 512u);
  EXPECT_GT(p.AllocatedBytes, 0u);
  // A hard link is an entry of its own with the same figures.
  const TPlatformEntry& linked = all.at("g.dat").Platform;
  EXPECT_EQ(linked.AllocatedBytes, p.AllocatedBytes);
  EXPECT_EQ(all.at("g.dat").Size, all.at("f.dat").Size);
}

// inotify watches on the entries record any open or read the search makes. The file gets its
// contents before the watches are set, because the test's own open would otherwise be recorded
// too.
TEST(FindFilesTest, NeverOpensOrReadsTheEntries) {
  test::TTempDir dir;
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::string file = dir.MakeFile("data.txt");
  {
    const int fd = ::open(file.c_str(), O_WRONLY);
    ASSERT_EQ(::write(fd, "contents", 8), 8);
    ::close(fd);
  }
  const int watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watcher, 0);
  // The watches are on the two entries and not on their directory, which has to be opened in order
  // to be listed.
  ASSERT_GE(::inotify_add_watch(watcher, fifo.c_str(), IN_OPEN | IN_ACCESS), 0);
  ASSERT_GE(::inotify_add_watch(watcher, file.c_str(), IN_OPEN | IN_ACCESS), 0);

  const auto all = List(dir / "*.*");  // would block forever if the FIFO were opened for reading
  EXPECT_EQ(all.at("fifo").Attr & kS, kS);
  TKzSearchRec rec;
  // Naming the FIFO without wildcards is checked separately, since looking up one entry must not
  // open it either.
  ASSERT_EQ(FindFirst(fifo, 0xFFFF, 0, rec, 0), 0);
  FindClose(rec);

  char buffer[4096];
  // The descriptor does not block, so with no event queued the read returns -1 at once and sets
  // EAGAIN. A single recorded event would make it return a positive byte count.
  EXPECT_EQ(::read(watcher, buffer, sizeof(buffer)), -1) << "an entry was opened or read";
  EXPECT_EQ(errno, EAGAIN);
  ::close(watcher);
}

TEST(FindFilesTest, NamesThatAreNotUtf8AreHandedOutAsRawBytes) {
  test::TTempDir dir;
  const std::string raw = "\xFF\xFE\x80name.bin";
  dir.MakeFile(raw, 3);
  // 0xC3 announces a two-byte character, but "(" cannot be its second byte, so this name is not
  // valid UTF-8 either.
  dir.MakeDir("\xC3(dir");
  const auto all = List(dir / "*.*");
  ASSERT_EQ(all.count(raw), 1u);
  EXPECT_EQ(all.at(raw).Size, 3);
  EXPECT_EQ(all.at("\xC3(dir").Attr, kD | kA);
  EXPECT_EQ(Names(List(dir / "???name.BIN")), (std::vector<std::string>{raw}));
}

TEST(FindFilesTest, LargeDirectoriesSpanSeveralReads) {
  test::TTempDir dir;
  // Each name is 64 to 67 bytes long, so the names alone come to more than 190000 bytes. An entry
  // lost where one buffer ends and the next begins would lower the counts below, and one handed
  // out twice would be caught in List.
  constexpr int kCount = 3000;  // with these names, several getdents64 buffers
  for (int i = 0; i < kCount; ++i)
    dir.MakeFile("a-rather-long-file-name-to-fill-the-listing-buffer-quickly-" + std::to_string(i) +
                 (i % 3 == 0 ? ".txt" : ".dat"));
  EXPECT_EQ(List(dir / "*.*").size(), static_cast<size_t>(kCount));
  // Every third index from 0 to 2997 gets ".txt", which makes 1000 files.
  EXPECT_EQ(List(dir / "*.txt").size(), static_cast<size_t>(kCount / 3));
}

TEST(FindFilesTest, ClosingClosesForEveryCopyAndRecordsCanBeReused) {
  test::TTempDir dir;
  dir.MakeFile("a.x");
  dir.MakeFile("b.x");
  dir.MakeFile("c.y");
  TKzSearchRec rec;
  ASSERT_EQ(FindFirst(dir / "*.x", 0, 0, rec, 0), 0);
  // The copy shares the enumeration of rec and does not start its own, so closing through either
  // record ends it for both.
  TKzSearchRec copy = rec;
  FindClose(rec);
  EXPECT_FALSE(FindIsOpen(copy));
  EXPECT_EQ(FindNext(copy), EBADF);
  // A new FindFirst on a record with an open enumeration replaces it.
  ASSERT_EQ(FindFirst(dir / "*.x", 0, 0, rec, 0), 0);
  // Called while the "*.x" enumeration is still open on the same record. c.y followed directly by
  // the end shows that nothing of the earlier search is carried over.
  ASSERT_EQ(FindFirst(dir / "*.y", 0, 0, rec, 0), 0);
  EXPECT_EQ(rec.Name, "c.y");
  EXPECT_EQ(FindNext(rec), kFindNoMoreFiles);
  FindClose(rec);
}
