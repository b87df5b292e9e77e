// "Input - Selection": which files count: attributes, dates, age, size, name length, owner.
#pragma once

#include <array>

#include "shell/ui/input/InputEditorForm.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace orvalis {

class TForm_Input_Selection final : public TInputEditorForm {
  Q_OBJECT

 public:
  TForm_Input_Selection(TInputEditorServices services, QWidget* parent = nullptr);

  void ShowInputSpec() override;
  void CollectInputSpec() override;

  // The three buttons of one attribute row, in this order.
  enum TAttrChoice { Include = 0, Exclude = 1, Required = 2 };
  // Rows in the order the editor shows them, each with its attribute letter's set bit.
  struct TAttrRow {
    const char* Caption;
    int LetterBit;
    QButtonGroup* Group;
  };
  std::array<TAttrRow, 9> AttrRows;
  QRadioButton* AttrButton(char letter, TAttrChoice choice) const;

  QButtonGroup* RadioGroup_DateTypeSel = nullptr;  // ids: created 0, modified 1, accessed 2
  QComboBox* ComboBox_FileAgeComp = nullptr;
  QSpinBox* FnpNumericEdit_FileAge = nullptr;
  QComboBox* ComboBox_FileAgeCat = nullptr;
  QCheckBox* CheckBox_FileAgeCatSum = nullptr;
  QDateTimeEdit* DateTimePicker_StartDate = nullptr;
  QDateTimeEdit* DateTimePicker_EndDate = nullptr;
  QCheckBox* CheckBox_FileDateRangeActive = nullptr;
  QComboBox* ComboBox_FileSizeComp = nullptr;
  QDoubleSpinBox* FnpNumericEdit_FileSize = nullptr;
  QComboBox* ComboBox_FileNameSizeComp = nullptr;
  QSpinBox* FnpNumericEdit_FileNameSize = nullptr;
  QLineEdit* Edit_FileOwner = nullptr;

 private:
  QWidget* CreateAttributeGroup();
  QWidget* CreateFilterGroup();
  // Sum switches the item texts between bands and "up to" ranges.
  void FillAgeCategories(bool sum);
};

}  // namespace orvalis
