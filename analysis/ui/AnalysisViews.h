// The main window's analysis, graph, cluster and drives views: their navigator entries, their
// creation on first use, and the refresh of all of them after a Sizing, load or clear.
#pragma once

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "analysis/AnalysisMembers.h"
#include "analysis/DriveList.h"
#include "analysis/ui/ActiveAnalysisList.h"
#include "analysis/ui/AnalysisForm.h"
#include "shell/session/OrvalisSession.h"

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace orvalis {

class TForm_BaseDockingForm;
class TForm_BaseOutputAnalysis;
class TForm_BaseOutputAnalysisList;
class TForm_OutputClusterView;
class TForm_OutputDrivesView;
class TForm_OutputGraphView;
class TForm_OutputTreeView;
class TForm_OutputTreemapView;
class TInputObject;
class TOutputObject;
class TUserPrompts;

struct TAnalysisViewsServices {
  TInputObject& Input;
  TOutputObject& Output;
  TUserPrompts& Prompts;
  TOrvalisSession& Session;        // the tree, and what happens to it
  TForm_OutputTreeView& TreeView;  // the focused directory and the tree's commands
  std::function<bool()> SizingInProgress;
  std::function<void()> CollectInputSpec;
  std::string ProgramDirectory;
};

class TAnalysisViews final : public QObject, private TScopedSessionObserver {
  Q_OBJECT

 public:
  // owner: the main window, parent of every view.
  TAnalysisViews(TAnalysisViewsServices services, QWidget* owner);
  ~TAnalysisViews() override;

  // "Graph" (with "Treemap" below it), "Drive Info", "Cluster Scenarios" and the analysis
  // groups with their entries.
  void AddNavigatorEntries(QTreeWidget& navigator);
  // The view of a navigator node, created on first use; nullptr for a node that is not ours.
  TForm_BaseDockingForm* ViewOfNode(const QTreeWidgetItem& item);

  TForm_BaseOutputAnalysis& AnalysisView(const TAnalysisMember& member);
  // The list view behind a report (created when needed, never shown by this): the rows a
  // report prints, in the order the list shows them.
  TForm_BaseOutputAnalysisList& ListView(TAnalysisStat stat);
  TForm_OutputGraphView& GraphView() const { return *Graph; }
  // "Treemap" under "Graph", created on first use.
  TForm_OutputTreemapView& TreemapView();
  TForm_OutputClusterView& ClusterView();
  TForm_OutputDrivesView& DrivesView();
  TKzActiveAnalysisFormList& ActiveAnalysisList() { return ActiveList; }

  // After a Sizing, refresh, load or clear: the cluster view, the shared sort of the
  // extension, type and largest-files statistics, every registered analysis, the graph.
  void RefreshAll();
  // Everything redrawn in the input specs' size unit: the drives from their figures too.
  void ShowSizesInUnit();
  void SetSizingInProgress(bool running);
  void CloseAll();
  // The report commands of the lists' popups; until this is set they stay disabled.
  void SetListReportRunner(std::function<void(TAnalysisStat stat, bool exportToExcel)> run);
  // The drives view's print and export commands; until this is set they stay disabled.
  void SetDriveReportRunner(std::function<void(const std::vector<TDriveEntry>& drives, bool exportToExcel)> run);

 private:
  // The analyses show the Sizing too: nothing of it stays while it goes.
  void DropSizing();
  void RunStarted() override { DropSizing(); }
  void TreeReplacing() override { DropSizing(); }
  void NodeRemoving(const TSizingNode&) override { DropSizing(); }

  TAnalysisViewsServices S;
  QWidget* Owner;
  TKzActiveAnalysisFormList ActiveList;
  std::array<QPointer<TForm_BaseOutputAnalysis>, kAnalysisMemberCount> Views;
  TForm_OutputGraphView* Graph = nullptr;
  std::function<void(TAnalysisStat, bool)> RunListReport;
  QPointer<TForm_OutputClusterView> Cluster;
  QPointer<TForm_OutputTreemapView> Treemap;
  QPointer<TForm_OutputDrivesView> Drives;
  std::function<void(const std::vector<TDriveEntry>&, bool)> RunDriveReport;
};

}  // namespace orvalis
