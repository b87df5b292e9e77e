/*
 * Runs the disk commands on real temporary trees and checks both the returned result and what is
 * left on disk. A command reports through a TDiskResult: Done tells whether it worked, and Reason
 * holds the text for a failure. The trash directory is given to the constructor, so tests that use
 * it keep their trash under a temporary directory. File names with bytes that are not UTF-8 run
 * through several tests, because a command must reach the entry by its exact bytes and not by a
 * converted name. The last test covers the URL and shell texts made from such paths.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/DiskCommands.h"
#include "tests/support/ImmutableFile.h"
#include "tests/support/LookAlikeNames.h"
#include "tests/support/TestSupport.h"

namespace orvalis::test {
namespace {

namespace fs = std::filesystem;

// The working directory for the life of the object.
class TWorkingDirectory {
 public:
  // Previous is read in the initializer list, before the body changes the directory; otherwise the
  // destructor would go back to the new directory.
  explicit TWorkingDirectory(const std::string& path) : Previous(fs::current_path()) { fs::current_path(path); }
  ~TWorkingDirectory() { fs::current_path(Previous); }

 private:
  fs::path Previous;
};

// A tree with the badly named directory and file, their look-alikes beside them and in the
// working directory.
struct TLookAlikes {
  TTempDir Tree;
  TTempDir Cwd;
  // Members are built in order of declaration, so Cwd exists when Inside enters it, and on
  // destruction the old working directory is restored before Cwd goes.
  TWorkingDirectory Inside{Cwd.Path()};
  std::string Real = Tree.MakeDir(kBadName);
  std::string RealFile = Tree.MakeFile(kBadName + ".txt", 10);
  // Real and RealFile already exist here. The look-alikes in Cwd would catch a command that
  // resolves a converted name relative to the working directory, those in Tree one that converts
  // the full path.
  TLookAlikes() {
    Tree.MakeFile(kBadName + "/inner", 100);
    Tree.MakeFile(kLookAlike + "/keep", 100);
    Tree.MakeFile(kLookAlike + ".txt", 10);
    Cwd.MakeFile(kLookAlike + "/keep", 100);
    Cwd.MakeFile(kLookAlike + ".txt", 10);
  }
  void ExpectLookAlikesKept() const {
    EXPECT_TRUE(PathExists(Tree / (kLookAlike + "/keep")));
    EXPECT_TRUE(PathExists(Tree / (kLookAlike + ".txt")));
    EXPECT_TRUE(PathExists(Cwd / (kLookAlike + "/keep")));
    EXPECT_TRUE(PathExists(Cwd / (kLookAlike + ".txt")));
  }
};

TEST(DiskCommandsTest, ActsOnTheBytesOfTheNameAndNoLookAlike) {
  struct TCase {
    const char* Command;
    bool OnFile;
  };
  for (const TCase c : {TCase{"delete", false}, TCase{"trash", false}, TCase{"delete", true}, TCase{"trash", true}}) {
    SCOPED_TRACE(std::string(c.Command) + (c.OnFile ? " file" : " directory"));
    // The target is gone after each command, so each case builds its own trees.
    TLookAlikes t;
    TTempDir data;
    const TDiskCommands disk(data / "Trash");
    const std::string target = c.OnFile ? t.RealFile : t.Real;
    ASSERT_TRUE(disk.Exists(target));
    EXPECT_EQ(disk.IsDirectory(target), !c.OnFile);
    // MoveToTrash takes files and directories alike, while deleting has one command for each kind.
    const TDiskResult result = std::string(c.Command) == "trash" ? disk.MoveToTrash(target)
                               : c.OnFile                        ? disk.DeleteFile(target)
                                                                 : disk.DeleteDirectoryTree(target);
    EXPECT_TRUE(result.Done) << result.Reason;
    EXPECT_FALSE(PathExists(target));
    EXPECT_FALSE(disk.Exists(target));
    t.ExpectLookAlikesKept();
    if (std::string(c.Command) == "trash") {
      const std::string name = c.OnFile ? kBadName + ".txt" : kBadName;
      EXPECT_TRUE(PathExists(data / ("Trash/files/" + name)));
    }
  }
}

// Both files have the same name, so their sizes tell them apart: the 5 bytes from one/ keep the
// name, and the 7 bytes from two/ are stored with ".2" added.
TEST(DiskCommandsTest, TrashKeepsWhereEachEntryCameFromAndNumbersTwins) {
  TTempDir tree;
  TTempDir data;
  const TDiskCommands disk(data / "Trash");
  tree.MakeFile("one/" + kBadName, 5);
  tree.MakeFile("two/" + kBadName, 7);
  ASSERT_TRUE(disk.MoveToTrash(tree / ("one/" + kBadName)).Done);
  ASSERT_TRUE(disk.MoveToTrash(tree / ("two/" + kBadName)).Done);

  EXPECT_EQ(fs::file_size(data / ("Trash/files/" + kBadName)), 5u);
  EXPECT_EQ(fs::file_size(data / ("Trash/files/" + kBadName + ".2")), 7u);
  // The info file is named after the stored entry, ".2" included, while its Path line keeps the
  // original name.
  const std::string info = FileBytes(data / ("Trash/info/" + kBadName + ".2.trashinfo"));
  // A result of 0 from rfind with start position 0 means that the text begins with this header.
  EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u) << info;
  // The bytes FF FE C3 28 come out as %FF%FE and %C3%28, so the valid ASCII "(" is escaped too,
  // while "-" stays as it is.
  EXPECT_NE(info.find("/two/bad%FF%FE-%C3%28\n"), std::string::npos) << info;
  EXPECT_NE(info.find("\nDeletionDate=20"), std::string::npos) << info;
}

TEST(DiskCommandsTest, DeletesATreeDeeperThanAPathCanName) {
  TTempDir tree;
  tree.MakeFile("deep/beside", 10);
  {
    // 5000 levels with names of 123 bytes and a separator each make a path of 620,000 bytes, far
    // above the 4,096 that Linux takes in one call.
    TDirectoryChain chain(tree / "deep", 5000, 123);
    ASSERT_TRUE(chain.Made());
    const TDiskResult result = TDiskCommands().DeleteDirectoryTree(tree / "deep");
    EXPECT_TRUE(result.Done) << result.Reason;
  }
  EXPECT_FALSE(PathExists(tree / "deep"));
  EXPECT_TRUE(PathExists(tree.Path()));
}

TEST(DiskCommandsTest, FailuresCarryTheSystemsReason) {
  TTempDir tree;
  const TDiskCommands disk(tree / "Trash");
  tree.MakeFile("dir/file", 1);
  // The commands run while this array is being filled, in the order listed, so they are finished
  // before the loop looks at the first result. Each must fail and leave dir/file in place for the
  // next.
  const struct {
    const char* What;
    TDiskResult Result;
    const char* Reason;
  } cases[] = {
      {"delete a missing file", disk.DeleteFile(tree / "missing"), "missing: No such file or directory"},
      {"delete a directory as a file", disk.DeleteFile(tree / "dir"), "dir: Is a directory"},
      {"delete a file as a tree", disk.DeleteDirectoryTree(tree / "dir/file"), "file: Not a directory"},
      {"delete below a missing directory", disk.DeleteDirectoryTree(tree / "gone/dir"), "No such file or directory"},
      {"trash a missing entry", disk.MoveToTrash(tree / "missing"), "missing: No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_FALSE(c.Result.Done);
    EXPECT_EQ(c.Result.Reason, c.Reason);
  }

  // A tree that can be deleted only in part names the entry that stayed and why.
  tree.MakeFile("part/a/stuck", 1);
  tree.MakeFile("part/b/goes", 1);
  const std::string stuck = tree / "part/a/stuck";
  std::string expected;
  std::unique_ptr<TImmutableFile> immutable;
  // Root is not held back by mode bits, so it needs the immutable flag to make the file stay,
  // which gives EPERM. For other users a parent directory without write permission is enough,
  // which gives EACCES.
  if (::geteuid() == 0) {
    immutable = std::make_unique<TImmutableFile>(stuck);
    if (!immutable->IsSet()) GTEST_SKIP() << "the file system takes no immutable flag";
    expected = "part/a/stuck: Operation not permitted";
  } else {
    ::chmod((tree / "part/a").c_str(), 0555);
    expected = "part/a/stuck: Permission denied";
  }
  const TDiskResult partial = disk.DeleteDirectoryTree(tree / "part");
  EXPECT_FALSE(partial.Done);
  EXPECT_EQ(partial.Reason, expected);
  EXPECT_TRUE(PathExists(stuck));
  // The sibling branch must be gone: one entry that cannot be removed does not stop the rest of
  // the deletion.
  EXPECT_FALSE(PathExists(tree / "part/b"));
  // The flag and the mode are put back before tree goes, since stuck could not be removed
  // otherwise.
  immutable.reset();
  ::chmod((tree / "part/a").c_str(), 0755);
}

TEST(DiskCommandsTest, DeletingATreeLeavesWhatLinksPointTo) {
  TTempDir tree;
  tree.MakeFile("outside/precious", 10);
  tree.MakeDir("doomed");
  // The link inside the tree must be removed as an entry of its own, without stepping into
  // outside.
  fs::create_directory_symlink(tree / "outside", tree / "doomed/link");
  ASSERT_TRUE(TDiskCommands().DeleteDirectoryTree(tree / "doomed").Done);
  EXPECT_FALSE(PathExists(tree / "doomed"));
  EXPECT_TRUE(PathExists(tree / "outside/precious"));
  // A link given as the directory itself is refused, its target kept.
  fs::create_directory_symlink(tree / "outside", tree / "alias");
  EXPECT_FALSE(TDiskCommands().DeleteDirectoryTree(tree / "alias").Done);
  EXPECT_TRUE(PathExists(tree / "outside/precious"));
}

TEST(DiskCommandsTest, StartsAProgramInTheDirectoryItself) {
  TLookAlikes t;
  const std::string out = t.Cwd / "pwd.out";
  // With sh -c, the first argument after the script becomes $0, so out reaches the shell without
  // being quoted into the script. The script writes to a ".part" file and renames it, so the wait
  // below never sees a half-written out.
  const TDiskResult started =
      TDiskCommands().StartProgramIn(t.Real, {"sh", "-c", "pwd -P > \"$0.part\" && mv \"$0.part\" \"$0\"", out});
  ASSERT_TRUE(started.Done) << started.Reason;
  // Done can be reported while the program is still running, so this waits up to 500 times 10 ms,
  // five seconds.
  for (int i = 0; i < 500 && !PathExists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(FileBytes(out), fs::canonical(t.Real).string() + "\n");

  // A program that cannot be found must show up in the result itself, not just in the started
  // process.
  const TDiskResult missing = TDiskCommands().StartProgramIn(t.Real, {"orvalis-no-such-program"});
  EXPECT_FALSE(missing.Done);
  EXPECT_EQ(missing.Reason, "orvalis-no-such-program: No such file or directory");
}

TEST(DiskCommandsTest, TextsThatNameTheBytes) {
  // Valid UTF-8 without control characters stays plain in the shell text, even with spaces or "#".
  // Other bytes, or a line break, switch the whole text to the $'...' form, in which a quote is
  // escaped as well.
  const struct {
    std::string Path;
    std::string Url;
    std::string Shell;
  } cases[] = {
      {"/home/u/plain dir", "file:///home/u/plain%20dir", "/home/u/plain dir"},
      {"/t/caf\xc3\xa9", "file:///t/caf%C3%A9", "/t/caf\xc3\xa9"},
      {"/t/" + kBadName, "file:///t/bad%FF%FE-%C3%28", "$'/t/bad\\xff\\xfe-\\xc3('"},
      {"/t/" + kLookAlike, "file:///t/bad%EF%BF%BD%EF%BF%BD-%EF%BF%BD%28", "/t/" + kLookAlike},
      {"/t/line\nbreak", "file:///t/line%0Abreak", "$'/t/line\\x0abreak'"},
      {"/t/it's\xff", "file:///t/it%27s%FF", "$'/t/it\\'s\\xff'"},
      {"/t/100%#?", "file:///t/100%25%23%3F", "/t/100%#?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(FileUrlOf(c.Path), c.Url);
    EXPECT_EQ(ShellTextOf(c.Path), c.Shell);
    // Plain texts are left out, as bash would split "/home/u/plain dir" into two words.
    if (c.Shell.starts_with("$'")) {
      // What a shell makes of the quoted text: the bytes again.
      TTempDir scripts;
      // The temporary stream is closed at the end of this statement, so the script is complete
      // before bash reads it. The $'...' form needs bash; popen's own sh need not know it.
      std::ofstream(scripts / "print.sh") << "printf %s " << c.Shell << "\n";
      FILE* shell = ::popen(("bash " + (scripts / "print.sh")).c_str(), "r");
      ASSERT_NE(shell, nullptr);
      std::string read;
      // ch is an int so that the byte FF, which occurs in these paths, is not taken for EOF.
      for (int ch = std::fgetc(shell); ch != EOF; ch = std::fgetc(shell)) read += static_cast<char>(ch);
      ::pclose(shell);
      EXPECT_EQ(read, c.Path);
    }
  }
}

}  // namespace
}  // namespace orvalis::test
