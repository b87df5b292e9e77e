/*
 * Shows one statistic as a flat, sortable table. Rebuild makes the table from the current output
 * and hands it to the model, which the tree view displays; DropSizing swaps in one without rows.
 * Header clicks come to HeaderClicked, which picks the order, has the model sort and sets the
 * arrow to match. The two report commands start disabled and come to life through ConnectReports.
 */
#include "analysis/ui/AnalysisListForm.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTreeView>

#include "analysis/AnalysisData.h"
#include "engine/OutputObject.h"

namespace orvalis {

TForm_BaseOutputAnalysisList::TForm_BaseOutputAnalysisList(const TAnalysisMember& member,
                                                           const TAnalysisServices& services, QWidget* parent)
    : TForm_BaseOutputAnalysis(member, services, parent) {
  Model = new TAnalysisListModel(this);
  dxTreeList_AnalysisList = new QTreeView(this);
  dxTreeList_AnalysisList->setObjectName(QStringLiteral("dxTreeList_AnalysisList"));
  dxTreeList_AnalysisList->setModel(Model);
  dxTreeList_AnalysisList->setRootIsDecorated(false);
  dxTreeList_AnalysisList->setItemsExpandable(false);
  // Lets the view measure one row in place of all of them, which matters for long lists; every row
  // must then be equally high.
  dxTreeList_AnalysisList->setUniformRowHeights(true);
  dxTreeList_AnalysisList->setSelectionBehavior(QAbstractItemView::SelectRows);
  dxTreeList_AnalysisList->setAlternatingRowColors(true);
  dxTreeList_AnalysisList->setToolTip(QStringLiteral("List of Analysis Information.  Right click to see popup menu"));
  QHeaderView* header = dxTreeList_AnalysisList->header();
  header->setSectionsMovable(true);
  header->setSectionsClickable(true);
  header->setStretchLastSection(true);
  // Sorting goes through this slot and not the view's own sorting, because a click on the first
  // column can mean "unsorted".
  connect(header, &QHeaderView::sectionClicked, this, &TForm_BaseOutputAnalysisList::HeaderClicked);
  setWidget(dxTreeList_AnalysisList);

  // The report family prints and exports these lists; until it is there the commands show
  // why they cannot be used.
  Action_PrintAnalysisReport = new QAction(QStringLiteral("Print Analysis Report"), this);
  Action_ExportAnalysisList = new QAction(QStringLiteral("Export List to Excel"), this);
  PopupMenu_AnalysisList = new QMenu(this);
  // Menus hide tooltips by default, and the hint on the disabled commands would not be seen.
  PopupMenu_AnalysisList->setToolTipsVisible(true);
  for (QAction* action : {Action_PrintAnalysisReport, Action_ExportAnalysisList}) {
    action->setEnabled(false);
    action->setToolTip(ReportsNotAvailableHint());
    PopupMenu_AnalysisList->addAction(action);
  }
  // A scrolling view reports the position relative to its viewport, so the viewport maps it to the
  // screen.
  dxTreeList_AnalysisList->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(dxTreeList_AnalysisList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    PopupMenu_AnalysisList->popup(dxTreeList_AnalysisList->viewport()->mapToGlobal(at));
  });
}

// Call this once: each call adds a connection, so after two calls one click would run the report
// twice. The callback is copied into the connections.
void TForm_BaseOutputAnalysisList::ConnectReports(const std::function<void(bool exportToExcel)>& run) {
  for (QAction* action : {Action_PrintAnalysisReport, Action_ExportAnalysisList}) {
    action->setEnabled(true);
    action->setToolTip(action->text());
    const bool exportToExcel = action == Action_ExportAnalysisList;
    connect(action, &QAction::triggered, this, [run, exportToExcel] { run(exportToExcel); });
  }
}

// For these statistics the first column sorts like the others; for the rest a click on it brings
// back the original order.
bool TForm_BaseOutputAnalysisList::BreakdownSorts() const {
  return Def.Stat == TAnalysisStat::Type || Def.Stat == TAnalysisStat::Extension ||
         Def.Stat == TAnalysisStat::TopLargest || Def.Stat == TAnalysisStat::TopOldest;
}

void TForm_BaseOutputAnalysisList::HeaderClicked(int column) {
  QHeaderView* header = dxTreeList_AnalysisList->header();
  if (column == 0 && !BreakdownSorts()) {
    // "Breakdown" restores the statistic's own order.
    header->setSortIndicatorShown(false);
    Model->ClearSort();
    // The rows on show are still in sorted order, so they are built anew through Rebuild. While a
    // Sizing runs the refresh does nothing.
    RefreshAnalysis();
    return;
  }
  const TAnalysisTable& table = Model->Table();
  // Numbers sort largest first on the first click; a second click on the same column reverses.
  const bool numeric = table.ColumnCount() > static_cast<size_t>(column) &&
                       table.Columns()[static_cast<size_t>(column)].Kind != TCellKind::Text;
  // A size column thus goes descending, ascending, descending on repeated clicks, while a text
  // column starts ascending.
  bool descending = numeric;
  if (table.SortColumn() == column) descending = !table.SortDescending();
  Model->sort(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
  header->setSortIndicatorShown(true);
  header->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Only the columns are carried over, so the headings stay while the rows go.
void TForm_BaseOutputAnalysisList::DropSizing() { Model->SetTable(TAnalysisTable(Model->Table().Columns())); }

void TForm_BaseOutputAnalysisList::Rebuild() {
  // An emptied statistic empties the list: no rows of an earlier Sizing stay on show.
  Model->SetTable(BuildAnalysisTable(S.Output, Def.Stat));
  // Done after the new table is in, since the width is taken from its contents; a width set by
  // hand is lost on each rebuild.
  dxTreeList_AnalysisList->resizeColumnToContents(0);
}

}  // namespace orvalis
