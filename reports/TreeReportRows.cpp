/*
 * Turns a sizing tree into the flat list of nodes a report prints, and answers a cell by row and
 * field name. Collecting walks the tree in pre-order from the start node and passes over subtrees
 * that are too deep or collapsed. The row source then keeps that list and reads each value from
 * the node when it is asked for. Field names go through a case-insensitive lookup first, and an
 * unknown one yields an empty value.
 */
#include "reports/TreeReportRows.h"

#include <optional>
#include <string_view>
#include <unordered_map>

#include "engine/DisplayUnits.h"
#include "engine/PathRoutines.h"
#include "engine/VisibleText.h"
#include "reports/AnalysisRows.h"

namespace orvalis {
namespace {

// Index counts within the parent's children, or within the top-level nodes where there is no
// parent, so the two cases look in different places.
const TSizingNode* NextSibling(const TSizingTree& tree, const TSizingNode& node) {
  const size_t next = node.Index() + 1;
  if (const TSizingNode* parent = node.Parent()) return next < parent->ChildCount() ? &parent->Child(next) : nullptr;
  return next < tree.TopLevelCount() ? &tree.TopLevel(next) : nullptr;
}

// Pre-order successor; with skipChildren the node's own subtree is passed over.
const TSizingNode* Advance(const TSizingTree& tree, const TSizingNode& node, bool skipChildren) {
  if (!skipChildren && node.ChildCount() > 0) return &node.Child(0);
  // The climb begins at the node itself and ends at the first ancestor with a later sibling. With
  // A holding B and C, followed by D, the successor of C is found one step up: D.
  for (const TSizingNode* n = &node; n; n = n->Parent())
    if (const TSizingNode* sibling = NextSibling(tree, *n)) return sibling;
  return nullptr;
}

// Only the ancestors count, not the node's own state, and they are checked up to the top level,
// past the report's start node. Without an IsExpanded callback only top-level nodes are visible.
bool IsVisible(const TSizingNode& node, const TTreeReportOptions& options) {
  for (const TSizingNode* p = node.Parent(); p; p = p->Parent())
    if (!options.IsExpanded || !options.IsExpanded(*p)) return false;
  return true;
}

// A new entry needs a key in FieldsByName, or its name stays unknown, and a case in Value, or its
// cells stay empty.
enum class TField {
  DirName,
  DirSize,
  DirFiles,
  DirCount,
  DirCompSize,
  DirActSize,
  DirWastedSpace,
  DirOwner,
  PercentofParent,
  CurrDirSize,
  CurrFiles,
  CurrCompSize,
  CurrActSize,
  CurrDirCount,
  DirLevel,
  CreateDate,
  ModifyDate,
  AccessDate,
  CreateActivitySize,
  ModifyActivitySize,
  AccessActivitySize,
  CreateActivityFiles,
  ModifyActivityFiles,
  AccessActivityFiles
};

// Upper-case names, looked up without making a string per cell.
const std::unordered_map<std::string_view, TField>& FieldsByName() {
  // Built on the first call and kept. The keys view string literals, which live as long as the
  // program.
  static const std::unordered_map<std::string_view, TField> fields{
      {"DIRNAME", TField::DirName},
      {"DIRSIZE", TField::DirSize},
      {"DIRFILES", TField::DirFiles},
      {"DIRCOUNT", TField::DirCount},
      {"DIRCOMPSIZE", TField::DirCompSize},
      {"DIRACTSIZE", TField::DirActSize},
      {"DIRWASTEDSPACE", TField::DirWastedSpace},
      {"DIROWNER", TField::DirOwner},
      {"PERCENTOFPARENT", TField::PercentofParent},
      {"CURRDIRSIZE", TField::CurrDirSize},
      {"CURRFILES", TField::CurrFiles},
      {"CURRCOMPSIZE", TField::CurrCompSize},
      {"CURRACTSIZE", TField::CurrActSize},
      {"CURRDIRCOUNT", TField::CurrDirCount},
      {"DIRLEVEL", TField::DirLevel},
      {"CREATEDATE", TField::CreateDate},
      {"MODIFYDATE", TField::ModifyDate},
      {"ACCESSDATE", TField::AccessDate},
      {"CREATEACTIVITYSIZE", TField::CreateActivitySize},
      {"MODIFYACTIVITYSIZE", TField::ModifyActivitySize},
      {"ACCESSACTIVITYSIZE", TField::AccessActivitySize},
      {"CREATEACTIVITYFILES", TField::CreateActivityFiles},
      {"MODIFYACTIVITYFILES", TField::ModifyActivityFiles},
      {"ACCESSACTIVITYFILES", TField::AccessActivityFiles},
  };
  return fields;
}

std::optional<TField> FieldNamed(const QString& field) {
  // The longest known name has 19 characters, so a field too long for this buffer cannot match; a
  // longer key in the table may need a larger one.
  char upper[32];
  if (field.size() > static_cast<qsizetype>(sizeof upper)) return std::nullopt;
  for (qsizetype i = 0; i < field.size(); ++i) {
    const char16_t c = field[i].unicode();
    // Checked before narrowing to char, which would otherwise turn U+0144 into 0x44, a plain D,
    // and could match a wrong field.
    if (c > 0x7F) return std::nullopt;
    upper[i] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  const auto found = FieldsByName().find(std::string_view(upper, static_cast<size_t>(field.size())));
  if (found == FieldsByName().end()) return std::nullopt;
  return found->second;
}

}  // namespace

std::vector<const TSizingNode*> CollectTreeReportNodes(const TSizingTree& tree, const TTreeReportOptions& options) {
  std::vector<const TSizingNode*> nodes;
  const TSizingNode* start = options.Start ? options.Start : tree.First();
  if (!start) return nodes;
  const int level = start->Level();
  const auto withinDepth = [&](const TSizingNode& n) {
    // MaxDepth counts from the start node: a start on level 2 with MaxDepth 1 lets through levels
    // up to 3.
    return options.MaxDepth < 0 || n.Level() <= level + options.MaxDepth;
  };
  const auto qualifies = [&](const TSizingNode& n) {
    return withinDepth(n) && (options.VisibleOnly ? IsVisible(n, options) : n.Level() >= level);
  };
  const TSizingNode* current = start;
  while (current) {
    // Back on the start's level or above, the walk has left its subtree. The start itself is
    // exempt, being on that level, and is listed without being tested.
    if (current != start && current->Level() <= level) break;
    nodes.push_back(current);
    // The skipping below stops at the start's level even for a node that does not qualify, so that
    // the check above can end the walk.
    const TSizingNode* next = Advance(tree, *current, false);
    // A node that does not qualify hides its subtree too: it is too deep, or collapsed away.
    while (next && !qualifies(*next) && next->Level() > level) next = Advance(tree, *next, true);
    current = next;
  }
  return nodes;
}

// Holds bare node pointers and a reference to the input, so the tree's nodes and the input object
// must outlive the rows.
TTreeReportRows::TTreeReportRows(std::vector<const TSizingNode*> nodes, const TInputObject& input, bool fullNames)
    : Nodes(std::move(nodes)), Input(input), FullNames(fullNames) {}

QVariant TTreeReportRows::Value(int row, const QString& field) const {
  if (row < 0 || row >= RowCount()) return {};
  const std::optional<TField> found = FieldNamed(field);
  if (!found) return {};
  const TSizingNode& node = *Nodes[static_cast<size_t>(row)];
  const TDirInfo& d = node.Data();
  // The unit is read from the input at each call, so cells follow a later change of it.
  const auto unit = [&](double bytes) { return ToDisplayUnit(bytes, Input.ShowSizeIn); };
  switch (*found) {
    case TField::DirName: {
      const std::string full = node.Name();
      // A name that leaves no last component is shown in full instead, by the fallback below.
      const std::string name = FullNames ? full : LastPathComponent(RemoveTrailingSeparator(full));
      // One space per level shows the depth, for full names as well: level 3 is indented by three
      // spaces.
      return QString(node.Level(), u' ') + QString::fromStdString(VisibleText(name.empty() ? full : name));
    }
    case TField::DirSize: return unit(d.DirSize);
    case TField::DirFiles: return d.DirFiles;
    case TField::DirCount: return d.DirCount;
    case TField::DirCompSize: return unit(d.CompDirSize);
    case TField::DirActSize: return unit(d.ActDirSize);
    // The difference is taken in bytes and converted once: 8192 allocated for 5000 gives 3192
    // before conversion.
    case TField::DirWastedSpace: return unit(d.ActDirSize - d.DirSize);
    case TField::DirOwner: return QString::fromStdString(d.Owner);
    case TField::PercentofParent: return d.PercentOfParent;
    case TField::CurrDirSize: return unit(d.CurrDirSize);
    case TField::CurrFiles: return d.CurrDirFiles;
    case TField::CurrCompSize: return unit(d.CurrCompDirSize);
    case TField::CurrActSize: return unit(d.CurrActDirSize);
    case TField::CurrDirCount: return d.CurrDirCount;
    case TField::DirLevel: return node.Level();
    case TField::CreateDate: return DateValue(d.LastCrtDate);
    case TField::ModifyDate: return DateValue(d.LastModDate);
    case TField::AccessDate: return DateValue(d.LastAccDate);
    case TField::CreateActivitySize: return unit(d.DirCrtActSize);
    case TField::ModifyActivitySize: return unit(d.DirModActSize);
    case TField::AccessActivitySize: return unit(d.DirAccActSize);
    case TField::CreateActivityFiles: return d.DirCrtActFiles;
    case TField::ModifyActivityFiles: return d.DirModActFiles;
    case TField::AccessActivityFiles: return d.DirAccActFiles;
  }
  return {};
}

}  // namespace orvalis
