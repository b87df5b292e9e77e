/*
 * Creates the report actions and launches the dialogs behind them. A triggered action calls its
 * Run method with a flag for spreadsheet export. The method checks for a running Sizing and then
 * for an empty source, and gives up with -1 if either check fails. Otherwise it makes a dialog on
 * the stack, selects Excel if asked and passes it to Show, which returns when the dialog closes.
 * The launches share the services given to the constructor.
 */
#include "reports/ui/ReportCommands.h"

#include <QAction>
#include <QMenu>

#include "engine/UserPrompts.h"
#include "reports/AnalysisRows.h"
#include "reports/ui/AnalysisReportOptions.h"
#include "reports/ui/DriveReportOptions.h"
#include "reports/ui/FileListReportOptions.h"
#include "reports/ui/PermissionReportOptions.h"

namespace orvalis {
namespace {

// One row yields two actions that share Kind and Caption and differ in object name and export
// flag.
struct TAnalysisCommand {
  TReportKind Kind;
  const char* PrintName;
  const char* ExportName;
  const char* Caption;
};

// A row's position is also its index in PrintAnalysisActions and ExportAnalysisActions, so a new
// row needs the size raised here and in both arrays, or the constructor would write past their
// end. The action names become object names letter for letter.
constexpr std::array<TAnalysisCommand, 12> kAnalysisCommands{{
    {TReportKind::Size, "Action_PrintSizeReport", "Action_ExportSizeReport", "Size"},
    {TReportKind::Attribute, "Action_PrintAnalysisAttributeReport", "Action_ExportAttributeReport", "Attribute"},
    {TReportKind::CreateDate, "Action_PrintCreateDateReport", "Action_ExportCreateDateReport", "Creation Date"},
    {TReportKind::WriteDate, "Action_PrintWriteDateReport", "Action_ExportModifedDateReport", "Last Modified Date"},
    {TReportKind::AccessDate, "Action_PrintAccessDateReport", "Action_ExportAccessDateReport", "Last Accessed Date"},
    {TReportKind::NameSize, "Action_PrintNameSizeReport", "Action_ExportNameSizeReport", "File Name Size"},
    {TReportKind::FileType, "Action_PrintTypeReport", "Action_ExportFileTypeReport", "Registered File Type"},
    {TReportKind::Extension, "Action_PrintExtentReport", "Action_ExportExtensionReport", "Extension"},
    {TReportKind::Owner, "Action_PrintOwnerReport", "Action_ExportOwnerReport", "Owner"},
    {TReportKind::Time, "Action_PrintTimeReport", "Action_ExportTimeReport", "Time"},
    {TReportKind::Top10Largest, "Action_PrintTop10LargestFilesReport", "Action_ExportTopLargestReport",
     "Top '10' Largest Files"},
    {TReportKind::Top10Oldest, "Action_PrintTop10OldestFilesReport", "Action_ExportTopOldestFiles",
     "Top '10' Oldest Files"},
}};

QAction* NewAction(QObject* parent, const char* name, const QString& caption) {
  auto* action = new QAction(caption, parent);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

TReportCommands::TReportCommands(TReportServices services, QObject* parent) : QObject(parent), S(std::move(services)) {
  Action_PrintTreeReport = NewAction(this, "Action_PrintTreeReport", QStringLiteral("Preview/Print &Tree Report"));
  Action_PrintTreeReport->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
  Action_ExportTreeReport = NewAction(this, "Action_ExportTreeReport", QStringLiteral("Export Tree Report to Excel"));
  connect(Action_PrintTreeReport, &QAction::triggered, this, [this] { RunTreeReport(false); });
  connect(Action_ExportTreeReport, &QAction::triggered, this, [this] { RunTreeReport(true); });
  Action_PrintFileList = NewAction(this, "Action_PrintFileList", QStringLiteral("Print File List"));
  Action_ExportFileList = NewAction(this, "Action_ExportFileList", QStringLiteral("Export File List to Excel"));
  connect(Action_PrintFileList, &QAction::triggered, this, [this] { RunFileListReport(false); });
  connect(Action_ExportFileList, &QAction::triggered, this, [this] { RunFileListReport(true); });
  // Decided once here, as S.Input does not change later; RunFileListReport repeats the check for
  // direct callers.
  for (QAction* action : {Action_PrintFileList, Action_ExportFileList}) action->setEnabled(S.Input != nullptr);
  for (size_t i = 0; i < kAnalysisCommands.size(); ++i) {
    const TAnalysisCommand& c = kAnalysisCommands[i];
    PrintAnalysisActions[i] = NewAction(this, c.PrintName, QString::fromUtf8(c.Caption));
    ExportAnalysisActions[i] = NewAction(this, c.ExportName, QString::fromUtf8(c.Caption));
    connect(PrintAnalysisActions[i], &QAction::triggered, this, [this, c] { RunAnalysisReport(c.Kind, false); });
    connect(ExportAnalysisActions[i], &QAction::triggered, this, [this, c] { RunAnalysisReport(c.Kind, true); });
  }
}

// The menu only refers to the actions, which stay owned by this object, so several menus can share
// them. The drive and permission reports have no entry and are started through their Run methods.
QMenu* TReportCommands::CreateMenu(QWidget* parent) const {
  auto* menu = new QMenu(QStringLiteral("&Reports"), parent);
  menu->addAction(Action_PrintTreeReport);
  menu->addAction(Action_ExportTreeReport);
  menu->addAction(Action_PrintFileList);
  menu->addAction(Action_ExportFileList);
  menu->addSeparator();
  QMenu* print = menu->addMenu(QStringLiteral("Print Analysis Reports"));
  for (QAction* action : PrintAnalysisActions) print->addAction(action);
  QMenu* exports = menu->addMenu(QStringLiteral("Export Analysis Report"));
  for (QAction* action : ExportAnalysisActions) exports->addAction(action);
  return menu;
}

bool TReportCommands::RefusedWhileSizing() {
  // A missing callback counts as no Sizing running; calling an empty std::function would throw.
  if (!S.SizingInProgress || !S.SizingInProgress()) return false;
  S.Prompts.ShowMessage(TMessageKind::Information, "Cannot Run a report while Sizing is in Progress!");
  return true;
}

// exec() blocks until the dialog closes, which is why callers can keep it on the stack. QDialog
// uses 0 for rejected and 1 for accepted, so -1 stays free for a refused launch.
int TReportCommands::Show(QDialog& dialog) {
  if (BeforeShow) BeforeShow(dialog);
  return dialog.exec();
}

int TReportCommands::RunTreeReport(bool exportToExcel) {
  if (RefusedWhileSizing()) return -1;
  if (S.Context.Tree.IsEmpty()) {
    S.Prompts.ShowMessage(TMessageKind::Information, std::string(InfoOf(TReportKind::Tree).EmptyMessage));
    return -1;
  }
  TForm_RO_TreeReport dialog(S.Context, S.Selection, S.Prompts, S.Owner);
  // 3 is Excel in the base dialog, whose default is 1, Print. It has to be set before Show, which
  // does not return until the dialog is closed.
  if (exportToExcel) dialog.OutputMode = 3;
  return Show(dialog);
}

int TReportCommands::RunAnalysisReport(TReportKind kind, bool exportToExcel) {
  if (RefusedWhileSizing()) return -1;
  // The list view's rows as shown now; an empty list says so instead of printing the rows of
  // an earlier Sizing.
  const auto rows = [this, kind]() -> std::shared_ptr<const TReportRowSource> {
    return S.AnalysisRows ? S.AnalysisRows(kind) : MakeAnalysisRows(kind, S.Context.Output);
  };
  // Fetched here only to test for rows; a null source counts as empty.
  const std::shared_ptr<const TReportRowSource> shown = rows();
  if (!shown || shown->RowCount() == 0) {
    S.Prompts.ShowMessage(TMessageKind::Information, std::string(InfoOf(kind).EmptyMessage));
    return -1;
  }
  TForm_RO_AnalysisReport dialog(kind, S.Context, S.Prompts, S.Owner);
  // Hands over the function, not the rows just tested, so a later call from the dialog reads the
  // list as it is then.
  dialog.Rows = rows;
  if (exportToExcel) dialog.OutputMode = 3;
  return Show(dialog);
}

int TReportCommands::RunFileListReport(bool exportToExcel) {
  // The Sizing check comes first so that its message is still shown; a missing Input gives -1
  // without a message. Input is dereferenced below, so this test must stay ahead of that.
  if (RefusedWhileSizing() || !S.Input) return -1;
  if (S.Context.Tree.IsEmpty()) {
    S.Prompts.ShowMessage(TMessageKind::Information, std::string(InfoOf(TReportKind::FileList).EmptyMessage));
    return -1;
  }
  TForm_RO_FileListReport dialog(S.Context, S.Selection, *S.Input, S.Prompts, S.Owner);
  if (exportToExcel) dialog.OutputMode = 3;
  return Show(dialog);
}

int TReportCommands::RunDriveReport(const std::vector<TDriveEntry>& drives, bool exportToExcel) {
  if (RefusedWhileSizing()) return -1;
  // The test is on the list passed in, so an empty Sizing tree does not stop this report.
  if (drives.empty()) {
    S.Prompts.ShowMessage(TMessageKind::Information, std::string(InfoOf(TReportKind::Drive).EmptyMessage));
    return -1;
  }
  TForm_RO_DriveReport dialog(S.Context, drives, S.Prompts, S.Owner);
  if (exportToExcel) dialog.OutputMode = 3;
  return Show(dialog);
}

int TReportCommands::RunPermissionsReport(bool exportToExcel) {
  if (RefusedWhileSizing()) return -1;
  if (S.Context.Tree.IsEmpty()) {
    S.Prompts.ShowMessage(TMessageKind::Information, std::string(InfoOf(TReportKind::NtfsPermissions).EmptyMessage));
    return -1;
  }
  if (S.Context.Output.IsNovellShare) {
    TForm_RO_NovellRightsReport dialog(S.Context, S.Selection, S.Prompts, S.Owner);
    if (exportToExcel) dialog.OutputMode = 3;
    return Show(dialog);
  }
  // Only this dialog takes the two grids; the rights report above leaves the spreadsheet grid
  // alone.
  TForm_RO_NTFSPermissionsReport dialog(S.Context, S.Selection, S.Prompts, S.Owner, PermissionsGrid, DefaultGrid);
  if (exportToExcel) dialog.OutputMode = 3;
  return Show(dialog);
}

}  // namespace orvalis
