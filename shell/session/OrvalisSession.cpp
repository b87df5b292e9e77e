#include "shell/session/OrvalisSession.h"

#include "engine/Clock.h"
#include "engine/CodeSection.h"
#include "engine/DateTime.h"
#include "shell/DateTimeFormat.h"
#include "shell/RunSettings.h"

namespace orvalis {

TOrvalisSession::TOrvalisSession(const TAppPaths& paths, TUserPrompts& prompts, TSizingProgress& progress,
                                 bool batchMode)
    : TOrvalisSession(paths, prompts, batchMode) {
  WatchProgress(&progress);
}

TOrvalisSession::TOrvalisSession(const TAppPaths& paths, TUserPrompts& prompts, bool batchMode) : UserPrompts(prompts) {
  Input.SetPrompts(&prompts);
  // "LogLogFile.Txt", archived.
  ProgramLog = MakeProgramLog(paths.DataDirectory);
  AppConfig = std::make_unique<TKzAppConfig>(paths, *ProgramLog, prompts);
  TKzAppConfig* config = AppConfig.get();
  ExceptionHandler = std::make_unique<TKzExceptionHanlder>(*config, paths.StateDirectory);
  ExceptionHandler->SetRegistration(config->RegisteredCompany, config->RegisteredUser);
  SetCodeSectionSink([config](std::string_view text) { config->CodeSection = text; });
  try {
    LogStart();
  } catch (const ELogFileError&) {
    // The window runs without its log rather than not at all.
    if (batchMode) throw;
  }
  SizingLog = std::make_unique<TAppRunLog>(*ProgramLog);
  FtpSites = std::make_unique<TFtpSites>(*config, prompts);
  const TSizingSettings settings = RunSettingsFromConfig(*config, batchMode);
  SizingRun = std::make_unique<TSizingRun>(TSizingServices{Input, Output, Tree, SortOrder, prompts, Progress,
                                                           *SizingLog, FtpSites->Sizer(), config->AbortSizing},
                                           settings);
}

TOrvalisSession::~TOrvalisSession() { SetCodeSectionSink({}); }

void TOrvalisSession::LogStart() {
  const std::string dashes(51, '-');
  ProgramLog->WriteToLog("Start of Orvalis!", 5);
  ProgramLog->LogLine(dashes);
  ProgramLog->LogLine("Date: " + FormatDateTime("c", TClock::Now()));
  ProgramLog->LogLine(dashes);
}

}  // namespace orvalis
