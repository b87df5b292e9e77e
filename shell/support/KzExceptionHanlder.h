// The program's error reports. Fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and
// std::terminate write a report into a file opened at start, with async-signal-safe calls only:
// the header with the program's context, the signal, and a stack trace. The machine's
// description then comes from a helper process (the program itself, started with
// --orvalis-crash-info=...), outside the signal context. The process then dies of the signal,
// and the next start tells the user. Handled exceptions are reported, with a banner, only while
// ExceptionActive is on.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "shell/support/KzSystemController.h"

namespace orvalis {

class TKzAppConfig;

inline constexpr std::string_view kErrorReportFileName = "ErrorReport.txt";
// Dropped beside the report when a fatal error was written; the next start reads and removes it.
inline constexpr std::string_view kNewReportMarkerName = "ErrorReport.new";
inline constexpr std::string_view kCrashInfoOption = "--orvalis-crash-info=";

class TKzExceptionHanlder {
 public:
  // Installs the handlers; one handler at a time in a process (a second one installs nothing).
  // The report file lies in stateDirectory, which is made when missing.
  TKzExceptionHanlder(const TKzAppConfig& config, std::string stateDirectory);
  // Restores the handlers that were there before.
  ~TKzExceptionHanlder();
  TKzExceptionHanlder(const TKzExceptionHanlder&) = delete;
  TKzExceptionHanlder& operator=(const TKzExceptionHanlder&) = delete;

  static TKzExceptionHanlder* Current();

  bool Installed() const { return Active; }
  const std::string& ReportFile() const { return ReportPath; }

  // Handled exceptions are reported only while this is on (ExceptionActive); the handler in place
  // then takes those that the program notes where it catches them (engine/HandledException.h).
  void SetReportHandled(bool on);
  bool ReportsHandled() const { return ReportHandled; }
  // Writes a handled exception's report when ReportsHandled; true when written.
  bool ReportHandledException(std::string_view description);

  // The header of a report written now.
  std::string ReportHeader() const;

  // What the report's machine description shows of the window program; kept as copies, since
  // the helper process gets them as arguments.
  void SetScreen(const TScreenSize& screen);
  void SetWindowTitles(const std::vector<std::string>& titles);
  void SetRegistration(const std::string& company, const std::string& user);

 private:
  void RebuildHelperArguments();
  TSystemInfoSources SnapshotSources() const;

  const TKzAppConfig& Config;
  std::string ReportPath;
  std::string MarkerPath;
  bool Active = false;
  std::atomic<bool> ReportHandled = false;
  std::optional<TScreenSize> Screen;
  std::vector<std::string> WindowTitles;
  std::string RegisteredCompany;
  std::string RegisteredUser;
};

// A fatal error written since the last start: the report's path, or empty. Removes the mark,
// so that each report is announced once.
std::string TakeNewErrorReport(const std::string& stateDirectory);

// The helper's side: appends the machine description to the report named in the arguments.
// Returns the exit status.
int RunCrashInfoHelper(int argc, char** argv);
bool IsCrashInfoHelperCall(int argc, char** argv);

}  // namespace orvalis
