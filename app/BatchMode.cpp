#include "app/BatchMode.h"

#include <sys/stat.h>

#include <cstdio>
#include <exception>

#include "app/CommandLine.h"
#include "app/OrvalisSession.h"
#include "engine/ListRoutines.h"
#include "engine/PathRoutines.h"
#include "engine/TextCase.h"
#include "engine/UserPrompts.h"
#include "platform/FileSystem.h"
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
    if (!Log) return;
    try {
      Log->LogLine(text);
    } catch (const ELogFileError&) {
      // Standard error already has it.
    }
  }
  bool AskYesNo(std::string_view question) override {
    ShowMessage(TMessageKind::Information, std::string(question) + " [No]");
    return false;
  }
  TLogToFile* Log = nullptr;
};

// What the error report reads: the run's state and routine texts.
class TBatchProgress final : public TSizingProgress {
 public:
  void SetSizingState(std::string_view text) override {
    if (Config) Config->SizingState = text;
  }
  void SetCodeSection(std::string_view text) override {
    if (Config) Config->CodeSection = text;
  }
  void SetFileStatus(std::string_view name, std::string_view directory) override {
    if (Config) FormatFileStatus(Config->SizingState, name, directory);
  }
  TKzAppConfig* Config = nullptr;
};

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The statistics that the requested analyses need.
void SwitchOnRequestedStatistics(const TCommandLine& cl, TInputObject& input) {
  const auto requested = [&](TBatchAnalysis a) { return cl.Analyses[static_cast<size_t>(a)].Requested(); };
  if (requested(TBatchAnalysis::FileType)) input.DoUpdateFileTypeStats = true;
  if (requested(TBatchAnalysis::FileExt)) input.DoUpdateFileExtentStats = true;
  if (requested(TBatchAnalysis::FileOwner)) input.DoUpdateFileOwnerStats = true;
  if (requested(TBatchAnalysis::NameSize)) input.DoUpdateFileNameSizeStats = true;
  if (requested(TBatchAnalysis::Top10Size)) input.DoUpdateTop10SizeStats = true;
  if (requested(TBatchAnalysis::Top10Date)) input.DoUpdateTop10OldDateStats = true;
}

int Fail(TOrvalisSession& session, const std::string& text) {
  session.Prompts().ShowMessage(TMessageKind::Warning, text);
  return 1;
}

}  // namespace

int RunBatch(const TCommandLine& cl) {
  TBatchPrompts prompts;
  TBatchProgress progress;
  TOrvalisSession session(TAppPaths::FromProcessEnvironment(), prompts, progress, true);
  prompts.Log = &session.Log();
  progress.Config = &session.Config();
  TKzAppConfig& config = session.Config();

  // An unattended run must not quietly size with other settings than the ones asked for.
  bool inputLoaded = false;
  if (!cl.InputFile.empty()) {
    const std::string file = ResolveInputFile(cl.InputFile, config.DirectoryInputSpecs);
    if (!FileExists(file)) return Fail(session, "Cannot read the input specification " + file + ": no such file");
    try {
      if (!LoadFromFile(session.Input, file, prompts, &session.Log()).Complete) return 1;
    } catch (const std::exception& error) {
      return Fail(session, error.what());
    }
    inputLoaded = true;
  }
  if (!inputLoaded && FileExists(config.DefaultInputSpecs)) {
    try {
      LoadFromFile(session.Input, config.DefaultInputSpecs, prompts, &session.Log());
    } catch (const std::exception& error) {
      session.Log().LogLine(error.what());
    }
  }
  if (cl.Directory) session.Input.Directory = *cl.Directory;
  SwitchOnRequestedStatistics(cl, session.Input);

  if (session.Input.Directory.empty()) return Fail(session, "No directory to size: give /D=<directory>");
  for (const std::string& entry : SplitList(session.Input.Directory, '|')) {
    if (Trim(entry).empty() || IsFtpEntry(entry)) continue;
    if (!IsDirectory(entry)) return Fail(session, "Cannot size " + entry + ": not a readable directory");
  }

  if (!session.Run().StartSizing(false)) return Fail(session, "The Sizing did not start; see the log");
  if (session.Tree.IsEmpty()) return Fail(session, "The Sizing produced no results");

  if (!cl.SaveFile.empty()) {
    try {
      SaveOutputXML(session.Output, session.Tree, cl.SaveFile);
    } catch (const std::exception& error) {
      return Fail(session, "Cannot save the results to " + cl.SaveFile + ": " + error.what());
    }
    session.Log().LogLine("Results saved to " + cl.SaveFile);
  }
  return 0;
}

}  // namespace orvalis
