// What a Sizing run shows while it works. The run reports typed progress: its phase, the
// counts it expects and has, the directory it is in. TSizingStatusTexts turns that into the
// texts of the status bar panes, the progress panel and the caption, which the main window
// shows with widgets, batch mode keeps for the error report and tests record
// (TRecordingSizingProgress).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DateTime.h"

namespace orvalis {

class TInputObject;
class TOutputObject;
class TSizingNode;
struct TDirInfo;

// The steps of a run, in order; Failed when it ended with an error.
enum class TSizingPhase { Starting, Estimating, Walking, SizingFtpSite, Updating, Sorting, Finished, Failed };

enum class TStatusPane { Size, Files, Dirs, Duration, BlockSize };

// The status text of the file being looked at, built into `out`, whose buffer is reused from
// file to file: "File: " + name + "  Directory: " + directory.
inline void FormatFileStatus(std::string& out, std::string_view name, std::string_view directory) {
  out.assign("File: ").append(name).append("  Directory: ").append(directory);
}

class TSizingProgress {
 public:
  virtual ~TSizingProgress() = default;

  // The run's typed progress. site: the FTP server of SizingFtpSite, else empty.
  virtual void PhaseChanged(TSizingPhase /*phase*/, std::string_view /*site*/) {}
  virtual void RunStarted(TDateTime /*start*/) {}
  // What the estimate expects (Known false: nothing yet); an FTP site's counts so far.
  virtual void EstimateChanged(bool /*known*/, double /*directories*/, double /*files*/) {}
  virtual void FtpCountsChanged(double /*directories*/, double /*files*/) {}
  virtual void DirectoryEntered(std::string_view /*path*/) {}
  virtual void FtpDirectoryEntered(std::string_view /*name*/) {}
  // The figures of the Sizing: none while it runs (or after an abort), the first node's once done.
  virtual void FiguresCleared() {}
  virtual void FiguresReady(const TDirInfo& /*first*/, const TInputObject&, const TOutputObject&) {}
  virtual void DurationKnown(int32_t /*seconds*/) {}
  // The run has a name: the directory sized or the root's title.
  virtual void SizingNamed(std::string_view /*applicationTitle*/, std::string_view /*sized*/) {}

  // The texts shown.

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

// Passes everything a run shows on to another progress (nobody: it goes nowhere). Views that
// watch a run derive from it and take what they need on the way.
class TForwardingProgress : public TSizingProgress {
 public:
  explicit TForwardingProgress(TSizingProgress* to = nullptr) { ForwardTo(to); }
  TForwardingProgress(const TForwardingProgress&) = delete;
  TForwardingProgress& operator=(const TForwardingProgress&) = delete;

  void PhaseChanged(TSizingPhase phase, std::string_view site) override { To->PhaseChanged(phase, site); }
  void RunStarted(TDateTime start) override { To->RunStarted(start); }
  void EstimateChanged(bool known, double directories, double files) override {
    To->EstimateChanged(known, directories, files);
  }
  void FtpCountsChanged(double directories, double files) override { To->FtpCountsChanged(directories, files); }
  void DirectoryEntered(std::string_view path) override { To->DirectoryEntered(path); }
  void FtpDirectoryEntered(std::string_view name) override { To->FtpDirectoryEntered(name); }
  void FiguresCleared() override { To->FiguresCleared(); }
  void FiguresReady(const TDirInfo& first, const TInputObject& input, const TOutputObject& output) override {
    To->FiguresReady(first, input, output);
  }
  void DurationKnown(int32_t seconds) override { To->DurationKnown(seconds); }
  void SizingNamed(std::string_view title, std::string_view sized) override { To->SizingNamed(title, sized); }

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

 protected:
  void ForwardTo(TSizingProgress* to) { To = to ? to : &Nobody; }
  bool Forwarding() const { return To != &Nobody; }

 private:
  TSizingProgress Nobody;
  TSizingProgress* To = &Nobody;
};

// The session's run reports here; the window or batch mode watches.
class TSizingProgressRelay final : public TForwardingProgress {
 public:
  void Watch(TSizingProgress* watcher) { ForwardTo(watcher); }
  bool Watched() const { return Forwarding(); }
};

// The status texts of a run's typed progress, the same for the window, batch mode and tests.
class TSizingStatusTexts : public TSizingProgress {
 public:
  void PhaseChanged(TSizingPhase phase, std::string_view site) override;
  void RunStarted(TDateTime start) override;
  void EstimateChanged(bool known, double directories, double files) override;
  void FtpCountsChanged(double directories, double files) override;
  void DirectoryEntered(std::string_view path) override;
  void FtpDirectoryEntered(std::string_view name) override;
  void FiguresCleared() override;
  void FiguresReady(const TDirInfo& first, const TInputObject& input, const TOutputObject& output) override;
  void DurationKnown(int32_t seconds) override;
  void SizingNamed(std::string_view applicationTitle, std::string_view sized) override;

 private:
  std::string StateText;  // the state shown per directory, in a reused buffer
};

// Keeps what a run showed, for tests and for batch mode.
class TRecordingSizingProgress : public TSizingStatusTexts {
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
