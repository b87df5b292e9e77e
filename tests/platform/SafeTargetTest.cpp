// The one routine every user-named output goes through: what it refuses, which links it follows,
// what a replaced file keeps.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/OutputNotice.h"
#include "platform/SafeTarget.h"
#include "tests/support/SmallVolume.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;
namespace fs = std::filesystem;

namespace {

// Saves text through TSafeTargetFile and then inspects the disk for the outcome. Save constructs
// the target, writes and commits in that order, and turns an ESafeTargetError from any of these
// steps into text, so an empty string stands for success. The tests then compare contents, mode,
// owner or links, and several count what LeftoverTemporaries finds, so that neither a refused nor
// a finished save leaves a temporary behind. Cases that need foreign ownership or a mount skip
// without root, while the in-place case drops root in a forked child.
constexpr uid_t kOtherUser = 65534;  // nobody

std::string Contents(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Put(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Writes text to target; the empty string on success, else the error.
std::string Save(const std::string& target, const std::string& text) {
  // The constructor sits inside the try because a target can be refused before anything is
  // written. An exception of another type passes through and fails the test.
  try {
    TSafeTargetFile file(target);
    file.Write(text);
    file.Commit();
    return {};
  } catch (const ESafeTargetError& error) {
    return error.what();
  }
}

bool IsRoot() { return ::geteuid() == 0; }

// The iterator does not descend, so a temporary in a sub-directory is not counted.
int LeftoverTemporaries(const std::string& folder) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with(".orvalis-")) ++count;
  return count;
}

}  // namespace

TEST(SafeTarget, ATargetThatIsNoRegularFileIsRefusedAndLeftAsItIs) {
  test::TTempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  dir.MakeDir("folder");
  ::symlink("fifo", (dir / "link-to-fifo").c_str());
  // StillThere is a plain function pointer, so the lambdas in the table may capture nothing. They
  // use symlink_status, which looks at the name itself and does not follow a link.
  struct TCase {
    const char* Name;
    bool (*StillThere)(const fs::path&);
  };
  // The last case needs both checks: status follows the link and must still find the fifo, while
  // symlink_status must still find the link. Replacing either one by a regular file fails it.
  const TCase cases[] = {
      {"fifo", [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }},
      {"folder", [](const fs::path& p) { return fs::is_directory(fs::symlink_status(p)); }},
      {"link-to-fifo",
       [](const fs::path& p) { return fs::is_fifo(fs::status(p)) && fs::is_symlink(fs::symlink_status(p)); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The fifo has no reader, so an ordinary blocking open for writing would hang here. The
    // refusal has to come before such an open.
    const std::string error = Save(dir / c.Name, "report");
    EXPECT_NE(error.find("exists and is not a regular file; it is not replaced"), std::string::npos) << error;
    EXPECT_TRUE(c.StillThere(dir / c.Name));
  }
  EXPECT_EQ(LeftoverTemporaries(dir.Path()), 0);
}

TEST(SafeTarget, ANewFileIsMadeAndAnOldOneReplacedKeepingItsMode) {
  test::TTempDir dir;
  EXPECT_EQ(Save(dir / "new.pdf", "first"), "");
  EXPECT_EQ(Contents(dir / "new.pdf"), "first");
  ::chmod((dir / "new.pdf").c_str(), 0640);
  // Mode 0640 was set between the two saves, so the second one meets a mode the first did not
  // choose.
  EXPECT_EQ(Save(dir / "new.pdf", "second"), "");
  EXPECT_EQ(Contents(dir / "new.pdf"), "second");
  struct stat info {};
  ::stat((dir / "new.pdf").c_str(), &info);
  // The mask 07777 drops the file type bits but keeps setuid, setgid and sticky, so an extra
  // special bit would show as well.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(LeftoverTemporaries(dir.Path()), 0);
}

TEST(SafeTarget, AReplacedFileKeepsItsOwnerAndGroup) {
  if (!IsRoot()) GTEST_SKIP() << "needs root to give the file to another user";
  test::TTempDir dir;
  Put(dir / "report.rtf", "old");
  ASSERT_EQ(::chown((dir / "report.rtf").c_str(), kOtherUser, kOtherUser), 0);
  // The save runs as root, so a freshly made file would belong to root. The old owner and group
  // have to be carried over to the replacement.
  EXPECT_EQ(Save(dir / "report.rtf", "new"), "");
  struct stat info {};
  ::stat((dir / "report.rtf").c_str(), &info);
  EXPECT_EQ(info.st_uid, kOtherUser);
  EXPECT_EQ(info.st_gid, kOtherUser);
  EXPECT_EQ(Contents(dir / "report.rtf"), "new");
}

// A sticky folder anyone may write to, as /tmp: links are followed only as the kernel's
// protected_symlinks rule allows, whatever the machine's own setting.
TEST(SafeTarget, LinksInASharedStickyFolderAreFollowedOnlyWhenTheirOwnerMayBeTrusted) {
  if (!IsRoot()) GTEST_SKIP() << "needs root to plant a link of another user";
  test::TTempDir dir;
  const std::string shared = dir.MakeDir("shared");
  const std::string plain = dir.MakeDir("plain");
  ::chmod(shared.c_str(), 01777);
  const std::string victim = dir / "victim";
  // LinkOwner and FolderOwner are set anew for each case. The saving process is root, so uid 0 as
  // LinkOwner means its own link.
  struct TCase {
    const char* Name;
    std::string Folder;
    uid_t LinkOwner;
    uid_t FolderOwner;
    bool Followed;
  };
  // In the shared folder a link is followed if its owner is the saving user or the folder's owner.
  // Case one has link owner 65534 against user 0 and folder owner 0, so it is refused; case three
  // has 65534 on both link and folder, so it is followed. The last case has the owners of the
  // first, but its folder was not made sticky.
  const TCase cases[] = {
      {"another user's link in a shared folder", shared, kOtherUser, 0, false},
      {"own link in a shared folder", shared, 0, 0, true},
      {"the folder owner's link", shared, kOtherUser, kOtherUser, true},
      {"another user's link elsewhere", plain, kOtherUser, 0, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A followed save leaves "report" in the victim, so the old text is put back before each case.
    Put(victim, "precious");
    ::chown(c.Folder.c_str(), c.FolderOwner, 0);
    const std::string link = c.Folder + "/report.pdf";
    // Three cases share one folder and symlink fails on an existing name. The remove takes away
    // the link itself, not the victim, and does nothing in a folder that has no link yet.
    fs::remove(link);
    ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
    // lchown changes the link's own owner; chown would follow it and give away the victim instead.
    ASSERT_EQ(::lchown(link.c_str(), c.LinkOwner, c.LinkOwner), 0);
    const std::string error = Save(link, "report");
    if (c.Followed) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(Contents(victim), "report");
      EXPECT_TRUE(fs::is_symlink(link)) << "the link stays, its target is replaced";
    } else {
      EXPECT_NE(error.find("symbolic link of another user"), std::string::npos) << error;
      EXPECT_EQ(Contents(victim), "precious");
    }
    EXPECT_EQ(LeftoverTemporaries(c.Folder), 0);
  }
}

// A writable report in a folder where no temporary file can be made: written in place, and said.
TEST(SafeTarget, AWritableFileInAReadOnlyFolderIsWrittenInPlace) {
  test::TTempDir dir;
  const std::string folder = dir.MakeDir("locked");
  // The old text is longer than "new", so a write in place that did not shorten the file would
  // leave a visible tail. The modes set next let an ordinary user reach and write the file but add
  // nothing to its folder.
  Put(folder + "/report.html", "old content that is longer");
  ::chmod(dir.Path().c_str(), 0755);
  ::chmod((folder + "/report.html").c_str(), 0666);
  ::chmod(folder.c_str(), 0555);
  // Dropping root cannot be undone in the same process, so the saves run in a child and the parent
  // keeps its rights.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The group is changed before the user, because after setuid the process may no longer change
  // its group. Test assertions made here would not reach the parent, so each failing step has its
  // own exit code. _exit runs no destructors, which leaves the folder to the parent.
  if (child == 0) {
    // Root writes anywhere: the folder is read-only only to an ordinary user.
    if (IsRoot() && (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)) ::_exit(10);
    static std::string noticed;
    SetOutputNoticeSink([](const std::string& line) { noticed = line; });
    if (!Save(folder + "/report.html", "new").empty()) ::_exit(11);
    if (noticed.find("written in place") == std::string::npos) ::_exit(12);
    if (Save(folder + "/other.html", "x").empty()) ::_exit(13);  // a new file cannot be made there
    ::_exit(0);
  }
  // The wait comes before the folder's mode is restored. Otherwise an ordinary user's child could
  // find its own folder writable again and save through a temporary.
  int status = 0;
  ::waitpid(child, &status, 0);
  ::chmod(folder.c_str(), 0755);
  // The exit code has a meaning only after a normal exit; a child ended by a signal stops the test
  // here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Contents(folder + "/report.html"), "new");
}

TEST(SafeTarget, AWriteFailureCarriesTheSystemsReason) {
  if (!IsRoot()) GTEST_SKIP() << "needs root to mount a small file system";
  test::TTempDir dir;
  const std::string small = dir.MakeDir("small");
  const test::TSmallVolume volume(small, 64 << 10);
  if (!volume.Mounted()) GTEST_SKIP() << "cannot mount";
  Put(small + "/report.pdf", "old");
  // The text is 1048576 bytes, sixteen times the 65536 asked for the volume, so it cannot fit
  // whatever the file system keeps for itself.
  const std::string error = Save(small + "/report.pdf", std::string(1 << 20, 'x'));
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  EXPECT_EQ(Contents(small + "/report.pdf"), "old");
  EXPECT_EQ(LeftoverTemporaries(small), 0);
}
