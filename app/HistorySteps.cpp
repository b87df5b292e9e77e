/*
 * Runs up to three database steps of a batch call, in fixed order: compare two stored Sizings,
 * chart figures over several, delete old ones. RunHistorySteps builds one THistoryRun, whose Run
 * prepares the alias list and then calls the steps asked for. A step splits its option value,
 * opens the alias on a module of its own, gathers its results, disconnects and only then prints or
 * writes. Failures are reported through the session's prompts and come back as a status. The free
 * functions below the class do the rule parsing, the choice of Sizings to delete and the CSV text
 * without touching a database.
 */
#include "app/HistorySteps.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <exception>

#include "app/BatchReportSink.h"
#include "app/CommandLine.h"
#include "compare/HistoryChoice.h"
#include "compare/SizingComparison.h"
#include "compare/TopChanges.h"
#include "database/DataModuleMain.h"
#include "database/DatabaseSetup.h"
#include "database/SizingSchema.h"
#include "engine/Clock.h"
#include "engine/HandledException.h"
#include "engine/UserPrompts.h"
#include "platform/SafeTarget.h"
#include "shell/session/OrvalisSession.h"

namespace orvalis {
namespace {

// ParseChartKind compares these names with lower-cased input, so an entry with a capital could not
// match. The count must follow the list: too small does not compile, too large leaves entries with
// a null name that the comparison would read.
constexpr std::array<std::pair<const char*, TStoredCategoryKind>, 12> kChartKinds{{
    {"size", TStoredCategoryKind::Size},
    {"attribute", TStoredCategoryKind::Attribute},
    {"createdate", TStoredCategoryKind::CreateDate},
    {"modifydate", TStoredCategoryKind::ModifyDate},
    {"accessdate", TStoredCategoryKind::AccessDate},
    {"createtime", TStoredCategoryKind::CreateHour},
    {"modifytime", TStoredCategoryKind::ModifyHour},
    {"accesstime", TStoredCategoryKind::AccessHour},
    {"type", TStoredCategoryKind::FileType},
    {"extension", TStoredCategoryKind::Extension},
    {"namesize", TStoredCategoryKind::NameLength},
    {"owner", TStoredCategoryKind::Owner},
}};

// The whole text must be the number: "12" passes, "12x", "+12" and a value too big for int do not.
// A minus sign is accepted, so callers check the range themselves. value may have been changed
// even when the result is false.
bool WholeNumber(std::string_view text, int& value) {
  if (text.empty()) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Only ASCII letters change, whatever the locale; the bytes of other characters stay as they are.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// "alias,first[,last]": the alias before the first comma; the last part after the last one
// when there are three, so a middle name may hold commas.
struct TThreeParts {
  std::string Alias, First, Last;
  bool HasLast = false;
};
// "main,/a,b,size" gives Alias "main", First "/a,b" and Last "size"; "main,12" gives First "12"
// and no last part. A trailing comma still sets HasLast, with Last empty, so callers must look at
// both.
TThreeParts SplitValue(const std::string& value) {
  TThreeParts parts;
  const size_t first = value.find(',');
  // Without a comma first is npos and the whole value becomes the alias.
  parts.Alias = value.substr(0, first);
  if (first == std::string::npos) return parts;
  std::string rest = value.substr(first + 1);
  const size_t last = rest.rfind(',');
  if (last != std::string::npos) {
    parts.Last = rest.substr(last + 1);
    parts.HasLast = true;
    rest.resize(last);
  }
  parts.First = rest;
  return parts;
}

// The history steps on one batch session; each reports its own failure.
class THistoryRun {
 public:
  // The command line, session and sink are borrowed and must outlive the run.
  THistoryRun(const TCommandLine& cl, TOrvalisSession& session, TBatchReportSink* reports)
      : Cl(cl), Session(session), Reports(reports), Aliases(session.Config().DirectoryADSINI) {}

  // A failed step does not stop the next ones. Pruning comes last, so the comparison and the chart
  // can still read Sizings that it then deletes.
  int Run() {
    if (!PrepareDatabases(Aliases, Session.Config(), Session.Prompts()))
      return Fail("The database list cannot be read");
    int status = 0;
    if (!Cl.Diff.empty()) status = Worst(status, Difference());
    if (!Cl.Chart.empty()) status = Worst(status, Chart());
    if (!Cl.DatabasePrune.empty()) status = Worst(status, Prune());
    return status;
  }

 private:
  // The first failure wins, not the higher number: Worst(1, 2) is 1.
  static int Worst(int a, int b) { return a != 0 ? a : b; }

  // Status 2 is passed for a mistake in the option's value; the default 1 stands for work that
  // failed.
  int Fail(const std::string& text, int status = 1) {
    Session.Prompts().ShowMessage(TMessageKind::Warning, text);
    return status;
  }

  // The database of the alias, opened on the run's own module; nullptr after a report.
  TDbConnection* Open(TDataModule_Main& module, const std::string& alias, const std::string& option) {
    if (alias.empty()) {
      Fail(option + " needs a database alias first", 2);
      return nullptr;
    }
    if (Aliases.IndexOf(alias) < 0) {
      Fail(option + ": there is no database " + alias + " in " + Aliases.FilePath());
      return nullptr;
    }
    if (!module.OpenDatabase(alias)) {
      Fail(option + ": the database " + alias + " cannot be opened");
      return nullptr;
    }
    return module.Connection();
  }

  // Failures end here as false instead of an exception, so a caller can note the status and still
  // produce its other outputs. The log line comes after Commit, so a write that throws is not
  // logged as written.
  bool WriteFile(const std::string& file, const std::string& text, const std::string& what) {
    try {
      TSafeTargetFile target(file);
      target.Write(text);
      target.Commit();
      Session.Log().LogLine("Wrote " + what + " to " + file);
      return true;
    } catch (const std::exception& error) {
      NoteHandledException("Batch history output", error);
      Fail("Cannot write " + what + " to " + file + ": " + error.what());
      return false;
    }
  }

  // A directory given on the command line wins over the session's input, even when it is empty.
  std::string RunDirectory() const { return Cl.Directory ? *Cl.Directory : Session.Input.Directory; }

  // The newer Sizing is settled first, because the choice of the older one is made relative to it.
  // Results are collected in diff while the database is open, and the outputs are made from diff
  // alone.
  int Difference() {
    const TThreeParts parts = SplitValue(Cl.Diff);
    if (parts.First.empty()) return Fail("/DIFF= needs <alias>,<older>[,<newer>]", 2);
    TDataModule_Main module(Aliases, Session.Config(), Session.Prompts());
    TDbConnection* db = Open(module, parts.Alias, "/DIFF=");
    if (!db) return 1;
    try {
      const std::vector<TSizingSummary> all = ListSizings(*db);
      const std::string directory = RunDirectory();
      TSizingSummary newer;
      // "main,3,7" names both Sizings, 3 the older and 7 the newer; "main,3" takes the newest one
      // of the run's directory as the newer. In either case Key 0 means that none was found.
      if (parts.HasLast) {
        const THistoryChoice chosen = ChooseStoredSizing(all, directory, parts.Last, nullptr);
        if (chosen.Sizing.Key == 0) return Fail("/DIFF= newer Sizing: " + chosen.Error);
        newer = chosen.Sizing;
      } else {
        if (directory.empty()) return Fail("/DIFF= without a newer Sizing needs /D=<directory>", 2);
        newer = NewestOfDirectory(all, directory);
        if (newer.Key == 0) return Fail("/DIFF=: the database " + parts.Alias + " holds no Sizing of " + directory);
      }
      const THistoryChoice older = ChooseStoredSizing(all, directory, parts.First, &newer);
      if (older.Sizing.Key == 0) return Fail("/DIFF= older Sizing: " + older.Error);
      // Only a strictly later date is refused; equal times pass.
      if (older.Sizing.SizingDateTime > newer.SizingDateTime)
        return Fail("New Sizing is earlier than Old Sizing.  Cannot Compare.  Please Reselect (Sizing " +
                    std::to_string(older.Sizing.Key) + " is newer than " + std::to_string(newer.Key) + ")");

      THistoryDifference diff;
      diff.Database = parts.Alias;
      diff.Older = older.Sizing;
      diff.Newer = newer;
      // Both sides come from one alias, so the same connection is passed twice.
      diff.Tree = CompareStoredTrees(*db, older.Sizing.Key, *db, newer.Key);
      RefreshPercentDiffs(diff.Tree, TTreeCompareField::Size);
      diff.Sizes = CompareStoredCategories(*db, older.Sizing.Key, *db, newer.Key, TStoredCategoryKind::Size);
      RefreshPercentDiffs(diff.Sizes, TListCompareField::Size);
      // What follows reads only diff, so the database need not stay open while files are written.
      module.Disconnect();
      Session.Log().LogLine("Compared Sizing " + std::to_string(diff.Older.Key) + " with " +
                            std::to_string(diff.Newer.Key) + " of " + parts.Alias);

      int status = 0;
      // Asked for nothing else, the comparison prints its top 20.
      const bool wantTop = Cl.DiffTop >= 0 || !Cl.DiffCsvFile.empty() || !RequestsDiffReports();
      // A negative DiffTop means no count was given, while 0 counts as given. With only a PDF
      // asked for, this part is skipped; with a PDF and a count of 5, five are asked for and the
      // report follows; with only a CSV file the count is 20.
      if (wantTop) {
        const size_t count = Cl.DiffTop >= 0 ? static_cast<size_t>(Cl.DiffTop) : 20;
        const TTopChanges top = TopChanges(diff.Tree, count, TChangeThresholds::FromConfig(Session.Config()));
        // The CSV file replaces the text on standard output. A failed write sets the status but
        // does not keep the reports from being made.
        if (!Cl.DiffCsvFile.empty()) {
          if (!WriteFile(Cl.DiffCsvFile, TopChangesCsv(top), "the comparison's rows")) status = 1;
        } else {
          const std::string text = TopChangesText(top, StoredSizingLabel(parts.Alias, diff.Older),
                                                  StoredSizingLabel(parts.Alias, diff.Newer), Session.Input.ShowSizeIn);
          std::fputs(text.c_str(), stdout);
          std::fflush(stdout);
        }
      }
      if (RequestsDiffReports()) {
        // The sink may be null. By now the top changes are already out, so only the reports are
        // lost.
        if (!Reports) return Fail("The comparison reports cannot be written in this build");
        if (!Reports->ExportDifference(diff, Cl, Session)) status = 1;
      }
      return status;
    } catch (const TDatabaseError& error) {
      NoteHandledException("Batch comparison", error);
      return Fail("/DIFF=: " + std::string(error.what()));
    }
  }

  bool RequestsDiffReports() const {
    return !Cl.DiffPdfFile.empty() || !Cl.DiffExcelFile.empty() || !Cl.DiffRtfFile.empty() || !Cl.DiffHtmlFile.empty();
  }

  // False has two meanings, told apart by error: left empty, the date lies outside the range;
  // filled, an option could not be read. An empty bound is open.
  bool InRange(TDateTime date, std::string& error) const {
    const auto day = [&](const std::string& text, TDateTime& value) {
      int y = 0, m = 0, d = 0;
      // sscanf alone would also take "2024-1-5"; the length of ten refuses it.
      if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3 || !IsValidDate(y, m, d)) {
        error = "'" + text + "' is no date of the form yyyy-mm-dd";
        return false;
      }
      value = EncodeDate(y, m, d);
      return true;
    };
    TDateTime from = 0, to = 0;
    if (!Cl.ChartFrom.empty() && (!day(Cl.ChartFrom, from) || date < from)) return false;
    // The last day counts in full. With a bound of 2024-03-31, a Sizing of that day at 18:00 is to
    // + 0.75 and stays, while midnight of the next day is to + 1 and drops out.
    if (!Cl.ChartTo.empty() && (!day(Cl.ChartTo, to) || date >= to + 1)) return false;
    return true;
  }

  // The form of the value decides the mode: a last part that names a kind makes it a category
  // chart, anything else a directory chart.
  int Chart() {
    const TThreeParts parts = SplitValue(Cl.Chart);
    if (parts.First.empty() && !parts.HasLast) return Fail("/CHART= needs <alias>,<directory or category>[,<kind>]", 2);
    THistoryChart chart;
    std::string target = parts.First;
    if (parts.HasLast) {
      // "main,.txt,extension" charts the category ".txt"; "main,/a,b" was split at its last comma,
      // and since "b" is no kind, the target is joined again to "/a,b".
      if (ParseChartKind(parts.Last, chart.Kind)) {
        chart.Mode = TMultiChartMode::Analysis;
      } else {
        target += "," + parts.Last;  // a directory whose name holds a comma
      }
    }
    // A value such as "main,,size" gets this far: the kind is taken and nothing is left as target.
    if (target.empty()) return Fail("/CHART= needs a directory or a category", 2);
    TDataModule_Main module(Aliases, Session.Config(), Session.Prompts());
    TDbConnection* db = Open(module, parts.Alias, "/CHART=");
    if (!db) return 1;
    try {
      std::vector<TChartSizing> chosen;
      std::string error;
      const std::string directory = chart.Mode == TMultiChartMode::Tree ? target : RunDirectory();
      const std::string base = RemoveTrailingSlash(directory);
      for (const TSizingSummary& s : SizingsOfDirectory(ListSizings(*db), {})) {
        // The prefix is tested with a closing slash, so a Sizing of "/data" reaches "/data/photos"
        // but one of "/dat" does not. The root already ends in a slash and must not get a second.
        const std::string sized = RemoveTrailingSlash(s.SizedDirectory);
        // A directory is charted over the Sizings that reach it; a category over those of /D=.
        const bool mine = chart.Mode == TMultiChartMode::Tree
                              ? base == sized || base.starts_with(sized == "/" ? "/" : sized + "/")
                              : directory.empty() || sized == base;
        if (mine && InRange(s.SizingDateTime, error))
          chosen.push_back({parts.Alias, s.Key, s.SizingDateTime, s.Description});
        // A bad date is the same for every Sizing, so the first one ends the step instead of being
        // reported again and again.
        if (!error.empty()) return Fail("/CHARTFROM= or /CHARTTO=: " + error, 2);
      }
      // Also reached when Sizings match but the date range leaves none of them.
      if (chosen.empty()) return Fail("/CHART=: no stored Sizing of " + parts.Alias + " reaches " + target);
      // The gathering functions ask for a database by name. Here there is just one, so the name is
      // ignored; the connection must stay open until they are done.
      const TOpenChartDatabase open = [db](const std::string&) { return db; };
      if (chart.Mode == TMultiChartMode::Tree) {
        // Directories are stored with their trailing "/".
        chart.Directory = base == "/" ? base : base + "/";
        // The hash must be taken from the same slash-ended text as the directory passed along with
        // it.
        chart.Figures = GatherDirectoryFigures(chosen, open, chart.Directory, DirNameHash(chart.Directory));
      } else {
        chart.Directory = directory;
        chart.Category = target;
        chart.Figures = GatherCategoryFigures(chosen, open, chart.Kind, chart.Category);
      }
      module.Disconnect();
      // Problems are reported, but the status is dropped on purpose of the call: the chart goes on
      // with the points it has.
      for (const std::string& problem : chart.Figures.Problems) Fail("/CHART=: " + problem);
      // Single missing points are kept and marked in the output; only a chart with nothing but
      // missing points fails.
      bool any = false;
      for (const TMultiChartPoint& point : chart.Figures.Points) any = any || !point.Missing;
      if (!any) return Fail("/CHART=: no stored Sizing holds " + target);
      int status = 0;
      if (!Cl.ChartCsvFile.empty() && !WriteFile(Cl.ChartCsvFile, ChartCsv(chart), "the chart's figures")) status = 1;
      if (!Cl.ChartPdfFile.empty()) {
        if (!Reports) return Fail("The chart report cannot be written in this build");
        if (!Reports->ExportChart(chart, Cl, Session)) status = 1;
      }
      // The rows go to standard output only when neither file was asked for.
      if (Cl.ChartCsvFile.empty() && Cl.ChartPdfFile.empty()) std::fputs(ChartCsv(chart).c_str(), stdout);
      return status;
    } catch (const TDatabaseError& error) {
      NoteHandledException("Batch chart", error);
      return Fail("/CHART=: " + std::string(error.what()));
    }
  }

  // "/data//" becomes "/data"; the root "/" and an empty path stay as they are.
  static std::string RemoveTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
  }

  // Each directory is judged on its own, so each keeps its newest Sizing. The choice is complete
  // before anything is deleted.
  int Prune() {
    const TThreeParts parts = SplitValue(Cl.DatabasePrune);
    TPruneRule rule;
    // The rule is the last part given. "main,keep-5" and "main,,keep-5" both work, but text
    // between alias and rule is refused, since the directory is not taken from this option.
    const std::string ruleText = parts.HasLast ? parts.Last : parts.First;
    if ((parts.HasLast && !parts.First.empty()) || !ParsePruneRule(ruleText, rule))
      return Fail("/DBPRUNE= needs <alias>,keep-<n> or <alias>,older-than-<days>, not " + Cl.DatabasePrune, 2);
    TDataModule_Main module(Aliases, Session.Config(), Session.Prompts());
    TDbConnection* db = Open(module, parts.Alias, "/DBPRUNE=");
    if (!db) return 1;
    try {
      const std::vector<TSizingSummary> all = ListSizings(*db);
      std::vector<std::string> directories;
      if (!RunDirectory().empty()) {
        directories.push_back(RunDirectory());
      } else {
        for (const TSizingSummary& s : SizingsOfDirectory(all, {})) {
          const std::string d = RemoveTrailingSlash(s.SizedDirectory);
          // Without this check a directory with several Sizings would be handled once for each,
          // and its keys would be listed repeatedly.
          if (std::find(directories.begin(), directories.end(), d) == directories.end()) directories.push_back(d);
        }
      }
      std::vector<TSizingSummary> going;
      for (const std::string& d : directories)
        for (const TSizingSummary& s : SizingsToPrune(SizingsOfDirectory(all, d), rule, TClock::Now()))
          going.push_back(s);
      // The summaries are kept beside the keys, because the lines printed after the deletion still
      // need each directory and label.
      std::vector<int32_t> keys;
      for (const TSizingSummary& s : going) keys.push_back(s.Key);
      if (!keys.empty()) DeleteSizings(*db, keys);
      module.Disconnect();
      // Reached only when the deletion did not throw, so no line claims a removal that failed.
      for (const TSizingSummary& s : going) {
        const std::string line = "Removed Sizing " + std::to_string(s.Key) + " of " + s.SizedDirectory + ": " +
                                 StoredSizingLabel(parts.Alias, s);
        std::printf("%s\n", line.c_str());
        Session.Log().LogLine(line);
      }
      if (going.empty()) std::printf("No Sizing of %s was old enough to remove\n", parts.Alias.c_str());
      std::fflush(stdout);
      return 0;
    } catch (const TDatabaseError& error) {
      NoteHandledException("Batch database pruning", error);
      return Fail("/DBPRUNE=: nothing was removed: " + std::string(error.what()));
    }
  }

  const TCommandLine& Cl;
  TOrvalisSession& Session;
  // May be null; the steps check it before they use it.
  TBatchReportSink* Reports;
  TKzADSConfig Aliases;
};

}  // namespace

// Names the same three options as THistoryRun::Run. A new step must be added in both places, or
// RunHistorySteps returns before it is reached.
bool RequestsHistory(const TCommandLine& cl) {
  return !cl.Diff.empty() || !cl.Chart.empty() || !cl.DatabasePrune.empty();
}

// A report file counts only together with its own step. CSV files are left out because they are
// written without the sink.
bool RequestsHistoryReports(const TCommandLine& cl) {
  return (!cl.Diff.empty() && (!cl.DiffPdfFile.empty() || !cl.DiffExcelFile.empty() || !cl.DiffRtfFile.empty() ||
                               !cl.DiffHtmlFile.empty())) ||
         (!cl.Chart.empty() && !cl.ChartPdfFile.empty());
}

// With no history option the alias list is not even opened, and the status is 0.
int RunHistorySteps(const TCommandLine& cl, TOrvalisSession& session, TBatchReportSink* reports) {
  if (!RequestsHistory(cl)) return 0;
  return THistoryRun(cl, session, reports).Run();
}

bool ParsePruneRule(const std::string& text, TPruneRule& rule) {
  const std::string lower = Lower(text);
  int value = 0;
  // Reset first, so a refused text leaves both forms off. "Keep-5" gives KeepNewest 5; "keep-0" is
  // refused, but "older-than-0" is allowed. The offsets 5 and 11 are the lengths of the two
  // prefixes.
  rule = {};
  if (lower.starts_with("keep-") && WholeNumber(std::string_view(lower).substr(5), value) && value >= 1) {
    rule.KeepNewest = value;
    return true;
  }
  if (lower.starts_with("older-than-") && WholeNumber(std::string_view(lower).substr(11), value) && value >= 0) {
    rule.OlderThanDays = value;
    return true;
  }
  return false;
}

std::vector<TSizingSummary> SizingsToPrune(const std::vector<TSizingSummary>& sizings, const TPruneRule& rule,
                                           TDateTime now) {
  std::vector<TSizingSummary> going;
  // A single Sizing is the newest and stays; for an empty list the subtraction below would wrap
  // around.
  if (sizings.size() < 2) return going;
  const size_t newest = sizings.size() - 1;  // never goes
  for (size_t i = 0; i < newest; ++i) {
    // newest - i is the number of later Sizings. With five and keep-2, i = 0, 1 and 2 have 4, 3
    // and 2 later ones and go; i = 3 has one and stays. The check for at least 1 comes before the
    // cast, which would turn -1 into a huge number.
    const bool beyondCount = rule.KeepNewest >= 1 && newest - i >= static_cast<size_t>(rule.KeepNewest);
    // A Sizing exactly as old as the limit stays.
    const bool tooOld = rule.OlderThanDays >= 0 && sizings[i].SizingDateTime < now - rule.OlderThanDays;
    if (beyondCount || tooOld) going.push_back(sizings[i]);
  }
  return going;
}

// Case does not matter. On false kind is left untouched.
bool ParseChartKind(const std::string& name, TStoredCategoryKind& kind) {
  const std::string lower = Lower(name);
  for (const auto& [text, k] : kChartKinds)
    if (lower == text) {
      kind = k;
      return true;
    }
  return false;
}

// Every row must have as many cells as the header: date, description, one per value of the mode,
// and the note.
std::string ChartCsv(const THistoryChart& chart) {
  std::string csv = "Date,Description";
  for (const TMultiChartValue& value : MultiChartValues(chart.Mode)) csv += "," + std::string(value.Field);
  csv += ",Note\n";
  for (const TMultiChartPoint& point : chart.Figures.Points) {
    csv += IsoDateTimeText(point.Date) + "," + CsvField(point.Description);
    for (const double v : point.Values) {
      char number[32];
      // Rounded to a whole number, so 12.6 is written as 13 and no decimal sign can disturb the
      // commas.
      std::snprintf(number, sizeof number, "%.0f", v);
      csv += std::string(",") + number;
    }
    // A point without values gets one zero per column, which keeps the note in its place.
    if (point.Values.empty())
      for (size_t i = 0; i < MultiChartValues(chart.Mode).size(); ++i) csv += ",0";
    csv += point.Missing ? ",not in this Sizing\n" : ",\n";
  }
  return csv;
}

}  // namespace orvalis
