/*
 * Checks the way from a selected item in a file manager to a running program: when the entry is
 * offered, which program is found, how it is started and what it receives. Small shell scripts
 * take the place of the program; they write their arguments to a record file and then create a
 * marker file beside it. The launch does not wait for the program to end, so the tests poll for
 * the marker before they read the record. The argument is also given to the program's own parser,
 * so that both sides are held to the same form.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/CommandLine.h"
#include "shellext/ContextMenuLaunch.h"
#include "tests/support/TestSupport.h"

namespace orvalis {
namespace {

void WriteProgram(const std::string& path, const std::string& text) {
  // The temporary stream is closed at the end of this statement. That matters, as Linux refuses to
  // run a file that is still open for writing.
  std::ofstream(path) << text;
  ::chmod(path.c_str(), 0755);
}

// What the started program was given, once it has written it.
std::string WaitForRecord(const std::string& path) {
  // Waits about ten seconds at most, 1000 rounds of 10 ms, so a program that never starts fails
  // the test instead of hanging it.
  for (int i = 0; i < 1000; ++i) {
    // The marker is made after the record is complete, so a half-written record is not read.
    std::ifstream in(path + ".done");
    if (in) {
      std::stringstream record;
      record << std::ifstream(path).rdbuf();
      return record.str();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "(the program never ran)";
}

TEST(ContextMenuLaunchTest, TheEntryIsOfferedForExactlyOneItem) {
  EXPECT_FALSE(OffersContextMenuEntry({}));
  EXPECT_TRUE(OffersContextMenuEntry({"/srv"}));
  EXPECT_FALSE(OffersContextMenuEntry({"/srv", "/home"}));
  EXPECT_STREQ(kContextMenuText, "Analyze Directory with Orvalis...");
  EXPECT_STREQ(kContextMenuHelp, "Launch Orvalis");
}

// The program receives /D="path" as one argument, and its own parser reads the path back as it
// was: blanks, quotes, a file, the root.
TEST(ContextMenuLaunchTest, TheProgramGetsThePathAsTheDirectoryToSize) {
  test::TTempDir dir;
  const std::string program = dir / "orvalis";
  const std::string record = dir / "record";
  // The count of arguments is recorded as well: a path split at a blank would give more than 1.
  WriteProgram(program, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + record + "'\ntouch '" + record + ".done'\n");
  const std::string selections[] = {dir.MakeDir("a folder with blanks"), dir.MakeFile("it's \"quoted\".txt"), "/",
                                    dir.MakeDir("dollar $HOME and `tick`")};
  for (const std::string& selected : selections) {
    SCOPED_TRACE(selected);
    ::unlink((record + ".done").c_str());
    // The marker of the round before has been removed by now; otherwise its old record would be
    // read at once.
    ASSERT_EQ(LaunchOrvalis(program, selected), "");
    EXPECT_EQ(WaitForRecord(record), "1\n/D=\"" + selected + "\"\n");
    // For the root the argument is /D="/". Quotes within a name are passed on as they are, and the
    // parser has to take only the outer pair away.
    const TCommandLine parsed = ParseCommandLine({DirectoryArgument(selected)});
    ASSERT_TRUE(parsed.Directory.has_value());
    EXPECT_EQ(*parsed.Directory, selected);
  }
}

TEST(ContextMenuLaunchTest, AProgramThatCannotStartIsReportedWithTheSystemsReason) {
  test::TTempDir dir;
  EXPECT_EQ(LaunchOrvalis(dir / "missing/orvalis", "/srv"), "Failed to execute Orvalis:\n\nNo such file or directory");
  // The file exists but has no execute permission, so the system gives another reason than for a
  // path that is not there.
  const std::string notExecutable = dir.MakeFile("orvalis");
  EXPECT_EQ(LaunchOrvalis(notExecutable, "/srv"), "Failed to execute Orvalis:\n\nPermission denied");
}

TEST(ContextMenuLaunchTest, TheProgramIsFoundFromWhereTheLauncherLies) {
  test::TTempDir dir;
  WriteProgram(dir.MakeDir("usr/bin") + "/orvalis", "#!/bin/sh\n");
  dir.MakeDir("usr/libexec/orvalis");
  WriteProgram(dir.MakeDir("build/app") + "/Orvalis", "#!/bin/sh\n");
  // The path is compared as text, so the ".." parts must stay in it. An Orvalis beside the
  // launcher, as in the build folder, is taken first.
  EXPECT_EQ(OrvalisProgramFor(dir / "usr/libexec/orvalis"), dir / "usr/libexec/orvalis/../../bin/orvalis");
  EXPECT_EQ(OrvalisProgramFor(dir / "build/app"), dir / "build/app/Orvalis");
  // When neither place has the program, the installed path is still returned, and the launch then
  // reports why it cannot start.
  EXPECT_EQ(OrvalisProgramFor(dir / "nowhere"), dir / "nowhere/../../bin/orvalis");
}

}  // namespace
}  // namespace orvalis
