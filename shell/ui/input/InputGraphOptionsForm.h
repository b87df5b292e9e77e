// "Input - Graph Options": how the directory graph draws its pie.
#pragma once

#include "shell/ui/input/InputEditorForm.h"
#include "shell/ui/input/PieOptionControls.h"

class QCheckBox;

namespace orvalis {

class TForm_Input_GraphOptions final : public TInputEditorForm {
  Q_OBJECT

 public:
  TForm_Input_GraphOptions(TInputEditorServices services, QWidget* parent = nullptr);

  void ShowInputSpec() override;
  void CollectInputSpec() override;

  // RzSpinEdit_GraphMaxElem, CheckBox_ExplodeLargestPie, ComboBox_OtherStyle,
  // FnpNumericEdit_OtherValue, Edit_OtherText, CheckBox_GraphUse3D, CheckBox_GraphShowLegend.
  TPieOptionControls Pie;
  QCheckBox* CheckBox_IncCurrDir = nullptr;
};

}  // namespace orvalis
