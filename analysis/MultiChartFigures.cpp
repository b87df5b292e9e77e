/*
 * Collects the figures of one directory or one category across several Sizings and prepares the
 * axis range, titles and date labels of their chart. Both gather functions hand a lookup to
 * Gather, which opens each Sizing's database, runs the lookup and adds one point per Sizing in the
 * order given. A point's values are matched by position with the list MultiChartValues returns for
 * the mode, and the valueIndex of the title functions refers to that same list. The tables are
 * constant, so the functions share no changing state.
 */
#include "analysis/MultiChartFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "database/DbConnection.h"
#include "engine/DisplayUnits.h"
#include "engine/HandledException.h"

namespace orvalis {
namespace {

using K = TStoredCategoryKind;

// MultiChartKindOf finds a row by the numeric value of its kind, so the rows must stand in the
// order of TStoredCategoryKind. The last text of each row opens a parenthesis that MultiChartTitle
// closes after the value's name.
constexpr std::array<TMultiChartKindInfo, kMultiChartKindCount> kKinds{{
    {K::Size, "", "Size", "Analysis by Size", " By Size  (by "},
    {K::Attribute, "", "Attribute", "Analysis by Attribute", " By Attribute  (by "},
    {K::CreateDate, "Date", "Create", "Analysis by Create Date", " By Creation Date  (by "},
    {K::ModifyDate, "Date", "Modify", "Analysis by Last Modified Date", " By Modified Date  (by "},
    {K::AccessDate, "Date", "Access", "Analysis by Last Accessed Date", " By Accessed Date  (by "},
    {K::CreateHour, "Time", "Create ", "Analysis by Create Time", " By Creation Time  (by "},
    {K::ModifyHour, "Time", "Modify ", "Analysis by Modify Time", " By Modified Time  (by "},
    {K::AccessHour, "Time", "Access ", "Analysis by Access Time", " By Accessed Time  (by "},
    {K::FileType, "", "Type", "Analysis by Registered File Type", " By File Type  (by "},
    {K::Extension, "", "Extension", "Analysis by File Extension", " By File Extension  (by "},
    {K::NameLength, "", "Name Size", "Analysis by Size of File Name", " By File Name Size  (by "},
    {K::Owner, "", "Owner", "Analysis by File Owner", " By Owner  (by "},
}};

// DirectoryValues must return its figures in exactly this order and number. The first text of each
// entry also matters to IsSizeValue, which looks at its ending.
const std::vector<TMultiChartValue> kTreeValues{
    {"Size", "Size", "Size"},
    {"Files", "Files", "Files"},
    {"Dirs", "Dir Count", "Directory Count"},
    {"ActSize", "Actual Size", "Actual Size"},
    {"CompSize", "Compressed Size", "Compressed Size"},
    {"ActCrtSize", "Activity Create Size", "Activity Create Size"},
    {"ActCrtFiles", "Activity Create Files", "Activity Create Files"},
    {"ActModSize", "Activity Modify Size", "Activity Modify Size"},
    {"ActModFiles", "Activity Modify Files", "Activity Modify Files"},
    {"ActAccSize", "Activity Access Size", "Activity Access Size"},
    {"ActAccFiles", "Activity Access Files", "Activity Access Files"},
};

// The same pairing by position holds with the two figures GatherCategoryFigures returns: size
// first, files second.
const std::vector<TMultiChartValue> kAnalysisValues{{"Size", "Size", "Size"}, {"Files", "Files", "Files"}};

std::vector<double> DirectoryValues(const TDirInfo& d) {
  return {d.DirSize,        d.DirFiles,      d.DirCount,       d.ActDirSize,    d.CompDirSize,   d.DirCrtActSize,
          d.DirCrtActFiles, d.DirModActSize, d.DirModActFiles, d.DirAccActSize, d.DirAccActFiles};
}

// One point per Sizing: found() gives the values, or an empty list when the Sizing lacks the
// item; a database that cannot be read counts as lacking it, and is named in the problems.
template <typename Find>
TMultiChartFigures Gather(const std::vector<TChartSizing>& sizings, const TOpenChartDatabase& open, size_t valueCount,
                          Find found) {
  TMultiChartFigures figures;
  for (const TChartSizing& sizing : sizings) {
    TMultiChartPoint point;
    point.Date = sizing.SizingDate;
    point.Description = sizing.SizingDesc;
    try {
      // A null connection leaves the values empty, so the Sizing counts as missing but no problem
      // is recorded. Only a TDatabaseError is caught here; other exceptions end the whole
      // gathering.
      if (TDbConnection* db = open(sizing.Database)) point.Values = found(*db, sizing.SizingKey);
    } catch (const TDatabaseError& error) {
      NoteHandledException("Reading a Sizing to chart", error);
      figures.Problems.push_back("Sizing " + std::to_string(sizing.SizingKey) + " of " + sizing.Database + ": " +
                                 error.what());
    }
    point.Missing = point.Values.empty();
    // Gives a missing point as many zeros as the others have values, so that any value index of
    // the list can be read from it. Missing is then the only way to tell these zeros from real
    // ones.
    if (point.Missing) point.Values.assign(valueCount, 0.0);
    figures.Points.push_back(std::move(point));
  }
  return figures;
}

}  // namespace

const std::array<TMultiChartKindInfo, kMultiChartKindCount>& MultiChartKinds() { return kKinds; }

const TMultiChartKindInfo& MultiChartKindOf(TStoredCategoryKind kind) { return kKinds[static_cast<size_t>(kind)]; }

const std::vector<TMultiChartValue>& MultiChartValues(TMultiChartMode mode) {
  return mode == TMultiChartMode::Tree ? kTreeValues : kAnalysisValues;
}

TMultiChartFigures GatherDirectoryFigures(const std::vector<TChartSizing>& sizings, const TOpenChartDatabase& open,
                                          const std::string& directory, const std::string& nameHash) {
  // The lookup runs inside Gather before this call returns, which is why capturing the arguments
  // by reference is enough.
  return Gather(sizings, open, kTreeValues.size(), [&](TDbConnection& db, int32_t key) {
    // The digest narrows the search; the whole path decides, so two paths of one digest never mix.
    for (const TStoredDirRow& row : ReadTreeRowsByHash(db, key, nameHash))
      if (row.Name == directory) return DirectoryValues(row.Dir);
    return std::vector<double>{};
  });
}

TMultiChartFigures GatherCategoryFigures(const std::vector<TChartSizing>& sizings, const TOpenChartDatabase& open,
                                         TStoredCategoryKind kind, const std::string& category) {
  return Gather(sizings, open, kAnalysisValues.size(), [&](TDbConnection& db, int32_t key) {
    const std::optional<TStoredCategoryRow> row = ReadCategoryRow(db, key, kind, category);
    // No stored row gives an empty list, which Gather turns into a missing point; a row whose
    // totals are 0 remains a real point.
    return row ? std::vector<double>{row->TotSize, row->TotFiles} : std::vector<double>{};
  });
}

// maxMod and minMod are percentages of the highest and the lowest value. For 100 and 200 with
// maxMod 5 and minMod 10 the axis runs from 90 to 210; a lowest value of -50 would move down to
// -55.
TMultiChartAxis MultiChartAxis(const std::vector<double>& values, int maxMod, int minMod) {
  if (values.empty()) return {};
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  // Also the case of a single value: with no spread between the points, the default axis is
  // returned and no range is worked out.
  if (*low == *high) return {};
  // Away from the points by the share of their size, so a negative value stays on the chart too;
  // for values of 0 and more this is min x (1 - minMod / 100) and max x (1 + maxMod / 100).
  TMultiChartAxis axis{true, *low - std::abs(*low) * minMod / 100.0, *high + std::abs(*high) * maxMod / 100.0};
  // Negative percentages can make the ends cross. For 100 and 200 with both ends moved inwards,
  // minMod -100 and maxMod -50, the minimum becomes 200 and the maximum 100, and the swap restores
  // 100 to 200.
  if (axis.Min > axis.Max) std::swap(axis.Min, axis.Max);
  return axis;
}

std::vector<std::string> MultiChartTitle(const std::string& product, TMultiChartMode mode, TStoredCategoryKind kind,
                                         size_t valueIndex, const std::string& directory, const std::string& category) {
  const std::vector<TMultiChartValue>& values = MultiChartValues(mode);
  // An index past the end takes the last value of the mode, so index 9 in an analysis chart is
  // titled as Files.
  const TMultiChartValue& value = values[std::min(valueIndex, values.size() - 1)];
  // A directory chart has two title lines and ignores kind and category; an analysis chart has
  // three.
  if (mode == TMultiChartMode::Tree)
    return {product + " - Chart: Directory" + "  (By " + std::string(value.TitleName) + ")", directory};
  return {product + " - Chart: Analysis" + std::string(MultiChartKindOf(kind).TitlePart) +
              std::string(value.TitleName) + ")",
          directory, "Catagory: " + category};
}

// Each date gets the shortest text that no other date shares: the day, then hours and minutes,
// then seconds. For 10:15:00 and 10:15:30 on one day and any time on the next, the first two are
// written to the second and the third as a day alone. Every step formats all dates again, so the
// work grows with the square of their number.
std::vector<std::string> MultiChartDateLabels(const std::vector<TDateTime>& dates) {
  const auto text = [](TDateTime date, int detail) {
    const TDateTimeParts p = DecodeDateTime(date);
    char out[32];
    if (detail == 0)
      std::snprintf(out, sizeof out, "%04d-%02d-%02d", p.Year, p.Month, p.Day);
    else if (detail == 1)
      std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d", p.Year, p.Month, p.Day, p.Hour, p.Minute);
    else
      std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", p.Year, p.Month, p.Day, p.Hour, p.Minute,
                    p.Second);
    return std::string(out);
  };
  std::vector<std::string> labels;
  for (const TDateTime date : dates) {
    int detail = 0;
    // Stops at 2 without testing it, as there is nothing finer to try; dates equal to the second
    // keep equal labels.
    for (; detail < 2; ++detail) {
      const std::string mine = text(date, detail);
      // The date itself is among those counted, so a count of 1 means its text is unique.
      const bool shared =
          std::count_if(dates.begin(), dates.end(), [&](TDateTime other) { return text(other, detail) == mine; }) > 1;
      if (!shared) break;
    }
    labels.push_back(text(date, detail));
  }
  return labels;
}

bool IsSizeValue(TMultiChartMode mode, size_t valueIndex) {
  const std::vector<TMultiChartValue>& values = MultiChartValues(mode);
  // Judged by the field name's ending: "ActSize" and "CompSize" are sizes, "Files" and "Dirs" are
  // not. An index outside the list is not a size.
  return valueIndex < values.size() && values[valueIndex].Field.ends_with("Size");
}

std::string MultiChartValueAxisTitle(TMultiChartMode mode, size_t valueIndex, TSizeUnit unit) {
  const std::vector<TMultiChartValue>& values = MultiChartValues(mode);
  const std::string name(values[std::min(valueIndex, values.size() - 1)].TitleName);
  // The unit is added to sizes only; counts show the bare name. For an index past the end the name
  // is that of the last value, which is a file count in both modes, so leaving out the unit still
  // fits.
  return IsSizeValue(mode, valueIndex) ? name + " (" + std::string(SizeUnitName(unit)) + ")" : name;
}

}  // namespace orvalis
