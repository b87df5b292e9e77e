// The long-lived objects of one program run, created in dependency order: the program log, the
// configuration, the error reports, the input specification, the output with its statistics,
// the Sizing tree, the FTP sites and the run driver. Batch mode, the main window and the tests
// all size through one session: the window's views observe its tree and never own or free it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "shell/AppPaths.h"
#include "shell/AppRunLog.h"
#include "shell/KzAppConfig.h"
#include "shell/LogToFile.h"
#include "shell/session/SessionObserver.h"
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
  // batchMode: nobody answers the prompts; a program log that cannot be written stops the start.
  TOrvalisSession(const TAppPaths& paths, TUserPrompts& prompts, bool batchMode);
  // The same, with progress watching the run from the start.
  TOrvalisSession(const TAppPaths& paths, TUserPrompts& prompts, TSizingProgress& progress, bool batchMode);
  ~TOrvalisSession();
  TOrvalisSession(const TOrvalisSession&) = delete;
  TOrvalisSession& operator=(const TOrvalisSession&) = delete;

  TLogToFile& Log() { return *ProgramLog; }
  TKzAppConfig& Config() { return *AppConfig; }
  TSizingRun& Run() { return *SizingRun; }
  const TSizingRun& Run() const { return *SizingRun; }
  TUserPrompts& Prompts() { return UserPrompts; }
  TKzExceptionHanlder& ErrorReports() { return *ExceptionHandler; }
  TRunLog& RunLog() { return *SizingLog; }
  TFtpSites& Ftp() { return *FtpSites; }
  // Whoever shows the run's progress from now on (the tree view, batch mode); nullptr: nobody.
  void WatchProgress(TSizingProgress* watcher) { Progress.Watch(watcher); }

  // The views of the tree; each one leaves before it goes.
  void AddObserver(TSessionObserver& observer);
  void RemoveObserver(TSessionObserver& observer);

  // The tree changes through these, the observers told before any node of theirs goes.
  // One Sizing run; false when it did not start. What the run throws passes on, once the
  // observers know it ended.
  bool RunSizing(bool addToSizing);
  void ClearTree();
  // fill reads another Sizing into the emptied tree; the observers hear the end even when it throws.
  void ReplaceTree(const std::function<void(TSizingTree&)>& fill);
  // The ancestors' totals lowered by the branch, which is freed, and every share made again.
  void RemoveNode(TSizingNode& branch);
  // change alters the order or the figures of the nodes, which all stay.
  void ReorderTree(const std::function<void()>& change);

  TInputObject Input;
  TOutputObject Output{Input};
  // Read by everyone; changed only through the functions above (or by the session's run).
  TSizingTree Tree;
  TTreeSortOrder SortOrder{{{TTreeColumn::DirSize, TSortMark::Up}}};

 private:
  void LogStart();
  void Tell(const std::function<void(TSessionObserver&)>& event);

  std::vector<TSessionObserver*> Observers;

  TUserPrompts& UserPrompts;
  TSizingProgressRelay Progress;
  std::unique_ptr<TLogToFile> ProgramLog;
  std::unique_ptr<TKzAppConfig> AppConfig;
  std::unique_ptr<TKzExceptionHanlder> ExceptionHandler;
  std::unique_ptr<TAppRunLog> SizingLog;
  std::unique_ptr<TFtpSites> FtpSites;
  std::unique_ptr<TSizingRun> SizingRun;
};

// An observer of the session for as long as it lives.
class TScopedSessionObserver : public TSessionObserver {
 public:
  explicit TScopedSessionObserver(TOrvalisSession& session) : ObservedSession(session) { session.AddObserver(*this); }
  ~TScopedSessionObserver() override { ObservedSession.RemoveObserver(*this); }
  TScopedSessionObserver(const TScopedSessionObserver&) = delete;
  TScopedSessionObserver& operator=(const TScopedSessionObserver&) = delete;

 private:
  TOrvalisSession& ObservedSession;
};

}  // namespace orvalis
