/*
 * Creates the report actions and takes each launch through its checks to a dialog or straight to a
 * spreadsheet. A triggered action calls a Run method, which may refuse with a message, then makes
 * its options dialog on the stack, presets Excel for an export and hands it to Show, which blocks
 * until the dialog closes. The two direct exports skip the dialog: they build the document with
 * default options from the focused node and pass it to WriteSpreadsheet. The launches share the
 * services in S, whose optional functions and input are tested before use.
 */
#include "reports/ui/ReportCommands.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>

#include "engine/HandledException.h"
#include "engine/UserPrompts.h"
#include "reports/AnalysisRows.h"
#include "reports/PermissionReportRows.h"
#include "reports/ReportExport.h"
#include "reports/ui/AnalysisReportOptions.h"
#include "reports/ui/DriveReportOptions.h"
#include "reports/ui/FileListReportOptions.h"
#include "reports/ui/PermissionReportOptions.h"
#include "reports/ui/TreeReportOptions.h"

namespace orvalis {
namespace {

// Texts for the two refusals, a running Sizing and an empty tree. The tree pair also serves the
// direct permissions export, while the permissions export with a dialog joins kReportWhileSizing
// to kPermissionsEmpty. Print launches take their empty text from InfoOf instead.
constexpr const char* kTreeExportWhileSizing = "Sizing in Progress - cannot run reports until sizing is complete";
constexpr const char* kTreeExportEmpty =
    "No Sizing Information to Report On.  Please perform sizing before running reports/exports";
constexpr const char* kReportWhileSizing = "Cannot Run a report while Sizing is in Progress!";
constexpr const char* kPermissionsEmpty = "No Report/Lines to Print - Perfrom sizing first!";
constexpr const char* kFilesWhileSizing = "Cannot process files while Sizing is in Progress!";
constexpr const char* kFilesEmpty = "No Files to Process - Perfrom sizing first!";

// One analysis report with the object names of its two actions and the caption they share. The
// pointers refer to string literals, so copies of the struct stay valid.
struct TAnalysisCommand {
  TReportKind Kind;
  const char* PrintName;
  const char* ExportName;
  const char* Caption;
};

// The position in this table is also the index into PrintAnalysisActions and
// ExportAnalysisActions, and it sets the order of both submenus. The size 12 is repeated in those
// two arrays, so all three have to change together. The object names follow no common pattern
// (WriteDate pairs Action_PrintWriteDateReport with Action_ExportModifedDateReport), so they are
// spelled out rather than put together from the kind.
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

// The parent owns the action, and the object name lets it be found with findChild, whatever its
// caption says.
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
  Action_ExportFileList = NewAction(this, "Action_ExportFileList", QStringLiteral("Export File List to E&xcel"));
  connect(Action_PrintFileList, &QAction::triggered, this, [this] { RunFileListReport(false); });
  connect(Action_ExportFileList, &QAction::triggered, this, [this] { RunFileListReport(true); });
  // Decided once, at construction. RunFileListReport tests S.Input again, because it is public and
  // can be called without the action.
  for (QAction* action : {Action_PrintFileList, Action_ExportFileList}) action->setEnabled(S.Input != nullptr);
  Action_ExportPermissions =
      NewAction(this, "Action_ExpprtPermissionsListtoExcel", QStringLiteral("Export Permissions/Rights to Excel"));
  Action_ExportTreeReportDirectly =
      NewAction(this, "Action_ExportTreeReportToExcelDirectly", QStringLiteral("Export Tree Report to Excel Directly"));
  Action_ExportPermissionsDirectly = NewAction(this, "Action_ExportPermissionstoExcelDirectly",
                                               QStringLiteral("Export Permissions/Rights to Excel Directly"));
  connect(Action_ExportPermissions, &QAction::triggered, this, [this] { RunPermissionsReport(true); });
  connect(Action_ExportTreeReportDirectly, &QAction::triggered, this, [this] { ExportTreeReportDirectly(); });
  connect(Action_ExportPermissionsDirectly, &QAction::triggered, this, [this] { ExportPermissionsDirectly(); });
  // The default way to ask for a file; it can be replaced after construction. It reads S when
  // called, so the dialog opens in the reports folder held at that time.
  AskSpreadsheetFile = [this] {
    return QFileDialog::getSaveFileName(S.Owner, QStringLiteral("Save Tree Report to Excel Spreadsheet"),
                                        QString::fromStdString(S.Context.ReportsFolder),
                                        QStringLiteral("Excel Spreadsheets (*.xls *.xlsx)"));
  };
  for (size_t i = 0; i < kAnalysisCommands.size(); ++i) {
    const TAnalysisCommand& c = kAnalysisCommands[i];
    PrintAnalysisActions[i] = NewAction(this, c.PrintName, QString::fromUtf8(c.Caption));
    ExportAnalysisActions[i] = NewAction(this, c.ExportName, QString::fromUtf8(c.Caption));
    // c is captured by value, so each action keeps its own copy of the table entry after the loop
    // has moved on.
    connect(PrintAnalysisActions[i], &QAction::triggered, this, [this, c] { RunAnalysisReport(c.Kind, false); });
    connect(ExportAnalysisActions[i], &QAction::triggered, this, [this, c] { RunAnalysisReport(c.Kind, true); });
  }
}

// The menu only shows the actions; they still belong to this object, so several menus can share
// them, and their entries vanish if this object is destroyed first.
QMenu* TReportCommands::CreateMenu(QWidget* parent) const {
  auto* menu = new QMenu(QStringLiteral("&Reports"), parent);
  menu->addAction(Action_PrintTreeReport);
  menu->addAction(Action_ExportTreeReport);
  menu->addAction(Action_PrintFileList);
  menu->addAction(Action_ExportFileList);
  menu->addAction(Action_ExportPermissions);
  menu->addAction(Action_ExportTreeReportDirectly);
  menu->addAction(Action_ExportPermissionsDirectly);
  menu->addSeparator();
  QMenu* print = menu->addMenu(QStringLiteral("Print Analysis Reports"));
  for (QAction* action : PrintAnalysisActions) print->addAction(action);
  QMenu* exports = menu->addMenu(QStringLiteral("Export Analysis Report"));
  for (QAction* action : ExportAnalysisActions) exports->addAction(action);
  return menu;
}

// True means the user has already been told and the caller must stop. Without a SizingInProgress
// function no Sizing is taken to be running.
bool TReportCommands::RefusedWhileSizing() {
  if (!S.SizingInProgress || !S.SizingInProgress()) return false;
  S.Prompts.ShowMessage(TMessageKind::Information, kReportWhileSizing);
  return true;
}

// Tests the running Sizing first, so a tree that is still empty during a run is answered with the
// text about the run, and only one message appears.
bool TReportCommands::Refused(const char* whileSizing, const char* whenEmpty) {
  if (S.SizingInProgress && S.SizingInProgress()) {
    S.Prompts.ShowMessage(TMessageKind::Information, whileSizing);
    return true;
  }
  if (S.Context.Tree.IsEmpty()) {
    S.Prompts.ShowMessage(TMessageKind::Information, whenEmpty);
    return true;
  }
  return false;
}

bool TReportCommands::WriteSpreadsheet(const TReportDocument& document) {
  // An empty name ends the export without a message, as the user cancelled. A name without a
  // spreadsheet extension, such as "sizes", first becomes "sizes.xls", and SpreadsheetFileName
  // then derives the name that is written.
  QString file = AskSpreadsheetFile ? AskSpreadsheetFile() : QString();
  if (file.isEmpty()) return false;
  // The old extension is still offered; the file written is .xlsx either way.
  if (!file.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive) &&
      !file.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
    file += QStringLiteral(".xls");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    ExportReport(document, TReportFormat::Excel, SpreadsheetFileName(file));
    // Override cursors are stacked, so each way out has to restore exactly once, or the wait
    // cursor would stay.
    QApplication::restoreOverrideCursor();
    return true;
  } catch (const std::exception& error) {
    NoteHandledException("Report spreadsheet export", error);
    // Restored before the message, so that the user does not answer it under a wait cursor.
    QApplication::restoreOverrideCursor();
    S.Prompts.ShowMessage(TMessageKind::Warning, error.what());
    return false;
  }
}

// The document is built before the file is asked for, so a failure to build shows up before the
// user has chosen a name. Errors in writing are caught inside WriteSpreadsheet; the handler here
// covers the steps before it.
bool TReportCommands::ExportTreeReportDirectly() {
  if (Refused(kTreeExportWhileSizing, kTreeExportEmpty)) return false;
  TTreeReportOptions options;
  options.Start = S.Selection.FocusedNode ? S.Selection.FocusedNode() : nullptr;
  try {
    return WriteSpreadsheet(BuildTreeReport(S.Context, options));
  } catch (const std::exception& error) {  // a template that cannot be read
    NoteHandledException("Tree report export", error);
    S.Prompts.ShowMessage(TMessageKind::Warning, error.what());
    return false;
  }
}

bool TReportCommands::ExportPermissionsDirectly() {
  if (Refused(kTreeExportWhileSizing, kTreeExportEmpty)) return false;
  // Without an input specification there is no setting to test, and the export goes on.
  if (S.Input && !S.Input->DoUpdateFileAccessStats) {
    S.Prompts.ShowMessage(TMessageKind::Information,
                          "You have not selected to Gather File Permissions.  See Help File for more information.");
    return false;
  }
  TPermissionReportOptions options;
  options.Tree.Start = S.Selection.FocusedNode ? S.Selection.FocusedNode() : nullptr;
  try {
    if (S.Context.Output.IsNovellShare) return WriteSpreadsheet(BuildNovellRightsReport(S.Context, options));
    // An empty result ends the export before any file is asked for. No BeforeFile hook is set
    // here, so no progress window of this code appears.
    const std::optional<TReportDocument> document = BuildNtfsPermissionsReport(S.Context, options);
    return document && WriteSpreadsheet(*document);
  } catch (const std::exception& error) {
    NoteHandledException("Permissions report export", error);
    S.Prompts.ShowMessage(TMessageKind::Warning, error.what());
    return false;
  }
}

// BeforeShow receives the dialog fully set up, with OutputMode already chosen. exec blocks until
// the dialog closes, which is why the callers can keep it on the stack. Its usual results are 0
// for rejected and 1 for accepted, so -1 is left to mean a refused launch.
int TReportCommands::Show(QDialog& dialog) {
  if (BeforeShow) BeforeShow(dialog);
  return dialog.exec();
}

int TReportCommands::RunTreeReport(bool exportToExcel) {
  // An export is tested first because it has its own texts. Once it passes, the two general checks
  // below are there for the print launch, which skips this line.
  if (exportToExcel && Refused(kTreeExportWhileSizing, kTreeExportEmpty)) return -1;
  if (RefusedWhileSizing()) return -1;
  if (S.Context.Tree.IsEmpty()) {
    S.Prompts.ShowMessage(TMessageKind::Information, std::string(InfoOf(TReportKind::Tree).EmptyMessage));
    return -1;
  }
  TForm_RO_TreeReport dialog(S.Context, S.Selection, S.Prompts, S.Owner);
  // Has to be set before Show, which returns only after the dialog has closed.
  if (exportToExcel) dialog.OutputMode = 3;
  return Show(dialog);
}

int TReportCommands::RunAnalysisReport(TReportKind kind, bool exportToExcel) {
  if (RefusedWhileSizing()) return -1;
  // The list view's rows as shown now; an empty list says so instead of printing the rows of
  // an earlier Sizing.
  const auto rows = [this, kind]() -> std::shared_ptr<const TReportRowSource> {
    // Without a list view to ask, the rows are made from the Sizing's output.
    return S.AnalysisRows ? S.AnalysisRows(kind) : MakeAnalysisRows(kind, S.Context.Output);
  };
  // Fetched here only to find out whether there is anything to print; a missing source counts as
  // empty, like one with no rows.
  const std::shared_ptr<const TReportRowSource> shown = rows();
  if (!shown || shown->RowCount() == 0) {
    S.Prompts.ShowMessage(TMessageKind::Information, std::string(InfoOf(kind).EmptyMessage));
    return -1;
  }
  TForm_RO_AnalysisReport dialog(kind, S.Context, S.Prompts, S.Owner);
  // The dialog gets the function, not the rows just tested, so it can fetch them again later. The
  // function refers to this object and holds its own copy of kind.
  dialog.Rows = rows;
  if (exportToExcel) dialog.OutputMode = 3;
  return Show(dialog);
}

int TReportCommands::RunFileListReport(bool exportToExcel) {
  if (exportToExcel && Refused(kFilesWhileSizing, kFilesEmpty)) return -1;
  // The running Sizing is tested first, so its message appears even without an input. A missing
  // input alone refuses silently, and the dialog below relies on this test when it dereferences
  // S.Input.
  if (RefusedWhileSizing() || !S.Input) return -1;
  if (S.Context.Tree.IsEmpty()) {
    S.Prompts.ShowMessage(TMessageKind::Information, std::string(InfoOf(TReportKind::FileList).EmptyMessage));
    return -1;
  }
  TForm_RO_FileListReport dialog(S.Context, S.Selection, *S.Input, S.Prompts, S.Owner);
  if (exportToExcel) dialog.OutputMode = 3;
  return Show(dialog);
}

// Tests the given drives and not the tree, so the report can be run before anything has been
// sized. The dialog takes its own copy of the list, and later changes to the caller's vector do
// not reach it.
int TReportCommands::RunDriveReport(const std::vector<TDriveEntry>& drives, bool exportToExcel) {
  if (RefusedWhileSizing()) return -1;
  if (drives.empty()) {
    S.Prompts.ShowMessage(TMessageKind::Information, std::string(InfoOf(TReportKind::Drive).EmptyMessage));
    return -1;
  }
  TForm_RO_DriveReport dialog(S.Context, drives, S.Prompts, S.Owner);
  if (exportToExcel) dialog.OutputMode = 3;
  return Show(dialog);
}

// Both checks for an empty tree come before the kind of volume is looked at, so a NetWare launch
// shows the same texts as an NTFS one.
int TReportCommands::RunPermissionsReport(bool exportToExcel) {
  if (exportToExcel && Refused(kReportWhileSizing, kPermissionsEmpty)) return -1;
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
  // Both grids are copied into the dialog here, so a change to PermissionsGrid or DefaultGrid
  // counts from the next launch. The NetWare dialog above takes no grids.
  TForm_RO_NTFSPermissionsReport dialog(S.Context, S.Selection, S.Prompts, S.Owner, PermissionsGrid, DefaultGrid);
  if (exportToExcel) dialog.OutputMode = 3;
  return Show(dialog);
}

}  // namespace orvalis
