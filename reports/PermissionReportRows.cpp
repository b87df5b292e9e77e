/*
 * Turns the directories of a sized tree into printable permission records, for NTFS entries or
 * NetWare rights lines. A builder takes the directories from CollectPermissionReportNodes, appends
 * a row for each directory and each of its entries to one TPermissionRows, and hands that to the
 * document as its Details. The rows hold node pointers and indexes rather than text; the text is
 * worked out when Value is asked for a field. The sizing tree must therefore outlive the document
 * and keep its nodes and their entry lists unchanged while it is rendered.
 */
#include "reports/PermissionReportRows.h"

#include <QHash>
#include <array>
#include <memory>

#include "engine/Clock.h"
#include "engine/PathRoutines.h"
#include "reports/AnalysisRows.h"
#include "sizing/NodeDirectory.h"

namespace orvalis {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString Mark(bool on) { return on ? QStringLiteral("X") : QStringLiteral("-"); }

// The report's fields of an access entry, each with the column it reads.
struct TNtfsField {
  const char* Name;
  bool IsFlag;
  int Column;  // a TAceFlagColumn or a TNtfsRight
};

// Column holds numbers of two different enums, and IsFlag tells which one applies. A wrong IsFlag
// still compiles and silently tests another bit. Names are in capitals because they are compared
// with a field name already in upper case.
constexpr std::array<TNtfsField, 19> kNtfsFields{{
    {"INHERITANCE CONTAINER", true, static_cast<int>(TAceFlagColumn::Container)},
    {"INHERITANCE OBJECT", true, static_cast<int>(TAceFlagColumn::ObjInherit)},
    {"INHERITANCE INHERIT ONLY", true, static_cast<int>(TAceFlagColumn::InheritOnly)},
    {"INHERITANCE NO PROPAGATION", true, static_cast<int>(TAceFlagColumn::NoPropagate)},
    {"INHERITANCE INHERITED", true, static_cast<int>(TAceFlagColumn::Inherited)},
    {"READ ATTRIBUTES", false, static_cast<int>(TNtfsRight::ReadAttr)},
    {"READ EXTENDED ATTRIBUTES", false, static_cast<int>(TNtfsRight::ReadExtAttr)},
    {"READ DATA", false, static_cast<int>(TNtfsRight::ReadData)},
    {"WRITE ATTRIBUTES", false, static_cast<int>(TNtfsRight::WriteAttr)},
    {"WRITE EXTENDED ATTRIBUTES", false, static_cast<int>(TNtfsRight::WriteExtAttr)},
    {"WRITE DATA", false, static_cast<int>(TNtfsRight::WriteData)},
    {"WRITE APPEND DATA", false, static_cast<int>(TNtfsRight::AppendData)},
    {"DELETE OBJECT", false, static_cast<int>(TNtfsRight::Delete)},
    {"DELETE CHILD OBJECTS", false, static_cast<int>(TNtfsRight::DeleteChild)},
    {"MISC. EXECUTE", false, static_cast<int>(TNtfsRight::Execute)},
    {"MISC. FULL CONTROL", false, static_cast<int>(TNtfsRight::FullControl)},
    {"MISC. OWNERSHIP", false, static_cast<int>(TNtfsRight::OwnerShip)},
    {"PERMISSIONS READ", false, static_cast<int>(TNtfsRight::ReadPerm)},
    {"PERMISSIONS CHANGE", false, static_cast<int>(TNtfsRight::ChangePerm)},
}};

// Expects the field name in upper case. A name found neither here nor in the table gives an
// invalid QVariant.
QVariant NtfsEntryValue(const TFileAccessStats::TEntry& entry, const QString& upper) {
  const auto& [trustee, info] = entry;
  if (upper == QLatin1String("USER")) return Q(trustee);
  if (upper == QLatin1String("TYPE")) {
    // The length is passed along because a string_view need not end in a null character.
    const std::string_view text = AceTypeText(info);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  }
  for (const TNtfsField& f : kNtfsFields)
    if (upper == QLatin1String(f.Name))
      return Mark(f.IsFlag ? HasAceFlag(info.ACEFlag, static_cast<TAceFlagColumn>(f.Column))
                           : HasNtfsRight(info.AccessMask, static_cast<TNtfsRight>(f.Column)));
  return {};
}

// The order is the order of parsed.Rights, since NovellEntryValue uses one index for both arrays.
// Leaving out a name would still compile and leave a null pointer at the end.
constexpr std::array<const char*, kNovellRightCount> kNovellFields{"SUPERVISOR", "READ",   "WRITE",    "ERASE",
                                                                   "CREATE",     "MODIFY", "FILESCAN", "ACCESSCONTROL"};

// The stored line is parsed afresh for each field, so a record that prints the trustee and all
// eight rights parses it nine times.
QVariant NovellEntryValue(const std::string& line, const QString& upper) {
  const TNovellRightsLine parsed = ParseNovellRightsLine(line);
  if (upper == QLatin1String("USER")) return Q(parsed.Trustee);
  for (size_t i = 0; i < kNovellFields.size(); ++i)
    if (upper == QLatin1String(kNovellFields[i])) return Mark(parsed.Rights[i]);
  return {};
}

enum class TRowKind { Directory, Entry, File, FileEntry };

// Entry counts within the directory's list for an Entry row and within the file's list for a
// FileEntry row. File has a meaning in File and FileEntry rows; elsewhere it stays 0 and is not
// read.
struct TRow {
  TRowKind Kind;
  const TSizingNode* Node;
  size_t Entry = 0;  // the entry of the node's list, or of the file's
  size_t File = 0;   // the file of Files
};

// Rows of both reports; the files' lists read at run time are owned here.
class TPermissionRows final : public TReportRowSource {
 public:
  TPermissionRows(bool novell, bool fullNames) : Novell(novell), FullNames(fullNames) {}

  // Rows print in the order they are added, so this comes before AddFiles for the same node.
  void AddDirectory(const TSizingNode& node) {
    Rows.push_back({TRowKind::Directory, &node});
    const size_t count = Novell ? node.Data().Rights.Count() : node.Data().Permissions.Count();
    for (size_t i = 0; i < count; ++i) Rows.push_back({TRowKind::Entry, &node, i});
  }
  // Takes over the lists, as nothing else keeps them once the report is built. Rows refer to a
  // file by index because Files may move its elements as it grows. A file with two entries adds
  // three rows: its name, then entries 0 and 1.
  void AddFiles(const TSizingNode& node, std::vector<TFilePermissions> files) {
    for (TFilePermissions& file : files) {
      Files.push_back(std::move(file));
      const size_t index = Files.size() - 1;
      Rows.push_back({TRowKind::File, &node, 0, index});
      for (size_t i = 0; i < Files[index].Permissions.Count(); ++i)
        Rows.push_back({TRowKind::FileEntry, &node, i, index});
    }
  }

  int RowCount() const override { return static_cast<int>(Rows.size()); }
  QVariant Value(int row, const QString& field) const override {
    if (row < 0 || row >= RowCount()) return {};
    const TRow& r = Rows[static_cast<size_t>(row)];
    // Field names match whatever their case, so a layout may say "FileName" or "FILENAME".
    const QString upper = field.toUpper();
    const TDirInfo& d = r.Node->Data();
    switch (r.Kind) {
      case TRowKind::Directory:
        // A directory's owner is part of this one text; the entry columns of the row stay blank.
        return upper == QLatin1String("DIRECTORY") ? Q(PermissionDirectoryLine(*r.Node, FullNames)) : QVariant();
      case TRowKind::File: {
        const QString name = Q(Files[r.File].Name);
        if (upper == QLatin1String("FILENAME")) return name;
        // Two blanks deeper than the directory's own line: under a directory at level 3 the name
        // starts after five. The FILENAME field gives it without the indent.
        return upper == QLatin1String("DIRECTORY") ? QString(r.Node->Level() + 2, u' ') + name : QVariant();
      }
      case TRowKind::Entry:
        // NetWare entries are text lines that need parsing, while NTFS entries are already split
        // into trustee and masks.
        return Novell ? NovellEntryValue(d.Rights.Items()[r.Entry], upper)
                      : NtfsEntryValue(d.Permissions[r.Entry], upper);
      case TRowKind::FileEntry: return NtfsEntryValue(Files[r.File].Permissions[r.Entry], upper);
    }
    return {};
  }

 private:
  bool Novell;
  bool FullNames;
  std::vector<TRow> Rows;
  std::vector<TFilePermissions> Files;
};

// Without a chosen start the tree's first node is named in the header; when there is none either,
// the directory is left blank.
TReportDocument NewPermissionDocument(TReportKind kind, const TReportContext& context,
                                      const TPermissionReportOptions& options) {
  TReportDocument document = NewReportDocument(kind, context);
  const TSizingNode* start = options.Tree.Start ? options.Tree.Start : context.Tree.First();
  auto header = std::make_shared<TFieldListSource>();
  header->Set(QStringLiteral("ReportTitle"), document.Title);
  header->Set(QStringLiteral("SizingDate"), DateValue(context.Output.RunDateTime));
  header->Set(QStringLiteral("Report Date"), DateValue(TClock::Now()));
  header->Set(QStringLiteral("Directory"), start ? Q(start->Name()) : QString());
  document.Header = header;
  return document;
}

}  // namespace

// Each directory is compared with the start, not with its parent. If B differs from the start and
// its child C has the same entries as B, both are printed; if C equals the start again, C is left
// out although its parent is listed. The start itself is kept as the reference.
std::vector<const TSizingNode*> CollectPermissionReportNodes(const TSizingTree& tree,
                                                             const TPermissionReportOptions& options) {
  std::vector<const TSizingNode*> nodes = CollectTreeReportNodes(tree, options.Tree);
  if (!options.OnlyDifferences || nodes.empty()) return nodes;
  const TFileAccessStats& start = nodes.front()->Data().Permissions;
  std::vector<const TSizingNode*> differing{nodes.front()};
  for (size_t i = 1; i < nodes.size(); ++i)
    if (!SamePermissions(nodes[i]->Data().Permissions, start)) differing.push_back(nodes[i]);
  return differing;
}

std::string PermissionDirectoryLine(const TSizingNode& node, bool fullNames) {
  const TDirInfo& d = node.Data();
  const std::string full = node.Name();
  std::string name = full;
  if (!fullNames) {
    const std::string trimmed = RemoveTrailingSeparator(full);
    // The file-system root keeps its name; it has no last component.
    name = trimmed == "/" ? trimmed : LastPathComponent(trimmed);
    // Falls back to the full name when no last component is found, so the line still names its
    // directory.
    if (name.empty()) name = full;
  }
  // The level must not be negative, as the cast would turn it into an enormous count. A node shown
  // as "projects" at level 2 with owner ann gives two blanks, the name, fifteen blanks and "Owner(
  // ann )".
  return std::string(static_cast<size_t>(node.Level()), ' ') + name + std::string(15, ' ') + "Owner( " + d.Owner + " )";
}

std::optional<TReportDocument> BuildNtfsPermissionsReport(const TReportContext& context,
                                                          const TPermissionReportOptions& options) {
  TReportDocument document = NewPermissionDocument(TReportKind::NtfsPermissions, context, options);
  auto rows = std::make_shared<TPermissionRows>(false, options.Tree.FullNames);
  for (const TSizingNode* node : CollectPermissionReportNodes(context.Tree, options)) {
    rows->AddDirectory(*node);
    if (!options.ShowFiles) continue;
    const std::string directory = ExistingDirectoryOf(*node);
    // With no directory to read, the node keeps the rows already added and just has no files under
    // it.
    if (directory.empty()) continue;
    std::optional<std::vector<TFilePermissions>> files = ListFilePermissions(directory, options.BeforeFile);
    // A stop gives up the whole report, including the rows gathered so far, rather than printing a
    // list that looks complete.
    if (!files) return std::nullopt;
    rows->AddFiles(*node, std::move(*files));
  }
  document.Details = rows;
  return document;
}

TReportDocument BuildNovellRightsReport(const TReportContext& context, const TPermissionReportOptions& options) {
  TReportDocument document = NewPermissionDocument(TReportKind::NovellRights, context, options);
  auto rows = std::make_shared<TPermissionRows>(true, options.Tree.FullNames);
  // The difference test compares NTFS entries, which this report does not print, so it is switched
  // off in a copy of the options. Otherwise directories could vanish for reasons the reader cannot
  // see.
  TPermissionReportOptions treeOnly = options;
  treeOnly.OnlyDifferences = false;
  for (const TSizingNode* node : CollectPermissionReportNodes(context.Tree, treeOnly)) rows->AddDirectory(*node);
  document.Details = rows;
  return document;
}

}  // namespace orvalis
