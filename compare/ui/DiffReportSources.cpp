/*
 * Answers a report engine's requests for a value by row number and field name, for the directory
 * tree and for the category list. Both sources hold pointers to the comparison's rows, not copies,
 * so those rows must stay in place while a report runs. Sizes are converted to the unit given at
 * construction, and the status is derived from the compare field given there. A row out of range
 * or an unknown field name yields an invalid QVariant and not an error.
 */
#include "compare/ui/DiffReportSources.h"

#include "compare/DiffNode.h"
#include "engine/DisplayUnits.h"
#include "engine/PathRoutines.h"
#include "engine/VisibleText.h"

namespace orvalis {
namespace {

// The whole name must match, but its case does not matter: dirname finds DirName.
bool Is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

}  // namespace

QString StatusText(TDiffStatus status) {
  switch (status) {
    case TDiffStatus::NoChange: return QStringLiteral("No change");
    case TDiffStatus::Increase: return QStringLiteral("Increase");
    case TDiffStatus::Decrease: return QStringLiteral("Decrease");
    case TDiffStatus::NewDirectory: return QStringLiteral("New");
    case TDiffStatus::RemovedDirectory: return QStringLiteral("Removed");
    case TDiffStatus::NotRecorded: return QStringLiteral("Not recorded");
  }
  // Only a value outside the enumeration gets here, and it prints as an empty text.
  return {};
}

QVariant TDiffTreeReportRows::Value(int row, const QString& field) const {
  if (row < 0 || row >= RowCount()) return {};
  const TDiffNode& node = *Rows[static_cast<size_t>(row)];
  const TDirDiffInfo& r = node.Data();
  // Only byte amounts go through this conversion; the file and subdirectory counts below are
  // returned unconverted.
  const auto size = [this](double bytes) { return QVariant(ToDisplayUnit(bytes, Unit)); };
  if (Is(field, "DirName"))
    return QString(node.Depth(), QLatin1Char(' ')) + QString::fromStdString(VisibleLastComponent(r.DirName));
  // Depends on the compare field, so the same row may print as an increase for one field and as no
  // change for another.
  if (Is(field, "Status")) return StatusText(RowStatus(r, Field));
  if (Is(field, "Percentage Difference")) return static_cast<double>(r.PercentDiff);
  if (Is(field, "DiffSize")) return size(r.DiffSize);
  if (Is(field, "DiffCompSize")) return size(r.DiffCompSize);
  if (Is(field, "DiffActSize")) return size(r.DiffActSize);
  if (Is(field, "OldSize")) return size(r.OldSize);
  if (Is(field, "NewSize")) return size(r.NewSize);
  if (Is(field, "DiffFiles")) return r.DiffFiles;
  if (Is(field, "DiffSubDir")) return r.DiffSubDir;
  if (Is(field, "OldFiles")) return r.OldFiles;
  if (Is(field, "OldSubDir")) return r.OldSubDir;
  if (Is(field, "NewFiles")) return r.NewFiles;
  if (Is(field, "NewSubDir")) return r.NewSubDir;
  return {};
}

// Works as the tree's version does, but a category has no depth to indent by and offers fewer
// fields: asking for DiffSubDir here gives an invalid value.
QVariant TDiffListReportRows::Value(int row, const QString& field) const {
  if (row < 0 || row >= RowCount()) return {};
  const TDirAnalysisDiffInfo& r = *Rows[static_cast<size_t>(row)];
  const auto size = [this](double bytes) { return QVariant(ToDisplayUnit(bytes, Unit)); };
  if (Is(field, "Catagory")) return QString::fromStdString(r.Catagory);
  if (Is(field, "Status")) return StatusText(RowStatus(r, Field));
  if (Is(field, "Percentage Difference")) return static_cast<double>(r.PercentDiff);
  if (Is(field, "DiffSize")) return size(r.DiffSize);
  if (Is(field, "OldSize")) return size(r.OldSize);
  if (Is(field, "NewSize")) return size(r.NewSize);
  if (Is(field, "DiffFiles")) return r.DiffFiles;
  if (Is(field, "OldFiles")) return r.OldFiles;
  if (Is(field, "NewFiles")) return r.NewFiles;
  return {};
}

}  // namespace orvalis
