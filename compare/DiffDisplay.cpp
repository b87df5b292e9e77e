/*
 * Turns the rows of a comparison into what a tree or list view shows: cell text, highlight style
 * and sort order. The functions keep no state; unit, name form, sort keys and configuration come
 * in with each call. Tree figures pass through TreeValue for both display and sorting, so a column
 * reads the same field in both. Cell texts are for display only, while the comparisons work on the
 * raw row values.
 */
#include "compare/DiffDisplay.h"

#include <cmath>

#include "engine/DisplayUnits.h"
#include "engine/ListRoutines.h"
#include "engine/NumberFormat.h"
#include "engine/PathRoutines.h"
#include "engine/VisibleText.h"
#include "shell/KzAppConfig.h"

namespace orvalis {
namespace {

// Changes only a to z, whatever the locale, so the bytes of non-ASCII characters pass through
// untouched.
std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

int Sign(double difference) { return difference < 0 ? -1 : difference > 0 ? 1 : 0; }

bool IsCount(TDiffTreeColumn column) {
  return column == TDiffTreeColumn::Files || column == TDiffTreeColumn::SubDirectories;
}

// Falls back to the full path when the last component is empty, so a row is not left without a
// name. Sorting uses this same text.
std::string DirectoryText(const TDirDiffInfo& row, bool fullNames) {
  if (fullNames) return row.DirName;
  std::string name = LastPathComponent(row.DirName);
  return name.empty() ? row.DirName : name;
}

}  // namespace

bool IsSizeColumn(TDiffTreeColumn column) {
  return column == TDiffTreeColumn::Size || column == TDiffTreeColumn::CompressedSize ||
         column == TDiffTreeColumn::ActualSize;
}

bool IsSizeColumn(TDiffListColumn column) {
  return column == TDiffListColumn::DiffSize || column == TDiffListColumn::OrigSize ||
         column == TDiffListColumn::NewSize;
}

std::string WithUnit(std::string_view caption, bool size, TSizeUnit unit) {
  std::string text(caption);
  if (size) text += " (" + std::string(SizeUnitName(unit)) + ")";
  return text;
}

// The trailing space is part of the cell text; the side-by-side form trims it off before joining
// the figures.
std::string DiffSizeText(double bytes, TSizeUnit unit) { return FormatNumber(ToDisplayUnit(bytes, unit), 15) + " "; }
std::string DiffCountText(double count) { return FormatNumber(count, 15) + " "; }
std::string PercentText(int32_t percent) { return std::to_string(percent) + " "; }

// The column's distance from Size is the index, so the enumerators from Size onward must keep the
// order of these arrays: size, files, subdirectories, compressed, actual. Directory, PercentDiff
// and anything else outside those five give 0.
double TreeValue(const TDirDiffInfo& r, TDiffTreeColumn column, TDiffValues values) {
  const double diff[] = {r.DiffSize, r.DiffFiles, r.DiffSubDir, r.DiffCompSize, r.DiffActSize};
  const double old[] = {r.OldSize, r.OldFiles, r.OldSubDir, r.OldCompSize, r.OldActSize};
  const double now[] = {r.NewSize, r.NewFiles, r.NewSubDir, r.NewCompSize, r.NewActSize};
  const int at = static_cast<int>(column) - static_cast<int>(TDiffTreeColumn::Size);
  if (at < 0 || at > 4) return 0;
  const double* chosen = values == TDiffValues::Old   ? old
                         : values == TDiffValues::New ? now
                                                      : diff;  // side by side sorts by the difference
  return chosen[at];
}

std::string TreeCellText(const TDirDiffInfo& row, TDiffTreeColumn column, TDiffValues values, TSizeUnit unit,
                         bool fullNames) {
  if (column == TDiffTreeColumn::Directory) {
    const std::string name = DirectoryText(row, fullNames);
    // An unchanged name means the whole path is to be shown; otherwise the full path is handed
    // over and the shortening happens there.
    return name == row.DirName ? VisibleText(name) : VisibleLastComponent(row.DirName);
  }
  if (row.NotRecorded) {
    // Only the side that recorded the directory has figures.
    if (column == TDiffTreeColumn::PercentDiff) return "not recorded ";
    if (values == TDiffValues::Diff || (values == TDiffValues::Old ? !row.InOld : !row.InNew)) return {};
  }
  if (column == TDiffTreeColumn::PercentDiff) return PercentText(row.PercentDiff);
  // A directory going from 10 to 12 files reads "10 | 12 | +2 ", and a new one with 12 files "- |
  // 12 | +12 ". Only growth gets a prefix here; a minus has to come from the number formatting.
  if (values == TDiffValues::SideBySide) {
    const auto text = [&](TDiffValues which) {
      const double v = TreeValue(row, column, which);
      return Trim(IsCount(column) ? DiffCountText(v) : DiffSizeText(v, unit));
    };
    const double change = TreeValue(row, column, TDiffValues::Diff);
    const std::string sign = change > 0 ? "+" : "";
    const std::string older = row.InOld ? text(TDiffValues::Old) : "-";
    const std::string newer = row.InNew ? text(TDiffValues::New) : "-";
    if (row.NotRecorded) return older + " | " + newer + " ";
    return older + " | " + newer + " | " + sign + text(TDiffValues::Diff) + " ";
  }
  const double value = TreeValue(row, column, values);
  return IsCount(column) ? DiffCountText(value) : DiffSizeText(value, unit);
}

// There is no default case, so a compiler can warn when a new column is left out; a value outside
// the enum gives an empty cell.
std::string ListCellText(const TDirAnalysisDiffInfo& row, TDiffListColumn column, TSizeUnit unit) {
  switch (column) {
    case TDiffListColumn::Catagory: return row.Catagory;
    case TDiffListColumn::PercentDiff: return PercentText(row.PercentDiff);
    case TDiffListColumn::DiffSize: return DiffSizeText(row.DiffSize, unit);
    case TDiffListColumn::DiffFiles: return DiffCountText(row.DiffFiles);
    case TDiffListColumn::OrigSize: return DiffSizeText(row.OldSize, unit);
    case TDiffListColumn::NewSize: return DiffSizeText(row.NewSize, unit);
    case TDiffListColumn::OrigFiles: return DiffCountText(row.OldFiles);
    case TDiffListColumn::NewFiles: return DiffCountText(row.NewFiles);
  }
  return {};
}

// The status picks a base style, which the percentage style may then replace. With thresholds of
// 20 percent and 4096 bytes, a row at 25 percent that changed by 5000 bytes is replaced, but one
// that changed by 3000 keeps its base. New and removed directories also need
// DiffPerDiffIncNewRemove.
TDiffStyle StyleOfRow(TDiffStatus status, int32_t percent, double sizeChange, const TKzAppConfig& c) {
  const auto styleOf = [&c](TDiffStyleKind kind) { return c.DiffStyle(kind); };
  TDiffStyle style;
  switch (status) {
    case TDiffStatus::NoChange:
    case TDiffStatus::NotRecorded: style = styleOf(TDiffStyleKind::NoDiff); break;
    case TDiffStatus::Increase: style = styleOf(TDiffStyleKind::Increase); break;
    case TDiffStatus::Decrease: style = styleOf(TDiffStyleKind::Decrease); break;
    case TDiffStatus::NewDirectory: style = styleOf(TDiffStyleKind::NewDir); break;
    case TDiffStatus::RemovedDirectory: style = styleOf(TDiffStyleKind::RemoveDir); break;
  }
  const bool oneSided = status == TDiffStatus::NewDirectory || status == TDiffStatus::RemovedDirectory;
  const bool bigEnough = std::fabs(sizeChange) >= static_cast<double>(c.DiffByteThresholdValue());
  if (c.DiffPerDiffUse && percent >= c.DiffPerDiffThreshold && bigEnough && (!oneSided || c.DiffPerDiffIncNewRemove))
    style = styleOf(TDiffStyleKind::PerDiff);
  return style;
}

// Keys are tried in order and the first that differs decides. Rows equal on all keys, or an empty
// key list, give 0, leaving their order to the caller's sort.
int CompareTreeRows(const TDirDiffInfo& a, const TDirDiffInfo& b, const std::vector<TDiffSortKey>& keys,
                    bool fullNames) {
  for (const TDiffSortKey& key : keys) {
    const auto column = static_cast<TDiffTreeColumn>(key.Column);
    int result = 0;
    if (column == TDiffTreeColumn::Directory) {
      result = UpperAscii(DirectoryText(a, fullNames)).compare(UpperAscii(DirectoryText(b, fullNames)));
      // compare may return any int; reducing it to -1, 0 or 1 keeps the negation for descending
      // order from overflowing.
      result = Sign(result);
    } else if (column == TDiffTreeColumn::PercentDiff) {
      // Subtracting as double avoids int32 overflow: 2,000,000,000 against -2,000,000,000 differs
      // by 4,000,000,000.
      result = Sign(static_cast<double>(a.PercentDiff) - b.PercentDiff);
    } else {
      // Figures sort by the difference whatever values the view shows. Each side is rounded before
      // subtracting, which keeps ties consistent: 0.4, 0.8 and 1.2 become 0, 1 and 1. Rounding the
      // differences instead would tie each neighbouring pair but not the two ends, which a sort
      // cannot handle.
      result = Sign(std::nearbyint(TreeValue(a, column, TDiffValues::Diff)) -
                    std::nearbyint(TreeValue(b, column, TDiffValues::Diff)));
    }
    if (result != 0) return key.Descending ? -result : result;
  }
  return 0;
}

int CompareListRows(const TDirAnalysisDiffInfo& a, const TDirAnalysisDiffInfo& b,
                    const std::vector<TDiffSortKey>& keys) {
  for (const TDiffSortKey& key : keys) {
    const auto column = static_cast<TDiffListColumn>(key.Column);
    int result = 0;
    if (column == TDiffListColumn::Catagory) {
      result = Sign(UpperAscii(a.Catagory).compare(UpperAscii(b.Catagory)));
    } else if (column == TDiffListColumn::PercentDiff) {
      result = Sign(static_cast<double>(a.PercentDiff) - b.PercentDiff);
    } else {
      // Category and percentage are dealt with above, so default stands for NewFiles. The return
      // type is deduced, so all these fields must share one type.
      const auto value = [column](const TDirAnalysisDiffInfo& r) {
        switch (column) {
          case TDiffListColumn::DiffSize: return r.DiffSize;
          case TDiffListColumn::DiffFiles: return r.DiffFiles;
          case TDiffListColumn::OrigSize: return r.OldSize;
          case TDiffListColumn::NewSize: return r.NewSize;
          case TDiffListColumn::OrigFiles: return r.OldFiles;
          default: return r.NewFiles;
        }
      };
      result = Sign(std::nearbyint(value(a)) - std::nearbyint(value(b)));
    }
    if (result != 0) return key.Descending ? -result : result;
  }
  return 0;
}

}  // namespace orvalis
