/*
 * Holds the fixed descriptions of the reports in one constant table and answers lookups into it.
 * The table is indexed directly by the numeric value of TReportKind, so its row order and the
 * enum's order are one contract. InfoOf picks a single row, AllReportKinds exposes the whole table
 * for iteration, and IsAnalysisReport relies on the enum order alone, without reading the table.
 * Nothing here changes at run time, so callers may keep the references they get.
 */
#include "reports/ReportKinds.h"

namespace orvalis {
namespace {

// Shared by the four rows that need only a finished sizing: tree, file list, NTFS permissions and
// Netware rights. The analysis rows carry their own texts because each also names the statistics
// that must be gathered.
constexpr std::string_view kNoSizing = "No Report/Lines to Print - Perfrom sizing first!";
// Shared by the two comparison rows, whose records come from a sizing comparison.
constexpr std::string_view kNoComparison = "No Report/Lines to Print - Perfrom sizing comparison first!";

// Rows must stand in enum order: Drive has the value 2, so its row must be the third. A new kind
// needs its row at the same position in both places; a missing row still compiles, since
// std::array fills the rest with empty entries, while a surplus row is rejected. The Landscape
// flag is false from Size through Time and true for the other rows, including both Top 10 lists.
// Each title suffix starts with its own space, so it can follow other text without a separator.
constexpr std::array<TReportKindInfo, kReportKindCount> kKinds{{
    {TReportKind::Tree, "TForm_RO_TreeReport", "Tree Report Options", "TreeReport.rtm", " Tree Report", true,
     kNoSizing},
    {TReportKind::FileList, "TForm_RO_FileListReport", "File List Report Options", "FileListReport.rtm",
     " File List Report", true, kNoSizing},
    {TReportKind::Drive, "TForm_RO_DriveReport", "Drive Report Options", "DriveReport.rtm", " Drive Report", true,
     "No Drive Information to Report On.  Please collect Drive Information"},
    {TReportKind::Size, "TForm_RO_AnalysisSizeReport", "Analysis: Size Report Options", "AnalysisBySize.rtm",
     " - Analysis Report - Size", false, "No Report/Lines to Print - Perfrom sizing and gather Size Stats first!"},
    {TReportKind::Attribute, "TForm_RO_AnalysisAttributeReport", "Analysis: Attribute Report Options",
     "AnalysisByAttribute.rtm", " - Analysis Report - Attributes", false,
     "No Report/Lines to Print - Perfrom sizing and gather Attribute Stats first!"},
    {TReportKind::CreateDate, "TForm_RO_AnalysisCreateDateReport", "Analysis: Creation Date Report Options",
     "AnalysisByCreateDate.rtm", " - Analysis Report - Creation Date", false,
     "No Report/Lines to Print - Perfrom sizing and gather Date Stats first!"},
    {TReportKind::WriteDate, "TForm_RO_AnalysisWriteDateReport", "Analysis: Last Mod. Date Report Options",
     "AnalysisByWriteDate.rtm", " - Analysis Report - Last Modified Date", false,
     "No Report/Lines to Print - Perfrom sizing and gather Date Stats first!"},
    {TReportKind::AccessDate, "TForm_RO_AnalysisAccessDateReport", "Analysis: Last Acc. Date Report Options",
     "AnalysisByAccessDate.rtm", " - Analysis Report - Last Accessed Date", false,
     "No Report/Lines to Print - Perfrom sizing and gather Date Stats first!"},
    {TReportKind::FileType, "TForm_RO_AnalysisTypeReport", "Analysis: File Type Report Options", "AnalysisByType.rtm",
     " - Analysis Report - Registered File Types", false,
     "No Report/Lines to Print - Perfrom sizing and gather Registered File Type Stats first!"},
    {TReportKind::Extension, "TForm_RO_AnalysisExtentReport", "Analysis: File Extent Report Options",
     "AnalysisByExtent.rtm", " - Analysis Report - File Extensions", false,
     "No Report/Lines to Print - Perfrom sizing and gather Extent Stats first!"},
    {TReportKind::Owner, "TForm_RO_AnalysisOwnerReport", "Analysis: Owner Report Options", "AnalysisByOwner.rtm",
     " - Analysis Report - Owners", false, "No Report/Lines to Print - Perfrom sizing and gather Owner Stats first!"},
    {TReportKind::NameSize, "TForm_RO_AnalysisNameSizeReport", "Analysis: File Name Size Report Options",
     "AnalysisByNameSize.rtm", " - Analysis Report - File Name Size", false,
     "No Report/Lines to Print - Perfrom sizing and gather Name Size Stats first!"},
    {TReportKind::Time, "TForm_RO_AnalysisTimeReport", "Analysis: Time Report Options", "AnalysisByTime.rtm",
     " - Analysis Report - Time", false, "No Report/Lines to Print - Perfrom sizing and gather Time Stats first!"},
    {TReportKind::Top10Largest, "TForm_RO_AnalysisTop10LargestReport", "Analysis: Top 10 Largest Report Options",
     "AnalysisByTop10LargestFiles.rtm", " - Analysis Report - Top '10' Largest Files", true,
     "No Report/Lines to Print - Perfrom sizing and gather Top 10 Largest Stats first!"},
    {TReportKind::Top10Oldest, "TForm_RO_AnalysisTop10OldestReport", "Analysis: Top 10 Oldes Report Options",
     "AnalysisByTop10OldestFiles.rtm", " - Analysis Report - Top '10' Oldest Files", true,
     "No Report/Lines to Print - Perfrom sizing and gather Top 10 Oldest Stats first!"},
    {TReportKind::NtfsPermissions, "TForm_RO_NTFSPermissionsReport", "NTFS Permissions Report Options",
     "NTFSPermissionsReport.rtm", " NTFS Permissions Report", true, kNoSizing},
    {TReportKind::NovellRights, "TForm_RO_NovellRightsReport", "Novell Netware Rights Report Options",
     "NetwareRightsReport.rtm", " Netware Rights Report", true, kNoSizing},
    {TReportKind::MultiChartTree, "TForm_RO_MultiChartReport", "Multi Chart Tree Report Options",
     "MultiChartTreeReport.rtm", " Mutli Scan Chart Report", true, ""},
    {TReportKind::MultiChartAnalysis, "TForm_RO_MultiChartAnalysisReport", "Multi Chart Analysis Report Options",
     "MultiChartAnalysisReport.rtm", " Mutli Scan Chart Report", true, ""},
    {TReportKind::SizingDiff, "TForm_RO_SizingDiffReport", "Sizing Comparison Report Options",
     "TreeDifferenceReport.rtm", " Tree Comparison Report", true, kNoComparison},
    {TReportKind::SizingDiffAnalysis, "TForm_RO_SizingDiffAnalysisReport", "Analysis Comparison Report Options",
     "TreeAnalysisDifferenceReport.rtm", " Analysis Comparison Report - Analysis Type", true, kNoComparison},
}};

}  // namespace

// No search and no bounds check: the kind must be a real enumerator, since a number cast from
// elsewhere could index past the table. The Kind stored in the row is not compared with the
// argument.
const TReportKindInfo& InfoOf(TReportKind kind) { return kKinds[static_cast<size_t>(kind)]; }
const std::array<TReportKindInfo, kReportKindCount>& AllReportKinds() { return kKinds; }
// A range test, so the analysis kinds must stay contiguous in the enum, with Size first and
// Top10Oldest last. A kind inserted between them counts as an analysis report at once.
bool IsAnalysisReport(TReportKind kind) { return kind >= TReportKind::Size && kind <= TReportKind::Top10Oldest; }

}  // namespace orvalis
