// The pie-chart controls that the graph and the analysis options share: the number of slices,
// the "Other" slice (rule, value, text), explode, 3D and legend.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "engine/InputObject.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace orvalis {

struct TPieOptionControls {
  QSpinBox* MaxElements = nullptr;
  QCheckBox* ExplodeLargest = nullptr;
  QComboBox* OtherStyle = nullptr;
  QSpinBox* OtherValue = nullptr;
  QLineEdit* OtherText = nullptr;
  QCheckBox* Use3D = nullptr;
  QCheckBox* ShowLegend = nullptr;
};

// Object names of the controls, as each editor calls them.
struct TPieOptionNames {
  QString MaxElements, ExplodeLargest, OtherStyle, OtherValue, OtherText, Use3D, ShowLegend;
};

// The input specs' fields the controls edit.
struct TPieOptionFields {
  int32_t TInputObject::*MaxElements;
  bool TInputObject::*ExplodeLargest;
  TSliceRule TInputObject::*OtherStyle;
  int32_t TInputObject::*OtherValue;
  std::string TInputObject::*OtherText;
  bool TInputObject::*Use3D;
  bool TInputObject::*ShowLegend;
};

void ShowPieOptions(const TPieOptionControls& controls, const TPieOptionFields& fields, const TInputObject& input);
void CollectPieOptions(const TPieOptionControls& controls, const TPieOptionFields& fields, TInputObject& input);

// Lays the controls out on grid from row 0 and answers the next free row.
int AddPieOptionControls(QWidget* parent, QGridLayout* grid, const TPieOptionNames& names,
                         TPieOptionControls& controls);

}  // namespace orvalis
