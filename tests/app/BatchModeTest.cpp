/*
 * Starts the real program with batch options and judges it from outside, by exit status, captured
 * output and the files it leaves. Tests of the fixture usually build a small tree in Data, run the
 * program with Home as its ORVALIS_HOME, then read the results file or the database back with the
 * program's own loading code. Settings, log and databases stay in the home folder, so later runs
 * in one test meet what earlier ones left, while the next test starts afresh. The statuses told
 * apart are 0 for success, 1 for failure, 2 for a window without a display and 3 for a sizing with
 * unreadable directories.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "database/DbConnection.h"
#include "database/StoredSizing.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"
#include "sizing/SizingTree.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TestSupport.h"
#include "xmlio/InputSpecFile.h"
#include "xmlio/ResultsFile.h"

using namespace orvalis;

namespace {

class BatchModeTest : public testing::Test {
 protected:
  // Unlike a helper that fills in the usual options, this passes the arguments as they are, so
  // each test has to give /B and its directories itself.
  test::TProcessResult Orvalis(const std::vector<std::string>& args) {
    return test::RunProgram(ORVALIS_BINARY, args, {{"ORVALIS_HOME", Home.Path()}});
  }

  // The results file read back the way the program loads it.
  struct TLoadedResults {
    TInputObject Input;
    // Output is constructed from Input, so Input must stay declared above it: members are
    // constructed in the order of their declaration.
    TOutputObject Output{Input};
    TSizingTree Tree;
    TRecordingPrompts Prompts;
  };
  // Gives null when the file does not load completely, so callers assert the pointer before they
  // use it. The parts are built in place on the heap, and handing out the pointer leaves Output
  // beside the very Input it was built from.
  static std::unique_ptr<TLoadedResults> LoadResults(const std::string& file) {
    auto loaded = std::make_unique<TLoadedResults>();
    if (!LoadOutputXML(loaded->Output, loaded->Tree, file, loaded->Prompts).Complete) return nullptr;
    return loaded;
  }

  test::TTempDir Home;
  test::TTempDir Data;
};

}  // namespace

TEST_F(BatchModeTest, SizesAndSavesTheResultsFile) {
  Data.MakeFile("tree/a.txt", 1000);
  Data.MakeFile("tree/sub/b.log", 2500);
  const std::string out = Data / "result.OUT";
  const auto run = Orvalis({"/B", "/D=" + (Data / "tree"), "/SAVE=" + out});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;

  const auto results = LoadResults(out);
  ASSERT_TRUE(results);
  EXPECT_EQ(results->Output.TotalFiles, 2);
  EXPECT_EQ(results->Output.TotalSize, 3500);
  // The sized directory counts itself: tree and tree/sub make 2. The sizes are 1000 + 2500 = 3500.
  EXPECT_EQ(results->Output.TotalDirectories, 2);
  EXPECT_EQ(results->Output.DirectorySized, Data / "tree");
  ASSERT_FALSE(results->Tree.IsEmpty());
  // Node names end in a slash, while DirectorySized above keeps the path as it was given on the
  // command line.
  EXPECT_EQ(results->Tree.First()->Name(), Data / "tree/");
  // The test never wrote this file, so the run itself must have made the settings in its home
  // folder.
  EXPECT_TRUE(std::filesystem::exists(Home / "Orvalis.ini"));
}

// ORVALIS_PHASES names a file that takes each step's time, in the order the run takes them;
// the run's own output and results are as without it.
TEST_F(BatchModeTest, StepTimesGoToTheNamedFileOnly) {
  Data.MakeFile("tree/a.txt", 1000);
  Data.MakeFile("tree/sub/b.log", 2500);
  const std::string out = Data / "timed.OUT";
  const std::string phases = Data / "phases.txt";
  // The run without ORVALIS_PHASES gives the output to compare with. It saves to another file, so
  // the results checked below can only come from the timed run.
  const auto plain = Orvalis({"/B", "/D=" + (Data / "tree"), "/SAVE=" + (Data / "plain.OUT")});
  const auto run = test::RunProgram(ORVALIS_BINARY, {"/B", "/D=" + (Data / "tree"), "/SAVE=" + out},
                                    {{"ORVALIS_HOME", Home.Path()}, {"ORVALIS_PHASES", phases}});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_EQ(run.Output, plain.Output);
  const auto results = LoadResults(out);
  ASSERT_TRUE(results);
  EXPECT_EQ(results->Output.TotalSize, 3500);

  std::ifstream lines(phases);
  std::vector<std::string> steps;
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string name;
    // The start value catches a line that ends after the name: nothing is read into micros then,
    // it stays at -1 and the check below fails.
    long long micros = -1;
    fields >> name >> micros;
    EXPECT_GE(micros, 0) << line;
    steps.push_back(name);
  }
  // The whole list is compared, so a step that is missing, repeated, renamed or moved fails the
  // test. A new step in the program needs its name here at the place where it runs.
  const std::vector<std::string> expected = {
      "main",           "command-line", "session",        "input",         "sizing-setup",  "estimate-first-phase",
      "walk",           "sizing-end",   "results-format", "results-write", "results-fsync", "results-rename",
      "results-logged", "batch-end"};
  EXPECT_EQ(steps, expected);
}

TEST_F(BatchModeTest, UsesTheInputSpecificationFile) {
  Data.MakeFile("tree/a.txt", 1000);
  Data.MakeFile("tree/b.log", 2500);
  TInputObject spec;
  // Only b.log matches, so the total expected below is 2500 and not the 3500 of both files.
  spec.IncFileSpecs = "*.log";
  spec.Directory = Data / "tree";
  // The program has not run in this home yet, so the folder for the specifications is made here
  // before the file is saved into it.
  SaveInputXML(spec, Home.MakeDir("InputSpecs") + "/LogsOnly.INP");
  const std::string out = Data / "logs.OUT";
  // A bare name is looked up in the input-specification folder; the loaded file names the directory.
  const auto run = Orvalis({"/b", "/I=LogsOnly.INP", "/SAVE=" + out});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  const auto results = LoadResults(out);
  ASSERT_TRUE(results);
  EXPECT_EQ(results->Output.TotalSize, 2500);
}

TEST_F(BatchModeTest, FailuresAreReportedWithANonZeroStatus) {
  Data.MakeFile("tree/a.txt", 10);
  { std::ofstream(Data / "broken.INP") << "<InputObject><IncFileSpecs>"; }
  // The arguments of one failing run and a part of the message it must print.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // In order: a directory that does not exist, a results file in a missing folder, an absent
  // specification, one cut off in the middle of an element, no directory at all, and a number that
  // is not one. The first five name a results file, so the loop can check that none was made.
  const std::vector<Case> cases = {
      {{"/B", "/D=" + (Data / "missing"), "/SAVE=" + (Data / "x.OUT")}, "not a readable directory"},
      {{"/B", "/D=" + (Data / "tree"), "/SAVE=" + (Data / "no/such/dir/x.OUT")}, "Cannot save the results"},
      {{"/B", "/D=" + (Data / "tree"), "/I=" + (Data / "absent.INP"), "/SAVE=" + (Data / "x.OUT")}, "no such file"},
      {{"/B", "/D=" + (Data / "tree"), "/I=" + (Data / "broken.INP"), "/SAVE=" + (Data / "x.OUT")}, "broken.INP"},
      {{"/B", "/SAVE=" + (Data / "x.OUT")}, "No directory to size"},
      {{"/B", "/D=" + (Data / "tree"), "/PR=two"}, "'two' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    const auto run = Orvalis(c.args);
    EXPECT_NE(run.ExitCode, 0) << c.message;
    EXPECT_NE(run.Output.find(c.message), std::string::npos) << run.Output;
    // The cases share this file name. That works because no case may create it, so a file found
    // here was made by the case just run.
    EXPECT_FALSE(std::filesystem::exists(Data / "x.OUT")) << c.message;
  }
  // The parser's error of the broken input specs file is in the log, though logging is off.
  std::ifstream logFile(Home / "LogLogFile.Txt");
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function named log.
  const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("SAX Fatal Error  : ----- InputObject ----------------"), std::string::npos) << log;
  EXPECT_NE(log.find("          Line   : 1"), std::string::npos) << log;
}

TEST_F(BatchModeTest, DuplicateEntriesAreRefusedAndNestedOnesSizedOnce) {
  Data.MakeFile("tree/a.txt", 1000);
  Data.MakeFile("tree/sub/b.log", 2500);
  const std::string out = Data / "x.OUT";
  // A bar separates the entries of a directory list; here both entries are the same path.
  const auto duplicate = Orvalis({"/B", "/D=" + (Data / "tree") + "|" + (Data / "tree"), "/SAVE=" + out});
  EXPECT_EQ(duplicate.ExitCode, 1);
  EXPECT_NE(duplicate.Output.find("Duplicates in Directories to be Sized.  Please remove duplicates and try again."),
            std::string::npos)
      << duplicate.Output;
  EXPECT_FALSE(std::filesystem::exists(out));

  // The refused run left no results file, as checked above, so what is loaded below comes from
  // this run.
  const auto nested = Orvalis({"/B", "/D=" + (Data / "tree") + "|" + (Data / "tree/sub"), "/SAVE=" + out});
  ASSERT_EQ(nested.ExitCode, 0) << nested.Output;
  EXPECT_NE(nested.Output.find("Warning: " + (Data / "tree/sub") + " lies inside " + (Data / "tree") +
                               "; its directories are sized once"),
            std::string::npos)
      << nested.Output;
  const auto results = LoadResults(out);
  ASSERT_TRUE(results);
  // Counting tree/sub a second time would give 3500 + 2500 = 6000 bytes and 3 files.
  EXPECT_EQ(results->Output.TotalSize, 3500);
  EXPECT_EQ(results->Output.TotalFiles, 2);
}

// Root reads everything: the program runs as nobody (setpriv) when the test runs as root.
// The names on standard error are shown as the tree shows them: a line break or a terminal
// control in a name does not reach the terminal.
TEST_F(BatchModeTest, UnreadableDirectoriesCompleteWithStatusThree) {
  Data.MakeFile("tree/a.txt", 1000);
  // The directory's name holds a real line break and a real escape character; the expected output
  // further down spells both out with backslashes.
  Data.MakeFile("tree/lock\ned\x1b[0m/secret.txt", 2500);
  const bool isRoot = ::geteuid() == 0;
  // As root the program runs under another user, who must be able to write the results and the
  // settings into folders that root made.
  for (const std::string& path : {Home.Path(), Data.Path()}) ASSERT_EQ(::chmod(path.c_str(), 0777), 0);
  // Mode 0700 leaves a directory owned by root closed to the other user. Without root the program
  // runs as the directory's owner, so all permissions have to go to keep it out.
  ASSERT_EQ(::chmod((Data / "tree/lock\ned\x1b[0m").c_str(), isRoot ? 0700 : 0000), 0);
  const std::string out = Data / "partial.OUT";
  std::vector<std::string> args{"/B", "/D=" + (Data / "tree"), "/SAVE=" + out};
  std::string program = ORVALIS_BINARY;
  if (isRoot) {
    // setpriv takes its own options first, then the program to start and that program's arguments.
    // Everything therefore goes in front of the list, and the program's path becomes an argument.
    args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", program});
    program = "/usr/bin/setpriv";
  }
  const auto run = test::RunProgram(program, args, {{"ORVALIS_HOME", Home.Path()}});
  EXPECT_EQ(run.ExitCode, 3) << run.Output;
  EXPECT_NE(run.Output.find("completed, some directories unreadable: 1 could not be read\n  " +
                            (Data / "tree/lock\\ned\\x1b[0m/") + "\n"),
            std::string::npos)
      << run.Output;
  const auto results = LoadResults(out);
  ASSERT_TRUE(results);
  // Only a.txt counts; the 2500 bytes behind the closed directory are not in the total.
  EXPECT_EQ(results->Output.TotalSize, 1000);
  ASSERT_EQ(results->Tree.First()->ChildCount(), 1u);
  // The closed directory stays in the tree as a marked node, and the mark is not passed up to its
  // parent.
  EXPECT_TRUE(results->Tree.First()->Child(0).Data().Unreadable);
  EXPECT_FALSE(results->Tree.First()->Data().Unreadable);
}

TEST_F(BatchModeTest, AMissingEntryOfAListIsNamedMarkedAndTheRestSized) {
  Data.MakeFile("one/a.txt", 1000);
  Data.MakeFile("two/b.txt", 2500);
  const std::string out = Data / "list.OUT";
  const std::string missing = Data / "gone";
  // The missing entry stands between two good ones, so the run has to go on after it as well as
  // before it.
  const auto run = Orvalis({"/B", "/D=" + (Data / "one") + "|" + missing + "|" + (Data / "two"), "/SAVE=" + out});
  EXPECT_EQ(run.ExitCode, 3) << run.Output;
  EXPECT_NE(run.Output.find("The Directory to be Sized does not exist: " + missing +
                            " (No such file or directory); the other directories are sized"),
            std::string::npos)
      << run.Output;
  EXPECT_NE(run.Output.find("some directories unreadable: 1 could not be read\n  " + missing + "\n"), std::string::npos)
      << run.Output;
  // The warning has to be in the log as well as in the output, so that it is still found after an
  // unattended run.
  std::ifstream logFile(Home / "LogLogFile.Txt");
  const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("The Directory to be Sized does not exist: " + missing), std::string::npos) << log;

  const auto results = LoadResults(out);
  ASSERT_TRUE(results);
  EXPECT_EQ(results->Output.TotalSize, 3500);
  // With several entries the first node is a common parent, and each entry is one of its children.
  // With a single directory the first node is that directory itself.
  const TSizingNode& root = *results->Tree.First();
  ASSERT_EQ(root.ChildCount(), 3u);
  // The missing entry keeps a node of size 0 that is marked unreadable. The total is thus 1000 + 0
  // + 2500 = 3500.
  const struct {
    std::string Name;
    bool Unreadable;
    double Size;
  } expected[] = {{Data / "one/", false, 1000}, {missing + "/", true, 0}, {Data / "two/", false, 2500}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].Name);
    const TSizingNode* child = nullptr;
    // The children are looked up by name because the test does not rely on their order in the
    // tree.
    for (size_t c = 0; c < root.ChildCount(); ++c)
      if (root.Child(c).Name() == expected[i].Name) child = &root.Child(c);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->Data().Unreadable, expected[i].Unreadable);
    EXPECT_EQ(child->Data().DirSize, expected[i].Size);
  }

  // Every entry missing: nothing to size, refused as before.
  const auto none = Orvalis({"/B", "/D=" + missing + "|" + (Data / "gone2"), "/SAVE=" + (Data / "none.OUT")});
  EXPECT_EQ(none.ExitCode, 1) << none.Output;
  // Both entries are missing, and the message names the first of them.
  EXPECT_NE(none.Output.find("Cannot size " + missing + ": not a readable directory"), std::string::npos)
      << none.Output;
  EXPECT_FALSE(std::filesystem::exists(Data / "none.OUT"));
}

// Mounts need root and a mount namespace of the run's own (unshare), so nothing is seen outside.
TEST_F(BatchModeTest, KernelFileSystemsAreNeverEnteredAndOtherMountsOnlyWithoutX) {
  // The test is skipped, not failed, where it cannot mount.
  if (::geteuid() != 0 || ::access("/usr/bin/unshare", X_OK) != 0) GTEST_SKIP() << "mounting needs root and unshare";
  Data.MakeFile("tree/own.txt", 1000);
  Data.MakeDir("tree/proc");
  Data.MakeDir("tree/other");
  { std::ofstream(Home / "Orvalis.ini") << "[DEBUG]\nLoggingActive=1\n"; }
  const std::string tree = Data / "tree";
  // Runs a shell in a mount namespace of its own, mounts proc and a small tmpfs inside the tree,
  // puts 3000 bytes into the tmpfs and then starts the program. The argument after the script
  // becomes $0, here the program's path, and exec replaces the shell, so the status returned is
  // the program's. The mounts end with the namespace, so each call finds plain empty directories
  // and mounts again.
  const auto sized = [&](const std::string& out, bool stayOnOne) {
    std::string script = "mount -t proc proc '" + tree + "/proc' && mount -t tmpfs -o size=1m tmpfs '" + tree +
                         "/other' && head -c 3000 /dev/zero > '" + tree + "/other/f' && exec \"$0\" /B '/D=" + tree +
                         "' '/SAVE=" + out + "'" + (stayOnOne ? " /X" : "");
    return test::RunProgram("/usr/bin/unshare",
                            {"--mount", "--propagation", "private", "sh", "-c", script, ORVALIS_BINARY},
                            {{"ORVALIS_HOME", Home.Path()}});
  };
  struct TCase {
    bool StayOnOne;
    double Size;
    size_t Children;
    const char* LogLine;
  };
  for (const TCase c :
       {TCase{false, 4000, 1, nullptr}, TCase{true, 1000, 0, "Directory not entered, another file system - "}}) {
    SCOPED_TRACE(c.StayOnOne ? "with /X" : "without /X");
    const std::string out = Data / (c.StayOnOne ? "one.OUT" : "all.OUT");
    const auto run = sized(out, c.StayOnOne);
    // Even root may be forbidden to mount, in a container for example. Such a run says nothing
    // about the program, so the case is skipped.
    if (run.ExitCode != 0 && run.Output.find("mount") != std::string::npos) GTEST_SKIP() << run.Output;
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const auto results = LoadResults(out);
    ASSERT_TRUE(results);
    EXPECT_EQ(results->Output.TotalSize, c.Size);
    // proc is no node; the other mount one only without /X.
    ASSERT_EQ(results->Tree.First()->ChildCount(), c.Children);
    for (size_t i = 0; i < c.Children; ++i) EXPECT_EQ(results->Tree.First()->Child(i).Name(), tree + "/other/");
    std::ifstream logFile(Home / "LogLogFile.Txt");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    // This is checked in both cases, because proc is left out whether /X is given or not.
    EXPECT_NE(log.find("Directory not entered, the kernel's proc file system - " + tree + "/proc"), std::string::npos)
        << log;
    if (c.LogLine) EXPECT_NE(log.find(c.LogLine + tree + "/other"), std::string::npos) << log;
  }
}

TEST(CommandLineHelp, AnswersWithTheUsage) {
  // Each spelling has to give the usage on its own, without /B and without a directory.
  for (const char* help : {"--help", "-h", "/?"}) {
    const auto run = test::RunProgram(ORVALIS_BINARY, {help});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_NE(run.Output.find("/SAVE=<file.OUT>"), std::string::npos);
    EXPECT_NE(run.Output.find("3 completed, some directories unreadable"), std::string::npos);
  }
  // Help or version that cannot be written (a full disk behind standard output) is a failure.
  for (const char* asked : {"--help", "--version"}) {
    // Each write to /dev/full fails with "no space left". The shell is there only to redirect
    // standard output: it gets the program as $0 and the option as $1. The message looked for
    // below therefore has to arrive through standard error.
    const auto full = test::RunProgram("/bin/sh", {"-c", "exec \"$0\" \"$1\" > /dev/full", ORVALIS_BINARY, asked});
    EXPECT_EQ(full.ExitCode, 1) << asked;
    EXPECT_NE(full.Output.find("Cannot write to standard output: No space left on device"), std::string::npos)
        << full.Output;
  }
  // Without arguments the window opens; without a display that is refused with a hint.
  const auto run =
      test::RunProgram(ORVALIS_BINARY, {}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}});
  // Status 2 keeps a window that cannot open apart from a failed run, which gives 1.
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_NE(run.Output.find("no display found"), std::string::npos) << run.Output;
}

TEST_F(BatchModeTest, DbSaveAddsTheSizingToTheDatabaseHistory) {
  Data.MakeFile("tree/a.txt", 1000);
  Data.MakeFile("tree/sub/deeper/b.log", 2500);
  auto run = Orvalis({"/B", "/D=" + (Data / "tree"), "/DBSAVE=DB1,Nightly"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  // The alias is written in lower case and must still reach the database of the first run. The
  // third field limits the depth of the saved tree, and 0 keeps the root only.
  run = Orvalis({"/B", "/D=" + (Data / "tree"), "/DBSAVE=db1,Root only,0"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;

  auto db = OpenConnection(Home / "Data/DB1.sqlite", false);
  const auto list = ListSizings(*db);
  ASSERT_EQ(list.size(), 2u);
  // The list has the newest sizing first, so the first run, with key 1, is at index 1.
  EXPECT_EQ(list[1].Key, 1);
  EXPECT_EQ(list[1].Description, "Nightly");
  EXPECT_EQ(list[1].TotalFiles, 2);
  EXPECT_EQ(list[1].TotalSize, 3500);
  // Three rows, for tree, sub and deeper. The second sizing saw the same directories but stores a
  // single row, because of its depth of 0.
  EXPECT_EQ(ReadTreeRows(*db, 1, false).size(), 3u);
  EXPECT_EQ(list[0].Description, "Root only");
  EXPECT_EQ(ReadTreeRows(*db, 2, false).size(), 1u);
}

// A copied or moved ORVALIS_HOME keeps to its own files: the settings, the alias list and the
// databases of the original are neither used nor made again.
TEST_F(BatchModeTest, ACopiedOrMovedHomeUsesOnlyItsOwnFiles) {
  namespace fs = std::filesystem;
  Data.MakeFile("tree/a.txt", 1000);
  const std::string original = Data / "original";
  // The home folder is a parameter here, because the test runs the same command in the original,
  // the copy and the moved folder.
  const auto run = [&](const std::string& home) {
    return test::RunProgram(ORVALIS_BINARY, {"/B", "/D=" + (Data / "tree"), "/DBSAVE=DB1,Nightly"},
                            {{"ORVALIS_HOME", home}});
  };
  // The sizings are counted in the database file itself, so the program's alias list has no part
  // in the answer.
  const auto sizingsIn = [](const std::string& home) {
    auto db = OpenConnection(home + "/Data/DB1.sqlite", false);
    return ListSizings(*db).size();
  };
  // The original home does not exist yet; this run has to make the folder, its settings and its
  // database.
  ASSERT_EQ(run(original).ExitCode, 0);
  ASSERT_EQ(sizingsIn(original), 1u);

  const std::string copy = Data / "copy";
  fs::copy(original, copy, fs::copy_options::recursive);
  const auto copied = run(copy);
  ASSERT_EQ(copied.ExitCode, 0) << copied.Output;
  // The copy brings one sizing along and its own run adds another, which makes 2. Had the run
  // followed a path kept from the original, the original would have 2 and the copy 1.
  EXPECT_EQ(sizingsIn(copy), 2u);
  EXPECT_EQ(sizingsIn(original), 1u) << "the original's database was written";
  std::ifstream aliases(copy + "/ADS.ini");
  const std::string aliasText{std::istreambuf_iterator<char>(aliases), {}};
  // An absolute path into the original would tie the copy's aliases to the wrong folder. The slash
  // at the end makes the search look for paths below the original folder.
  EXPECT_EQ(aliasText.find(original + "/"), std::string::npos) << aliasText;

  const std::string moved = Data / "moved";
  fs::rename(original, moved);
  const auto after = run(moved);
  ASSERT_EQ(after.ExitCode, 0) << after.Output;
  // The moved folder is the original with its one sizing, so the run in it makes 2; the sizing
  // added to the copy does not show up here.
  EXPECT_EQ(sizingsIn(moved), 2u);
  EXPECT_FALSE(fs::exists(original)) << "the original folder was made again";
}

TEST_F(BatchModeTest, DbSaveToAMissingDatabaseIsReportedWithAFailureStatus) {
  Data.MakeFile("tree/a.txt", 10);
  const auto run = Orvalis({"/B", "/D=" + (Data / "tree"), "/DBSAVE=Nowhere,Nightly"});
  EXPECT_NE(run.ExitCode, 0);
  // Two messages are expected: the reason, which names the unknown alias, and the consequence for
  // the sizing.
  EXPECT_NE(run.Output.find("Database Dictionary Nowhere:  Does not exist."), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("The Sizing was not saved to the database Nowhere"), std::string::npos) << run.Output;
}

// The column file and the file list of the sized directory, from a cron-like command line; an
// unwritable target fails the run and names the file.
TEST_F(BatchModeTest, WritesTheColumnFileAndTheFileList) {
  Data.MakeFile("tree/a.txt", 1000);
  Data.MakeFile("tree/sub/b.log", 2500);
  const std::string column = Data / "tree.Txt";
  const std::string list = Data / "files.txt";
  // The flags follow the file's path after a semicolon. The list has to reach into sub, so b.log
  // is looked for below with its full path.
  const auto run = Orvalis({"/B", "/D=" + (Data / "tree"), "/SAVETREECOLFILE=" + column, "/EFL=" + list + ";1,0"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_EQ(run.Output, "");  // outputs were asked for: no totals
  const auto text = [](const std::string& path) { return test::ReadWholeFile(path); };
  const std::string columns = text(column);
  EXPECT_EQ(columns.rfind("Directory Name", 0), 0u) << columns;
  // The line break in front ties the path to the start of a row. A path in the middle of a line
  // would not match.
  EXPECT_NE(columns.find("\r\n" + (Data / "tree/")), std::string::npos) << columns;
  EXPECT_NE(columns.find("\r\n" + (Data / "tree/sub/")), std::string::npos) << columns;
  const std::string files = text(list);
  // The space before and the line break after show that the full path is the last thing on its
  // line.
  EXPECT_NE(files.find(" " + (Data / "tree/a.txt") + "\r\n"), std::string::npos) << files;
  EXPECT_NE(files.find(" " + (Data / "tree/sub/b.log") + "\r\n"), std::string::npos) << files;
  // The list ends with a line that holds one space: the end of the line before it, the space and
  // its own line end make the five characters compared.
  EXPECT_EQ(files.substr(files.size() - 5), "\r\n \r\n");

  // The folder no/dir is never made, so the file cannot be created there. The message must give
  // the full path, since a run from a schedule has nobody watching it.
  const auto failed = Orvalis({"/B", "/D=" + (Data / "tree"), "/SAVETREECOLFILE=" + (Data / "no/dir/t.Txt")});
  EXPECT_EQ(failed.ExitCode, 1);
  EXPECT_NE(failed.Output.find("Cannot save the column tree file " + (Data / "no/dir/t.Txt")), std::string::npos)
      << failed.Output;
  const auto listFailed = Orvalis({"/B", "/D=" + (Data / "tree"), "/EFL=" + (Data / "no/dir/f.txt")});
  EXPECT_EQ(listFailed.ExitCode, 1);
  EXPECT_NE(listFailed.Output.find("Cannot write the file list " + (Data / "no/dir/f.txt")), std::string::npos)
      << listFailed.Output;
}

// One output that cannot be written (a folder that is missing, a database alias that does not
// exist) fails the run, but the outputs after it are still written.
TEST_F(BatchModeTest, AFailedOutputLeavesTheOthersWritten) {
  Data.MakeFile("tree/a.txt", 1000);
  const std::string missing = Data / "no/dir";
  struct Case {
    std::string failing;  // the option that cannot be carried out
    std::string message;
  };
  // Each case breaks one kind of output. The first two point into a folder that does not exist,
  // the third names an alias that no database has.
  const std::vector<Case> cases = {
      {"/SAVETREECOLFILE=" + missing + "/t.Txt", "Cannot save the column tree file"},
      {"/SAVE=" + missing + "/x.OUT", "Cannot save the results"},
      {"/DBSAVE=Nowhere,Nightly", "The Sizing was not saved to the database Nowhere"},
  };
  for (const auto& c : cases) {
    const std::string column = Data / "tree.Txt";
    const std::string results = Data / "tree.OUT";
    const std::string list = Data / "files.txt";
    // The cases use the same file names, so files of the case before are removed first. Otherwise
    // an old file would pass for one this run had written.
    for (const std::string& file : {column, results, list}) std::filesystem::remove(file);
    std::vector<std::string> args = {"/B", "/D=" + (Data / "tree"), c.failing, "/EFL=" + list + ";0,0"};
    // The failing option takes the place of its working form, so no option is given twice. For the
    // failing /DBSAVE both other outputs are asked for in addition to the file list.
    if (c.failing.rfind("/SAVE=", 0) != 0) args.push_back("/SAVE=" + results);
    if (c.failing.rfind("/SAVETREECOLFILE=", 0) != 0) args.push_back("/SAVETREECOLFILE=" + column);
    const auto run = Orvalis(args);
    EXPECT_EQ(run.ExitCode, 1) << c.failing;
    EXPECT_NE(run.Output.find(c.message), std::string::npos) << run.Output;
    EXPECT_TRUE(std::filesystem::exists(list)) << c.failing;
    if (c.failing.rfind("/SAVE=", 0) != 0) {
      // Loading the file asks more than that it exists: the results have to be complete although
      // another output failed.
      EXPECT_TRUE(LoadResults(results)) << c.failing;
    }
    if (c.failing.rfind("/SAVETREECOLFILE=", 0) != 0) {
      EXPECT_TRUE(std::filesystem::exists(column)) << c.failing;
    }
  }
}

// Totals that cannot be written to standard output (a full disk behind it) fail the run.
TEST_F(BatchModeTest, AStandardOutputThatCannotBeWrittenFailsTheRun) {
  Data.MakeFile("tree/a.txt", 10);
  // No output option is given, so the run prints its totals, and that is the write that has to
  // fail. The directory goes in as a plain argument without /D=.
  const auto run =
      test::RunProgram("/bin/sh", {"-c", "exec \"$0\" /B \"$1\" > /dev/full", ORVALIS_BINARY, Data / "tree"},
                       {{"ORVALIS_HOME", Home.Path()}});
  EXPECT_EQ(run.ExitCode, 1) << run.Output;
  EXPECT_NE(run.Output.find("Cannot write to standard output: No space left on device"), std::string::npos)
      << run.Output;
}
