// The alias list and the database operations the windows and batch mode call, with their
// messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "database/DataModuleMain.h"
#include "database/DatabaseSetup.h"
#include "database/KzADSConfig.h"
#include "database/PostgresConnection.h"
#include "engine/UserPrompts.h"
#include "shell/KzAppConfig.h"
#include "shell/LogToFile.h"
#include "tests/database/SizingFixture.h"
#include "tests/support/PostgresCluster.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

class DataModuleTest : public testing::Test {
 protected:
  DataModuleTest() {
    Aliases.Load();
    Aliases.SetDefaults(Config->DirectoryDatabase);
  }

  test::TTempDir Dir;
  TAppPaths Paths = TAppPaths::UnderHome(Dir / "home", Dir / "share");
  std::unique_ptr<TLogToFile> Log = MakeProgramLog(Paths.DataDirectory);
  TRecordingPrompts Prompts;
  std::unique_ptr<TKzAppConfig> Config = std::make_unique<TKzAppConfig>(Paths, *Log, Prompts);
  TKzADSConfig Aliases{Config->DirectoryADSINI};
  TDataModule_Main Module{Aliases, *Config, Prompts};
  test::TSampleSizing Sample;
};

TEST_F(DataModuleTest, AFreshAliasListHoldsTheTwoDefaultDatabases) {
  EXPECT_EQ(Aliases.Names, (std::vector<std::string>{"DB1", "SampleData"}));
  const std::string db1 = Config->DirectoryDatabase + "/DB1.sqlite";
  EXPECT_EQ(Aliases.Lines[0], "DB1=" + db1 + ";D");
  EXPECT_EQ(ReadAll(Config->DirectoryADSINI + "/ADS.ini"), "[SETTINGS]\nCOMMCALLTRACE=1\n\n[Databases]\nDB1=" + db1 +
                                                               ";D\nSampleData=" + Config->DirectoryDatabase +
                                                               "/SampleData.sqlite;D\n");
  // Names are found in any letter case; the location ends before ";D".
  EXPECT_EQ(Aliases.DictionaryPathOf("db1"), db1);
  EXPECT_EQ(Aliases.DatabaseFolderOf("DB1"), Config->DirectoryDatabase);
  EXPECT_EQ(Aliases.DictionaryPathOf("nothing"), "");

  // Read back from the file, with a server line added by hand.
  std::ofstream(Aliases.FilePath(), std::ios::app) << "Team=postgresql://orvalis@dbhost:5432/sizings;D\n";
  TKzADSConfig again(Config->DirectoryADSINI);
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.Names, (std::vector<std::string>{"DB1", "SampleData", "Team"}));
  EXPECT_EQ(again.DictionaryPathOf("TEAM"), "postgresql://orvalis@dbhost:5432/sizings");
}

TEST_F(DataModuleTest, AnUnreadableTraceSettingIsNamedAndTheDatabasesStillLoad) {
  {
    std::ofstream file(Aliases.FilePath());
    file << "[SETTINGS]\nCOMMCALLTRACE=lots\n\n[Databases]\nDB1=/tmp/DB1.sqlite;D\n";
  }
  TKzADSConfig again(Config->DirectoryADSINI);
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.Names, std::vector<std::string>{"DB1"});
  EXPECT_EQ(again.CommCallTrace, 1);
  EXPECT_EQ(again.LastError(),
            Aliases.FilePath() + ": [SETTINGS] COMMCALLTRACE=lots is not a whole number; 1 is used and written back");
}

TEST_F(DataModuleTest, TypedNamesAreNamesNotPaths) {
  for (const char* bad : {"", " ", "a/b", "..", "x..y", "a=b", "a;D", "[x]", "tab\there"})
    EXPECT_FALSE(TKzADSConfig::IsValidName(bad)) << bad;
  for (const char* good : {"DB2", "Nightly history", "Team-2026.1"})
    EXPECT_TRUE(TKzADSConfig::IsValidName(good)) << good;
  EXPECT_FALSE(Module.CreateDatabase("../escape"));
  EXPECT_FALSE(fs::exists(Dir / "home/escape.sqlite"));
  EXPECT_EQ(Aliases.Names.size(), 2u);
}

TEST_F(DataModuleTest, CreateSaveLoadAndDeleteThroughTheModule) {
  ASSERT_TRUE(Module.CreateDatabase("History"));
  EXPECT_FALSE(Module.CreateDatabase("HISTORY"));
  EXPECT_EQ(Prompts.Messages().back(), "New Database Name already exists.  Cannot Add!");
  ASSERT_TRUE(Module.OpenDatabase("history"));
  EXPECT_TRUE(Module.IsDatabaseCurrent());
  EXPECT_EQ(Module.SaveSizingToDB(Sample.Output, Sample.Tree, "one", -1), 1);
  EXPECT_EQ(Module.SaveSizingToDB(Sample.Output, Sample.Tree, "two", -1), 2);
  ASSERT_EQ(Module.Selections().size(), 2u);

  test::TSampleSizing current(false);
  ASSERT_TRUE(Module.LoadSizingFromDB(1, current.Output, current.Tree));
  test::ExpectSameSizing(Sample, current);

  // A key that is not there is reported and the current Sizing stays.
  Prompts.Clear();
  EXPECT_FALSE(Module.LoadSizingFromDB(42, current.Output, current.Tree));
  ASSERT_EQ(Prompts.Messages().size(), 1u);
  test::ExpectSameSizing(Sample, current);

  EXPECT_TRUE(Module.DeleteSizing(1));
  ASSERT_EQ(Module.Selections().size(), 1u);
  EXPECT_EQ(Module.Selections()[0].Description, "two");
}

TEST_F(DataModuleTest, AMissingDatabaseIsReported) {
  EXPECT_FALSE(Module.OpenDatabase("DB1"));  // listed, but no file yet
  ASSERT_EQ(Prompts.Messages().size(), 1u);
  EXPECT_EQ(Prompts.Messages()[0], "Database Dictionary " + Config->DirectoryDatabase +
                                       "/DB1.sqlite:  Does not exist.\n\nPlease contact Orvalis Support "
                                       "(support@kestrune.example)");
  EXPECT_FALSE(Module.OpenDatabase("Unknown"));
  EXPECT_EQ(Module.Connection(), nullptr);
}

TEST_F(DataModuleTest, ACorruptFileIsReportedAndNeverCrashes) {
  fs::create_directories(Config->DirectoryDatabase);
  std::ofstream(Aliases.DictionaryPathOf("DB1")) << "this is no database, just some text\n" << std::string(5000, 'z');
  EXPECT_FALSE(Module.OpenDatabase("DB1"));
  ASSERT_EQ(Prompts.Messages().size(), 1u);
  EXPECT_TRUE(Prompts.Messages()[0].starts_with("Cannot open the database DB1: ")) << Prompts.Messages()[0];
}

TEST_F(DataModuleTest, DeletingADatabaseRemovesOnlyItsOwnFile) {
  ASSERT_TRUE(Module.CreateDatabase("Gone"));
  const std::string file = Aliases.DictionaryPathOf("Gone");
  const std::string decoy = Dir.MakeFile("home/Data/decoy.txt", 10);
  ASSERT_TRUE(Module.DeleteDatabase("Gone"));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(fs::exists(decoy));
  EXPECT_LT(Aliases.IndexOf("Gone"), 0);

  // An alias edited to name a folder or a file that is no database deletes nothing.
  const std::string folder = Dir.MakeDir("precious");
  Dir.MakeFile("precious/keep.txt", 3);
  Aliases.Add("Folder", folder);
  Aliases.Add("Text", decoy);
  Aliases.Save();
  Prompts.Clear();
  EXPECT_FALSE(Module.DeleteDatabase("Folder"));
  EXPECT_FALSE(Module.DeleteDatabase("Text"));
  EXPECT_TRUE(fs::exists(folder + "/keep.txt"));
  EXPECT_TRUE(fs::exists(decoy));
  ASSERT_EQ(Prompts.Messages().size(), 2u);
  EXPECT_TRUE(Prompts.Messages()[0].starts_with("Cannot Delete Directory"));
  EXPECT_GE(Aliases.IndexOf("Folder"), 0);
}

TEST_F(DataModuleTest, DeletingTheLastDatabaseClearsTheDefaultName) {
  EXPECT_TRUE(Module.DeleteDatabase("DB1"));  // no file yet: only the alias goes
  EXPECT_EQ(Config->DefaultDBAliasName, "DB1");
  EXPECT_TRUE(Module.DeleteDatabase("SampleData"));
  EXPECT_TRUE(Aliases.Names.empty());
  EXPECT_EQ(Config->DefaultDBAliasName, "");
}

TEST_F(DataModuleTest, AServerDatabaseGetsItsSchemaOnFirstOpenAndIsNeverDropped) {
  auto* cluster = test::TPostgresCluster::Shared();
  if (!cluster) GTEST_SKIP() << test::TPostgresCluster::Reason();
  const std::string uri = cluster->NewDatabase();
  Aliases.Add("Team", uri);
  ASSERT_TRUE(Module.OpenDatabase("team")) << testing::PrintToString(Prompts.Messages());
  EXPECT_TRUE(Module.IsDatabaseCurrent());
  EXPECT_EQ(Module.SaveSizingToDB(Sample.Output, Sample.Tree, "team", -1), 1);

  Prompts.Clear();
  EXPECT_TRUE(Module.DeleteDatabase("Team"));
  ASSERT_EQ(Prompts.Messages().size(), 1u);
  EXPECT_NE(Prompts.Messages()[0].find("Only its name was removed"), std::string::npos);
  auto db = OpenConnection(uri, false);
  EXPECT_EQ(ListSizings(*db).size(), 1u);
}

// The cluster's role is "orvalis"; the tests run under another login name.
TEST_F(DataModuleTest, AServerURIWithoutAUserIsReachedAsTheConfiguredUserName) {
  auto* cluster = test::TPostgresCluster::Shared();
  if (!cluster) GTEST_SKIP() << test::TPostgresCluster::Reason();
  const std::string uri = cluster->NewDatabase();
  std::string anonymous = uri;
  anonymous.erase(anonymous.find("orvalis@"), std::string("orvalis@").size());
  Aliases.Add("Team", anonymous);
  Aliases.Add("Named", uri);

  EXPECT_FALSE(Module.OpenDatabase("Team"));
  Aliases.UserName = "orvalis";
  EXPECT_TRUE(Module.OpenDatabase("Team")) << testing::PrintToString(Prompts.Messages());
  Aliases.UserName = "nosuchrole";
  EXPECT_TRUE(Module.OpenDatabase("Named")) << "the URI's own user wins";
  EXPECT_FALSE(Module.OpenDatabase("Team"));

  ASSERT_TRUE(Aliases.Save());
  TKzADSConfig again{Config->DirectoryADSINI};
  ASSERT_TRUE(again.Load());
  EXPECT_EQ(again.UserName, "nosuchrole");
  EXPECT_EQ(ReadAll(Aliases.FilePath()).find("assword"), std::string::npos);
}

TEST(SqlIdentifierTest, OnlyPlainNamesReachAStatement) {
  EXPECT_EQ(SqlIdentifier("Sizing_Main"), "Sizing_Main");
  for (const char* bad : {"", "1Table", "x; DROP TABLE DBInfo", "a b", "\"q\"", "t-1"})
    EXPECT_THROW(SqlIdentifier(bad), TDatabaseError) << bad;
  const std::string_view columns[] = {"SizingKey", "Name"};
  EXPECT_EQ(SqlTableColumns("DirStats", columns), "DirStats (SizingKey,Name)");
  const std::string_view injected[] = {"SizingKey", "Name) SELECT 1 --"};
  EXPECT_THROW(SqlTableColumns("DirStats", injected), TDatabaseError);
}

TEST(RedactedLocationTest, PasswordsNeverShow) {
  EXPECT_EQ(RedactedLocation("postgresql://orvalis:secret@dbhost:5432/sizings"),
            "postgresql://orvalis:***@dbhost:5432/sizings");
  EXPECT_EQ(RedactedLocation("postgresql://orvalis@dbhost/sizings?password=secret&sslmode=require"),
            "postgresql://orvalis@dbhost/sizings?password=***&sslmode=require");
  EXPECT_EQ(RedactedLocation("/home/me/Data/DB1.sqlite"), "/home/me/Data/DB1.sqlite");
}

}  // namespace

TEST(DatabaseSaveOptionTest, AliasNameAndLevel) {
  struct TCase {
    const char* Value;
    const char* Alias;
    const char* Description;
    int Levels;
  };
  const TCase cases[] = {
      {"DB1,Nightly", "DB1", "Nightly", -1},
      {"DB1,Nightly,3", "DB1", "Nightly", 3},
      {"DB1,Nightly,x3", "DB1", "Nightly", -1},
      {"DB1,Nightly,", "DB1", "Nightly", -1},
      {"DB1,Nightly,12345678901", "DB1", "Nightly", 1234567890},
      {"DB1", "DB1", "", -1},
      {"Team,with spaces,0", "Team", "with spaces", 0},
  };
  for (const TCase& c : cases) {
    const TDatabaseSaveRequest request = ParseDatabaseSave(c.Value);
    EXPECT_EQ(request.Alias, c.Alias) << c.Value;
    EXPECT_EQ(request.Description, c.Description) << c.Value;
    EXPECT_EQ(request.Levels, c.Levels) << c.Value;
  }
}

TEST(DatabaseSetupTest, AFirstStartMakesDB1AndCopiesTheShippedSampleData) {
  test::TTempDir dir;
  const TAppPaths paths = TAppPaths::UnderHome(dir / "home", dir / "share");
  {
    fs::create_directories(dir / "share/Data");
    auto shipped = OpenConnection(dir / "share/Data/SampleData.sqlite", true);
    CreateSchema(*shipped);
    test::TSampleSizing sample;
    SaveSizingToDB(*shipped, sample.Output, sample.Tree, "shipped", -1);
  }
  auto log = MakeProgramLog(paths.DataDirectory);
  TRecordingPrompts prompts;
  TKzAppConfig config(paths, *log, prompts);
  ASSERT_TRUE(config.IsFirstStart);
  TKzADSConfig aliases(config.DirectoryADSINI);
  ASSERT_TRUE(PrepareDatabases(aliases, config, prompts));

  TDataModule_Main module(aliases, config, prompts);
  ASSERT_TRUE(module.OpenDatabase("DB1"));
  EXPECT_TRUE(module.Selections().empty());
  ASSERT_TRUE(module.OpenDatabase("SampleData"));
  ASSERT_EQ(module.Selections().size(), 1u);
  EXPECT_EQ(module.Selections()[0].Description, "shipped");
  EXPECT_TRUE(prompts.Messages().empty()) << testing::PrintToString(prompts.Messages());
}
