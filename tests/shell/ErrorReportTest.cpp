// The error reports of the real program, made to fail on purpose by the test builds' fault
// switch: the report file's header, trace and machine description, the exit by the signal,
// the path on standard error, and the mark the next start reads.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "shell/support/KzExceptionHanlder.h"
#include "tests/shell/ShellTestFiles.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TestSupport.h"

namespace orvalis {
namespace {

class ErrorReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const struct rlimit noCore { 0, 0 };
    ::setrlimit(RLIMIT_CORE, &noCore);  // the faults are wanted, their core files are not
    Tree = Dir.MakeDir("tree");
    Dir.MakeFile("tree/sub/a.txt", 1000);
    Home = Dir.MakeDir("home");
    test::WriteAll(Home + "/Orvalis.ini", "[STARTUP]\nShowTipsAtStart=0\nShowSplashScreen=0\n[MISC]\nFirstRun=0\n");
  }
  std::string Report() const { return Home + "/State/ErrorReport.txt"; }
  test::TProcessResult RunBatch(const std::string& fault) const {
    return test::RunProgram(ORVALIS_FAULT_BINARY, {"/B", "/D=" + Tree},
                            {{"ORVALIS_HOME", Home}, {"ORVALIS_TEST_FAULT", fault}});
  }

  test::TTempDir Dir;
  std::string Tree;
  std::string Home;
};

// The header, exactly as laid out, with the run's context filled in.
void ExpectHeader(const std::string& report) {
  static const std::regex header(
      "\n\n-{81}\n-{30} \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d -{30}\n-{81}\n"
      "Sizing State : [^\n]*\nCodeSection  : [^\n]*\n\n");
  EXPECT_TRUE(std::regex_search(report, header)) << report.substr(0, 600);
}

void ExpectSystemInformation(const std::string& report) {
  for (const char* section :
       {"                  ADDITIONAL INFORMATION                    ", "\n--- OS Information\n  OpSys     : ",
        "\n--- Memory Information\n  Total Physical Memory:      ", "\n--- Identification Information\n",
        "\n--- CPU Information\n", "\n--- Folder Information\n", "\n--- Drive Information\n  / ",
        "\n--- Loaded Applications List\n  Task List:\n  ----------"})
    EXPECT_NE(report.find(section), std::string::npos) << section << "\n" << report;
}

struct TFatalCase {
  const char* Kind;
  int Signal;
  const char* Exception;
};

TEST_F(ErrorReportTest, EachFatalErrorOfABatchRunWritesTheReportAndEndsByItsSignal) {
  const TFatalCase cases[] = {
      {"segv", SIGSEGV, "Exception    : signal 11, SIGSEGV (invalid memory reference) at address 0x"},
      {"bus", SIGBUS, "Exception    : signal 7, SIGBUS (bus error)"},
      {"fpe", SIGFPE, "Exception    : signal 8, SIGFPE (arithmetic error)"},
      {"ill", SIGILL, "Exception    : signal 4, SIGILL (illegal instruction)"},
      {"abort", SIGABRT, "Exception    : signal 6, SIGABRT (abort)"},
      {"terminate", SIGABRT,
       "Exception    : std::terminate: unhandled exception St13runtime_error: thrown on purpose by the fault switch"},
  };
  for (const TFatalCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    std::remove(Report().c_str());
    const test::TProcessResult run = RunBatch(std::string(c.Kind) + "@batch-after-sizing");
    EXPECT_EQ(run.Signal, c.Signal) << run.Output;
    EXPECT_NE(run.Output.find("the error report was written to " + Report()), std::string::npos) << run.Output;
    const std::string report = test::ReadAll(Report());
    // One report per fault: an abort inside the terminate handler writes no second one.
    EXPECT_EQ(report.find("Sizing State : ", report.find("Sizing State : ") + 1), std::string::npos);
    ExpectHeader(report);
    EXPECT_NE(report.find("Sizing State : Sizing Complete"), std::string::npos) << report.substr(0, 400);
    EXPECT_NE(report.find(c.Exception), std::string::npos) << report.substr(0, 800);
    // Symbolised: the program's own routines are named in the trace.
    const size_t trace = report.find("\nStack trace:\n");
    ASSERT_NE(trace, std::string::npos);
    EXPECT_NE(report.find("RunBatch", trace), std::string::npos) << report.substr(trace, 2000);
    ExpectSystemInformation(report);
    // Batch mode has no screen and no windows.
    EXPECT_NE(report.find("--- Screen Information\n-- Could Not gather Screen Resolution Information"),
              std::string::npos);
    // The next start is told, once.
    EXPECT_EQ(TakeNewErrorReport(Home + "/State"), Report());
    EXPECT_EQ(TakeNewErrorReport(Home + "/State"), "");
  }
}

TEST_F(ErrorReportTest, ACrashOfTheWindowProgramNamesItsScreenAndItsOwnWindows) {
  const test::TProcessResult run = test::RunProgram(
      ORVALIS_FAULT_WINDOW_BINARY, {"/D=" + Tree},
      {{"ORVALIS_HOME", Home}, {"ORVALIS_TEST_FAULT", "segv@window-shown"}, {"QT_QPA_PLATFORM", "offscreen"}});
  EXPECT_EQ(run.Signal, SIGSEGV) << run.Output;
  const std::string report = test::ReadAll(Report());
  ExpectHeader(report);
  ExpectSystemInformation(report);
  EXPECT_TRUE(std::regex_search(report, std::regex("\n--- Screen Information\n  Resolution:      \\d+ x \\d+\n")))
      << report;
  EXPECT_NE(report.find("  ----------\n  Orvalis\n"), std::string::npos) << report;
}

TEST_F(ErrorReportTest, HandledExceptionsAreReportedWithTheBannerOnlyWhileDebugIsActive) {
  const std::string banner = std::string(81, '*') +
                             "\n****************************** Handled   Exception ******************************\n" +
                             std::string(81, '*') + "\n\n";
  for (const bool active : {false, true}) {
    SCOPED_TRACE(active);
    test::WriteAll(Home + "/Orvalis.ini",
                   std::string("[MISC]\nFirstRun=0\n[DEBUG]\nExceptionActive=") + (active ? "1" : "0") + "\n");
    std::remove(Report().c_str());
    const test::TProcessResult run = RunBatch("handled@batch-after-sizing");
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    const std::string report = test::ReadAll(Report());
    if (!active) {
      EXPECT_EQ(report, "");
      continue;
    }
    ExpectHeader(report);
    const size_t at = report.find(banner);
    ASSERT_NE(at, std::string::npos) << report.substr(0, 600);
    EXPECT_NE(report.find("Exception    : Fault switch: std::runtime_error: caught on purpose by the fault switch", at),
              std::string::npos);
    ExpectSystemInformation(report);
    // A handled exception is no crash: the next start says nothing.
    EXPECT_EQ(TakeNewErrorReport(Home + "/State"), "");
  }
}

// A real failure the program handles and goes on from: a value of the input specification that
// the reader refuses ends the batch run with its message, and reaches the report only while
// Debug is active.
TEST_F(ErrorReportTest, ABrokenInputSpecificationOfABatchRunIsReportedOnlyWhileDebugIsActive) {
  const std::string input = Dir.Path() + "/broken.INP";
  test::WriteAll(input, "<?xml version=\"1.0\"?>\n<InputObject><FileAge>forty</FileAge></InputObject>\n");
  for (const bool active : {false, true}) {
    SCOPED_TRACE(active);
    test::WriteAll(Home + "/Orvalis.ini",
                   std::string("[MISC]\nFirstRun=0\n[DEBUG]\nExceptionActive=") + (active ? "1" : "0") + "\n");
    std::remove(Report().c_str());
    const test::TProcessResult run =
        test::RunProgram(ORVALIS_FAULT_BINARY, {"/B", "/D=" + Tree, "/I=" + input}, {{"ORVALIS_HOME", Home}});
    EXPECT_EQ(run.ExitCode, 1) << run.Output;
    EXPECT_NE(run.Output.find("'forty' is not a valid integer value"), std::string::npos) << run.Output;
    const std::string report = test::ReadAll(Report());
    if (!active) {
      EXPECT_EQ(report, "");
      continue;
    }
    ExpectHeader(report);
    EXPECT_NE(report.find("****************************** Handled   Exception ******************************"),
              std::string::npos)
        << report.substr(0, 600);
    EXPECT_NE(report.find("Exception    : Reading an XML file: orvalis::TConversionError: 'forty' is not a valid "
                          "integer value\n\nStack trace:\n"),
              std::string::npos)
        << report.substr(0, 1200);
    EXPECT_NE(report.find("LoadFromFile"), std::string::npos);  // the trace leads to the catching step
    ExpectSystemInformation(report);
    EXPECT_EQ(TakeNewErrorReport(Home + "/State"), "");
  }
}

}  // namespace
}  // namespace orvalis
