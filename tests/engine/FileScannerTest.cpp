/*
 * Walks real temporary trees with TKzFileScanner and compares the files handed out with the
 * expected ones. Start sets the root, each successful Next puts one file into SearchRec, and a
 * false Next ends the walk with an empty record name. The filters live in the TInputObject that
 * the scanner was built on, so a test changes them between walks and starts again with the same
 * scanner. Results are sorted before comparing where the order of a directory listing could
 * matter, and compared as they come where the order is what the test is about.
 */
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/FileScanner.h"
#include "engine/FindFiles.h"
#include "engine/InputEnums.h"
#include "engine/InputObject.h"
#include "engine/UserPrompts.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

using test::SetNoDump;

class FileScannerTest : public testing::Test {
 protected:
  void SetUp() override { Input.SetPrompts(&Prompts); }

  // The files the walk hands out, as paths relative to the root, in order.
  static std::vector<std::string> Walk(TKzFileScanner& scanner, const std::string& root) {
    // The root prefix and the slashes after it are cut off: with root /tmp/x, a file c.txt in
    // /tmp/x/s becomes "s/c.txt", and a file in the root itself becomes its bare name. The checks
    // in the loop hold for every walk made through this helper: no directory is handed out, and
    // the record's path agrees with CurrentDir.
    std::vector<std::string> found;
    scanner.Start(root);
    while (scanner.Next()) {
      const TKzSearchRec& rec = scanner.SearchRec();
      EXPECT_FALSE(rec.Name.empty());
      EXPECT_EQ(rec.Attr & FileAttr::Directory, 0u) << rec.Name;
      EXPECT_EQ(rec.Path, scanner.CurrentDir());
      std::string path = rec.Path;
      if (path.size() >= root.size() && path.compare(0, root.size(), root) == 0) path.erase(0, root.size());
      while (!path.empty() && path.front() == '/') path.erase(0, 1);
      found.push_back(path.empty() ? rec.Name : path + "/" + rec.Name);
    }
    EXPECT_TRUE(scanner.SearchRec().Name.empty());
    return found;
  }
  std::vector<std::string> Walk(const std::string& root) { return Walk(Scanner, root); }

  static std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  }

  // The order of these members matters: Input is given a pointer to Prompts and Scanner is built
  // on Input, so each must be built before, and destroyed after, the one that uses it.
  TRecordingPrompts Prompts;
  TInputObject Input;
  TKzFileScanner Scanner{Input};
  test::TTempDir Dir;
};

using Paths = std::vector<std::string>;

}  // namespace

TEST_F(FileScannerTest, MaskWalkHandsOutMatchingFilesOfEveryLevel) {
  Dir.MakeFile("a.txt");
  Dir.MakeFile("b.doc");
  Dir.MakeFile("s/c.txt");
  // The mask picks files and not directories to enter: "s" does not match "*.txt", yet s/c.txt is
  // found.
  Input.IncFileSpecs = "*.txt";
  Scanner.Start(Dir.Path());
  EXPECT_EQ(Scanner.RootDir(), Dir.Path());
  ASSERT_TRUE(Scanner.Next());
  EXPECT_EQ(Scanner.SearchRec().Name, "a.txt");
  EXPECT_EQ(Scanner.SearchRec().Path, Dir.Path());
  ASSERT_TRUE(Scanner.Next());
  EXPECT_EQ(Scanner.SearchRec().Name, "c.txt");
  EXPECT_EQ(Scanner.SearchRec().Path, Dir / "s");
  EXPECT_FALSE(Scanner.Next());
  EXPECT_TRUE(Scanner.SearchRec().Name.empty());
  EXPECT_FALSE(Scanner.Next());  // stays finished
}

TEST_F(FileScannerTest, AllFilesWalk) {
  Dir.MakeFile("a.txt", 5);
  Dir.MakeFile("b.doc", 6);
  Dir.MakeFile("s/c.txt");
  Dir.MakeFile("s/t/d");
  // A directory without files adds nothing to the result and does not end the walk.
  Dir.MakeDir("empty");
  EXPECT_EQ(Sorted(Walk(Dir.Path())), (Paths{"a.txt", "b.doc", "s/c.txt", "s/t/d"}));
}

TEST_F(FileScannerTest, SubDirectoryNamedLikeTheMaskIsWalkedOnce) {
  // The directory x.txt matches the mask itself. It must not be handed out as a file, and its
  // contents must come just once, also when there are two masks to go through.
  Dir.MakeFile("x.txt/d.txt");
  Dir.MakeFile("y.txt");
  Input.IncFileSpecs = "*.txt";
  EXPECT_EQ(Sorted(Walk(Dir.Path())), (Paths{"x.txt/d.txt", "y.txt"}));
  Input.IncFileSpecs = "*.txt;*.doc";
  EXPECT_EQ(Sorted(Walk(Dir.Path())), (Paths{"x.txt/d.txt", "y.txt"}));
}

TEST_F(FileScannerTest, IncludeSubDirsOff) {
  Dir.MakeFile("a.txt");
  Dir.MakeFile("b.doc");
  Dir.MakeFile("s/c.txt");
  Dir.MakeFile("x.txt/d.txt");
  EXPECT_TRUE(Scanner.IncludeSubDirs);  // true after creation
  // Now x.txt is not entered although its name matches the mask, so d.txt stays out of both
  // results.
  Scanner.IncludeSubDirs = false;
  EXPECT_EQ(Sorted(Walk(Dir.Path())), (Paths{"a.txt", "b.doc"}));
  Input.IncFileSpecs = "*.txt";
  EXPECT_EQ(Walk(Dir.Path()), (Paths{"a.txt"}));
}

TEST_F(FileScannerTest, ExcludedDirectoriesAreNotEnteredNorAnythingBelow) {
  Dir.MakeFile("keep/k.txt");
  Dir.MakeFile("zzNoEntrY-one/s.txt");
  // The directory "below" does not match the exclusion itself; b.txt is missing from the result
  // because its parent is never entered.
  Dir.MakeFile("zzNoEntrY-one/below/b.txt");
  Dir.MakeFile("keep/deep/ZZNOENTRY2/t.txt");
  Dir.MakeFile("a/b/c.txt");
  Dir.MakeFile("root.txt");
  Input.ExcludeDirs = {"zznoentry"};  // by substring, in either case
  const Paths expected{"a/b/c.txt", "keep/k.txt", "root.txt"};
  EXPECT_EQ(Sorted(Walk(Dir.Path())), expected);
  Input.IncFileSpecs = "*.txt";
  EXPECT_EQ(Sorted(Walk(Dir.Path())), expected);
}

TEST_F(FileScannerTest, AttributeZeroIsNormalAndPassesMustHaveNormal) {
  // The nodump flag takes away the Archive attribute. bare.dat then has no attribute left, and
  // that empty set is reported as Normal, whereas archived.dat keeps Archive and fails the test
  // for Normal.
  SetNoDump(Dir.MakeFile("bare.dat"));
  Dir.MakeFile("archived.dat");
  SetNoDump(Dir.MakeFile("sub/bare2.dat"));
  Input.MustHaveFileAttr = FileAttr::Normal;
  EXPECT_EQ(Sorted(Walk(Dir.Path())), (Paths{"bare.dat", "sub/bare2.dat"}));
  Input.IncFileSpecs = "*.dat";
  EXPECT_EQ(Sorted(Walk(Dir.Path())), (Paths{"bare.dat", "sub/bare2.dat"}));
  Scanner.Start(Dir.Path());
  ASSERT_TRUE(Scanner.Next());
  EXPECT_EQ(Scanner.SearchRec().Attr, FileAttr::Normal);
}

TEST_F(FileScannerTest, MustHaveArchiveAppliesToEveryMask) {
  Dir.MakeFile("x.a");
  SetNoDump(Dir.MakeFile("y.a"));
  Dir.MakeFile("x.b");
  SetNoDump(Dir.MakeFile("y.b"));
  Dir.MakeFile("x.c");
  Dir.MakeFile("nodump-dir/z.b");
  SetNoDump(Dir.MakeFile("nodump-dir/w.a"));
  SetNoDump(Dir / "nodump-dir");  // after its files: ext4 gives new files the flag of their directory
  Input.IncFileSpecs = "*.a;*.b";
  Input.MustHaveFileAttr = FileAttr::Archive;
  // The result can be compared unsorted, since at most one file passes for each directory and
  // mask: x.a, then x.b, then z.b one level down. nodump-dir lacks Archive itself but is still
  // entered, because the required attribute is asked of files.
  const Paths found = Walk(Dir.Path());
  EXPECT_EQ(found, (Paths{"x.a", "x.b", "nodump-dir/z.b"}));
  Scanner.Start(Dir.Path());
  while (Scanner.Next()) EXPECT_TRUE(Scanner.SearchRec().Attr & FileAttr::Archive);
}

TEST_F(FileScannerTest, ExcludeAttributesRejectFilesButDirectoriesAreStillWalked) {
  Dir.MakeFile(".hidden.txt");
  Dir.MakeFile("shown.txt");
  Dir.MakeFile(".hiddendir/inner.txt");
  // The leading dot makes .hidden.txt and .hiddendir hidden. inner.txt has no dot of its own, so
  // it is handed out although its directory would fail the same test.
  Input.ExcFileAttr = FileAttr::Hidden;
  EXPECT_EQ(Sorted(Walk(Dir.Path())), (Paths{".hiddendir/inner.txt", "shown.txt"}));
}

TEST_F(FileScannerTest, BreadthFirstAndMasksInListOrder) {
  Dir.MakeFile("1.b");
  Dir.MakeFile("1.a");
  Dir.MakeFile("1.c");
  Dir.MakeFile("d1/2.a");
  Dir.MakeFile("d1/2.b");
  Dir.MakeFile("d1/d2/3.a");
  // Within a directory the masks are worked through in the order of the list, and only then comes
  // the next level. So 1.b precedes 1.a here, and swapping the masks swaps the pairs on both
  // levels; 1.c matches neither mask.
  Input.IncFileSpecs = "*.b;*.a";
  EXPECT_EQ(Walk(Dir.Path()), (Paths{"1.b", "1.a", "d1/2.b", "d1/2.a", "d1/d2/3.a"}));
  Input.IncFileSpecs = "*.a;*.b";
  EXPECT_EQ(Walk(Dir.Path()), (Paths{"1.a", "1.b", "d1/2.a", "d1/2.b", "d1/d2/3.a"}));
}

TEST_F(FileScannerTest, BreadthFirstAcrossSiblings) {
  for (const char* file : {"top", "p/pp/ppp/f4", "p/pp/f3", "q/f2", "p/f2", "r/rr/f3"}) Dir.MakeFile(file);
  // Both settings match all six files, the second one through two masks, so the same count is
  // expected for each.
  for (const char* specs : {"*.*", "f*;t*"}) {
    Input.IncFileSpecs = specs;
    const Paths found = Walk(Dir.Path());
    ASSERT_EQ(found.size(), 6u) << specs;
    // The number of slashes is the depth: "top" has 0 and "p/pp/ppp/f4" has 3. Siblings may come
    // in either order, so the test asks just that the depth never falls from one file to the next.
    const auto depth = [](const std::string& p) { return std::count(p.begin(), p.end(), '/'); };
    for (size_t i = 1; i < found.size(); ++i) EXPECT_LE(depth(found[i - 1]), depth(found[i])) << specs;
  }
}

TEST_F(FileScannerTest, DirectoryAsLastEntryOfOneMaskDoesNotEndTheOtherMasks) {
  Dir.MakeDir("d.x");
  Dir.MakeFile("d.x/g.b");
  Dir.MakeFile("f.b");
  // The first mask finds nothing but the directory d.x, which is not handed out. Reaching the end
  // of that mask must lead on to "*.b", or f.b would be lost.
  Input.IncFileSpecs = "*.x;*.b";
  EXPECT_EQ(Walk(Dir.Path()), (Paths{"f.b", "d.x/g.b"}));
}

TEST_F(FileScannerTest, HiddenDirectoriesAreWalkedAndHiddenFilesHandedOut) {
  Dir.MakeFile(".cache/big.bin");
  Dir.MakeFile(".profile");
  Dir.MakeFile(".config/app/settings.txt");
  // Without an excluded attribute, names with a leading dot are treated like others, both as files
  // and as directories on the way.
  EXPECT_EQ(Sorted(Walk(Dir.Path())), (Paths{".cache/big.bin", ".config/app/settings.txt", ".profile"}));
  Input.IncFileSpecs = "*.txt";
  EXPECT_EQ(Walk(Dir.Path()), (Paths{".config/app/settings.txt"}));
}

TEST_F(FileScannerTest, SymbolicLinksAreNeverFollowed) {
  Dir.MakeFile("real/f.txt");
  test::TTempDir outside;
  outside.MakeFile("outside.txt");
  // "loop" points to its own directory and "real/up" to the parent, so a walk that followed them
  // would go round until the path became too long.
  ASSERT_EQ(::symlink(".", (Dir / "loop").c_str()), 0);
  ASSERT_EQ(::symlink("self", (Dir / "self").c_str()), 0);
  ASSERT_EQ(::symlink("..", (Dir / "real/up").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", (Dir / "dangling").c_str()), 0);
  ASSERT_EQ(::symlink(outside.Path().c_str(), (Dir / "out").c_str()), 0);
  // The links are entries of their own (S attribute), handed out once; nothing behind them.
  EXPECT_EQ(Sorted(Walk(Dir.Path())), (Paths{"dangling", "loop", "out", "real/f.txt", "real/up", "self"}));
  // None of the link names ends in .txt, so the mask leaves the one real file; outside.txt would
  // show up here if "out" were followed.
  Input.IncFileSpecs = "*.txt";
  EXPECT_EQ(Walk(Dir.Path()), (Paths{"real/f.txt"}));
  // A loop as the root itself cannot be listed; the walk just ends.
  EXPECT_EQ(Walk(Dir / "self"), Paths{});
}

TEST_F(FileScannerTest, NamesThatAreNotUtf8) {
  const std::string rawDir = "\xFF\xFE-dir";
  const std::string rawFile = "\x80\x81.txt";
  Dir.MakeFile(rawDir + "/" + rawFile, 4);
  Dir.MakeFile(rawDir + "/sub\xC3/x.txt");
  // The names must come back byte for byte, with no replacement characters.
  EXPECT_EQ(Sorted(Walk(Dir.Path())), Sorted(Paths{rawDir + "/" + rawFile, rawDir + "/sub\xC3/x.txt"}));
  Input.IncFileSpecs = "*.txt";
  Scanner.Start(Dir.Path());
  // This record is certain to be rawFile, since the other file lies one level deeper.
  ASSERT_TRUE(Scanner.Next());
  EXPECT_EQ(Scanner.SearchRec().Name, rawFile);
  EXPECT_EQ(Scanner.SearchRec().Path, Dir / rawDir);
  EXPECT_EQ(Scanner.SearchRec().Size, 4);
}

TEST_F(FileScannerTest, MissingRootEndsTheWalk) {
  EXPECT_EQ(Walk(Dir / "missing"), Paths{});
  EXPECT_EQ(Walk(Dir.MakeFile("plainfile")), Paths{});
  // This is the code from the second walk, whose root is a plain file. The walk shows the caller
  // no files either way, and LastResult tells the reason.
  EXPECT_EQ(Scanner.LastResult(), ENOTDIR);
}

TEST_F(FileScannerTest, RootWithTrailingSeparator) {
  Dir.MakeFile("a.txt");
  Dir.MakeFile("s/c.txt");
  Input.IncFileSpecs = "*.txt";
  Scanner.Start(Dir.Path() + "/");
  ASSERT_TRUE(Scanner.Next());
  // Files in the root carry the root path just as it was given, trailing slash included, but
  // joining a sub-directory does not double the slash: "/x/" and "s" give "/x/s".
  EXPECT_EQ(Scanner.SearchRec().Path, Dir.Path() + "/");
  ASSERT_TRUE(Scanner.Next());
  EXPECT_EQ(Scanner.SearchRec().Path, Dir / "s");
}

TEST_F(FileScannerTest, FileTestsOfTheInputSpecificationApply) {
  Dir.MakeFile("keep.doc", 100);
  Dir.MakeFile("old.bak", 100);
  Dir.MakeFile("small.doc", 1);
  // Its 100 bytes pass the size test, so it is the exclude mask that has to reject it: "*.bak" is
  // expected to take out x.bak.old as well as old.bak.
  Dir.MakeFile("sub/x.bak.old", 100);
  Input.ExcFileSpecs = "*.bak";
  Input.FileSizeComp = TComparison::Greater;
  // The comparison is with 10 bytes, which drops small.doc with its 1 byte and keeps keep.doc with
  // 100.
  Input.FileSize = 10;
  EXPECT_EQ(Walk(Dir.Path()), (Paths{"keep.doc"}));
}

TEST_F(FileScannerTest, StartBeginsANewWalkAtAnyTime) {
  Dir.MakeFile("a/1");
  Dir.MakeFile("b/2");
  Dir.MakeFile("c/3");
  const Paths full = Walk(Dir.Path());
  ASSERT_EQ(full.size(), 3u);
  Scanner.Start(Dir.Path());
  ASSERT_TRUE(Scanner.Next());
  // After the first file, other directories are still waiting in the queue; this makes sure that
  // the restart below really has something to drop.
  EXPECT_FALSE(Scanner.Queue().empty());
  EXPECT_EQ(Walk(Dir.Path()), full);  // leftovers of the unfinished walk are dropped
  Scanner.Clear();
  EXPECT_TRUE(Scanner.Queue().empty());
}

TEST_F(FileScannerTest, DirectoriesVanishingWhileWalking) {
  Dir.MakeFile("a.txt");
  Dir.MakeFile("gone/g.txt");
  Dir.MakeFile("gone/deeper/h.txt");
  Dir.MakeFile("kept/k.txt");
  Input.IncFileSpecs = "*.txt";  // sub-directories are queued before the first file is handed out
  Scanner.Start(Dir.Path());
  ASSERT_TRUE(Scanner.Next());
  EXPECT_EQ(Scanner.SearchRec().Name, "a.txt");
  // "gone" is already queued at this point. Listing it fails when its turn comes, and the walk
  // must go on to "kept" instead of ending there.
  std::filesystem::remove_all(Dir / "gone");
  ASSERT_TRUE(Scanner.Next());
  EXPECT_EQ(Scanner.SearchRec().Name, "k.txt");
  EXPECT_FALSE(Scanner.Next());
}

TEST_F(FileScannerTest, AbortStopsTheSubDirectoryListing) {
  Dir.MakeFile("a.txt");
  Dir.MakeFile("s/c.txt");
  Input.IncFileSpecs = "*.txt";
  // The scanner gets the address of the flag, so changing the flag later works on the same
  // scanner. With it set, the files of the root are still handed out, but no sub-directory is
  // entered.
  std::atomic<bool> abort{true};
  TKzFileScanner withFlag(Input, &abort);
  EXPECT_EQ(Walk(withFlag, Dir.Path()), (Paths{"a.txt"}));
  abort = false;
  EXPECT_EQ(Walk(withFlag, Dir.Path()), (Paths{"a.txt", "s/c.txt"}));

  int polls = 0;
  // The check answers true from its first call, so it must act like the set flag above. The later
  // count proves that it was really asked.
  TKzFileScanner withCheck(Input, [&polls] { return ++polls > 0; });
  EXPECT_EQ(Walk(withCheck, Dir.Path()), (Paths{"a.txt"}));
  EXPECT_GT(polls, 0);
  // A null check means that nothing stops the walk.
  withCheck.SetAbortCheck(nullptr);
  EXPECT_EQ(Walk(withCheck, Dir.Path()), (Paths{"a.txt", "s/c.txt"}));
}

// CI runs as root, which reads everything; the walk runs in a child that drops to nobody.
TEST_F(FileScannerTest, UnreadableDirectoriesArePassedOverSilently) {
  ASSERT_EQ(::chmod(Dir.Path().c_str(), 0755), 0);  // nobody must reach the tree
  Dir.MakeFile("a.txt");
  Dir.MakeFile("open/o.txt");
  Dir.MakeFile("locked/secret.txt");
  Dir.MakeFile("locked/sub/deep.txt");
  Dir.MakeFile("listonly/l.txt");  // readable but not searchable: names only, no attributes
  Dir.MakeFile("noread/n.txt");    // searchable but not readable
  Dir.MakeFile("noread/inner/i.txt");
  Dir.MakeFile("z-last/z.txt");
  // As nobody, the child is neither owner nor in the group, so the last digit of the mode decides:
  // 0 gives nothing, 4 gives reading without searching, 1 gives searching without reading.
  ASSERT_EQ(::chmod((Dir / "locked").c_str(), 0700), 0);
  ASSERT_EQ(::chmod((Dir / "listonly").c_str(), 0744), 0);
  ASSERT_EQ(::chmod((Dir / "noread").c_str(), 0711), 0);
  const bool isRoot = ::geteuid() == 0;
  if (!isRoot) {  // an unprivileged owner must lose access too
    ASSERT_EQ(::chmod((Dir / "locked").c_str(), 0000), 0);
    ASSERT_EQ(::chmod((Dir / "listonly").c_str(), 0444), 0);
    ASSERT_EQ(::chmod((Dir / "noread").c_str(), 0111), 0);
  }

  // Checks that fail in the child would not count in the parent's test run. The child therefore
  // sends its findings through this pipe and its own troubles as an exit code, and the parent does
  // the comparing.
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    // The groups must be dropped before the user, since after setuid the process may no longer
    // change them.
    if (isRoot && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    if (::access((Dir / "locked/secret.txt").c_str(), R_OK) == 0) ::_exit(4);  // still privileged
    std::string report;
    for (const char* specs : {"*.*", "*.txt"}) {
      Input.IncFileSpecs = specs;
      TKzFileScanner scanner(Input);
      for (const auto& path : Walk(scanner, Dir.Path())) report += path + "\n";
      report += "--\n";
    }
    // Asks FindFirst directly for the error of each locked directory, which the walk itself passes
    // over. A line with one code follows for each.
    TKzSearchRec rec;
    for (const char* dir : {"locked", "listonly", "noread"})
      report += std::to_string(FindFirst(Dir / (std::string(dir) + "/*.*"), 0xFFFF, 0, rec, 0)) + "\n";
    FindClose(rec);
    // The child leaves through _exit, so neither the fixture's destructors nor the remaining tests
    // run a second time in it.
    const bool written = ::write(pipeFds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
    ::_exit(written ? 0 : 5);
  }
  ::close(pipeFds[1]);
  std::string report;
  char buffer[4096];
  // Reading goes on until the end of the pipe, which comes only once every write end is closed,
  // the parent's own included. It is done before waitpid so that a child blocked on a full pipe
  // could not hang the test.
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof(buffer))) > 0;) report.append(buffer, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the walking child crashed, signal " << WTERMSIG(status);
  ASSERT_EQ(WEXITSTATUS(status), 0) << "3: cannot drop to nobody, 4: still privileged, 5: pipe";

  // Each walk's files, then the results of listing the three directories.
  std::vector<std::string> lines;
  // Each line was written with its line break, so nothing is lost by taking only what stands
  // before one.
  for (size_t start = 0, end; (end = report.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(report.substr(start, end - start));
  // The report has the form: files, "--", files, "--", codes. With three files in each walk that
  // makes eleven lines.
  const auto separator = std::find(lines.begin(), lines.end(), "--");
  ASSERT_NE(separator, lines.end());
  const auto second = std::find(separator + 1, lines.end(), "--");
  ASSERT_NE(second, lines.end());
  const Paths allFiles = Sorted(Paths(lines.begin(), separator));
  const Paths txtFiles = Sorted(Paths(separator + 1, second));
  const Paths codes(second + 1, lines.end());
  const Paths expected{"a.txt", "open/o.txt", "z-last/z.txt"};
  EXPECT_EQ(allFiles, expected);
  EXPECT_EQ(txtFiles, expected);
  // "listonly" gives EACCES too: its names can be read, but not the attributes that a record
  // needs.
  EXPECT_EQ(codes, (Paths{std::to_string(EACCES), std::to_string(EACCES), std::to_string(EACCES)}));
}

TEST_F(FileScannerTest, LeavesNoDescriptorsOpen) {
  // The iterator holds a descriptor of its own while it counts. That one is in both counts, so it
  // cancels out in the comparison.
  const auto openDescriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
  };
  for (int i = 0; i < 20; ++i) Dir.MakeFile("d" + std::to_string(i) + "/f.txt");
  const auto before = openDescriptors();
  for (const char* specs : {"*.*", "*.txt;*.doc"}) {
    Input.IncFileSpecs = specs;
    EXPECT_EQ(Walk(Dir.Path()).size(), 20u);
    EXPECT_EQ(openDescriptors(), before) << specs;
    {
      // This scanner is destroyed in the middle of a walk, so whatever listing it still holds open
      // must be closed by its destructor.
      TKzFileScanner abandoned(Input);
      abandoned.Start(Dir.Path());
      ASSERT_TRUE(abandoned.Next());
    }
    EXPECT_EQ(openDescriptors(), before) << specs;
  }
}

// The scanner, like the Sizing, enumerates a file under each mask it matches.
TEST_F(FileScannerTest, FileMatchingTwoMasksIsHandedOutOnce) {
  Dir.MakeFile("a.txt");
  Dir.MakeFile("b.txt");
  Dir.MakeFile("s/a.txt");
  // a.txt and s/a.txt fit both masks, b.txt only the first.
  Input.IncFileSpecs = "*.txt;a*";
  // At the first mask that matches: the order of the masks, then of the listing.
  EXPECT_EQ(Sorted(Walk(Dir.Path())), (Paths{"a.txt", "b.txt", "s/a.txt"}));
}

TEST_F(FileScannerTest, FindsTheFileAtTheBottomOfAChainLongerThanAPathMayBe) {
  test::TDirectoryChain chain(Dir.Path(), 3000, 1);  // paths of 6,000 bytes
  ASSERT_TRUE(chain.Made());
  // The handed-out path is expected in full, although at over 6,000 bytes it exceeds the 4,096
  // that Linux accepts in one call; the walk cannot reach the leaf by opening that path.
  std::string expected;
  for (int i = 0; i < 3000; ++i) expected += "d/";
  EXPECT_EQ(Walk(Dir.Path()), Paths{expected + "leaf"});
}
