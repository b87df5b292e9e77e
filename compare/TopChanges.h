// The directories that grew and shrank most between two Sizings, for unattended reports: an
// aligned text table for a terminal or a mail, or CSV for a spreadsheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compare/DiffStatus.h"
#include "compare/DiffTree.h"
#include "engine/InputEnums.h"

namespace orvalis {

class TKzAppConfig;

// Which rows count: the percentage threshold when it is on (new and removed directories only
// when the preferences include them) and the byte threshold on the size difference.
struct TChangeThresholds {
  bool UsePercent = false;
  int32_t Percent = 0;
  bool IncludeNewAndRemoved = false;
  int64_t Bytes = 0;
  static TChangeThresholds FromConfig(const TKzAppConfig& config);
  bool Pass(const TDirDiffInfo& row, TTreeCompareField field) const;
};

struct TTopChanges {
  std::vector<const TDirDiffInfo*> Grew;    // largest increase first
  std::vector<const TDirDiffInfo*> Shrank;  // largest decrease first
};

// The count rows of each kind by their size difference; rows not recorded on a side take no
// part. New directories count as grown, removed ones as shrunk.
TTopChanges TopChanges(const TDiffTree& tree, size_t count, const TChangeThresholds& thresholds);

// Heads: the two Sizings; then both lists with the directory, old and new size, the difference
// in the unit and the percentage; new and removed directories marked.
std::string TopChangesText(const TTopChanges& top, const std::string& olderLabel, const std::string& newerLabel,
                           TSizeUnit unit);
// One line per row: Change (grew/shrank), Status, Directory, Old, New, Difference (bytes) and
// Percent; fields quoted where needed.
std::string TopChangesCsv(const TTopChanges& top);

// A CSV field: quoted, its quotes doubled, when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);

}  // namespace orvalis
