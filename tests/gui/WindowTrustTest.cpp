// Faults found by using the window as its users do: a new Sizing under the views' feet, figures
// in the wrong unit or hidden by rounding, names that look alike, errors nobody sees. Real trees,
// the real run, the offscreen platform.
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QPieSeries>
#include <QRadioButton>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

#include "analysis/ui/AnalysisListForm.h"
#include "analysis/ui/AnalysisViews.h"
#include "analysis/ui/ClusterView.h"
#include "analysis/ui/GraphView.h"
#include "compare/ui/CompareSizingsCommand.h"
#include "database/ui/DatabaseCommands.h"
#include "shell/ui/FileCommands.h"
#include "sizing/ui/DirDetailsModel.h"
#include "sizing/ui/NtfsPermissionsModel.h"
#include "sizing/ui/PermissionsPane.h"
#include "tests/gui/GuiSession.h"

using namespace orvalis;
using orvalis::test::TTempDir;

namespace {

struct TSession : test::TSession {
  TAnalysisViews& Views() { return Window->AnalysisViews(); }
  void Size(const std::string& directory) {
    Window->ShowInputSpec();
    Window->Form_Input_Basic()->SetDirectory(QString::fromStdString(directory));
    Window->RunSizing(false);
  }
  // Opens an output view as a click on its navigator node does.
  TForm_BaseDockingForm* Open(const QString& group, const QString& entry = {}) {
    QTreeWidget& nav = Window->OutputNavigator();
    for (int i = 0; i < nav.topLevelItemCount(); ++i) {
      QTreeWidgetItem* node = nav.topLevelItem(i);
      if (node->text(0) != group) continue;
      for (int k = 0; !entry.isEmpty() && k < node->childCount(); ++k)
        if (node->child(k)->text(0) == entry) node = node->child(k);
      emit nav.itemClicked(node, 0);
      return Views().ViewOfNode(*node);
    }
    return nullptr;
  }
  // Runs check once inside the next run, at its first pass through the event loop (the tree of
  // the Sizing before is freed by then).
  void DuringNextRun(std::function<void()> check) {
    auto done = std::make_shared<bool>(false);
    auto* timer = new QTimer(Window.get());
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, Window.get(), [this, timer, done, check] {
      if (*done || !Window->SizingInProgress()) return;
      *done = true;
      timer->stop();
      check();
    });
    timer->start();
  }
};

// Enough directories that the walk lets the window breathe while it sizes them.
void MakeWideTree(const TTempDir& dir) {
  for (int i = 0; i < 30; ++i)
    for (int j = 0; j < 30; ++j) dir.MakeFile("d" + std::to_string(i) + "/e" + std::to_string(j) + "/f.dat", 100 + i);
}

}  // namespace

class TWindowTrustTest : public QObject {
  Q_OBJECT

 private slots:
  void NewSizingDropsEveryViewsNodesAndDisablesTreeCommands();
};

void TWindowTrustTest::NewSizingDropsEveryViewsNodesAndDisablesTreeCommands() {
  TSession s;
  TTempDir first;
  first.MakeFile("big/x/f.dat", 5000);
  first.MakeFile("small/y/f.log", 100);
  TTempDir second;
  MakeWideTree(second);
  s.Config->OutputDockLimitSize = 0;  // every view stays docked
  s.Window->show();
  QVERIFY(QTest::qWaitForWindowExposed(s.Window.get()));
  s.Input.DoUpdateFileAccessStats = true;
  s.Input.DoUpdateFileExtentStats = true;
  s.Size(first.Path());
  TForm_OutputGraphView& graph = s.Views().GraphView();
  s.Open(QStringLiteral("Graph"));
  auto& cluster = static_cast<TForm_OutputClusterView&>(*s.Open(QStringLiteral("Cluster Scenarios")));
  auto& list = static_cast<TForm_BaseOutputAnalysisList&>(*s.Open(QStringLiteral("Extension"), QStringLiteral("List")));
  s.View().Action_ToggleDirDetails->trigger();
  s.View().Action_ToggleNTPermissions->trigger();
  s.View().FocusNode(s.View().Tree().First());
  QVERIFY(!graph.Slices().empty());
  QVERIFY(graph.DrawnDirectory() != nullptr);
  QVERIFY(list.ListModel().rowCount() > 0);
  QVERIFY(s.View().Permissions().PermissionsModel().rowCount() > 0);
  QCOMPARE(cluster.Label_CurrentDirectory->text(), QString::fromStdString(s.View().Tree().First()->Data().Name));

  bool checked = false;
  s.DuringNextRun([&] {
    checked = true;
    // The old tree is gone: nothing on screen may still reach it.
    QVERIFY(graph.Slices().empty());
    QCOMPARE(graph.DrawnDirectory(), nullptr);
    QVERIFY(graph.Chart().series().isEmpty());
    QCOMPARE(cluster.Label_CurrentDirectory->text(), QStringLiteral("No Sizing Data"));
    QCOMPARE(list.ListModel().rowCount(), 0);
    QCOMPARE(s.View().Permissions().PermissionsModel().rowCount(), 0);
    QCOMPARE(s.View().DetailsModel().rowCount(), 0);
    // A click where the pie was, and a hover, reach nothing.
    const QPoint centre = graph.ChartView().rect().center();
    QTest::mouseMove(graph.ChartView().viewport(), centre);
    QTest::mouseClick(graph.ChartView().viewport(), Qt::LeftButton, {}, centre);
    graph.ClickSlice(0);
    graph.ClickBackground();
    QVERIFY(s.Prompts.Messages().empty());
    // Commands that read the tree wait for the run.
    for (QAction* a : {s.Window->DatabaseCommands().Action_LoadFromDB, s.Window->DatabaseCommands().Action_SaveToDB,
                       s.Window->DatabaseCommands().Action_SelectForCharting, s.View().Action_ToggleNTPermissions,
                       s.View().Action_CopyPath, s.Window->FileCommands().Action_LoadOutputXML,
                       s.Window->CompareCommand().Action_CompareSizings, graph.Action_GraphValue[1]})
      QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
    QVERIFY(!graph.GraphValueBox().isEnabled());
  });
  s.Size(second.Path());
  QVERIFY(checked);
  QVERIFY(!QTest::currentTestFailed());

  // After the run every view shows the new Sizing and the commands are back.
  QCOMPARE(graph.DrawnDirectory(), s.View().Tree().First());
  QVERIFY(!graph.Slices().empty());
  QVERIFY(list.ListModel().rowCount() > 0);
  QCOMPARE(cluster.Label_CurrentDirectory->text(), QString::fromStdString(s.View().Tree().First()->Data().Name));
  QVERIFY(s.View().Permissions().PermissionsModel().rowCount() > 0);
  for (QAction* a : {s.Window->DatabaseCommands().Action_LoadFromDB, s.Window->DatabaseCommands().Action_SelectForCharting,
                     s.View().Action_ToggleNTPermissions, graph.Action_GraphValue[1]})
    QVERIFY2(a->isEnabled(), qPrintable(a->text()));
  QVERIFY(graph.GraphValueBox().isEnabled());
  // The command's caption and hint; its window keeps the title "Select Sizings for Charting".
  QCOMPARE(s.Window->DatabaseCommands().Action_SelectForCharting->text(), QStringLiteral("Chart Multiple Sizings"));
  QCOMPARE(s.Window->DatabaseCommands().Action_SelectForCharting->toolTip(),
           QStringLiteral("Chart Multiple Saved Sizings"));
}

QTEST_MAIN(TWindowTrustTest)
#include "WindowTrustTest.moc"
