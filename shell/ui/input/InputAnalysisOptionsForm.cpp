/*
 * Builds the page for the analysis chart options, the list length and the three category editors,
 * and moves their values between the controls and S.Input. ShowInputSpec() fills the controls and
 * CollectInputSpec() writes them back, both through one table of member pointers, so a control is
 * read into the field it was shown from. The category lists take no part in that exchange:
 * ConfigureCategories() hands the editor dialog a reference to the list inside S.Input.
 */
#include "shell/ui/input/InputAnalysisOptionsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "engine/InputObject.h"

namespace orvalis {
namespace {

// Member pointers let the shared pie option helpers work on this group of TInputObject fields. The
// order follows the members of TPieOptionFields; swapping two entries of the same type would still
// compile but tie controls to the wrong fields.
const TPieOptionFields kAnalysisFields{
    &TInputObject::AnalysisPieGraphMaxElem,        &TInputObject::AnalysisGraphExplodeLargestPie,
    &TInputObject::AnalysisPieGraphOtherSliceType, &TInputObject::AnalysisPieGraphOtherSliceValue,
    &TInputObject::AnalysisPieGraphOtherSliceText, &TInputObject::AnalysisGraphView3D,
    &TInputObject::AnalysisGraphShowLegend};

}  // namespace

TForm_Input_AnalysisOptions::TForm_Input_AnalysisOptions(TInputEditorServices services, QWidget* parent)
    : TInputEditorForm(QStringLiteral("Input - Analysis Options"), services, parent) {
  auto* row = new QHBoxLayout(Page());
  auto* charts = new QGroupBox(QStringLiteral("Analysis Charts"), Page());
  auto* grid = new QGridLayout(charts);
  // This call fills Pie, which ShowInputSpec() reads further down. The row it returns takes the
  // stretch, so spare height gathers there.
  int r = AddPieOptionControls(
      charts, grid,
      {QStringLiteral("RzSpinEdit_AnalysisPieGraphMaxElem"), QStringLiteral("CheckBox_AnalysisPieGraphExplodeLargest"),
       QStringLiteral("ComboBox_AnalysisPieGraphOtherStyle"),
       QStringLiteral("FnpNumericEdit_AnalysisPieGraphOtherValue"), QStringLiteral("Edit_AnalysisPieGraphOtherText"),
       QStringLiteral("CheckBox_AnalysisGraphUse3D"), QStringLiteral("CheckBox_AnalysisGraphShowLegend")},
      Pie);
  grid->setRowStretch(r, 1);

  auto* lists = new QGroupBox(QStringLiteral("Lists and Categories"), Page());
  auto* column = new QVBoxLayout(lists);
  RzSpinEdit_Top10Elements = new QSpinBox(lists);
  RzSpinEdit_Top10Elements->setObjectName(QStringLiteral("RzSpinEdit_Top10Elements"));
  // The spin box clamps to this range: a stored length of 1500 shows as 999, and the next collect
  // writes 999.
  RzSpinEdit_Top10Elements->setRange(0, 999);
  RzSpinEdit_Top10Elements->setToolTip(QStringLiteral("Length of the largest and oldest file lists"));
  auto* topRow = new QHBoxLayout;
  topRow->addWidget(new QLabel(QStringLiteral("Top 10 Elements:"), lists));
  topRow->addWidget(RzSpinEdit_Top10Elements);
  column->addLayout(topRow);
  // Makes one labelled row with its button. The click handler copies kind because it runs long
  // after this lambda's parameters are gone.
  const auto configure = [this, lists, column](const QString& name, const QString& text, TCategoryKind kind) {
    auto* button = new QPushButton(QStringLiteral("Configure"), lists);
    button->setObjectName(name);
    button->setToolTip(text);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(text, lists), 1);
    line->addWidget(button);
    column->addLayout(line);
    connect(button, &QPushButton::clicked, this, [this, kind] { ConfigureCategories(kind); });
    return button;
  };
  BitBtn_ConfigureSizeCats =
      configure(QStringLiteral("BitBtn_ConfigureSizeCats"), QStringLiteral("Size Categories"), TCategoryKind::Size);
  BitBtn_ConfigureNameSizeCats = configure(QStringLiteral("BitBtn_ConfigureNameSizeCats"),
                                           QStringLiteral("Name Size Categories"), TCategoryKind::NameSize);
  BitBtn_ConfigureDateCats =
      configure(QStringLiteral("BitBtn_ConfigureDateCats"), QStringLiteral("Date Categories"), TCategoryKind::Date);
  column->addStretch(1);

  row->addWidget(charts, 1);
  row->addWidget(lists, 1);
  // Needs every control above to exist. Two of the shown values are then replaced on screen only:
  // with a stored Top10Elements of 50 the box ends at 10, and S.Input keeps 50 until a collect.
  ShowInputSpec();
  // The values the editor starts with, which the first collect hands on.
  Pie.MaxElements->setValue(25);
  RzSpinEdit_Top10Elements->setValue(10);
}

void TForm_Input_AnalysisOptions::ShowInputSpec() {
  ShowPieOptions(Pie, kAnalysisFields, S.Input);
  RzSpinEdit_Top10Elements->setValue(S.Input.Top10Elements);
}

void TForm_Input_AnalysisOptions::CollectInputSpec() {
  CollectPieOptions(Pie, kAnalysisFields, S.Input);
  S.Input.Top10Elements = RzSpinEdit_Top10Elements->value();
}

// The casts give all branches one reference type, so list binds to the member of S.Input itself
// and not to a copy. Any kind other than Size and NameSize selects the date list.
void TForm_Input_AnalysisOptions::ConfigureCategories(TCategoryKind kind) {
  TCustBandList& list = kind == TCategoryKind::Size       ? static_cast<TCustBandList&>(S.Input.CustomSizeInputInfo)
                        : kind == TCategoryKind::NameSize ? static_cast<TCustBandList&>(S.Input.CustomNameSizeInputInfo)
                                                          : static_cast<TCustBandList&>(S.Input.CustomDateInputInfo);
  TCategoryEditorDialog dialog(kind, list, S.Prompts, this);
  // The result is not needed, as the dialog was given the list itself and nothing is copied back
  // here.
  S.Dialogs.RunModal(&dialog);
}

}  // namespace orvalis
