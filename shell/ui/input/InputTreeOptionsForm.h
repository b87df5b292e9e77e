// "Input - Tree Options": the tree's column colours, its highlight rule and display switches,
// and the window of the activity statistics.
#pragma once

#include <vector>

#include "engine/InputObject.h"
#include "shell/ui/input/InputEditorForm.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QPushButton;
class QSpinBox;

namespace orvalis {

class TForm_Input_TreeOptions final : public TInputEditorForm {
  Q_OBJECT

 public:
  TForm_Input_TreeOptions(TInputEditorServices services, QWidget* parent = nullptr);

  void ShowInputSpec() override;
  void CollectInputSpec() override;

  // A colour shape and the field it edits; a click opens the colour dialog.
  struct TColorShape {
    QPushButton* Shape;
    TColor TInputObject::*Field;
  };
  std::vector<TColorShape> ColorShapes;
  QPushButton* Shape(TColor TInputObject::*field) const;
  TColor ShapeColor(const QPushButton* shape) const;
  void ChooseShapeColor(const TColorShape& entry);

  QComboBox* ComboBox_TreeHighlightList = nullptr;
  QComboBox* ComboBox_TreeHighlightCompare = nullptr;
  QSpinBox* FnpNumericEdit_TreeHighlightValue = nullptr;
  QCheckBox* CheckBox_ShowGrid = nullptr;
  QCheckBox* CheckBox_ShowAccumulated = nullptr;
  QCheckBox* CheckBox_ShowFullDirName = nullptr;
  QCheckBox* CheckBox_ShowOwnerinTree = nullptr;
  QCheckBox* CheckBox_ActivityByDateRange = nullptr;
  QCheckBox* CheckBox_ActivityByNumofDays = nullptr;
  QSpinBox* RzNumericEdit_DaysofActivity = nullptr;
  QDateTimeEdit* RzDateTimeEdit_ActivityStartDate = nullptr;
  QDateTimeEdit* RzDateTimeEdit_ActivityEndDate = nullptr;

 private:
  QWidget* CreateColorGroup();
  QWidget* CreateDisplayGroup();
  QWidget* CreateActivityGroup();
  void SetShapeColor(QPushButton* shape, TColor color);
};

}  // namespace orvalis
