/*
 * Builds the analysis views and hands them out by navigator node. The graph view is made in the
 * constructor; the others are made hidden on first request and kept in QPointers, so a view
 * destroyed elsewhere reads as null and is made again. AddNavigatorEntries writes the node texts
 * that ViewOfNode later matches, so both must use the same strings. RefreshAll brings the existing
 * views up to date, while the session's observer calls lead to DropSizing, which passes the order
 * on to the registered analyses.
 */
#include "analysis/ui/AnalysisViews.h"

#include <QTreeWidget>
#include <algorithm>
#include <stdexcept>

#include "analysis/ui/AnalysisForm.h"
#include "analysis/ui/AnalysisListForm.h"
#include "analysis/ui/ClusterView.h"
#include "analysis/ui/DrivesView.h"
#include "analysis/ui/GraphView.h"
#include "analysis/ui/TreemapView.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "sizing/ui/OutputTreeView.h"

namespace orvalis {
namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

const QString kGraphNode = QStringLiteral("Graph");
const QString kDrivesNode = QStringLiteral("Drive Info");
const QString kClusterNode = QStringLiteral("Cluster Scenarios");
const QString kTreemapNode = QStringLiteral("Treemap");

}  // namespace

// The observer base reads services before it is moved into S; ActiveList then takes Prompts from
// S, which works because S is declared before it.
TAnalysisViews::TAnalysisViews(TAnalysisViewsServices services, QWidget* owner)
    : QObject(owner),
      TScopedSessionObserver(services.Session),
      S(std::move(services)),
      Owner(owner),
      ActiveList(S.Prompts) {
  Graph = new TForm_OutputGraphView({S.Input, S.Prompts, S.Session, S.TreeView, S.SizingInProgress, S.ProgramDirectory},
                                    owner);
  Graph->hide();
  // A hidden cluster view is skipped here; RefreshAll recomputes it whether it is shown or not.
  connect(&S.TreeView, &TForm_OutputTreeView::NodeChanged, this, [this] {
    Graph->Redraw();
    if (Cluster && Cluster->isVisible()) Cluster->Recompute();
  });
}

TAnalysisViews::~TAnalysisViews() = default;

void TAnalysisViews::DropSizing() {
  for (int i = 0; i < ActiveList.Count(); ++i)
    if (TForm_BaseOutputAnalysis* view = ActiveList.At(i)) view->DropSizing();
}

void TAnalysisViews::AddNavigatorEntries(QTreeWidget& navigator) {
  for (const QString& node : {kGraphNode, kDrivesNode, kClusterNode}) {
    auto* item = new QTreeWidgetItem({node});
    navigator.addTopLevelItem(item);
    if (node == kGraphNode) item->addChild(new QTreeWidgetItem({kTreemapNode}));
  }
  for (std::string_view group : AnalysisGroups()) {
    auto* parent = new QTreeWidgetItem({Q(group)});
    navigator.addTopLevelItem(parent);
    // "By Size", "By Files", "List" (the top lists: "Largest", "Oldest"), as the table gives them.
    std::vector<const TAnalysisMember*> members;
    for (const TAnalysisMember& m : AnalysisMembers())
      if (m.Group == group) members.push_back(&m);
    // Entries come out in the reverse of the table's order, except in the top group, which keeps
    // it.
    if (group != "Top '10'") std::reverse(members.begin(), members.end());
    for (const TAnalysisMember* m : members) parent->addChild(new QTreeWidgetItem({Q(m->Entry)}));
  }
}

TForm_BaseDockingForm* TAnalysisViews::ViewOfNode(const QTreeWidgetItem& item) {
  const QString text = item.text(0);
  // A child is looked up by its group's text together with its own. The top-level node of an
  // analysis group has no view and falls through to nullptr.
  if (const QTreeWidgetItem* parent = item.parent()) {
    if (parent->text(0) == kGraphNode) return text == kTreemapNode ? &TreemapView() : nullptr;
    const TAnalysisMember* member = FindAnalysisMember(parent->text(0).toStdString(), text.toStdString());
    return member ? &AnalysisView(*member) : nullptr;
  }
  if (text == kGraphNode) return Graph;
  if (text == kDrivesNode) return &DrivesView();
  if (text == kClusterNode) return &ClusterView();
  return nullptr;
}

TForm_BaseOutputAnalysis& TAnalysisViews::AnalysisView(const TAnalysisMember& member) {
  // The slot is the member's position in AnalysisMembers(), found by pointer distance: the third
  // member gives slot 2. member must therefore be an element of that table itself; a copy would
  // give a meaningless index.
  const auto slot = static_cast<size_t>(&member - AnalysisMembers().data());
  if (!Views[slot]) {
    Views[slot] = CreateAnalysisForm(
        member, TAnalysisServices{S.Input, S.Output, S.Prompts, ActiveList, S.SizingInProgress, S.ProgramDirectory},
        Owner);
    Views[slot]->hide();
    // Connected only while the view is being made, so the runner has to be set before the first
    // request for a list view. The cast relies on CreateAnalysisForm giving a list form for this
    // kind.
    if (member.Kind == TAnalysisKind::List && RunListReport) {
      const TAnalysisStat stat = member.Stat;
      static_cast<TForm_BaseOutputAnalysisList&>(*Views[slot]).ConnectReports([this, stat](bool exportToExcel) {
        RunListReport(stat, exportToExcel);
      });
    }
  }
  return *Views[slot];
}

void TAnalysisViews::SetListReportRunner(std::function<void(TAnalysisStat stat, bool exportToExcel)> run) {
  RunListReport = std::move(run);
}

void TAnalysisViews::SetDriveReportRunner(
    std::function<void(const std::vector<TDriveEntry>& drives, bool exportToExcel)> run) {
  RunDriveReport = std::move(run);
}

TForm_BaseOutputAnalysisList& TAnalysisViews::ListView(TAnalysisStat stat) {
  for (const TAnalysisMember& m : AnalysisMembers())
    if (m.Stat == stat && m.Kind == TAnalysisKind::List)
      return static_cast<TForm_BaseOutputAnalysisList&>(AnalysisView(m));
  throw std::logic_error("no list view for the statistic");
}

TForm_OutputClusterView& TAnalysisViews::ClusterView() {
  if (!Cluster) {
    Cluster = new TForm_OutputClusterView({S.Output, S.Session, S.TreeView, S.SizingInProgress}, Owner);
    Cluster->hide();
    Cluster->Recompute();
  }
  return *Cluster;
}

TForm_OutputTreemapView& TAnalysisViews::TreemapView() {
  if (!Treemap) {
    Treemap = new TForm_OutputTreemapView(
        {S.Input, S.Output, S.Prompts, S.Session, S.TreeView, S.SizingInProgress, S.ProgramDirectory}, Owner);
    Treemap->hide();
  }
  return *Treemap;
}

TForm_OutputDrivesView& TAnalysisViews::DrivesView() {
  if (!Drives) {
    Drives = new TForm_OutputDrivesView({S.Input, S.CollectInputSpec, S.SizingInProgress}, Owner);
    Drives->hide();
    if (RunDriveReport) Drives->ConnectReports(RunDriveReport);
  }
  return *Drives;
}

void TAnalysisViews::RefreshAll() {
  // Does nothing while a Sizing runs. The statistics are sorted before the registered views
  // refresh, so a view that reads them then finds the new order.
  if (S.SizingInProgress && S.SizingInProgress()) return;
  if (Cluster) Cluster->Recompute();
  S.Output.FileExtentStats.SortBy(1);
  S.Output.FileTypeStats.SortBy(1);
  S.Output.Top10FileSizeStats.SortBy(1);
  for (int i = 0; i < ActiveList.Count(); ++i)
    if (TForm_BaseOutputAnalysis* view = ActiveList.At(i)) view->RefreshAnalysis();
  Graph->Redraw();
  if (Treemap) Treemap->Refresh();
}

void TAnalysisViews::ShowSizesInUnit() {
  // RefreshAll leaves the drives view alone, so it is redrawn here from its own figures. It is
  // given a copy, so that the argument is not the list the view itself holds. With a refresh
  // pending this is skipped.
  if (Drives && !Drives->RefreshPending()) Drives->ShowDrives(std::vector<TDriveEntry>(Drives->Drives()));
  RefreshAll();
}

void TAnalysisViews::SetSizingInProgress(bool running) {
  Graph->SetSizingInProgress(running);
  if (Treemap) Treemap->SetSizingInProgress(running);
  if (Drives) Drives->SetSizingInProgress(running);
}

void TAnalysisViews::CloseAll() { ActiveList.CloseAllAnalyses(); }

}  // namespace orvalis
