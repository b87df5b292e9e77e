/*
 * Edits how the directory tree looks and how activity is measured. Three groups of controls are
 * built, then ShowInputSpec loads them and CollectInputSpec writes them back. Column colours, the
 * grid, accumulated sizes and full directory names go into the input specs as soon as the user
 * changes them; the other controls wait for a collect. Each colour button carries its own colour
 * as a property, which is what a collect reads, so button and input specs have to change together.
 */
#include "shell/ui/input/InputTreeOptionsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "shell/ui/input/InputControls.h"
#include "sizing/ui/TreeCells.h"

namespace orvalis {
namespace {

// SetShapeColor writes this dynamic property and ShapeColor reads it, so both must use the same
// name; Qt answers an unknown one with an invalid value instead of an error.
const char* const kColorProperty = "orvalisColor";

}  // namespace

TForm_Input_TreeOptions::TForm_Input_TreeOptions(TInputEditorServices services, QWidget* parent)
    : TInputEditorForm(QStringLiteral("Input - Tree Options"), services, parent) {
  auto* row = new QHBoxLayout(Page());
  row->addWidget(CreateColorGroup());
  row->addWidget(CreateDisplayGroup());
  row->addWidget(CreateActivityGroup(), 1);
  // Comes last because it needs every control. It also gives each colour button its first colour,
  // before which ShapeColor would answer 0.
  ShowInputSpec();
}

QWidget* TForm_Input_TreeOptions::CreateColorGroup() {
  auto* group = new QGroupBox(QStringLiteral("Column Colours"), Page());
  auto* grid = new QGridLayout(group);
  // One entry ties a button to its caption and to the input spec field it edits. Creating,
  // showing, choosing and collecting all work from the entries, so a new colour column needs only
  // a new line in the table.
  struct TShapeText {
    const char* Name;
    const char* Caption;
    TColor TInputObject::*Field;
  };
  static const TShapeText shapes[] = {
      {"Shape_DirName", "Directory", &TInputObject::ColorDirName},
      {"Shape_DirFiles", "Files", &TInputObject::ColorDirFiles},
      {"Shape_DirSize", "Size", &TInputObject::ColorDirSize},
      {"Shape_DirDirectories", "Directories", &TInputObject::ColorDirDirectories},
      {"Shape_DirActSize", "Actual Size", &TInputObject::ColorDirActSize},
      {"Shape_DirWastedSpace", "Wasted Space", &TInputObject::ColorDirWastedSpace},
      {"Shape_DirPercentofParent", "% of Parent", &TInputObject::ColorDirPercentofParent},
      {"Shape_DirOwner", "Owner", &TInputObject::ColorDirOwner},
  };
  int r = 0;
  for (const TShapeText& text : shapes) {
    auto* shape = new QPushButton(group);
    shape->setObjectName(QString::fromLatin1(text.Name));
    shape->setFixedSize(40, 18);
    shape->setToolTip(QStringLiteral("Background colour of the %1 column").arg(QString::fromLatin1(text.Caption)));
    grid->addWidget(shape, r, 0);
    grid->addWidget(new QLabel(QString::fromLatin1(text.Caption), group), r, 1);
    ColorShapes.push_back({shape, text.Field});
    ++r;
  }
  // The handler captures its entry by value. A reference would point into the storage of
  // ColorShapes, which a growing vector moves.
  for (const TColorShape& entry : ColorShapes)
    connect(entry.Shape, &QPushButton::clicked, this, [this, entry] { ChooseShapeColor(entry); });
  return group;
}

QWidget* TForm_Input_TreeOptions::CreateDisplayGroup() {
  auto* group = new QGroupBox(QStringLiteral("Display"), Page());
  auto* grid = new QGridLayout(group);
  ComboBox_TreeHighlightList = new QComboBox(group);
  ComboBox_TreeHighlightList->setObjectName(QStringLiteral("ComboBox_TreeHighlightList"));
  // These texts are themselves what the input specs store, and ShowInputSpec looks them up again
  // with findText. Rewording one would make specs that hold the old text find no match; reordering
  // them does no harm. The same goes for the comparison signs below.
  ComboBox_TreeHighlightList->addItems({QStringLiteral("Directory Size"), QStringLiteral("Number of Files"),
                                        QStringLiteral("Actual Size"), QStringLiteral("Wasted Space"),
                                        QStringLiteral("Directory Count"), QStringLiteral("Compressed Size")});
  ComboBox_TreeHighlightCompare = new QComboBox(group);
  ComboBox_TreeHighlightCompare->setObjectName(QStringLiteral("ComboBox_TreeHighlightCompare"));
  ComboBox_TreeHighlightCompare->addItems({QStringLiteral("None"), QStringLiteral("="), QStringLiteral(">"),
                                           QStringLiteral(">="), QStringLiteral("<"), QStringLiteral("<=")});
  FnpNumericEdit_TreeHighlightValue = MakeIntEdit(group, QStringLiteral("FnpNumericEdit_TreeHighlightValue"));
  grid->addWidget(new QLabel(QStringLiteral("Highlight:"), group), 0, 0);
  grid->addWidget(ComboBox_TreeHighlightList, 0, 1, 1, 2);
  grid->addWidget(ComboBox_TreeHighlightCompare, 1, 1);
  grid->addWidget(FnpNumericEdit_TreeHighlightValue, 1, 2);

  // Makes a check box whose object name matches its member, without placing it; the loop below
  // puts the boxes into the grid.
  const auto box = [group](const QString& name, const QString& text) {
    auto* check = new QCheckBox(text, group);
    check->setObjectName(name);
    return check;
  };
  CheckBox_ShowGrid = box(QStringLiteral("CheckBox_ShowGrid"), QStringLiteral("Show Grid"));
  CheckBox_ShowAccumulated = box(QStringLiteral("CheckBox_ShowAccumulated"), QStringLiteral("Show Accumulated"));
  CheckBox_ShowFullDirName = box(QStringLiteral("CheckBox_ShowFullDirName"), QStringLiteral("Show Full Dir Name"));
  CheckBox_ShowOwnerinTree = box(QStringLiteral("CheckBox_ShowOwnerinTree"), QStringLiteral("Show Owner"));
  CheckBox_ShowOwnerinTree->setToolTip(QStringLiteral("Look up the owner of every directory while sizing"));
  int r = 2;
  for (QCheckBox* check :
       {CheckBox_ShowGrid, CheckBox_ShowAccumulated, CheckBox_ShowFullDirName, CheckBox_ShowOwnerinTree})
    grid->addWidget(check, r++, 0, 1, 3);
  // The four boxes took rows 2 to 5, so r is 6 here and the empty row below them takes up the
  // spare height.
  grid->setRowStretch(r, 1);

  // These show in the tree at once, before any collect.
  connect(CheckBox_ShowGrid, &QCheckBox::clicked, this, [this](bool on) {
    // Stored before the signal goes out, so a directly connected listener that reads the input
    // specs already finds the new state.
    S.Input.TreeShowGrid = on;
    emit TreeGridSwitched(on);
  });
  // CollectInputSpec later writes the same state again from the box, so the early store and the
  // collect agree.
  connect(CheckBox_ShowAccumulated, &QCheckBox::clicked, this, [this](bool on) { S.Input.ShowAccumulated = on; });
  connect(CheckBox_ShowFullDirName, &QCheckBox::clicked, this, [this](bool on) { S.Input.ShowFullDirName = on; });
  return group;
}

QWidget* TForm_Input_TreeOptions::CreateActivityGroup() {
  auto* group = new QGroupBox(QStringLiteral("Activity"), Page());
  auto* grid = new QGridLayout(group);
  CheckBox_ActivityByNumofDays = new QCheckBox(QStringLiteral("by # of Days?"), group);
  CheckBox_ActivityByNumofDays->setObjectName(QStringLiteral("CheckBox_ActivityByNumofDays"));
  CheckBox_ActivityByDateRange = new QCheckBox(QStringLiteral("by Date Range?"), group);
  CheckBox_ActivityByDateRange->setObjectName(QStringLiteral("CheckBox_ActivityByDateRange"));
  RzNumericEdit_DaysofActivity = MakeIntEdit(group, QStringLiteral("RzNumericEdit_DaysofActivity"));
  RzDateTimeEdit_ActivityStartDate = MakeDateTimeEdit(group, QStringLiteral("RzDateTimeEdit_ActivityStartDate"));
  RzDateTimeEdit_ActivityEndDate = MakeDateTimeEdit(group, QStringLiteral("RzDateTimeEdit_ActivityEndDate"));
  grid->addWidget(CheckBox_ActivityByNumofDays, 0, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("# of Days:"), group), 1, 0);
  grid->addWidget(RzNumericEdit_DaysofActivity, 1, 1);
  grid->addWidget(CheckBox_ActivityByDateRange, 2, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Start:"), group), 3, 0);
  grid->addWidget(RzDateTimeEdit_ActivityStartDate, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("End:"), group), 4, 0);
  grid->addWidget(RzDateTimeEdit_ActivityEndDate, 4, 1);
  grid->setRowStretch(5, 1);
  // Ticking one way clears the other.
  connect(CheckBox_ActivityByNumofDays, &QCheckBox::clicked, this, [this](bool on) {
    // setChecked does not emit clicked, so the two handlers cannot set each other off. Only
    // ticking acts on the other box; unticking leaves it alone.
    if (on) CheckBox_ActivityByDateRange->setChecked(false);
  });
  connect(CheckBox_ActivityByDateRange, &QCheckBox::clicked, this, [this](bool on) {
    if (on) CheckBox_ActivityByNumofDays->setChecked(false);
  });
  return group;
}

// Identifies a button by the input spec field it edits, comparing pointers to members. A field
// that has no button gives nullptr.
QPushButton* TForm_Input_TreeOptions::Shape(TColor TInputObject::*field) const {
  for (const TColorShape& entry : ColorShapes)
    if (entry.Field == field) return entry.Shape;
  return nullptr;
}

// Reads the colour from the property rather than from the style sheet, so the exact TColor value
// comes back without parsing any text.
TColor TForm_Input_TreeOptions::ShapeColor(const QPushButton* shape) const {
  return static_cast<TColor>(shape->property(kColorProperty).toUInt());
}

// The property keeps the value for collecting and the style sheet makes it visible. Changing only
// one would let the button show a different colour from the one that gets stored.
void TForm_Input_TreeOptions::SetShapeColor(QPushButton* shape, TColor color) {
  shape->setProperty(kColorProperty, static_cast<uint>(color));
  shape->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;").arg(ToQColor(color).name()));
}

void TForm_Input_TreeOptions::ChooseShapeColor(const TColorShape& entry) {
  // The dialog starts from the colour in the input specs. A cancel gives an empty optional, and
  // then both the button and the specs stay as they are.
  if (const auto chosen = S.Dialogs.ChooseColor(this, ToQColor(S.Input.*entry.Field))) {
    SetShapeColor(entry.Shape, FromQColor(*chosen));
    // Button and field get the same value. If the button kept its old colour, the next
    // CollectInputSpec would write that one back over the choice.
    S.Input.*entry.Field = FromQColor(*chosen);
  }
  emit TreeRepaintWanted();
}

void TForm_Input_TreeOptions::ShowInputSpec() {
  const TInputObject& in = S.Input;
  for (const TColorShape& entry : ColorShapes) SetShapeColor(entry.Shape, in.*entry.Field);
  // findText gives -1 for a text that is not in the list, and the box then shows no selection.
  ComboBox_TreeHighlightList->setCurrentIndex(
      ComboBox_TreeHighlightList->findText(QString::fromStdString(in.TreeHighlightList)));
  ComboBox_TreeHighlightCompare->setCurrentIndex(
      ComboBox_TreeHighlightCompare->findText(QString::fromStdString(in.TreeHighlightCompare)));
  FnpNumericEdit_TreeHighlightValue->setValue(in.TreeHighlightValue);
  CheckBox_ShowGrid->setChecked(in.TreeShowGrid);
  CheckBox_ShowAccumulated->setChecked(in.ShowAccumulated);
  CheckBox_ShowFullDirName->setChecked(in.ShowFullDirName);
  CheckBox_ShowOwnerinTree->setChecked(in.TreeView_GetDirOwner);
  CheckBox_ActivityByNumofDays->setChecked(in.ActivityUseNumofDays);
  // One stored flag drives both boxes, so exactly one of them is ticked after loading, whatever
  // the user had left before.
  CheckBox_ActivityByDateRange->setChecked(!in.ActivityUseNumofDays);
  RzNumericEdit_DaysofActivity->setValue(in.ActivityNumofDays);
  RzDateTimeEdit_ActivityStartDate->setDateTime(ToQDateTime(in.ActivityStartDate));
  RzDateTimeEdit_ActivityEndDate->setDateTime(ToQDateTime(in.ActivityEndDate));
}

void TForm_Input_TreeOptions::CollectInputSpec() {
  TInputObject& in = S.Input;
  // Overwrites every colour field with its button's property, so a colour changed in the input
  // specs by other means needs a ShowInputSpec first or it is lost here.
  for (const TColorShape& entry : ColorShapes) in.*entry.Field = ShapeColor(entry.Shape);
  in.TreeHighlightList = ComboBox_TreeHighlightList->currentText().toStdString();
  in.TreeHighlightCompare = ComboBox_TreeHighlightCompare->currentText().toStdString();
  in.TreeHighlightValue = FnpNumericEdit_TreeHighlightValue->value();
  in.TreeShowGrid = CheckBox_ShowGrid->isChecked();
  in.ShowAccumulated = CheckBox_ShowAccumulated->isChecked();
  in.ShowFullDirName = CheckBox_ShowFullDirName->isChecked();
  in.TreeView_GetDirOwner = CheckBox_ShowOwnerinTree->isChecked();
  // Only this box is read. Leaving it unticked means activity by date range, whether or not the
  // other box is ticked.
  in.ActivityUseNumofDays = CheckBox_ActivityByNumofDays->isChecked();
  // The number of days and both dates are stored whichever way is active, so switching from one to
  // the other keeps the values already entered.
  in.ActivityNumofDays = RzNumericEdit_DaysofActivity->value();
  in.ActivityStartDate = FromQDateTime(RzDateTimeEdit_ActivityStartDate->dateTime());
  in.ActivityEndDate = FromQDateTime(RzDateTimeEdit_ActivityEndDate->dateTime());
}

}  // namespace orvalis
