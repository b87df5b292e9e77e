/*
 * Builds the objects of a session, each after those it is constructed from, and brackets each
 * change of the tree with calls to the observers. The changing functions go through Tell, first to
 * announce the change so that views drop their node pointers, then, except for a reorder, to say
 * that it is over. The run driver works on the session's own Input, Output, Tree and SortOrder.
 */
#include "shell/session/OrvalisSession.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/CodeSection.h"
#include "engine/DateTime.h"
#include "shell/DateTimeFormat.h"
#include "shell/RunSettings.h"

namespace orvalis {

// The delegated constructor builds everything first; the watcher is set afterwards and hears
// nothing of the construction.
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
  // The settings are read from the configuration once, here, and handed to the run driver.
  const TSizingSettings settings = RunSettingsFromConfig(*config, batchMode);
  SizingRun = std::make_unique<TSizingRun>(TSizingServices{Input, Output, Tree, SortOrder, prompts, Progress,
                                                           *SizingLog, FtpSites->Sizer(), config->AbortSizing},
                                           settings);
}

// The sink holds a raw pointer to the configuration, so it is emptied before the members go. They
// are then destroyed in reverse order of declaration, the run driver first and the configuration
// before its log.
TOrvalisSession::~TOrvalisSession() { SetCodeSectionSink({}); }

void TOrvalisSession::AddObserver(TSessionObserver& observer) { Observers.push_back(&observer); }

// Erases every entry for this observer; one that is not in the list changes nothing.
void TOrvalisSession::RemoveObserver(TSessionObserver& observer) { std::erase(Observers, &observer); }

void TOrvalisSession::Tell(const std::function<void(TSessionObserver&)>& event) {
  // An observer may close a view, which leaves the list, while it is told.
  const std::vector<TSessionObserver*> told = Observers;
  // Walks the copy but checks the live list before each call. If A and B are registered and A
  // removes B while it is told, B is skipped. An observer added meanwhile hears only later events.
  for (TSessionObserver* o : told)
    if (std::find(Observers.begin(), Observers.end(), o) != Observers.end()) event(*o);
}

bool TOrvalisSession::RunSizing(bool addToSizing) {
  Tell([](TSessionObserver& o) { o.RunStarted(); });
  bool started = false;
  // Captures started by reference, so the observers get its value at the time of the call, not the
  // false it holds here.
  const auto ended = [&] { Tell([&](TSessionObserver& o) { o.RunEnded(started); }); };
  try {
    started = SizingRun->StartSizing(addToSizing);
  } catch (...) {
    ended();
    throw;
  }
  ended();
  return started;
}

void TOrvalisSession::ClearTree() {
  ReplaceTree([](TSizingTree&) {});
}

// There is no way back to the old tree: when fill throws, the tree keeps whatever fill had put
// into it by then, and the observers read that.
void TOrvalisSession::ReplaceTree(const std::function<void(TSizingTree&)>& fill) {
  Tell([](TSessionObserver& o) { o.TreeReplacing(); });
  try {
    Tree.Clear();
    fill(Tree);
  } catch (...) {
    Tell([](TSessionObserver& o) { o.TreeReplaced(); });
    throw;
  }
  Tell([](TSessionObserver& o) { o.TreeReplaced(); });
}

void TOrvalisSession::RemoveNode(TSizingNode& branch) {
  Tell([&](TSessionObserver& o) { o.NodeRemoving(branch); });
  // From here on branch refers to a freed node and must not be used, which is why NodeRemoved
  // carries no argument.
  Tree.DeleteNode(branch);
  // The parent lost a child: every share of it changes.
  Tree.RecalcAllPercentages();
  Tell([](TSessionObserver& o) { o.NodeRemoved(); });
}

// No closing event follows, and what change throws passes straight to the caller.
void TOrvalisSession::ReorderTree(const std::function<void()>& change) {
  Tell([](TSessionObserver& o) { o.TreeReordering(); });
  change();
}

void TOrvalisSession::LogStart() {
  const std::string dashes(51, '-');
  ProgramLog->WriteToLog("Start of Orvalis!", 5);
  ProgramLog->LogLine(dashes);
  ProgramLog->LogLine("Date: " + FormatDateTime("c", TClock::Now()));
  ProgramLog->LogLine(dashes);
}

}  // namespace orvalis
