/*
 * Edits how the directory graph draws its pie. The pie controls are created, shown and collected
 * by shared helpers working from a table of input spec fields; only the current directory box is
 * handled here by hand. The constructor builds all controls first and then loads them from the
 * input specs.
 */
#include "shell/ui/input/InputGraphOptionsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QSpinBox>

#include "engine/InputObject.h"
#include "shell/ui/input/InputControls.h"
#include "shell/ui/input/PieOptionControls.h"

namespace orvalis {
namespace {

// Pointers to members say which field holds each option without naming an object; S.Input is
// supplied at each call. The sequence follows that of the control names in the constructor.
const TPieOptionFields kGraphFields{&TInputObject::GraphMaxElements,    &TInputObject::GraphExplodeLargestPie,
                                    &TInputObject::GraphOtherSliceType, &TInputObject::GraphOtherSliceValue,
                                    &TInputObject::GraphOtherSliceText, &TInputObject::GraphView3D,
                                    &TInputObject::GraphShowLegend};

}  // namespace

TForm_Input_GraphOptions::TForm_Input_GraphOptions(TInputEditorServices services, QWidget* parent)
    : TInputEditorForm(QStringLiteral("Input - Graph Options"), services, parent) {
  auto* grid = new QGridLayout(Page());
  int r = AddPieOptionControls(Page(), grid,
                               {QStringLiteral("RzSpinEdit_GraphMaxElem"), QStringLiteral("CheckBox_ExplodeLargestPie"),
                                QStringLiteral("ComboBox_OtherStyle"), QStringLiteral("FnpNumericEdit_OtherValue"),
                                QStringLiteral("Edit_OtherText"), QStringLiteral("CheckBox_GraphUse3D"),
                                QStringLiteral("CheckBox_GraphShowLegend")},
                               Pie);
  CheckBox_IncCurrDir = new QCheckBox(QStringLiteral("Include Current Directory"), Page());
  CheckBox_IncCurrDir->setObjectName(QStringLiteral("CheckBox_IncCurrDir"));
  CheckBox_IncCurrDir->setToolTip(QStringLiteral("A slice for the files of the directory itself"));
  grid->addWidget(CheckBox_IncCurrDir, r++, 0, 1, 2);
  // r is now one past the last used row; stretching that empty row keeps the controls together at
  // the top.
  grid->setRowStretch(r, 1);
  grid->setColumnStretch(3, 1);
  ShowInputSpec();
}

void TForm_Input_GraphOptions::ShowInputSpec() {
  ShowPieOptions(Pie, kGraphFields, S.Input);
  CheckBox_IncCurrDir->setChecked(S.Input.GraphIncCurrDir);
}

void TForm_Input_GraphOptions::CollectInputSpec() {
  CollectPieOptions(Pie, kGraphFields, S.Input);
  S.Input.GraphIncCurrDir = CheckBox_IncCurrDir->isChecked();
}

}  // namespace orvalis
