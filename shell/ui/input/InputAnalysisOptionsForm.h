// "Input - Analysis Options": the analysis charts' pie options, the length of the largest and
// oldest lists, and the three category editors.
#pragma once

#include "shell/ui/input/CategoryEditorDialog.h"
#include "shell/ui/input/InputEditorForm.h"
#include "shell/ui/input/PieOptionControls.h"

class QPushButton;
class QSpinBox;

namespace orvalis {

class TForm_Input_AnalysisOptions final : public TInputEditorForm {
  Q_OBJECT

 public:
  TForm_Input_AnalysisOptions(TInputEditorServices services, QWidget* parent = nullptr);

  void ShowInputSpec() override;
  void CollectInputSpec() override;
  // Opens the category editor of one of the input specs' band lists.
  void ConfigureCategories(TCategoryKind kind);

  // RzSpinEdit_AnalysisPieGraphMaxElem, CheckBox_AnalysisPieGraphExplodeLargest,
  // ComboBox_AnalysisPieGraphOtherStyle, FnpNumericEdit_AnalysisPieGraphOtherValue,
  // Edit_AnalysisPieGraphOtherText, CheckBox_AnalysisGraphUse3D, CheckBox_AnalysisGraphShowLegend.
  TPieOptionControls Pie;
  QSpinBox* RzSpinEdit_Top10Elements = nullptr;
  QPushButton* BitBtn_ConfigureSizeCats = nullptr;
  QPushButton* BitBtn_ConfigureNameSizeCats = nullptr;
  QPushButton* BitBtn_ConfigureDateCats = nullptr;
};

}  // namespace orvalis
