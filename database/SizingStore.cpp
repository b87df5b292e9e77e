/*
 * Saves a finished Sizing as rows under one new key, and deletes Sizings by key. SaveSizingToDB
 * first picks the directories to save, then opens a write transaction, checks the version, takes
 * the next key and fills one table after another through TTableRows, so a Sizing is stored whole
 * or not at all. Values are matched to columns by position, in the order of the layout in
 * SizingSchema. Directory rows are prepared on helper threads, but only the calling thread uses
 * the connection.
 */
#include "database/SizingStore.h"

#include <algorithm>
#include <array>
#include <climits>
#include <deque>
#include <future>
#include <set>
#include <string_view>
#include <vector>

#include "database/CodeConversions.h"
#include "database/DbConnection.h"
#include "database/SizingSchema.h"
#include "database/StampText.h"
#include "engine/DirFields.h"
#include "engine/OutputObject.h"
#include "engine/TextCase.h"
#include "platform/ProcessorCount.h"
#include "sizing/SizingTree.h"

namespace orvalis {
namespace {

using TRow = std::vector<TDbValue>;

// The stored names of the nine attribute slots, in slot order.
constexpr std::array<std::string_view, 9> kAttrNames{"ReadOnly", "Hidden",    "System",     "VolumeID", "Archive",
                                                     "Normal",   "Temporary", "Compressed", "OffLine"};

std::vector<std::string_view> ColumnsOf(std::string_view table) {
  std::vector<std::string_view> names;
  for (const TColumnDef& column : SizingTable(table).Columns) names.push_back(column.Name);
  return names;
}

// Appends rows to one table and finishes them when done.
class TTableRows {
 public:
  // Columns is declared before Writer because members are initialized in that order and the writer
  // is given the list. It is also kept as long as the writer, whose views it holds. Finish must be
  // called explicitly; destroying the object does not call it.
  TTableRows(TDbConnection& db, std::string_view table)
      : Columns(ColumnsOf(table)), Writer(db.AppendRows(table, Columns)) {}
  void Add(const TRow& row) { Writer->Add(row); }
  void Finish() { Writer->Finish(); }

 private:
  std::vector<std::string_view> Columns;
  std::unique_ptr<TDbRowWriter> Writer;
};

std::string Trimmed(std::string_view text) {
  const size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  const size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(begin, end - begin + 1));
}

TRow TreeInfoRow(int64_t key, const TDirInfo& d, const std::string& name) {
  TRow row;
  row.reserve(1 + kDirFieldCount);
  row.emplace_back(key);
  for (const size_t i : kDbFieldOrder) {
    const TDirField& field = kDirFields[i];
    // The null pointers passed below only carry the type V and are never followed. The type
    // selects the member pointer held in field.Member; if a field's Kind and Member disagree,
    // std::get throws std::bad_variant_access.
    const auto member = [&d, &field]<typename V>(V*) -> const V& { return d.*std::get<V TDirInfo::*>(field.Member); };
    switch (field.Kind) {
      case TDirFieldKind::Name: row.emplace_back(name); break;
      case TDirFieldKind::NameHash: row.emplace_back(DirNameHash(name)); break;
      case TDirFieldKind::Text: row.emplace_back(member(static_cast<std::string*>(nullptr))); break;
      case TDirFieldKind::Id:
      case TDirFieldKind::Whole: row.emplace_back(int64_t{member(static_cast<int32_t*>(nullptr))}); break;
      case TDirFieldKind::Unsigned: row.emplace_back(int64_t{member(static_cast<uint32_t*>(nullptr))}); break;
      case TDirFieldKind::Real: row.emplace_back(member(static_cast<double*>(nullptr))); break;
      case TDirFieldKind::Date: row.push_back(StampValue(member(static_cast<double*>(nullptr)))); break;
      case TDirFieldKind::DirKind: row.emplace_back(DirKindToText(member(static_cast<uint8_t*>(nullptr)))); break;
      case TDirFieldKind::Flag: row.emplace_back(BoolToText(member(static_cast<bool*>(nullptr)))); break;
    }
  }
  return row;
}

// The saved directories in pre-order: every top-level node and, below each, the nodes down to
// levels.
std::vector<const TSizingNode*> SavedNodes(const TSizingTree& tree, int levels, const TProgressStep& step) {
  std::vector<const TSizingNode*> saved;
  // An explicit stack keeps a very deep tree from exhausting the call stack. Nodes are pushed last
  // to first so that the first is popped first. With levels 1, depths 0 and 1 are saved; nodes at
  // depth 2 are popped and dropped, so their children are never visited. A negative value saves
  // every depth.
  std::vector<std::pair<const TSizingNode*, int>> stack;
  for (size_t i = tree.TopLevelCount(); i-- > 0;) stack.emplace_back(&tree.TopLevel(i), 0);
  while (!stack.empty()) {
    const auto [node, depth] = stack.back();
    stack.pop_back();
    if (levels < 0 || depth <= levels) {
      saved.push_back(node);
      for (size_t i = node->ChildCount(); i-- > 0;) stack.emplace_back(&node->Child(i), depth + 1);
    }
    if (step) step();
  }
  return saved;
}

void WriteMain(TDbConnection& db, int64_t key, const TOutputObject& o, const std::string& description, int levels) {
  TTableRows rows(db, "Sizing_Main");
  // The values stand in the column order of Sizing_Main. Any negative level is stored as -1, so
  // readers have one value to test for.
  rows.Add({key, StampValue(o.RunDateTime), description, o.DirectorySized, o.TotalSize, o.TotalFiles,
            o.TotalDirectories, int64_t{o.BlockSize}, int64_t{o.TotalDuration}, o.DriveSize, o.DriveUsed, o.DriveFree,
            IntToText(o.DriveType), BoolToText(o.IsNovellShare), StampValue(o.ActivityStartDate),
            StampValue(o.ActivityEndDate), int64_t{levels < 0 ? -1 : levels}});
  rows.Finish();
}

// The directories' rows are made (texts, dates, name digests) on helper threads a few blocks
// ahead of the thread that hands them to the database, in the same order.
void WriteTreeRows(TTableRows& table, int64_t key, const std::vector<const TSizingNode*>& nodes) {
  constexpr size_t kBlock = 2048;
  // Rounds up: 5000 nodes make 3 blocks, the last with 904 rows.
  const size_t blocks = (nodes.size() + kBlock - 1) / kBlock;
  // With 8 usable processors this is 3 * 2 = 6, so at most 7 blocks, or 14336 rows, are held in
  // the queue at a time however large the tree is. A single block needs nothing ahead.
  const size_t ahead = blocks < 2 ? 0 : static_cast<size_t>(std::clamp(UsableProcessors() - 1, 1, 3)) * 2;
  const auto make = [&nodes, key](size_t block) {
    std::vector<TRow> rows;
    const size_t end = std::min(nodes.size(), (block + 1) * kBlock);
    rows.reserve(end - block * kBlock);
    for (size_t i = block * kBlock; i < end; ++i) rows.push_back(TreeInfoRow(key, nodes[i]->Data(), nodes[i]->Name()));
    return rows;
  };
  // Blocks are taken from the front, which keeps the rows in order whichever helper finishes
  // first; get also rethrows a helper's exception here. If adding a row throws, destroying these
  // futures waits for the running helpers, so none still reads the nodes after the function is
  // left.
  std::deque<std::future<std::vector<TRow>>> pending;
  size_t next = 0;
  for (size_t block = 0; block < blocks; ++block) {
    while (next < blocks && next <= block + ahead) pending.push_back(std::async(std::launch::async, make, next++));
    const std::vector<TRow> rows = pending.front().get();
    pending.pop_front();
    for (const TRow& row : rows) table.Add(row);
  }
}

void WriteDirectories(TDbConnection& db, int64_t key, const std::vector<const TSizingNode*>& nodes) {
  TTableRows tree(db, "TreeInfo");
  WriteTreeRows(tree, key, nodes);
  tree.Finish();

  TTableRows permissions(db, "DirPermissions");
  for (const TSizingNode* node : nodes) {
    const TDirInfo& d = node->Data();
    // Numbering starts again at 1 for each directory.
    int64_t sequence = 0;
    for (const auto& [trustee, access] : d.Permissions.Items()) {
      // The mask keeps its 32 bits as a signed number, as the original layout stored it.
      permissions.Add({key, int64_t{d.DirId}, trustee, AceFlagsToText(access.ACEFlag),
                       int64_t{static_cast<int32_t>(access.AccessMask)}, AceTypeToText(access.ACEType), ++sequence});
    }
  }
  permissions.Finish();

  TTableRows rights(db, "NovellRights");
  for (const TSizingNode* node : nodes) {
    const TDirInfo& d = node->Data();
    // The table allows one line per trustee and directory; a repeated trustee is left out
    // rather than failing the whole save.
    std::set<std::string> trustees;
    int64_t sequence = 0;
    for (const std::string& line : d.Rights.Items()) {
      // A line such as "ADMIN [RF]" gives the user ADMIN and the letters RF. Without '[' the whole
      // line is the user and the letters are empty; without ']' the letters run to the end of the
      // line.
      const size_t open = line.find('[');
      const size_t close = open == std::string::npos ? std::string::npos : line.find(']', open + 1);
      std::string user = Trimmed(std::string_view(line).substr(0, open));
      std::string letters = open == std::string::npos
                                ? std::string()
                                : Trimmed(std::string_view(line).substr(open + 1, close - open - 1));
      // Trustees are compared without regard to case and the first line wins. The skip comes
      // before ++sequence, so the stored numbers have no gaps.
      if (!trustees.insert(UpperCase(user)).second) continue;
      rights.Add({key, int64_t{d.DirId}, std::move(user), std::move(letters), ++sequence});
    }
  }
  rights.Finish();
}

// The band lists carry their position second, the type, extension and owner lists last.
enum class TSequenceColumn { Second, Last };

// The choice has to match the table's shape: Second for those made by CategoryColumns, Last for
// those made by KeyedColumns. The wrong one would put a text under a number column.
void WriteKeyed(TDbConnection& db, std::string_view table, int64_t key, const TKeyedStats& stats,
                TSequenceColumn sequenceAt) {
  TTableRows rows(db, table);
  int64_t sequence = 0;
  for (const auto& e : stats.Items()) {
    if (sequenceAt == TSequenceColumn::Second)
      rows.Add({key, ++sequence, e.Key, e.Info.TotSize, e.Info.TotFile});
    else
      rows.Add({key, e.Key, e.Info.TotSize, e.Info.TotFile, ++sequence});
  }
  rows.Finish();
}

void WriteAttributes(TDbConnection& db, int64_t key, const TAttrStats& stats) {
  TTableRows rows(db, "AttrStats");
  for (size_t i = 0; i < TAttrStats::kCount; ++i)
    rows.Add({key, static_cast<int64_t>(i + 1), std::string(kAttrNames[i]), stats[i].TotSize, stats[i].TotFile});
  rows.Finish();
}

std::string HourCategory(size_t index) {
  // Slots from kUnknown on have no hour. The others are numbered from 1, so index 0 gives 0100 and
  // index 9 gives 1000.
  if (index >= TBaseTimeStats::kUnknown) return "U";
  char text[8];
  std::snprintf(text, sizeof text, "%02zu00", index + 1);
  return text;
}

void WriteHours(TDbConnection& db, int64_t key, const TOutputObject& o) {
  TTableRows rows(db, "TimeStats");
  const std::array<std::pair<const char*, const TBaseTimeStats*>, 3> kinds{
      {{"C", &o.CreateTimeStats}, {"M", &o.WriteTimeStats}, {"A", &o.AccessTimeStats}}};
  for (const auto& [type, stats] : kinds) {
    for (size_t i = 0; i < stats->Count(); ++i)
      rows.Add({key, std::string(type), HourCategory(i), (*stats)[i].TotSize, (*stats)[i].TotFile});
  }
  rows.Finish();
}

void WriteTop10(TDbConnection& db, std::string_view table, int64_t key, const TTop10Stats& stats) {
  TTableRows rows(db, table);
  int64_t rank = 0;
  for (const auto& e : stats.Items()) {
    const std::string& full = e.Info.FullPath;
    const size_t slash = full.rfind('/');
    std::string path = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? full : full.substr(slash + 1);
    rows.Add({key, ++rank, std::move(name), e.Info.FileSize, StampValue(e.Info.FileCrtDate),
              StampValue(e.Info.FileModDate), StampValue(e.Info.FileAccDate), std::move(path)});
  }
  rows.Finish();
}

}  // namespace

int32_t SaveSizingToDB(TDbConnection& db, const TOutputObject& o, const TSizingTree& tree,
                       const std::string& description, int levels, const TProgressStep& step) {
  const auto advance = [&] {
    if (step) step();
  };
  const std::vector<const TSizingNode*> nodes = SavedNodes(tree, levels, step);

  // Directory ids are 32-bit in every table.
  if (nodes.size() > static_cast<size_t>(INT32_MAX))
    throw TDatabaseError("The Sizing has " + std::to_string(nodes.size()) + " directories; a database holds at most " +
                         std::to_string(INT32_MAX) + " of one Sizing");
  TDbWriteTransaction transaction(db, TDbWriteTransaction::KeyLock);
  RequireWritableVersion(db, "");
  int64_t key = 1;
  {
    // MAX gives one row holding NULL for an empty table, so the first key stays 1. The next key is
    // right only while no other save can take it, so it is read and used within the same
    // transaction.
    auto rows = db.Query("SELECT MAX(SizingKey) FROM Sizing_Main");
    if (rows->Next() && !rows->IsNull(0)) key = rows->Whole(0) + 1;
  }
  // The sum is 64-bit, so a largest key of 2147483647 gives 2147483648 and is refused instead of
  // wrapping round. Negative keys that leave the result below 1 are refused too.
  if (key > INT32_MAX || key < 1)
    throw TDatabaseError("The database holds Sizing keys up to " + std::to_string(key - 1) + "; the largest key is " +
                         std::to_string(INT32_MAX) + ", so no new Sizing can be saved in it");
  WriteMain(db, key, o, description, levels);
  WriteDirectories(db, key, nodes);
  WriteKeyed(db, "SizeStats", key, o.FileCustSizeStats, TSequenceColumn::Second);
  // Progress moves once per node visited in SavedNodes and nine times from here on; a caller that
  // shows a total has to count both.
  advance();
  WriteKeyed(db, "NameSizeStats", key, o.FileCustNameSizeStats, TSequenceColumn::Second);
  advance();
  WriteAttributes(db, key, o.AttrStats);
  advance();
  WriteKeyed(db, "CreateDateStats", key, o.FileCustCreateDateStats, TSequenceColumn::Second);
  advance();
  WriteKeyed(db, "WriteDateStats", key, o.FileCustWriteDateStats, TSequenceColumn::Second);
  advance();
  WriteKeyed(db, "AccessDateStats", key, o.FileCustAccessDateStats, TSequenceColumn::Second);
  advance();
  WriteHours(db, key, o);
  advance();
  WriteKeyed(db, "FileTypeStats", key, o.FileTypeStats, TSequenceColumn::Last);
  WriteKeyed(db, "ExtentStats", key, o.FileExtentStats, TSequenceColumn::Last);
  WriteKeyed(db, "OwnerStats", key, o.FileOwnerStats, TSequenceColumn::Last);
  advance();
  WriteTop10(db, "Top10Size", key, o.Top10FileSizeStats);
  WriteTop10(db, "Top10Oldest", key, o.Top10FileOldDateStats);
  advance();
  transaction.Commit();
  return static_cast<int32_t>(key);
}

void DeleteSizing(TDbConnection& db, int32_t key) { DeleteSizings(db, {key}); }

void DeleteSizings(TDbConnection& db, const std::vector<int32_t>& keys) {
  TDbWriteTransaction transaction(db);
  RequireWritableVersion(db, "");
  // All keys share one transaction, so a failure on one undoes the others. A key that is not there
  // deletes nothing. DBInfo is skipped because it has no SizingKey column.
  for (const int32_t key : keys) {
    const TDbValue value[] = {int64_t{key}};
    for (const TTableDef& table : SizingTables()) {
      if (table.Name == "DBInfo") continue;
      db.Execute("DELETE FROM " + SqlIdentifier(table.Name) + " WHERE SizingKey = ?", value);
    }
  }
  transaction.Commit();
}

void PackTables(TDbConnection& db) {
  RequireWritableVersion(db, "");
  db.Pack();
}

}  // namespace orvalis
