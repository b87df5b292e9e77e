#include "sizing/TreeSortOrder.h"

#include <cmath>

#include "engine/InputObject.h"
#include "engine/PathRoutines.h"
#include "engine/SizingNode.h"
#include "engine/TextCase.h"

namespace orvalis {
namespace {

// Called with 0 as second argument, it folds the arbitrary int of std::string::compare to -1, 0 or
// +1.
template <typename T>
int Sign(T a, T b) {
  return a > b ? 1 : (a < b ? -1 : 0);
}

// 10.2 and 10.4 both round to 10, so they tie and the next sorted column decides.
int CompareRounded(double a, double b) { return Sign(std::nearbyint(a), std::nearbyint(b)); }

int CompareColumn(TTreeColumn column, const TSizingNode& x, const TSizingNode& y, const TInputObject& input) {
  const TDirInfo& a = x.Data();
  const TDirInfo& b = y.Data();
  switch (column) {
    case TTreeColumn::DirName:
      // Compares the text the cell shows, so the order follows ShowFullDirName.
      return Sign(UpperCase(DirNameCellText(x, input)).compare(UpperCase(DirNameCellText(y, input))), 0);
    case TTreeColumn::DirOwner: return Sign(UpperCase(a.Owner).compare(UpperCase(b.Owner)), 0);
    case TTreeColumn::DirSize: return CompareRounded(a.DirSize, b.DirSize);
    case TTreeColumn::DirFiles: return CompareRounded(a.DirFiles, b.DirFiles);
    case TTreeColumn::DirActSize: return CompareRounded(a.ActDirSize, b.ActDirSize);
    // Wasted space has no field of its own; it is the actual size less the plain size, on both
    // sides.
    case TTreeColumn::DirWastedSpace: return CompareRounded(a.ActDirSize - a.DirSize, b.ActDirSize - b.DirSize);
    case TTreeColumn::DirDirectories: return CompareRounded(a.DirCount, b.DirCount);
    case TTreeColumn::DirPercentofParent: return CompareRounded(a.PercentOfParent, b.PercentOfParent);
    case TTreeColumn::DirCompSize: return CompareRounded(a.CompDirSize, b.CompDirSize);
    case TTreeColumn::DirLastCrtDate: return Sign(a.LastCrtDate, b.LastCrtDate);
    case TTreeColumn::DirLastModDate: return Sign(a.LastModDate, b.LastModDate);
    case TTreeColumn::DirLastAccDate: return Sign(a.LastAccDate, b.LastAccDate);
    case TTreeColumn::DirLastCrtSize: return CompareRounded(a.DirCrtActSize, b.DirCrtActSize);
    case TTreeColumn::DirLastCrtFiles: return CompareRounded(a.DirCrtActFiles, b.DirCrtActFiles);
    case TTreeColumn::DirLastModSize: return CompareRounded(a.DirModActSize, b.DirModActSize);
    case TTreeColumn::DirLastModFiles: return CompareRounded(a.DirModActFiles, b.DirModActFiles);
    case TTreeColumn::DirLastAccSize: return CompareRounded(a.DirAccActSize, b.DirAccActSize);
    case TTreeColumn::DirLastAccFiles: return CompareRounded(a.DirAccActFiles, b.DirAccActFiles);
  }
  return 0;
}

}  // namespace

std::string DirNameCellText(const TSizingNode& node, const TInputObject& input) {
  std::string name = node.Name();
  if (node.Data().IsRoot() || input.ShowFullDirName) return name;
  // The file system's root has no last component (only the blank for its separator): it is
  // shown as itself.
  std::string last = LastPathComponent(name);
  return last.find_first_not_of(' ') == std::string::npos ? name : last;
}

int TTreeSortOrder::Compare(const TSizingNode& a, const TSizingNode& b, const TInputObject& input) const {
  for (const TSortColumn& sorted : Columns) {
    const int result = CompareColumn(sorted.Column, a, b, input);
    // Sizes 100 and 300 compare as -1; Up turns that into +1, which puts 300 first.
    if (result != 0) return sorted.Mark == TSortMark::Up ? -result : result;
  }
  return 0;
}

bool TTreeSortOrder::FirstColumnIsText() const {
  return !Columns.empty() &&
         (Columns.front().Column == TTreeColumn::DirName || Columns.front().Column == TTreeColumn::DirOwner);
}

std::string TTreeSortOrder::TextKey(const TSizingNode& node, const TInputObject& input) const {
  return UpperCase(Columns.front().Column == TTreeColumn::DirName ? DirNameCellText(node, input) : node.Data().Owner);
}

int TTreeSortOrder::CompareTextKeys(const std::string& a, const std::string& b) const {
  const int result = Sign(a.compare(b), 0);
  return Columns.front().Mark == TSortMark::Up ? -result : result;
}

int TTreeSortOrder::CompareAfterFirst(const TSizingNode& a, const TSizingNode& b, const TInputObject& input) const {
  for (size_t i = 1; i < Columns.size(); ++i) {
    const int result = CompareColumn(Columns[i].Column, a, b, input);
    if (result != 0) return Columns[i].Mark == TSortMark::Up ? -result : result;
  }
  return 0;
}

void TTreeSortOrder::KeepFirstColumnOnly() {
  // The size test keeps begin() + 1 from passing the end of an empty list.
  if (Columns.size() > 1) Columns.erase(Columns.begin() + 1, Columns.end());
}

}  // namespace orvalis
