// The real program in batch mode against the mistakes and odd targets of unattended use:
// values too long for an option, a mistyped option, a run the input refuses, and results
// files saved over links, devices, FIFOs and long names.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/InputObject.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TestSupport.h"
#include "xmlio/InputSpecFile.h"

using namespace orvalis;

namespace {

class BatchSafetyTest : public testing::Test {
 protected:
  test::TProcessResult Orvalis(const std::vector<std::string>& args) {
    return test::RunProgram(ORVALIS_BINARY, args, {{"ORVALIS_HOME", Home.Path()}});
  }
  // The program log, wherever below the home the program keeps it.
  std::string LogText() const {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Home.Path()))
      if (entry.path().filename() == "LogLogFile.Txt") return test::ReadWholeFile(entry.path());
    return {};
  }
  bool IsResultsFile(const std::string& path) const {
    return test::ReadWholeFile(path).find("<AnalysisOutput>") != std::string::npos;
  }

  test::TTempDir Home;
  test::TTempDir Data;
};

}  // namespace

TEST_F(BatchSafetyTest, ValuesLongerThanTheOptionAllowsAreRefusedNotCut) {
  Data.MakeFile("tree/a.txt", 10);
  // /SAVE= cut at 255 characters named this other file.
  const std::string folder = Data.MakeDir(std::string(200, 'd'));
  const std::string victim = folder + "/" + std::string(255 - folder.size() - 1, 'v');
  ASSERT_EQ(victim.size(), 255u);
  { std::ofstream(victim) << "precious"; }
  auto run = Orvalis({"/B", "/D=" + (Data / "tree"), "/SAVE=" + victim + ".OUT"});
  EXPECT_EQ(run.ExitCode, 2) << run.Output;
  EXPECT_NE(run.Output.find("The value of /SAVE= is 259 characters long; at most 255 are allowed"), std::string::npos)
      << run.Output;
  EXPECT_EQ(test::ReadWholeFile(victim), "precious");

  // /D= cut at 255 characters sized the parent.
  const std::string child = Data.MakeDir(std::string(200, 'p') + "/" + std::string(80, 'c'));
  ASSERT_GT(child.size(), 255u);
  const std::string out = Data / "long.OUT";
  run = Orvalis({"/B", "/D=" + child, "/SAVE=" + out});
  EXPECT_EQ(run.ExitCode, 2) << run.Output;
  EXPECT_NE(run.Output.find("The value of /D="), std::string::npos) << run.Output;
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(BatchSafetyTest, UnknownArgumentsAreNamedOnStandardErrorAndInTheLog) {
  Data.MakeFile("tree/a.txt", 10);
  const std::string out = Data / "r.OUT";
  const auto run = Orvalis({"/B", "/D=" + (Data / "tree"), "/SAV=" + (Data / "typo.OUT"), "/SAVE=" + out, "--verbose"});
  EXPECT_EQ(run.ExitCode, 0) << run.Output;  // still ignored, as before
  EXPECT_TRUE(IsResultsFile(out));
  for (const std::string& expected :
       {"Ignored argument: /SAV=" + (Data / "typo.OUT"), std::string("Ignored argument: --verbose")}) {
    EXPECT_NE(run.Output.find(expected), std::string::npos) << run.Output;
    EXPECT_NE(LogText().find(expected), std::string::npos) << expected;
  }
  EXPECT_EQ(run.Output.find("Ignored argument: /SAVE="), std::string::npos);
}

TEST_F(BatchSafetyTest, ARefusedRunSaysWhyOnStandardErrorAndInTheLog) {
  Data.MakeFile("tree/a.txt", 10);
  TInputObject spec;
  spec.IncFileSpecs = "*.txt;*.*";
  spec.Directory = Data / "tree";
  SaveInputXML(spec, Data / "mixed.INP");
  const auto run = Orvalis({"/B", "/I=" + (Data / "mixed.INP"), "/SAVE=" + (Data / "x.OUT")});
  EXPECT_NE(run.ExitCode, 0);
  const std::string reason = "Cannot have '*.*' combined with other file specs!";
  EXPECT_NE(run.Output.find(reason), std::string::npos) << run.Output;
  EXPECT_NE(LogText().find(reason), std::string::npos) << LogText();
  EXPECT_FALSE(std::filesystem::exists(Data / "x.OUT"));
}

TEST_F(BatchSafetyTest, SaveFollowsLinksAndNeverReplacesWhatIsNotARegularFile) {
  Data.MakeFile("tree/a.txt", 10);
  const std::string tree = "/D=" + (Data / "tree");

  // A link to a results file: the link stays, the file it names gets the results.
  const std::string real = Data.MakeFile("kept/real.OUT");
  std::filesystem::create_symlink(real, Data / "link.OUT");
  auto run = Orvalis({"/B", tree, "/SAVE=" + (Data / "link.OUT")});
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_TRUE(std::filesystem::is_symlink(Data / "link.OUT"));
  EXPECT_TRUE(IsResultsFile(real));

  // A FIFO and a directory are refused and stay what they are.
  ASSERT_EQ(::mkfifo((Data / "pipe").c_str(), 0600), 0);
  Data.MakeDir("folder.OUT");
  for (const std::string& target : {Data / "pipe", Data / "folder.OUT"}) {
    run = Orvalis({"/B", tree, "/SAVE=" + target});
    EXPECT_EQ(run.ExitCode, 1) << target;
    EXPECT_NE(run.Output.find("exists and is not a regular file"), std::string::npos) << run.Output;
  }
  struct stat info {};
  ASSERT_EQ(::lstat((Data / "pipe").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_TRUE(std::filesystem::is_directory(Data / "folder.OUT"));

  // A device node (as root the rename would replace it; a private one, never the system's,
  // so that a failure here cannot break the machine).
  if (::mknod((Data / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    run = Orvalis({"/B", tree, "/SAVE=" + (Data / "null")});
    EXPECT_EQ(run.ExitCode, 1);
    ASSERT_EQ(::lstat((Data / "null").c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
  }

  // A name of 250 bytes is valid; the temporary name beside it must be too.
  const std::string longName = Data / (std::string(246, 'n') + ".OUT");
  run = Orvalis({"/B", tree, "/SAVE=" + longName});
  if (longName.size() <= 255) {
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_TRUE(IsResultsFile(longName));
  }
  // Nothing temporary is left behind.
  for (const auto& entry : std::filesystem::directory_iterator(Data.Path()))
    EXPECT_EQ(entry.path().filename().string().find(".orvalis-"), std::string::npos) << entry.path();
}

TEST(InteractiveStart, UnknownArgumentsAreNamedOnStandardError) {
  test::TTempDir home;
  const std::string shot = home / "shot.png";
  const auto run = test::RunProgram(ORVALIS_BINARY, {"/bogus", "--screenshot=" + shot},
                                    {{"ORVALIS_HOME", home.Path()}, {"QT_QPA_PLATFORM", "offscreen"}});
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("Ignored argument: /bogus"), std::string::npos) << run.Output;
  EXPECT_EQ(run.Output.find("Ignored argument: --screenshot"), std::string::npos) << run.Output;
}

// "/projects" (once a print job, as a prefix of /PR) is an unknown argument.
TEST_F(BatchSafetyTest, AValueLessOptionIsNoPrefix) {
  Data.MakeFile("tree/a.txt", 10);
  const std::string out = Data / "r.OUT";
  const auto projects = Orvalis({"/B", "/D=" + (Data / "tree"), "/projects", "/SAVE=" + out});
  EXPECT_EQ(projects.ExitCode, 0) << projects.Output;
  EXPECT_EQ(projects.Output, "Orvalis: Ignored argument: /projects\n");
  EXPECT_TRUE(IsResultsFile(out));
}

// Without any output asked for, the run shows its totals on standard output; a bare directory
// is the one sized.
TEST_F(BatchSafetyTest, ARunWithoutOutputsPrintsItsTotals) {
  Data.MakeFile("tree/a.txt", 1000);
  Data.MakeFile("tree/sub/b.log", 2500);
  const auto run = Orvalis({"/B", Data / "tree"});
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_EQ(run.Output, Data / "tree" + "\n  Total Size   : 3500 bytes\n  Files        : 2\n  Directories  : 2\n");
  const auto saved = Orvalis({"/B", Data / "tree", "/SAVE=" + (Data / "r.OUT")});
  EXPECT_EQ(saved.Output, "");
}
