/*
 * Builds the controls for the tree report and turns their state into the options for
 * BuildTreeReport. The starting directory is asked for through Selection only when the report is
 * prepared, so it is the one focused then, not when the form opened.
 */
#include "reports/ui/TreeReportOptions.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QSpinBox>

namespace orvalis {

TForm_RO_TreeReport::TForm_RO_TreeReport(TReportContext context, TTreeSelection selection, TUserPrompts& prompts,
                                         QWidget* parent)
    : TForm_BaseReportOptions(TReportKind::Tree, std::move(context), prompts, parent), Selection(std::move(selection)) {
  auto* form = new QFormLayout(Panel_Body);
  SpinEdit_Level = new QSpinBox(Panel_Body);
  SpinEdit_Level->setRange(-1, 999);
  SpinEdit_Level->setValue(-1);
  CheckBox_ShowFullDirNames = new QCheckBox(Panel_Body);
  CheckBox_ShowVisibleBranches = new QCheckBox(Panel_Body);
  form->addRow(QStringLiteral("Level to Print Below Selected Node :"), SpinEdit_Level);
  form->addRow(QStringLiteral("Show Full Directory Names :"), CheckBox_ShowFullDirNames);
  form->addRow(QStringLiteral("Show Only Visible Branches:"), CheckBox_ShowVisibleBranches);
}

std::optional<TReportDocument> TForm_RO_TreeReport::PrepareReport() {
  TTreeReportOptions options;
  // Calling an empty std::function throws, so an unset callback gives a null start instead.
  options.Start = Selection.FocusedNode ? Selection.FocusedNode() : nullptr;
  options.MaxDepth = SpinEdit_Level->value();
  options.FullNames = CheckBox_ShowFullDirNames->isChecked();
  options.VisibleOnly = CheckBox_ShowVisibleBranches->isChecked();
  // Passed on as a function, not as a result, so it can be asked about each directory.
  options.IsExpanded = Selection.IsExpanded;
  return Guarded([&] { return BuildTreeReport(Context, options); });
}

}  // namespace orvalis
