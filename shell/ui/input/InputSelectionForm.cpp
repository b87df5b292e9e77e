/*
 * Lets the user choose which files count, and moves those choices between the controls and the
 * input specs. The constructor builds an attribute table and a column of filters, then calls
 * ShowInputSpec to load them; CollectInputSpec makes the way back. Attributes travel as sets of
 * letter bits, one set per column of radio buttons, and each row belongs to at most one set after
 * a collect. Comparison filters keep their stored number while they are switched off.
 */
#include "shell/ui/input/InputSelectionForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <cmath>

#include "engine/InputObject.h"
#include "shell/ui/input/InputControls.h"

namespace orvalis {
namespace {

// Letter set bits (R H S V A N T C O) of the rows as the editor lists them.
constexpr int kNormal = 5, kReadOnly = 0, kSystem = 2, kHidden = 1, kArchive = 4, kVolumeId = 3, kTemporary = 6,
              kCompressed = 7, kOffline = 8;

// A double holds every whole number up to 2^53, which is 9007199254740992, so this limit lies just
// below that point.
constexpr double kSizeLimit = 9.0e15;  // whole bytes a double still holds exactly

// Finds the letter's position in kAttributeLetters, which is also its bit number in a TAttrSet. An
// unknown letter gives -1, which matches no row.
int LetterBit(char letter) {
  for (size_t i = 0; i < kAttributeLetters.size(); ++i)
    if (kAttributeLetters[i] == letter) return static_cast<int>(i);
  return -1;
}

}  // namespace

// The rows start with null button groups, which CreateAttributeGroup fills in. ShowInputSpec uses
// those groups and all the filter controls, so it has to come after both groups are created.
TForm_Input_Selection::TForm_Input_Selection(TInputEditorServices services, QWidget* parent)
    : TInputEditorForm(QStringLiteral("Input - Selection"), services, parent),
      AttrRows{{{"Normal", kNormal, nullptr},
                {"Read Only", kReadOnly, nullptr},
                {"System", kSystem, nullptr},
                {"Hidden", kHidden, nullptr},
                {"Archive", kArchive, nullptr},
                {"Volume Id", kVolumeId, nullptr},
                {"Temporary", kTemporary, nullptr},
                {"Compressed", kCompressed, nullptr},
                {"Off-Line", kOffline, nullptr}}} {
  auto* row = new QHBoxLayout(Page());
  row->addWidget(CreateAttributeGroup());
  row->addWidget(CreateFilterGroup(), 1);
  ShowInputSpec();
}

QWidget* TForm_Input_Selection::CreateAttributeGroup() {
  auto* group = new QGroupBox(QStringLiteral("Attributes"), Page());
  auto* grid = new QGridLayout(group);
  grid->setVerticalSpacing(0);
  const char* const headings[] = {"Include", "Exclude", "Required"};
  for (int c = 0; c < 3; ++c) grid->addWidget(new QLabel(QString::fromLatin1(headings[c]), group), 0, c + 1);
  // Row 0 holds the headings and column 0 the captions, so the buttons start at row 1, column 1.
  int r = 1;
  for (TAttrRow& row : AttrRows) {
    grid->addWidget(new QLabel(QString::fromLatin1(row.Caption), group), r, 0);
    // One button group per row limits the exclusive choice to that row. Radio buttons that merely
    // share a parent would all exclude each other, leaving a single choice for the whole table.
    row.Group = new QButtonGroup(group);
    for (int c = 0; c < 3; ++c) {
      auto* button = new QRadioButton(group);
      button->setObjectName(QStringLiteral("RadioButton_%1_%2")
                                .arg(QLatin1Char(kAttributeLetters[static_cast<size_t>(row.LetterBit)]))
                                .arg(QString::fromLatin1(headings[c])));
      button->setToolTip(
          QStringLiteral("%1 files: %2").arg(QString::fromLatin1(headings[c]), QString::fromLatin1(row.Caption)));
      // The id is both the column and the TAttrChoice value, so checkedId() can serve directly as
      // an index into the collected sets.
      row.Group->addButton(button, c);
      grid->addWidget(button, r, c + 1, Qt::AlignHCenter);
    }
    ++r;
  }
  grid->setRowStretch(r, 1);
  return group;
}

QWidget* TForm_Input_Selection::CreateFilterGroup() {
  auto* page = new QWidget(Page());
  auto* grid = new QGridLayout(page);
  int r = 0;

  auto* dateTypes = new QGroupBox(QStringLiteral("Date Type"), page);
  auto* dateTypeRow = new QHBoxLayout(dateTypes);
  RadioGroup_DateTypeSel = new QButtonGroup(dateTypes);
  RadioGroup_DateTypeSel->setObjectName(QStringLiteral("RadioGroup_DateTypeSel"));
  const char* const kinds[] = {"Create", "Modify", "Access"};
  for (int id = 0; id < 3; ++id) {
    auto* button = new QRadioButton(QString::fromLatin1(kinds[id]), dateTypes);
    RadioGroup_DateTypeSel->addButton(button, id);
    dateTypeRow->addWidget(button);
  }
  RadioGroup_DateTypeSel->button(1)->setChecked(true);
  grid->addWidget(dateTypes, r++, 0, 1, 3);

  // Fills one grid row with a label and its controls. It captures r by reference and advances it,
  // so the calls below must stay in the order in which the rows should appear.
  const auto addRow = [&](const QString& label, QWidget* a, QWidget* b, QWidget* c = nullptr) {
    grid->addWidget(new QLabel(label, page), r, 0);
    grid->addWidget(a, r, 1);
    grid->addWidget(b, r, 2);
    if (c) grid->addWidget(c, r, 3);
    ++r;
  };
  ComboBox_FileAgeComp = MakeComparisonCombo(page, QStringLiteral("ComboBox_FileAgeComp"));
  FnpNumericEdit_FileAge = MakeIntEdit(page, QStringLiteral("FnpNumericEdit_FileAge"));
  FnpNumericEdit_FileAge->setToolTip(QStringLiteral("Age in whole days"));
  addRow(QStringLiteral("File Age (Days):"), ComboBox_FileAgeComp, FnpNumericEdit_FileAge);

  ComboBox_FileAgeCat = new QComboBox(page);
  ComboBox_FileAgeCat->setObjectName(QStringLiteral("ComboBox_FileAgeCat"));
  CheckBox_FileAgeCatSum = new QCheckBox(QStringLiteral("Sum"), page);
  CheckBox_FileAgeCatSum->setObjectName(QStringLiteral("CheckBox_FileAgeCatSum"));
  CheckBox_FileAgeCatSum->setToolTip(QStringLiteral("Every file up to the age instead of one band"));
  FillAgeCategories(false);
  // clicked comes from the user's action and not from setChecked, which is why ShowInputSpec
  // refills the list itself after setting this box.
  connect(CheckBox_FileAgeCatSum, &QCheckBox::clicked, this, [this](bool sum) { FillAgeCategories(sum); });
  addRow(QStringLiteral("Age Category:"), ComboBox_FileAgeCat, CheckBox_FileAgeCatSum);

  DateTimePicker_StartDate = MakeDateTimeEdit(page, QStringLiteral("DateTimePicker_StartDate"));
  DateTimePicker_EndDate = MakeDateTimeEdit(page, QStringLiteral("DateTimePicker_EndDate"));
  CheckBox_FileDateRangeActive = new QCheckBox(QStringLiteral("Active :"), page);
  CheckBox_FileDateRangeActive->setObjectName(QStringLiteral("CheckBox_FileDateRangeActive"));
  CheckBox_FileDateRangeActive->setLayoutDirection(Qt::RightToLeft);
  addRow(QStringLiteral("Date Range:"), DateTimePicker_StartDate, CheckBox_FileDateRangeActive);
  addRow(QString(), DateTimePicker_EndDate, new QWidget(page));

  ComboBox_FileSizeComp = MakeComparisonCombo(page, QStringLiteral("ComboBox_FileSizeComp"));
  FnpNumericEdit_FileSize = MakeWholeNumberEdit(page, QStringLiteral("FnpNumericEdit_FileSize"), kSizeLimit);
  FnpNumericEdit_FileSize->setToolTip(QStringLiteral("Size in bytes"));
  addRow(QStringLiteral("File Size (Bytes):"), ComboBox_FileSizeComp, FnpNumericEdit_FileSize);

  ComboBox_FileNameSizeComp = MakeComparisonCombo(page, QStringLiteral("ComboBox_FileNameSizeComp"));
  FnpNumericEdit_FileNameSize = MakeIntEdit(page, QStringLiteral("FnpNumericEdit_FileNameSize"));
  FnpNumericEdit_FileNameSize->setToolTip(QStringLiteral("Length of the file name in characters"));
  addRow(QStringLiteral("Name Length:"), ComboBox_FileNameSizeComp, FnpNumericEdit_FileNameSize);

  Edit_FileOwner = new QLineEdit(page);
  Edit_FileOwner->setObjectName(QStringLiteral("Edit_FileOwner"));
  Edit_FileOwner->setToolTip(QStringLiteral("Only files of this owner count; empty for every owner"));
  grid->addWidget(new QLabel(QStringLiteral("Owner:"), page), r, 0);
  grid->addWidget(Edit_FileOwner, r++, 1, 1, 2);
  grid->setRowStretch(r, 1);
  grid->setColumnStretch(3, 1);
  // Whole numbers of any size fit; the edits need not be as wide as the longest one.
  for (QWidget* edit :
       std::initializer_list<QWidget*>{FnpNumericEdit_FileAge, FnpNumericEdit_FileSize, FnpNumericEdit_FileNameSize})
    edit->setMaximumWidth(150);
  return page;
}

void TForm_Input_Selection::FillAgeCategories(bool sum) {
  // Read before clear(), which drops the current index. The position is kept while the texts
  // change, so a user on entry 3 stays on entry 3. On the first fill the box is empty and answers
  // -1, which becomes entry 0 below.
  const int index = ComboBox_FileAgeCat->currentIndex();
  ComboBox_FileAgeCat->clear();
  ComboBox_FileAgeCat->addItems(AgeCategoryItems(sum));
  ComboBox_FileAgeCat->setCurrentIndex(std::max(index, 0));
}

// Finds a button by attribute letter rather than by row, since the rows are shown in a different
// order from the bits. The cast holds because CreateAttributeGroup puts only radio buttons into
// these groups. An unknown letter gives nullptr.
QRadioButton* TForm_Input_Selection::AttrButton(char letter, TAttrChoice choice) const {
  const int bit = LetterBit(letter);
  for (const TAttrRow& row : AttrRows)
    if (row.LetterBit == bit) return static_cast<QRadioButton*>(row.Group->button(choice));
  return nullptr;
}

void TForm_Input_Selection::ShowInputSpec() {
  const TInputObject& in = S.Input;
  for (const TAttrRow& row : AttrRows) {
    // The bit number becomes a one-bit mask: Hidden, bit 1, gives 2 and Off-Line, bit 8, gives
    // 256.
    const TAttrSet bit = static_cast<TAttrSet>(1u << row.LetterBit);
    int choice = -1;
    // A row can show only one choice, so a letter found in several sets is shown by precedence:
    // Required, then Exclude, then Include. The next collect stores just the choice shown.
    if (in.MustHaveFileType & bit)
      choice = Required;
    else if (in.ExcFileType & bit)
      choice = Exclude;
    else if (in.IncFileType & bit)
      choice = Include;
    // A letter in no set shows no button checked.
    row.Group->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button. Without switching that off around
    // this loop, a row whose choice is -1 would keep showing the earlier selection.
    for (int c = 0; c < 3; ++c) row.Group->button(c)->setChecked(c == choice);
    row.Group->setExclusive(true);
  }
  const int dateKind = static_cast<int>(in.FileDateType);
  // The buttons have ids 0 to 2 and button() returns null for others, so a stored value outside
  // that range falls back to 1, Modify.
  RadioGroup_DateTypeSel->button(dateKind >= 0 && dateKind <= 2 ? dateKind : 1)->setChecked(true);

  ShowComparison(ComboBox_FileAgeComp, in.FileAgeComp);
  FnpNumericEdit_FileAge->setValue(in.FileAge);
  CheckBox_FileAgeCatSum->setChecked(in.AgeCatSearchSum);
  // Refilled before the category is chosen, so that the range check below counts the items now in
  // the list. A category beyond its end falls back to entry 0.
  FillAgeCategories(in.AgeCatSearchSum);
  const int category = static_cast<int>(in.AgeCatSearch);
  ComboBox_FileAgeCat->setCurrentIndex(category < ComboBox_FileAgeCat->count() ? category : 0);

  CheckBox_FileDateRangeActive->setChecked(false);
  if (in.FileDateComp) CheckBox_FileDateRangeActive->setChecked(true);
  DateTimePicker_StartDate->setDateTime(ToQDateTime(in.FileStartDate));
  DateTimePicker_EndDate->setDateTime(ToQDateTime(in.FileEndDate));

  ShowComparison(ComboBox_FileSizeComp, in.FileSizeComp);
  FnpNumericEdit_FileSize->setValue(static_cast<double>(in.FileSize));
  ShowComparison(ComboBox_FileNameSizeComp, in.FileNameSizeComp);
  FnpNumericEdit_FileNameSize->setValue(in.FileNameSize);
  // The name appears only while the owner filter is on; an empty edit stands for no filter, and
  // CollectInputSpec reads it the same way.
  Edit_FileOwner->setText(in.FileOwnerComp ? QString::fromStdString(in.FileOwner) : QString());
}

void TForm_Input_Selection::CollectInputSpec() {
  TInputObject& in = S.Input;
  // Indexed by TAttrChoice. Hidden set to Exclude adds 2 to sets[1]; a row with no button checked
  // has id -1 and adds to none of the sets.
  TAttrSet sets[3] = {0, 0, 0};
  for (const TAttrRow& row : AttrRows)
    if (const int choice = row.Group->checkedId(); choice >= 0)
      sets[choice] |= static_cast<TAttrSet>(1u << row.LetterBit);
  in.IncFileType = sets[Include];
  in.ExcFileType = sets[Exclude];
  in.MustHaveFileType = sets[Required];
  // The attribute masks are derived from the letter sets just stored. Both forms must be updated
  // together, or they would describe different choices.
  in.IncFileAttr = AttrMaskOf(in.IncFileType);
  in.ExcFileAttr = AttrMaskOf(in.ExcFileType);
  in.MustHaveFileAttr = AttrMaskOf(in.MustHaveFileType);
  // checkedId() is -1 when no button is checked; max turns that into 0.
  in.FileDateType = static_cast<TDateKind>(std::max(RadioGroup_DateTypeSel->checkedId(), 0));

  // A number is read only for an active comparison; otherwise the stored one stays.
  in.FileAgeComp = CollectedComparison(ComboBox_FileAgeComp);
  if (in.FileAgeComp != TComparison::None) in.FileAge = FnpNumericEdit_FileAge->value();
  // The entry without a category is recognised by its text, not its index. In that case the stored
  // Sum flag is left as it was.
  if (ComboBox_FileAgeCat->currentText() == QLatin1String("None")) {
    in.AgeCatSearch = TAgeCategory::None;
  } else {
    in.AgeCatSearchSum = CheckBox_FileAgeCatSum->isChecked();
    in.AgeCatSearch = static_cast<TAgeCategory>(std::max(ComboBox_FileAgeCat->currentIndex(), 0));
  }

  in.FileDateComp = CheckBox_FileDateRangeActive->isChecked();
  in.FileStartDate = FromQDateTime(DateTimePicker_StartDate->dateTime());
  in.FileEndDate = FromQDateTime(DateTimePicker_EndDate->dateTime());

  in.FileSizeComp = CollectedComparison(ComboBox_FileSizeComp);
  // The edit works in doubles, so the value is rounded to the nearest whole byte; a plain cast
  // would cut 1023.9999 down to 1023 instead of giving 1024.
  if (in.FileSizeComp != TComparison::None)
    in.FileSize = static_cast<int64_t>(std::nearbyint(FnpNumericEdit_FileSize->value()));
  in.FileNameSizeComp = CollectedComparison(ComboBox_FileNameSizeComp);
  if (in.FileNameSizeComp != TComparison::None) in.FileNameSize = FnpNumericEdit_FileNameSize->value();

  // Blanks alone name no owner: they would switch on a filter that no file passes.
  const QString owner = Edit_FileOwner->text();
  in.FileOwnerComp = !owner.trimmed().isEmpty();
  in.FileOwner = in.FileOwnerComp ? owner.toStdString() : std::string();
}

}  // namespace orvalis
