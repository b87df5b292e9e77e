// What a Sizing run shows while it works: the status bar panes, the progress panel, the
// window caption and the busy state. The main window implements it with widgets, batch mode
// with nothing or the log, tests with TRecordingSizingProgress.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvalis {

class TSizingNode;

enum class TStatusPane { Size, Files, Dirs, Duration, BlockSize };

// The status text of the file being looked at, built into `out`, whose buffer is reused from
// file to file: "File: " + name + "  Directory: " + directory.
inline void FormatFileStatus(std::string& out, std::string_view name, std::string_view directory) {
  out.assign("File: ").append(name).append("  Directory: ").append(directory);
}

class TSizingProgress {
 public:
  virtual ~TSizingProgress() = default;

  // What the program is working on and the routine at work (read by the error report).
  virtual void SetSizingState(std::string_view) {}
  virtual void SetCodeSection(std::string_view) {}
  // The file being looked at: its directory once per directory, then each name in it. Called
  // per file, so implementations build text only when shown; by default both come to
  // SetFileStatus.
  virtual void SetFileDirectory(std::string_view directory) { FileDirectory.assign(directory); }
  virtual void SetFileName(std::string_view name) { SetFileStatus(name, FileDirectory); }
  virtual void SetFileStatus(std::string_view /*name*/, std::string_view /*directory*/) {}

  virtual void SetPane(TStatusPane, std::string_view) {}
  virtual void SetCaption(std::string_view) {}
  virtual void SetUnitText(std::string_view) {}

  // Progress panel: visible with or without its animation; labels; bar.
  virtual void ShowProgressPanel(bool /*visible*/, bool /*animate*/) {}
  virtual void SetCurrentTask(std::string_view) {}
  virtual void SetStartDateTime(std::string_view) {}
  virtual void SetTotalDirs(std::string_view) {}
  virtual void StartProgressBar(int /*total*/) {}
  virtual void StepProgressBar() {}
  // Changes the bar's total while it runs, keeping the steps it has counted.
  virtual void SetProgressBarTotal(int /*total*/) {}
  virtual void HideProgressBar() {}

  // Busy: commands that would start another run are disabled; hourglass cursor.
  virtual void SetBusy(bool) {}
  virtual void SetSizingRunning(bool) {}
  virtual void MinimizeApplication(bool /*minimize*/) {}

  // The editors' contents go into the input specification before a run.
  virtual void ReadEditorsIntoInput() {}
  // The tree is about to change / has changed (views reset their models around it).
  virtual void TreeChanging() {}
  virtual void TreeChanged() {}
  // Details and permission panes are emptied when a new Sizing starts.
  virtual void ClearDetailPanes() {}
  // After a complete run: graph, cluster, details, permission and analysis views.
  virtual void RefreshViews(bool /*refreshDetailPanes*/) {}

  // An error the run caught and went on from (or ended on): the log has it too, but the log is
  // off by default, so the window shows it and writes it to standard error.
  virtual void ReportError(std::string_view) {}

  // Lets the user interface run; implementations throttle this themselves.
  virtual void ProcessEvents() {}

 protected:
  std::string FileDirectory;  // SetFileDirectory's, for SetFileName
};

// Passes everything a run shows on to whoever watches it at the time (nobody: it goes nowhere).
// The session's run reports here; the window or batch mode watches.
class TSizingProgressRelay final : public TSizingProgress {
 public:
  TSizingProgressRelay() = default;
  TSizingProgressRelay(const TSizingProgressRelay&) = delete;
  TSizingProgressRelay& operator=(const TSizingProgressRelay&) = delete;

  void Watch(TSizingProgress* watcher) { To = watcher ? watcher : &Nobody; }
  bool Watched() const { return To != &Nobody; }

  void SetSizingState(std::string_view t) override { To->SetSizingState(t); }
  void SetCodeSection(std::string_view t) override { To->SetCodeSection(t); }
  void SetFileDirectory(std::string_view d) override { To->SetFileDirectory(d); }
  void SetFileName(std::string_view n) override { To->SetFileName(n); }
  void SetFileStatus(std::string_view n, std::string_view d) override { To->SetFileStatus(n, d); }
  void SetPane(TStatusPane p, std::string_view t) override { To->SetPane(p, t); }
  void SetCaption(std::string_view t) override { To->SetCaption(t); }
  void SetUnitText(std::string_view t) override { To->SetUnitText(t); }
  void ShowProgressPanel(bool visible, bool animate) override { To->ShowProgressPanel(visible, animate); }
  void SetCurrentTask(std::string_view t) override { To->SetCurrentTask(t); }
  void SetStartDateTime(std::string_view t) override { To->SetStartDateTime(t); }
  void SetTotalDirs(std::string_view t) override { To->SetTotalDirs(t); }
  void StartProgressBar(int total) override { To->StartProgressBar(total); }
  void StepProgressBar() override { To->StepProgressBar(); }
  void SetProgressBarTotal(int total) override { To->SetProgressBarTotal(total); }
  void HideProgressBar() override { To->HideProgressBar(); }
  void SetBusy(bool busy) override { To->SetBusy(busy); }
  void SetSizingRunning(bool running) override { To->SetSizingRunning(running); }
  void MinimizeApplication(bool minimize) override { To->MinimizeApplication(minimize); }
  void ReadEditorsIntoInput() override { To->ReadEditorsIntoInput(); }
  void TreeChanging() override { To->TreeChanging(); }
  void TreeChanged() override { To->TreeChanged(); }
  void ClearDetailPanes() override { To->ClearDetailPanes(); }
  void RefreshViews(bool refreshDetailPanes) override { To->RefreshViews(refreshDetailPanes); }
  void ReportError(std::string_view t) override { To->ReportError(t); }
  void ProcessEvents() override { To->ProcessEvents(); }

 private:
  TSizingProgress Nobody;
  TSizingProgress* To = &Nobody;
};

// Keeps what a run showed, for tests and for batch mode.
class TRecordingSizingProgress : public TSizingProgress {
 public:
  void SetSizingState(std::string_view text) override { SizingState = text; }
  void SetCodeSection(std::string_view text) override { CodeSection = text; }
  void SetFileStatus(std::string_view name, std::string_view directory) override {
    FormatFileStatus(FileStatus, name, directory);
  }
  void SetPane(TStatusPane pane, std::string_view text) override { Panes[static_cast<int>(pane)] = text; }
  void SetCaption(std::string_view text) override { Caption = text; }
  void SetUnitText(std::string_view text) override { UnitText = text; }
  void ShowProgressPanel(bool visible, bool) override { PanelVisible = visible; }
  void SetCurrentTask(std::string_view text) override { CurrentTask = text; }
  void SetStartDateTime(std::string_view text) override { StartDateTime = text; }
  void SetTotalDirs(std::string_view text) override { TotalDirs = text; }
  void StartProgressBar(int total) override {
    ProgressTotal = total;
    ProgressDone = 0;
    ProgressVisible = true;
  }
  void StepProgressBar() override { ++ProgressDone; }
  void SetProgressBarTotal(int total) override {
    ProgressTotal = total;
    ++ProgressTotalChanges;
  }
  void HideProgressBar() override { ProgressVisible = false; }
  void SetBusy(bool busy) override { Busy = busy; }
  void SetSizingRunning(bool running) override { SizingRunning = running; }
  void ProcessEvents() override { ++EventsProcessed; }
  void ReportError(std::string_view text) override { Errors.emplace_back(text); }

  const std::string& Pane(TStatusPane pane) const { return Panes[static_cast<int>(pane)]; }

  std::string SizingState, CodeSection, FileStatus, Caption, UnitText, CurrentTask, StartDateTime, TotalDirs;
  std::string Panes[5];
  bool PanelVisible = false, ProgressVisible = false, Busy = false, SizingRunning = false;
  int ProgressTotal = 0, ProgressDone = 0, ProgressTotalChanges = 0;
  long EventsProcessed = 0;
  std::vector<std::string> Errors;
};

}  // namespace orvalis
