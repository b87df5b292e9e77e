// What each analysis view shows, read from the statistics of the current Sizing: the rows of the
// lists and the points of the bar and hour charts. The pies' slices come from PieGrouping.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "analysis/AnalysisMembers.h"
#include "analysis/AnalysisTable.h"

namespace orvalis {

class TKeyedStats;
class TOutputObject;

// Whether the view of the statistic has anything to show. The attribute views are guarded by
// the size categories; the time list always has its 25 rows.
bool StatisticHasEntries(const TOutputObject& output, TAnalysisStat stat);

// The rows of the statistic's list in the statistic's order; only the columns when it has no
// entries, so that an emptied statistic empties its list.
TAnalysisTable BuildAnalysisTable(const TOutputObject& output, TAnalysisStat stat);

// The keyed statistic of a category, type, extension or owner view; nullptr for the others.
const TKeyedStats* KeyedStatistic(const TOutputObject& output, TAnalysisStat stat);
// A statistic's key as the views and reports show it: names visible (see VisibleText), and the
// empty extension key as "(without extension)" rather than a blank row.
std::string ShownKey(const std::string& key, TAnalysisStat stat);

struct TChartPoint {
  std::string Label;
  double Value = 0;
  TRgb Color = 0;
};

// The bars of a bar view: one per entry in the statistic's order (the attribute bars in the
// list's order with their fixed colours).
std::vector<TChartPoint> BarPoints(const TOutputObject& output, TAnalysisStat stat, TChartValue value);

enum class TDateType : uint8_t { Create, Modify, Access };
inline constexpr std::array<TDateType, 3> kDateTypes{TDateType::Create, TDateType::Modify, TDateType::Access};
// The 25 hour points of one date type, coloured navy, green or red.
std::vector<TChartPoint> HourPoints(const TOutputObject& output, TDateType type, TChartValue value);

// The attribute list's row order as positions in the attribute statistic.
const std::array<size_t, 9>& AttributeRowOrder();

}  // namespace orvalis
