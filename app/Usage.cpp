/*
 * Lays out the help text in two columns and decides whether a start goes on to read its arguments.
 * UsageText joins fixed paragraphs with rows that AddSection, AddAnalyses and AddLongSpellings
 * pick from the option tables; all of them pass their rows to AddRow for padding and wrapping.
 * StartFromCommandLine sets the locale first, then answers a help or version request, and parses
 * only when there was none.
 */
#include "app/Usage.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/ProgramVersion.h"

namespace orvalis {
namespace {

// The --help and --version rows in UsageText are spaced by hand to this column; change them
// together.
constexpr size_t kHelpColumn = 32;

void AddRow(std::string& text, const std::string& left, const std::string& help) {
  std::string line = "  " + left;
  // A left part of up to 28 characters fits: with the indent it makes 30, padded to 32. From 29
  // on, the help starts on a line of its own.
  line += line.size() + 1 < kHelpColumn ? std::string(kHelpColumn - line.size(), ' ')
                                        : std::string("\n") + std::string(kHelpColumn, ' ');
  // Long help wraps under itself.
  constexpr size_t kWidth = 100;
  size_t column = kHelpColumn;
  size_t start = 0;
  while (start < help.size()) {
    size_t end = help.find(' ', start);
    if (end == std::string::npos) end = help.size();
    const std::string word = help.substr(start, end - start);
    // The 1 is the blank before the word: at column 95 a word of 4 still ends at 100, a word of 5
    // wraps. A word too long for any line is kept whole.
    if (column > kHelpColumn && column + 1 + word.size() > kWidth) {
      line += "\n" + std::string(kHelpColumn, ' ');
      column = kHelpColumn;
    } else if (column > kHelpColumn) {
      line += ' ';
      ++column;
    }
    line += word;
    column += word.size();
    start = end + 1;
  }
  text += line + "\n";
}

void AddSection(std::string& text, TOptionSection section) {
  for (const TCommandLineOption& option : CommandLineOptions())
    if (option.Section == section) AddRow(text, option.Text + option.Value, option.Help);
}

// The four options of each analysis on one line: print, e-mail, spreadsheet, PDF.
void AddAnalyses(std::string& text) {
  std::vector<std::string> order;
  std::map<std::string, std::string> rows;
  for (const TCommandLineOption& option : CommandLineOptions()) {
    if (option.Section != TOptionSection::Analysis) continue;
    // The test must come before rows[] below creates the entry. The map sorts by name, so order
    // keeps the sequence of the option table.
    if (!rows.contains(option.Help)) order.push_back(option.Help);
    std::string& row = rows[option.Help];
    row += (row.empty() ? "" : " ") + option.Text;
  }
  for (const std::string& name : order) AddRow(text, name, rows[name]);
}

// A long spelling whose option is not in the table gets no row.
void AddLongSpellings(std::string& text) {
  for (const TLongOption& spelling : kLongOptions)
    for (const TCommandLineOption& option : CommandLineOptions())
      if (option.Text == spelling.Option)
        AddRow(text, std::string(spelling.Long) + option.Value, "the same as " + option.Text);
}

}  // namespace

std::string UsageText() {
  std::string text =
      "Usage: Orvalis [options] [directory...]\n"
      "\n"
      "Measures how disk space is used. Without /B the window opens. A directory given without\n"
      "an option is the directory to size, as with /D=. Option names are not case-sensitive;\n"
      "options without a value must be given whole.\n"
      "\n"
      "Start:\n";
  AddSection(text, TOptionSection::Start);
  text +=
      "  --help                        this text\n"
      "  --version                     the program's version\n\nGNU-style spellings:\n";
  AddLongSpellings(text);
  text += "\nBatch outputs (with /B):\n";
  AddSection(text, TOptionSection::Batch);
  text +=
      "\nAnalysis reports (with /B): print, e-mail (=<to>[;<subject>]), spreadsheet (=<file.xlsx>),\n"
      "PDF (=<file.pdf>):\n";
  AddAnalyses(text);
  text += "\nHistory of stored Sizings (with /B; without other outputs nothing is sized):\n";
  AddSection(text, TOptionSection::History);
  text +=
      "\n<flags> of the file list: the first character 1 takes the files of sub-directories too,\n"
      "the third 1 the files' owners (\"1,1\" both). Addresses are separated by blanks.\n"
      "\n"
      "Examples:\n"
      "  Orvalis /srv/data                          open the window on /srv/data\n"
      "  Orvalis /B /srv/data                       size it and print the totals\n"
      "  Orvalis /B /D=/srv/data /SAVE=/var/tmp/data.OUT /PDF=/var/tmp/tree.pdf /TREELEVEL=2\n"
      "  Orvalis /B /D=/home /DBSAVE=main,Nightly /EMAIL=\"admin@example.org;Nightly sizes\"\n"
      "  Orvalis /B /D=/srv /DIFF=main,-4 /DIFFTOP=20 /DIFFPDF=/var/tmp/grew.pdf  what grew in four saves\n"
      "\n"
      "Exit status of a batch run: 0 done; 1 failed (the reason is on standard error and in\n"
      "the log); 2 the command line is wrong; 3 completed, some directories unreadable (their\n"
      "figures are short; standard error names them).\n";
  return text;
}

// Looks at every argument before any parsing, so a help request wins even beside a wrong option.
bool WantsHelp(const std::vector<std::string>& args) {
  for (const auto& a : args)
    if (a == "--help" || a == "-h" || a == "/?" || a == "-?") return true;
  return false;
}

bool WantsVersion(const std::vector<std::string>& args) {
  for (const auto& a : args)
    if (a == "--version") return true;
  return false;
}

namespace {

// The text asked for must have reached standard output; a full disk there is a failure.
void ExitIfNotWritten() {
  // Output is buffered, so a write error may show only at the flush; ferror also catches one from
  // an earlier write.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return;
  // Saved at once, since fprintf may change errno.
  const int error = errno;
  std::fprintf(stderr, "Orvalis: Cannot write to standard output: %s\n", std::strerror(error));
  std::exit(1);
}

}  // namespace

bool StartFromCommandLine(int argc, char** argv, TCommandLine& commandLine) {
  std::setlocale(LC_ALL, "");
  // Must follow the LC_ALL call, which sets this category too: a locale with a decimal comma would
  // turn 1.5 into "1,5".
  std::setlocale(LC_NUMERIC, "C");
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (WantsHelp(args)) {
    std::fputs(UsageText().c_str(), stdout);
    ExitIfNotWritten();
    return false;
  }
  if (WantsVersion(args)) {
    std::printf("Orvalis %s\n", GetProgramVersionString());
    ExitIfNotWritten();
    return false;
  }
  // A wrong command line also returns true; the callers find the reason in commandLine.Error.
  commandLine = ParseCommandLine(args);
  return true;
}

}  // namespace orvalis
