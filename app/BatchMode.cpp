#include "app/BatchMode.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/BatchReportSink.h"
#include "app/CommandLine.h"
#include "app/HistorySteps.h"
#include "database/DatabaseSetup.h"
#include "engine/HandledException.h"
#include "engine/ListRoutines.h"
#include "engine/PathRoutines.h"
#include "engine/TextCase.h"
#include "engine/UserPrompts.h"
#include "engine/VisibleText.h"
#include "platform/FileSystem.h"
#include "platform/OutputNotice.h"
#include "platform/PhaseClock.h"
#include "shell/session/OrvalisSession.h"
#include "shell/support/TestFault.h"
#include "sizing/TreeExports.h"
#include "xmlio/InputSpecFile.h"
#include "xmlio/ResultsFile.h"
#include "xmlio/XmlErrors.h"

namespace orvalis {
namespace {

// Nobody is there to answer: messages go to the log and to standard error, questions get No.
class TBatchPrompts final : public TUserPrompts {
 public:
  void ShowMessage(TMessageKind, std::string_view text) override {
    std::fprintf(stderr, "Orvalis: %.*s\n", static_cast<int>(text.size()), text.data());
    // Until RunBatch sets Log, messages reach standard error only.
    if (Log) Log->WriteForced(text, 0);
  }
  bool AskYesNo(std::string_view question) override {
    // The question is logged together with its answer, so the log shows what was declined.
    ShowMessage(TMessageKind::Information, std::string(question) + " [No]");
    return false;
  }
  TLogToFile* Log = nullptr;
};

// What the error report reads: the run's state and routine texts.
class TBatchProgress final : public TSizingStatusTexts {
 public:
  void SetSizingState(std::string_view text) override {
    if (Config) Config->SetSizingState(text);
  }
  void SetCodeSection(std::string_view text) override {
    if (Config) Config->CodeSection = text;
  }
  void SetFileStatus(std::string_view name, std::string_view directory) override {
    if (Config) Config->SetFileStatus(name, directory);
  }
  void SetFileDirectory(std::string_view directory) override {
    if (Config) Config->SetFileDirectory(directory);
  }
  void SetFileName(std::string_view name) override {
    if (Config) Config->SetFileName(name);
  }
  TKzAppConfig* Config = nullptr;
};

// The statistics that the requested analyses need.
void SwitchOnRequestedStatistics(const TCommandLine& cl, TInputObject& input) {
  // The switches are only turned on here. A statistic that the input settings already ask for
  // stays on even when no report needs it.
  const auto requested = [&](TBatchAnalysis a) { return cl.Analyses[static_cast<size_t>(a)].Requested(); };
  if (requested(TBatchAnalysis::FileType)) input.DoUpdateFileTypeStats = true;
  if (requested(TBatchAnalysis::FileExt)) input.DoUpdateFileExtentStats = true;
  if (requested(TBatchAnalysis::FileOwner)) input.DoUpdateFileOwnerStats = true;
  if (requested(TBatchAnalysis::NameSize)) input.DoUpdateFileNameSizeStats = true;
  if (requested(TBatchAnalysis::Top10Size)) input.DoUpdateTop10SizeStats = true;
  if (requested(TBatchAnalysis::Top10Date)) input.DoUpdateTop10OldDateStats = true;
  // The permissions report prints what the Sizing gathered.
  if (cl.PrintNtfsLevel != -1 || !cl.NtfsPdfFile.empty() || !cl.NtfsRtfFile.empty() || !cl.NtfsExcelFile.empty())
    input.DoUpdateFileAccessStats = true;
}

// The log of the batch run in progress, for messages of the libraries it uses; what comes
// before the log is open waits for it.
TLogToFile* RunningBatchLog = nullptr;
std::vector<std::string> EarlyLibraryMessages;

// Returns the status 1 so that a caller can report and leave in one statement.
int Fail(TOrvalisSession& session, const std::string& text) {
  session.Prompts().ShowMessage(TMessageKind::Warning, text);
  return 1;
}

// Entries that lie inside another entry (or name the same directory another way): their
// directories are entered once, under whichever entry the run meets first.
void WarnAboutNestedEntries(TUserPrompts& prompts, const std::vector<std::string>& entries) {
  std::vector<std::pair<std::string, std::filesystem::path>> local;
  for (const std::string& entry : entries) {
    if (Trim(entry).empty() || IsFtpEntry(entry)) continue;
    std::error_code error;
    // Resolving links and dots lets two spellings of one directory compare equal. An entry that
    // cannot be resolved is left out of the comparison.
    const std::filesystem::path canonical = std::filesystem::canonical(entry, error);
    if (!error) local.emplace_back(entry, canonical);
  }
  // Compares whole path components: /data/sub lies inside /data, but /data2 does not. Equal paths
  // count as inside each other.
  const auto inside = [](const std::filesystem::path& inner, const std::filesystem::path& outer) {
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i)
      if (i == inner.end() || *i != *o) return false;
    return true;
  };
  // Each ordered pair is tried, since the outer entry may come before or after the inner one. Two
  // entries with the same path would match both ways round, so the a < b test lets them warn once.
  for (size_t a = 0; a < local.size(); ++a)
    for (size_t b = 0; b < local.size(); ++b)
      if (a != b && (a < b || local[a].second != local[b].second) && inside(local[b].second, local[a].second))
        prompts.ShowMessage(TMessageKind::Warning, "Warning: " + local[b].first + " lies inside " + local[a].first +
                                                       "; its directories are sized once");
}

// The directories the run could not read go to standard error (the run has logged them);
// the status says the results are complete but short by them.
int ReportUnreadable(const TSizingRun& run) {
  if (run.UnreadableCount() == 0) return 0;
  std::fprintf(stderr, "Orvalis: completed, some directories unreadable: %zu could not be read\n",
               run.UnreadableCount());
  for (const std::string& path : run.FirstUnreadable()) std::fprintf(stderr, "  %s\n", VisibleText(path).c_str());
  if (run.UnreadableCount() > run.FirstUnreadable().size())
    std::fprintf(stderr, "  ... and %zu more\n", run.UnreadableCount() - run.FirstUnreadable().size());
  return kExitSomeUnreadable;
}

}  // namespace

bool RequestsReports(const TCommandLine& cl) {
  for (const TAnalysisRequest& analysis : cl.Analyses)
    if (analysis.Requested()) return true;
  return !cl.TreeEmail.empty() || !cl.DriveInfoEmail.empty() || !cl.FileListEmail.empty() || cl.PrintTreeLevel != -1 ||
         !cl.TreeExcelFile.empty() || !cl.TreePdfFile.empty() || !cl.TreeRtfFile.empty() || cl.PrintDriveInfo ||
         !cl.DriveInfoPdfFile.empty() || !cl.DriveInfoExcelFile.empty() || !cl.PrintFileList.empty() ||
         !cl.FileListPdf.empty() || !cl.FileListExcel.empty() || cl.PrintNtfsLevel != -1 || !cl.NtfsPdfFile.empty() ||
         !cl.NtfsRtfFile.empty() || !cl.NtfsExcelFile.empty();
}

bool RequestsOutputs(const TCommandLine& cl) {
  return RequestsReports(cl) || !cl.SaveFile.empty() || !cl.DatabaseSave.empty() || !cl.TreeColumnFile.empty() ||
         !cl.FileListText.empty() || RequestsHistory(cl);
}

bool RequestsSizing(const TCommandLine& cl) {
  if (!RequestsHistory(cl)) return true;
  TCommandLine others = cl;
  others.Diff.clear();
  others.Chart.clear();
  others.DatabasePrune.clear();
  return RequestsOutputs(others);
}

void WriteToBatchLog(std::string_view text) {
  if (RunningBatchLog)
    RunningBatchLog->WriteForced(text, 0);
  else if (EarlyLibraryMessages.size() < 100)
    EarlyLibraryMessages.emplace_back(text);
}

namespace {

// What a run that was asked for nothing else shows: the totals, as du would.
void PrintTotals(const TOrvalisSession& session) {
  const TOutputObject& output = session.Output;
  std::printf("%s\n  Total Size   : %lld bytes\n  Files        : %lld\n  Directories  : %lld\n",
              output.DirectorySized.c_str(), static_cast<long long>(output.TotalSize),
              static_cast<long long>(output.TotalFiles), static_cast<long long>(output.TotalDirectories));
  std::fflush(stdout);
}

// /EFL=file;flags: the file list of the selected directory, which after a batch Sizing is the
// tree's first node.
bool ExportFileListText(const std::string& value, TOrvalisSession& session) {
  const size_t separator = value.find(';');
  const std::string file = value.substr(0, separator);
  const TFileListOptions options =
      ParseFileListFlags(separator == std::string::npos ? std::string() : value.substr(separator + 1));
  const std::string directory = session.Tree.First()->DiskPath();
  if (directory.empty())
    return Fail(session, "Cannot write the file list " + file + ": several directories were sized; size one") == 0;
  try {
    const TFileListExport written =
        ExportFileList(file, directory, session.Input, options, &session.Config().AbortSizingFlag());
    session.Log().LogLine("File list of " + directory + " saved to " + file + " (" + std::to_string(written.Files) +
                          " files)");
    return true;
  } catch (const std::exception& error) {
    NoteHandledException("Batch file list", error);
    return Fail(session, "Cannot write the file list " + file + ": " + error.what()) == 0;
  }
}

// The run after the session is set up; every early return is a failure already reported.
int SizeAndSave(const TCommandLine& cl, TBatchReportSink* reports, TOrvalisSession& session, TBatchPrompts& prompts) {
  TKzAppConfig& config = session.Config();
  for (const std::string& argument : cl.Ignored)
    prompts.ShowMessage(TMessageKind::Information, "Ignored argument: " + argument);

  // An unattended run must not quietly size with other settings than the ones asked for.
  bool inputLoaded = false;
  if (!cl.InputFile.empty()) {
    const std::string file = ResolveInputFile(cl.InputFile, config.DirectoryInputSpecs);
    if (!FileExists(file)) return Fail(session, "Cannot read the input specification " + file + ": no such file");
    try {
      if (!LoadFromFile(session.Input, file, prompts, &session.Log()).Complete) return 1;
    } catch (const std::exception& error) {
      NoteHandledException("Batch input specification", error);
      return Fail(session, error.what());
    }
    inputLoaded = true;
  }
  if (!inputLoaded && FileExists(config.DefaultInputSpecs)) {
    try {
      LoadFromFile(session.Input, config.DefaultInputSpecs, prompts, &session.Log());
    } catch (const std::exception& error) {
      NoteHandledException("Batch default input specification", error);
      session.Log().LogLine(error.what());
    }
  }
  if (cl.Directory) session.Input.Directory = *cl.Directory;
  if (cl.OneFileSystem) session.Input.StayOnOneFileSystem = true;
  SwitchOnRequestedStatistics(cl, session.Input);
  MarkPhase("input");
  // Only history asked for: the stored Sizings answer, nothing is sized.
  if (!RequestsSizing(cl)) return RunHistorySteps(cl, session, reports);

  if (session.Input.Directory.empty()) return Fail(session, "No directory to size: give /D=<directory>");
  const std::vector<std::string> entries = SplitList(session.Input.Directory, '|');
  // One missing entry of a list does not keep the others from being sized: the run names it,
  // marks it and ends with the status of unreadable directories.
  std::string missing;
  bool anySizable = false;
  for (const std::string& entry : entries) {
    if (Trim(entry).empty()) continue;
    if (IsFtpEntry(entry) || IsExistingDirectory(entry))
      anySizable = true;
    else if (missing.empty())
      missing = entry;
  }
  if (!missing.empty() && !anySizable) return Fail(session, "Cannot size " + missing + ": not a readable directory");
  // Refused as the window refuses them; an entry inside another is sized once, and said so.
  if (HasDuplicates(entries))
    return Fail(session, "Duplicates in Directories to be Sized.  Please remove duplicates and try again.");
  WarnAboutNestedEntries(session.Prompts(), entries);

  if (!session.RunSizing(false)) return Fail(session, "The Sizing did not start");
  TestFaultPoint("batch-after-sizing");
  if (session.Tree.IsEmpty()) return Fail(session, "The Sizing produced no results");
  MarkPhase("sizing-end");

  bool reportsDone = true;
  if (RequestsReports(cl)) {
    if (reports)
      reportsDone = reports->RunReportSteps(cl, session);
    else
      reportsDone = Fail(session, "Reports cannot be printed or exported in this build") == 0;
  }

  // A failed output is reported and the ones after it are still written.
  bool outputsDone = true;
  bool databaseSaved = true;
  // With reports the column file is their step 7, between the tree report and its mail.
  if (!(RequestsReports(cl) && reports)) {
    if (const std::string failure = SaveTreeColumnFile(cl, session); !failure.empty())
      outputsDone = Fail(session, failure) == 0;
  }
  if (!cl.SaveFile.empty()) {
    try {
      SaveOutputXML(session.Output, session.Tree, cl.SaveFile);
      session.Log().LogLine("Results saved to " + cl.SaveFile);
      MarkPhase("results-logged");
    } catch (const std::exception& error) {
      NoteHandledException("Batch results file", error);
      outputsDone = Fail(session, "Cannot save the results to " + cl.SaveFile + ": " + error.what()) == 0;
    }
  }
  if (!cl.DatabaseSave.empty()) {
    const TDatabaseSaveRequest request = ParseDatabaseSave(cl.DatabaseSave);
    const int32_t key = SaveSizingInBatch(request, session.Output, session.Tree, config, prompts);
    if (key == 0) {
      Fail(session, "The Sizing was not saved to the database " + request.Alias);
      databaseSaved = outputsDone = false;
    } else
      session.Log().LogLine("Saved to the database " + request.Alias + " as Sizing " + std::to_string(key));
  }
  if (!cl.FileListText.empty() && !ExportFileListText(cl.FileListText, session)) outputsDone = false;
  if (!RequestsOutputs(cl)) PrintTotals(session);
  // After the run's own /DBSAVE=, which the comparison may take as its newer Sizing: without
  // it an older Sizing would pass for this run's.
  if (!databaseSaved) return 1;
  const int history = RunHistorySteps(cl, session, reports);
  if (!reportsDone || !outputsDone) return 1;
  if (history != 0) return history;
  return ReportUnreadable(session.Run());
}

}  // namespace

std::string SaveTreeColumnFile(const TCommandLine& cl, TOrvalisSession& session) {
  if (cl.TreeColumnFile.empty()) return {};
  try {
    SaveColumnFile(session.Tree, session.Input.ShowSizeIn, cl.TreeColumnFile);
  } catch (const std::exception& error) {
    NoteHandledException("Batch column tree file", error);
    return "Cannot save the column tree file " + cl.TreeColumnFile + ": " + error.what();
  }
  session.Log().LogLine("Column tree file saved to " + cl.TreeColumnFile);
  return {};
}

int RunBatch(const TCommandLine& cl, TBatchReportSink* reports, TBatchEnd end) {
  TBatchPrompts prompts;
  TBatchProgress progress;
  TOrvalisSession session(TAppPaths::FromProcessEnvironment(), prompts, progress, true);
  prompts.Log = &session.Log();
  progress.Config = &session.Config();
  RunningBatchLog = &session.Log();
  MarkPhase("session");
  for (const std::string& text : EarlyLibraryMessages) WriteToBatchLog(text);
  EarlyLibraryMessages.clear();
  // Statements of outputs written unusually (in place, on further sheets) go to the log.
  SetOutputNoticeSink([](const std::string& line) {
    try {
      RunningBatchLog->LogLine(line);
    } catch (const ELogFileError&) {
      NoteHandledException("Batch log");
      // The output was written; a log that cannot take the line must not undo that.
    }
  });
  int status = SizeAndSave(cl, reports, session, prompts);
  // What the run printed (the totals, the /DIFFTOP= lists) must have reached standard output:
  // a full disk or a broken pipe there is a failed run, as for any other output.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    const int error = errno;
    Fail(session, std::string("Cannot write to standard output: ") + std::strerror(error));
    status = 1;
  }
  SetOutputNoticeSink(nullptr);
  RunningBatchLog = nullptr;
  if (end == TBatchEnd::ProcessExits) session.Tree.LeaveToProcessExit();
  return status;
}

}  // namespace orvalis
