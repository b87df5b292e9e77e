/*
 * Holds the settings of a scan and decides which search records and directories pass them. The
 * constructor fills in a usable default set; after that, AcceptsFiltered runs a record through the
 * date, age, excluded-name, size, name-length and owner tests, and the first failure ends the
 * chain. The band methods sort a size, name length or date into the custom tables. Two derived
 * values, the parsed directory exclusions and the upper-cased owner, are kept beside the text they
 * came from and renewed when that text differs.
 */
#include "engine/InputObject.h"

#include <array>
#include <cmath>

#include "engine/Clock.h"
#include "engine/PathRoutines.h"
#include "engine/TextCase.h"
#include "engine/UserPrompts.h"
#include "platform/OwnerLookup.h"

namespace orvalis {

TInputObject::TInputObject() : PromptSink(&DefaultPrompts()) { ResetToDefaults(); }

// Null selects the default prompts, so PromptSink can be dereferenced without a check. Only the
// pointer is stored: the caller's object must outlive its use here.
void TInputObject::SetPrompts(TUserPrompts* prompts) { PromptSink = prompts ? prompts : &DefaultPrompts(); }

void TInputObject::ResetToDefaults() {
  // One clock reading serves all the dates below, so the activity window spans exactly the 30 days
  // that ActivityNumofDays states.
  const TDateTime now = TClock::Now();
  Directory.clear();
  IncFileSpecs = "*.*";
  ExcFileSpecs.clear();
  IncFileType = kAllAttributeLetters;
  IncFileAttr = 0;
  ExcFileType = 0;
  ExcFileAttr = 0;
  MustHaveFileType = 0;
  MustHaveFileAttr = 0;
  ShowSizeIn = TSizeUnit::Bytes;
  ShowFullDirName = false;
  ShowAccumulated = true;
  FileAge = 0;
  FileAgeComp = TComparison::None;
  FileSize = 0;
  FileSizeComp = TComparison::None;
  FileStartDate = 0;
  FileEndDate = now;
  FileDateComp = false;
  FileOwner.clear();
  FileOwnerComp = false;
  FileDateType = TDateKind::Modified;
  FileNameSize = 0;
  FileNameSizeComp = TComparison::None;
  ActivityUseNumofDays = true;
  ActivityNumofDays = 30;
  ActivityStartDate = now - 30;
  ActivityEndDate = now;
  AgeCatSearch = TAgeCategory::None;
  AgeCatSearchSum = false;
  DoUpdateActivityStats = true;
  DoUpdateFileTypeStats = false;
  DoUpdateFileExtentStats = false;
  DoUpdateFileOwnerStats = false;
  DoUpdateFileAccessStats = false;
  DoUpdateTop10SizeStats = false;
  DoUpdateTop10OldDateStats = false;
  DoUpdateFileNameSizeStats = false;
  Top10Elements = 10;
  ShowUnitsString = true;
  ShowGraph = true;
  GraphMaxElements = 20;
  GraphExplodeLargestPie = true;
  GraphIncCurrDir = true;
  GraphOtherSliceType = TSliceRule::None;
  GraphOtherSliceValue = 0;
  GraphOtherSliceText = "Other";
  GraphView3D = true;
  GraphShowLegend = true;
  ColorDirName = ColorDirSize = ColorDirFiles = ColorDirDirectories = kWhite;
  ColorDirActSize = ColorDirWastedSpace = ColorDirPercentofParent = ColorDirOwner = kWhite;
  TreeHighlightList.clear();
  TreeHighlightCompare.clear();
  TreeHighlightValue = 0;
  AnalysisPieGraphMaxElem = 20;
  AnalysisGraphExplodeLargestPie = true;
  AnalysisPieGraphOtherSliceType = TSliceRule::None;
  AnalysisPieGraphOtherSliceValue = 0;
  AnalysisPieGraphOtherSliceText = "Other";
  AnalysisGraphView3D = true;
  AnalysisGraphShowLegend = true;
  TreeShowGrid = true;
  CustomSizeInputInfo.SetDefaults();
  CustomNameSizeInputInfo.SetDefaults();
  CustomDateInputInfo.SetDefaults();
  RootNodeTitle = "Totals";
  TreeView_GetDirOwner = true;
  StayOnOneFileSystem = false;
  ExcludeDirs.clear();
}

// The flag affects only the word "Bytes"; MB, KB and GB are returned either way.
std::string TInputObject::UnitSuffix(bool omitBytesWord) const {
  if (!ShowUnitsString) return {};
  switch (ShowSizeIn) {
    case TSizeUnit::MB: return "MB";
    case TSizeUnit::KB: return "KB";
    case TSizeUnit::GB: return "GB";
    case TSizeUnit::Bytes: break;
  }
  return omitBytesWord ? std::string() : std::string("Bytes");
}

std::optional<TDateTime> TInputObject::ChosenDate(const TKzSearchRec& rec) const {
  switch (FileDateType) {
    case TDateKind::Created: return UnpackDateTime(rec.CreateTime);
    case TDateKind::Accessed: return UnpackDateTime(rec.AccessTime);
    case TDateKind::Modified: break;
  }
  return UnpackDateTime(rec.WriteTime);
}

bool TInputObject::AcceptsDateRange(const TKzSearchRec& rec) const {
  if (!FileDateComp) return true;
  const auto t = ChosenDate(rec);
  // Both ends are exclusive, and a record whose date cannot be unpacked fails.
  return t && FileStartDate < *t && *t < FileEndDate;
}

// Must not be called with category None, since the band test reads kBounds[category - 1];
// AcceptsAge sees to that. Month, for example, takes ages above 7 and up to 30 days, so an age of
// exactly 7 belongs to Week.
bool TInputObject::AcceptsAgeCategory(TDateTime fileDate) const {
  static constexpr std::array<double, 9> kBounds{0, 1, 7, 30, 60, 180, 365, 730, 1460};
  const double d = DatePart(AgeReference()) - fileDate;
  const auto category = static_cast<size_t>(AgeCatSearch);
  if (AgeCatSearch == TAgeCategory::OverFourYears) return d > 1460;
  // Needs its own test: a file written later than the start of the reference day has a negative d,
  // which the lower bound 0 would reject.
  if (AgeCatSearch == TAgeCategory::Day) return d <= 1;
  if (category >= kBounds.size()) return true;
  // Cumulative mode drops the lower bound: Month then also takes a file 3 days old.
  if (AgeCatSearchSum) return d <= kBounds[category];
  return kBounds[category - 1] < d && d <= kBounds[category];
}

bool TInputObject::AcceptsAge(const TKzSearchRec& rec) const {
  if (FileAgeComp == TComparison::None && AgeCatSearch == TAgeCategory::None) return true;
  const auto t = ChosenDate(rec);
  if (!t) return false;
  if (FileAgeComp != TComparison::None) {
    // Counts calendar days, not 24-hour spans. With a reference day of 100, a date of 100.25 gives
    // trunc(0.74999) = 0 and 99.5 gives trunc(1.49999) = 1.
    const auto age = static_cast<int64_t>(std::trunc(DatePart(AgeReference()) + 0.99999 - *t));
    if (!CompareBy<int64_t>(FileAgeComp, age, FileAge)) return false;
  }
  return AgeCatSearch == TAgeCategory::None || AcceptsAgeCategory(*t);
}

bool TInputObject::AcceptsExcludedNames(const TKzSearchRec& rec) {
  if (ExcFileSpecs.empty()) return true;
  return !ExclusionMatcher.Matches(rec.Name, ExcFileSpecs, *PromptSink);
}

bool TInputObject::AcceptsSize(const TKzSearchRec& rec) const {
  return FileSizeComp == TComparison::None || CompareBy<int64_t>(FileSizeComp, rec.Size, FileSize);
}

bool TInputObject::AcceptsNameLength(const TKzSearchRec& rec) const {
  return FileNameSizeComp == TComparison::None ||
         CompareBy<int64_t>(FileNameSizeComp, static_cast<int64_t>(CharacterCount(rec.Name)), FileNameSize);
}

bool TInputObject::AcceptsOwner(const TKzSearchRec& rec, std::string_view dirPath, bool isNovellShare) const {
  if (!FileOwnerComp) return true;
  std::string owner;
  // An owner already in the record wins, then the uid from its stat data; the lookup by path is
  // left for Novell shares and records without stat data.
  if (!rec.Owner.empty())
    owner = rec.Owner;
  else if (rec.Platform.HasStat && !isNovellShare)
    owner = OwnerNameOfUid(rec.Platform.Uid);
  else
    owner = OwnerOf(JoinPath(dirPath, rec.Name), isNovellShare ? "Netware" : "WINDOWS").Owner;
  // Upper-cases the wanted owner once per setting rather than once per file. This const method
  // therefore writes members.
  if (FileOwnerSource != FileOwner || FileOwnerUpper.empty()) {
    FileOwnerSource = FileOwner;
    FileOwnerUpper = UpperCase(FileOwner);
  }
  return UpperCase(owner) == FileOwnerUpper;
}

bool TInputObject::AcceptsFiltered(const TKzSearchRec& rec, std::string_view dirPath, bool isNovellShare) {
  // The owner test stays last because it may need a lookup, which records rejected earlier are
  // spared.
  return AcceptsDateRange(rec) && AcceptsAge(rec) && AcceptsExcludedNames(rec) && AcceptsSize(rec) &&
         AcceptsNameLength(rec) && AcceptsOwner(rec, dirPath, isNovellShare);
}

bool TInputObject::IsDirectoryIncluded(std::string_view path) const {
  if (ExcludeDirs.empty()) return true;
  return DirExclusion().Includes(path);
}

const TDirExclusion& TInputObject::DirExclusion() const {
  // Comparing the text lets callers assign ExcludeDirs directly: the next call rebuilds the rule.
  // A reference returned earlier then sees the new rule.
  if (ExcludeDirsSource != ExcludeDirs) {
    ExcludeDirsSource = ExcludeDirs;
    ExcludeDirsRule = TDirExclusion(ExcludeDirs);
  }
  return ExcludeDirsRule;
}

const std::string& TInputObject::SizeBandName(double size) const {
  return CustomSizeInputInfo.NameAt(SizeBandIndex(size));
}

const std::string& TInputObject::NameLengthBandName(std::string_view fileName) const {
  return CustomNameSizeInputInfo.NameAt(NameLengthBandIndex(fileName));
}

const std::string& TInputObject::DateBandName(TDateTime date) const {
  return CustomDateInputInfo.NameAt(DateBandIndex(date));
}

size_t TInputObject::SizeBandIndex(double size) const { return CustomSizeInputInfo.BandIndexFor(size); }

size_t TInputObject::NameLengthBandIndex(std::string_view fileName) const {
  // Measures with CharacterCount, as AcceptsNameLength does, so filter and bands agree on a name's
  // length.
  return CustomNameSizeInputInfo.BandIndexFor(static_cast<double>(CharacterCount(fileName)));
}

size_t TInputObject::DateBandIndex(TDateTime date) const {
  // Adding 0.5 before rounding lifts a part of a day to the next whole one: 2.3 days becomes 2.8
  // and then 3. Unlike the age filter, this keeps the reference's time of day.
  return CustomDateInputInfo.BandIndexFor(std::nearbyint(AgeReference() - date + 0.5));
}

}  // namespace orvalis
