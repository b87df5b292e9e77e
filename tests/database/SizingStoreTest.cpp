// The same table of storage tests against a real SQLite file and a real PostgreSQL server.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "database/DbConnection.h"
#include "database/SizingSchema.h"
#include "database/SizingStore.h"
#include "database/StampText.h"
#include "database/StoredSizing.h"
#include "engine/DateTime.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"
#include "sizing/SizingTree.h"
#include "tests/database/SizingFixture.h"
#include "tests/support/PostgresCluster.h"
#include "tests/support/RunHarness.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

// Checks saving, loading, listing, deleting and upgrading of Sizings, once on SQLite and once on
// PostgreSQL. SetUp takes a location for the engine of the parameter, opens Db there and creates
// the current schema. The tests then save Sample, read it back through ReadStoredSizing and
// ApplyStoredSizing, and compare it with a second sample or with row totals taken before. The
// upgrade tests either build an old layout in a second database or take columns away from the
// current one. Plain tests at the end cover a corrupt file, the text form of dates and the two row
// formats of PostgreSQL.
class SizingStoreTest : public testing::TestWithParam<TDbEngine> {
 protected:
  void SetUp() override {
    if (GetParam() == TDbEngine::PostgreSQL) {
      auto* cluster = test::TPostgresCluster::Shared();
      // GTEST_SKIP returns from SetUp at once and keeps the test body from running, so Db may stay
      // null here and the bodies can use it unchecked.
      if (!cluster) GTEST_SKIP() << test::TPostgresCluster::Reason();
      Location = cluster->NewDatabase();
    } else {
      Location = Dir / "store.sqlite";
    }
    Db = Open();
    CreateSchema(*Db);
  }

  // The flag allows a database that does not exist yet. ACorruptFileIsReportedNotOpened passes
  // false and expects a missing file to stay missing.
  std::unique_ptr<TDbConnection> Open() const { return OpenConnection(Location, true); }

  // A second database at the layout of version 8004: no rights, name-length or per-date tables,
  // Sizing_Main without the three later columns, TreeInfo without dates and digests.
  std::unique_ptr<TDbConnection> OpenOldLayout() {
    // Closes the fixture's connection. Tests that use this layout must work with the returned one:
    // Count and RowsOfEveryTable go through Db, which is null from here on.
    Db.reset();
    // Shared() needs no null check here, because SetUp has already skipped the test when there is
    // no cluster.
    const std::string old =
        GetParam() == TDbEngine::SQLite ? Dir / "old.sqlite" : test::TPostgresCluster::Shared()->NewDatabase();
    auto db = OpenConnection(old, true);
    // Tables marked AddedByUpgrade are left out and the others are created with their old columns,
    // so ReadDBVersion gives 0 on the result.
    for (const TTableDef& table : SizingTables())
      if (!table.AddedByUpgrade) db->Execute(CreateTableSql(db->Engine(), table, false));
    return db;
  }

  // Gives the first column of the first row, or -1 when the query has no row, which cannot be
  // mistaken for a count of zero.
  int64_t Count(const std::string& sql) {
    auto rows = Db->Query(sql);
    return rows->Next() ? rows->Whole(0) : -1;
  }
  int64_t RowsOfEveryTable() {
    int64_t total = 0;
    // DBInfo holds the version stamp and no Sizing, so it is left out. What remains can be
    // compared before and after a save or a delete.
    for (const TTableDef& table : SizingTables())
      if (table.Name != "DBInfo") total += Count("SELECT COUNT(*) FROM " + std::string(table.Name));
    return total;
  }

  // Members are destroyed in reverse order, so the connection in Db closes before Dir goes. Keep
  // Dir declared ahead of Db.
  test::TTempDir Dir;
  std::string Location;
  std::unique_ptr<TDbConnection> Db;
  // Built without an argument, two samples are equal, and some tests use a second one as the
  // Sizing already in the window. Built with false, a sample serves as the target of a load.
  test::TSampleSizing Sample;
};

// GoogleTest puts this after the test's name and accepts just letters, digits and underscores in
// it.
std::string EngineName(const testing::TestParamInfo<TDbEngine>& info) {
  return info.param == TDbEngine::SQLite ? "SQLite" : "PostgreSQL";
}

INSTANTIATE_TEST_SUITE_P(Engines, SizingStoreTest, testing::Values(TDbEngine::SQLite, TDbEngine::PostgreSQL),
                         EngineName);

TEST_P(SizingStoreTest, SaveThenLoadGivesTheSameSizing) {
  // The quotes and the semicolon would break a statement that had the description pasted into it.
  // The last argument is the number of directory levels to save, with -1 for the whole tree. An
  // empty database gives key 1.
  const int32_t key = SaveSizingToDB(*Db, Sample.Output, Sample.Tree, "Nightly \"run\"; 'quoted'", -1);
  ASSERT_EQ(key, 1);

  test::TSampleSizing loaded(false);
  ApplyStoredSizing(ReadStoredSizing(*Db, key), loaded.Output, loaded.Tree);
  test::ExpectSameSizing(Sample, loaded);

  const auto list = ListSizings(*Db);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Description, "Nightly \"run\"; 'quoted'");
  EXPECT_EQ(list[0].TotalDirs, Sample.Output.TotalDirectories);
}

// A real run over real files: its lists come in the order the run left them (types and
// extensions by size, owners as met), which is not the order of their names.
TEST_P(SizingStoreTest, ALoadedSizingShowsWhatTheRunShowed) {
  Dir.MakeFile("t/a.txt", 10);
  Dir.MakeFile("t/b.txt", 20);
  Dir.MakeFile("t/sub/zz.zip", 90000);
  Dir.MakeFile("t/sub/m.log", 3000);
  Dir.MakeFile("t/sub/deep/noextension", 500);
  test::TRunHarness run{TSizingSettings{}};
  run.Input.Directory = Dir / "t";
  // Switches on the eight statistics through pointers to their flags, so that the lists compared
  // below are gathered by the run.
  for (bool* on :
       {&run.Input.DoUpdateActivityStats, &run.Input.DoUpdateFileTypeStats, &run.Input.DoUpdateFileExtentStats,
        &run.Input.DoUpdateFileOwnerStats, &run.Input.DoUpdateFileAccessStats, &run.Input.DoUpdateTop10SizeStats,
        &run.Input.DoUpdateTop10OldDateStats, &run.Input.DoUpdateFileNameSizeStats})
    *on = true;
  ASSERT_TRUE(run.Run.StartSizing(false));
  // Guards the index in the next check. By size the extensions run zip 90000, log 3000, txt 30,
  // with 500 more bytes in the file that has none. By name, log would come before zip.
  ASSERT_GE(run.Output.FileExtentStats.Count(), 3u);
  ASSERT_EQ(run.Output.FileExtentStats[0].Key, "zip");  // the largest first, not "log" first

  const int32_t key = SaveSizingToDB(*Db, run.Output, run.Tree, "real", -1);
  test::TRunHarness loaded{TSizingSettings{}};
  ApplyStoredSizing(ReadStoredSizing(*Db, key), loaded.Output, loaded.Tree);
  // e is what the run left and a is what came back from the database. The helpers below take them
  // in that order.
  const TOutputObject& e = run.Output;
  const TOutputObject& a = loaded.Output;
  test::ExpectSameEntries(e.FileCustSizeStats, a.FileCustSizeStats, "size");
  test::ExpectSameEntries(e.FileCustNameSizeStats, a.FileCustNameSizeStats, "name length");
  test::ExpectSameEntries(e.FileCustCreateDateStats, a.FileCustCreateDateStats, "creation date");
  test::ExpectSameEntries(e.FileCustWriteDateStats, a.FileCustWriteDateStats, "modification date");
  test::ExpectSameEntries(e.FileCustAccessDateStats, a.FileCustAccessDateStats, "access date");
  test::ExpectSameEntries(e.FileTypeStats, a.FileTypeStats, "file type");
  test::ExpectSameEntries(e.FileExtentStats, a.FileExtentStats, "extension");
  test::ExpectSameEntries(e.FileOwnerStats, a.FileOwnerStats, "owner");
  test::ExpectSameFixed(e.AttrStats, a.AttrStats, "attributes");
  test::ExpectSameFixed(e.CreateTimeStats, a.CreateTimeStats, "creation hour");
  test::ExpectSameFixed(e.WriteTimeStats, a.WriteTimeStats, "modification hour");
  test::ExpectSameFixed(e.AccessTimeStats, a.AccessTimeStats, "access hour");
  test::ExpectSameTop10(e.Top10FileSizeStats, a.Top10FileSizeStats, "largest");
  test::ExpectSameTop10(e.Top10FileOldDateStats, a.Top10FileOldDateStats, "oldest");
  // The tree is compared by its number of nodes alone. SaveThenLoadGivesTheSameSizing compares a
  // whole sample.
  EXPECT_EQ(loaded.Tree.NodeCount(), run.Tree.NodeCount());
}

TEST_P(SizingStoreTest, KeysCountUpNewestFirstAndLevelsLimitTheDirectories) {
  EXPECT_EQ(SaveSizingToDB(*Db, Sample.Output, Sample.Tree, "all", -1), 1);
  // Levels count downwards from the root: 0 stores the root row alone, 1 adds its direct children,
  // and -1 stores all nodes. The three ReadTreeRows checks below follow from this.
  EXPECT_EQ(SaveSizingToDB(*Db, Sample.Output, Sample.Tree, "root only", 0), 2);
  EXPECT_EQ(SaveSizingToDB(*Db, Sample.Output, Sample.Tree, "two levels", 1), 3);

  const auto list = ListSizings(*Db);
  ASSERT_EQ(list.size(), 3u);
  // The list runs from the highest key to the lowest, so the third save stands first and the first
  // save last.
  EXPECT_EQ(list[0].Key, 3);
  EXPECT_EQ(list[2].Key, 1);
  EXPECT_EQ(ReadTreeRows(*Db, 1, false).size(), Sample.Tree.NodeCount());
  EXPECT_EQ(ReadTreeRows(*Db, 2, false).size(), 1u);
  EXPECT_EQ(ReadTreeRows(*Db, 3, false).size(), 1u + Sample.Tree.First()->ChildCount());
  // Statistics are stored whatever the levels.
  EXPECT_EQ(ReadCategoryRows(*Db, 2, TStoredCategoryKind::Attribute).size(), 9u);
  // There are 24 rows for the hours and one more with the category U.
  EXPECT_EQ(ReadCategoryRows(*Db, 2, TStoredCategoryKind::CreateHour).size(), 25u);
}

TEST_P(SizingStoreTest, CategoryRowsComeInTheOrderOfTheirQueries) {
  const int32_t key = SaveSizingToDB(*Db, Sample.Output, Sample.Tree, "", -1);
  const auto hours = ReadCategoryRows(*Db, key, TStoredCategoryKind::ModifyHour);
  ASSERT_EQ(hours.size(), 25u);
  // The row at index n belongs to hour n + 1: index 0 is 0100 and index 11 is 1200. U must sort
  // behind all the hours.
  EXPECT_EQ(hours.front().Category, "0100");
  EXPECT_EQ(hours[11].Category, "1200");
  EXPECT_EQ(hours.back().Category, "U");
  const auto owners = ReadCategoryRows(*Db, key, TStoredCategoryKind::Owner);
  ASSERT_EQ(owners.size(), 2u);
  EXPECT_EQ(owners[0].Category, "alice");
  EXPECT_DOUBLE_EQ(owners[0].TotSize, 700);
  EXPECT_DOUBLE_EQ(owners[0].TotFiles, 3);
}

// Two child processes save five Sizings each into the same database. If key allocation were not
// guarded between processes, both could take the same key, and one save would fail or mix its rows
// with the other's.
TEST_P(SizingStoreTest, TwoProcessesSavingAtOnceGetTwoKeysAndTwoCompleteSizings) {
  constexpr int kSavesEach = 5;
  // A connection of SQLite or PostgreSQL must not be carried across fork, so this one is closed
  // before the first child is made.
  Db.reset();  // each process opens its own connection
  std::vector<pid_t> children;
  for (int p = 0; p < 2; ++p) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      int status = 0;
      // An exception must not leave the child's branch, or it would unwind into the test runner's
      // copy inside the child. It becomes exit status 1, which the parent checks.
      try {
        auto own = Open();
        for (int i = 0; i < kSavesEach; ++i) SaveSizingToDB(*own, Sample.Output, Sample.Tree, "p", -1);
      } catch (const std::exception& error) {
        std::fprintf(stderr, "child: %s\n", error.what());
        status = 1;
      }
      ::_exit(status);  // no static destructors: the shared server stays up
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED comes first. A child killed
    // by a signal fails here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  Db = Open();
  const auto list = ListSizings(*Db);
  ASSERT_EQ(list.size(), 2u * kSavesEach);
  std::set<int32_t> keys;
  for (const auto& s : list) {
    // The set drops repeated keys, so its size of 10 below shows that no key was given twice.
    keys.insert(s.Key);
    EXPECT_EQ(ReadTreeRows(*Db, s.Key, false).size(), Sample.Tree.NodeCount()) << "Sizing " << s.Key;
  }
  EXPECT_EQ(keys.size(), 2u * kSavesEach);
  // Ten different keys counted from 1 with 10 as the highest leave no gap.
  EXPECT_EQ(*keys.rbegin(), 2 * kSavesEach);
}

TEST_P(SizingStoreTest, DeleteRemovesOneSizingAndPackKeepsTheOthers) {
  SaveSizingToDB(*Db, Sample.Output, Sample.Tree, "first", -1);
  // Both saves store the same sample, so the total after one save is also what must remain once
  // one of the two has been deleted.
  const int64_t rowsOfOne = RowsOfEveryTable();
  SaveSizingToDB(*Db, Sample.Output, Sample.Tree, "second", -1);
  DeleteSizing(*Db, 1);
  PackTables(*Db);
  EXPECT_EQ(RowsOfEveryTable(), rowsOfOne);
  const auto list = ListSizings(*Db);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].Description, "second");
  // Reading a key that is gone must throw and not hand back an empty Sizing.
  EXPECT_THROW(ReadStoredSizing(*Db, 1), TDatabaseError);
  // Deleting the highest key frees it again.
  DeleteSizing(*Db, 2);
  // A new key is one above the highest stored. After key 2 is deleted no Sizing is left, so
  // counting starts at 1 again.
  EXPECT_EQ(SaveSizingToDB(*Db, Sample.Output, Sample.Tree, "again", -1), 1);
}

TEST_P(SizingStoreTest, AFailureInTheMiddleOfASaveLeavesNoTrace) {
  // One Sizing is stored first, so the test also shows that undoing the failed save leaves earlier
  // rows alone.
  SaveSizingToDB(*Db, Sample.Output, Sample.Tree, "kept", -1);
  const int64_t before = RowsOfEveryTable();
  // A real engine error late in the save: the owner statistics refuse their rows.
  if (GetParam() == TDbEngine::SQLite) {
    // RAISE(ABORT) undoes the failing statement but leaves the transaction open in SQLite. The
    // rows written earlier in the save vanish only if the save rolls back itself.
    Db->Execute("CREATE TRIGGER refuse BEFORE INSERT ON OwnerStats BEGIN SELECT RAISE(ABORT, 'disk on fire'); END");
  } else {
    // PostgreSQL triggers call a function, so it has to exist before the trigger. The dollar
    // quoting lets the body contain plain quotes.
    Db->Execute(
        "CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'disk on fire'; END $$ LANGUAGE plpgsql");
    Db->Execute("CREATE TRIGGER refuse BEFORE INSERT ON OwnerStats FOR EACH ROW EXECUTE FUNCTION refuse()");
  }
  try {
    SaveSizingToDB(*Db, Sample.Output, Sample.Tree, "lost", -1);
    FAIL() << "the save reported success";
  } catch (const TDatabaseError& error) {
    EXPECT_NE(std::string(error.what()).find("disk on fire"), std::string::npos) << error.what();
  }
  // PostgreSQL refuses queries inside a failed transaction, so this count on the same connection
  // also shows that the save ended its own.
  EXPECT_EQ(RowsOfEveryTable(), before);
  EXPECT_EQ(ListSizings(*Db).size(), 1u);
}

TEST_P(SizingStoreTest, ADamagedTreeIsReportedAndChangesNothing) {
  const int32_t key = SaveSizingToDB(*Db, Sample.Output, Sample.Tree, "", -1);
  const TDbValue values[] = {int64_t{key}};
  // Directory 3 now names 999 as its parent, which breaks the tree without breaking any single
  // row.
  Db->Execute("UPDATE TreeInfo SET PARENTID = 999 WHERE SizingKey = ? AND DIRID = 3", values);
  test::TSampleSizing current;
  // current is already filled when the load starts. Had the load cleared or replaced parts of it
  // before finding the damage, the comparison below would fail.
  EXPECT_THROW(ApplyStoredSizing(ReadStoredSizing(*Db, key), current.Output, current.Tree), TDatabaseError);
  test::ExpectSameSizing(Sample, current);
}

TEST_P(SizingStoreTest, AnOlderLayoutIsUpgradedOnceAndKeepsItsSizings) {
  auto db = OpenOldLayout();
  // This table and the two indexes below are leftovers that the upgrade has to remove. The checks
  // further down look for all three.
  db->Execute("CREATE TABLE DATESTATS (SizingKey INTEGER, Sequence INTEGER, DateCatagory TEXT)");
  db->Execute("CREATE INDEX \"rdb$141\" ON Sizing_Main (SIZINGKEY)");
  db->Execute("CREATE INDEX DirPermissions_Old ON DirPermissions (DIRID)");
  db->Execute("INSERT INTO Sizing_Main (SIZINGKEY, DESCRIPTION, TOTALDIRS) VALUES (1, 'from 8004', 2)");
  // A root with parent 0 and one child under it. The old layout has no column for the name digest,
  // so these rows are stored without one.
  db->Execute("INSERT INTO TreeInfo (SIZINGKEY, DIRID, PARENTID, DIRNAME, DIRSIZE) VALUES (1, 1, 0, '/srv/', 10)");
  db->Execute("INSERT INTO TreeInfo (SIZINGKEY, DIRID, PARENTID, DIRNAME, DIRSIZE) VALUES (1, 2, 1, 'data', 4)");
  EXPECT_EQ(ReadDBVersion(*db), 0);

  TRecordingPrompts prompts;
  std::vector<std::string> titles;
  // The callback gets a string_view, and emplace_back copies it into a string that outlives the
  // call.
  ASSERT_TRUE(UpgradeDatabase(*db, "Old", prompts, [&](std::string_view t) { titles.emplace_back(t); }))
      << testing::PrintToString(prompts.Messages());
  EXPECT_TRUE(prompts.Messages().empty());
  EXPECT_EQ(ReadDBVersion(*db), kCurrentDBVersion);
  EXPECT_EQ(titles.front(), "Updating Database");
  EXPECT_EQ(titles.back(), "Update Completed");
  for (std::string_view table :
       {"NovellRights", "NameSizeStats", "CreateDateStats", "WriteDateStats", "AccessDateStats", "DBInfo"})
    EXPECT_TRUE(db->TableExists(table)) << table;
  EXPECT_FALSE(db->TableExists("DATESTATS"));
  const auto mainColumns = db->ColumnNames("Sizing_Main");
  // Makes sure that size() - 2 cannot wrap below zero in the next check.
  ASSERT_GE(mainColumns.size(), 2u);
  EXPECT_EQ(mainColumns[mainColumns.size() - 2], "ACTIVITYENDDATE");
  EXPECT_EQ(mainColumns.back(), "SAVEDLEVELS");  // the Sizings stored before it count as saved whole
  // -1 is the value SaveSizingToDB takes for the whole tree, so Sizings from before the column
  // existed read as complete.
  EXPECT_EQ(ReadSizingSummary(*db, 1).SavedLevels, -1);
  const auto indexes = db->IndexNames("Sizing_Main");
  // Names are returned in capitals on both engines, so the index made above as rdb$141 is looked
  // for as RDB$141.
  EXPECT_EQ(std::count(indexes.begin(), indexes.end(), "RDB$141"), 0);
  const auto permIndexes = db->IndexNames("DirPermissions");
  // Comparing the whole list checks two things at once: the old index is gone and the new one is
  // there.
  EXPECT_EQ(permIndexes, std::vector<std::string>{"DIRPERMISSIONS_I1"});

  const auto rows = ReadTreeRows(*db, 1, false);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(db->ColumnNames("TreeInfo").back(), "UNREADABLE");
  EXPECT_FALSE(rows[1].Dir.Unreadable);  // no mark in rows of earlier versions
  // The inserted row had no digest, so this value was computed from DIRNAME during the upgrade.
  EXPECT_EQ(rows[1].NameHash, DirNameHash("data"));
  // The literal fixes the stored form as 32 capital hex digits over the name in capitals.
  // Comparing with DirNameHash alone would miss a change made to that function, which would no
  // longer match digests already stored.
  EXPECT_EQ(rows[1].NameHash, "E44F9E348E41CB272EFA87387728571B");  // MD5 of "DATA"

  // The second opening changes nothing and says nothing.
  titles.clear();
  // The layout is current now, so no title may be reported, not even the closing one.
  ASSERT_TRUE(UpgradeDatabase(*db, "Old", prompts, [&](std::string_view t) { titles.emplace_back(t); }));
  EXPECT_TRUE(titles.empty());
  // And the upgraded database takes new Sizings.
  EXPECT_EQ(SaveSizingToDB(*db, Sample.Output, Sample.Tree, "after", -1), 2);
}

// Databases at the current version made before the lists kept their order: their old rows load
// by name, and the column is added on opening so new Sizings keep their order.
TEST_P(SizingStoreTest, ACurrentDatabaseWithoutListOrderGetsItOnOpening) {
  // The owners are put in with zed ahead of amy, so an order by name can be told from the order of
  // the list.
  Sample.Output.FileOwnerStats.Clear();
  Sample.Output.FileOwnerStats.Add("zed", 900, 3);
  Sample.Output.FileOwnerStats.Add("amy", 5, 1);
  for (std::string_view table : {"FileTypeStats", "ExtentStats", "OwnerStats"})
    Db->Execute("ALTER TABLE " + std::string(table) + " DROP COLUMN Sequence");
  // Key 7 gets owner rows but no row in Sizing_Main. They are therefore read with ReadCategoryRows
  // below and not as a whole Sizing.
  Db->Execute("INSERT INTO OwnerStats (SIZINGKEY, OWNER, TOTSIZE, TOTFILES) VALUES (7, 'zed', 1, 1)");
  Db->Execute("INSERT INTO OwnerStats (SIZINGKEY, OWNER, TOTSIZE, TOTFILES) VALUES (7, 'amy', 2, 1)");
  // The stamp is already current, so the upgrade cannot go by the version alone. It has to compare
  // the columns as well.
  ASSERT_EQ(ReadDBVersion(*Db), kCurrentDBVersion);

  TRecordingPrompts prompts;
  ASSERT_TRUE(UpgradeDatabase(*Db, "Current", prompts)) << testing::PrintToString(prompts.Messages());
  EXPECT_EQ(Db->ColumnNames("OwnerStats").back(), "SEQUENCE");
  // Despite its name, old holds the Sizing saved just now, after the column was added. The rows
  // from before are in byName.
  const auto old = ReadStoredSizing(*Db, SaveSizingToDB(*Db, Sample.Output, Sample.Tree, "new", -1));
  const auto& owners = old.Categories[static_cast<size_t>(TStoredCategoryKind::Owner)];
  ASSERT_EQ(owners.size(), 2u);
  EXPECT_EQ(owners[0].Category, "zed");  // as the run left them, not by name
  const auto byName = ReadCategoryRows(*Db, 7, TStoredCategoryKind::Owner);
  ASSERT_EQ(byName.size(), 2u);
  // zed was inserted first, so amy in front shows that rows without a sequence do not come in the
  // order of insertion.
  EXPECT_EQ(byName[0].Category, "amy");
}

TEST_P(SizingStoreTest, AFailedUpgradeIsReportedAndLeavesTheDatabaseAsItWas) {
  // The upgrade gets as far as creating NameSizeStats and then fails on its index, because an
  // index name can be used once per schema in PostgreSQL and once per database in SQLite.
  auto db = OpenOldLayout();
  // An index of another table holds the name the upgrade wants for its new one.
  db->Execute("CREATE INDEX NAMESIZESTATS_I1 ON SizeStats (SIZINGKEY)");
  TRecordingPrompts prompts;
  // The empty braces pass no title callback, which the upgrade must accept. The last argument is
  // the contact that ends the second message.
  EXPECT_FALSE(UpgradeDatabase(*db, "Old", prompts, {}, "help@orvalis.test"));
  const auto messages = prompts.Messages();
  ASSERT_EQ(messages.size(), 2u);
  // Only the start is compared, because the text of the engine's own error follows and differs
  // between the two.
  EXPECT_TRUE(messages[0].starts_with("Error While Creating NameSizeStats  Index: ")) << messages[0];
  EXPECT_EQ(messages[1],
            "Automatic Update of Database Old Failed.  Please try one more time...\n\n"
            "If it still fails to update - then Please contact help@orvalis.test");
  // The tables made before the failing step were rolled back too.
  EXPECT_FALSE(db->TableExists("NovellRights"));
  // This table was already created when its index failed. Both engines undo CREATE TABLE on a
  // rollback, so it must be gone too.
  EXPECT_FALSE(db->TableExists("NameSizeStats"));
  EXPECT_EQ(ReadDBVersion(*db), 0);
}

// A rights table of the four columns the layout first had, in a database stamped current: the
// missing column is added on opening, and rights save and load again.
TEST_P(SizingStoreTest, ATableOfAnEarlierLayoutGetsItsMissingColumnsOnOpening) {
  Db->Execute("DROP TABLE NovellRights");
  Db->Execute("CREATE TABLE NovellRights (SizingKey INTEGER, DirId INTEGER, OpSysUser TEXT, TrusteeRights TEXT)");
  // As with the missing Sequence columns above, a current stamp must not stop the upgrade from
  // looking at the columns.
  ASSERT_EQ(ReadDBVersion(*Db), kCurrentDBVersion);
  TRecordingPrompts prompts;
  ASSERT_TRUE(UpgradeDatabase(*Db, "Four", prompts)) << testing::PrintToString(prompts.Messages());
  EXPECT_EQ(Db->ColumnNames("NovellRights").back(), "SEQUENCE");
  const int32_t key = SaveSizingToDB(*Db, Sample.Output, Sample.Tree, "rights", -1);
  test::TSampleSizing loaded(false);
  ApplyStoredSizing(ReadStoredSizing(*Db, key), loaded.Output, loaded.Tree);
  test::ExpectSameSizing(Sample, loaded);
}

// A database of a newer version: read, never restamped nor written.
TEST_P(SizingStoreTest, ADatabaseOfANewerVersionIsReadButNeverWritten) {
  const int32_t key = SaveSizingToDB(*Db, Sample.Output, Sample.Tree, "before", -1);
  // The stamp is raised only after a Sizing has been saved, since nothing can be stored once it
  // says 9000.
  Db->Execute("UPDATE DBInfo SET DBVersion = 9000");
  TRecordingPrompts prompts;
  EXPECT_FALSE(UpgradeDatabase(*Db, "Future", prompts));
  ASSERT_EQ(prompts.Messages().size(), 1u);
  EXPECT_EQ(prompts.Messages()[0],
            "The database Future is of version 9000; this program knows version 8005 and does not write to a "
            "database of a newer version.");
  EXPECT_EQ(ReadDBVersion(*Db), 9000);
  const int64_t rows = RowsOfEveryTable();
  try {
    SaveSizingToDB(*Db, Sample.Output, Sample.Tree, "after", -1);
    ADD_FAILURE() << "saved into a newer database";
  } catch (const TDatabaseError& error) {
    EXPECT_NE(std::string(error.what()).find("version 9000"), std::string::npos) << error.what();
  }
  // Deleting is a write as well and must be refused. The equal row total below covers both this
  // and the save.
  EXPECT_THROW(DeleteSizing(*Db, key), TDatabaseError);
  EXPECT_EQ(RowsOfEveryTable(), rows);
  test::TSampleSizing loaded(false);
  ApplyStoredSizing(ReadStoredSizing(*Db, key), loaded.Output, loaded.Tree);
  test::ExpectSameSizing(Sample, loaded);
}

TEST_P(SizingStoreTest, AKeyPastThirtyTwoBitsIsRefusedNotWrapped) {
  // 2147483647 is the highest value of a 32-bit key. The next would be 2147483648, which wraps to
  // -2147483648 if it is narrowed unchecked.
  Db->Execute("INSERT INTO Sizing_Main (SIZINGKEY, DESCRIPTION) VALUES (2147483647, 'last')");
  const int64_t rows = RowsOfEveryTable();
  try {
    SaveSizingToDB(*Db, Sample.Output, Sample.Tree, "one too many", -1);
    ADD_FAILURE() << "a key past 2147483647 was given";
  } catch (const TDatabaseError& error) {
    EXPECT_NE(std::string(error.what()).find("no new Sizing can be saved"), std::string::npos) << error.what();
  }
  EXPECT_EQ(RowsOfEveryTable(), rows);
}

// Hand-edited rows: each damage is named on loading, and the Sizing in the window stays.
TEST_P(SizingStoreTest, DuplicateOrMissingKeysAreNamedOnLoading) {
  // Damage is the statement that spoils the stored Sizing, and Named is a part of the message that
  // loading must then give.
  struct TCase {
    const char* Damage;
    const char* Named;
  };
  // The two inserts rely on the tables accepting a second row with the same key, so finding
  // duplicates is up to the loading code.
  const TCase cases[] = {
      {"INSERT INTO TreeInfo (SIZINGKEY, DIRID, PARENTID, DIRNAME) VALUES (1, 3, 1, 'twin')",
       "the directory id 3 is stored more than once"},
      {"UPDATE TreeInfo SET DIRID = NULL WHERE SizingKey = 1 AND DIRID = 3", "a row has no DIRID"},
      {"UPDATE TreeInfo SET PARENTID = NULL WHERE SizingKey = 1 AND DIRID = 3", "a row has no PARENTID"},
      {"INSERT INTO Sizing_Main (SIZINGKEY, DESCRIPTION) VALUES (1, 'twin')", "the Sizing key 1 is stored 2 times"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Damage);
    // Emptying the tables makes the next save get key 1 again, which the statements in cases rely
    // on. DBInfo keeps its row because the version stamp decides whether saving is allowed.
    for (const TTableDef& table : SizingTables())
      if (table.Name != "DBInfo") Db->Execute("DELETE FROM " + SqlIdentifier(table.Name));
    ASSERT_EQ(SaveSizingToDB(*Db, Sample.Output, Sample.Tree, "", -1), 1);
    Db->Execute(c.Damage);
    test::TSampleSizing current;
    try {
      ApplyStoredSizing(ReadStoredSizing(*Db, 1), current.Output, current.Tree);
      ADD_FAILURE() << "the damage was not named";
    } catch (const TDatabaseError& error) {
      EXPECT_NE(std::string(error.what()).find(c.Named), std::string::npos) << error.what();
    }
    test::ExpectSameSizing(Sample, current);
  }
}

TEST(SqliteStoreTest, ACorruptFileIsReportedNotOpened) {
  test::TTempDir dir;
  const std::string file = dir / "broken.sqlite";
  // The temporary stream closes at the end of this statement, so all 4096 bytes are written before
  // the file is opened below.
  std::ofstream(file) << std::string(4096, 'x');
  try {
    // SQLite reads a file's header only at its first access, so OpenConnection has to touch the
    // content for a bad file to be noticed here.
    OpenConnection(file, false);
    FAIL() << "a corrupt file opened";
  } catch (const TDatabaseError& error) {
    EXPECT_NE(std::string(error.what()).find("broken.sqlite"), std::string::npos) << error.what();
  }
  EXPECT_THROW(OpenConnection(dir / "missing.sqlite", false), TDatabaseError);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.sqlite"));
}

TEST(StampTextTest, DatesKeepTheirMillisecondsAndNoDateIsNull) {
  // Dates count in days, so 0.123 / 86400 adds 123 milliseconds.
  const TDateTime when = EncodeDateTime(2026, 12, 14, 20, 15, 3) + 0.123 / 86400;
  const TDbValue value = StampValue(when);
  ASSERT_TRUE(std::holds_alternative<std::string>(value));
  EXPECT_EQ(std::get<std::string>(value), "2026-12-14 20:15:03.123");
  // The tolerance of 1e-9 days is about 0.09 milliseconds, so a date that is off by one
  // millisecond fails.
  EXPECT_NEAR(StampToDateTime(std::get<std::string>(value)), when, 1e-9);
  EXPECT_EQ(StampToDateTime("2026-12-14 20:15:03"), EncodeDateTime(2026, 12, 14, 20, 15, 3));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(StampValue(kNoDate)));
  // Text that cannot be read as a date gives kNoDate instead of an exception.
  EXPECT_EQ(StampToDateTime("not a date"), kNoDate);
}

// Rows go to the server in the binary COPY format when every column's type allows it, as text
// otherwise: both must store the same values, edge cases included.
TEST(PostgresCopyTest, BinaryAndTextRowsStoreTheSameValues) {
  auto* cluster = test::TPostgresCluster::Shared();
  if (!cluster) GTEST_SKIP() << test::TPostgresCluster::Reason();
  auto db = OpenConnection(cluster->NewDatabase(), true);
  // The two tables differ only in column b. Its type decides which format the rows travel in.
  db->Execute("CREATE TABLE WireBinary (i integer, b bigint, r double precision, t text, s timestamp(3))");
  // numeric is not sent in binary, so this table's rows travel as text.
  db->Execute("CREATE TABLE WireText (i integer, b numeric, r double precision, t text, s timestamp(3))");
  // The rows cover an empty string, the limits of the number types, tabs and backslashes that text
  // COPY must escape, a row of nulls, and values of another type than their column: 3.0 for an
  // integer, 5 for a double and 12 for a text.
  const std::vector<std::vector<TDbValue>> rows{
      {int64_t{1}, int64_t{0}, 0.0, std::string(), std::string("2026-01-05 13:00:00.000")},
      {int64_t{INT32_MIN}, int64_t{INT64_MAX}, 1e308, std::string("tab\tnew\nline\\back"),
       std::string("1899-12-30 00:00:00.000")},
      {int64_t{-5}, int64_t{-9000000000000000}, 1.0 / 3, std::string("Größe"), std::string("2038-01-19 03:14:08.123")},
      {std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{}},
      {3.0, int64_t{42}, int64_t{5}, std::string("\xff\xfe bytes"), std::string("1601-01-01 00:00:00.999")},
      {int64_t{INT32_MAX}, int64_t{7}, -0.5, int64_t{12}, std::string("2000-02-29 23:59:59.001")}};
  // The values of a row are matched to these names by position.
  const std::string_view columns[] = {"i", "b", "r", "t", "s"};
  db->Begin();
  for (const char* table : {"WireBinary", "WireText"}) {
    auto writer = db->AppendRows(table, columns);
    for (const auto& row : rows) writer->Add(row);
    writer->Finish();
  }
  db->Commit();
  // EXCEPT in one direction shows only that the first table has nothing extra, so the query runs
  // both ways. It treats nulls as equal, which lets the row of nulls match, and the cast gives
  // both sides of b the same type.
  for (const char* query : {"SELECT i, b, r, t, s FROM WireBinary EXCEPT SELECT i, b::bigint, r, t, s FROM WireText",
                            "SELECT i, b::bigint, r, t, s FROM WireText EXCEPT SELECT i, b, r, t, s FROM WireBinary"}) {
    auto differing = db->Query(query);
    // The message is built only if a differing row was found, so Text(3), the column t, has a row
    // to read from.
    EXPECT_FALSE(differing->Next()) << query << ": " << differing->Text(3);
  }
  auto counted = db->Query("SELECT count(*), count(s), max(t) FROM WireBinary");
  ASSERT_TRUE(counted->Next());
  // EXCEPT also drops duplicates, so the number of rows is checked separately.
  EXPECT_EQ(counted->Whole(0), 6);
  // count(s) skips nulls, and one of the six rows has no date.
  EXPECT_EQ(counted->Whole(1), 5);
  auto read = db->Query("SELECT t FROM WireBinary WHERE i = -5");
  ASSERT_TRUE(read->Next());
  EXPECT_EQ(read->Text(0), "Größe");
  auto bytes = db->Query("SELECT t FROM WireBinary WHERE i = 3");
  ASSERT_TRUE(bytes->Next());
  EXPECT_EQ(bytes->Text(0), "\xff\xfe bytes");

  // Values a column cannot take are refused, in either format, and nothing is stored.
  const std::vector<std::vector<TDbValue>> refused{
      {std::string("one"), int64_t{0}, 0.0, std::string(), std::monostate{}},
      {1.5, int64_t{0}, 0.0, std::string(), std::monostate{}},
      {int64_t{INT32_MAX} + 1, int64_t{0}, 0.0, std::string(), std::monostate{}},
      {int64_t{1}, int64_t{0}, 0.0, std::string(), std::string("not a date")}};
  // The refused values are a word and 1.5 for an integer, 2147483648 as one past its limit, and a
  // text that is no date. Unlike 3.0 above, 1.5 has no whole value to store.
  for (const char* table : {"WireBinary", "WireText"}) {
    for (const auto& row : refused) {
      // A failed statement leaves a PostgreSQL transaction unusable until it is rolled back, so
      // each row gets its own.
      db->Begin();
      // The error may come from Add or only from Finish, so both are inside. The writer is
      // destroyed as the exception leaves the block, before Rollback runs.
      EXPECT_THROW(
          {
            auto writer = db->AppendRows(table, columns);
            writer->Add(row);
            writer->Finish();
          },
          TDatabaseError)
          << table;
      db->Rollback();
    }
  }
  auto after = db->Query("SELECT count(*) FROM WireBinary");
  ASSERT_TRUE(after->Next());
  EXPECT_EQ(after->Whole(0), 6);
}

}  // namespace
