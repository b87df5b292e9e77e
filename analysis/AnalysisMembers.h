// The family of analysis views as one table: for each view its class name, navigator entry,
// caption, kind, statistic, charted value, chart title and report. The windows are built from
// these rows by a few bases; nothing here knows about widgets.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace orvalis {

// Colours as 0xRRGGBB.
using TRgb = uint32_t;

enum class TAnalysisStat : uint8_t {
  Size,
  Attribute,
  CreateDate,
  WriteDate,
  AccessDate,
  NameSize,
  Type,
  Extension,
  Owner,
  Time,
  TopLargest,
  TopOldest
};
enum class TAnalysisKind : uint8_t { List, Bar, Pie, HourLines };
enum class TChartValue : uint8_t { None, Files, Size };

struct TAnalysisMember {
  std::string_view ClassName;
  std::string_view Group;  // the navigator's parent entry
  std::string_view Entry;  // the navigator's child entry
  std::string_view Caption;
  TAnalysisKind Kind;
  TAnalysisStat Stat;
  TChartValue Value;
  std::string_view ChartTitle;
  std::string_view Report;  // the report that prints the list; empty for charts
};

inline constexpr size_t kAnalysisMemberCount = 32;
const std::array<TAnalysisMember, kAnalysisMemberCount>& AnalysisMembers();
const TAnalysisMember* FindAnalysisMember(std::string_view group, std::string_view entry);
const TAnalysisMember* FindAnalysisMemberByClass(std::string_view className);
// The navigator's group entries in their order.
const std::array<std::string_view, 11>& AnalysisGroups();

// Chart views colour their n-th point with SeriesColors[n mod 14].
const std::array<TRgb, 14>& SeriesColors();
// The fixed colours of the nine attribute bars, in the attribute list's row order.
const std::array<TRgb, 9>& AttributeColors();

}  // namespace orvalis
