/*
 * Fills a dock with a table of mounted volumes and offers refresh, print and export commands on
 * it. A refresh empties the table, reads and measures the volumes on a detached thread, then posts
 * the result to the application object, so that widgets are touched only on the window's thread.
 * The records behind the rows are kept in Shown, which the report commands pass on. Pending admits
 * one worker at a time, Measured stops later shows from measuring again, and Reports remembers
 * whether the report commands have been connected. A running Sizing keeps the commands disabled.
 */
#include "analysis/ui/DrivesView.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <thread>

#include "analysis/ui/AnalysisForm.h"
#include "engine/DisplayUnits.h"
#include "engine/InputObject.h"
#include "engine/NumberFormat.h"
#include "sizing/ui/TreeCells.h"

namespace orvalis {

TForm_OutputDrivesView::TForm_OutputDrivesView(TDrivesViewServices services, QWidget* parent)
    : TForm_BaseOutputTempDock(QStringLiteral("Drives View"), parent), S(std::move(services)) {
  setObjectName(QStringLiteral("TForm_OutputDrivesView"));
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* toolbar = new QToolBar(body);
  layout->addWidget(toolbar);
  ListView_DriveInfo = new QTreeWidget(body);
  ListView_DriveInfo->setObjectName(QStringLiteral("ListView_DriveInfo"));
  ListView_DriveInfo->setToolTip(QStringLiteral("Shows information about all available drives"));
  ListView_DriveInfo->setRootIsDecorated(false);
  ListView_DriveInfo->setHeaderLabels({QStringLiteral("Drive"), QStringLiteral("Type"), QStringLiteral("UNC Path"),
                                       QStringLiteral("Cluster Size"), QStringLiteral("Size"), QStringLiteral("Used"),
                                       QStringLiteral("Free")});
  // Columns 3 to 6 hold the cluster size and the three space figures; ShowDrives aligns their
  // cells the same way.
  for (int c = 3; c <= 6; ++c) ListView_DriveInfo->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  layout->addWidget(ListView_DriveInfo, 1);
  setWidget(body);

  Action_RefreshDriveInfo = new QAction(QStringLiteral("Refresh Drive Info"), this);
  Action_RefreshDriveInfo->setToolTip(QStringLiteral("Click to Refresh the Drive Information"));
  connect(Action_RefreshDriveInfo, &QAction::triggered, this, &TForm_OutputDrivesView::RefreshDriveInfo);
  // Enabled once the main window connects the drive report.
  Action_PrintDriveInfo = new QAction(QStringLiteral("&Preview/Print Drive Information"), this);
  Action_PrintDriveInfo->setObjectName(QStringLiteral("Action_PrintDriveInfo"));
  Action_ExporttoExcel = new QAction(QStringLiteral("Export &Drive Info to Excel"), this);
  Action_ExporttoExcel->setObjectName(QStringLiteral("Action_ExporttoExcel"));
  for (QAction* a : {Action_PrintDriveInfo, Action_ExporttoExcel}) {
    a->setEnabled(false);
    a->setToolTip(ReportsNotAvailableHint());
  }
  auto* popup = new QMenu(this);
  popup->setToolTipsVisible(true);
  for (QAction* a : {Action_RefreshDriveInfo, Action_PrintDriveInfo, Action_ExporttoExcel}) {
    toolbar->addAction(a);
    popup->addAction(a);
  }
  ListView_DriveInfo->setContextMenuPolicy(Qt::CustomContextMenu);
  // The list is a scroll area, so Qt reports the position in viewport coordinates; mapping from
  // the list itself would shift the menu by the header's height.
  connect(ListView_DriveInfo, &QWidget::customContextMenuRequested, this,
          [this, popup](const QPoint& at) { popup->popup(ListView_DriveInfo->viewport()->mapToGlobal(at)); });
}

// To be called once: each call adds another connection to both actions, so a second call would run
// two reports for one click.
void TForm_OutputDrivesView::ConnectReports(
    const std::function<void(const std::vector<TDriveEntry>&, bool exportToExcel)>& run) {
  Action_PrintDriveInfo->setToolTip(QStringLiteral("Print the Drive Info Report"));
  Action_ExporttoExcel->setToolTip(QStringLiteral("Export Drive Info Report to Excel"));
  for (QAction* action : {Action_PrintDriveInfo, Action_ExporttoExcel}) {
    action->setEnabled(!(S.SizingInProgress && S.SizingInProgress()));
    const bool exportToExcel = action == Action_ExporttoExcel;
    // Shown is read through this at the moment of the click, so the report gets the rows listed
    // then, not those present when the command was connected.
    connect(action, &QAction::triggered, this, [this, run, exportToExcel] { run(Shown, exportToExcel); });
  }
  Reports = true;
}

// Refresh may be enabled here while a worker is still measuring; the Pending test in
// RefreshDriveInfo then ignores the click. The report commands also need Reports, or the end of a
// Sizing would enable them with nothing connected.
void TForm_OutputDrivesView::SetSizingInProgress(bool running) {
  Action_RefreshDriveInfo->setEnabled(!running);
  for (QAction* action : {Action_PrintDriveInfo, Action_ExporttoExcel}) action->setEnabled(Reports && !running);
}

void TForm_OutputDrivesView::showEvent(QShowEvent* event) {
  TForm_BaseOutputTempDock::showEvent(event);
  // If the first show falls within a Sizing, Measured stays false and the next show after it tries
  // again. An empty SizingInProgress callback counts as no Sizing.
  if (!Measured && !(S.SizingInProgress && S.SizingInProgress())) RefreshDriveInfo();
}

void TForm_OutputDrivesView::RefreshDriveInfo() {
  if (Pending) return;
  Measured = true;
  // ShowDrives formats the sizes with the unit held in S.Input, so the editors' choice has to be
  // there before the results arrive.
  if (S.CollectInputSpec) S.CollectInputSpec();
  ListView_DriveInfo->clear();
  Shown.clear();
  Pending = true;
  Action_RefreshDriveInfo->setEnabled(false);
  QPointer<TForm_OutputDrivesView> self(this);
  // The worker gets copies of the path and the timeout and never touches the view's members. It is
  // detached so that closing the view need not wait for a slow mount.
  std::thread([self, table = S.MountTable, timeout = S.Timeout] {
    std::vector<TDriveEntry> drives = ReadMountTableFile(table);
    QueryDriveFigures(drives, timeout);
    // Back on the window's thread; the view may have been closed meanwhile.
    QMetaObject::invokeMethod(
        qApp,
        [self, drives = std::move(drives)] {
          if (!self) return;
          self->Pending = false;
          // A Sizing may have started during the measuring, so the command comes back only if none
          // is running.
          self->Action_RefreshDriveInfo->setEnabled(!(self->S.SizingInProgress && self->S.SizingInProgress()));
          self->ShowDrives(drives);
        },
        Qt::QueuedConnection);
  }).detach();
}

// Replaces the rows and Shown together, keeping the two in the same order, and signals DrivesShown
// only when the table is complete.
void TForm_OutputDrivesView::ShowDrives(const std::vector<TDriveEntry>& drives) {
  ListView_DriveInfo->clear();
  Shown = drives;
  const QString unit = QString::fromStdString(S.Input.UnitSuffix(true));
  const auto size = [&](double bytes) {
    return FormatWindowSizeText(bytes, S.Input.ShowSizeIn, 15) + QLatin1Char(' ') + unit;
  };
  for (const TDriveEntry& d : drives) {
    auto* item = new QTreeWidgetItem(ListView_DriveInfo);
    item->setText(0, QString::fromStdString(d.MountPoint));
    item->setText(
        1, QString::fromUtf8(DriveTypeText(d.Type).data(), static_cast<qsizetype>(DriveTypeText(d.Type).size())));
    item->setText(2, QString::fromStdString(d.Source));
    // Without figures the four cells stay blank; writing zeros would look like a measured, empty
    // volume.
    if (d.FiguresKnown) {
      item->setText(3, QString::fromStdString(FormatNumber(d.ClusterSize, 9)));
      item->setText(4, size(d.TotalBytes));
      item->setText(5, size(d.UsedBytes));
      item->setText(6, size(d.FreeBytes));
    }
    for (int c = 3; c <= 6; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  }
  for (int c = 0; c < ListView_DriveInfo->columnCount(); ++c) ListView_DriveInfo->resizeColumnToContents(c);
  emit DrivesShown();
}

}  // namespace orvalis
