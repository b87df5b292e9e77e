/*
 * Turns treemap tiles, values and layouts into the texts shown to the user, with paths and tile
 * names feeding the longer descriptions and the header. The first rectangle of a layout stands for
 * the whole directory drawn, so shares and totals are taken from it. No state is kept here, but
 * the functions read tree nodes through the tiles, so those nodes must still exist when they are
 * called.
 */
#include "analysis/ui/TreemapText.h"

#include <cmath>

#include "engine/NumberFormat.h"
#include "engine/OutputObject.h"
#include "engine/PathRoutines.h"
#include "engine/SizingNode.h"

namespace orvalis {
namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString ValueName(TTreemapValue value) { return Q(kTreemapValueNames[static_cast<size_t>(value)]); }

QString Count(double value) { return QString::fromStdString(FormatNumber(value, 0)).trimmed(); }

QString Counted(double value, const char* one, const char* many) {
  return Count(value) + QLatin1Char(' ') + QLatin1String(value == 1 ? one : many);
}

}  // namespace

QString TreemapNodePath(const TSizingNode& node) {
  const std::string disk = node.DiskPath();
  return disk.empty() ? QString::fromStdString(node.Name()) : QString::fromStdString(RemoveTrailingSeparator(disk));
}

// The last part of the path: "/srv/data" gives "data". A lone "/" and a root title without a slash
// stay whole, as cutting "/" would leave nothing.
QString TreemapTileName(const TTreemapRect& tile) {
  const QString path = TreemapNodePath(*tile.Node);
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  const QString name = slash < 0 || path.size() == 1 ? path : path.mid(slash + 1);
  switch (tile.Kind) {
    case TTileKind::OwnFiles: return QStringLiteral("(files in %1)").arg(name);
    case TTileKind::SmallDirectories: return QStringLiteral("(%1 small directories)").arg(tile.Count);
    default: return name;
  }
}

// Every value but Files is taken as bytes: 1023 stays in Bytes, 1536 is divided once to 1.5 and
// gets KB. The loop stops at PB, the last unit in the table.
QString TreemapValueText(double value, TTreemapValue kind) {
  if (kind == TTreemapValue::Files) return Counted(value, "file", "files");
  static const char* const units[] = {"Bytes", "KB", "MB", "GB", "TB", "PB"};
  int unit = 0;
  double shown = value;
  while (shown >= 1024 && unit < 5) {
    shown /= 1024;
    ++unit;
  }
  if (unit == 0) return Count(value) + QStringLiteral(" Bytes");
  return QString::fromStdString(FormatNumber(shown, 0, shown < 100 ? 1 : 0)).trimmed() + QLatin1Char(' ') +
         QLatin1String(units[unit]);
}

QString TreemapTileDescription(const TTreemapRect& tile, const TTreemapLayout& layout) {
  const TDirInfo& dir = tile.Node->Data();
  const QString path = TreemapNodePath(*tile.Node);
  QString what;
  switch (tile.Kind) {
    case TTileKind::Directory: what = path; break;
    case TTileKind::OwnFiles: what = QStringLiteral("The files in %1").arg(path); break;
    case TTileKind::SmallDirectories:
      // The path is filled in last, so a "%1" inside a directory name is not taken for a place to
      // fill.
      what = QStringLiteral("%1 directories in %2, each too small to draw").arg(tile.Count).arg(path);
      break;
  }
  const double total = layout.Rects.empty() ? 0 : layout.Rects.front().Value;
  QString value = ValueName(layout.Value) + QStringLiteral(": ") + TreemapValueText(tile.Value, layout.Value);
  // A total of zero gets no share, which avoids the division; 25 of 200 gives 12.5.
  if (total > 0)
    value += QStringLiteral("  (%1 % of %2)")
                 .arg(QString::fromStdString(FormatNumber(tile.Value * 100 / total, 0, 1)).trimmed(),
                      TreemapTileName(layout.Rects.front()));
  QString files;
  if (tile.Kind == TTileKind::Directory)
    files = Counted(dir.DirFiles, "file", "files") + QStringLiteral(", ") +
            Counted(static_cast<double>(tile.Node->ChildCount()), "sub-directory", "sub-directories");
  else if (tile.Kind == TTileKind::OwnFiles)
    files = Counted(dir.CurrDirFiles, "file", "files");
  return files.isEmpty() ? what + QLatin1Char('\n') + value
                         : what + QLatin1Char('\n') + value + QLatin1Char('\n') + files;
}

QString TreemapHeader(const TTreemapLayout& layout) {
  const double total = layout.Rects.empty() ? 0 : layout.Rects.front().Value;
  return TreemapNodePath(*layout.Root) + QStringLiteral("   ") + ValueName(layout.Value) + QStringLiteral(": ") +
         TreemapValueText(total, layout.Value);
}

// The function returned here reads nodes while a picture is being built, so the tree must stay
// unchanged until then.
TTreemapKinds TreemapKinds(const TOutputObject& output) {
  if (output.DirKinds.Names().empty()) return {};
  return {[](const TSizingNode& node) { return node.Data().LargestKind; }, output.DirKinds.Names()};
}

}  // namespace orvalis
