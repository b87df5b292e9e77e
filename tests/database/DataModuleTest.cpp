// The alias list and the database operations the windows and batch mode call, with their
// messages.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "database/DataModuleMain.h"
#include "database/DatabaseSetup.h"
#include "database/KzADSConfig.h"
#include "database/PostgresConnection.h"
#include "database/SizingSchema.h"
#include "engine/UserPrompts.h"
#include "shell/KzAppConfig.h"
#include "shell/LogToFile.h"
#include "tests/database/SizingFixture.h"
#include "tests/support/PostgresCluster.h"
#include "tests/support/SmallVolume.h"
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

// The window holds its copy of the list for hours; a line added by hand meanwhile (as for a
// server database), comments and unknown lines survive New Database and Delete Database.
TEST_F(DataModuleTest, CreatingAndDeletingADatabaseKeepsWhatWasAddedByHand) {
  const std::string before = ReadAll(Aliases.FilePath());
  {
    std::ofstream file(Aliases.FilePath(), std::ios::trunc);
    file << "; kept by the administrator\n"
         << before << "Team=postgresql://orvalis@dbhost:5432/sizings;D\n"
         << "; a comment in the list\n\n[Mirror]\nHost=backup\n";
  }
  ASSERT_TRUE(Module.CreateDatabase("History"));
  const std::string created = ReadAll(Aliases.FilePath());
  EXPECT_NE(created.find("; kept by the administrator\n"), std::string::npos) << created;
  EXPECT_NE(created.find("Team=postgresql://orvalis@dbhost:5432/sizings;D\n"), std::string::npos) << created;
  EXPECT_NE(created.find("; a comment in the list\n"), std::string::npos) << created;
  EXPECT_NE(created.find("[Mirror]\nHost=backup\n"), std::string::npos) << created;
  // The new line goes into the Databases section, before the next section.
  const size_t added = created.find("History=" + Config->DirectoryDatabase + "/History.sqlite;D\n");
  ASSERT_NE(added, std::string::npos) << created;
  EXPECT_LT(added, created.find("[Mirror]"));
  EXPECT_EQ(Aliases.Names, (std::vector<std::string>{"DB1", "SampleData", "Team", "History"}));

  // A name added by hand after that is not overwritten by a New Database of the same name.
  std::string text = ReadAll(Aliases.FilePath());
  text.insert(text.find("; a comment"), "Nightly=postgresql://dbhost/nightly;D\n");
  std::ofstream(Aliases.FilePath(), std::ios::trunc) << text;
  EXPECT_FALSE(Module.CreateDatabase("nightly"));
  EXPECT_NE(ReadAll(Aliases.FilePath()).find("Nightly=postgresql://dbhost/nightly;D\n"), std::string::npos);

  ASSERT_TRUE(Module.DeleteDatabase("History"));
  const std::string deleted = ReadAll(Aliases.FilePath());
  EXPECT_EQ(deleted.find("History="), std::string::npos) << deleted;
  for (const char* kept :
       {"; kept by the administrator", "Team=postgresql", "Nightly=postgresql", "; a comment", "[Mirror]\nHost=backup"})
    EXPECT_NE(deleted.find(kept), std::string::npos) << kept << "\n" << deleted;
  EXPECT_EQ(Aliases.Names, (std::vector<std::string>{"DB1", "SampleData", "Team", "Nightly"}));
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
                                       "/DB1.sqlite:  Does not exist.\n\nPlease contact Orvalis Support");
  // With a support address set, the message names it.
  Config->Product.SupportEmail = "help@orvalis.test";
  EXPECT_FALSE(Module.OpenDatabase("DB1"));
  ASSERT_EQ(Prompts.Messages().size(), 2u);
  EXPECT_EQ(Prompts.Messages()[1], "Database Dictionary " + Config->DirectoryDatabase +
                                       "/DB1.sqlite:  Does not exist.\n\nPlease contact Orvalis Support "
                                       "(help@orvalis.test)");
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

// Another program's SQLite file named by an alias: neither given the tables nor deleted.
TEST_F(DataModuleTest, AForeignSqliteFileIsNeitherWrittenNorDeleted) {
  const std::string foreign = Dir / "notes.sqlite";
  {
    auto db = OpenConnection(foreign, true);
    db->Execute("CREATE TABLE notes (id INTEGER, body TEXT)");
    db->Execute("INSERT INTO notes VALUES (1, 'keep me')");
  }
  Aliases.Add("Notes", foreign);
  EXPECT_FALSE(Module.OpenDatabase("Notes"));
  ASSERT_EQ(Prompts.Messages().size(), 1u);
  EXPECT_EQ(Prompts.Messages()[0], foreign +
                                       " holds tables of another program and none of Orvalis's: it is not used "
                                       "as a database of Sizings, and nothing was added to it.");
  {
    auto db = OpenConnection(foreign, false);
    auto tables = db->Query("SELECT COUNT(*) FROM sqlite_master");
    ASSERT_TRUE(tables->Next());
    EXPECT_EQ(tables->Whole(0), 1) << "no table was added";
  }
  Prompts.Clear();
  EXPECT_FALSE(Module.DeleteDatabase("Notes"));
  EXPECT_TRUE(fs::exists(foreign));
  ASSERT_EQ(Prompts.Messages().size(), 1u);
  EXPECT_TRUE(Prompts.Messages()[0].starts_with("Cannot Delete Directory")) << Prompts.Messages()[0];
}

// A save that fails for a reason of the system says that reason first; the upgrade hint is for
// a database that lacks tables or columns.
TEST_F(DataModuleTest, ASaveFailureStartsWithItsRealCause) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
  const std::string small = Dir.MakeDir("small");
  const test::TSmallVolume volume(small, 1 << 20);
  if (!volume.Mounted()) GTEST_SKIP() << "cannot mount";
  Aliases.Add("Full", small + "/full.sqlite");
  {
    auto db = OpenConnection(small + "/full.sqlite", true);
    CreateSchema(*db);
  }
  ASSERT_TRUE(Module.OpenDatabase("Full"));
  volume.FillUp();
  test::TSampleSizing big;
  for (int i = 0; i < 3000; ++i) big.Tree.AddNode(big.Tree.First(), std::make_unique<TDirInfo>());
  EXPECT_EQ(Module.SaveSizingToDB(big.Output, big.Tree, std::string(2000, 'd'), -1), 0);
  Module.Disconnect();
  ASSERT_EQ(Prompts.Messages().size(), 1u);
  const std::string message = Prompts.Messages()[0];
  EXPECT_TRUE(message.starts_with("Cannot save the Sizing to the database Full: ")) << message;
  EXPECT_NE(message.find("full"), std::string::npos) << message;
  EXPECT_EQ(message.find("Have you upgraded"), std::string::npos) << message;
}

// ADS.ini as other editors save it: UTF-16 and UTF-8 with a byte-order mark are read; a file
// that is no text is refused and never written over.
TEST_F(DataModuleTest, AliasFilesInOtherEncodingsAreReadAndUnreadableOnesKept) {
  const std::string lines = "[SETTINGS]\r\nCOMMCALLTRACE=1\r\n[Databases]\r\nTeam=postgresql://orvalis@dbhost/s;D\r\n";
  const auto utf16 = [&](bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : lines) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
  };
  struct TCase {
    const char* Kind;
    std::string Bytes;
    bool Readable;
  };
  const TCase cases[] = {
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + lines, true},
      {"UTF-16 little-endian", utf16(false), true},
      {"UTF-16 big-endian", utf16(true), true},
      {"UTF-16 without a mark", utf16(false).substr(2), false},
      {"binary", std::string("\x00\x01\x02PK\x03\x04", 8) + lines, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    { std::ofstream(Aliases.FilePath(), std::ios::binary) << c.Bytes; }
    TKzADSConfig read(Config->DirectoryADSINI);
    EXPECT_EQ(read.Load(), c.Readable) << read.LastError();
    if (c.Readable) {
      EXPECT_EQ(read.DictionaryPathOf("Team"), "postgresql://orvalis@dbhost/s");
      EXPECT_TRUE(read.Save());
      TKzADSConfig again(Config->DirectoryADSINI);
      ASSERT_TRUE(again.Load());
      EXPECT_EQ(again.Names, std::vector<std::string>{"Team"});
    } else {
      EXPECT_NE(read.LastError().find("the file is left as it is"), std::string::npos) << read.LastError();
      read.SetDefaults(Config->DirectoryDatabase);
      EXPECT_FALSE(read.Save());
      EXPECT_EQ(ReadAll(Aliases.FilePath()), c.Bytes);
    }
  }
}

// A long alias list reads in linear time (it took minutes when each name was checked against
// all before it): every name read, the first of two equal names kept.
TEST_F(DataModuleTest, AHundredThousandAliasesAreAllRead) {
  std::string text = "[Databases]\n";
  for (int i = 0; i < 100000; ++i) text += "DB" + std::to_string(i) + "=/srv/d" + std::to_string(i) + ".sqlite;D\n";
  text += "db7=/elsewhere.sqlite;D\n";
  { std::ofstream(Aliases.FilePath()) << text; }
  TKzADSConfig read(Config->DirectoryADSINI);
  ASSERT_TRUE(read.Load());
  EXPECT_EQ(read.Names.size(), 100000u);
  EXPECT_EQ(read.DictionaryPathOf("DB99999"), "/srv/d99999.sqlite");
  EXPECT_EQ(read.DictionaryPathOf("db7"), "/srv/d7.sqlite");
}

// A server that takes the connection and never answers, and a statement that runs too long:
// both end with the server's limit instead of waiting for ever.
TEST_F(DataModuleTest, AServerThatNeverAnswersTimesOut) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  Config->DatabaseConnectTimeout = 2;
  Aliases.Add("Silent", "postgresql://orvalis@127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x");
  EXPECT_FALSE(Module.OpenDatabase("Silent"));
  ::close(listener);
  ASSERT_EQ(Prompts.Messages().size(), 1u);
  EXPECT_NE(Prompts.Messages()[0].find("timeout"), std::string::npos) << Prompts.Messages()[0];

  auto* cluster = test::TPostgresCluster::Shared();
  if (!cluster) GTEST_SKIP() << test::TPostgresCluster::Reason();
  Config->DatabaseStatementTimeout = 1;
  const std::string uri = cluster->NewDatabase();
  Aliases.Add("Slow", uri);
  ASSERT_TRUE(Module.OpenDatabase("Slow")) << testing::PrintToString(Prompts.Messages());
  try {
    Module.Connection()->Execute("SELECT pg_sleep(5)");
    ADD_FAILURE() << "the statement ran past its limit";
  } catch (const TDatabaseError& error) {
    EXPECT_NE(std::string(error.what()).find("statement timeout"), std::string::npos) << error.what();
  }
  // The URI's own limit wins over the setting.
  Aliases.Add("Patient", uri + "&options=-c%20statement_timeout%3D0");
  ASSERT_TRUE(Module.OpenDatabase("Patient")) << testing::PrintToString(Prompts.Messages());
  EXPECT_NO_THROW(Module.Connection()->Execute("SELECT pg_sleep(1.5)"));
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
  // A raw "@" or "/" in the password: everything up to the last "@" is hidden.
  struct TCase {
    const char* Location;
    const char* Shown;
  };
  const TCase raw[] = {
      {"postgresql://orvalis:p@ss@dbhost/sizings", "postgresql://orvalis:***@dbhost/sizings"},
      {"postgresql://orvalis:a/b@c@dbhost:5432/s", "postgresql://orvalis:***@dbhost:5432/s"},
  };
  for (const TCase& c : raw) EXPECT_EQ(RedactedLocation(c.Location), c.Shown);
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
      // A description may hold commas: only a number after the last one is the level.
      {"DB1,Nightly,x3", "DB1", "Nightly,x3", -1},
      {"DB1,Weekly, all of /srv,2", "DB1", "Weekly, all of /srv", 2},
      {"DB1,Weekly, all of /srv", "DB1", "Weekly, all of /srv", -1},
      {"DB1,a,b,", "DB1", "a,b", -1},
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
