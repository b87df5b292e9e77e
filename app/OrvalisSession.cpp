/*
 * Builds the objects of a run so that each finds what it needs: the log first, then the
 * configuration, then the objects that take either of them, with the run driver last.
 */
#include "app/OrvalisSession.h"

#include "engine/Clock.h"
#include "engine/CodeSection.h"
#include "engine/DateTime.h"
#include "shell/DateTimeFormat.h"
#include "shell/RunSettings.h"

namespace orvalis {

TOrvalisSession::TOrvalisSession(const TAppPaths& paths, TUserPrompts& prompts, TSizingProgress& progress,
                                 bool batchMode)
    : UserPrompts(prompts) {
  Input.SetPrompts(&prompts);
  ProgramLog = MakeProgramLog(paths.DataDirectory);
  AppConfig = std::make_unique<TKzAppConfig>(paths, *ProgramLog, prompts);
  TKzAppConfig* config = AppConfig.get();
  ExceptionHandler = std::make_unique<TKzExceptionHanlder>(*config, paths.StateDirectory);
  ExceptionHandler->SetRegistration(config->RegisteredCompany, config->RegisteredUser);
  // The sink keeps a bare pointer to the configuration, which is why the destructor has to clear
  // it.
  SetCodeSectionSink([config](std::string_view text) { config->CodeSection = text; });

  const std::string dashes(51, '-');
  ProgramLog->WriteToLog("Start of Orvalis!", 5);
  ProgramLog->LogLine(dashes);
  ProgramLog->LogLine("Date: " + FormatDateTime("c", TClock::Now()));
  ProgramLog->LogLine(dashes);

  RunLog = std::make_unique<TAppRunLog>(*ProgramLog);
  Ftp = std::make_unique<TFtpSites>(*config, prompts);
  const TSizingSettings settings = RunSettingsFromConfig(*config, batchMode);
  SizingRun = std::make_unique<TSizingRun>(
      TSizingServices{Input, Output, Tree, SortOrder, prompts, progress, *RunLog, Ftp->Sizer(), config->AbortSizing},
      settings);
}

// The body runs before the members are destroyed, so the sink is gone by the time AppConfig is
// freed.
TOrvalisSession::~TOrvalisSession() { SetCodeSectionSink({}); }

}  // namespace orvalis
