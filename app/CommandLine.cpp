/*
 * Turns the program's arguments into a TCommandLine by way of a table. BuildOptions makes one row
 * per option, each holding its spelling, its longest value and a closure that writes one member of
 * the request; four more rows per analysis come from kAnalysisCodes. ParseCommandLine rewrites
 * long spellings, tries every row on each argument and runs the closures of those that match.
 * Problems do not stop the parse: they end up in Error or Ignored, which the caller has to look
 * at. Relative directories are made absolute once, after the last argument.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/ListRoutines.h"
#include "engine/PathRoutines.h"
#include "engine/TextCase.h"
#include "platform/FileSystem.h"

namespace orvalis {

// A row's position is the index into TCommandLine::Analyses, so a change of order here must be
// made in TBatchAnalysis too, or an option would fill the request of another analysis. Codes
// become part of option spellings and must be upper case. Raising kBatchAnalysisCount without
// adding a row leaves null pointers here, from which BuildOptions would construct strings.
const std::array<TAnalysisCode, kBatchAnalysisCount> kAnalysisCodes{{{"SIZE", "files by size"},
                                                                     {"ATTR", "files by attribute"},
                                                                     {"CRTDATE", "files by creation date"},
                                                                     {"MODDATE", "files by modification date"},
                                                                     {"ACCDATE", "files by access date"},
                                                                     {"TIME", "files by hour of the day"},
                                                                     {"FILETYPE", "files by registered type"},
                                                                     {"FILEEXT", "files by extension"},
                                                                     {"FILEOWNER", "files by owner"},
                                                                     {"T10S", "the ten largest files"},
                                                                     {"T10D", "the ten oldest files"},
                                                                     {"NAMESIZE", "files by name length"}}};

namespace {

using TApply = std::function<void(TCommandLine&, std::string)>;

// Removes one pair of quotes, and only when both ends have one: "\"a b\"" loses them, "\"a" stays
// as it is. The size test keeps a lone quote from counting as both ends.
std::string StripQuotes(std::string value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
  return value;
}

// Writes level only when the whole text is an integer, so after a bad value the member keeps its
// default or earlier value. A minus sign is accepted, which makes /PR=-2 the same as /PR; a plus
// sign or a leading blank is not.
void ReadLevel(TCommandLine& cl, const std::string& value, int& level) {
  int parsed = 0;
  const char* end = value.data() + value.size();
  const auto result = std::from_chars(value.data(), end, parsed);
  // The end test rejects trailing text: "3x" parses as 3 but stops before the x. A number too
  // large for int comes back through ec.
  if (value.empty() || result.ec != std::errc() || result.ptr != end) {
    cl.Error = "'" + value + "' is not a valid integer value";
    return;
  }
  level = parsed;
}

// A value-taking option; its text ends with "=".
TCommandLineOption Valued(std::string text, size_t maxLength, std::string value, std::string help,
                          TOptionSection section, TApply apply) {
  // maxLength must be above 0, because ParseCommandLine takes 0 to mean that the option has no
  // value and would hand apply an empty string.
  return {std::move(text), TOptionMatch::Prefix, maxLength, std::move(value), std::move(help),
          section,         std::move(apply)};
}

// The exact match keeps "/PR" and "/PR=" apart: "/PR=3" does not equal "/PR", so only the row that
// takes a value applies.
TCommandLineOption Flag(std::string text, std::string help, TOptionSection section, TApply apply) {
  return {std::move(text), TOptionMatch::Exact, 0, {}, std::move(help), section, std::move(apply)};
}

// Sets a text member from the option's value.
template <typename TMember>
TApply Store(TMember member) {
  // Works for std::string and std::optional<std::string> members alike. An option given twice
  // keeps its last value, and an empty "/D=" leaves Directory set but empty, which differs from
  // not given.
  return [member](TCommandLine& c, std::string v) { c.*member = std::move(v); };
}

TApply StoreLevel(int TCommandLine::*member) {
  return [member](TCommandLine& c, std::string v) { ReadLevel(c, v, c.*member); };
}

// Sets a member to a fixed value: a flag's meaning.
template <typename TMember, typename TValue>
TApply Set(TMember member, TValue value) {
  return [member, value](TCommandLine& c, std::string) { c.*member = value; };
}

// Sets a text member of analysis i's request from the option's value.
TApply StoreForAnalysis(size_t i, std::string TAnalysisRequest::*member) {
  // The index is captured by copy, since the closure runs long after the loop in BuildOptions has
  // ended.
  return [i, member](TCommandLine& c, std::string v) { c.Analyses[i].*member = std::move(v); };
}

// Spellings must be written in upper case, as Matches compares them with the upper-cased argument.
// The length of Text also marks where the value starts.
std::vector<TCommandLineOption> BuildOptions() {
  constexpr auto S = TOptionSection::Start;
  constexpr auto B = TOptionSection::Batch;
  constexpr auto H = TOptionSection::History;
  std::vector<TCommandLineOption> options = {
      Flag("/B", "batch mode: size, write the outputs asked for, exit", S, Set(&TCommandLine::Batch, true)),
      Flag("/RN", "start the Sizing at once (window)", S, Set(&TCommandLine::RunNow, true)),
      Flag("/X", "stay on one file system: directories of other mounts are not entered", S,
           Set(&TCommandLine::OneFileSystem, true)),
      Valued("/I=", 255, "<file.INP>", "input specification (a bare name: from the InputSpecs folder)", S,
             Store(&TCommandLine::InputFile)),
      Valued("/D=", 255, "<dir>[|<dir>...]", "directories to size, separated by \"|\"", S,
             Store(&TCommandLine::Directory)),
      Valued("/TREELEVEL=", 255, "<n>", "level down to which the tree and permission reports go", B,
             StoreLevel(&TCommandLine::TreeLevel)),
      Valued("/PR=", 255, "<n>", "print the tree report down to level n", B, StoreLevel(&TCommandLine::PrintTreeLevel)),
      Flag("/PR", "print the tree report down to /TREELEVEL=", B, Set(&TCommandLine::PrintTreeLevel, -2)),
      Valued("/E=", 255, "<file.xlsx>", "the tree report as a spreadsheet", B, Store(&TCommandLine::TreeExcelFile)),
      Valued("/PDF=", 255, "<file.pdf>", "the tree report as PDF", B, Store(&TCommandLine::TreePdfFile)),
      Valued("/SAVETREERTF=", 255, "<file.rtf>", "the tree report as RTF", B, Store(&TCommandLine::TreeRtfFile)),
      Valued("/SAVETREECOLFILE=", 255, "<file.Txt>", "the tree as a fixed-column text file", B,
             Store(&TCommandLine::TreeColumnFile)),
      Valued("/EMAIL=", 500, "<to>[;<subject>]", "e-mail the tree report (addresses separated by blanks)", B,
             Store(&TCommandLine::TreeEmail)),
      Valued("/EMAILRPTFMT=", 255, "RTF|PDF|EXCEL", "format of e-mailed reports (default RTF)", B,
             [](TCommandLine& c, std::string v) {
               // Stored in upper case, so "pdf" becomes "PDF". Any other word leaves
               // EmailReportFormat unchanged and sets no Error.
               const std::string format = UpperCase(v);
               if (format == "RTF" || format == "PDF" || format == "EXCEL") c.EmailReportFormat = format;
             }),
      Valued("/PNTFS=", 255, "<n>", "print the permissions report down to level n", B,
             StoreLevel(&TCommandLine::PrintNtfsLevel)),
      Flag("/PNTFS", "print the permissions report down to /TREELEVEL=", B, Set(&TCommandLine::PrintNtfsLevel, -2)),
      Valued("/ENTFSPDF=", 255, "<file.pdf>", "the permissions report as PDF", B, Store(&TCommandLine::NtfsPdfFile)),
      Valued("/ENTFSRTF=", 255, "<file.rtf>", "the permissions report as RTF", B, Store(&TCommandLine::NtfsRtfFile)),
      Valued("/ENTFSEXCEL=", 255, "<file.xlsx>", "the permissions report as a spreadsheet", B,
             Store(&TCommandLine::NtfsExcelFile)),
      Flag("/PDI", "print the drive information report", B, Set(&TCommandLine::PrintDriveInfo, true)),
      Valued("/PDFDI=", 255, "<file.pdf>", "the drive information report as PDF", B,
             Store(&TCommandLine::DriveInfoPdfFile)),
      Valued("/EXDI=", 255, "<file.xlsx>", "the drive information report as a spreadsheet", B,
             Store(&TCommandLine::DriveInfoExcelFile)),
      Valued("/EDI=", 500, "<to>[;<subject>]", "e-mail the drive information report", B,
             Store(&TCommandLine::DriveInfoEmail)),
      Valued("/PFLIST=", 500, "<flags>", "print the file list report", B, Store(&TCommandLine::PrintFileList)),
      Valued("/PDFFLIST=", 755, "<file.pdf>;<flags>", "the file list report as PDF", B,
             Store(&TCommandLine::FileListPdf)),
      Valued("/EXFLIST=", 755, "<file.xlsx>;<flags>", "the file list report as a spreadsheet", B,
             Store(&TCommandLine::FileListExcel)),
      Valued("/EFLIST=", 500, "<to>;<subject>;<flags>", "e-mail the file list report", B,
             Store(&TCommandLine::FileListEmail)),
      Valued("/EFL=", 755, "<file.txt>;<flags>", "the file list as a fixed-column text file", B,
             Store(&TCommandLine::FileListText)),
      Valued("/SAVE=", 255, "<file.OUT>", "save the results as an XML file", B, Store(&TCommandLine::SaveFile)),
      Valued("/DBSAVE=", 500, "<alias>,<name>[,<level>]", "save the Sizing into the database alias", B,
             Store(&TCommandLine::DatabaseSave)),
      Valued("/DIFF=", 500, "<alias>,<older>[,<newer>]",
             "compare two stored Sizings (key, name, date or -N: the Nth before the newer; newer left out: the "
             "latest of /D=)",
             H, Store(&TCommandLine::Diff)),
      Valued("/DIFFTOP=", 255, "<n>", "print the n directories that grew and the n that shrank most", H,
             StoreLevel(&TCommandLine::DiffTop)),
      Valued("/DIFFCSV=", 255, "<file.csv>", "the same rows as CSV", H, Store(&TCommandLine::DiffCsvFile)),
      Valued("/DIFFPDF=", 255, "<file.pdf>", "the comparison reports (tree, and by size beside it) as PDF", H,
             Store(&TCommandLine::DiffPdfFile)),
      Valued("/DIFFEXCEL=", 255, "<file.xlsx>", "the comparison reports as spreadsheets", H,
             Store(&TCommandLine::DiffExcelFile)),
      Valued("/DIFFRTF=", 255, "<file.rtf>", "the comparison reports as RTF", H, Store(&TCommandLine::DiffRtfFile)),
      Valued("/DIFFHTML=", 255, "<file.html>", "the comparison reports as HTML", H, Store(&TCommandLine::DiffHtmlFile)),
      Valued("/CHART=", 500, "<alias>,<dir>|<category>[,<kind>]",
             "chart every stored Sizing of a directory, or a category of kind size, attribute, createdate, "
             "modifydate, accessdate, createtime, modifytime, accesstime, type, extension, namesize or owner",
             H, Store(&TCommandLine::Chart)),
      Valued("/CHARTFROM=", 255, "<yyyy-mm-dd>", "chart only the Sizings from that day on", H,
             Store(&TCommandLine::ChartFrom)),
      Valued("/CHARTTO=", 255, "<yyyy-mm-dd>", "chart only the Sizings up to that day", H,
             Store(&TCommandLine::ChartTo)),
      Valued("/CHARTPDF=", 255, "<file.pdf>", "the chart's report with its picture as PDF", H,
             Store(&TCommandLine::ChartPdfFile)),
      Valued("/CHARTCSV=", 255, "<file.csv>", "the chart's figures as CSV", H, Store(&TCommandLine::ChartCsvFile)),
      Valued("/DBPRUNE=", 500, "<alias>,keep-<n>|older-than-<days>",
             "remove old Sizings of /D= (or of every directory), never the newest; says which", H,
             Store(&TCommandLine::DatabasePrune)),
  };
  // Adds the print, e-mail, spreadsheet and PDF rows of each analysis. SIZE gives /PASIZE,
  // /EASIZE=, /EXASIZE= and /PDFASIZE=; the two top-ten codes go without the A, so T10S gives
  // /PT10S, /ET10S=, /EXT10S= and /PDFT10S=.
  for (size_t i = 0; i < kAnalysisCodes.size(); ++i) {
    const std::string code = kAnalysisCodes[i].Code;
    const std::string name = kAnalysisCodes[i].Name;
    const bool topTen = code == "T10S" || code == "T10D";
    constexpr auto A = TOptionSection::Analysis;
    // Needs its own closure because Set reaches only direct members of TCommandLine, not one
    // inside an element of Analyses.
    options.push_back(Flag((topTen ? "/P" : "/PA") + code, name, A,
                           [i](TCommandLine& c, std::string) { c.Analyses[i].Print = true; }));
    options.push_back(Valued((topTen ? "/E" : "/EA") + code + "=", 500, "<to>[;<subject>]", name, A,
                             StoreForAnalysis(i, &TAnalysisRequest::EmailTo)));
    options.push_back(Valued((topTen ? "/EX" : "/EXA") + code + "=", 500, "<file.xlsx>", name, A,
                             StoreForAnalysis(i, &TAnalysisRequest::ExcelFile)));
    options.push_back(Valued((topTen ? "/PDF" : "/PDFA") + code + "=", 500, "<file.pdf>", name, A,
                             StoreForAnalysis(i, &TAnalysisRequest::PdfFile)));
  }
  return options;
}

// upper is the whole argument, value included, so a prefix row tests only the start of it.
bool Matches(const TCommandLineOption& option, const std::string& upper) {
  if (option.Match == TOptionMatch::Exact) return upper == option.Text;
  return upper.starts_with(option.Text);
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<TCommandLineOption>& CommandLineOptions() {
  static const std::vector<TCommandLineOption> options = BuildOptions();
  return options;
}

// Swaps only the leading part and keeps the rest: "--dir=/srv" becomes "/D=/srv" and "--batch"
// becomes "/B". "--batchx" comes back unchanged, since a spelling without "=" must match in full.
std::string ShortSpelling(const std::string& argument) {
  for (const TLongOption& spelling : kLongOptions) {
    const bool takesValue = spelling.Long.ends_with('=');
    if (takesValue ? argument.starts_with(spelling.Long) : argument == spelling.Long)
      return std::string(spelling.Option) + argument.substr(spelling.Long.size());
  }
  return argument;
}

// Entries given relative to the working folder name it: the results, the history and later
// comparisons must not depend on where the run was started.
std::string AbsoluteEntries(const std::string& list) {
  // The error_code form does not throw on failure; without a working folder to name, the list is
  // returned as given.
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  if (error) return list;
  std::string result;
  size_t start = 0;
  // Splits at each "|" and puts the bars back, so the number and order of entries stay the same,
  // empty ones included. From /srv, "data|/opt" becomes "/srv/data|/opt".
  while (true) {
    const size_t end = list.find('|', start);
    const std::string entry = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string relative = Trim(entry);
    // These entries are copied as typed, without the trimming. The trimmed text serves the test
    // and the relative entries.
    const bool absolute =
        relative.empty() || relative.front() == '/' || relative.front() == '\\' || IsFtpEntry(relative);
    if (absolute) {
      result += entry;
    } else {
      while (relative.starts_with("./")) relative.erase(0, 2);
      // "." gives the folder itself, where joining would give "/srv/.". Nothing else is
      // normalised: "../x" becomes "/srv/../x".
      result += relative == "." ? folder.string() : (folder / relative).string();
    }
    if (end == std::string::npos) break;
    result += '|';
    start = end + 1;
  }
  return result;
}

// Each argument goes through three stages: the option table, then the test for an existing
// directory, then Ignored. The arguments after a faulty one are still read.
TCommandLine ParseCommandLine(const std::vector<std::string>& givenArguments) {
  const std::vector<TCommandLineOption>& options = CommandLineOptions();
  TCommandLine cl;
  for (const std::string& given : givenArguments) {
    const std::string argument = ShortSpelling(given);
    // The upper-case copy serves matching only; values are cut from argument and keep their case.
    const std::string upper = UpperCase(argument);
    bool matched = false;
    for (const TCommandLineOption& option : options) {
      if (!Matches(option, upper)) continue;
      // Set before the length check, so an over-long value is reported in Error and does not also
      // turn up as a directory or in Ignored.
      matched = true;
      std::string value;
      if (option.MaxLength > 0) {
        // Quotes are taken off before the length is measured and do not count towards the limit.
        value = StripQuotes(argument.substr(option.Text.size()));
        // A cut value would name another file or directory than the one meant.
        if (value.size() > option.MaxLength) {
          // An earlier message is kept. Apply is skipped either way, so the member stays as it
          // was.
          if (cl.Error.empty())
            cl.Error = "The value of " + option.Text + " is " + std::to_string(value.size()) +
                       " characters long; at most " + std::to_string(option.MaxLength) + " are allowed";
          continue;
        }
      }
      option.Apply(cl, std::move(value));
    }
    if (matched) continue;
    // "Orvalis /srv/data": the directory to size, as if /D= stood before it.
    if (IsExistingDirectory(argument)) {
      // Bare directories add to the list while /D= replaces it: "/srv/a /srv/b" gives
      // "/srv/a|/srv/b", but "/srv/a /D=/srv/b" leaves only "/srv/b". The test for empty avoids a
      // leading bar after a blank "/D=".
      cl.Directory = cl.Directory && !cl.Directory->empty() ? *cl.Directory + "|" + argument : argument;
      continue;
    }
    // Keeps the argument as the user typed it, not the rewritten spelling.
    cl.Ignored.push_back(given);
  }
  // Done after the loop because entries may come from /D= and from bare arguments. An unset
  // Directory stays unset.
  if (cl.Directory) cl.Directory = AbsoluteEntries(*cl.Directory);
  return cl;
}

// Only a leading "/" counts as absolute, so "sub/daily.INP" and "./daily.INP" are also looked for
// under inputSpecsFolder, not the working folder. An empty value stays empty and does not turn
// into the folder's own path.
std::string ResolveInputFile(const std::string& value, const std::string& inputSpecsFolder) {
  if (value.empty() || value.front() == '/') return value;
  return JoinPath(inputSpecsFolder, value);
}

}  // namespace orvalis
