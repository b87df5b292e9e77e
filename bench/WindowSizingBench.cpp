// A Sizing started from the main window against the command-line Sizing of the same tree.
//
//   window_sizing_bench [--runs N] [--tree DIR] [--input FILE.INP] [--estimate 0|1]
//                       [--read-ahead 0|1] [--orvalis PATH] [--window-only]
//
// The window side is the program's own interactive start (offscreen unless QT_QPA_PLATFORM says
// otherwise): the tree and the input specification come in as /D= and /I= do for a user, the
// Sizing starts through the window's New Sizing command, and the clock stops once the command
// has returned (tree, status panes and analysis views refreshed) and the repaints it left behind
// have run. The previous Sizing is cleared before the clock starts. The batch side is a whole
// `Orvalis /B /D= /I= /SAVE=` process, start to exit, the results file included. Both read the
// same Orvalis.ini settings, each from its own ORVALIS_HOME. Rounds alternate which side goes
// first; medians of elapsed, user and system seconds are printed with the window/batch ratio.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/InteractiveSession.h"
#include "bench/TreeGenerator.h"
#include "engine/UserPrompts.h"
#include "shell/AppPaths.h"
#include "shell/ui/MainWindow.h"
#include "sizing/SizingProgress.h"
#include "sizing/SizingTree.h"
#include "sizing/ui/OutputTreeView.h"
#include "xmlio/ResultsFile.h"

extern char** environ;

namespace {

using namespace orvalis;
namespace fs = std::filesystem;

struct TOptions {
  int Runs = 6;
  std::string Tree;
  std::string Input;
  int Estimate = 1;
  int ReadAhead = 1;
  std::string Orvalis;
  bool WindowOnly = false;
};

struct TSample {
  double Elapsed = 0;
  double User = 0;
  double System = 0;
  double PageFaults = 0;  // minor ones: memory the process touches for the first time
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

[[noreturn]] void Fail(const std::string& text) {
  std::fprintf(stderr, "window_sizing_bench: %s\n", text.c_str());
  std::exit(1);
}

// The tree sizing_bench and bench/compare use, generated once.
std::string BenchTree(const std::string& configured) {
  const char* fromEnvironment = std::getenv("ORVALIS_BENCH_SIZING_TREE");
  const std::string root =
      !configured.empty() ? configured : (fromEnvironment ? fromEnvironment : "/tmp/orvalis-sizing-bench-v1");
  const bench::TTreeUse use = bench::PrepareBenchTree(root, {});
  std::fprintf(stderr, "tree %s: %s\n", root.c_str(), bench::TreeUseText(use));
  return root;
}

TOptions ParseOptions(int argc, char** argv) {
  TOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) Fail(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      std::puts(
          "usage: window_sizing_bench [--runs N] [--tree DIR] [--input FILE.INP] [--estimate 0|1]\n"
          "                           [--read-ahead 0|1] [--orvalis PROGRAM] [--window-only]\n"
          "  --tree DIR  the tree to size (default: the generated benchmark tree); a folder that is no\n"
          "              generated tree is sized as it is and never written");
      std::exit(0);
    }
    if (arg == "--runs")
      options.Runs = std::max(1, std::atoi(value().c_str()));
    else if (arg == "--tree")
      options.Tree = value();
    else if (arg == "--input")
      options.Input = value();
    else if (arg == "--estimate")
      options.Estimate = std::atoi(value().c_str()) ? 1 : 0;
    else if (arg == "--read-ahead")
      options.ReadAhead = std::atoi(value().c_str()) ? 1 : 0;
    else if (arg == "--orvalis")
      options.Orvalis = value();
    else if (arg == "--window-only")
      options.WindowOnly = true;
    else
      Fail("unknown argument " + arg);
  }
  // Built beside the program: <build>/bench/window_sizing_bench and <build>/app/Orvalis.
  const fs::path self = fs::canonical("/proc/self/exe");
  if (options.Orvalis.empty()) options.Orvalis = (self.parent_path().parent_path() / "app" / "Orvalis").string();
  if (options.Input.empty())
    options.Input = (fs::path(ORVALIS_BENCH_SOURCE_DIR) / "inputs" / "DefaultStatistics.INP").string();
  options.Input = fs::absolute(options.Input).string();
  return options;
}

// Everything the window drew or queued after the command returned.
void DrainEvents() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

// Counts the paints of the widgets a user watches during a run: proof that the window drew.
class TPaintCounter final : public QObject {
 public:
  std::map<QObject*, int> Paints;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Paints[watched];
    return false;
  }
};

// New Sizing over the previous one: clearing it is part of what the user waits for.
TSample TimeWindowSizing(TInteractiveSession& session) {
  TForm_Main& window = session.Window();
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  const auto start = std::chrono::steady_clock::now();
  window.Action_StartSizing->trigger();
  DrainEvents();
  const auto stop = std::chrono::steady_clock::now();
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  if (window.Form_OutputTreeView()->Tree().IsEmpty()) Fail("the window's Sizing produced no tree");
  if (window.StatusPaneText(TStatusPane::Files) == QLatin1String("Files :   "))
    Fail("the window's status panes were not refreshed");
  return {std::chrono::duration<double>(stop - start).count(), Seconds(after.ru_utime) - Seconds(before.ru_utime),
          Seconds(after.ru_stime) - Seconds(before.ru_stime), static_cast<double>(after.ru_minflt - before.ru_minflt)};
}

// results empty: the Sizing alone, nothing kept (for comparison only; /SAVE is how batch keeps
// its result).
TSample TimeBatchSizing(const TOptions& options, const std::string& home, const std::string& tree,
                        const std::string& results) {
  std::vector<std::string> arguments = {options.Orvalis, "/B", "/D=" + tree, "/I=" + options.Input};
  if (!results.empty()) arguments.push_back("/SAVE=" + results);
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = {"ORVALIS_HOME=" + home};
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).substr(0, 13) != "ORVALIS_HOME=") environment.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
    Fail("cannot start " + options.Orvalis);
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) Fail("lost the batch process");
  const auto stop = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    Fail("the batch Sizing failed (status " + std::to_string(status) + ")");
  return {std::chrono::duration<double>(stop - start).count(), Seconds(usage.ru_utime), Seconds(usage.ru_stime),
          static_cast<double>(usage.ru_minflt)};
}

// Both sides must have sized the same thing, or the comparison says nothing.
void CheckSameResult(TInteractiveSession& session, const std::string& results) {
  TInputObject input;
  TOutputObject output(input);
  TSizingTree tree;
  TConsolePrompts prompts;
  LoadOutputXML(output, tree, results, prompts);
  const TOutputObject& shown = session.Output;
  if (output.TotalFiles != shown.TotalFiles || output.TotalDirectories != shown.TotalDirectories ||
      output.TotalSize != shown.TotalSize)
    Fail("the window and the batch run differ: files " + std::to_string(shown.TotalFiles) + " / " +
         std::to_string(output.TotalFiles) + ", directories " + std::to_string(shown.TotalDirectories) + " / " +
         std::to_string(output.TotalDirectories) + ", bytes " + std::to_string(shown.TotalSize) + " / " +
         std::to_string(output.TotalSize));
  std::printf("Both sides sized %lld files in %lld directories, %lld bytes.\n",
              static_cast<long long>(shown.TotalFiles), static_cast<long long>(shown.TotalDirectories),
              static_cast<long long>(shown.TotalSize));
  std::fflush(stdout);
}

void PrintRow(const char* name, const std::vector<TSample>& samples) {
  std::vector<double> elapsed, user, system, faults;
  for (const TSample& s : samples) {
    elapsed.push_back(s.Elapsed);
    user.push_back(s.User);
    system.push_back(s.System);
    faults.push_back(s.PageFaults);
  }
  std::printf("| %-15s | %9.3f | %6.2f | %6.2f | %11.0f |\n", name, Median(elapsed), Median(user), Median(system),
              Median(faults));
}

}  // namespace

int main(int argc, char** argv) {
  const TOptions options = ParseOptions(argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvalis"));

  const std::string tree = BenchTree(options.Tree);
  if (!fs::is_regular_file(options.Input)) Fail("no input specification " + options.Input);
  if (!options.WindowOnly && access(options.Orvalis.c_str(), X_OK) != 0) Fail("no program at " + options.Orvalis);

  char pattern[] = "/tmp/orvalis-window-bench.XXXXXX";
  if (!mkdtemp(pattern)) Fail("cannot create a work folder");
  const fs::path work = pattern;
  // The same run settings on both sides; the window starts without tips or splash.
  const std::string ini = "[STARTUP]\nShowTipsAtStart=0\nShowSplashScreen=0\n[MISC]\nFirstRun=0\nUseSizeEstimate=" +
                          std::to_string(options.Estimate) + "\nUseReadAhead=" + std::to_string(options.ReadAhead) +
                          "\n";
  for (const char* side : {"window", "batch"}) {
    fs::create_directories(work / side);
    std::ofstream(work / side / "Orvalis.ini") << ini;
  }
  const std::string results = (work / "batch.OUT").string();

  {
    TConsolePrompts prompts;
    TInteractiveSession session(TAppPaths::UnderHome((work / "window").string(), InstalledShareDirectory()),
                                ParseCommandLine({"/D=" + tree, "/I=" + options.Input}), prompts);
    if (!session.Start()) Fail("the window did not start");
    DrainEvents();
    TPaintCounter paints;
    QWidget* const watchedWidgets[] = {session.Window().Form_OutputTreeView()->TreeList().viewport(),
                                       session.Window().RzProgressBar_Sizing, session.Window().Label_CurrentFile};
    for (QWidget* watched : watchedWidgets) watched->installEventFilter(&paints);

    // One untimed run of each side: caches warm, the window's first-use costs paid.
    TimeWindowSizing(session);
    if (!options.WindowOnly) {
      TimeBatchSizing(options, (work / "batch").string(), tree, results);
      CheckSameResult(session, results);
    }

    std::vector<TSample> window, batch, unsaved;
    std::vector<double> ratios;
    for (int round = 0; round < options.Runs; ++round) {
      const bool windowFirst = round % 2 == 0 || options.WindowOnly;
      if (windowFirst) window.push_back(TimeWindowSizing(session));
      if (!options.WindowOnly) {
        batch.push_back(TimeBatchSizing(options, (work / "batch").string(), tree, results));
        unsaved.push_back(TimeBatchSizing(options, (work / "batch").string(), tree, ""));
      }
      if (!windowFirst) window.push_back(TimeWindowSizing(session));
      if (!options.WindowOnly) ratios.push_back(window.back().Elapsed / batch.back().Elapsed);
      std::fprintf(stderr, "round %d: window %.3f s%s\n", round + 1, window.back().Elapsed,
                   options.WindowOnly ? "" : (", batch " + std::to_string(batch.back().Elapsed) + " s").c_str());
    }

    const auto perRun = [&](QWidget* w) { return static_cast<double>(paints.Paints[w]) / (options.Runs + 1); };
    std::printf("Paints per window run: tree %.0f, progress bar %.0f, file line %.0f\n", perRun(watchedWidgets[0]),
                perRun(watchedWidgets[1]), perRun(watchedWidgets[2]));
    std::printf("\nTree: %s; input %s; UseSizeEstimate=%d UseReadAhead=%d; %d rounds; load average %s\n", tree.c_str(),
                fs::path(options.Input).filename().c_str(), options.Estimate, options.ReadAhead, options.Runs,
                [] {
                  std::ifstream in("/proc/loadavg");
                  std::string a, b, c;
                  in >> a >> b >> c;
                  return a + " " + b + " " + c;
                }()
                    .c_str());
    std::printf(
        "| side            | elapsed s | user s | sys s  | page faults |\n"
        "|-----------------|----------:|-------:|-------:|------------:|\n");
    PrintRow("window", window);
    if (!options.WindowOnly) {
      PrintRow("batch", batch);
      PrintRow("batch, no /SAVE", unsaved);
      std::vector<double> windowElapsed, batchElapsed, unsavedElapsed;
      for (const TSample& s : window) windowElapsed.push_back(s.Elapsed);
      for (const TSample& s : batch) batchElapsed.push_back(s.Elapsed);
      for (const TSample& s : unsaved) unsavedElapsed.push_back(s.Elapsed);
      std::printf("window/batch: %.2f (ratio of the medians), %.2f (median of the per-round ratios)\n",
                  Median(windowElapsed) / Median(batchElapsed), Median(ratios));
      std::printf("window/batch without /SAVE: %.2f (ratio of the medians)\n",
                  Median(windowElapsed) / Median(unsavedElapsed));
    }
    session.Window().close();
  }
  fs::remove_all(work);
  return 0;
}
