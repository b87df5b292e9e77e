// The commands that open the report options: the tree and file-list reports (print and
// spreadsheet export), the drive report and the twelve analysis reports (print and export), with the checks every
// launch makes first: no report while a Sizing runs, none of an empty source.
#pragma once

#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "reports/ExcelGrid.h"
#include "reports/ReportBuilder.h"
#include "reports/ui/TreeSelectionOptions.h"

class QAction;
class QMenu;
class QWidget;

namespace orvalis {

class TInputObject;
class TUserPrompts;

struct TReportServices {
  QWidget* Owner;
  TReportContext Context;
  TUserPrompts& Prompts;
  std::function<bool()> SizingInProgress;
  TTreeSelection Selection;
  // The rows an analysis list shows, in its order; absent: the Sizing's statistics unsorted.
  std::function<std::shared_ptr<const TReportRowSource>(TReportKind kind)> AnalysisRows = {};
  // The input specification whose file tests the file list applies; absent: no file list.
  TInputObject* Input = nullptr;
};

class TReportCommands final : public QObject {
  Q_OBJECT

 public:
  explicit TReportCommands(TReportServices services, QObject* parent = nullptr);

  // A "&Reports" menu with the print commands, then the spreadsheet exports.
  QMenu* CreateMenu(QWidget* parent) const;

  // The launch contract; returns the dialog's result, or -1 when a check refused the launch.
  int RunTreeReport(bool exportToExcel);
  int RunAnalysisReport(TReportKind kind, bool exportToExcel);
  // The NetWare rights report for a Sizing of a NetWare volume, else the NTFS permissions one.
  int RunPermissionsReport(bool exportToExcel);
  // The spreadsheet grid while the NTFS permissions options are open, and the usual one.
  TExcelGrid PermissionsGrid{1000, 5000};
  TExcelGrid DefaultGrid{};
  int RunFileListReport(bool exportToExcel);
  int RunDriveReport(const std::vector<TDriveEntry>& drives, bool exportToExcel);
  // The tree or permissions report of the focused node, written straight to a spreadsheet the
  // user names, without the options; false when refused, cancelled or not written (said so).
  bool ExportTreeReportDirectly();
  bool ExportPermissionsDirectly();

  QAction* Action_PrintTreeReport = nullptr;
  QAction* Action_ExportTreeReport = nullptr;
  QAction* Action_PrintFileList = nullptr;
  QAction* Action_ExportFileList = nullptr;
  QAction* Action_ExportPermissions = nullptr;
  QAction* Action_ExportTreeReportDirectly = nullptr;
  QAction* Action_ExportPermissionsDirectly = nullptr;
  std::array<QAction*, 12> PrintAnalysisActions{};
  std::array<QAction*, 12> ExportAnalysisActions{};

  // Runs before a dialog is shown, for tests and screenshots; the dialog then runs modally.
  std::function<void(QDialog&)> BeforeShow;
  // The spreadsheet file of a direct export (a save dialog); empty when cancelled.
  std::function<QString()> AskSpreadsheetFile;

 private:
  bool RefusedWhileSizing();
  // The spreadsheet exports' own refusal texts: during a run, and of an empty tree.
  bool Refused(const char* whileSizing, const char* whenEmpty);
  bool WriteSpreadsheet(const TReportDocument& document);
  int Show(QDialog& dialog);

  TReportServices S;
};

}  // namespace orvalis
