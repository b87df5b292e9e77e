/*
 * Sets up the rows shared by the reports over a tree branch and turns them into report options.
 * Derived forms call TreeOptions when they prepare a report and may add rows to Form, which
 * belongs to Panel_Body.
 */
#include "reports/ui/TreeSelectionOptions.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QSpinBox>

namespace orvalis {

TForm_TreeSelectionOptions::TForm_TreeSelectionOptions(TReportKind kind, TReportContext context,
                                                       TTreeSelection selection, TUserPrompts& prompts, QWidget* parent)
    : TForm_BaseReportOptions(kind, std::move(context), prompts, parent), Selection(std::move(selection)) {
  Form = new QFormLayout(Panel_Body);
  SpinEdit_Level = new QSpinBox(Panel_Body);
  SpinEdit_Level->setObjectName(QStringLiteral("SpinEdit_Level"));
  // -1 is both the lowest value and the one the box starts with; it is passed on as MaxDepth
  // unchanged.
  SpinEdit_Level->setRange(-1, 999);
  SpinEdit_Level->setValue(-1);
  CheckBox_ShowFullDirNames = new QCheckBox(Panel_Body);
  CheckBox_ShowFullDirNames->setObjectName(QStringLiteral("CheckBox_ShowFullDirNames"));
  CheckBox_ShowVisibleBranches = new QCheckBox(Panel_Body);
  CheckBox_ShowVisibleBranches->setObjectName(QStringLiteral("CheckBox_ShowVisibleBranches"));
  Form->addRow(QStringLiteral("Level to Print Below Selected Node :"), SpinEdit_Level);
  Form->addRow(QStringLiteral("Show Full Directory Names :"), CheckBox_ShowFullDirNames);
  Form->addRow(QStringLiteral("Show Only Visible Branches:"), CheckBox_ShowVisibleBranches);
}

TTreeReportOptions TForm_TreeSelectionOptions::TreeOptions() const {
  TTreeReportOptions options;
  // Asked at each call, so the report follows the focus of that moment. An empty function is not
  // called, as that would throw; Start is then null.
  options.Start = Selection.FocusedNode ? Selection.FocusedNode() : nullptr;
  options.MaxDepth = SpinEdit_Level->value();
  options.FullNames = CheckBox_ShowFullDirNames->isChecked();
  options.VisibleOnly = CheckBox_ShowVisibleBranches->isChecked();
  options.IsExpanded = Selection.IsExpanded;
  return options;
}

}  // namespace orvalis
