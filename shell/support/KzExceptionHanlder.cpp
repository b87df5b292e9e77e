/*
 * Writes error reports for fatal signals, for std::terminate and, when wanted, for handled
 * exceptions, all appended to one file. One active object at a time prepares in gState what a
 * dying process needs: the open descriptor, paths, version, UTC offset and helper arguments. The
 * fatal path uses these, then starts this same program again as a helper that appends the machine
 * description. Last it writes a marker file, which TakeNewErrorReport reads and deletes. The Put
 * templates serve both a descriptor and a string, so both kinds of report share one layout.
 */
#include "shell/support/KzExceptionHanlder.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <typeinfo>

#include "engine/HandledException.h"
#include "engine/PathRoutines.h"
#include "platform/ExecutablePath.h"
#include "platform/ProgramVersion.h"
#include "shell/KzAppConfig.h"

extern char** environ;

namespace orvalis {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr int kMaxFrames = 64;
constexpr int kHelperWaitSteps = 300;  // of 100 ms: the drive section waits on each mount
constexpr size_t kAltStackSize = 64 * 1024;

// The arguments of the helper process, built in normal context and swapped in whole.
struct THelperArgs {
  std::vector<std::string> Strings;
  std::vector<char*> Argv;
};

// All that the signal handler works from; it gets no pointer to an object, so this has to be
// global. Paths and version are fixed arrays, filled in normal context, so that the handler need
// not allocate for them.
struct TFatalState {
  int ReportFd = -1;
  const TKzAppConfig* Config = nullptr;
  char ReportPath[4096] = {};
  char MarkerPath[4096] = {};
  char Version[64] = {};
  long UtcOffset = 0;
  std::atomic<THelperArgs*> Helper{nullptr};
  std::atomic<bool> Entered{false};
  struct sigaction Previous[kSignalCount] = {};
  std::terminate_handler PreviousTerminate = nullptr;
  stack_t PreviousAltStack{};
};

TFatalState gState;
TKzExceptionHanlder* gCurrent = nullptr;
std::mutex gHelperLock;
std::vector<std::unique_ptr<THelperArgs>> gHelperArgs;  // a handler may still read an older one
alignas(16) char gAltStack[kAltStackSize];

// Output to a descriptor with write(2) only, or to a string in normal context.
struct TFdOut {
  int Fd;
  // A write may take only part of the text, so the rest is sent in further rounds. An interrupted
  // call is repeated; on another error the remaining text is dropped, since a report has nowhere
  // to report to.
  void Put(const char* text, size_t size) const {
    while (size > 0) {
      const ssize_t written = ::write(Fd, text, size);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return;
      text += written;
      size -= static_cast<size_t>(written);
    }
  }
};
struct TStringOut {
  std::string& Text;
  void Put(const char* text, size_t size) const { Text.append(text, size); }
};

template <class TOut>
void Put(const TOut& out, const char* text) {
  out.Put(text, std::strlen(text));
}
template <class TOut>
void PutString(const TOut& out, const std::string& text) {
  out.Put(text.data(), text.size());
}
// count must not exceed 128, the size of the line buffer.
template <class TOut>
void PutRepeated(const TOut& out, char c, int count) {
  char line[128];
  std::memset(line, c, sizeof line);
  out.Put(line, static_cast<size_t>(count));
}
// Digits come out lowest first and are turned round at the end: 7 with width 2 gives '7', then the
// padding '0', and is written as "07". The do loop makes 0 print one digit. width is a minimum and
// cuts nothing off; base may be at most 16.
template <class TOut>
void PutNumber(const TOut& out, unsigned long value, int width = 0, int base = 10) {
  char digits[32];
  int n = 0;
  do {
    digits[n++] = "0123456789abcdef"[value % static_cast<unsigned>(base)];
    value /= static_cast<unsigned>(base);
  } while (value > 0 && n < 32);
  for (; n < width && n < 32;) digits[n++] = '0';
  char text[32];
  for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
  out.Put(text, static_cast<size_t>(n));
}

// Days since 1970-01-01 to a calendar date, without the C library (not async-signal-safe).
void CivilFromDays(long days, long& year, unsigned& month, unsigned& day) {
  // Counts from 0000-03-01 instead, so that a leap day falls at the end of its year. Day 0 becomes
  // 719468: era 4 of 400 years (146097 days each), day 135080 of the era, year 369 of it, day 306
  // of that year. mp is then 10, counted from March, which gives month 1, day 1 and year 369 +
  // 1600 + 1 = 1970.
  days += 719468;
  const long era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the March-based year before, so they add one.
  year = static_cast<long>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}

template <class TOut>
void PutDateTime(const TOut& out, long localSeconds) {
  long days = localSeconds / 86400;
  long rest = localSeconds % 86400;
  // Division rounds toward zero, so times before 1970 need a correction: -1 gives day 0 and rest
  // -1, which becomes day -1 and rest 86399, that is 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  long year = 0;
  unsigned month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  PutNumber(out, static_cast<unsigned long>(year), 4);
  Put(out, "-");
  PutNumber(out, month, 2);
  Put(out, "-");
  PutNumber(out, day, 2);
  Put(out, " ");
  PutNumber(out, static_cast<unsigned long>(rest / 3600), 2);
  Put(out, ":");
  PutNumber(out, static_cast<unsigned long>(rest / 60 % 60), 2);
  Put(out, ":");
  PutNumber(out, static_cast<unsigned long>(rest % 60), 2);
}

// Reads the configuration's texts as they stand; a run may be changing them, but a report with
// a torn line is better than none.
template <class TOut>
void PutHeader(const TOut& out, long localSeconds, const TKzAppConfig* config) {
  Put(out, "\n\n");
  PutRepeated(out, '-', 81);
  Put(out, "\n");
  PutRepeated(out, '-', 30);
  Put(out, " ");
  PutDateTime(out, localSeconds);
  Put(out, " ");
  PutRepeated(out, '-', 30);
  Put(out, "\n");
  PutRepeated(out, '-', 81);
  Put(out, "\nSizing State : ");
  if (config) {
    const TKzAppConfig::TFileStatus& file = config->CurrentFile;
    if (file.Set) {
      Put(out, "File: ");
      // The smaller of the two lengths is taken, so a length caught in the middle of a change
      // cannot lead past the end of the buffer.
      out.Put(file.Name.data(), std::min(file.NameLength, file.Name.size()));
      Put(out, "  Directory: ");
      out.Put(file.Directory.data(), file.Directory.size());
    } else {
      out.Put(config->SizingState.data(), config->SizingState.size());
    }
    Put(out, "\nCodeSection  : ");
    out.Put(config->CodeSection.data(), config->CodeSection.size());
  } else {
    Put(out, "\nCodeSection  : ");
  }
  Put(out, "\n\n");
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV (invalid memory reference)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (abort)";
    default: return "signal";
  }
}

template <class TOut>
void PutProgramLine(const TOut& out) {
  Put(out, "Program      : Orvalis ");
  Put(out, gState.Version);
  Put(out, ", process ");
  PutNumber(out, static_cast<unsigned long>(::getpid()));
  Put(out, "\n");
}

// The machine description from a helper process: nothing of it may run in the signal context.
void RunHelper(const TFdOut& out) {
  // Without prepared arguments the report simply lacks the machine description. out serves only
  // for the failure lines here: the helper opens the report by its path and appends to it itself.
  THelperArgs* args = gState.Helper.load();
  if (!args) return;
  // vfork runs no fork handlers and copies nothing; the child only resets its signal mask and
  // replaces itself.
  const pid_t child = ::vfork();
  if (child == 0) {
    // A signal mask survives exec, and inside a handler the fatal signal is blocked; without the
    // reset the helper would start with it blocked too.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve("/proc/self/exe", args->Argv.data(), environ);
    ::_exit(127);
  }
  if (child < 0) {
    Put(out, "-- Could Not gather the machine information: the helper process did not start\n");
    return;
  }
  int status = 0;
  // Polls instead of blocking, so a helper that hangs cannot hold up the end of the program: 300
  // steps of 100 ms allow about 30 seconds, after which it is killed and collected.
  for (int step = 0; step < kHelperWaitSteps; ++step) {
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) {
      // Any exit code but 0 counts as failure: 127 when exec failed, 2 when the helper got no
      // report path, 1 when it could not open the report.
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Put(out, "\n-- Could Not gather the machine information: the helper process failed\n");
      return;
    }
    const struct timespec pause { 0, 100 * 1000 * 1000 };
    ::nanosleep(&pause, nullptr);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  Put(out, "\n-- Could Not gather the machine information: the helper process did not finish in time\n");
}

// A signal of 0 means the call comes from OnTerminate and what holds the text; otherwise what is
// null and must not be printed. Without an open report file nothing is written, the marker
// included.
void WriteFatalReport(const char* what, int signal, const void* address) {
  if (gState.ReportFd < 0) return;
  const TFdOut out{gState.ReportFd};
  PutHeader(out, static_cast<long>(::time(nullptr)) + gState.UtcOffset, gState.Config);
  PutProgramLine(out);
  Put(out, "Exception    : ");
  if (signal) {
    Put(out, "signal ");
    PutNumber(out, static_cast<unsigned long>(signal));
    Put(out, ", ");
    Put(out, SignalName(signal));
    // SIGABRT is raised by a call, not by a memory access, so it has no fault address to show.
    if (signal != SIGABRT) {
      Put(out, " at address 0x");
      PutNumber(out, reinterpret_cast<unsigned long>(address), 0, 16);
    }
  } else {
    Put(out, what);
  }
  Put(out, "\n\nStack trace:\n");
  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, kMaxFrames);
  ::backtrace_symbols_fd(frames, count, gState.ReportFd);
  Put(out, "\n\n");
  RunHelper(out);
  Put(out, "\n");
  ::fsync(gState.ReportFd);

  // Written after the report has been flushed to disk, so the marker names a report that is
  // already complete. O_TRUNC lets the newest report replace an older marker.
  const int marker = ::open(gState.MarkerPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (marker >= 0) {
    Put(TFdOut{marker}, gState.ReportPath);
    ::close(marker);
  }
  const TFdOut error{STDERR_FILENO};
  Put(error, "Orvalis: a fatal error (");
  Put(error, signal ? SignalName(signal) : what);
  Put(error, ") ended the program; the error report was written to ");
  Put(error, gState.ReportPath);
  Put(error, "\n");
}

// Entered lets one report through in all. If a second signal of another kind arrives while the
// first is being reported, the exchange returns true and the handler goes straight on to end the
// process.
void OnFatalSignal(int signal, siginfo_t* info, void*) {
  // SA_RESETHAND has put the default action back; a fault inside the report ends at once.
  if (!gState.Entered.exchange(true)) WriteFatalReport(nullptr, signal, info ? info->si_addr : nullptr);
  // Blocked until this handler returns; a hardware fault also comes back by itself.
  ::raise(signal);
}

// Rethrowing the current exception is the way to learn its type and text. The buffer cuts a long
// message at 511 characters. Since the report is written here, SIGABRT gets its default action
// back before abort, which then ends the process without passing through OnFatalSignal.
[[noreturn]] void OnTerminate() {
  char what[512] = "std::terminate called without an active exception";
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& error) {
      std::snprintf(what, sizeof what, "std::terminate: unhandled exception %s: %s", typeid(error).name(),
                    error.what());
    } catch (...) {
      std::snprintf(what, sizeof what, "std::terminate: unhandled exception of an unknown type");
    }
  }
  if (!gState.Entered.exchange(true)) WriteFatalReport(what, 0, nullptr);
  ::signal(SIGABRT, SIG_DFL);
  std::abort();
}

// size must be at least 1, as the last byte is kept for the terminator. Longer text is cut:
// Version, with 64 bytes, holds 63 characters.
void CopyText(char* target, size_t size, const std::string& text) {
  const size_t n = std::min(size - 1, text.size());
  std::memcpy(target, text.data(), n);
  target[n] = '\0';
}

// Taken at construction, because localtime_r may not be called in a signal handler. ReportHeader
// runs in normal context and asks afresh.
long LocalUtcOffset() {
  const time_t now = ::time(nullptr);
  struct tm local {};
  ::localtime_r(&now, &local);
  return local.tm_gmtoff;
}

std::string OptionValue(std::string_view argument, std::string_view option) {
  return std::string(argument.substr(option.size()));
}

}  // namespace

TKzExceptionHanlder::TKzExceptionHanlder(const TKzAppConfig& config, std::string stateDirectory) : Config(config) {
  ReportPath = JoinPath(stateDirectory, kErrorReportFileName);
  MarkerPath = JoinPath(stateDirectory, kNewReportMarkerName);
  ReportHandled = config.ExceptionActive;
  // Signal handlers belong to the whole process, so only one object installs them. One created
  // while another is current returns here, stays inactive and opens the report file itself for
  // each handled exception.
  if (gCurrent) return;
  std::error_code error;
  std::filesystem::create_directories(stateDirectory, error);
  gState.ReportFd = ::open(ReportPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  gState.Config = &config;
  CopyText(gState.ReportPath, sizeof gState.ReportPath, ReportPath);
  CopyText(gState.MarkerPath, sizeof gState.MarkerPath, MarkerPath);
  CopyText(gState.Version, sizeof gState.Version, std::string(GetProgramVersionString()));
  gState.UtcOffset = LocalUtcOffset();
  // Lets an object created after an earlier one was destroyed write a fatal report again.
  gState.Entered = false;
  RebuildHelperArguments();
  // The first backtrace loads its unwinder, which allocates: not in a signal handler.
  void* frames[2];
  ::backtrace(frames, 2);

  stack_t stack{};
  stack.ss_sp = gAltStack;
  stack.ss_size = sizeof gAltStack;
  ::sigaltstack(&stack, &gState.PreviousAltStack);  // a stack overflow still gets its report
  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  // SA_SIGINFO delivers the fault address, SA_ONSTACK runs the handler on gAltStack, and
  // SA_RESETHAND restores the default action on entry, so the raise at the handler's end
  // terminates the process.
  action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &action, &gState.Previous[i]);
  gState.PreviousTerminate = std::set_terminate(OnTerminate);
  gCurrent = this;
  Active = true;
  // Has to follow the assignment of gCurrent: SetReportHandled leaves the sink alone for an object
  // that is not the current one.
  SetReportHandled(ReportHandled);
}

TKzExceptionHanlder::~TKzExceptionHanlder() {
  // An inactive object installed nothing, and undoing here would take the handlers away from the
  // active one.
  if (!Active) return;
  // The sink's function holds this, so it goes first. The signal handlers are put back before the
  // state they read is cleared, and Helper is set to null before the arguments it points to are
  // freed.
  SetHandledExceptionSink({});
  std::set_terminate(gState.PreviousTerminate);
  for (size_t i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &gState.Previous[i], nullptr);
  ::sigaltstack(&gState.PreviousAltStack, nullptr);
  gState.Config = nullptr;
  gState.Helper = nullptr;
  if (gState.ReportFd >= 0) ::close(gState.ReportFd);
  gState.ReportFd = -1;
  {
    std::lock_guard<std::mutex> hold(gHelperLock);
    gHelperArgs.clear();
  }
  gCurrent = nullptr;
  // An empty report file says nothing; one with reports stays.
  struct stat info {};
  if (::stat(ReportPath.c_str(), &info) == 0 && info.st_size == 0) ::unlink(ReportPath.c_str());
}

TKzExceptionHanlder* TKzExceptionHanlder::Current() { return gCurrent; }

void TKzExceptionHanlder::SetReportHandled(bool on) {
  ReportHandled = on;
  // The exceptions caught all over the program reach the report through the core's hook, which
  // stays empty, and costs nothing, while they are not wanted.
  if (gCurrent != this) return;
  if (on)
    SetHandledExceptionSink([this](std::string_view description) { ReportHandledException(description); });
  else
    SetHandledExceptionSink({});
}

std::string TKzExceptionHanlder::ReportHeader() const {
  std::string text;
  const time_t now = ::time(nullptr);
  struct tm local {};
  ::localtime_r(&now, &local);
  PutHeader(TStringOut{text}, static_cast<long>(now) + local.tm_gmtoff, &Config);
  return text;
}

// The functions capture copies, not this, so the sources stay valid whatever later happens to the
// object or its values.
TSystemInfoSources TKzExceptionHanlder::SnapshotSources() const {
  TSystemInfoSources sources;
  sources.Screen = [screen = Screen] { return screen; };
  sources.WindowTitles = [titles = WindowTitles] { return titles; };
  sources.RegisteredCompany = RegisteredCompany;
  sources.RegisteredUser = RegisteredUser;
  return sources;
}

// Runs in normal context, so it may allocate, resolve symbols into strings and gather the machine
// description in this process, without a helper. The whole report is assembled first and then
// written in one go. The result is false when handled exceptions are not wanted or the file cannot
// be opened.
bool TKzExceptionHanlder::ReportHandledException(std::string_view description) {
  if (!ReportHandled) return false;
  std::string text = ReportHeader();
  const std::string stars(81, '*');
  text +=
      stars + "\n****************************** Handled   Exception ******************************\n" + stars + "\n\n";
  PutProgramLine(TStringOut{text});
  text += "Exception    : ";
  text += description;
  text += "\n\nStack trace:\n";
  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, kMaxFrames);
  // backtrace_symbols returns one allocated block for all the lines; the single strings must not
  // be freed.
  if (char** symbols = ::backtrace_symbols(frames, count)) {
    for (int i = 0; i < count; ++i) (text += symbols[i]) += '\n';
    std::free(symbols);
  }
  text += "\n\n";
  text += TKzSystemController(Config.Product, SnapshotSources()).GenerateSystemInfoText();
  text += "\n";
  const int fd = Active ? gState.ReportFd : ::open(ReportPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  TFdOut{fd}.Put(text.data(), text.size());
  // The active object's descriptor stays open for a fatal report; only one opened just now is
  // closed.
  if (!Active) ::close(fd);
  return true;
}

void TKzExceptionHanlder::SetScreen(const TScreenSize& screen) {
  Screen = screen;
  RebuildHelperArguments();
}

void TKzExceptionHanlder::SetWindowTitles(const std::vector<std::string>& titles) {
  // Each rebuild keeps the older arguments in memory, so unchanged titles should not cause one.
  if (titles == WindowTitles) return;
  WindowTitles = titles;
  RebuildHelperArguments();
}

void TKzExceptionHanlder::SetRegistration(const std::string& company, const std::string& user) {
  RegisteredCompany = company;
  RegisteredUser = user;
  RebuildHelperArguments();
}

// Builds a complete new set and then switches the handler to it through one atomic pointer, so a
// signal at any moment finds either the old arguments or the new ones. An object that is not the
// current one must not replace those of the active one.
void TKzExceptionHanlder::RebuildHelperArguments() {
  if (gCurrent && gCurrent != this) return;
  auto args = std::make_unique<THelperArgs>();
  args->Strings.emplace_back("Orvalis");
  // Has to stay the first argument after the program name, the only place where
  // IsCrashInfoHelperCall looks.
  args->Strings.push_back(std::string(kCrashInfoOption) + ReportPath);
  if (Screen)
    args->Strings.push_back("--screen=" + std::to_string(Screen->Width) + "x" + std::to_string(Screen->Height));
  args->Strings.push_back("--reg-company=" + RegisteredCompany);
  args->Strings.push_back("--reg-user=" + RegisteredUser);
  for (const std::string& title : WindowTitles) args->Strings.push_back("--window=" + title);
  // Pointers are taken only once all strings are in place: adding to the vector can move them, and
  // a short string such as "Orvalis" keeps its characters inside the object that moves.
  for (std::string& s : args->Strings) args->Argv.push_back(s.data());
  args->Argv.push_back(nullptr);
  // The lock orders normal threads only. The signal handler does not take it, since it might have
  // interrupted the very thread that holds it.
  std::lock_guard<std::mutex> hold(gHelperLock);
  gState.Helper = args.get();
  gHelperArgs.push_back(std::move(args));
}

// Returns the path of a report written since the last call, or an empty string. Deleting the
// marker makes each report turn up once; the report itself stays. A marker without content still
// counts, and the usual report path is returned for it.
std::string TakeNewErrorReport(const std::string& stateDirectory) {
  const std::string marker = JoinPath(stateDirectory, kNewReportMarkerName);
  FILE* file = std::fopen(marker.c_str(), "r");
  if (!file) return {};
  char path[4096] = {};
  const size_t n = std::fread(path, 1, sizeof path - 1, file);
  std::fclose(file);
  ::unlink(marker.c_str());
  const std::string written(path, n);
  return written.empty() ? JoinPath(stateDirectory, kErrorReportFileName) : written;
}

bool IsCrashInfoHelperCall(int argc, char** argv) {
  return argc > 1 && std::string_view(argv[1]).starts_with(kCrashInfoOption);
}

// The other end of RunHelper: reads back the arguments made by RebuildHelperArguments and appends
// the machine description to the report. Unknown arguments are ignored.
int RunCrashInfoHelper(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  std::string report;
  TSystemInfoSources sources;
  std::optional<TScreenSize> screen;
  std::vector<std::string> titles;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg.starts_with(kCrashInfoOption)) {
      report = OptionValue(arg, kCrashInfoOption);
    } else if (arg.starts_with("--screen=")) {
      TScreenSize size;
      // Skips the 9 characters of "--screen=". Both numbers must be read, as in "1920x1080";
      // otherwise the screen stays unknown.
      if (std::sscanf(argv[i] + 9, "%dx%d", &size.Width, &size.Height) == 2) screen = size;
    } else if (arg.starts_with("--reg-company=")) {
      sources.RegisteredCompany = OptionValue(arg, "--reg-company=");
    } else if (arg.starts_with("--reg-user=")) {
      sources.RegisteredUser = OptionValue(arg, "--reg-user=");
    } else if (arg.starts_with("--window=")) {
      titles.push_back(OptionValue(arg, "--window="));
    }
  }
  if (report.empty()) return 2;
  sources.Screen = [screen] { return screen; };
  sources.WindowTitles = [titles] { return titles; };
  const std::string text = TKzSystemController(TProductIdentity{}, std::move(sources)).GenerateSystemInfoText();
  // Without O_CREAT the helper only adds to a report that exists, and O_APPEND puts its text after
  // what the failing process has written.
  const int fd = ::open(report.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return 1;
  TFdOut{fd}.Put(text.data(), text.size());
  TFdOut{fd}.Put("\n", 1);
  ::close(fd);
  return 0;
}

}  // namespace orvalis
