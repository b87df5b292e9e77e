/*
 * Turns the argument strings into a TCommandLine by way of a table of options. BuildOptions gives
 * each option its text, its way of matching, its longest value and a function that stores the
 * result; ParseCommandLine tests each argument against the whole table and runs the function of
 * every match whose value fits. A bad value does not stop the parse but is recorded in Error, so a
 * caller has to look there before acting on the rest.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <functional>
#include <string>
#include <string_view>

#include "engine/PathRoutines.h"
#include "engine/TextCase.h"

namespace orvalis {
namespace {

// How an option's text is compared with the upper-cased argument. Prefix tolerates anything after
// the text, which is how "/I=" carries its value; PrefixWithoutValue leaves out arguments where
// "=" follows the text.
enum class TMatch { Prefix, Exact, PrefixWithoutValue };

// Text has to be in upper case, since only the argument is converted before the comparison.
struct TOption {
  std::string Text;
  TMatch Match;
  // Counted in bytes once enclosing quotes are gone; 0 marks an option without a value, whose
  // Apply receives an empty string.
  size_t MaxLength;
  std::function<void(TCommandLine&, std::string)> Apply;
};

// Removes one enclosing pair at most: a value of two quote marks becomes empty, while a single
// quote mark is kept because of the size test.
std::string StripQuotes(std::string value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
  return value;
}

// Accepts the value only if from_chars consumes all of it. "-2" is read; "3x", "+3", an empty
// value and a number too large for int set Error and leave level as it was.
void ReadLevel(TCommandLine& cl, const std::string& value, int& level) {
  int parsed = 0;
  const char* end = value.data() + value.size();
  const auto result = std::from_chars(value.data(), end, parsed);
  if (value.empty() || result.ec != std::errc() || result.ptr != end) {
    cl.Error = "'" + value + "' is not a valid integer value";
    return;
  }
  level = parsed;
}

std::vector<TOption> BuildOptions() {
  std::vector<TOption> options = {
      {"/B", TMatch::Exact, 0, [](TCommandLine& c, std::string) { c.Batch = true; }},
      {"/RN", TMatch::Exact, 0, [](TCommandLine& c, std::string) { c.RunNow = true; }},
      {"/I=", TMatch::Prefix, 255, [](TCommandLine& c, std::string v) { c.InputFile = std::move(v); }},
      {"/D=", TMatch::Prefix, 255, [](TCommandLine& c, std::string v) { c.Directory = std::move(v); }},
      {"/TREELEVEL=", TMatch::Prefix, 255, [](TCommandLine& c, std::string v) { ReadLevel(c, v, c.TreeLevel); }},
      {"/PR=", TMatch::Prefix, 255, [](TCommandLine& c, std::string v) { ReadLevel(c, v, c.PrintTreeLevel); }},
      {"/PR", TMatch::PrefixWithoutValue, 0, [](TCommandLine& c, std::string) { c.PrintTreeLevel = -2; }},
      {"/E=", TMatch::Prefix, 255, [](TCommandLine& c, std::string v) { c.TreeExcelFile = std::move(v); }},
      {"/PDF=", TMatch::Prefix, 255, [](TCommandLine& c, std::string v) { c.TreePdfFile = std::move(v); }},
      {"/SAVETREERTF=", TMatch::Prefix, 255, [](TCommandLine& c, std::string v) { c.TreeRtfFile = std::move(v); }},
      {"/SAVETREECOLFILE=", TMatch::Prefix, 255,
       [](TCommandLine& c, std::string v) { c.TreeColumnFile = std::move(v); }},
      {"/EMAIL=", TMatch::Prefix, 500, [](TCommandLine& c, std::string v) { c.TreeEmail = std::move(v); }},
      {"/EMAILRPTFMT=", TMatch::Prefix, 255,
       [](TCommandLine& c, std::string v) {
         // Any format other than these three leaves EmailReportFormat unchanged.
         const std::string format = UpperCase(v);
         if (format == "RTF" || format == "PDF" || format == "EXCEL") c.EmailReportFormat = format;
       }},
      {"/PNTFS=", TMatch::Prefix, 255, [](TCommandLine& c, std::string v) { ReadLevel(c, v, c.PrintNtfsLevel); }},
      {"/PNTFS", TMatch::Exact, 0, [](TCommandLine& c, std::string) { c.PrintNtfsLevel = -2; }},
      {"/ENTFSPDF=", TMatch::Prefix, 255, [](TCommandLine& c, std::string v) { c.NtfsPdfFile = std::move(v); }},
      {"/ENTFSRTF=", TMatch::Prefix, 255, [](TCommandLine& c, std::string v) { c.NtfsRtfFile = std::move(v); }},
      {"/ENTFSEXCEL=", TMatch::Prefix, 255, [](TCommandLine& c, std::string v) { c.NtfsExcelFile = std::move(v); }},
      {"/PDI", TMatch::Prefix, 0, [](TCommandLine& c, std::string) { c.PrintDriveInfo = true; }},
      {"/PDFDI=", TMatch::Prefix, 255, [](TCommandLine& c, std::string v) { c.DriveInfoPdfFile = std::move(v); }},
      {"/EXDI=", TMatch::Prefix, 255, [](TCommandLine& c, std::string v) { c.DriveInfoExcelFile = std::move(v); }},
      {"/EDI=", TMatch::Prefix, 500, [](TCommandLine& c, std::string v) { c.DriveInfoEmail = std::move(v); }},
      {"/PFLIST=", TMatch::Prefix, 500, [](TCommandLine& c, std::string v) { c.PrintFileList = std::move(v); }},
      {"/PDFFLIST=", TMatch::Prefix, 755, [](TCommandLine& c, std::string v) { c.FileListPdf = std::move(v); }},
      {"/EXFLIST=", TMatch::Prefix, 755, [](TCommandLine& c, std::string v) { c.FileListExcel = std::move(v); }},
      {"/EFLIST=", TMatch::Prefix, 500, [](TCommandLine& c, std::string v) { c.FileListEmail = std::move(v); }},
      {"/EFL=", TMatch::Prefix, 755, [](TCommandLine& c, std::string v) { c.FileListText = std::move(v); }},
      {"/SAVE=", TMatch::Prefix, 255, [](TCommandLine& c, std::string v) { c.SaveFile = std::move(v); }},
      {"/DBSAVE=", TMatch::Prefix, 500, [](TCommandLine& c, std::string v) { c.DatabaseSave = std::move(v); }},
  };
  // The position is the index into Analyses, so the order must stay that of TBatchAnalysis: T10S
  // at index 9 is Top10Size. A list that is too short would still compile and leave empty codes,
  // whose "/PA" would then match every argument starting that way.
  static constexpr std::array<std::string_view, kBatchAnalysisCount> kCodes{
      "SIZE",     "ATTR",    "CRTDATE",   "MODDATE", "ACCDATE", "TIME",
      "FILETYPE", "FILEEXT", "FILEOWNER", "T10S",    "T10D",    "NAMESIZE"};
  for (size_t i = 0; i < kCodes.size(); ++i) {
    // The two top-ten codes drop the letter A: SIZE gives /PASIZE, /EASIZE=, /EXASIZE= and
    // /PDFASIZE=, but T10S gives /PT10S, /ET10S=, /EXT10S= and /PDFT10S=.
    const bool topTen = kCodes[i] == "T10S" || kCodes[i] == "T10D";
    const std::string code(kCodes[i]);
    // The functions outlive the loop, so they capture i by value.
    options.push_back({(topTen ? "/P" : "/PA") + code, TMatch::Prefix, 0,
                       [i](TCommandLine& c, std::string) { c.Analyses[i].Print = true; }});
    options.push_back({(topTen ? "/E" : "/EA") + code + "=", TMatch::Prefix, 500,
                       [i](TCommandLine& c, std::string v) { c.Analyses[i].EmailTo = std::move(v); }});
    options.push_back({(topTen ? "/EX" : "/EXA") + code + "=", TMatch::Prefix, 500,
                       [i](TCommandLine& c, std::string v) { c.Analyses[i].ExcelFile = std::move(v); }});
    options.push_back({(topTen ? "/PDF" : "/PDFA") + code + "=", TMatch::Prefix, 500,
                       [i](TCommandLine& c, std::string v) { c.Analyses[i].PdfFile = std::move(v); }});
  }
  return options;
}

bool Matches(const TOption& option, const std::string& upper) {
  switch (option.Match) {
    case TMatch::Exact: return upper == option.Text;
    case TMatch::Prefix: return upper.rfind(option.Text, 0) == 0;
    // "/PR=3" must fail here: "/PR" comes after "/PR=" in the table, and its function would
    // overwrite the level 3 with -2.
    case TMatch::PrefixWithoutValue: return upper.rfind(option.Text, 0) == 0 && upper.rfind(option.Text + "=", 0) != 0;
  }
  return false;
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  const std::vector<TOption> options = BuildOptions();
  TCommandLine cl;
  for (const std::string& argument : arguments) {
    const std::string upper = UpperCase(argument);
    bool matched = false;
    // The search goes on after a match, and functions run in table order. When an option is
    // repeated, the later argument overwrites the earlier: /SAVE=a /SAVE=b leaves b.
    for (const TOption& option : options) {
      if (!Matches(option, upper)) continue;
      // Set before the length check, so that a value that is too long is reported in Error and not
      // listed in Ignored as well.
      matched = true;
      std::string value;
      if (option.MaxLength > 0) {
        // Quotes go before the length is measured, so /I= accepts 255 characters plus the pair
        // around them.
        value = StripQuotes(argument.substr(option.Text.size()));
        // A cut value would name another file or directory than the one meant.
        if (value.size() > option.MaxLength) {
          // An earlier message is kept.
          if (cl.Error.empty())
            cl.Error = "The value of " + option.Text + " is " + std::to_string(value.size()) +
                       " characters long; at most " + std::to_string(option.MaxLength) + " are allowed";
          continue;
        }
      }
      option.Apply(cl, std::move(value));
    }
    if (!matched) cl.Ignored.push_back(argument);
  }
  return cl;
}

// An empty value comes back empty instead of being joined to the folder, so it still reads as no
// file named.
std::string ResolveInputFile(const std::string& value, const std::string& inputSpecsFolder) {
  if (value.empty() || value.front() == '/') return value;
  return JoinPath(inputSpecsFolder, value);
}

}  // namespace orvalis
