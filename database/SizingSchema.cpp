/*
 * Keeps the table layout as data and renders it as SQL for either engine, so creating, checking
 * and upgrading a database all work from the same lists. CreateSchema renders the lists into a new
 * database. UpgradeDatabase compares them with the names the connection reports and adds what is
 * lacking, running its changes through TUpgradeSteps, which stops at the first failure. Both write
 * the version row after the tables and indexes, so it stands only over a complete layout. The
 * lists are built once and then only read.
 */
#include "database/SizingSchema.h"

#include <nettle/md5.h>

#include <algorithm>
#include <cstdio>

#include "engine/DirFields.h"
#include "engine/HandledException.h"
#include "engine/TextCase.h"
#include "engine/UserPrompts.h"

namespace orvalis {
namespace {

using T = TColumnType;

// The name is kept as a view in tables that live until the program ends, so pass a literal, never
// a temporary string. Sequence stands second here but last in KeyedColumns, and rows are written
// by position, so a writer has to know which shape its table has.
std::vector<TColumnDef> CategoryColumns(std::string_view category) {
  return {{"SizingKey", T::Int32},
          {"Sequence", T::Int32},
          {category, T::Text},
          {"TotSize", T::Real},
          {"TotFiles", T::Real}};
}

// Sequence keeps the order the run left the list in (largest first, or as met); it comes last
// so the columns of the earlier layout keep their places.
std::vector<TColumnDef> KeyedColumns(std::string_view name) {
  return {{"SIZINGKEY", T::Int32},
          {name, T::Text},
          {"TOTSIZE", T::Real},
          {"TOTFILES", T::Real},
          {"Sequence", T::Int32, true}};
}

std::vector<TColumnDef> Top10Columns() {
  return {{"SIZINGKEY", T::Int32},   {"RANK", T::Int32},        {"FILENAME", T::Text},     {"FILESIZE", T::Real},
          {"FILECRTDATE", T::Stamp}, {"FILEMODDATE", T::Stamp}, {"FILEACCDATE", T::Stamp}, {"FILEPATH", T::Text}};
}

// Unsigned fields reach 4294967295, more than a signed 32-bit column takes, hence Int64. The
// choice for each kind has to agree with the value TreeInfoRow makes for it.
TColumnType ColumnTypeOf(TDirFieldKind kind) {
  switch (kind) {
    case TDirFieldKind::Id:
    case TDirFieldKind::Whole: return T::Int32;
    case TDirFieldKind::Unsigned: return T::Int64;
    case TDirFieldKind::Real: return T::Real;
    case TDirFieldKind::Date: return T::Stamp;
    case TDirFieldKind::Name:
    case TDirFieldKind::NameHash:
    case TDirFieldKind::Text:
    case TDirFieldKind::DirKind:
    case TDirFieldKind::Flag: break;
  }
  return T::Text;
}

// A directory's columns come from the table of its fields. UNREADABLE holds "T" for a
// directory that could not be read and is NULL in rows of earlier versions.
std::vector<TColumnDef> TreeInfoColumns() {
  // SIZINGKEY is added by hand because it is no field of a directory. The rest follows
  // kDbFieldOrder, which TreeInfoRow walks too; that shared order puts each value under its own
  // column.
  std::vector<TColumnDef> columns{{"SIZINGKEY", T::Int32}};
  for (const size_t i : kDbFieldOrder) {
    const TDirField& field = kDirFields[i];
    columns.push_back({field.DbColumn, ColumnTypeOf(field.Kind), (field.Flags & kDbLater) != 0});
  }
  return columns;
}

// Rows are written in the column order given here, so moving a column means changing its writer as
// well. A column added here reaches existing databases through the upgrade, even when the version
// number stays the same, because LacksColumns notices it.
std::vector<TTableDef> MakeTables() {
  constexpr bool kLater = true;
  return {
      {"TreeInfo", TreeInfoColumns()},
      {"AccessDateStats", CategoryColumns("DateCatagory"), kLater},
      {"CreateDateStats", CategoryColumns("DateCatagory"), kLater},
      {"WriteDateStats", CategoryColumns("DateCatagory"), kLater},
      {"AttrStats",
       {{"SIZINGKEY", T::Int32},
        {"SEQUENCE", T::Int32},
        {"ATTR", T::Text},
        {"TOTSIZE", T::Real},
        {"TOTFILES", T::Real}}},
      {"DBInfo", {{"DBVersion", T::Int32}}, kLater},
      {"DirPermissions",
       {{"SIZINGKEY", T::Int32},
        {"DIRID", T::Int32},
        {"OPSYSUSER", T::Text},
        {"FLAGS", T::Text},
        {"ACCESSMASK", T::Int64},
        {"ACETYPE", T::Text},
        // The order the system listed the entries in, which the index does not keep.
        {"SEQUENCE", T::Int32, kLater}}},
      {"ExtentStats", KeyedColumns("EXTENTTYPE")},
      {"FileTypeStats", KeyedColumns("REGFILETYPE")},
      {"NameSizeStats", CategoryColumns("NameSizeCatagory"), kLater},
      {"NovellRights",
       {{"SizingKey", T::Int32},
        {"DirId", T::Int32},
        {"OpSysUser", T::Text},
        {"TrusteeRights", T::Text},
        {"Sequence", T::Int32}},
       kLater},
      {"OwnerStats", KeyedColumns("OWNER")},
      {"SizeStats", CategoryColumns("SIZECATAGORY")},
      {"TimeStats",
       {{"SIZINGKEY", T::Int32},
        {"TIMETYPE", T::Text},
        {"TIMECATAGORY", T::Text},
        {"TOTSIZE", T::Real},
        {"TOTFILES", T::Real}}},
      {"Top10Size", Top10Columns()},
      {"Top10Oldest", Top10Columns()},
      {"Sizing_Main",
       {{"SIZINGKEY", T::Int32},
        {"SIZINGDATETIME", T::Stamp},
        {"DESCRIPTION", T::Text},
        {"SIZEDDIRECTORY", T::Text},
        {"TOTALSIZE", T::Int64},
        {"TOTALFILES", T::Int64},
        {"TOTALDIRS", T::Int64},
        {"BLOCKSIZE", T::Int32},
        {"DURATION", T::Int32},
        {"DRIVESIZE", T::Real},
        {"DRIVEUSED", T::Real},
        {"DRIVEFREE", T::Real},
        {"DRIVETYPE", T::Text},
        {"ISNOVELLSHARE", T::Text, kLater},
        {"ActivityStartDate", T::Stamp, kLater},
        {"ActivityEndDate", T::Stamp, kLater},
        // The level the directories were saved down to, -1 for all; empty in older databases.
        {"SAVEDLEVELS", T::Int32, kLater}}},
  };
}

// SQLite holds integers of up to 64 bits under one INTEGER, while PostgreSQL needs the width:
// TOTALSIZE becomes bigint on a server and INTEGER in a file.
std::string_view TypeName(TDbEngine engine, TColumnType type) {
  const bool pg = engine == TDbEngine::PostgreSQL;
  switch (type) {
    case T::Int32: return pg ? "integer" : "INTEGER";
    case T::Int64: return pg ? "bigint" : "INTEGER";
    case T::Real: return pg ? "double precision" : "REAL";
    case T::Text: return pg ? "text" : "TEXT";
    // SQLite keeps the text form; a declared TIMESTAMP would give it numeric affinity.
    case T::Stamp: return pg ? "timestamp(3)" : "TEXT";
  }
  return "TEXT";
}

// Only the name looked for is upper-cased, so the list must already be in upper case: Sequence
// matches an entry SEQUENCE but not an entry Sequence.
bool Contains(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), UpperCase(name)) != names.end();
}

// Runs each step while the upgrade holds; the first failure shows its message and stops.
class TUpgradeSteps {
 public:
  TUpgradeSteps(TDbConnection& connection, TUserPrompts& prompts) : Db(connection), Prompts(prompts) {}

  bool Ok() const { return Success; }

  void Run(std::string_view message, const std::function<void()>& step) {
    // After a failure later steps are skipped, so the user sees the cause and not the errors that
    // follow from it.
    if (!Success) return;
    try {
      step();
    } catch (const TDatabaseError& error) {
      NoteHandledException("Upgrading a database", error);
      Success = false;
      Prompts.ShowMessage(TMessageKind::Warning, std::string(message) + error.what());
    }
  }

  // A statement whose failure the upgrade passes over; a savepoint keeps the transaction usable.
  void TryQuietly(std::string_view sql) {
    // Once a statement fails, PostgreSQL refuses all others in the transaction until it is rolled
    // back, at least to a savepoint.
    Db.Execute("SAVEPOINT quiet_step");
    try {
      Db.Execute(sql);
      Db.Execute("RELEASE SAVEPOINT quiet_step");
    } catch (const TDatabaseError&) {
      // Rolling back to a savepoint leaves it in place, so it is released too; otherwise each
      // failure would leave another one of the same name.
      Db.Execute("ROLLBACK TO SAVEPOINT quiet_step");
      Db.Execute("RELEASE SAVEPOINT quiet_step");
    }
  }

 private:
  TDbConnection& Db;
  TUserPrompts& Prompts;
  bool Success = true;
};

void CreateMissingTable(TDbConnection& db, TUpgradeSteps& steps, std::string_view table, std::string_view tableMessage,
                        std::string_view indexMessage) {
  // An existing table is left as it is; AddMissingColumns and CreateMissingIndexes complete it
  // later. A new one gets the full current layout, later columns included.
  if (db.TableExists(table)) return;
  steps.Run(tableMessage, [&] { db.Execute(CreateTableSql(db.Engine(), SizingTable(table))); });
  // DBInfo has no entry in the index list, so no index step runs for it and its index message can
  // be empty.
  for (const TIndexDef& index : SizingIndexes()) {
    if (SameTextIgnoringCase(index.Table, table)) steps.Run(indexMessage, [&] { db.Execute(CreateIndexSql(index)); });
  }
}

// No default is given, so existing rows hold NULL in the new column; FillMissingHashes looks for
// that. Example for PostgreSQL: ALTER TABLE Sizing_Main ADD SAVEDLEVELS integer.
std::string AddColumnSql(TDbEngine engine, std::string_view table, const TColumnDef& column) {
  return "ALTER TABLE " + std::string(table) + " ADD " + std::string(column.Name) + " " +
         std::string(TypeName(engine, column.Type));
}

// A new column goes to the end of an existing table, whatever its place in the layout. Column
// order can therefore differ between databases, which is why the row writers pass column names
// along with their values.
void AddMissingColumns(TDbConnection& db, TUpgradeSteps& steps, std::string_view table, std::string_view message) {
  const std::vector<std::string> present = db.ColumnNames(table);
  for (const TColumnDef& column : SizingTable(table).Columns) {
    if (!Contains(present, column.Name))
      steps.Run(message, [&] { db.Execute(AddColumnSql(db.Engine(), table, column)); });
  }
}

// A database at the current version made before a column was added still needs that column.
bool LacksColumns(TDbConnection& db) {
  for (const TTableDef& table : SizingTables()) {
    if (!db.TableExists(table.Name)) return true;
    const std::vector<std::string> present = db.ColumnNames(table.Name);
    for (const TColumnDef& column : table.Columns)
      if (!Contains(present, column.Name)) return true;
  }
  return false;
}

// The names are asked for afresh for each index, so one that CreateMissingTable has just made is
// seen and not created twice.
void CreateMissingIndexes(TDbConnection& db, TUpgradeSteps& steps, std::string_view message) {
  for (const TIndexDef& index : SizingIndexes()) {
    if (!Contains(db.IndexNames(index.Table), index.Name))
      steps.Run(message, [&] { db.Execute(CreateIndexSql(index)); });
  }
}

// The rows are collected and the query closed before the first UPDATE, so the table is not changed
// while it is being read. The list in memory grows with the number of rows lacking a hash.
void FillMissingHashes(TDbConnection& db) {
  struct TRow {
    int64_t Key, DirId;
    std::string Name;
  };
  std::vector<TRow> rows;
  {
    auto query =
        db.Query("SELECT SizingKey, DirId, DirName FROM TreeInfo WHERE DIRNAMEHASH = '' OR DIRNAMEHASH IS NULL");
    while (query->Next()) rows.push_back({query->Whole(0), query->Whole(1), query->Text(2)});
  }
  for (const TRow& row : rows) {
    const TDbValue values[] = {DirNameHash(row.Name), row.Key, row.DirId};
    // SizingKey and DirId are the columns of TreeInfo_I1, which the upgrade creates before this
    // runs, so an update can find its row without scanning the table.
    db.Execute("UPDATE TreeInfo SET DIRNAMEHASH = ? WHERE SizingKey = ? AND DirId = ?", values);
  }
}

// Clearing the table first leaves one row whatever was there. Call it inside a transaction: a
// failure between the two statements would otherwise leave no version, which reads as 0.
void WriteVersion(TDbConnection& db) {
  db.Execute("DELETE FROM DBInfo");
  const TDbValue version[] = {int64_t{kCurrentDBVersion}};
  db.Execute("INSERT INTO DBInfo (DBVersion) VALUES (?)", version);
}

}  // namespace

// Built on the first call, once even if several threads arrive together, and not changed
// afterwards, so references and views into it stay valid.
const std::vector<TTableDef>& SizingTables() {
  static const std::vector<TTableDef> tables = MakeTables();
  return tables;
}

const TTableDef& SizingTable(std::string_view name) {
  for (const TTableDef& table : SizingTables())
    if (SameTextIgnoringCase(table.Name, name)) return table;
  // An unknown name is a mistake in the program, not in the database, so this is no TDatabaseError
  // and the upgrade's handlers let it pass.
  throw std::logic_error("no table " + std::string(name));
}

// The band tables satisfy their unique indexes by numbering rows from 1 within a Sizing,
// NovellRights by leaving out repeated trustees on saving. DirPermissions is not unique, as one
// trustee can have several entries for a directory.
const std::vector<TIndexDef>& SizingIndexes() {
  static const std::vector<TIndexDef> indexes = {
      {"NAMESIZESTATS_I1", "NameSizeStats", "SizingKey ASC, Sequence ASC", true},
      {"CREATEDATESTATS_I1", "CreateDateStats", "SizingKey ASC, Sequence ASC", true},
      {"WRITEDATESTATS_I1", "WriteDateStats", "SizingKey ASC, Sequence ASC", true},
      {"ACCESSDATESTATS_I1", "AccessDateStats", "SizingKey ASC, Sequence ASC", true},
      {"NovellRights_I1", "NovellRights", "SizingKey ASC, DirId ASC, OpSysUser ASC", true},
      {"DirPermissions_I1", "DirPermissions", "SizingKey ASC, DirId ASC, OpSysUser ASC", false},
      {"TreeInfoHash", "TreeInfo", "SizingKey ASC, DirNameHash ASC", false},
      // Loading reads a Sizing's directories in id order.
      {"TreeInfo_I1", "TreeInfo", "SizingKey ASC, DirId ASC", false},
  };
  return indexes;
}

std::string CreateTableSql(TDbEngine engine, const TTableDef& table, bool withUpgradeColumns) {
  std::string sql = "CREATE TABLE " + std::string(table.Name) + " (";
  bool first = true;
  for (const TColumnDef& column : table.Columns) {
    if (column.AddedByUpgrade && !withUpgradeColumns) continue;
    sql += (first ? "" : ", ") + std::string(column.Name) + " " + std::string(TypeName(engine, column.Type));
    // Cleared only after a column is written, so a skipped column leaves no stray comma.
    first = false;
  }
  return sql + ")";
}

std::string CreateIndexSql(const TIndexDef& index) {
  return std::string(index.Unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + std::string(index.Name) + " ON " +
         std::string(index.Table) + " (" + std::string(index.Columns) + ")";
}

int ReadDBVersion(TDbConnection& connection) {
  try {
    // Testing for the table first avoids a failing SELECT, which in PostgreSQL would make the
    // transaction that SaveSizingToDB has already begun unusable.
    if (!connection.TableExists("DBInfo")) return 0;
    auto rows = connection.Query("SELECT DBVersion FROM DBInfo");
    return rows->Next() ? static_cast<int>(rows->Whole(0)) : 0;
  } catch (const TDatabaseError&) {
    NoteHandledException("Reading a database's version");
    return 0;
  }
}

// Both tables must be missing: a database with Sizing_Main but no DBInfo reads as version 0 and is
// an old one to upgrade, not an empty one to fill.
bool IsEmptyDatabase(TDbConnection& connection) {
  return !connection.TableExists("Sizing_Main") && !connection.TableExists("DBInfo");
}

TDatabaseKind ClassifyDatabase(TDbConnection& connection) {
  if (!IsEmptyDatabase(connection)) return TDatabaseKind::Orvalis;
  // A server database may be shared with other programs' tables; a file is one program's own.
  if (connection.Engine() != TDbEngine::SQLite) return TDatabaseKind::Empty;
  auto rows = connection.Query("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'");
  return rows->Next() && rows->Whole(0) > 0 ? TDatabaseKind::Foreign : TDatabaseKind::Empty;
}

std::string ForeignDatabaseMessage(std::string_view location) {
  return std::string(location) +
         " holds tables of another program and none of Orvalis's: it is not used as a database of Sizings, "
         "and nothing was added to it.";
}

std::string NewerVersionMessage(std::string_view name, int version) {
  return (name.empty() ? std::string("The database") : "The database " + std::string(name)) + " is of version " +
         std::to_string(version) + "; this program knows version " + std::to_string(kCurrentDBVersion) +
         " and does not write to a database of a newer version.";
}

bool LacksReadColumns(TDbConnection& connection) { return LacksColumns(connection); }

// Only a number above kCurrentDBVersion throws; an older version, or 0 for none, passes.
void RequireWritableVersion(TDbConnection& connection, std::string_view name) {
  const int version = ReadDBVersion(connection);
  if (version > kCurrentDBVersion) throw TDatabaseError(NewerVersionMessage(name, version));
}

void CreateSchema(TDbConnection& connection) {
  // Tables come first because the indexes and the version row need them. The statements have no IF
  // NOT EXISTS, so this fails on a database that already has one of the tables.
  TDbWriteTransaction transaction(connection);
  for (const TTableDef& table : SizingTables()) connection.Execute(CreateTableSql(connection.Engine(), table));
  for (const TIndexDef& index : SizingIndexes()) connection.Execute(CreateIndexSql(index));
  WriteVersion(connection);
  transaction.Commit();
}

// The order of the phases matters: missing tables, then columns, then the indexes that name those
// columns, then the hashes that are updated through an index, and the version row last. After a
// failed step PostgreSQL answers no more queries in the transaction, so most questions such as
// ColumnNames are asked only while steps.Ok() holds; Run checks that for itself.
bool UpgradeDatabase(TDbConnection& db, std::string_view name, TUserPrompts& prompts, const TActivityTitle& title,
                     std::string_view supportContact) {
  try {
    const int version = ReadDBVersion(db);
    // A newer layout is never brought back to this one.
    if (version > kCurrentDBVersion) {
      prompts.ShowMessage(TMessageKind::Warning, NewerVersionMessage(name, version));
      return false;
    }
    // A current database leaves here before a write transaction is opened or a title shown.
    if (version == kCurrentDBVersion && !LacksColumns(db)) return true;
  } catch (const TDatabaseError&) {
    NoteHandledException("Checking a database's layout");
    // The tables could not be listed: the upgrade below reports why.
  }
  const auto show = [&](std::string_view text) {
    if (title) title(text);
  };
  show("Updating Database");
  TUpgradeSteps steps(db, prompts);
  try {
    TDbWriteTransaction transaction(db);
    show("Updating Database - Creating Support Tables");
    CreateMissingTable(db, steps, "NovellRights",
                       "Error While Creating NovellRights table: ", "Error While Creating NovellRights Index: ");
    CreateMissingTable(db, steps, "NameSizeStats",
                       "Error While Creating NameSizeStats table: ", "Error While Creating NameSizeStats  Index: ");
    CreateMissingTable(db, steps, "DBInfo", "Error While Creating DBInfo table: ", "");

    show("Updating Database - Creating New Date Tables");
    for (std::string_view table : {"CreateDateStats", "WriteDateStats", "AccessDateStats"}) {
      const std::string t(table);
      CreateMissingTable(db, steps, table,
                         "Error While Creating " + t + " table: ", "Error While Creating " + t + "  Index: ");
    }
    if (steps.Ok() && db.TableExists("DATESTATS"))
      steps.Run("Error Dropping Old Date table (DATESTATS.adt) ", [&] { db.Execute("DROP TABLE DATESTATS"); });

    show("Updating Database - Updating Sizing_Main");
    if (steps.Ok()) AddMissingColumns(db, steps, "Sizing_Main", "Error While Altering Sizing_Main table: ");
    const auto dropOldMainIndexes = [&] {
      const std::vector<std::string> present = db.IndexNames("Sizing_Main");
      for (std::string_view old : {"rdb$141", "rdb$228"}) {
        if (Contains(present, old))
          steps.Run("Error While Deleting old Index on Sizing_Main table: ",
                    [&] { db.Execute("DROP INDEX \"" + std::string(old) + "\""); });
      }
    };
    if (steps.Ok()) dropOldMainIndexes();

    show("Updating Database - Updating DirPermissions");
    if (steps.Ok()) {
      // The list is taken once, so dropping indexes does not disturb the loop. DIRPERMISSIONS_I1
      // is spared, and CreateMissingIndexes makes it below if it is absent.
      for (const std::string& index : db.IndexNames("DirPermissions")) {
        // The engine's own indexes of constraints cannot be dropped this way; the upgrade passes
        // over whatever it cannot drop.
        if (index != "DIRPERMISSIONS_I1" && !index.starts_with("SQLITE_")) steps.TryQuietly("DROP INDEX " + index);
      }
    }

    show("Updating Database - Updating TreeInfo - Very Long");
    if (steps.Ok()) AddMissingColumns(db, steps, "TreeInfo", "Error While Altering TreeInfo table: ");
    for (std::string_view table : {"DirPermissions", "FileTypeStats", "ExtentStats", "OwnerStats"}) {
      if (steps.Ok()) AddMissingColumns(db, steps, table, "Error While Altering " + std::string(table) + " table: ");
    }
    // Any other table or column the layout has and the database lacks (a table made by an
    // earlier layout without a later column among them).
    for (const TTableDef& table : SizingTables()) {
      // Tables completed above pass through without a change, and one created here already has its
      // columns, so AddMissingColumns finds nothing to add to it.
      const std::string t(table.Name);
      if (steps.Ok() && !db.TableExists(t))
        CreateMissingTable(db, steps, t,
                           "Error While Creating " + t + " table: ", "Error While Creating " + t + " Index: ");
      if (steps.Ok()) AddMissingColumns(db, steps, t, "Error While Altering " + t + " table: ");
    }
    // Has to follow the column steps: TreeInfoHash, for one, names DirNameHash, which an older
    // TreeInfo may lack.
    if (steps.Ok()) CreateMissingIndexes(db, steps, "Error While Creating an Index: ");

    if (steps.Ok()) {
      show("Updating Database - Updating Hash Values - Very Long");
      steps.Run("Error While Updating Hash Values: ", [&] { FillMissingHashes(db); });
      steps.Run("Error While Writing the Database Version: ", [&] { WriteVersion(db); });
    }
    // If this throws, the handler below sends the error through Run, which shows it and marks the
    // upgrade as failed. After an earlier failed step Run ignores it, so the first cause stays the
    // one reported.
    if (steps.Ok()) transaction.Commit();
  } catch (const TDatabaseError& error) {
    // The transaction could not begin or commit.
    steps.Run("Error While Updating Database: ", [&] { throw error; });
  }
  show("Update Completed");
  if (steps.Ok()) return true;
  prompts.ShowMessage(TMessageKind::Warning, "Automatic Update of Database " + std::string(name) +
                                                 " Failed.  Please try one more time...\n\n"
                                                 "If it still fails to update - then Please contact " +
                                                 std::string(supportContact));
  return false;
}

// Names that differ only in case get the same digest. TreeInfoRow and FillMissingHashes both call
// this, so saved and upgraded rows hold comparable values.
std::string DirNameHash(std::string_view name) {
  const std::string upper = UpperCase(name);
  md5_ctx ctx;
  md5_init(&ctx);
  md5_update(&ctx, upper.size(), reinterpret_cast<const uint8_t*>(upper.data()));
  uint8_t digest[MD5_DIGEST_SIZE];
  md5_digest(&ctx, sizeof digest, digest);
  std::string hex;
  hex.reserve(32);
  for (uint8_t b : digest) {
    // Two digits and the closing zero. The format keeps leading zeros, so byte 10 gives 0A and 16
    // bytes make 32 digits.
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", b);
    hex += pair;
  }
  return hex;
}

}  // namespace orvalis
