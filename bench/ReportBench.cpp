// The tree report of a Sizing of 100,000 directories written to PDF and to .xlsx: elapsed time,
// user and system CPU, and the peak resident memory after each.
#include <sys/resource.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <random>

#include "bench/BenchArguments.h"
#include "bench/StepTimes.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportExport.h"
#include "reports/ReportLayout.h"

using namespace orvalis;

namespace {

// 100 directories of 100 directories of 9 directories below one root, with sizes.
void FillTree(TSizingTree& tree) {
  // The fixed seed gives the same sizes on every run, so the reports of two runs can be compared.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> bytes(0, 1e9);
  // Each directory draws its own size, so a parent's size is not the sum of its children's.
  const auto dir = [&] {
    auto info = std::make_unique<TDirInfo>();
    info->DirSize = bytes(random);
    info->ActDirSize = info->DirSize + 4096;
    info->DirFiles = 10;
    return info;
  };
  // SetName is given the whole path with a closing slash, such as "/bench/a3/b7/c2/". The levels
  // hold 1 + 100 + 10,000 + 90,000 = 100,101 directories.
  TSizingNode& root = tree.AddTopLevel(dir()).SetName("/bench/");
  for (int a = 0; a < 100; ++a) {
    TSizingNode& one = root.AddChild(dir()).SetName("/bench/a" + std::to_string(a) + "/");
    for (int b = 0; b < 100; ++b) {
      TSizingNode& two = one.AddChild(dir()).SetName(one.Name() + "b" + std::to_string(b) + "/");
      for (int c = 0; c < 9; ++c) two.AddChild(dir()).SetName(two.Name() + "c" + std::to_string(c) + "/");
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bench::TBenchArguments args = bench::ReadBenchArguments(
      argc, argv,
      "usage: report_bench [--output DIR] [--rounds N] [--markdown FILE]\n  the tree report of 100,101 "
      "directories to PDF and to .xlsx, with elapsed, user and system time\n  --output DIR  keeps "
      "orvalis-report-bench.pdf and .xlsx in DIR (an existing folder) to compare\n",
      {"--output", "--rounds", "--markdown"});
  const int rounds = args.Value("--rounds") ? std::max(1, std::atoi(args.Value("--rounds")->c_str())) : 1;
  // Qt chooses its platform plugin when the application object is constructed, so this has to be
  // set before that. The offscreen plugin needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  TInputObject input;
  input.ShowSizeIn = TSizeUnit::Bytes;
  TOutputObject output(input);
  TSizingTree tree;
  FillTree(tree);
  // The document is built once, outside the timed steps, so the rows measure the export alone.
  const TReportDocument document = BuildTreeReport({output, tree, TProductIdentity{}, "", ""}, {});
  const std::string* kept = args.Value("--output");
  if (kept && !QFileInfo(QString::fromStdString(*kept)).isDir()) {
    std::fprintf(stderr, "report_bench: %s is no folder\n", kept->c_str());
    return 2;
  }
  // Only the two files of its own are written, and removed again unless kept.
  QTemporaryDir scratch;
  // QTemporaryDir deletes its folder when main returns, while files in a folder given by --output
  // stay. Each round overwrites the files of the one before.
  const QString folder = kept ? QString::fromStdString(*kept) : scratch.path();
  // The loop fills the rows by index, and "PDF" is also the name handed to ReportSteps below.
  std::vector<bench::TStepRow> rows{{"PDF"}, {".xlsx"}};
  for (int round = 0; round < rounds; ++round) {
    rows[0].Rounds.push_back(
        bench::TimeStep([&] { ExportReport(document, TReportFormat::Pdf, folder + "/orvalis-report-bench.pdf"); }));
    rows[1].Rounds.push_back(
        bench::TimeStep([&] { ExportReport(document, TReportFormat::Excel, folder + "/orvalis-report-bench.xlsx"); }));
  }
  // This is one peak for the whole process, covering the tree, the document and both formats over
  // all rounds. Linux counts it in KiB, hence the division by 1024.
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  // The layout made here just to count the pages comes after the timed steps and after the memory
  // reading, so it adds to neither.
  bench::ReportSteps(
      rows, "PDF", args.Value("--markdown") ? *args.Value("--markdown") : "", "report_bench",
      {"The tree report of " + std::to_string(document.RecordCount()) + " directories, " +
           std::to_string(TReportLayout(document).PageCount()) + " pages",
       "Medians of " + std::to_string(rounds) + " rounds; peak RSS " + std::to_string(self.ru_maxrss / 1024) + " MiB"});
  return 0;
}
