// A big results file in the main window: loading it until the tree shows, against reading the
// same file without a window, and then the steps a user takes in the tree (expanding, sorting,
// scrolling), each timed until the window is at rest again.
//
//   window_load_bench [--results FILE] [--tree DIR] [--rounds N] [--markdown FILE]
//
// Without --results the 4,000,000-entry generated tree (made when missing) is sized once by the
// command-line program into a results file in a folder of the bench's own, removed at the end.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/InteractiveSession.h"
#include "bench/BenchArguments.h"
#include "bench/StepTimes.h"
#include "bench/TreeGenerator.h"
#include "engine/UserPrompts.h"
#include "shell/AppPaths.h"
#include "shell/ui/FileCommands.h"
#include "shell/ui/MainWindow.h"
#include "sizing/SizingTree.h"
#include "sizing/ui/OutputTreeView.h"
#include "sizing/ui/SizingTreeModel.h"
#include "xmlio/ResultsFile.h"

// POSIX leaves this declaration to the program. It is passed on so that the child sees the
// ORVALIS_HOME set in main.
extern char** environ;

namespace {

using namespace orvalis;
namespace fs = std::filesystem;

// The options named here must match the list given to ReadBenchArguments in main.
constexpr const char* kUsage =
    "usage: window_load_bench [--results FILE] [--tree DIR] [--rounds N] [--markdown FILE] [--orvalis PROGRAM]\n"
    "  --results FILE  the results file to load (read only); without it the tree (default: the\n"
    "                  4,000,000-entry generated tree, made when missing; any other folder read only)\n"
    "                  is sized by the command-line program into a file of the bench's own\n";

[[noreturn]] void Fail(const std::string& text) {
  std::fprintf(stderr, "window_load_bench: %s\n", text.c_str());
  std::exit(1);
}

// Handling an event can post new ones, so the queues are worked through three times. This does not
// wait for timers that are not yet due.
void DrainEvents() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

// The work and what the window drew or queued because of it.
bench::TStepTimes Timed(const std::function<void()>& work) {
  // The events are drained inside the measured work, so layout and painting that Qt has put off
  // count towards the step that caused them.
  return bench::TimeStep([&] {
    work();
    DrainEvents();
  });
}

// Takes the strings by value because argv needs writable characters; they stay alive here until
// the child has been started and waited for.
void RunProgram(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  // The argument array must end with a null pointer.
  argv.push_back(nullptr);
  pid_t child = 0;
  // The program is given by path, as PATH is not searched. Without file actions the child writes
  // to the same output and error streams as the bench.
  if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) Fail("cannot start " + arguments[0]);
  int status = 0;
  // A child ended by a signal counts as failed, just like one with an exit code other than 0.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    Fail(arguments[0] + " failed");
}

// The node of the tree with the most children below the first one, at most depth levels down.
const TSizingNode* Widest(const TSizingNode& top) {
  // Only direct children are compared. If the top has 3 children, holding 2, 9 and 9 of their own,
  // the second is returned, since a tie keeps the earlier one. If no child has more children than
  // the top, the top itself is returned.
  const TSizingNode* widest = &top;
  for (size_t i = 0; i < top.ChildCount(); ++i)
    if (top.Child(i).ChildCount() > widest->ChildCount()) widest = &top.Child(i);
  return widest;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::TBenchArguments args =
      bench::ReadBenchArguments(argc, argv, kUsage, {"--results", "--tree", "--rounds", "--markdown", "--orvalis"});
  // Text that is no number reads as 0 and is raised to 1, so at least one round is counted.
  const int rounds = args.Value("--rounds") ? std::max(1, std::atoi(args.Value("--rounds")->c_str())) : 3;
  // Has to come before QApplication, which picks its platform when made. The last 0 keeps a
  // platform the user has already set.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvalis"));

  // A writable array, because mkdtemp puts the final name in place of the X characters.
  char pattern[] = "/tmp/orvalis-window-load-bench.XXXXXX";
  if (!mkdtemp(pattern)) Fail("cannot create a work folder");
  const fs::path work = pattern;
  std::string results;
  if (const std::string* given = args.Value("--results")) {
    results = *given;
  } else {
    const std::string tree = args.Value("--tree") ? *args.Value("--tree") : "/tmp/orvalis-sizing-bench-large-v1";
    bench::TTreeShape shape;
    // Together with the 400,000 directories this makes the 4,000,000 entries; the other values of
    // the shape keep their defaults.
    shape.Files = 3600000;
    shape.Directories = 400000;
    std::fprintf(stderr, "tree %s: %s\n", tree.c_str(), bench::TreeUseText(bench::PrepareBenchTree(tree, shape)));
    // By default the program is looked for beside the bench's own folder:
    // build/bench/window_load_bench leads to build/app/Orvalis.
    const fs::path self = fs::canonical("/proc/self/exe");
    const std::string program = args.Value("--orvalis")
                                    ? *args.Value("--orvalis")
                                    : (self.parent_path().parent_path() / "app" / "Orvalis").string();
    results = (work / "large.OUT").string();
    fs::create_directories(work / "batch");
    // Gives the command-line program a home folder inside the work folder, apart from the one the
    // window uses below.
    setenv("ORVALIS_HOME", (work / "batch").c_str(), 1);
    // Returns when the program has ended, so the results file is complete before anything loads
    // it. This sizing is not timed.
    RunProgram({program, "/B", "/D=" + tree, "/SAVE=" + results});
  }
  // The window's home and settings must exist before the session is made from them. The temporary
  // stream is closed, and so flushed, at the end of its statement.
  fs::create_directories(work / "window");
  std::ofstream(work / "window" / "Orvalis.ini")
      << "[STARTUP]\nShowTipsAtStart=0\nShowSplashScreen=0\n[MISC]\nFirstRun=0\n";

  // The rows pair by position with the times pushed in each round, so a new step must be added at
  // the same place in both. The first row is the reference of the ratio column.
  std::vector<bench::TStepRow> rows{{"read the results file, no window"},
                                    {"window: load and show the tree"},
                                    {"expand the first directory"},
                                    {"expand its widest sub-directory"},
                                    {"sort by name"},
                                    {"sort by size"},
                                    {"scroll down a page"},
                                    {"scroll to the end"},
                                    {"collapse the first directory"},
                                    {"expand the full tree (400,000 rows)"},
                                    {"scroll down a page, all open"},
                                    {"scroll to the end, all open"},
                                    {"sort by name, all open"},
                                    {"collapse the full tree"}};
  size_t directories = 0;
  {
    // Declared before the session and therefore destroyed after it. The enclosing block ends both
    // before the report is made and the work folder removed.
    TConsolePrompts prompts;
    TInteractiveSession session(TAppPaths::UnderHome((work / "window").string(), InstalledShareDirectory()),
                                ParseCommandLine({}), prompts);
    if (!session.Start()) Fail("the window did not start");
    session.Window().resize(1280, 900);
    DrainEvents();
    TMainFileCommands& files = session.Window().FileCommands();
    // Answers the question for a file name with the results file, so that the load action runs
    // without a user.
    files.SetFileChooser(
        [&](bool, const QString&, const QString&, const QString&) { return QString::fromStdString(results); });
    TForm_OutputTreeView& view = *session.Window().Form_OutputTreeView();
    QTreeView& list = view.TreeList();
    // One pass more than asked for: with 3 rounds it runs four times and records the last three.
    for (int round = 0; round <= rounds; ++round) {
      std::vector<bench::TStepTimes> times;
      times.push_back(Timed([&] {
        // These objects live inside the measured work, so freeing the loaded tree is part of the
        // reading time.
        TInputObject input;
        TOutputObject output(input);
        TSizingTree tree;
        TConsolePrompts quiet;
        LoadOutputXML(output, tree, results, quiet);
        directories = tree.NodeCount();
      }));
      // Empties the window outside the measurement, so that each load starts from the same state
      // and does not pay for removing the previous tree.
      session.Window().Action_ClearSizing->trigger();
      DrainEvents();
      times.push_back(Timed([&] { files.Action_LoadOutputXML->trigger(); }));
      // Looked up again in each round, because the nodes of the round before went with the cleared
      // tree.
      const TSizingNode* first = view.Tree().First();
      if (!first) Fail("the window loaded no tree");
      const QModelIndex top = view.Model().IndexOf(first);
      times.push_back(Timed([&] { list.expand(top); }));
      // Finding the widest child and its index is part of this step's time.
      times.push_back(Timed([&] { list.expand(view.Model().IndexOf(Widest(*first))); }));
      // Each step starts from what the one before left: the sorts run with the first directory and
      // its widest child open, and the scrolling starts at the position they leave.
      times.push_back(Timed([&] { view.SortByColumn(TTreeColumn::DirName, false); }));
      times.push_back(Timed([&] { view.SortByColumn(TTreeColumn::DirSize, false); }));
      times.push_back(Timed([&] { list.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); }));
      times.push_back(Timed([&] { list.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum); }));
      // The index is asked for again because a QModelIndex should not be kept across changes of
      // the model, such as the two sorts.
      times.push_back(Timed([&] { list.collapse(view.Model().IndexOf(first)); }));
      // From here on the earlier scrolling and sorting by name are repeated with all rows open, to
      // set against the times of the mostly closed tree.
      times.push_back(Timed([&] { view.Action_FullExpand->trigger(); }));
      times.push_back(Timed([&] { list.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); }));
      times.push_back(Timed([&] { list.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum); }));
      times.push_back(Timed([&] { view.SortByColumn(TTreeColumn::DirName, false); }));
      times.push_back(Timed([&] { view.Action_FullCollapse->trigger(); }));
      // The first round warms the caches and is not counted.
      if (round > 0)
        for (size_t i = 0; i < rows.size(); ++i) rows[i].Rounds.push_back(times[i]);
      // Entry 1 is the load in the window; the uncounted round is shown as round 0.
      std::fprintf(stderr, "round %d: load %.3f s\n", round, times[1].Elapsed);
    }
    session.Window().close();
  }

  std::printf("%s: %zu directories\n", results.c_str(), directories);
  // Ratios are against the plain read, so 3.00 in the load row means the window took three times
  // as long. Without a Markdown name the table is only printed.
  bench::ReportSteps(
      rows, "read", args.Value("--markdown") ? *args.Value("--markdown") : "", "window_load_bench",
      {"Results file: " + std::to_string(directories) + " directories (" +
           std::to_string(fs::file_size(results) / 1000000) + " MB); offscreen Qt, window 1280 x 900",
       "Medians of " + std::to_string(rounds) + " rounds after one untimed; each step until the window is at rest"});
  // Must follow the report, which still asks for the size of the results file, and that file may
  // lie in this folder.
  fs::remove_all(work);
  return 0;
}
