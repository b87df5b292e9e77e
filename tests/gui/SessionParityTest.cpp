// Batch mode and the window size through the same session: the same tree, the same input
// specification and the same moment give the same results file, byte for byte.
#include <unistd.h>

#include <QtTest>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/BatchMode.h"
#include "app/CommandLine.h"
#include "engine/DateTime.h"
#include "shell/ui/FileCommands.h"
#include "tests/gui/GuiSession.h"
#include "tests/support/SmallVolume.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;

namespace {

// Sets an environment variable for the scope, then puts the old value back.
class TScopedVariable {
 public:
  TScopedVariable(const char* name, const std::string& value) : Name(name) {
    if (const char* old = std::getenv(name)) Old = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~TScopedVariable() {
    if (Old)
      ::setenv(Name, Old->c_str(), 1);
    else
      ::unsetenv(Name);
  }
  TScopedVariable(const TScopedVariable&) = delete;
  TScopedVariable& operator=(const TScopedVariable&) = delete;

 private:
  const char* Name;
  std::optional<std::string> Old;
};

}  // namespace

class TSessionParityTest : public QObject {
  Q_OBJECT

 private slots:
  void BatchAndWindowWriteTheSameResultsFile();
};

void TSessionParityTest::BatchAndWindowWriteTheSameResultsFile() {
  // The drive's free space is in the file: the tree lies on a volume nothing else writes to.
  if (::geteuid() != 0) QSKIP("a volume of the test's own needs root");
  test::TTempDir dir;
  const std::string volume = dir.MakeDir("volume");
  test::TSmallVolume small(volume, 8 << 20);
  if (!small.Mounted()) QSKIP("no volume could be mounted");
  const TDateTime old = EncodeDateTime(2024, 2, 3, 4, 5, 6);
  for (const auto& [name, size] : {std::pair{"tree/a/one.txt", 1200},
                                   {"tree/a/b/two.log", 90000},
                                   {"tree/a/b/three.TXT", 17},
                                   {"tree/c/four", 4096},
                                   {"tree/five.doc", 333},
                                   {"tree/empty/.hidden", 0}}) {
    const std::string file = dir.MakeFile(std::string("volume/") + name, size);
    test::TTempDir::SetTimes(file, old, old);
  }
  const std::string tree = volume + "/tree";
  const std::string spec = std::string(ORVALIS_BENCH_INPUTS) + "/AllStatistics.INP";
  // Every file is aged, and the run dated, from the same moment.
  const test::TFixedClock clock(EncodeDateTime(2026, 5, 4, 3, 2, 1));

  const std::string batchFile = dir / "batch.OUT";
  {
    const TScopedVariable home("ORVALIS_HOME", dir.MakeDir("batch-home"));
    QCOMPARE(RunBatch(ParseCommandLine({"/B", "/I=" + spec, "/D=" + tree, "/SAVE=" + batchFile})), 0);
  }

  const std::string windowFile = dir / "window.OUT";
  test::TSession s;
  TMainFileCommands& files = s.Window->FileCommands();
  files.SetFileChooser([&](bool save, const QString&, const QString&, const QString&) {
    return QString::fromStdString(save ? windowFile : spec);
  });
  files.LoadInputSpecs();
  s.Size(tree);
  QVERIFY(!s.Core.Tree.IsEmpty());
  files.SaveOutputToXml();

  const std::string batch = test::ReadWholeFile(batchFile);
  QVERIFY(batch.find("<CustWriteDateInfoList") != std::string::npos);  // the statistics are in
  QVERIFY(batch == test::ReadWholeFile(windowFile));
}

QTEST_MAIN(TSessionParityTest)
#include "SessionParityTest.moc"
