// The options of the NTFS permissions report: the tree report's depth, names and visible
// branches, and whether only directories that differ from the selected one are printed and
// whether each file's own entries are listed too. While the dialog lives the spreadsheet export
// works on the grid of this report; the usual grid is back when it goes.
#pragma once

#include "reports/ExcelGrid.h"
#include "reports/PermissionReportRows.h"
#include "reports/ui/BaseReportOptions.h"
#include "reports/ui/TreeReportOptions.h"

class QLabel;
class QSpinBox;

namespace orvalis {

class TForm_RO_NTFSPermissionsReport final : public TForm_BaseReportOptions {
  Q_OBJECT

 public:
  TForm_RO_NTFSPermissionsReport(TReportContext context, TTreeSelection selection, TUserPrompts& prompts,
                                 QWidget* parent, TExcelGrid reportGrid, TExcelGrid defaultGrid);

  QSpinBox* SpinEdit_Level = nullptr;
  QCheckBox* CheckBox_ShowFullDirNames = nullptr;
  QCheckBox* CheckBox_ShowVisibleBranches = nullptr;
  QCheckBox* CheckBox_ShowOnlyDifferences = nullptr;
  QCheckBox* CheckBox_ShowFiles = nullptr;

  // The options as the controls hold them now.
  TPermissionReportOptions Options() const;

 protected:
  std::optional<TReportDocument> PrepareReport() override;

 private:
  TExcelGridOverride Grid;
  TTreeSelection Selection;
};

class TForm_RO_NovellRightsReport final : public TForm_BaseReportOptions {
  Q_OBJECT

 public:
  TForm_RO_NovellRightsReport(TReportContext context, TTreeSelection selection, TUserPrompts& prompts, QWidget* parent);

  QSpinBox* SpinEdit_Level = nullptr;
  QCheckBox* CheckBox_ShowFullDirNames = nullptr;
  QCheckBox* CheckBox_ShowVisibleBranches = nullptr;

 protected:
  std::optional<TReportDocument> PrepareReport() override;

 private:
  TTreeSelection Selection;
};

}  // namespace orvalis
