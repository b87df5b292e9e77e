// Batch prints through a real CUPS scheduler of the test's own with a cups-pdf queue: what
// reaches the queue is read back from the PDF the queue made.
#include <gtest/gtest.h>

#include "tests/reports/ReportFiles.h"
#include "tests/support/CupsServer.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

class BatchPrintTest : public testing::Test {
 protected:
  // The files lie at three depths, so that a report limited to one level has something to leave
  // out.
  BatchPrintTest() {
    Data.MakeFile("tree/a.txt", 1000);
    Data.MakeFile("tree/sub/b.log", 2500);
    Data.MakeFile("tree/sub/deep/c.log", 300);
  }
  // The check sits here and not in the constructor because a skip in SetUp keeps the test's body
  // from running.
  void SetUp() override {
    if (!Cups.Failure().empty()) GTEST_SKIP() << "no scheduler of the test's own: " << Cups.Failure();
  }
  test::TProcessResult Orvalis(std::vector<std::string> args) {
    args.insert(args.begin(), {"/B", "/D=" + (Data / "tree")});
    // This is a copy of the scheduler's variables, so adding to it leaves the server object as it
    // is. The locale is fixed because the paper size checked later depends on it.
    auto environment = Cups.Environment();
    environment.insert(environment.end(), {{"ORVALIS_HOME", Home.Path()}, {"LC_ALL", "C.UTF-8"}});
    return test::RunProgram(ORVALIS_BINARY, args, environment);
  }

  test::TCupsServer Cups;
  test::TTempDir Home;
  test::TTempDir Data;
};

}  // namespace

TEST_F(BatchPrintTest, AnalysisAndTreeReportsReachTheQueue) {
  const auto run = Orvalis({"/PASIZE", "/PR", "/TREELEVEL=1"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_EQ(run.Output, "");
  // The queue makes its files after the program has ended, so the test has to wait for both.
  const std::vector<std::string> prints = Cups.WaitForPrints(2);
  ASSERT_EQ(prints.size(), 2u);
  std::string size, tree;
  // The prints may come in either order, so each is sorted by its title. If both were the same
  // report, one text would stay empty and fail below.
  for (const std::string& file : prints) {
    EXPECT_NE(test::PdfPageSize(file).find("(A4)"), std::string::npos) << "the locale's paper: " << file;
    const std::string text = test::PdfText(file, true);
    (text.find("Orvalis Tree Report") != std::string::npos ? tree : size) = text;
  }
  EXPECT_NE(size.find("Analysis Report - Size"), std::string::npos) << size;
  // At level 1, sub gets a row while deep, one level further down, must not appear.
  EXPECT_NE(tree.find("\nsub "), std::string::npos) << tree;
  EXPECT_EQ(tree.find("deep"), std::string::npos) << "down to /TREELEVEL=1 only:\n" << tree;
}

TEST_F(BatchPrintTest, WithoutAPrinterTheRunSaysSo) {
  // This starts the program directly, because the helper would point it at the working scheduler.
  // The socket named here does not exist, so no printer can be found.
  auto run = test::RunProgram(ORVALIS_BINARY, {"/B", "/D=" + (Data / "tree"), "/PDI"},
                              {{"ORVALIS_HOME", Home.Path()}, {"CUPS_SERVER", Home / "no-scheduler.sock"}});
  EXPECT_EQ(run.ExitCode, 1) << run.Output;
  EXPECT_NE(run.Output.find("No Printers Installed.  You need to have a printer configured to use reports properly."),
            std::string::npos)
      << run.Output;
}
