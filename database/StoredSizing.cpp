/*
 * Reads Sizings back from an open database, lists and labels them, and rebuilds a stored one as a
 * live result and directory tree. Rows pass through small readers that turn columns into
 * summaries, directory rows, category rows and top-10 entries, mostly by column position, so each
 * SELECT list and its reader must change together. ReadStoredSizing gathers all parts of one
 * Sizing into a TStoredSizing, and ApplyStoredSizing then builds nodes from it and fills the
 * output and the tree. Directory rows are read in DirId order, because the tree building and
 * CheckStoredTree accept a parent only if it came before its children. Damaged ids, missing
 * parents and duplicates are reported as TDatabaseError.
 */
#include "database/StoredSizing.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "database/CodeConversions.h"
#include "database/DbConnection.h"
#include "database/StampText.h"
#include "engine/DirFields.h"
#include "engine/HandledException.h"
#include "engine/OutputObject.h"
#include "engine/PathRoutines.h"
#include "engine/TextCase.h"
#include "engine/TextConversions.h"
#include "sizing/SizingTree.h"

namespace orvalis {
namespace {

// SummaryOf reads these by position, 0 for SIZINGKEY to 16 for SAVEDLEVELS. A column put in the
// middle shifts every index after it, so add new ones at the end or renumber the reader.
constexpr std::string_view kSummaryColumns =
    "SIZINGKEY, SIZINGDATETIME, DESCRIPTION, SIZEDDIRECTORY, TOTALSIZE, TOTALFILES, TOTALDIRS, BLOCKSIZE, "
    "DURATION, DRIVESIZE, DRIVEUSED, DRIVEFREE, DRIVETYPE, ISNOVELLSHARE, ActivityStartDate, ActivityEndDate, "
    "SAVEDLEVELS";

// NULL is tested first, as it is the stored form of no date; other text goes through the parser,
// which gives no date for a form it does not know.
TDateTime StampAt(const TDbRows& rows, int column) {
  return rows.IsNull(column) ? kNoDate : StampToDateTime(rows.Text(column));
}

// The row must come from a query on kSummaryColumns; the numbers below are positions in that list.
TSizingSummary SummaryOf(const TDbRows& r) {
  TSizingSummary s;
  s.Key = static_cast<int32_t>(r.Whole(0));
  s.SizingDateTime = StampAt(r, 1);
  s.Description = r.Text(2);
  s.SizedDirectory = r.Text(3);
  s.TotalSize = r.Whole(4);
  s.TotalFiles = r.Whole(5);
  s.TotalDirs = r.Whole(6);
  s.BlockSize = static_cast<int32_t>(r.Whole(7));
  s.Duration = static_cast<int32_t>(r.Whole(8));
  s.DriveSize = r.Real(9);
  s.DriveUsed = r.Real(10);
  s.DriveFree = r.Real(11);
  // The drive type is stored as text. Text that does not convert is noted and becomes 0, so one
  // bad value does not keep the whole list of Sizings from being read.
  try {
    s.DriveType = TextToUInt32(r.Text(12));
  } catch (const TConversionError&) {
    NoteHandledException("Reading a stored Sizing's drive type");
    s.DriveType = 0;
  }
  // Empty text means false here and is never passed to TextToBool.
  const std::string novell = r.Text(13);
  s.IsNovellShare = !novell.empty() && TextToBool(novell);
  s.ActivityStartDate = StampAt(r, 14);
  s.ActivityEndDate = StampAt(r, 15);
  // NULL stands for no limit and becomes -1, which SavedLevelsText shows as "all levels". 0 is a
  // real limit and must stay distinct from it.
  s.SavedLevels = r.IsNull(16) ? -1 : static_cast<int32_t>(r.Whole(16));
  return s;
}

// The directory columns in the order DirRowOf reads them.
const std::string& TreeColumns() {
  // Built once, on the first call, from the same kDbFieldOrder that DirRowOf walks, so the SELECT
  // list and the reading order cannot drift apart.
  static const std::string columns = [] {
    std::string list;
    for (const size_t i : kDbFieldOrder) list += (list.empty() ? "" : ", ") + std::string(kDirFields[i].DbColumn);
    return list;
  }();
  return columns;
}

// A key the program could not have written: none, or past 32 bits.
int32_t StoredId(const TDbRows& r, int column, std::string_view what) {
  // NULL is mapped to -1 so that one range test catches it together with real negatives. 0 passes,
  // since a PARENTID of 0 marks a top directory; 2147483648 is refused, where a plain cast to 32
  // bits would have turned it into another id.
  const int64_t value = r.IsNull(column) ? -1 : r.Whole(column);
  if (value < 0 || value > INT32_MAX)
    throw TDatabaseError(
        "The stored directories are damaged: a row has " +
        (r.IsNull(column) ? std::string("no ") + std::string(what) : std::string(what) + " " + std::to_string(value)));
  return static_cast<int32_t>(value);
}

// Converts one row selected with TreeColumns. The kind of each field decides both how the column
// is read and which member type it is written to.
TStoredDirRow DirRowOf(const TDbRows& r) {
  TStoredDirRow row;
  TDirInfo& d = row.Dir;
  int c = 0;
  for (const size_t i : kDbFieldOrder) {
    const TDirField& field = kDirFields[i];
    // The pointer argument is always null and only carries the type V, which selects the member
    // pointer held in field.Member. The kind and the member type in kDirFields must agree, because
    // std::get throws when another alternative is held.
    const auto member = [&d, &field]<typename V>(V*) -> V& { return d.*std::get<V TDirInfo::*>(field.Member); };
    // Counts places in the SELECT list, while i is the field's index in kDirFields; the two differ
    // wherever kDbFieldOrder reorders the fields.
    const int column = c++;
    switch (field.Kind) {
      case TDirFieldKind::Name: row.Name = r.Text(column); break;
      case TDirFieldKind::NameHash: row.NameHash = r.Text(column); break;
      case TDirFieldKind::Text: member(static_cast<std::string*>(nullptr)) = r.Text(column); break;
      case TDirFieldKind::Id: member(static_cast<int32_t*>(nullptr)) = StoredId(r, column, field.DbColumn); break;
      case TDirFieldKind::Whole: member(static_cast<int32_t*>(nullptr)) = static_cast<int32_t>(r.Whole(column)); break;
      case TDirFieldKind::Unsigned:
        // The cast wraps modulo 2^32, so a value stored as a negative 32-bit number comes back as
        // its unsigned form: -1 reads as 4294967295.
        member(static_cast<uint32_t*>(nullptr)) = static_cast<uint32_t>(r.Whole(column));
        break;
      case TDirFieldKind::Real: member(static_cast<double*>(nullptr)) = r.Real(column); break;
      case TDirFieldKind::Date: member(static_cast<double*>(nullptr)) = StampAt(r, column); break;
      case TDirFieldKind::DirKind: member(static_cast<uint8_t*>(nullptr)) = TextToDirKind(r.Text(column)); break;
      // NULL, read as empty, in rows of earlier versions.
      case TDirFieldKind::Flag: member(static_cast<bool*>(nullptr)) = TextToBool(r.Text(column)); break;
    }
  }
  return row;
}

// Adds the permissions and the trustee rights to directories already read. Each list keeps its
// stored order, as both queries sort by sequence within a directory.
void ReadPermissions(TDbConnection& db, int32_t key, std::vector<TStoredDirRow>& dirs) {
  // Holds addresses of elements of dirs, so the vector must not grow or be reordered while this
  // map is in use. If an id occurs twice, the first row gets the entries; BuildNodes reports the
  // duplicate later.
  std::unordered_map<int32_t, TDirInfo*> byId;
  for (TStoredDirRow& row : dirs) byId.emplace(row.Dir.DirId, &row.Dir);
  const TDbValue value[] = {int64_t{key}};
  auto perms = db.Query(
      "SELECT DIRID, OPSYSUSER, FLAGS, ACCESSMASK, ACETYPE FROM DirPermissions WHERE SizingKey = ? ORDER BY DirId, "
      "SEQUENCE",
      value);
  while (perms->Next()) {
    const auto dir = byId.find(static_cast<int32_t>(perms->Whole(0)));
    if (dir == byId.end()) continue;  // a row of a directory that was not saved
    std::string user = perms->Text(1);
    // The mask goes through int32_t to uint32_t to keep its 32 bits whatever sign it was stored
    // with: -2147483648 becomes 0x80000000. The user name serves both as the key and as part of
    // the entry.
    dir->second->Permissions.Add(user, {user, static_cast<uint32_t>(static_cast<int32_t>(perms->Whole(3))),
                                        TextToAceFlags(perms->Text(2)), TextToAceType(perms->Text(4))});
  }
  // Rights are kept as one display text per trustee, so user "ANN" with rights "RF" becomes "ANN
  // [RF]". Rows of directories that are not in the map are skipped here too.
  auto rights = db.Query(
      "SELECT DirId, OpSysUser, TrusteeRights FROM NovellRights WHERE SizingKey = ? ORDER BY DirId, Sequence", value);
  while (rights->Next()) {
    const auto dir = byId.find(static_cast<int32_t>(rights->Whole(0)));
    if (dir != byId.end()) dir->second->Rights.Add(rights->Text(1) + "  [" + rights->Text(2) + "]");
  }
}

// How the rows of a list statistic come: by name for the comparison and the chart; for a
// loaded Sizing in the order the run left them (rows of an earlier layout have no position
// and come by name).
enum class TListOrder { ByName, AsSaved };

// The category queries with the key (and for the hours the date type) bound.
std::string CategorySql(TStoredCategoryKind kind, TListOrder order = TListOrder::ByName) {
  // Put before the name in the ORDER BY, so rows with equal or no positions still come by name.
  // Only the file type, extension and owner queries use it; the others have one fixed order.
  const std::string saved = order == TListOrder::AsSaved ? "Sequence, " : "";
  // Each query selects the category, the files and the size in this order, which ReadRows relies
  // on. ReadCategoryRow also cuts these texts at "SELECT ", the first comma and " ORDER BY", so a
  // new query must keep that shape.
  switch (kind) {
    case TStoredCategoryKind::Size:
      return "SELECT SizeCatagory, TotFiles, TotSize FROM SizeStats WHERE SizingKey = ? ORDER BY Sequence";
    case TStoredCategoryKind::Attribute:
      return "SELECT Attr, TotFiles, TotSize FROM AttrStats WHERE SizingKey = ? ORDER BY Sequence";
    case TStoredCategoryKind::CreateDate:
      return "SELECT DateCatagory, TotFiles, TotSize FROM CreateDateStats WHERE SizingKey = ? ORDER BY Sequence";
    case TStoredCategoryKind::ModifyDate:
      return "SELECT DateCatagory, TotFiles, TotSize FROM WriteDateStats WHERE SizingKey = ? ORDER BY Sequence";
    case TStoredCategoryKind::AccessDate:
      return "SELECT DateCatagory, TotFiles, TotSize FROM AccessDateStats WHERE SizingKey = ? ORDER BY Sequence";
    case TStoredCategoryKind::CreateHour:
    case TStoredCategoryKind::ModifyHour:
    case TStoredCategoryKind::AccessHour:
      // The three hour statistics share one table and are told apart by TimeType, the second bound
      // value, which CategoryValues supplies.
      return "SELECT TimeCatagory, TotFiles, TotSize FROM TimeStats WHERE SizingKey = ? AND TimeType = ? "
             "ORDER BY TimeCatagory";
    case TStoredCategoryKind::FileType:
      return "SELECT RegFileType, TotFiles, TotSize FROM FileTypeStats WHERE SizingKey = ? ORDER BY " + saved +
             "RegFileType";
    case TStoredCategoryKind::Extension:
      return "SELECT ExtentType, TotFiles, TotSize FROM ExtentStats WHERE SizingKey = ? ORDER BY " + saved +
             "ExtentType";
    case TStoredCategoryKind::NameLength:
      return "SELECT NameSizeCatagory, TotFiles, TotSize FROM NameSizeStats WHERE SizingKey = ? ORDER BY Sequence";
    case TStoredCategoryKind::Owner:
      return "SELECT Owner, TotFiles, TotSize FROM OwnerStats WHERE SizingKey = ? ORDER BY " + saved + "Owner";
  }
  // Reached only for a value that none of the cases names; it is then read as the size statistic.
  return "SELECT SizeCatagory, TotFiles, TotSize FROM SizeStats WHERE SizingKey = ? ORDER BY Sequence";
}

// The values the category query of the kind binds: the key, and for the hours the date type.
std::vector<TDbValue> CategoryValues(int32_t key, TStoredCategoryKind kind) {
  // The order must match the question marks in CategorySql: the key first, then the date type for
  // the hour kinds.
  std::vector<TDbValue> values{int64_t{key}};
  if (kind == TStoredCategoryKind::CreateHour) values.emplace_back(std::string("C"));
  if (kind == TStoredCategoryKind::ModifyHour) values.emplace_back(std::string("M"));
  if (kind == TStoredCategoryKind::AccessHour) values.emplace_back(std::string("A"));
  return values;
}

// Runs a query from CategorySql for the same kind, as the bound values are chosen by kind. The
// query gives files in column 1 and size in column 2, but TStoredCategoryRow takes the size first,
// hence the crossed indexes.
std::vector<TStoredCategoryRow> ReadRows(TDbConnection& db, int32_t key, TStoredCategoryKind kind,
                                         const std::string& sql) {
  auto rows = db.Query(sql, CategoryValues(key, kind));
  std::vector<TStoredCategoryRow> list;
  while (rows->Next()) list.push_back({rows->Text(0), rows->Real(2), rows->Real(1)});
  return list;
}

// The table is one of the schema's own names, never outside text; the key is bound.
std::vector<TTop10Stats::TEntry> ReadTop10(TDbConnection& db, std::string_view table, int32_t key) {
  const TDbValue value[] = {int64_t{key}};
  auto rows = db.Query("SELECT FILENAME, FILESIZE, FILECRTDATE, FILEMODDATE, FILEACCDATE, FILEPATH FROM " +
                           std::string(table) + " WHERE SizingKey = ? ORDER BY RANK",
                       value);
  std::vector<TTop10Stats::TEntry> entries;
  while (rows->Next()) {
    TTop10Stats::TEntry e;
    e.Key = rows->Text(0);
    const std::string path = rows->Text(5);
    // The file name is appended directly where no separator is needed: path "/" and name "a.txt"
    // give "/a.txt", and an empty path gives just the name. Other paths go through JoinPath.
    e.Info.FullPath = path.empty() || path.ends_with('/') ? path + e.Key : JoinPath(path, e.Key);
    e.Info.FileSize = rows->Real(1);
    e.Info.FileCrtDate = StampAt(*rows, 2);
    e.Info.FileModDate = StampAt(*rows, 3);
    e.Info.FileAccDate = StampAt(*rows, 4);
    entries.push_back(std::move(e));
  }
  return entries;
}

// Shared by BuildNodes and CheckStoredTree, so both report the same damage in the same words.
[[noreturn]] void ThrowDamaged(int32_t id, int32_t parentId) {
  throw TDatabaseError("The stored directories are damaged: directory " + std::to_string(id) +
                       " names the missing parent " + std::to_string(parentId));
}

[[noreturn]] void ThrowDuplicate(int32_t id) {
  throw TDatabaseError("The stored directories are damaged: the directory id " + std::to_string(id) +
                       " is stored more than once");
}

// The directory rows as nodes: each row under the earlier row its PARENTID names.
std::vector<std::unique_ptr<TSizingNode>> BuildNodes(std::vector<TStoredDirRow>& rows) {
  // Owns everything built so far, so a throw halfway frees the partial tree.
  std::vector<std::unique_ptr<TSizingNode>> tops;
  // Points at nodes owned by the tree under construction. It relies on the reference from AddChild
  // staying valid while more children are added.
  std::unordered_map<int32_t, TSizingNode*> byId;
  for (TStoredDirRow& row : rows) {
    // Both ids are copied before row.Dir is moved away; they are needed afterwards for the lookup,
    // the errors and the map. The caller's rows are spent once this function returns.
    const int32_t id = row.Dir.DirId;
    const int32_t parentId = row.Dir.ParentDirId;
    TDirInfo info = std::move(row.Dir);
    TSizingNode* node = nullptr;
    if (parentId == 0) {
      tops.push_back(std::make_unique<TSizingNode>(std::move(info)));
      node = tops.back().get();
    } else {
      const auto parent = byId.find(parentId);
      // Only earlier rows are in the map, so a row naming itself or a later row as parent is
      // refused as well, and no cycle can form.
      if (parent == byId.end()) ThrowDamaged(id, parentId);
      node = &parent->second->AddChild(std::move(info));
    }
    node->SetName(row.Name);
    std::string().swap(row.Name);  // the node keeps its own part only
    // emplace keeps the first entry and reports false for an id already there; without the check,
    // later children would silently land under the first of the two.
    if (!byId.emplace(id, node).second) ThrowDuplicate(id);
  }
  return tops;
}

// Replaces the contents of a statistic with the stored rows. With numbered set, rows get the
// positions 0, 1, 2 and so on in the order given, so they must arrive in their stored order;
// otherwise each gets 0.
template <typename Stats>
void FillKeyed(Stats& stats, const std::vector<TStoredCategoryRow>& rows, bool numbered) {
  stats.Clear();
  int32_t seq = 0;
  for (const auto& row : rows) stats.Add(row.Category, row.TotSize, row.TotFiles, numbered ? seq++ : 0);
}

// Turns hour texts back into slots: "0100" is slot 0, "0900" slot 8 and "2400" slot 23. "U" goes
// to kUnknown, and so does a four-character text ending in "00" whose hour is outside 1 to 24,
// such as "0000". Any other text is skipped.
void FillHours(TBaseTimeStats& stats, const std::vector<TStoredCategoryRow>& rows) {
  stats.Clear();
  for (const auto& row : rows) {
    size_t index = TBaseTimeStats::kUnknown;
    // The length test comes first because the next line reads the first two characters.
    if (row.Category.size() == 4 && row.Category.ends_with("00")) {
      const int hour = (row.Category[0] - '0') * 10 + (row.Category[1] - '0');
      if (hour >= 1 && hour <= 24) index = static_cast<size_t>(hour - 1);
    } else if (row.Category != "U") {
      continue;
    }
    stats.Set(index, row.TotSize, row.TotFiles);
  }
}

// A name's position in kNames is the slot it fills, so the order of this list must follow that of
// TAttrStats. Names are matched exactly, including case, and a row with another name is left out.
void FillAttributes(TAttrStats& stats, const std::vector<TStoredCategoryRow>& rows) {
  static constexpr std::array<std::string_view, 9> kNames{"ReadOnly", "Hidden",    "System",     "VolumeID", "Archive",
                                                          "Normal",   "Temporary", "Compressed", "OffLine"};
  stats.Clear();
  for (const auto& row : rows) {
    const auto at = std::find(kNames.begin(), kNames.end(), row.Category);
    if (at != kNames.end()) stats.Set(static_cast<size_t>(at - kNames.begin()), row.TotSize, row.TotFiles);
  }
}

// Moves the entries into the statistic in rank order, leaving the given vector with emptied
// elements.
void FillTop10(TTop10Stats& stats, std::vector<TTop10Stats::TEntry>& entries) {
  stats.Clear();
  for (auto& e : entries) stats.Add(std::move(e.Key), std::move(e.Info));
}

// Calls step once per directory row, if there is one. Sorting by DirId is what lets BuildNodes and
// CheckStoredTree work in a single pass.
std::vector<TStoredDirRow> ReadTreeRowsStepping(TDbConnection& db, int32_t key, bool withPermissions,
                                                const std::function<void()>& step) {
  const TDbValue value[] = {int64_t{key}};
  auto rows = db.Query("SELECT " + TreeColumns() + " FROM TreeInfo WHERE SizingKey = ? ORDER BY DirId", value);
  std::vector<TStoredDirRow> dirs;
  while (rows->Next()) {
    dirs.push_back(DirRowOf(*rows));
    if (step) step();
  }
  // Waits until every directory is read, because ReadPermissions keeps addresses of the elements
  // and a growing vector would move them.
  if (withPermissions) ReadPermissions(db, key, dirs);
  return dirs;
}

}  // namespace

std::vector<TSizingSummary> ListSizings(TDbConnection& db) {
  auto rows = db.Query("SELECT " + std::string(kSummaryColumns) + " FROM Sizing_Main ORDER BY SizingKey DESC");
  std::vector<TSizingSummary> list;
  while (rows->Next()) list.push_back(SummaryOf(*rows));
  return list;
}

// Gives text such as "2024-03-05 14:07", which is 16 characters; seconds are left out. snprintf
// cuts longer text to fit the buffer instead of writing past it.
std::string IsoDateTimeText(TDateTime date) {
  const TDateTimeParts p = DecodeDateTime(date);
  char text[24];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", p.Year, p.Month, p.Day, p.Hour, p.Minute);
  return text;
}

std::string StoredSizingLabel(const std::string& database, const TSizingSummary& summary) {
  return database + ", \"" + summary.Description + "\", " + IsoDateTimeText(summary.SizingDateTime);
}

// Any negative number counts as no limit. 0 gives "down to level 0", meaning only the root was
// saved.
std::string SavedLevelsText(int32_t levels) {
  return levels < 0 ? std::string("all levels") : "down to level " + std::to_string(levels);
}

// A key that is not stored gives a default summary instead of an error; ReadStoredSizing
// recognises it by Key being 0. If several rows share the key, only the first is seen.
TSizingSummary ReadSizingSummary(TDbConnection& db, int32_t key) {
  const TDbValue value[] = {int64_t{key}};
  auto rows = db.Query("SELECT " + std::string(kSummaryColumns) + " FROM Sizing_Main WHERE SizingKey = ?", value);
  return rows->Next() ? SummaryOf(*rows) : TSizingSummary{};
}

std::vector<TStoredDirRow> ReadTreeRows(TDbConnection& db, int32_t key, bool withPermissions) {
  return ReadTreeRowsStepping(db, key, withPermissions, {});
}

// A lighter form of ReadTreeRows that fetches just the eight columns below. All other fields of
// Dir keep their defaults, so these rows do not hold enough to rebuild a Sizing.
std::vector<TStoredDirRow> ReadComparedRows(TDbConnection& db, int32_t key) {
  const TDbValue value[] = {int64_t{key}};
  auto rows = db.Query(
      "SELECT DIRID, PARENTID, DIRNAME, DIRSIZE, DIRFILES, DIRCOUNT, ACTDIRSIZE, COMPDIRSIZE FROM TreeInfo "
      "WHERE SizingKey = ? ORDER BY DirId",
      value);
  std::vector<TStoredDirRow> dirs;
  while (rows->Next()) {
    // The reference is valid only until the next emplace_back, so it is taken anew for each row.
    TStoredDirRow& row = dirs.emplace_back();
    TDirInfo& d = row.Dir;
    d.DirId = StoredId(*rows, 0, "DIRID");
    d.ParentDirId = StoredId(*rows, 1, "PARENTID");
    row.Name = rows->Text(2);
    d.DirSize = rows->Real(3);
    d.DirFiles = rows->Real(4);
    d.DirCount = rows->Real(5);
    d.ActDirSize = rows->Real(6);
    d.CompDirSize = rows->Real(7);
  }
  return dirs;
}

std::vector<TStoredCategoryRow> ReadCategoryRows(TDbConnection& db, int32_t key, TStoredCategoryKind kind) {
  return ReadRows(db, key, kind, CategorySql(kind));
}

// Can return several rows, since nothing here makes a hash unique within a Sizing; no match gives
// an empty list.
std::vector<TStoredDirRow> ReadTreeRowsByHash(TDbConnection& db, int32_t key, const std::string& hash) {
  const TDbValue values[] = {int64_t{key}, hash};
  auto rows = db.Query(
      "SELECT " + TreeColumns() + " FROM TreeInfo WHERE SizingKey = ? AND DIRNAMEHASH = ? ORDER BY DirId", values);
  std::vector<TStoredDirRow> dirs;
  while (rows->Next()) dirs.push_back(DirRowOf(*rows));
  return dirs;
}

std::optional<TStoredCategoryRow> ReadCategoryRow(TDbConnection& db, int32_t key, TStoredCategoryKind kind,
                                                  const std::string& category) {
  // The category query of the kind narrowed to one category: its column is the first one selected.
  const std::string all = CategorySql(kind);
  // 7 is the length of "SELECT ". For the owners the first comma is at 12, so substr(7, 5) gives
  // "Owner".
  const std::string column = all.substr(7, all.find(',') - 7);
  // The sort is cut off so that the new condition joins the WHERE clause. For the creation hours
  // this ends as "WHERE SizingKey = ? AND TimeType = ? AND TimeCatagory = ?".
  std::string sql = all.substr(0, all.find(" ORDER BY"));
  sql += " AND " + column + " = ?";
  std::vector<TDbValue> values = CategoryValues(key, kind);
  // The category is bound last because its question mark was appended last.
  values.emplace_back(category);
  auto rows = db.Query(sql, values);
  // No value means the category has no row, which callers can tell apart from a row with zero
  // totals.
  if (!rows->Next()) return std::nullopt;
  return TStoredCategoryRow{rows->Text(0), rows->Real(2), rows->Real(1)};
}

TStoredSizing ReadStoredSizing(TDbConnection& db, int32_t key) { return ReadStoredSizing(db, key, {}); }

// Reads the summary, directories, categories and top-10 lists in turn. The step runs once per
// directory, once per category kind and once after both top-10 lists, so a progress bar needs the
// number of directories plus Categories.size() plus 1. Parent links and duplicate directory ids
// are not checked here; CheckStoredTree and ApplyStoredSizing do that.
TStoredSizing ReadStoredSizing(TDbConnection& db, int32_t key, const std::function<void()>& step) {
  const auto advance = [&] {
    if (step) step();
  };
  TStoredSizing stored;
  stored.Summary = ReadSizingSummary(db, key);
  if (stored.Summary.Key == 0) throw TDatabaseError("There is no Sizing " + std::to_string(key) + " in the database");
  {
    const TDbValue value[] = {int64_t{key}};
    // ReadSizingSummary looks at the first row only, so a doubled key would pass unnoticed, and
    // the queries that follow, which select by key alone, could mix the rows of two Sizings. The
    // enclosing block ends this query before the next one starts.
    auto count = db.Query("SELECT COUNT(*) FROM Sizing_Main WHERE SizingKey = ?", value);
    if (count->Next() && count->Whole(0) > 1)
      throw TDatabaseError("The database is damaged: the Sizing key " + std::to_string(key) + " is stored " +
                           std::to_string(count->Whole(0)) + " times");
  }
  stored.Directories = ReadTreeRowsStepping(db, key, true, step);
  // The index is the numeric value of TStoredCategoryKind, and ApplyStoredSizing finds each list
  // again by the same cast.
  for (size_t kind = 0; kind < stored.Categories.size(); ++kind) {
    stored.Categories[kind] = ReadRows(db, key, static_cast<TStoredCategoryKind>(kind),
                                       CategorySql(static_cast<TStoredCategoryKind>(kind), TListOrder::AsSaved));
    advance();
  }
  stored.Top10Size = ReadTop10(db, "Top10Size", key);
  stored.Top10Oldest = ReadTop10(db, "Top10Oldest", key);
  advance();
  return stored;
}

// Applies the rules of BuildNodes without building nodes or changing the rows, so a tree can be
// checked before it is used. Rows must be in DirId order. The parent is looked up before the row's
// own id is inserted, so a directory that names itself as parent is refused.
void CheckStoredTree(const std::vector<TStoredDirRow>& rows) {
  std::unordered_set<int32_t> seen;
  for (const TStoredDirRow& row : rows) {
    if (row.Dir.ParentDirId != 0 && !seen.contains(row.Dir.ParentDirId))
      ThrowDamaged(row.Dir.DirId, row.Dir.ParentDirId);
    if (!seen.insert(row.Dir.DirId).second) ThrowDuplicate(row.Dir.DirId);
  }
  if (rows.empty()) throw TDatabaseError("The Sizing has no stored directories");
}

// Takes stored by value because it moves names, directories and top-10 entries out of it; a caller
// that is done with its copy can move it in.
void ApplyStoredSizing(TStoredSizing stored, TOutputObject& output, TSizingTree& tree) {
  // Everything that can find damage in the directories runs before output.Reset, so such a failure
  // leaves the output and the tree as they were.
  std::vector<std::unique_ptr<TSizingNode>> tops = BuildNodes(stored.Directories);
  if (tops.empty()) throw TDatabaseError("The Sizing has no stored directories");

  output.Reset();
  // The key, description and saved levels of the summary are not carried over to the output.
  const TSizingSummary& s = stored.Summary;
  output.RunDateTime = s.SizingDateTime;
  output.TotalSize = s.TotalSize;
  output.TotalFiles = s.TotalFiles;
  output.TotalDirectories = s.TotalDirs;
  output.BlockSize = s.BlockSize;
  output.TotalDuration = s.Duration;
  output.DriveSize = s.DriveSize;
  output.DriveUsed = s.DriveUsed;
  output.DriveFree = s.DriveFree;
  output.DriveType = s.DriveType;
  output.DirectorySized = s.SizedDirectory;
  output.IsNovellShare = s.IsNovellShare;
  output.ActivityStartDate = s.ActivityStartDate;
  output.ActivityEndDate = s.ActivityEndDate;

  auto& c = stored.Categories;
  const auto at = [&c](TStoredCategoryKind kind) -> const std::vector<TStoredCategoryRow>& {
    return c[static_cast<size_t>(kind)];
  };
  // Only the size statistic is given running positions; its rows were read by Sequence, so 0 is
  // the first stored category.
  FillKeyed(output.FileCustSizeStats, at(TStoredCategoryKind::Size), true);
  FillKeyed(output.FileCustNameSizeStats, at(TStoredCategoryKind::NameLength), false);
  FillAttributes(output.AttrStats, at(TStoredCategoryKind::Attribute));
  FillKeyed(output.FileCustCreateDateStats, at(TStoredCategoryKind::CreateDate), false);
  FillKeyed(output.FileCustWriteDateStats, at(TStoredCategoryKind::ModifyDate), false);
  FillKeyed(output.FileCustAccessDateStats, at(TStoredCategoryKind::AccessDate), false);
  FillHours(output.CreateTimeStats, at(TStoredCategoryKind::CreateHour));
  FillHours(output.WriteTimeStats, at(TStoredCategoryKind::ModifyHour));
  FillHours(output.AccessTimeStats, at(TStoredCategoryKind::AccessHour));
  FillKeyed(output.FileTypeStats, at(TStoredCategoryKind::FileType), false);
  FillKeyed(output.FileExtentStats, at(TStoredCategoryKind::Extension), false);
  FillKeyed(output.FileOwnerStats, at(TStoredCategoryKind::Owner), false);
  FillTop10(output.Top10FileSizeStats, stored.Top10Size);
  FillTop10(output.Top10FileOldDateStats, stored.Top10Oldest);

  tree.Clear();
  // Children already hang under their parents, so only the top nodes are handed over. The two
  // calls after the loop concern the whole tree and must wait until the last top is in.
  for (auto& top : tops) tree.AdoptTopLevel(std::move(top));
  tree.Renumber();
  tree.RecalcAllPercentages();
}

}  // namespace orvalis
