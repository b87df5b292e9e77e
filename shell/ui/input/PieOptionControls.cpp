/*
 * Creates one block of pie settings in a caller's grid and copies their values to and from an
 * input spec. Names and member pointers come from the caller, so the same code can edit different
 * sets of fields. AddPieOptionControls has to run first: the show and collect functions use the
 * control pointers without a null check.
 */
#include "shell/ui/input/PieOptionControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "shell/ui/input/InputControls.h"

namespace orvalis {

// The widgets are children of parent, which deletes them; c only borrows the pointers and must not
// be used after parent is gone.
int AddPieOptionControls(QWidget* parent, QGridLayout* grid, const TPieOptionNames& names, TPieOptionControls& c) {
  c.MaxElements = new QSpinBox(parent);
  c.MaxElements->setObjectName(names.MaxElements);
  // A spin box clamps to its range: a stored 1500 shows as 999, and collecting then writes 999
  // back.
  c.MaxElements->setRange(0, 999);
  c.MaxElements->setToolTip(QStringLiteral("Most slices drawn; the rest go into \"Other\""));
  const auto box = [parent](const QString& name, const QString& text) {
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(name);
    return check;
  };
  c.ExplodeLargest = box(names.ExplodeLargest, QStringLiteral("Explode Largest Slice"));
  c.OtherStyle = MakeSliceCombo(parent, names.OtherStyle);
  c.OtherStyle->setToolTip(QStringLiteral("Slices below a number (#) or a percentage (%) go into \"Other\""));
  c.OtherValue = MakeIntEdit(parent, names.OtherValue);
  c.OtherText = new QLineEdit(parent);
  c.OtherText->setObjectName(names.OtherText);
  c.Use3D = box(names.Use3D, QStringLiteral("3D"));
  c.ShowLegend = box(names.ShowLegend, QStringLiteral("Show Legend"));

  grid->addWidget(new QLabel(QStringLiteral("Max Elements:"), parent), 0, 0);
  grid->addWidget(c.MaxElements, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Other Slice:"), parent), 1, 0);
  grid->addWidget(c.OtherStyle, 1, 1);
  grid->addWidget(c.OtherValue, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Other Text:"), parent), 2, 0);
  grid->addWidget(c.OtherText, 2, 1, 1, 2);
  grid->addWidget(c.ExplodeLargest, 3, 0, 1, 2);
  grid->addWidget(c.Use3D, 4, 0);
  grid->addWidget(c.ShowLegend, 4, 1);
  // Rows 0 to 4 are taken; a row added above has to raise this number.
  return 5;
}

// Setting a changed value emits the control's signals at once, while the controls further down
// still hold their old values.
void ShowPieOptions(const TPieOptionControls& c, const TPieOptionFields& f, const TInputObject& in) {
  c.MaxElements->setValue(in.*f.MaxElements);
  c.ExplodeLargest->setChecked(in.*f.ExplodeLargest);
  ShowSliceRule(c.OtherStyle, in.*f.OtherStyle);
  c.OtherValue->setValue(in.*f.OtherValue);
  c.OtherText->setText(QString::fromStdString(in.*f.OtherText));
  c.Use3D->setChecked(in.*f.Use3D);
  c.ShowLegend->setChecked(in.*f.ShowLegend);
}

void CollectPieOptions(const TPieOptionControls& c, const TPieOptionFields& f, TInputObject& in) {
  in.*f.MaxElements = c.MaxElements->value();
  in.*f.ExplodeLargest = c.ExplodeLargest->isChecked();
  in.*f.OtherStyle = CollectedSliceRule(c.OtherStyle);
  in.*f.OtherValue = c.OtherValue->value();
  in.*f.OtherText = c.OtherText->text().toStdString();
  in.*f.Use3D = c.Use3D->isChecked();
  in.*f.ShowLegend = c.ShowLegend->isChecked();
}

}  // namespace orvalis
