// The program's reports: their forms, captions, template files, titles and page orientation.
#pragma once

#include <array>
#include <string_view>

namespace orvalis {

enum class TReportKind {
  Tree,
  FileList,
  Drive,
  Size,
  Attribute,
  CreateDate,
  WriteDate,
  AccessDate,
  FileType,
  Extension,
  Owner,
  NameSize,
  Time,
  Top10Largest,
  Top10Oldest,
  NtfsPermissions,
  NovellRights,
  MultiChartTree,
  MultiChartAnalysis,
  SizingDiff,
  SizingDiffAnalysis
};
inline constexpr int kReportKindCount = static_cast<int>(TReportKind::SizingDiffAnalysis) + 1;

struct TReportKindInfo {
  TReportKind Kind;
  std::string_view FormName;
  std::string_view Caption;
  std::string_view TemplateFile;
  std::string_view TitleSuffix;
  bool Landscape;
  std::string_view EmptyMessage;
};

const TReportKindInfo& InfoOf(TReportKind kind);
const std::array<TReportKindInfo, kReportKindCount>& AllReportKinds();
// The twelve reports of the analysis lists.
bool IsAnalysisReport(TReportKind kind);

}  // namespace orvalis
