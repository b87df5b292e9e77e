/*
 * Runs the commands that delete, trash and open files against real entries in a temporary
 * directory. TRecordingPrompts stands in for the user: answers are queued before a command runs,
 * and its record afterwards shows which questions and messages came up, so a test can compare what
 * was said with what is left on disk. The opening tests start a recording program, or a path with
 * nothing behind it, instead of the desktop's own. Two tests change environment variables of the
 * whole process and put them back.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/UserPrompts.h"
#include "sizing/TreeFileCommands.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/LookAlikeNames.h"
#include "tests/support/SmallVolume.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

// Uses lstat, so a symbolic link counts as present even when its target is gone. A failing lstat
// of whatever cause reads as absent.
bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// A victim with a decoy of the same name in a folder beside it.
struct TDecoyFixture {
  test::TTempDir Dir;
  std::string Victim = Dir.MakeDir("keep/victim");
  std::string VictimFile = Dir.MakeFile("keep/victim.bin", 100);
  // A file inside a folder also called victim, so checking this one path shows that both the
  // folder and its content survived.
  std::string Decoy = Dir.MakeFile("decoy-folder/victim/victim.bin", 5);
  std::string DecoyFile = Dir.MakeFile("decoy-folder/victim.bin", 6);
  TRecordingPrompts Prompts;
  TTreeFileCommands Commands{Prompts, TDiskCommands(Dir / "Trash")};
};

}  // namespace

TEST(TreeFileCommands, AYesRemovesOnlyWhatWasNamed) {
  for (const bool toTrash : {false, true}) {
    TDecoyFixture f;
    f.Dir.MakeFile("keep/victim/inside/deep.txt", 10);
    f.Prompts.QueueAnswer(true);
    f.Prompts.QueueAnswer(true);
    EXPECT_TRUE(f.Commands.RemoveDirectory(f.Victim, toTrash)) << toTrash;
    EXPECT_TRUE(f.Commands.RemoveFile(f.VictimFile, toTrash)) << toTrash;
    EXPECT_FALSE(Exists(f.Victim));
    EXPECT_FALSE(Exists(f.VictimFile));
    EXPECT_TRUE(Exists(f.Decoy));
    EXPECT_TRUE(Exists(f.DecoyFile));
    EXPECT_EQ(Exists(f.Dir / "Trash/files/victim"), toTrash);
    // Stops the test on a wrong count, since the next check reads entry 1, the file's question
    // after the directory's.
    ASSERT_EQ(f.Prompts.Entries().size(), 2u) << "two questions, no message";
    EXPECT_EQ(f.Prompts.Entries()[1].Text, toTrash
                                               ? "Move the file \"" + f.VictimFile + "\" to the trash?"
                                               : "Delete the file \"" + f.VictimFile + "\"?  This cannot be undone.");
  }
}

TEST(TreeFileCommands, NothingHappensWithoutAYesOrWhereTheNameChangedItsKind) {
  TDecoyFixture f;
  EXPECT_FALSE(f.Commands.RemoveDirectory(f.Victim, false));  // the answer is No
  EXPECT_FALSE(f.Commands.RemoveFile(f.VictimFile, false));
  EXPECT_FALSE(f.Commands.RemoveDirectory("/", false));  // not even asked
  EXPECT_EQ(f.Prompts.Entries().size(), 2u);
  EXPECT_TRUE(Exists(f.Victim));
  EXPECT_TRUE(Exists(f.VictimFile));

  // The file listed became a directory since: left alone, and said so.
  ASSERT_EQ(::unlink(f.VictimFile.c_str()), 0);
  f.Dir.MakeDir("keep/victim.bin");
  f.Prompts.QueueAnswer(true);
  EXPECT_FALSE(f.Commands.RemoveFile(f.VictimFile, false));
  EXPECT_TRUE(Exists(f.VictimFile));
  EXPECT_EQ(f.Prompts.Messages().back(), "Not a file any more, left alone: " + f.VictimFile);
}

TEST(TreeFileCommands, AFailureIsSaidAndKeepsTheNode) {
  // A directory nobody may write to: a volume of the test's own made read-only (root ignores
  // the permission bits).
  if (::geteuid() != 0) GTEST_SKIP() << "a volume of the test's own needs root";
  test::TTempDir dir;
  const std::string volume = dir.MakeDir("volume");
  const test::TSmallVolume small(volume, 1 << 20);
  if (!small.Mounted()) GTEST_SKIP() << "no volume could be mounted";
  const std::string victim = dir.MakeDir("volume/victim");
  const std::string file = dir.MakeFile("volume/victim/x", 1);
  // Read-only comes last, because the victim and its file could not be created afterwards. Root is
  // then refused too.
  ASSERT_EQ(::mount("tmpfs", volume.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
  TRecordingPrompts prompts;
  prompts.QueueAnswer(true);
  prompts.QueueAnswer(true);
  TTreeFileCommands commands(prompts, TDiskCommands(dir / "Trash"));
  EXPECT_FALSE(commands.RemoveDirectory(victim, false));
  // With a start position of 0, rfind can match at the beginning only, so a result of 0 means the
  // message starts with this text. What follows the blank line is left open.
  EXPECT_EQ(prompts.Messages().back().rfind("Could not delete all of: " + victim + "\n\n", 0), 0u);
  EXPECT_FALSE(commands.RemoveFile(file, false));
  EXPECT_EQ(prompts.Messages().back().rfind("Could not delete: " + file + "\n\n", 0), 0u);
  EXPECT_TRUE(Exists(file));
}

TEST(TreeFileCommands, ATerminalThatCannotStartIsNamed) {
  test::TTempDir dir;
  const std::string where = dir.MakeDir("here");
  // Copied into a string, because setenv below may invalidate what getenv returned.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  const char* oldTerminal = std::getenv("TERMINAL");
  const std::string keptTerminal = oldTerminal ? oldTerminal : "";
  ::setenv("TERMINAL", "no-such-terminal-program", 1);
  ::setenv("PATH", dir.MakeDir("empty-bin").c_str(), 1);
  TRecordingPrompts prompts;
  // PATH names an empty folder here, so programs looked up by name are not found. The environment
  // is restored before the checks, since a failing ASSERT leaves the test at once.
  TTreeFileCommands(prompts).OpenTerminalIn(where);
  ::setenv("PATH", oldPath.c_str(), 1);
  if (oldTerminal)
    ::setenv("TERMINAL", keptTerminal.c_str(), 1);
  else
    ::unsetenv("TERMINAL");
  ASSERT_EQ(prompts.Messages().size(), 1u);
  const std::string message = prompts.Messages().front();
  EXPECT_EQ(message.rfind("No terminal program could be started in " + where, 0), 0u);
  for (const char* program : {"no-such-terminal-program", "x-terminal-emulator", "xterm"})
    EXPECT_NE(message.find(program), std::string::npos) << program;
}

// The opener runs on its own: its record is awaited, a few seconds at most.
bool AwaitRun(const test::TFakeOpener& opener) {
  // 1000 rounds of 10 ms make about 10 seconds at most; a run seen earlier ends the wait at once.
  for (int i = 0; i < 1000 && !opener.Ran(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return opener.Ran();
}

TEST(TreeFileCommands, OpenHandsTheOpenerTheBytesOfTheName) {
  test::TTempDir dir;
  const std::string folder = dir.MakeDir(test::kBadName);
  const std::string file = dir.MakeFile(test::kBadName + "/" + test::kBadName + ".txt", 3);
  dir.MakeDir(test::kLookAlike);
  dir.MakeFile(test::kBadName + "/" + test::kLookAlike + ".txt", 3);
  const test::TFakeOpener opener;
  TRecordingPrompts prompts;
  TTreeFileCommands commands(prompts, TDiskCommands(), opener.Path());
  // Member pointers let one loop drive both commands. The last path is full of characters a shell
  // would act on, and its touch would leave a file behind as evidence.
  const struct {
    void (TTreeFileCommands::*Command)(const std::string&);
    std::string Path;
  } cases[] = {{&TTreeFileCommands::Open, file},
               {&TTreeFileCommands::OpenInFileManager, folder},
               {&TTreeFileCommands::Open, folder + "/it's $(touch " + (dir / "touched") + ") *"}};
  for (const auto& c : cases) {
    // Without this, AwaitRun could return on the record of the case before.
    opener.Forget();
    (commands.*c.Command)(c.Path);
    ASSERT_TRUE(AwaitRun(opener)) << c.Path;
    // Comparing the whole list also shows that the path arrived as one argument, neither split nor
    // expanded.
    EXPECT_EQ(opener.Arguments(), std::vector<std::string>{c.Path});
  }
  EXPECT_FALSE(test::PathExists(dir / "touched")) << "no shell read the name";
  EXPECT_TRUE(prompts.Entries().empty());
}

TEST(TreeFileCommands, AnOpenerThatCannotStartIsSaid) {
  test::TTempDir dir;
  TRecordingPrompts prompts;
  TTreeFileCommands commands(prompts, TDiskCommands(), dir / "no-such-opener");
  commands.Open(dir.Path() + "/a.txt");
  commands.OpenInFileManager(dir.Path());
  commands.Open("");  // nothing focused: nothing to say
  // Three calls, two messages, in call order. They are read without waiting, so a failed start
  // must be reported before the call returns.
  EXPECT_EQ(prompts.Messages(),
            (std::vector<std::string>{"No program could be started to open " + dir.Path() + "/a.txt",
                                      "Error Trying to start the File Manager: " + dir.Path()}));
}

TEST(TreeFileCommands, TheDesktopsOpenerUnlessTheEnvironmentNamesAnother) {
  const char* old = std::getenv("ORVALIS_OPENER");
  const std::string kept = old ? old : "";
  ::unsetenv("ORVALIS_OPENER");
  EXPECT_EQ(TTreeFileCommands::DesktopOpener(), "xdg-open");
  ::setenv("ORVALIS_OPENER", "/opt/own-opener", 1);
  EXPECT_EQ(TTreeFileCommands::DesktopOpener(), "/opt/own-opener");
  // The EXPECTs above do not end the test, so this restoring is reached even when one of them
  // fails.
  if (old)
    ::setenv("ORVALIS_OPENER", kept.c_str(), 1);
  else
    ::unsetenv("ORVALIS_OPENER");
}
