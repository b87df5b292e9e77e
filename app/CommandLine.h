// The program's command line: the options of an interactive start and the batch request.
// Options match without regard to case: those that take a value as a prefix ending in "=",
// the others exactly. Values keep their case. A value longer than the option's maximum length
// is an error, never cut. An argument may set several options; one that sets none and names an
// existing directory is a directory to size, any other is kept in Ignored for the caller.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvalis {

// Analyses that batch mode can print, e-mail and export, in the order the batch steps run them.
enum class TBatchAnalysis {
  Size,
  Attr,
  CrtDate,
  ModDate,
  AccDate,
  Time,
  FileType,
  FileExt,
  FileOwner,
  Top10Size,
  Top10Date,
  NameSize
};
inline constexpr int kBatchAnalysisCount = 12;

struct TAnalysisRequest {
  bool Print = false;
  std::string EmailTo;  // recipients[;subject]
  std::string ExcelFile;
  std::string PdfFile;
  bool Requested() const { return Print || !EmailTo.empty() || !ExcelFile.empty() || !PdfFile.empty(); }
};

struct TCommandLine {
  // Interactive start.
  bool Batch = false;
  bool RunNow = false;
  bool OneFileSystem = false;  // /X
  std::string InputFile;
  std::optional<std::string> Directory;

  // Batch request. Levels: -1 not given, -2 "down to /TREELEVEL=".
  int TreeLevel = -1;
  int PrintTreeLevel = -1;
  std::string TreeExcelFile, TreePdfFile, TreeRtfFile, TreeColumnFile, TreeEmail;
  std::string EmailReportFormat;  // "RTF", "PDF" or "EXCEL"; empty leaves the setting
  int PrintNtfsLevel = -1;
  std::string NtfsPdfFile, NtfsRtfFile, NtfsExcelFile;
  bool PrintDriveInfo = false;
  std::string DriveInfoPdfFile, DriveInfoExcelFile, DriveInfoEmail;
  std::string PrintFileList, FileListPdf, FileListExcel, FileListEmail, FileListText;
  std::string SaveFile;
  std::string DatabaseSave;
  std::array<TAnalysisRequest, kBatchAnalysisCount> Analyses{};

  // History of stored Sizings (with /B; no Sizing is run when only these are given).
  std::string Diff;  // alias,older[,newer]
  std::string DiffPdfFile, DiffExcelFile, DiffRtfFile, DiffHtmlFile, DiffCsvFile;
  int DiffTop = -1;   // -1 not given
  std::string Chart;  // alias,directory-or-category[,kind]
  std::string ChartPdfFile, ChartCsvFile;
  std::string ChartFrom, ChartTo;  // YYYY-MM-DD, both ends included
  std::string DatabasePrune;       // alias,keep-N or alias,older-than-D

  // Set when an argument could not be read (a level that is not an integer, a value too long).
  std::string Error;
  // Arguments that match no option and name no directory, in the order given.
  std::vector<std::string> Ignored;
};

enum class TOptionMatch { Prefix, Exact };

// Where --help lists an option.
enum class TOptionSection { Start, Batch, Analysis, History };

// One row of the parser's table; --help is made from the same rows.
struct TCommandLineOption {
  std::string Text;  // upper case; ends with "=" when the option takes a value
  TOptionMatch Match;
  size_t MaxLength;   // 0: no value
  std::string Value;  // the value's form for --help, as "<file>"
  std::string Help;   // one line; the analyses' rows name their analysis
  TOptionSection Section;
  std::function<void(TCommandLine&, std::string)> Apply;
};

const std::vector<TCommandLineOption>& CommandLineOptions();

// GNU-style spellings of the common options, as users of other Linux tools type them; matched
// with their case, and the ones ending with "=" take the value that follows.
struct TLongOption {
  std::string_view Long;
  std::string_view Option;  // the option it stands for
};
inline constexpr std::array<TLongOption, 5> kLongOptions{
    {{"--batch", "/B"}, {"--run", "/RN"}, {"--dir=", "/D="}, {"--input=", "/I="}, {"--save=", "/SAVE="}}};
// The argument in the option's own spelling when it is one of the long ones; else as it is.
std::string ShortSpelling(const std::string& argument);

// The analysis codes in TBatchAnalysis order, with the names --help gives them.
struct TAnalysisCode {
  const char* Code;
  const char* Name;
};
extern const std::array<TAnalysisCode, kBatchAnalysisCount> kAnalysisCodes;

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The input specification file of /I=: a relative name is taken from the input-specification
// folder.
std::string ResolveInputFile(const std::string& value, const std::string& inputSpecsFolder);

}  // namespace orvalis
