// The tables of a database of Sizings, their indexes and version, written once and rendered
// for each engine; and the upgrade of a database of an earlier layout to the current one.
// Names and paths are TEXT of any length and counts 64-bit: the column names and order of the
// original layout are kept, its fixed text widths are not.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "database/DbConnection.h"

namespace orvalis {

class TUserPrompts;

inline constexpr int kCurrentDBVersion = 8005;

enum class TColumnType { Int32, Int64, Real, Text, Stamp };

struct TColumnDef {
  std::string_view Name;
  TColumnType Type;
  bool AddedByUpgrade = false;  // missing from databases of the earlier layout
};

struct TTableDef {
  std::string_view Name;
  std::vector<TColumnDef> Columns;
  bool AddedByUpgrade = false;  // the whole table is missing from the earlier layout
};

struct TIndexDef {
  std::string_view Name;
  std::string_view Table;
  std::string_view Columns;
  bool Unique;
};

// Every table, in the order packing visits them.
const std::vector<TTableDef>& SizingTables();
const TTableDef& SizingTable(std::string_view name);
const std::vector<TIndexDef>& SizingIndexes();

std::string CreateTableSql(TDbEngine engine, const TTableDef& table, bool withUpgradeColumns = true);
std::string CreateIndexSql(const TIndexDef& index);

// Version of DBInfo; 0 when the table or its row is missing or unreadable.
int ReadDBVersion(TDbConnection& connection);
// True when the database has no table of Sizings at all (a new file, an empty server database).
bool IsEmptyDatabase(TDbConnection& connection);
// What a database opened by an alias is: new (no tables), one of Orvalis's, or a SQLite file of
// another program, which is never written to nor deleted.
enum class TDatabaseKind { Empty, Orvalis, Foreign };
TDatabaseKind ClassifyDatabase(TDbConnection& connection);
std::string ForeignDatabaseMessage(std::string_view location);
// A database of a newer version than the program's is read, never written.
std::string NewerVersionMessage(std::string_view name, int version);
// Throws TDatabaseError with NewerVersionMessage when the database is of a newer version.
void RequireWritableVersion(TDbConnection& connection, std::string_view name);
// True when a table or column the program reads is missing.
bool LacksReadColumns(TDbConnection& connection);
// Creates every table and index and the version row, in one transaction.
void CreateSchema(TDbConnection& connection);

// Shows where the upgrade is, for an activity window.
using TActivityTitle = std::function<void(std::string_view)>;

// Brings a database of an earlier layout to the current version, all in one transaction:
// either the database is current afterwards or nothing of it changed. A failure shows the
// step's message with the engine's text, then the failure notice naming the database, and
// returns false. Does nothing when the database is current; refuses (reported, false) a database
// of a newer version.
// supportContact: whom the failure notice tells the user to contact.
bool UpgradeDatabase(TDbConnection& connection, std::string_view name, TUserPrompts& prompts,
                     const TActivityTitle& title = {}, std::string_view supportContact = "Orvalis Support");

// The MD5 digest of the upper-cased name as 32 upper-case hexadecimal digits.
std::string DirNameHash(std::string_view name);

}  // namespace orvalis
