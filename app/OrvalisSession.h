// The long-lived objects of one program run, created in dependency order: the log, the
// configuration, the input specification, the output with its statistics, the Sizing tree and
// the run driver. Batch mode and the main window both work through one session.
#pragma once

#include <memory>

#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "shell/AppPaths.h"
#include "shell/AppRunLog.h"
#include "shell/KzAppConfig.h"
#include "shell/LogToFile.h"
#include "shell/support/KzExceptionHanlder.h"
#include "sizing/FtpSizer.h"
#include "sizing/RunLog.h"
#include "sizing/SizingProgress.h"
#include "sizing/SizingRun.h"
#include "sizing/SizingTree.h"
#include "sizing/TreeSortOrder.h"
#include "sizing/ftp/FtpSites.h"

namespace orvalis {

class TOrvalisSession {
 public:
  TOrvalisSession(const TAppPaths& paths, TUserPrompts& prompts, TSizingProgress& progress, bool batchMode);
  ~TOrvalisSession();
  TOrvalisSession(const TOrvalisSession&) = delete;
  TOrvalisSession& operator=(const TOrvalisSession&) = delete;

  TLogToFile& Log() { return *ProgramLog; }
  TKzAppConfig& Config() { return *AppConfig; }
  TSizingRun& Run() { return *SizingRun; }
  TUserPrompts& Prompts() { return UserPrompts; }
  TKzExceptionHanlder& ErrorReports() { return *ExceptionHandler; }

  TInputObject Input;
  TOutputObject Output{Input};
  TSizingTree Tree;
  TTreeSortOrder SortOrder{{{TTreeColumn::DirSize, TSortMark::Up}}};

 private:
  TUserPrompts& UserPrompts;
  std::unique_ptr<TLogToFile> ProgramLog;
  std::unique_ptr<TKzAppConfig> AppConfig;
  std::unique_ptr<TKzExceptionHanlder> ExceptionHandler;
  std::unique_ptr<TAppRunLog> RunLog;
  std::unique_ptr<TFtpSites> Ftp;
  std::unique_ptr<TSizingRun> SizingRun;
};

}  // namespace orvalis
