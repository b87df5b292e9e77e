// Refresh of all 32 analysis views after a Sizing whose extension and owner statistics hold
// 100,000 entries each. Prints elapsed, user and system time per refresh of all views, and the
// largest number of points any chart draws. Run with QT_QPA_PLATFORM=offscreen.
#include <sys/resource.h>

#include <QApplication>
#include <QChart>
#include <QPieSeries>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "analysis/ui/ActiveAnalysisList.h"
#include "analysis/ui/AnalysisGraphForm.h"
#include "bench/BenchArguments.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"

using namespace orvalis;

namespace {

// Joins both parts of the time: 2 s and 500,000 µs give 2.5.
double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  orvalis::bench::ReadBenchArguments(argc, argv,
                                     "usage: analysis_views_bench\n  the analysis views filled from 100,000 extensions "
                                     "and owners, with elapsed, user and system time\n",
                                     {});
  // Qt needs the application object before the first widget, so it comes ahead of the views.
  QApplication app(argc, argv);
  constexpr int kEntries = 100000;
  constexpr int kRounds = 5;
  TInputObject input;
  TOutputObject output(input);
  output.Reset();
  // What a Sizing of a tree with 100,000 unique extensions and owners leaves behind.
  for (int i = 0; i < kEntries; ++i) {
    // The number in the key makes each entry unique, while the figures repeat: i = 0 and i = 977
    // both give the extension figure 1000.0.
    const std::string n = std::to_string(i);
    output.FileExtentStats.Add("x" + n, 1000.0 + i % 977, 1 + i % 13);
    output.FileOwnerStats.Add("user" + n, 2000.0 + i % 991, 1 + i % 7);
    output.FileTypeStats.Add("type " + n, 500.0 + i % 97, 1 + i % 3);
  }
  TRecordingPrompts prompts;
  TKzActiveAnalysisFormList list(prompts);
  const TAnalysisServices services{input, output, prompts, list, [] { return false; }, "/tmp"};
  std::vector<TForm_BaseOutputAnalysis*> views;
  // The pointers are kept for the chart counts below and for the deletion at the end.
  for (const TAnalysisMember& m : AnalysisMembers()) views.push_back(CreateAnalysisForm(m, services, nullptr));

  // In seconds. best starts far above any real round, so the first round replaces it; the other
  // three are sums, divided by kRounds when printed.
  double best = 1e9, total = 0, user = 0, sys = 0;
  for (int round = 0; round < kRounds; ++round) {
    rusage before{}, after{};
    // The CPU readings lie outside the clock readings, so elapsed leaves out the getrusage calls.
    // RUSAGE_SELF adds up all threads of the process, so CPU time can exceed elapsed time.
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    // As the main window does after a Sizing.
    output.FileExtentStats.SortBy(1);
    output.FileTypeStats.SortBy(1);
    output.Top10FileSizeStats.SortBy(1);
    for (int i = 0; i < list.Count(); ++i) list.At(i)->RefreshAnalysis();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    getrusage(RUSAGE_SELF, &after);
    best = std::min(best, elapsed);
    total += elapsed;
    user += Seconds(after.ru_utime) - Seconds(before.ru_utime);
    sys += Seconds(after.ru_stime) - Seconds(before.ru_stime);
  }
  // The slowest views of one more refresh.
  std::vector<std::pair<double, std::string>> perView;
  // Each view is timed alone, without the sorts, and none of this enters the averages above.
  for (int i = 0; i < list.Count(); ++i) {
    const auto start = std::chrono::steady_clock::now();
    list.At(i)->RefreshAnalysis();
    perView.emplace_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                         list.ClassNameAt(i).toStdString());
  }
  // Sorting the reversed range in ascending order leaves the slowest view first.
  std::sort(perView.rbegin(), perView.rend());
  // Expects at least six views in the list.
  for (size_t i = 0; i < 6; ++i) std::printf("  %-45s %.1f ms\n", perView[i].second.c_str(), perView[i].first * 1e3);
  size_t mostPoints = 0;
  int pieSlices = 0;
  for (TForm_BaseOutputAnalysis* view : views) {
    // Views that are not graphs give null here and are passed over, as are series other than pies
    // below.
    if (auto* chart = dynamic_cast<TForm_BaseOutputAnalysisGraph*>(view)) {
      mostPoints = std::max(mostPoints, chart->Points().size());
      for (QAbstractSeries* series : chart->Chart().series())
        if (auto* pie = qobject_cast<QPieSeries*>(series))
          pieSlices = std::max(pieSlices, static_cast<int>(pie->count()));
    }
  }
  std::printf("refresh of %zu views, %d entries per keyed statistic, %d rounds\n", views.size(), kEntries, kRounds);
  // Seconds become milliseconds: a total of 0.5 s over 5 rounds prints as a mean of 100.0 ms.
  std::printf("elapsed per refresh: best %.1f ms, mean %.1f ms; CPU per refresh: user %.1f ms, system %.1f ms\n",
              best * 1e3, total / kRounds * 1e3, user / kRounds * 1e3, sys / kRounds * 1e3);
  std::printf("most points in one chart: %zu; most pie slices: %d\n", mostPoints, pieSlices);
  // The views were given references to the list, the prompts and the statistics, so they go while
  // those locals and the application still exist.
  for (TForm_BaseOutputAnalysis* view : views) delete view;
  return 0;
}
