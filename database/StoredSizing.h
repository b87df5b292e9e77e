// A Sizing as a database holds it, read in full before it replaces anything: the Sizing_Main
// row, the directory rows with their permissions and rights, and every statistic. The
// comparison and the chart read the parts they need through the same calls.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/DirInfo.h"
#include "engine/stats/Top10Stats.h"

namespace orvalis {

class TDbConnection;
class TOutputObject;
class TSizingTree;

// One row of Sizing_Main: what the dialogs list.
struct TSizingSummary {
  int32_t Key = 0;
  TDateTime SizingDateTime = 0;
  std::string Description;
  std::string SizedDirectory;
  int64_t TotalSize = 0;
  int64_t TotalFiles = 0;
  int64_t TotalDirs = 0;
  int32_t BlockSize = 0;
  int32_t Duration = 0;
  double DriveSize = 0;
  double DriveUsed = 0;
  double DriveFree = 0;
  uint32_t DriveType = 0;
  bool IsNovellShare = false;
  TDateTime ActivityStartDate = 0;
  TDateTime ActivityEndDate = 0;
  // The directories were saved down to this level (the root is 0); -1 all of them.
  int32_t SavedLevels = -1;
};

// A stored Sizing named for people: database, description and date, as in
// DB1, "Nightly", 2026-11-02 02:00.
std::string StoredSizingLabel(const std::string& database, const TSizingSummary& summary);
// The date and time of a Sizing in ISO 8601 to the minute: "2026-11-02 02:00".
std::string IsoDateTimeText(TDateTime date);

// "all levels" or "down to level 2", as the dialogs show a Sizing's saved depth.
std::string SavedLevelsText(int32_t levels);

// One stored directory: its record (ids as stored) and its name digest.
struct TStoredDirRow {
  std::string Name;  // the directory's full Name, as stored
  TDirInfo Dir;
  std::string NameHash;
};

// One row of a statistic: a category and its totals.
struct TStoredCategoryRow {
  std::string Category;
  double TotSize = 0;
  double TotFiles = 0;
};

// The statistics of the category queries, numbered as the comparison and the chart ask for them.
enum class TStoredCategoryKind {
  Size = 0,
  Attribute = 1,
  CreateDate = 2,
  ModifyDate = 3,
  AccessDate = 4,
  CreateHour = 5,
  ModifyHour = 6,
  AccessHour = 7,
  FileType = 8,
  Extension = 9,
  NameLength = 10,
  Owner = 11,
};

struct TStoredSizing {
  TSizingSummary Summary;
  std::vector<TStoredDirRow> Directories;                      // in DirId order, permissions and rights included
  std::array<std::vector<TStoredCategoryRow>, 12> Categories;  // by TStoredCategoryKind
  std::vector<TTop10Stats::TEntry> Top10Size;
  std::vector<TTop10Stats::TEntry> Top10Oldest;
};

// Newest key first. Throws TDatabaseError.
std::vector<TSizingSummary> ListSizings(TDbConnection& db);
// nullopt-like: Key 0 when there is no such Sizing.
TSizingSummary ReadSizingSummary(TDbConnection& db, int32_t key);
// The directory rows of a Sizing in DirId order; with permissions and rights when asked.
std::vector<TStoredDirRow> ReadTreeRows(TDbConnection& db, int32_t key, bool withPermissions);
// Only what a comparison needs of each directory row (ids, name and the five figures), in DirId
// order: a third of the reading of the whole rows.
std::vector<TStoredDirRow> ReadComparedRows(TDbConnection& db, int32_t key);
// The rows of one statistic in the order of its category query.
std::vector<TStoredCategoryRow> ReadCategoryRows(TDbConnection& db, int32_t key, TStoredCategoryKind kind);
// The directory rows of a Sizing whose name digest is hash (any path of that digest), without
// permissions: the chart finds one directory across Sizings this way.
std::vector<TStoredDirRow> ReadTreeRowsByHash(TDbConnection& db, int32_t key, const std::string& hash);
// The row of one category of a statistic, the category bound as a value; nullopt when the
// Sizing has no such row.
std::optional<TStoredCategoryRow> ReadCategoryRow(TDbConnection& db, int32_t key, TStoredCategoryKind kind,
                                                  const std::string& category);
// Everything of a Sizing; throws TDatabaseError, also when there is no such Sizing.
TStoredSizing ReadStoredSizing(TDbConnection& db, int32_t key);
// The same, stepping once per directory row and once per statistic as it reads.
TStoredSizing ReadStoredSizing(TDbConnection& db, int32_t key, const std::function<void()>& step);

// Throws TDatabaseError when the rows do not form a tree: a first row that is no root, or a row
// whose parent is not an earlier row.
void CheckStoredTree(const std::vector<TStoredDirRow>& rows);

// Replaces the Sizing in output and tree by the stored one, rebuilt as a run would leave it
// (ids renumbered, percentages computed). Throws TDatabaseError, changing nothing, when the
// stored rows do not form a tree.
void ApplyStoredSizing(TStoredSizing stored, TOutputObject& output, TSizingTree& tree);

}  // namespace orvalis
