/*
 * Holds the fixed table of analysis views, the group names and the chart palettes, and looks views
 * up by navigator entry or by class name. Both lookups walk kMembers from the start and return a
 * pointer to the first matching row, or nullptr. All the data is constant and lives as long as the
 * program, so callers may keep the references and pointers they get. Adding a view means a new row
 * here, a new kAnalysisMemberCount and, for a new group, a new name in kGroups.
 */
#include "analysis/AnalysisMembers.h"

namespace orvalis {
namespace {

using K = TAnalysisKind;
using S = TAnalysisStat;
using V = TChartValue;

// The values are positional and follow the field order of TAnalysisMember. A List row has V::None,
// an empty chart title and a report, while a chart row has a value and a title but no report. Ten
// groups with three views each and two top lists make the 32 of kAnalysisMemberCount. A row too
// many does not compile, but a row too few does, and leaves a blank member at the end that the
// loops below would also visit. Group and Entry together must stay unique, as must ClassName,
// since a lookup stops at its first match.
constexpr std::array<TAnalysisMember, kAnalysisMemberCount> kMembers{{
    {"TForm_OutputAnalysis_SizeList", "Size", "List", "Analysis: File Size List", K::List, S::Size, V::None, "",
     "TForm_RO_AnalysisSizeReport"},
    {"TForm_OutputAnalysis_SizeByFiles", "Size", "By Files", "Analysis: File Size by Files", K::Bar, S::Size, V::Files,
     "Orvalis - File Size by Files", ""},
    {"TForm_OutputAnalysis_SizeBySize", "Size", "By Size", "Analysis: File Size by Size", K::Bar, S::Size, V::Size,
     "Orvalis - File Size by Size", ""},
    {"TForm_OutputAnalysis_AttributeList", "Attribute", "List", "Analysis: Attribute List", K::List, S::Attribute,
     V::None, "", "TForm_RO_AnalysisAttributeReport"},
    {"TForm_OutputAnalysis_AttributeByFiles", "Attribute", "By Files", "Analysis: Attributes by Files", K::Bar,
     S::Attribute, V::Files, "Orvalis - Attributes by Number of Files", ""},
    {"TForm_OutputAnalysis_AttributeBySize", "Attribute", "By Size", "Analysis: Attribute By Size", K::Bar,
     S::Attribute, V::Size, "Orvalis - Attributes by File Size", ""},
    {"TForm_OutputAnalysis_DateCreateList", "Creation Date", "List", "Analysis: Creation Date List", K::List,
     S::CreateDate, V::None, "", "TForm_RO_AnalysisCreateDateReport"},
    {"TForm_OutputAnalysis_DateCreateByFile", "Creation Date", "By Files", "Analysis: Creation Date by File", K::Bar,
     S::CreateDate, V::Files, "Orvalis - Creation Date by Files", ""},
    {"TForm_OutputAnalysis_DateCreateBySize", "Creation Date", "By Size", "Analysis: Creation Date by Size", K::Bar,
     S::CreateDate, V::Size, "Orvalis - Creation Date by Size", ""},
    {"TForm_OutputAnalysis_DateModifiedList", "Last Modified Date", "List", "Analysis: Last Modified Date List",
     K::List, S::WriteDate, V::None, "", "TForm_RO_AnalysisWriteDateReport"},
    {"TForm_OutputAnalysis_DateModifiedbyFile", "Last Modified Date", "By Files",
     "Analysis: Last Modified Date by File", K::Bar, S::WriteDate, V::Files, "Orvalis - Last Modified Date by File",
     ""},
    {"TForm_OutputAnalysis_DateModifiedBySize", "Last Modified Date", "By Size", "Analysis: Last Modified Date by Size",
     K::Bar, S::WriteDate, V::Size, "Orvalis - Last Modified Date by Size", ""},
    {"TForm_OutputAnalysis_DateAccessList", "Last Accessed Date", "List", "Analysis: Last Access Date List", K::List,
     S::AccessDate, V::None, "", "TForm_RO_AnalysisAccessDateReport"},
    {"TForm_OutputAnalysis_DateAccessbyFiles", "Last Accessed Date", "By Files", "Analysis: Last Access Date by Files",
     K::Bar, S::AccessDate, V::Files, "Orvalis - Last Access Date by Files", ""},
    {"TForm_OutputAnalysis_DateAccessbySize", "Last Accessed Date", "By Size", "Analysis: Last Access Date by Size",
     K::Bar, S::AccessDate, V::Size, "Orvalis - Last Access Date by Size", ""},
    {"TForm_OutputAnalysis_NameSizeList", "File Name", "List", "Analysis: Name Size List", K::List, S::NameSize,
     V::None, "", "TForm_RO_AnalysisNameSizeReport"},
    {"TForm_OutputAnalysis_NameSizebyFiles", "File Name", "By Files", "Analysis: Name Size by Files", K::Bar,
     S::NameSize, V::Files, "Orvalis - File Name Size by Files", ""},
    {"TForm_OutputAnalysis_NameSizeBySize", "File Name", "By Size", "Analysis: Name Size by Size", K::Bar, S::NameSize,
     V::Size, "Orvalis - File Name Size by Size", ""},
    {"TForm_OutputAnalysis_TypeList", "Registered Type", "List", "Analysis: Type List", K::List, S::Type, V::None, "",
     "TForm_RO_AnalysisTypeReport"},
    {"TForm_OutputAnalysis_TypebyFiles", "Registered Type", "By Files", "Analysis: Type by Files", K::Pie, S::Type,
     V::Files, "Orvalis - File Type by Files", ""},
    {"TForm_OutputAnalysis_TypeBySize", "Registered Type", "By Size", "Analysis: File Type by Size", K::Pie, S::Type,
     V::Size, "Orvalis - File Type by Size", ""},
    {"TForm_OutputAnalysis_ExtList", "Extension", "List", "Analysis: Extension List", K::List, S::Extension, V::None,
     "", "TForm_RO_AnalysisExtentReport"},
    {"TForm_OutputAnalysis_ExtbyFiles", "Extension", "By Files", "Analysis: Extension by Files", K::Pie, S::Extension,
     V::Files, "Orvalis - File Extension by Files", ""},
    {"TForm_OutputAnalysis_ExtbySize", "Extension", "By Size", "Analysis: Extension by Size", K::Pie, S::Extension,
     V::Size, "Orvalis - File Extension by Size", ""},
    {"TForm_OutputAnalysis_OwnerList", "Owner", "List", "Analysis: Owner List", K::List, S::Owner, V::None, "",
     "TForm_RO_AnalysisOwnerReport"},
    {"TForm_OutputAnalysis_OwnerByFiles", "Owner", "By Files", "Analysis: Owner by Files", K::Pie, S::Owner, V::Files,
     "Orvalis - Owner by Files", ""},
    {"TForm_OutputAnalysis_OwnerBySize", "Owner", "By Size", "Analysis: Owner by Size", K::Pie, S::Owner, V::Size,
     "Orvalis - Owner by Size", ""},
    {"TForm_OutputAnalysis_TimeList", "Times", "List", "Analysis: Time List", K::List, S::Time, V::None, "",
     "TForm_RO_AnalysisTimeReport"},
    {"TForm_OutputAnalysis_TimebyFiles", "Times", "By Files", "Analysis: Time by Files", K::HourLines, S::Time,
     V::Files, "Orvalis - Time by Files", ""},
    {"TForm_OutputAnalysis_TimeBySize", "Times", "By Size", "Analysis: Time by Size", K::HourLines, S::Time, V::Size,
     "Orvalis - Time by Size", ""},
    {"TForm_OutputAnalysis_Top10SizeList", "Top '10'", "Largest", "Analysis: Top Largest Files", K::List, S::TopLargest,
     V::None, "", "TForm_RO_AnalysisTop10LargestReport"},
    {"TForm_OutputAnalysis_Top10OldestList", "Top '10'", "Oldest", "Analysis: Top Oldest Files", K::List, S::TopOldest,
     V::None, "", "TForm_RO_AnalysisTop10OldestReport"},
}};

// Each name must match the Group text in kMembers to the letter, because FindAnalysisMember
// compares the strings. Renaming a group in one place only would make its views impossible to find
// by the other spelling. The order is that in which the groups first appear in kMembers.
constexpr std::array<std::string_view, 11> kGroups{"Size",
                                                   "Attribute",
                                                   "Creation Date",
                                                   "Last Modified Date",
                                                   "Last Accessed Date",
                                                   "File Name",
                                                   "Registered Type",
                                                   "Extension",
                                                   "Owner",
                                                   "Times",
                                                   "Top '10'"};

// Red is the high byte and blue the low one. kGreen and kLime differ only in strength, 0x008000
// against 0x00FF00.
constexpr TRgb kNavy = 0x000080, kYellow = 0xFFFF00, kPurple = 0x800080, kGreen = 0x008000, kBlue = 0x0000FF,
               kRed = 0xFF0000, kFuchsia = 0xFF00FF, kGrey = 0x808080, kLime = 0x00FF00, kOlive = 0x808000,
               kAqua = 0x00FFFF, kMaroon = 0x800000, kSilver = 0xC0C0C0;

}  // namespace

// Gives access to the table itself and not to a copy, so addresses of its rows stay valid.
const std::array<TAnalysisMember, kAnalysisMemberCount>& AnalysisMembers() { return kMembers; }
const std::array<std::string_view, 11>& AnalysisGroups() { return kGroups; }

// Both texts have to match, since an entry alone is ambiguous: "List" occurs in ten groups.
// "Registered Type" with "By Size" finds the TypeBySize row, while "Top '10'" with "By Size" finds
// nothing and gives nullptr.
const TAnalysisMember* FindAnalysisMember(std::string_view group, std::string_view entry) {
  // The loop variable has to be a reference: the address returned is then that of the table row
  // and not of a local copy.
  for (const TAnalysisMember& m : kMembers)
    if (m.Group == group && m.Entry == entry) return &m;
  return nullptr;
}

// The comparison is case-sensitive and the class names are not uniform: TypebyFiles has a small b
// where TypeBySize has a capital one. Callers must pass the spelling used in the table and handle
// nullptr for any other.
const TAnalysisMember* FindAnalysisMemberByClass(std::string_view className) {
  for (const TAnalysisMember& m : kMembers)
    if (m.ClassName == className) return &m;
  return nullptr;
}

const std::array<TRgb, 14>& SeriesColors() {
  // Positions matter beyond this file, because GraphColors copies the array and replaces position
  // 9, here kOlive. kLime stands at positions 8 and 12, so the 14 places hold 13 different
  // colours.
  static constexpr std::array<TRgb, 14> colors{kNavy, kYellow, kPurple, kGreen, kBlue,   kRed,  kFuchsia,
                                               kGrey, kLime,   kOlive,  kAqua,  kMaroon, kLime, kSilver};
  return colors;
}

// Indexed by the shown row and not by the position in AttrStats: System is row 3 and gets kGreen,
// although its figures are read from element 2. The first eight colours equal those of
// SeriesColors; the ninth is kAqua instead of kLime.
const std::array<TRgb, 9>& AttributeColors() {
  // Normal, Read Only, Hidden, System, Archive, Volume Id, Temporary, Compressed, Off-Line.
  static constexpr std::array<TRgb, 9> colors{kNavy, kYellow, kPurple, kGreen, kBlue, kRed, kFuchsia, kGrey, kAqua};
  return colors;
}

}  // namespace orvalis
