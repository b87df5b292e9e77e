// The figures of the chart over several Sizings: what can be charted (a directory's eleven
// values, or a category's size and files, for twelve statistics), the gathering of one point
// per chosen Sizing from the stored Sizings, the chart's titles and its value axis.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "database/StoredSizing.h"
#include "engine/DateTime.h"
#include "engine/InputEnums.h"

namespace orvalis {

class TDbConnection;

// One Sizing chosen for the chart, oldest first in the chosen list.
struct TChartSizing {
  std::string Database;
  int32_t SizingKey = 0;
  TDateTime SizingDate = 0;
  std::string SizingDesc;
};

// What the navigator offers under "Analysis", by kind 0 to 11.
struct TMultiChartKindInfo {
  TStoredCategoryKind Kind;
  std::string_view Group;      // "Date" or "Time" for the entries under them, else empty
  std::string_view Entry;      // the navigator entry ("Create " under "Time" ends in a blank)
  std::string_view ListTitle;  // the select window's list title
  std::string_view TitlePart;  // the chart title's part for the kind
};
inline constexpr int kMultiChartKindCount = 12;
const std::array<TMultiChartKindInfo, kMultiChartKindCount>& MultiChartKinds();
const TMultiChartKindInfo& MultiChartKindOf(TStoredCategoryKind kind);

enum class TMultiChartMode { Tree, Analysis };

// A chartable value: its field in the grid and reports, its text in the "Chart Value:" box and
// its name in the chart title.
struct TMultiChartValue {
  std::string_view Field;
  std::string_view Choice;
  std::string_view TitleName;
};
const std::vector<TMultiChartValue>& MultiChartValues(TMultiChartMode mode);

// One point: a chosen Sizing's date and the values of the mode, in MultiChartValues order.
// A Sizing without the directory or category has every value 0 and Missing set.
struct TMultiChartPoint {
  TDateTime Date = 0;
  std::vector<double> Values;
  bool Missing = false;
  std::string Description;
};

struct TMultiChartFigures {
  std::vector<TMultiChartPoint> Points;  // one per chosen Sizing, in the chosen order
  std::vector<std::string> Problems;     // what a database refused, one line per Sizing
};

// Opens a database by name for the next queries; nullptr when it cannot be opened (the opener
// has said why).
using TOpenChartDatabase = std::function<TDbConnection*(const std::string& database)>;

// The directory of that exact path (letters in the same case) and digest in every chosen Sizing.
TMultiChartFigures GatherDirectoryFigures(const std::vector<TChartSizing>& sizings, const TOpenChartDatabase& open,
                                          const std::string& directory, const std::string& nameHash);
// The category of the statistic in every chosen Sizing; the category travels as a bound value.
TMultiChartFigures GatherCategoryFigures(const std::vector<TChartSizing>& sizings, const TOpenChartDatabase& open,
                                         TStoredCategoryKind kind, const std::string& category);

// The value axis: manual from Min to Max when the plotted values differ, else automatic.
struct TMultiChartAxis {
  bool Manual = false;
  double Min = 0;
  double Max = 0;
};
// Max = largest x (1 + maxMod / 100), Min = smallest x (1 - minMod / 100) for values of 0 and
// more; negative values are moved away from the points alike. Swapped when the minimum comes
// out above the maximum.
TMultiChartAxis MultiChartAxis(const std::vector<double>& values, int maxMod, int minMod);

// The chart title's lines.
std::vector<std::string> MultiChartTitle(const std::string& product, TMultiChartMode mode, TStoredCategoryKind kind,
                                         size_t valueIndex, const std::string& directory, const std::string& category);

// The dates under the points, in ISO 8601 ("2026-10-02"); where two points share a day both
// get their time as well ("2026-10-02 14:30"), and the seconds where that still is not enough.
std::vector<std::string> MultiChartDateLabels(const std::vector<TDateTime>& dates);

// Whether a value of the mode is a size (converted to the user's unit) rather than a count.
bool IsSizeValue(TMultiChartMode mode, size_t valueIndex);
// The value axis' title: the value's name and, for sizes, the unit ("Size (MB)").
std::string MultiChartValueAxisTitle(TMultiChartMode mode, size_t valueIndex, TSizeUnit unit);

}  // namespace orvalis
