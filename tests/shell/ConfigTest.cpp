/*
 * Tests how the program's settings travel between an ini file on disk and a config object in
 * memory, and how the folders that hold them are found. The config tests share one fixture: a test
 * writes an ini file, loads a config from it, then checks the fields, the file's text, the log or
 * the recorded prompts. Each load stands for one program start, so a second load in the same test
 * shows what the first left on disk. Further tests run the ini reader on a small file of its own,
 * feed made-up environments to the path rules, and follow the status text kept for the error
 * report.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "engine/UserPrompts.h"
#include "platform/ProcessorCount.h"
#include "shell/AppPaths.h"
#include "shell/IniDocument.h"
#include "shell/KzAppConfig.h"
#include "shell/KzIniFile.h"
#include "shell/LogToFile.h"
#include "shell/RegistryKey.h"
#include "shell/RunSettings.h"
#include "sizing/DirListingSource.h"
#include "tests/shell/ShellTestFiles.h"
#include "tests/support/TestSupport.h"

namespace orvalis {
namespace {

namespace fs = std::filesystem;

using test::ReadAll;
using test::WriteAll;

// A save that replaces the file with a new one gives it a new inode, so equal numbers before and
// after mean it was not replaced. A write in place would not show here. A failed stat gives 0, so
// two missing files compare equal.
ino_t InodeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// A program home in a temporary folder, as ORVALIS_HOME gives it.
class AppConfigTest : public ::testing::Test {
 protected:
  // Paths is read at each call, so a test can change it before loading. The log and the prompts
  // are shared by all loads of one test, and their entries add up unless the test clears them.
  std::unique_ptr<TKzAppConfig> Load() { return std::make_unique<TKzAppConfig>(Paths, *Log, Prompts); }
  std::string IniPath() const { return JoinHome("Orvalis.ini"); }
  std::string JoinHome(std::string_view name) const { return Paths.IniDirectory + "/" + std::string(name); }
  // Parses the file anew on each call, so it sees what is on disk and not what a config holds. A
  // missing key gives nullopt, which differs from a key that is present but empty.
  std::optional<std::string> Stored(std::string_view section, std::string_view key) const {
    return TIniDocument(ReadAll(IniPath())).Value(section, key);
  }
  // A file that has been through one start already, so FirstRun is settled.
  void WriteIni(std::string_view text) { WriteAll(IniPath(), text); }

  // The order of these members matters: Paths is built from Dir and Log from Paths, and C++
  // initialises members in the order they are declared. Moving Log above Paths would read a member
  // that does not exist yet.
  test::TTempDir Dir;
  TAppPaths Paths = TAppPaths::UnderHome(Dir / "home", Dir / "share");
  std::unique_ptr<TLogToFile> Log = MakeProgramLog(Paths.DataDirectory);
  TRecordingPrompts Prompts;
};

TEST_F(AppConfigTest, FreshStartWritesEveryKeyWithItsNewFileDefault) {
  // The settings folder must be absent here, or the test would not show that the load creates it.
  ASSERT_FALSE(fs::exists(Paths.IniDirectory));
  const auto config = Load();
  EXPECT_TRUE(config->IsFirstStart);
  EXPECT_TRUE(Prompts.Entries().empty());

  const std::string home = Dir / "home";
  const std::string share = Dir / "share";
  // These are the values for a file that did not exist. Some differ from what a single missing key
  // gets in an existing file: SaveLeft is 10 here but 1 there, and Report_Default_GridWidth is
  // 16324 here but 16934 there.
  const std::vector<std::tuple<const char*, const char*, std::string>> expected = {
      {"STARTUP", "ShowHintsAtStart", "1"},
      {"STARTUP", "ShowTipsAtStart", "1"},
      {"STARTUP", "StartTip", "1"},
      {"STARTUP", "AllowTipEdit", "0"},
      {"STARTUP", "ShowSplashScreen", "1"},
      {"MISC", "DefaultInputSpecs", home + "/InputSpecs/Default.INP"},
      {"MISC", "MinimizeDuringSizing", "0"},
      {"MISC", "MinimizedPriority", "0"},
      {"MISC", "AllowInterruptSizing", "1"},
      {"MISC", "UseSizeEstimate", "1"},
      {"MISC", "DisableNetware", "0"},
      {"MISC", "UpdFileListAfterExpMnu", "1"},
      {"POS", "UseSavePositions", "1"},
      {"POS", "FormMaximized", "0"},
      {"POS", "SaveLeft", "10"},
      {"POS", "SaveTop", "10"},
      {"POS", "SaveHeight", "600"},
      {"POS", "SaveWidth", "790"},
      {"EMAIL", "EmailDefaultSendTo", ""},
      {"EMAIL", "EmailUseDefaultClient", "1"},
      {"EMAIL", "EmailYourName", ""},
      {"EMAIL", "EmailYourEmailAddress", ""},
      {"EMAIL", "EmailYourSMTPServer", ""},
      {"EMAIL", "EmailSMTPUserName", ""},
      {"EMAIL", "EmailSMTPPasswordFile", ""},
      {"EMAIL", "EmailSMTPRequireTLS", "0"},
      {"EMAIL", "EmailSMTPCAFile", ""},
      {"DIFF", "DiffIncreaseBackColor", "$FFFFFF"},
      {"DIFF", "DiffIncreaseFontColor", "$000000"},
      {"DIFF", "DiffIncreaseFontBold", "0"},
      {"DIFF", "DiffDecreaseBackColor", "$FFFFFF"},
      {"DIFF", "DiffDecreaseFontColor", "$000000"},
      {"DIFF", "DiffDecreaseFontBold", "0"},
      {"DIFF", "DiffNewDirBackColor", "$FFFFFF"},
      {"DIFF", "DiffNewDirFontColor", "$000000"},
      {"DIFF", "DiffNewDirFontBold", "0"},
      {"DIFF", "DiffRemoveDirBackColor", "$FFFFFF"},
      {"DIFF", "DiffRemoveDirFontColor", "$000000"},
      {"DIFF", "DiffRemoveDirFontBold", "0"},
      {"DIFF", "DiffNoDiffBackColor", "$FFFFFF"},
      {"DIFF", "DiffNoDiffFontColor", "$000000"},
      {"DIFF", "DiffNoDiffFontBold", "0"},
      {"DIFF", "DiffPerDiffBackColor", "$FFFFFF"},
      {"DIFF", "DiffPerDiffFontColor", "$000000"},
      {"DIFF", "DiffPerDiffFontBold", "0"},
      {"DIFF", "DiffPerDiffIncNewRemove", "0"},
      {"DIFF", "DiffPerDiffThreshold", "0"},
      {"DIFF", "DiffPerDiffUse", "0"},
      {"DEBUG", "ExceptionActive", "0"},
      {"DEBUG", "ExceptionMaxLogFileSize", "2000000"},
      {"DEBUG", "ExceptionLogINIInfo", "0"},
      {"DEBUG", "LoggingActive", "0"},
      {"DEBUG", "LoggingTags", ""},
      {"REPORTS", "Report_NTFSPerm_GridHeight", "1000"},
      {"REPORTS", "Report_NTFSPerm_GridWidth", "5000"},
      {"REPORTS", "Report_Default_GridHeight", "4800"},
      {"REPORTS", "Report_Default_GridWidth", "16324"},
      {"DIRS", "DirectoryDatabase", home + "/Data"},
      {"DIRS", "DirectoryInputSpecs", home + "/InputSpecs"},
      {"DIRS", "DirectoryTemplates", share + "/Templates"},
      {"DIRS", "DirectoryOutputXML", home + "/OutputResults"},
      {"DIRS", "DirectoryReports", home + "/Reports"},
      {"DIRS", "DirectoryADSINI", home},
      {"DIRS", "DirectoryAppINI", home},
      {"MISC", "DefaultDBAliasName", "DB1"},
      {"MISC", "FirstRun", "0"},  // the first start has just happened
      {"MISC", "CacheReports", "1"},
      {"MISC", "UseRootNode", "0"},
      {"DOCK", "InputDockLimitSize", "1"},
      {"DOCK", "OutputDockLimitSize", "1"},
  };
  // The comparison is with an optional, so a key that was not written fails even where the
  // expected text is empty.
  for (const auto& [section, key, value] : expected) EXPECT_EQ(Stored(section, key), value) << section << "/" << key;

  // The key names the settings folder relative to ORVALIS_HOME, so that a copy keeps to its own.
  EXPECT_EQ(TRegistryKey(Paths.RegistryFile, std::string(kProgramRegistryKey)).ReadString("App_Ini_Dir"),
            "$ORVALIS_HOME");

  // The second start is an ordinary one and finds everything in place.
  const ino_t before = InodeOf(IniPath());
  const auto again = Load();
  EXPECT_FALSE(again->IsFirstStart);
  EXPECT_EQ(again->SaveLeft, 10);
  EXPECT_EQ(again->Report_Default_GridWidth, 16324);
  // With every key in place the load has nothing to add, so it must not save. The inode was taken
  // before the second load for this check.
  EXPECT_EQ(InodeOf(IniPath()), before) << "an unchanged file was rewritten";
}

TEST_F(AppConfigTest, MissingKeysGainTheirMissingKeyDefaults) {
  // FirstRun=0 marks a file that is already in use, so the load fills gaps instead of treating the
  // start as a first one. The one grid height given must survive as 4000.
  WriteIni("[MISC]\nFirstRun=0\n\n[REPORTS]\nReport_Default_GridHeight=4000\n");
  const auto config = Load();
  EXPECT_FALSE(config->IsFirstStart);

  struct TCase {
    const char* Section;
    const char* Key;
    // Copied from the config when the table is built, which is why the table comes after the load.
    int Field;
    const char* Stored;
  };
  const TCase cases[] = {
      {"REPORTS", "Report_Default_GridWidth", config->Report_Default_GridWidth, "16934"},
      {"REPORTS", "Report_Default_GridHeight", config->Report_Default_GridHeight, "4000"},
      {"STARTUP", "StartTip", config->StartTip, "0"},
      {"POS", "SaveLeft", config->SaveLeft, "1"},
      {"POS", "SaveTop", config->SaveTop, "1"},
      {"POS", "SaveWidth", config->SaveWidth, "790"},
  };
  // Each default has to appear twice, in the field used for this run and in the file for the next
  // one.
  for (const TCase& c : cases) {
    EXPECT_EQ(std::to_string(c.Field), c.Stored) << c.Key;
    EXPECT_EQ(Stored(c.Section, c.Key), c.Stored) << c.Key;
  }
  EXPECT_EQ(config->DefaultInputSpecs, Dir / "home/InputSpecs/Default.INP");
  EXPECT_EQ(Stored("MISC", "DefaultInputSpecs"), config->DefaultInputSpecs);
  // The new key joins its section rather than a second [REPORTS].
  const std::string text = ReadAll(IniPath());
  // The first and the last match are at the same place only if the header occurs once. The grid
  // checks above have already shown that the section is there.
  EXPECT_EQ(text.find("[REPORTS]"), text.rfind("[REPORTS]"));
}

TEST_F(AppConfigTest, SentinelsAndMalformedValues) {
  struct TCase {
    const char* Line;  // in the section of the key
    const char* Section;
    const char* Key;
    std::string Stored;  // in the file after the load
  };
  const std::string defaultSpecs = Dir / "home/InputSpecs/Default.INP";
  // A stored value equal to its key's sentinel counts as missing and is replaced in the file. The
  // sentinel differs by key: SaveLeft=-1 becomes 1 while SaveLeft=-2 stays, and
  // MinimizedPriority=-1 stays while -20 becomes 0. An empty value is kept for DefaultInputSpecs
  // but replaced for DirectoryDatabase and the colours.
  const std::vector<TCase> cases = {
      {"MinimizedPriority=-1", "MISC", "MinimizedPriority", "-1"},  // its sentinel is -20
      {"MinimizedPriority=-20", "MISC", "MinimizedPriority", "0"},
      {"SaveLeft=-1", "POS", "SaveLeft", "1"},
      {"SaveLeft=-2", "POS", "SaveLeft", "-2"},
      {"StartTip=-1", "STARTUP", "StartTip", "0"},
      {"SaveWidth=wide", "POS", "SaveWidth", "wide"},  // no number: left for the person
      {"StartTip=abc", "STARTUP", "StartTip", "abc"},
      {"SaveWidth= 800 ", "POS", "SaveWidth", "800"},
      {"DefaultInputSpecs=", "MISC", "DefaultInputSpecs", ""},  // explicitly empty stays empty
      {"DefaultInputSpecs=XXX", "MISC", "DefaultInputSpecs", defaultSpecs},
      {"DirectoryDatabase=", "DIRS", "DirectoryDatabase", Dir / "home/Data"},
      {"DefaultDBAliasName=", "MISC", "DefaultDBAliasName", "DB1"},
      {"ShowSplashScreen=yes", "STARTUP", "ShowSplashScreen", "yes"},  // understood, left as written
      {"AllowTipEdit=2", "STARTUP", "AllowTipEdit", "2"},              // not understood, left for the person
      {"DiffNoDiffBackColor=", "DIFF", "DiffNoDiffBackColor", "$FFFFFF"},
      {"DiffNoDiffFontColor=", "DIFF", "DiffNoDiffFontColor", "$000000"},
      {"DiffNoDiffFontColor=$FF0000", "DIFF", "DiffNoDiffFontColor", "$FF0000"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    // The text already opens [MISC] for FirstRun, so a MISC line goes straight below it. A second
    // [MISC] header would make a duplicate section instead of extending the first.
    const std::string header = std::string(c.Section) == "MISC" ? "" : "[" + std::string(c.Section) + "]\n";
    WriteIni("[MISC]\nFirstRun=0\n" + header + c.Line + "\n");
    // The config is dropped at once, since only what the load itself wrote to the file is checked.
    Load();
    EXPECT_EQ(Stored(c.Section, c.Key), c.Stored);
  }
}

// A number that cannot be read serves as its default for the run (not as 0), is logged and
// stays in the file through later saves.
TEST_F(AppConfigTest, UnreadableNumbersKeepTheirDefaultAndStayInTheFile) {
  WriteIni("[STARTUP]\nStartTip=abc\n[POS]\nSaveHeight=tall\n[MISC]\nFirstRun=0\n");
  auto config = Load();
  // An unreadable number takes the new-file default, not the missing-key one: StartTip=abc gives
  // 1, while a file without StartTip gives 0.
  EXPECT_EQ(config->StartTip, 1);
  EXPECT_EQ(config->SaveHeight, 600);
  // The ini text sets no LoggingActive, yet the message has to be in the log.
  const std::string logText = ReadAll(Paths.DataDirectory + "/LogLogFile.Txt");
  EXPECT_NE(logText.find("[STARTUP] StartTip=abc is not a whole number; StartTip is 1 for this run"), std::string::npos)
      << logText;
  ASSERT_TRUE(config->SaveSettings());
  EXPECT_EQ(Stored("STARTUP", "StartTip"), "abc");
  EXPECT_EQ(Stored("POS", "SaveHeight"), "tall");
  config->StartTip = 4;  // a change of the program's own is written
  ASSERT_TRUE(config->SaveSettings());
  EXPECT_EQ(Stored("STARTUP", "StartTip"), "4");
}

// Hand-edited switches are read as meant; what is not understood is logged, serves as the
// default for this run and stays in the file.
TEST_F(AppConfigTest, SwitchesReadAsWrittenAndUnknownWordsAreKept) {
  // Mixes upper and lower case, and puts blanks around No, so that a match on exact spelling would
  // fail. The words maybe and enabled are the two that must not be understood.
  const std::string text =
      "[STARTUP]\nShowTipsAtStart=off\nShowSplashScreen= No \nAllowTipEdit=On\n"
      "[MISC]\nFirstRun=0\nUseReadAhead=false\nUseRootNode=true\nCacheReports=YES\nUseSizeEstimate=0\n"
      "AllowInterruptSizing=maybe\nDisableNetware=enabled\n";
  WriteIni(text);
  auto config = Load();
  EXPECT_FALSE(config->ShowTipsAtStart);
  EXPECT_FALSE(config->ShowSplashScreen);
  EXPECT_TRUE(config->AllowTipEdit);
  EXPECT_FALSE(config->UseReadAhead);
  EXPECT_TRUE(config->UseRootNode);
  EXPECT_TRUE(config->CacheReports);
  EXPECT_FALSE(config->UseSizeEstimate);
  EXPECT_TRUE(config->AllowInterruptSizing);  // its default
  EXPECT_FALSE(config->DisableNetware);       // its default
  const std::string logText = ReadAll(Paths.DataDirectory + "/LogLogFile.Txt");
  EXPECT_NE(logText.find("[MISC] AllowInterruptSizing=maybe is not understood"), std::string::npos) << logText;
  EXPECT_NE(logText.find("DisableNetware is 0 for this run"), std::string::npos) << logText;

  // Saving leaves the words a person wrote and the ones not understood.
  ASSERT_TRUE(config->SaveSettings());
  for (const auto& [key, stored] : std::vector<std::pair<const char*, const char*>>{{"UseReadAhead", "false"},
                                                                                    {"UseRootNode", "true"},
                                                                                    {"AllowInterruptSizing", "maybe"},
                                                                                    {"DisableNetware", "enabled"}}) {
    SCOPED_TRACE(key);
    const auto value = Stored("MISC", key);
    // Compared by hand so that a failure can print (none) for a key that has gone missing.
    EXPECT_TRUE(value == stored) << value.value_or("(none)");
  }
  // A change the user makes is kept, of course.
  config->AllowInterruptSizing = false;
  ASSERT_TRUE(config->SaveSettings());
  // The changed switch replaces the unknown word with the program's own form, 0, and the next load
  // reads it back as false.
  EXPECT_EQ(Stored("MISC", "AllowInterruptSizing"), "0");
  EXPECT_FALSE(Load()->AllowInterruptSizing);
}

TEST_F(AppConfigTest, AReadOnlySettingsFileIsNeverWritten) {
  WriteIni("[MISC]\nFirstRun=0\nUseReadAhead=false\n");  // most keys missing: a load would add them
  // Replacing a file by a rename depends on the rights of its folder, not on the mode of the file.
  // The mode alone would therefore not stop such a save, and the config has to refuse it itself.
  ASSERT_EQ(::chmod(IniPath().c_str(), 0444), 0);
  const std::string before = ReadAll(IniPath());
  const ino_t inode = InodeOf(IniPath());
  auto config = Load();
  // The file can still be read, so its values apply to the run even though nothing can be stored.
  EXPECT_FALSE(config->UseReadAhead);
  config->UseRootNode = true;
  EXPECT_FALSE(config->SaveSettings());
  EXPECT_NE(config->LastError().find("is read-only"), std::string::npos) << config->LastError();
  EXPECT_EQ(ReadAll(IniPath()), before);
  // The same text could also come from a new copy of the file, so the inode is compared as well.
  EXPECT_EQ(InodeOf(IniPath()), inode);
}

TEST_F(AppConfigTest, ReadAheadThreadsReachTheRunWithinBounds) {
  // Missing, 0 or less: as many as this machine's processors make worth it.
  const int automatic = ReadersForProcessors(UsableProcessors());
  // A null Written leaves the key out of the file altogether, which is a different case from
  // writing 0.
  const struct {
    const char* Written;
    int Threads;
  } cases[] = {{nullptr, automatic}, {"8", 8}, {"1", 1}, {"0", automatic}, {"-3", automatic}, {"1000", 64}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Written ? c.Written : "missing");
    WriteIni(std::string("[MISC]\nFirstRun=0\n") +
             (c.Written ? std::string("ReadAheadThreads=") + c.Written + "\n" : ""));
    auto config = Load();
    // The limits are checked on the run settings, not on the config field: 1000 comes out as 64,
    // and -3 as the automatic count.
    EXPECT_EQ(RunSettingsFromConfig(*config, true).ReadAheadThreads, c.Threads);
  }
}

TEST_F(AppConfigTest, ColoursAndTagsAreConvertedOnLoad) {
  WriteIni(
      "[MISC]\nFirstRun=0\n[DEBUG]\nLoggingActive=1\nLoggingTags=DUMP;Sizing\n"
      "[DIFF]\nDiffIncreaseBackColor=$FF0000\nDiffDecreaseBackColor=$123456\nDiffNewDirBackColor=$GG0000\n"
      "DiffRemoveDirBackColor=FF0000\n");
  const auto config = Load();
  EXPECT_EQ(config->DiffStyle(TDiffStyleKind::Increase).BackColor, 0x0000FFu);  // red
  // The file has red first and memory has it last: $123456 is red 12, green 34, blue 56, and
  // becomes 0x563412.
  EXPECT_EQ(config->DiffStyle(TDiffStyleKind::Decrease).BackColor, 0x563412u);
  // GG is not hexadecimal, and the next value lacks its leading $, so both fall back to white.
  EXPECT_EQ(config->DiffStyle(TDiffStyleKind::NewDir).BackColor, kWhite);
  EXPECT_EQ(config->DiffStyle(TDiffStyleKind::RemoveDir).BackColor, kWhite);
  // The load also sets up the log it was given: it turns logging on and splits the tags at the
  // semicolon.
  EXPECT_TRUE(Log->LoggingActive);
  EXPECT_EQ(Log->LogTags, (std::vector<std::string>{"DUMP", "Sizing"}));
}

TEST_F(AppConfigTest, SavedValuesComeBackOnTheNextStart) {
  {
    // This config lives only inside the block, so the one loaded further down has to get its
    // values from the file.
    const auto config = Load();
    config->DiffStyle(TDiffStyleKind::PerDiff).FontColor = 0x00FF8040;
    config->LoggingTags = {"DUMP", "Sizing"};
    // The two blanks inside the name are deliberate: they must come back as two.
    config->EmailYourName = "Ada  Lovelace";
    // A negative value other than this key's sentinel, so it must be stored and read as it is.
    config->MinimizedPriority = -2;
    config->FormMaximized = true;
    config->SaveTop = -1;  // the sentinel: reads back as the missing-key default
    ASSERT_TRUE(config->SaveSettings()) << config->LastError();
  }
  // In memory 0x00FF8040 is blue FF, green 80, red 40, which is written red first as $4080FF.
  EXPECT_EQ(Stored("DIFF", "DiffPerDiffFontColor"), "$4080FF");
  EXPECT_EQ(Stored("DEBUG", "LoggingTags"), "DUMP;Sizing");
  const auto config = Load();
  EXPECT_EQ(config->DiffStyle(TDiffStyleKind::PerDiff).FontColor, 0x00FF8040u);
  EXPECT_EQ(config->LoggingTags, (std::vector<std::string>{"DUMP", "Sizing"}));
  EXPECT_EQ(config->EmailYourName, "Ada  Lovelace");
  EXPECT_EQ(config->MinimizedPriority, -2);
  EXPECT_TRUE(config->FormMaximized);
  EXPECT_EQ(config->SaveTop, 1);
  // Only the settings file and nothing half-written is left behind.
  for (const auto& entry : fs::directory_iterator(Paths.IniDirectory)) {
    // Subfolders are passed over. A temporary or backup copy left by a save would show up here
    // under another name.
    if (entry.is_regular_file()) {
      EXPECT_EQ(entry.path().filename(), "Orvalis.ini");
    }
  }
}

TEST_F(AppConfigTest, CommentsUnknownKeysAndStrayLinesSurviveWriteBack) {
  const std::string original =
      "; settings of my workstation\n"
      "[STARTUP]\n"
      "# shown at start\n"
      "ShowSplashScreen=0\n"
      "MyOwnKey=keep me\n"
      "this line is not a setting\n"
      "\n"
      "[MISC]\n"
      "FirstRun=0\n"
      "\n"
      "[LOCAL]\n"
      "Note=also kept\n";
  WriteIni(original);
  const auto config = Load();
  EXPECT_FALSE(config->ShowSplashScreen);
  EXPECT_EQ(config->IgnoredLines(), std::vector<int>{6});
  ASSERT_TRUE(config->SaveSettings());

  const std::string text = ReadAll(IniPath());
  // Each piece spans several lines, so their order is checked along with their presence. The
  // pieces are searched for separately because added keys may come between them.
  for (const char* line : {"; settings of my workstation\n[STARTUP]\n# shown at start\nShowSplashScreen=0\n",
                           "MyOwnKey=keep me\nthis line is not a setting\n", "[LOCAL]\nNote=also kept\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // This key was not in the original, so the file really was written again and did not pass just
  // by being left alone.
  EXPECT_EQ(Stored("STARTUP", "ShowHintsAtStart"), "1");
}

TEST_F(AppConfigTest, IgnoredLinesAreLoggedWhenLoggingIsOn) {
  WriteIni("[MISC]\nFirstRun=0\n[DEBUG]\nLoggingActive=1\ngarbage\n");
  Load();
  const std::string logText = ReadAll(Paths.DataDirectory + "/LogLogFile.Txt");
  EXPECT_NE(logText.find(IniPath() + " line 5 ignored"), std::string::npos) << logText;
}

TEST_F(AppConfigTest, UpdatedMarkerMakesTheNextStartAFirstRun) {
  // This first load uses up the true first start and leaves FirstRun=0, so only the marker can
  // cause the next one.
  Load();
  WriteAll(JoinHome("Updated.txt"), "");
  const auto config = Load();
  EXPECT_TRUE(config->IsFirstStart);
  // IsFirstStart describes the start in progress, while FirstRun is the stored setting, which is
  // already cleared for the start after it.
  EXPECT_FALSE(config->FirstRun);
  EXPECT_FALSE(fs::exists(JoinHome("Updated.txt")));
  EXPECT_EQ(Stored("MISC", "FirstRun"), "0");
  // The marker is removed when it is used. Were it left behind, every later start would count as a
  // first one.
  EXPECT_FALSE(Load()->IsFirstStart);
}

TEST_F(AppConfigTest, RegistryValueChoosesTheSettingsFolder) {
  const std::string elsewhere = Dir.MakeDir("elsewhere");
  // The blanks around the path are there to show that they are trimmed before the folder is used.
  TRegistryKey(Paths.RegistryFile, std::string(kProgramRegistryKey)).WriteString("App_Ini_Dir", "  " + elsewhere + " ");
  WriteAll(elsewhere + "/Orvalis.ini", "[MISC]\nFirstRun=0\n[POS]\nSaveWidth=1234\n");
  const auto config = Load();
  EXPECT_EQ(config->SaveWidth, 1234);
  EXPECT_EQ(config->Path(), elsewhere + "/Orvalis.ini");
  // Once the registry names another folder, no second settings file may appear in the usual one.
  EXPECT_FALSE(fs::exists(IniPath()));
  ASSERT_TRUE(config->SaveSettings());
  // The folder recorded in the file follows the one actually in use, not the default home.
  EXPECT_EQ(TIniDocument(ReadAll(elsewhere + "/Orvalis.ini")).Value("DIRS", "DirectoryAppINI"), elsewhere);
}

TEST_F(AppConfigTest, ARelativeRegistryFolderIsNotUsed) {
  TRegistryKey(Paths.RegistryFile, std::string(kProgramRegistryKey)).WriteString("App_Ini_Dir", "relative/dir");
  const auto config = Load();
  // A relative folder would depend on the directory the program is started from, so the usual
  // folder is taken instead.
  EXPECT_EQ(config->Path(), IniPath());
  EXPECT_TRUE(fs::exists(IniPath()));
}

TEST_F(AppConfigTest, AnUnreadableFileIsReportedAndLeftAlone) {
  struct TCase {
    const char* Name;
    bool AsDirectory;
  };
  for (const TCase c : {TCase{"no read permission", false}, TCase{"a folder in its place", true}}) {
    SCOPED_TRACE(c.Name);
    // The mode bits do not keep root from reading, so this case cannot be set up when the tests
    // run as root.
    if (!c.AsDirectory && geteuid() == 0) continue;  // root reads anything
    // The rounds share one fixture. The path may hold a file or a folder from the round before,
    // and remove_all clears either; the prompts are cleared so that the count below starts from
    // zero.
    fs::remove_all(IniPath());
    Prompts.Clear();
    const std::string original = "[POS]\nSaveWidth=1234\n";
    if (c.AsDirectory) {
      fs::create_directories(IniPath());
    } else {
      WriteIni(original);
      ::chmod(IniPath().c_str(), 0);
    }
    const auto config = Load();
    EXPECT_EQ(config->SaveWidth, 790);
    // Something does exist at the path, so this is not a first start, although FirstRun could not
    // be read.
    EXPECT_FALSE(config->IsFirstStart);
    // The config holds defaults because the real values were not read. Saving them would wipe out
    // the 1234 in the file, so the save has to fail.
    EXPECT_FALSE(config->SaveSettings());
    // Exactly one warning: the load gives it, and the refused save adds no second one.
    ASSERT_EQ(Prompts.Entries().size(), 1u);
    EXPECT_EQ(Prompts.Entries()[0].Kind, TMessageKind::Warning);
    EXPECT_NE(Prompts.Entries()[0].Text.find("Cannot read " + IniPath()), std::string::npos)
        << Prompts.Entries()[0].Text;
    if (!c.AsDirectory) {
      ::chmod(IniPath().c_str(), 0644);
      // Read only after the permission is given back, since the test itself could not open the
      // file before that.
      EXPECT_EQ(ReadAll(IniPath()), original);
    } else {
      EXPECT_TRUE(fs::is_directory(IniPath()));
    }
  }
}

TEST_F(AppConfigTest, AFolderThatCannotBeCreatedIsReportedAndDefaultsApply) {
  // A plain file stands where a parent folder is needed, so creating the home below it fails for
  // any user, root included.
  Dir.MakeFile("blocker");
  // Log was built from the earlier Paths and is not made again, so only the settings move to the
  // blocked place.
  Paths = TAppPaths::UnderHome(Dir / "blocker/home", Dir / "share");
  const auto config = Load();
  EXPECT_EQ(config->SaveWidth, 790);
  EXPECT_TRUE(config->IsFirstStart);
  ASSERT_FALSE(Prompts.Entries().empty());
  // IniPath follows the replaced Paths, so the message must name the blocked file.
  EXPECT_NE(Prompts.Entries()[0].Text.find("Cannot save " + IniPath()), std::string::npos) << Prompts.Entries()[0].Text;
}

// The read rules on a small file of their own.
class KzIniFileTest : public ::testing::Test {
 protected:
  // The content holds the hard cases on purpose: Number appears twice in one section, and [main]
  // repeats [Main] in another case. The open is asserted so that no test goes on without a file.
  void SetUp() override {
    WriteAll(Dir / "Test.ini",
             "[Main]\nNumber=7\nText = spaced value \nQuoted=\"a b\"\nFlag=1\nNumber=99\n"
             "[main]\nLater=ignored\n");
    Ini.FileName = "Test.ini";
    ASSERT_TRUE(Ini.OpenFile());
  }
  std::string Text() const { return ReadAll(Dir / "Test.ini"); }

  test::TTempDir Dir;
  // Declared after Dir because it takes its folder from it. The bare name set in SetUp is looked
  // up in that folder.
  TKzIniFile Ini{Dir.Path()};
};

TEST_F(KzIniFileTest, ReadsNamesWithoutRegardToCaseAndTheFirstDuplicateWins) {
  EXPECT_EQ(Ini.Path(), Dir / "Test.ini");
  // The section and key names differ from the file in case only. Of Number=7 and Number=99 the
  // first counts; the last argument, 5, would show that the key was not found.
  EXPECT_EQ(Ini.ReadIntKey("MAIN", "number", -1, 5), 7);
  // Blanks around the equals sign and at the end of the line are not part of the value, and the
  // quotes in the next check are dropped too.
  EXPECT_EQ(Ini.ReadStrKey("Main", "Text", "", "d"), "spaced value");
  EXPECT_EQ(Ini.ReadStrKey("Main", "Quoted", "", "d"), "a b");
  EXPECT_TRUE(Ini.ReadBoolKey("Main", "Flag", false));
  // The second [main] is a duplicate section; its key is not found.
  EXPECT_EQ(Ini.ReadStrKey("Main", "Later", "?", "default"), "default");
}

TEST_F(KzIniFileTest, WritesKeepTheRestOfTheFile) {
  // The write finds the key whatever its case, keeps the file's own spelling and place, and
  // changes only the first of the two Number lines.
  ASSERT_TRUE(Ini.WriteIntKey("main", "NUMBER", 8));
  ASSERT_TRUE(Ini.WriteStrKey("Main", "Added", "new"));
  ASSERT_TRUE(Ini.WriteBoolKey("Other", "Flag", false));
  // The whole text is compared, so any stray change fails. Added goes to the end of the first
  // [Main], ahead of [main], and the new section [Other] follows a blank line at the end of the
  // file.
  EXPECT_EQ(Text(),
            "[Main]\nNumber=8\nText = spaced value \nQuoted=\"a b\"\nFlag=1\nNumber=99\nAdded=new\n"
            "[main]\nLater=ignored\n\n[Other]\nFlag=0\n");
}

TEST_F(KzIniFileTest, ALineBreakInAValueCannotAddKeys) {
  ASSERT_TRUE(Ini.WriteStrKey("Main", "Text", "one\nNumber=0\r"));
  // A second reader opens the file, so the checks see what reached the disk and not what Ini keeps
  // in memory.
  TKzIniFile reread(Dir.Path());
  ASSERT_TRUE(reread.OpenFile(Dir / "Test.ini"));
  // The line break inside the value has become a blank and the one at its end is gone, so the
  // whole value comes back from a single line.
  EXPECT_EQ(reread.ReadStrKey("Main", "Text", "", ""), "one Number=0");
  EXPECT_EQ(reread.ReadIntKey("Main", "Number", -1, 0), 7);
}

TEST_F(KzIniFileTest, ABatchWritesOnceAtItsEnd) {
  const ino_t before = InodeOf(Dir / "Test.ini");
  {
    // While this object lives, writes to Ini are held back. They reach the disk when it is
    // destroyed at the end of the block, so its scope decides when the file changes.
    TKzIniFile::TWriteBatch batch(Ini);
    Ini.WriteIntKey("Main", "A", 1);
    Ini.WriteIntKey("Main", "B", 2);
    EXPECT_EQ(InodeOf(Dir / "Test.ini"), before);
    EXPECT_EQ(Text().find("A=1"), std::string::npos);
  }
  // Both keys are now there, next to each other and in the order they were written.
  EXPECT_NE(Text().find("A=1\nB=2\n"), std::string::npos);
}

TEST(AppPathsTest, FoldersFromTheEnvironment) {
  struct TCase {
    const char* Name;
    std::map<std::string, std::string> Env;
    std::string Ini, Data, Registry;
  };
  // ORVALIS_HOME wins over the XDG folders and puts settings and data in one place, with its
  // trailing slash removed. A relative value counts as not set: with ORVALIS_HOME=p and
  // XDG_DATA_HOME=d the result is the same as with HOME alone.
  const TCase cases[] = {
      {"home override",
       {{"ORVALIS_HOME", "/p/"}, {"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}},
       "/p",
       "/p",
       "/p/Kestrune/Orvalis.conf"},
      {"xdg folders",
       {{"XDG_CONFIG_HOME", "/c"}, {"XDG_DATA_HOME", "/d"}, {"HOME", "/h"}},
       "/c/Orvalis",
       "/d/Orvalis",
       "/c/Kestrune/Orvalis.conf"},
      {"xdg defaults",
       {{"HOME", "/h"}},
       "/h/.config/Orvalis",
       "/h/.local/share/Orvalis",
       "/h/.config/Kestrune/Orvalis.conf"},
      {"relative values are ignored",
       {{"ORVALIS_HOME", "p"}, {"XDG_DATA_HOME", "d"}, {"HOME", "/h"}},
       "/h/.config/Orvalis",
       "/h/.local/share/Orvalis",
       "/h/.config/Kestrune/Orvalis.conf"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The lookup answers from the table alone, so the variables of the machine running the tests
    // do not affect these folders. A name not in the table gives nullopt, as an unset variable
    // would.
    const TAppPaths paths = TAppPaths::FromEnvironment([&](std::string_view name) -> std::optional<std::string> {
      const auto found = c.Env.find(std::string(name));
      if (found == c.Env.end()) return std::nullopt;
      return found->second;
    });
    EXPECT_EQ(paths.IniDirectory, c.Ini);
    EXPECT_EQ(paths.DataDirectory, c.Data);
    EXPECT_EQ(paths.RegistryFile, c.Registry);
    // The shared folder is the same in every case, since none of these variables moves it.
    EXPECT_EQ(paths.ShareDirectory, InstalledShareDirectory());
  }
}

// The shipped files are found from where the program lies, in bin/ or libexec/orvalis/ of any
// prefix, then in the XDG data folders; never through a path compiled in.
TEST(ShareDirectoryTest, FoundBesideTheProgramThenInTheDataFolders) {
  test::TTempDir root;
  root.MakeDir("opt/share/orvalis/Reports");
  root.MakeDir("opt/bin");
  root.MakeDir("opt/libexec/orvalis");
  root.MakeDir("xdg1/orvalis");  // no Reports: not the shipped files
  root.MakeDir("xdg2/orvalis/Reports");
  // The slash binds tighter than the plus, so this joins two full paths with a relative entry
  // between them. The trailing slash on the last one must not lead to a double slash in the
  // result.
  const std::string xdg = root / "xdg1" + ":relative:" + root / "xdg2/";
  struct TCase {
    const char* Name;
    std::string Program;
    const char* DataDirs;
    std::string Expected;
  };
  // From opt/bin the shared folder is one level up, from opt/libexec/orvalis two. The third case
  // passes over xdg1, which has no Reports, and the relative entry, then takes xdg2. The last
  // finds nothing and still gets a path, though no such folder exists.
  const TCase cases[] = {
      {"program in bin", root / "opt/bin", nullptr, root / "opt/share/orvalis"},
      {"window program in libexec", root / "opt/libexec/orvalis", nullptr, root / "opt/share/orvalis"},
      {"elsewhere: the first data folder that holds them", root / "xdg1", xdg.c_str(), root / "xdg2/orvalis"},
      {"nowhere: beside the program", root / "none/bin", "/nonexistent", root / "none/share/orvalis"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(FindShareDirectory(c.Program, c.DataDirs), c.Expected);
  }
}

// The error report's context follows the last call, and a directory of the same length as
// the one before is not taken for it.
TEST_F(AppConfigTest, WorkingOnFollowsTheLastStateOrFile) {
  auto config = Load();
  config->SetSizingState("Directory: /a/b/");
  EXPECT_EQ(config->WorkingOn(), "Directory: /a/b/");
  struct TStep {
    const char* Name;
    const char* Directory;  // nullptr: a state instead of a file
    const char* Expected;
  };
  // The order of the steps matters, because each runs on what the one before left behind. A short
  // name follows a long one, /a/c/ follows /a/b/ of equal length, and a file comes after a plain
  // state in the same folder.
  const TStep steps[] = {
      {"one.txt", "/a/b/", "File: one.txt  Directory: /a/b/"},
      {"a much longer name.txt", "/a/b/", "File: a much longer name.txt  Directory: /a/b/"},
      {"x", "/a/c/", "File: x  Directory: /a/c/"},
      {"Sizing Complete - Performing Update Tasks", nullptr, "Sizing Complete - Performing Update Tasks"},
      {"y", "/a/c/", "File: y  Directory: /a/c/"},
      {"z", "/a/c/d/", "File: z  Directory: /a/c/d/"},
  };
  // A name longer than any this system allows is cut at 256 bytes.
  const std::string longName(300, 'n');
  // Of the 300 letters 256 remain, and the directory still follows in full after the cut.
  config->SetFileStatus(longName, "/a/");
  EXPECT_EQ(config->WorkingOn(), "File: " + std::string(256, 'n') + "  Directory: /a/");
  for (const TStep& step : steps) {
    if (step.Directory)
      config->SetFileStatus(step.Name, step.Directory);
    else
      config->SetSizingState(step.Name);
    EXPECT_EQ(config->WorkingOn(), step.Expected);
  }
}

}  // namespace
}  // namespace orvalis
