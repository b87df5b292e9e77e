/*
 * Turns the statistics held by a TOutputObject into table rows and chart points, changing nothing
 * in it. BuildAnalysisTable, BarPoints and HourPoints pick their source through the small
 * selectors KeyedStatistic, TopStatistic and TimeStatistic, then copy names and figures into new
 * rows or points. The attribute statistic has no selector: it is read from AttrStats by way of
 * AttributeRowOrder, which keeps the list and the bars in one order. StatisticHasEntries is the
 * guard asked before keyed or attribute data is read.
 */
#include "analysis/AnalysisData.h"

#include "engine/NumberFormat.h"
#include "engine/OutputObject.h"
#include "engine/VisibleText.h"
#include "shell/DateTimeFormat.h"

namespace orvalis {
namespace {

constexpr int kListWidth = 15;
constexpr int kTimeWidth = 10;

// Leaves Text empty: a cell made here carries its figure only as a value.
TAnalysisCell Number(double value) { return {std::string(), value}; }

std::vector<TAnalysisColumn> StandardColumns() {
  return {{"Breakdown", TCellKind::Text, false},
          {"Total Files", TCellKind::Number, true, kListWidth},
          {"Total Size", TCellKind::Number, true, kListWidth}};
}

// The captions run Files then Size for create, write and access. BuildAnalysisTable fills the
// cells by walking kDateTypes in that same order, so a change to either order must be made in both
// places.
std::vector<TAnalysisColumn> TimeColumns() {
  std::vector<TAnalysisColumn> columns{{"Breakdown", TCellKind::Text, false}};
  for (const char* name : {"Create Files", "Create Size", "Write Files", "Write Size", "Access Files", "Access Size"})
    columns.push_back({name, TCellKind::Number, true, kTimeWidth});
  return columns;
}

std::vector<TAnalysisColumn> TopColumns() {
  return {{"FileName", TCellKind::Text, false},
          {"Size", TCellKind::Number, true, kListWidth},
          {"Date", TCellKind::Date, false},
          {"Path", TCellKind::Text, false}};
}

// Callers use the null result as the test for "not a top ten view", so a new top ten statistic
// needs a line here before the table builder treats it as one.
const TTop10Stats* TopStatistic(const TOutputObject& output, TAnalysisStat stat) {
  if (stat == TAnalysisStat::TopLargest) return &output.Top10FileSizeStats;
  if (stat == TAnalysisStat::TopOldest) return &output.Top10FileOldDateStats;
  return nullptr;
}

const TBaseTimeStats& TimeStatistic(const TOutputObject& output, TDateType type) {
  switch (type) {
    case TDateType::Create: return output.CreateTimeStats;
    case TDateType::Modify: return output.WriteTimeStats;
    default: return output.AccessTimeStats;
  }
}

// TChartValue::None falls to the size, as does anything other than Files.
double ValueOf(double files, double size, TChartValue value) { return value == TChartValue::Files ? files : size; }

}  // namespace

// Entry r is the position in AttrStats that row r shows: row 0 reads position 5, while rows 4 and
// 5 read positions 4 and 3. Each of the nine positions must occur exactly once, or one attribute
// would be shown twice and another dropped.
const std::array<size_t, 9>& AttributeRowOrder() {
  // Normal, Read Only, Hidden, System, Archive, Volume Id, Temporary, Compressed, Off-Line.
  static constexpr std::array<size_t, 9> order{5, 0, 1, 2, 4, 3, 6, 7, 8};
  return order;
}

// The pointer refers into output and is valid only as long as that object is.
const TKeyedStats* KeyedStatistic(const TOutputObject& output, TAnalysisStat stat) {
  switch (stat) {
    case TAnalysisStat::Size: return &output.FileCustSizeStats;
    case TAnalysisStat::CreateDate: return &output.FileCustCreateDateStats;
    case TAnalysisStat::WriteDate: return &output.FileCustWriteDateStats;
    case TAnalysisStat::AccessDate: return &output.FileCustAccessDateStats;
    case TAnalysisStat::NameSize: return &output.FileCustNameSizeStats;
    case TAnalysisStat::Type: return &output.FileTypeStats;
    case TAnalysisStat::Extension: return &output.FileExtentStats;
    case TAnalysisStat::Owner: return &output.FileOwnerStats;
    default: return nullptr;
  }
}

bool StatisticHasEntries(const TOutputObject& output, TAnalysisStat stat) {
  if (stat == TAnalysisStat::Time) return true;
  // Has to be decided before the keyed lookup below, which answers nullptr for attributes and
  // would report the view as empty.
  if (stat == TAnalysisStat::Attribute) return output.FileCustSizeStats.Count() > 0;
  if (const TTop10Stats* top = TopStatistic(output, stat)) return top->Count() > 0;
  const TKeyedStats* keyed = KeyedStatistic(output, stat);
  return keyed && keyed->Count() > 0;
}

TAnalysisTable BuildAnalysisTable(const TOutputObject& output, TAnalysisStat stat) {
  if (stat == TAnalysisStat::Time) {
    TAnalysisTable table(TimeColumns());
    for (size_t hour = 0; hour < TBaseTimeStats::kCount; ++hour) {
      // One label serves all three date types of the row, taken from the create statistics; the
      // hour index is kept beside it as the cell's number.
      TAnalysisRow row{{output.CreateTimeStats[hour].Name, static_cast<double>(hour)}};
      // Adds a files and a size cell for each type, so a row ends with 1 + 3 x 2 = 7 cells, one
      // for each of the TimeColumns.
      for (TDateType type : kDateTypes) {
        const TStatInfo& info = TimeStatistic(output, type)[hour];
        row.push_back(Number(info.TotFile));
        row.push_back(Number(info.TotSize));
      }
      table.AddRow(std::move(row));
    }
    return table;
  }
  if (const TTop10Stats* top = TopStatistic(output, stat)) {
    TAnalysisTable table(TopColumns());
    for (const TTop10Stats::TEntry& entry : top->Items()) {
      const std::string& path = entry.Info.FullPath;
      // The Path cell keeps the closing slash: for "/home/a/x.txt" the last slash is at 7 and the
      // first 8 characters, "/home/a/", are shown. A file directly under the root gives "/", and a
      // path without a slash gives an empty cell.
      const size_t slash = path.find_last_of('/');
      table.AddRow({{VisibleText(entry.Key), 0},
                    Number(entry.Info.FileSize),
                    {"  " + FormatDateTime("yyyy/mm/dd hh:mm:ss", entry.Info.FileModDate), entry.Info.FileModDate},
                    {slash == std::string::npos ? std::string() : VisibleText(path.substr(0, slash + 1)), 0}});
    }
    return table;
  }
  TAnalysisTable table(StandardColumns());
  // Also protects the dereference at the end: time and top ten views have already returned, so for
  // a statistic other than Attribute a true answer means KeyedStatistic is not null.
  if (!StatisticHasEntries(output, stat)) return table;
  if (stat == TAnalysisStat::Attribute) {
    for (size_t index : AttributeRowOrder()) {
      const TStatInfo& info = output.AttrStats[index];
      table.AddRow({{info.Name, 0}, Number(info.TotFile), Number(info.TotSize)});
    }
    return table;
  }
  for (const TKeyedStats::TEntry& entry : KeyedStatistic(output, stat)->Items())
    table.AddRow({{ShownKey(entry.Key, stat), 0}, Number(entry.Info.TotFile), Number(entry.Info.TotSize)});
  return table;
}

std::string ShownKey(const std::string& key, TAnalysisStat stat) {
  // An empty key of another statistic is not replaced; it goes through VisibleText like other
  // keys.
  if (key.empty() && stat == TAnalysisStat::Extension) return "(without extension)";
  return VisibleText(key);
}

std::vector<TChartPoint> BarPoints(const TOutputObject& output, TAnalysisStat stat, TChartValue value) {
  std::vector<TChartPoint> points;
  if (!StatisticHasEntries(output, stat)) return points;
  if (stat == TAnalysisStat::Attribute) {
    for (size_t row = 0; row < AttributeRowOrder().size(); ++row) {
      // The statistic is read through the row order but the colour by the row itself, because
      // AttributeColors is already in row order. Row 0 takes its figures from position 5 and its
      // colour from position 0.
      const TStatInfo& info = output.AttrStats[AttributeRowOrder()[row]];
      points.push_back({info.Name, ValueOf(info.TotFile, info.TotSize, value), AttributeColors()[row]});
    }
    return points;
  }
  const TKeyedStats* keyed = KeyedStatistic(output, stat);
  // Reached by the time and top ten views, which can pass the guard above although they have no
  // keyed statistic; they get no bars.
  if (!keyed) return points;
  const auto& colors = SeriesColors();
  for (size_t n = 0; n < keyed->Count(); ++n) {
    const TKeyedStats::TEntry& entry = (*keyed)[n];
    // The palette repeats when there are more entries than colours: with 14 colours, entry 14 gets
    // colour 0 again.
    points.push_back(
        {ShownKey(entry.Key, stat), ValueOf(entry.Info.TotFile, entry.Info.TotSize, value), colors[n % colors.size()]});
  }
  return points;
}

std::vector<TChartPoint> HourPoints(const TOutputObject& output, TDateType type, TChartValue value) {
  // Indexed by the value of TDateType, so the order must stay Create, Modify, Access.
  static constexpr std::array<TRgb, 3> kLineColors{0x000080, 0x008000, 0xFF0000};
  const TBaseTimeStats& stats = TimeStatistic(output, type);
  std::vector<TChartPoint> points;
  for (size_t hour = 0; hour < stats.Count(); ++hour)
    points.push_back({stats[hour].Name, ValueOf(stats[hour].TotFile, stats[hour].TotSize, value),
                      kLineColors[static_cast<size_t>(type)]});
  return points;
}

}  // namespace orvalis
