// The options of the NTFS permissions report: the branch and its depth, names and visible
// branches as the tree report has them, and whether only directories that differ from the selected one are printed and
// whether each file's own entries are listed too. While the dialog lives the spreadsheet export
// works on the grid of this report; the usual grid is back when it goes.
#pragma once

#include "reports/ExcelGrid.h"
#include "reports/PermissionReportRows.h"
#include "reports/ui/TreeSelectionOptions.h"

namespace orvalis {

class TForm_RO_NTFSPermissionsReport final : public TForm_TreeSelectionOptions {
  Q_OBJECT

 public:
  TForm_RO_NTFSPermissionsReport(TReportContext context, TTreeSelection selection, TUserPrompts& prompts,
                                 QWidget* parent, TExcelGrid reportGrid, TExcelGrid defaultGrid);

  QCheckBox* CheckBox_ShowOnlyDifferences = nullptr;
  QCheckBox* CheckBox_ShowFiles = nullptr;

  // The options as the controls hold them now.
  TPermissionReportOptions Options() const;

 protected:
  std::optional<TReportDocument> PrepareReport() override;

 private:
  TExcelGridOverride Grid;
};

class TForm_RO_NovellRightsReport final : public TForm_TreeSelectionOptions {
  Q_OBJECT

 public:
  TForm_RO_NovellRightsReport(TReportContext context, TTreeSelection selection, TUserPrompts& prompts, QWidget* parent);

 protected:
  std::optional<TReportDocument> PrepareReport() override;
};

}  // namespace orvalis
