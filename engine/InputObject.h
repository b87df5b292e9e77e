// Everything that describes a Sizing before it runs: what to size, which files count, which
// statistics to gather and how results are shown. Field names are also the element names of
// the input specification file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CategoryList.h"
#include "engine/Clock.h"
#include "engine/DateTime.h"
#include "engine/DirExclusion.h"
#include "engine/ExclusionMatcher.h"
#include "engine/InputEnums.h"
#include "engine/SearchRec.h"
#include "engine/TextConversions.h"

namespace orvalis {

class TUserPrompts;

class TInputObject {
 public:
  TInputObject();

  void ResetToDefaults();

  // Unit text appended to displayed sizes; omitBytesWord leaves "Bytes" out.
  std::string UnitSuffix(bool omitBytesWord) const;

  // File predicates, applied by AcceptsFile in this order; each answers accept.
  bool AcceptsDateRange(const TKzSearchRec& rec) const;
  bool AcceptsAge(const TKzSearchRec& rec) const;
  bool AcceptsExcludedNames(const TKzSearchRec& rec);
  bool AcceptsSize(const TKzSearchRec& rec) const;
  bool AcceptsNameLength(const TKzSearchRec& rec) const;
  bool AcceptsOwner(const TKzSearchRec& rec, std::string_view dirPath, bool isNovellShare) const;
  bool AcceptsFile(const TKzSearchRec& rec, std::string_view dirPath, bool isNovellShare = false) {
    // Most Sizings filter on nothing: every file of them comes here.
    return !FiltersFiles() || AcceptsFiltered(rec, dirPath, isNovellShare);
  }
  // Whether any of the predicates above is on.
  bool FiltersFiles() const {
    return FileDateComp || FileAgeComp != TComparison::None || AgeCatSearch != TAgeCategory::None ||
           !ExcFileSpecs.empty() || FileSizeComp != TComparison::None || FileNameSizeComp != TComparison::None ||
           FileOwnerComp;
  }

  bool IsDirectoryIncluded(std::string_view path) const;
  // The rule IsDirectoryIncluded applies, for use off the run thread.
  const TDirExclusion& DirExclusion() const;

  // Band lookups over the category lists; "+" when no band holds the value.
  const std::string& SizeBandName(double size) const;
  const std::string& NameLengthBandName(std::string_view fileName) const;
  const std::string& DateBandName(TDateTime date) const;
  // The same lookups as positions in their lists (the list's Count() for "+").
  size_t SizeBandIndex(double size) const;
  size_t NameLengthBandIndex(std::string_view fileName) const;
  size_t DateBandIndex(TDateTime date) const;

  // The instant that file ages and activity are measured from. A Sizing holds it at its start,
  // so that every file of one Sizing is aged from the same instant (and the clock is not read
  // per file); otherwise it is the clock's time.
  TDateTime AgeReference() const { return HeldAgeReference ? *HeldAgeReference : TClock::Now(); }
  const std::optional<TDateTime>& HeldAge() const { return HeldAgeReference; }
  void HoldAgeReference(std::optional<TDateTime> at) { HeldAgeReference = at; }

  // The file date the date filters use, converted; nullopt when it cannot be converted.
  std::optional<TDateTime> ChosenDate(const TKzSearchRec& rec) const;

  // Where messages about invalid exclusion masks go.
  void SetPrompts(TUserPrompts* prompts);
  TUserPrompts& Prompts() const { return *PromptSink; }

  std::string Directory;
  std::string IncFileSpecs;
  std::string ExcFileSpecs;
  TAttrSet IncFileType;
  int32_t IncFileAttr;
  TAttrSet ExcFileType;
  int32_t ExcFileAttr;
  TAttrSet MustHaveFileType;
  int32_t MustHaveFileAttr;
  TSizeUnit ShowSizeIn;
  bool ShowFullDirName;
  bool ShowAccumulated;
  int32_t FileAge;
  TComparison FileAgeComp;
  int64_t FileSize;
  TComparison FileSizeComp;
  TDateTime FileStartDate;
  TDateTime FileEndDate;
  bool FileDateComp;
  std::string FileOwner;
  bool FileOwnerComp;
  TDateKind FileDateType;
  int32_t FileNameSize;
  TComparison FileNameSizeComp;
  bool ActivityUseNumofDays;
  int32_t ActivityNumofDays;
  TDateTime ActivityStartDate;
  TDateTime ActivityEndDate;
  TAgeCategory AgeCatSearch;
  bool AgeCatSearchSum;
  bool DoUpdateActivityStats;
  bool DoUpdateFileTypeStats;
  bool DoUpdateFileExtentStats;
  bool DoUpdateFileOwnerStats;
  bool DoUpdateFileAccessStats;
  bool DoUpdateTop10SizeStats;
  bool DoUpdateTop10OldDateStats;
  bool DoUpdateFileNameSizeStats;
  int32_t Top10Elements;
  bool ShowUnitsString;
  bool ShowGraph;
  int32_t GraphMaxElements;
  bool GraphExplodeLargestPie;
  bool GraphIncCurrDir;
  TSliceRule GraphOtherSliceType;
  int32_t GraphOtherSliceValue;
  std::string GraphOtherSliceText;
  bool GraphView3D;
  bool GraphShowLegend;
  TColor ColorDirName;
  TColor ColorDirSize;
  TColor ColorDirFiles;
  TColor ColorDirDirectories;
  TColor ColorDirActSize;
  TColor ColorDirWastedSpace;
  TColor ColorDirPercentofParent;
  TColor ColorDirOwner;
  std::string TreeHighlightList;
  std::string TreeHighlightCompare;
  int32_t TreeHighlightValue;
  int32_t AnalysisPieGraphMaxElem;
  bool AnalysisGraphExplodeLargestPie;
  TSliceRule AnalysisPieGraphOtherSliceType;
  int32_t AnalysisPieGraphOtherSliceValue;
  std::string AnalysisPieGraphOtherSliceText;
  bool AnalysisGraphView3D;
  bool AnalysisGraphShowLegend;
  bool TreeShowGrid;
  TInputCustSizeList CustomSizeInputInfo;
  TInputCustNameSizeList CustomNameSizeInputInfo;
  TInputCustDateList CustomDateInputInfo;
  std::string RootNodeTitle;
  bool TreeView_GetDirOwner;
  std::vector<std::string> ExcludeDirs;
  // Sub-directories on another file system than the sized directory's are not entered (as du -x).
  bool StayOnOneFileSystem;

 private:
  // Every predicate in order, for a Sizing that filters on something.
  bool AcceptsFiltered(const TKzSearchRec& rec, std::string_view dirPath, bool isNovellShare);
  bool AcceptsAgeCategory(TDateTime fileDate) const;

  TExclusionMatcher ExclusionMatcher;
  TUserPrompts* PromptSink;
  std::optional<TDateTime> HeldAgeReference;
  // Upper-cased copies, refreshed when the source changes, so per-file tests do not recase.
  mutable std::vector<std::string> ExcludeDirsSource;
  mutable TDirExclusion ExcludeDirsRule;
  mutable std::string FileOwnerSource;
  mutable std::string FileOwnerUpper;
};

}  // namespace orvalis
