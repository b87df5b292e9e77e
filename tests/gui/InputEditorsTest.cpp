// The input editors and their dialogs against the real input specification, on the offscreen
// platform; the end-to-end case runs the program in a fresh process.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <functional>
#include <memory>

#include "engine/InputObject.h"
#include "engine/UserPrompts.h"
#include "shell/KzAppConfig.h"
#include "shell/LogToFile.h"
#include "shell/ui/input/DirectoryListDialog.h"
#include "shell/ui/input/InputAnalysisOptionsForm.h"
#include "shell/ui/input/InputBasicForm.h"
#include "shell/ui/input/InputEditors.h"
#include "shell/ui/input/InputGraphOptionsForm.h"
#include "shell/ui/input/InputSelectionForm.h"
#include "shell/ui/input/InputTreeOptionsForm.h"
#include "tests/gui/InputEditorFixture.h"

using namespace orvalis;
using orvalis::test::TTempDir;

namespace {

// Checks that the input editors and a TInputObject stay in step in both directions. A table of
// cases sets controls and collects them into the fields, then sets fields and shows them in the
// controls, on a new fixture for each direction. The remaining slots cover what the table leaves
// out: settings written at the click and their signals, the directory list dialogs, the owner
// options and the read-only state. Dialogs are answered by callbacks on the editors, which a test
// replaces before the click that needs them.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return EncodeDateTime(y, mo, d, h, mi, s); }

// One field of the input specs and its control, both ways: the control set and collected
// must give the field, and the field set and shown must give the control.
struct TFieldCase {
  const char* Name;
  // The steps work in pairs, SetControl with FieldIsSet and SetField with ControlIsSet. Each pair
  // gets a fixture of its own, so the two pairs of a case may use unrelated values.
  std::function<void(TInputEditors&)> SetControl;
  std::function<bool(const TInputObject&)> FieldIsSet;
  std::function<void(TInputObject&)> SetField;
  std::function<bool(TInputEditors&)> ControlIsSet;
};

// The hand-written cases come first, then one generated case for each statistics switch and each
// colour. A cast to int pins the number behind an enum value. A cast from a number outside the
// enum, such as 7 for the size unit, checks which control an unknown code falls back to.
std::vector<TFieldCase> FieldCases() {
  using E = TInputEditors;
  using I = TInputObject;
  // The directory field takes the edit's text as it stands: several directories stay one string
  // with "|" between them, and a blank is part of a path.
  std::vector<TFieldCase> cases = {
      {"Directory", [](E& e) { e.Basic()->Edit_DirectoryName->setText("/srv/a|/srv/b"); },
       [](const I& i) { return i.Directory == "/srv/a|/srv/b"; }, [](I& i) { i.Directory = "/x y"; },
       [](E& e) { return e.Basic()->Edit_DirectoryName->text() == "/x y"; }},
      {"IncFileSpecs", [](E& e) { e.Basic()->Edit_FileSpecs->setText("*.log;*.txt"); },
       [](const I& i) { return i.IncFileSpecs == "*.log;*.txt"; }, [](I& i) { i.IncFileSpecs = "a*"; },
       [](E& e) { return e.Basic()->Edit_FileSpecs->text() == "a*"; }},
      {"ExcFileSpecs", [](E& e) { e.Basic()->Edit_ExcFileSpecs->setText("*.bak;~*"); },
       [](const I& i) { return i.ExcFileSpecs == "*.bak;~*"; }, [](I& i) { i.ExcFileSpecs = "*.tmp"; },
       [](E& e) { return e.Basic()->Edit_ExcFileSpecs->text() == "*.tmp"; }},
      {"ExcludeDirs", [](E& e) { e.Basic()->Edit_ExcludedDirs->setText("temp,old stuff"); },
       [](const I& i) {
         // Unlike the directory field, this one is split at the commas, and a blank doesn't
         // separate: "temp,old stuff" gives two entries.
         return i.ExcludeDirs == std::vector<std::string>{"temp", "old stuff"};
       },
       [](I& i) {
         // Shown again, the entries are joined by commas with no quotes around the one that holds
         // a blank.
         i.ExcludeDirs = {"a b", "c"};
       },
       [](E& e) { return e.Basic()->Edit_ExcludedDirs->text() == "a b,c"; }},
      {"ShowSizeIn KB (code 2)", [](E& e) { e.Basic()->RadioButton_SSKB->setChecked(true); },
       [](const I& i) { return i.ShowSizeIn == TSizeUnit::KB && static_cast<int>(i.ShowSizeIn) == 2; },
       [](I& i) { i.ShowSizeIn = TSizeUnit::Bytes; }, [](E& e) { return e.Basic()->RadioButton_SSBytes->isChecked(); }},
      {"ShowSizeIn GB (code 3)", [](E& e) { e.Basic()->RadioButton_SSGB->setChecked(true); },
       [](const I& i) { return static_cast<int>(i.ShowSizeIn) == 3; }, [](I& i) { i.ShowSizeIn = TSizeUnit::GB; },
       [](E& e) { return e.Basic()->RadioButton_SSGB->isChecked(); }},
      {"ShowSizeIn MB (code 0), unknown code shows MB", [](E& e) { e.Basic()->RadioButton_SSMB->setChecked(true); },
       [](const I& i) { return static_cast<int>(i.ShowSizeIn) == 0; },
       [](I& i) { i.ShowSizeIn = static_cast<TSizeUnit>(7); },
       [](E& e) { return e.Basic()->RadioButton_SSMB->isChecked(); }},
      {"RootNodeTitle", [](E& e) { e.Basic()->Edit_RootNodeTitle->setText("All of it"); },
       [](const I& i) { return i.RootNodeTitle == "All of it"; }, [](I& i) { i.RootNodeTitle = "Sum"; },
       [](E& e) { return e.Basic()->Edit_RootNodeTitle->text() == "Sum"; }},
      {"Attributes: Required Hidden, Exclude Archive",
       [](E& e) {
         // One letter is required and another excluded, so the check can see that each leaves the
         // include set and enters the right one of the other two.
         e.Selection()->AttrButton('H', TForm_Input_Selection::Required)->setChecked(true);
         e.Selection()->AttrButton('A', TForm_Input_Selection::Exclude)->setChecked(true);
       },
       [](const I& i) {
         // The include set loses bit 1 for H and bit 4 for A, and its mask has to be worked out
         // again from what remains. The exclude mask is tested for the value 32 alone, so other
         // values may be present in it.
         return i.MustHaveFileAttr == 2 && (i.ExcFileAttr & 32) && i.ExcFileType == (1u << 4) &&
                i.IncFileType == (kAllAttributeLetters & ~(1u << 1) & ~(1u << 4)) &&
                i.IncFileAttr == AttrMaskOf(i.IncFileType);
       },
       [](I& i) {
         // With the include set empty, letters other than C and R belong to no set. The masks are
         // left alone here, so the buttons have to be set from the type sets.
         i.IncFileType = 0;
         i.ExcFileType = 1u << 7;       // C
         i.MustHaveFileType = 1u << 0;  // R
       },
       [](E& e) {
         const auto* s = e.Selection();
         // checkedId() is -1 when no button of the group is checked.
         return s->AttrButton('C', TForm_Input_Selection::Exclude)->isChecked() &&
                s->AttrButton('R', TForm_Input_Selection::Required)->isChecked() &&
                s->AttrRows[0].Group->checkedId() == -1;  // Normal is in no set
       }},
      {"FileDateType Create (0)", [](E& e) { e.Selection()->RadioGroup_DateTypeSel->button(0)->setChecked(true); },
       [](const I& i) { return static_cast<int>(i.FileDateType) == 0; },
       [](I& i) { i.FileDateType = TDateKind::Accessed; },
       [](E& e) { return e.Selection()->RadioGroup_DateTypeSel->checkedId() == 2; }},
      {"FileDateType unknown shows Modify",
       [](E& e) { e.Selection()->RadioGroup_DateTypeSel->button(2)->setChecked(true); },
       [](const I& i) { return i.FileDateType == TDateKind::Accessed; },
       [](I& i) { i.FileDateType = static_cast<TDateKind>(9); },
       [](E& e) { return e.Selection()->RadioGroup_DateTypeSel->checkedId() == 1; }},
      {"FileAge read when compared",
       [](E& e) {
         // The age is collected only together with a comparison, so this case needs both controls.
         e.Selection()->ComboBox_FileAgeComp->setCurrentText(">=");
         e.Selection()->FnpNumericEdit_FileAge->setValue(12);
       },
       [](const I& i) { return i.FileAgeComp == TComparison::GreaterOrEqual && i.FileAge == 12; },
       [](I& i) {
         i.FileAgeComp = TComparison::Less;
         i.FileAge = 40;
       },
       [](E& e) {
         return e.Selection()->ComboBox_FileAgeComp->currentText() == "<" &&
                e.Selection()->FnpNumericEdit_FileAge->value() == 40;
       }},
      {"FileAge kept when None",
       [](E& e) {
         // With None the number in the control is ignored: 99 is entered, yet the field keeps its
         // initial 0. In the other direction, the unknown comparison code 12 has to show as None.
         e.Selection()->ComboBox_FileAgeComp->setCurrentText("None");
         e.Selection()->FnpNumericEdit_FileAge->setValue(99);
       },
       [](const I& i) { return i.FileAgeComp == TComparison::None && i.FileAge == 0; },
       [](I& i) { i.FileAgeComp = static_cast<TComparison>(12); },
       [](E& e) { return e.Selection()->ComboBox_FileAgeComp->currentText() == "None"; }},
      {"AgeCatSearch with Sum",
       [](E& e) {
         // The order matters: the wording of the items depends on this box. With Sum on they are
         // cumulative, such as "< 6 Months", so that text can be chosen only after the click.
         e.Selection()->CheckBox_FileAgeCatSum->click();  // rebuilds the items
         e.Selection()->ComboBox_FileAgeCat->setCurrentText("< 6 Months");
       },
       [](const I& i) { return i.AgeCatSearch == TAgeCategory::SixMonths && i.AgeCatSearchSum; },
       [](I& i) {
         // With Sum off the same list names separate bands, so Month reads "8 Days - 1 Month".
         i.AgeCatSearch = TAgeCategory::Month;
         i.AgeCatSearchSum = false;
       },
       [](E& e) {
         return e.Selection()->ComboBox_FileAgeCat->currentText() == "8 Days - 1 Month" &&
                !e.Selection()->CheckBox_FileAgeCatSum->isChecked();
       }},
      {"AgeCatSearch None leaves Sum",
       [](E& e) {
         // The box is checked here, but with no category chosen its state isn't collected and the
         // field stays false.
         e.Selection()->CheckBox_FileAgeCatSum->click();
         e.Selection()->ComboBox_FileAgeCat->setCurrentIndex(0);
       },
       [](const I& i) { return i.AgeCatSearch == TAgeCategory::None && !i.AgeCatSearchSum; },
       [](I& i) {
         // Showing the fields has to rebuild the list for the Sum state too; the cumulative text
         // at index 2 proves that it did.
         i.AgeCatSearch = TAgeCategory::OverFourYears;
         i.AgeCatSearchSum = true;
       },
       [](E& e) {
         return e.Selection()->ComboBox_FileAgeCat->currentText() == "> 4 Years" &&
                e.Selection()->ComboBox_FileAgeCat->itemText(2) == "< 1 Week";
       }},
      {"Date range, collected even when inactive",
       [](E& e) {
         // The dates reach the fields although the range box is left off, unlike the age, which is
         // dropped when its comparison is None. The seconds count as well, since the values are
         // compared exactly.
         e.Selection()->DateTimePicker_StartDate->setDateTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
         e.Selection()->DateTimePicker_EndDate->setDateTime(QDateTime(QDate(2021, 6, 7), QTime(8, 9, 10)));
       },
       [](const I& i) {
         return !i.FileDateComp && i.FileStartDate == At(2020, 1, 2, 3, 4, 5) &&
                i.FileEndDate == At(2021, 6, 7, 8, 9, 10);
       },
       [](I& i) {
         i.FileDateComp = true;
         // At() without a time means midnight, which the control has to show as 00:00.
         i.FileStartDate = At(2019, 5, 6);
       },
       [](E& e) {
         return e.Selection()->CheckBox_FileDateRangeActive->isChecked() &&
                e.Selection()->DateTimePicker_StartDate->dateTime() == QDateTime(QDate(2019, 5, 6), QTime(0, 0));
       }},
      {"FileDateComp", [](E& e) { e.Selection()->CheckBox_FileDateRangeActive->setChecked(true); },
       [](const I& i) { return i.FileDateComp; }, [](I& i) { i.FileDateComp = false; },
       [](E& e) { return !e.Selection()->CheckBox_FileDateRangeActive->isChecked(); }},
      {"FileSize beyond 32 bits, whole bytes",
       [](E& e) {
         e.Selection()->ComboBox_FileSizeComp->setCurrentText(">");
         // Five thousand million is above 4294967295, the largest unsigned 32-bit number, so a
         // narrowing anywhere on the way would show. The fraction .4 has to be gone from the
         // field.
         e.Selection()->FnpNumericEdit_FileSize->setValue(5000000000.4);
       },
       [](const I& i) { return i.FileSizeComp == TComparison::Greater && i.FileSize == 5000000000; },
       [](I& i) {
         i.FileSizeComp = TComparison::LessOrEqual;
         // Also beyond 32 bits, and small enough for a double to hold exactly, so the comparison
         // with the control's value can be an exact one.
         i.FileSize = 7000000000;
       },
       [](E& e) {
         return e.Selection()->ComboBox_FileSizeComp->currentText() == "<=" &&
                e.Selection()->FnpNumericEdit_FileSize->value() == 7000000000.0;
       }},
      {"FileNameSize",
       [](E& e) {
         e.Selection()->ComboBox_FileNameSizeComp->setCurrentText("=");
         e.Selection()->FnpNumericEdit_FileNameSize->setValue(8);
       },
       [](const I& i) { return i.FileNameSizeComp == TComparison::Equal && i.FileNameSize == 8; },
       [](I& i) {
         i.FileNameSizeComp = TComparison::Greater;
         i.FileNameSize = 30;
       },
       [](E& e) {
         return e.Selection()->ComboBox_FileNameSizeComp->currentText() == ">" &&
                e.Selection()->FnpNumericEdit_FileNameSize->value() == 30;
       }},
      {"Owner on with its text", [](E& e) { e.Selection()->Edit_FileOwner->setText("root"); },
       [](const I& i) { return i.FileOwnerComp && i.FileOwner == "root"; },
       [](I& i) {
         // The owner filter has no box of its own; the text is the switch. An owner kept in the
         // field while the comparison is off is therefore not shown, because a later collect would
         // turn the filter on from it.
         i.FileOwnerComp = false;
         i.FileOwner = "hidden";
       },
       [](E& e) { return e.Selection()->Edit_FileOwner->text().isEmpty(); }},
      {"Owner of blanks stays off", [](E& e) { e.Selection()->Edit_FileOwner->setText("   "); },
       [](const I& i) { return !i.FileOwnerComp && i.FileOwner.empty(); },
       [](I& i) {
         // Only with the comparison on does the stored owner appear in the edit. In the other
         // direction, a text of blanks counts as no owner and leaves the comparison off.
         i.FileOwnerComp = true;
         i.FileOwner = "daemon";
       },
       [](E& e) { return e.Selection()->Edit_FileOwner->text() == "daemon"; }},
      {"Highlight rule as item texts",
       [](E& e) {
         // The rule is stored as the texts of the chosen items and not as their positions, so a
         // changed wording in the lists would no longer match specs saved earlier.
         e.TreeOptions()->ComboBox_TreeHighlightList->setCurrentText("Wasted Space");
         e.TreeOptions()->ComboBox_TreeHighlightCompare->setCurrentText(">=");
         e.TreeOptions()->FnpNumericEdit_TreeHighlightValue->setValue(500);
       },
       [](const I& i) {
         return i.TreeHighlightList == "Wasted Space" && i.TreeHighlightCompare == ">=" && i.TreeHighlightValue == 500;
       },
       [](I& i) {
         i.TreeHighlightList = "Directory Count";
         i.TreeHighlightCompare = "<";
         // The value may be negative, so the control's range has to reach below zero.
         i.TreeHighlightValue = -3;
       },
       [](E& e) {
         return e.TreeOptions()->ComboBox_TreeHighlightList->currentText() == "Directory Count" &&
                e.TreeOptions()->ComboBox_TreeHighlightCompare->currentText() == "<" &&
                e.TreeOptions()->FnpNumericEdit_TreeHighlightValue->value() == -3;
       }},
      {"Tree switches",
       [](E& e) {
         e.TreeOptions()->CheckBox_ShowGrid->setChecked(false);
         e.TreeOptions()->CheckBox_ShowAccumulated->setChecked(false);
         e.TreeOptions()->CheckBox_ShowFullDirName->setChecked(true);
         e.TreeOptions()->CheckBox_ShowOwnerinTree->setChecked(false);
       },
       [](const I& i) { return !i.TreeShowGrid && !i.ShowAccumulated && i.ShowFullDirName && !i.TreeView_GetDirOwner; },
       [](I& i) {
         // Only two of the switches are changed. ShowAccumulated keeps its default of true, and
         // its box is checked below to show that the others don't affect it.
         i.TreeShowGrid = false;
         i.TreeView_GetDirOwner = false;
       },
       [](E& e) {
         return !e.TreeOptions()->CheckBox_ShowGrid->isChecked() &&
                !e.TreeOptions()->CheckBox_ShowOwnerinTree->isChecked() &&
                e.TreeOptions()->CheckBox_ShowAccumulated->isChecked();
       }},
      {"Activity by date range with its dates",
       [](E& e) {
         e.TreeOptions()->CheckBox_ActivityByDateRange->click();  // clears "# of Days"
         // The day, the seconds and a time just before midnight all have to survive the way into
         // the field; 29 February exists in 2024, a leap year.
         e.TreeOptions()->RzDateTimeEdit_ActivityStartDate->setDateTime(QDateTime(QDate(2024, 2, 29), QTime(1, 2, 3)));
         e.TreeOptions()->RzDateTimeEdit_ActivityEndDate->setDateTime(QDateTime(QDate(2024, 3, 31), QTime(23, 59, 58)));
       },
       [](const I& i) {
         return !i.ActivityUseNumofDays && i.ActivityStartDate == At(2024, 2, 29, 1, 2, 3) &&
                i.ActivityEndDate == At(2024, 3, 31, 23, 59, 58);
       },
       [](I& i) {
         // One field drives two boxes: true checks the box for the number of days and clears the
         // one for the date range, and collecting turns the pair back into that single field.
         i.ActivityUseNumofDays = true;
         i.ActivityNumofDays = 45;
         i.ActivityEndDate = At(2023, 12, 24, 18, 0, 0);
       },
       [](E& e) {
         return e.TreeOptions()->CheckBox_ActivityByNumofDays->isChecked() &&
                !e.TreeOptions()->CheckBox_ActivityByDateRange->isChecked() &&
                e.TreeOptions()->RzNumericEdit_DaysofActivity->value() == 45 &&
                e.TreeOptions()->RzDateTimeEdit_ActivityEndDate->dateTime() ==
                    QDateTime(QDate(2023, 12, 24), QTime(18, 0));
       }},
      {"Graph options",
       [](E& e) {
         // The pie controls have the same names on the graph and analysis forms but feed separate
         // fields, so each form needs a case of its own.
         auto* g = e.GraphOptions();
         g->Pie.MaxElements->setValue(7);
         g->Pie.ExplodeLargest->setChecked(false);
         g->CheckBox_IncCurrDir->setChecked(false);
         g->Pie.OtherStyle->setCurrentText("%");
         g->Pie.OtherValue->setValue(5);
         g->Pie.OtherText->setText("Rest");
         g->Pie.Use3D->setChecked(false);
         g->Pie.ShowLegend->setChecked(false);
       },
       [](const I& i) {
         return i.GraphMaxElements == 7 && !i.GraphExplodeLargestPie && !i.GraphIncCurrDir &&
                i.GraphOtherSliceType == TSliceRule::Percentage && i.GraphOtherSliceValue == 5 &&
                i.GraphOtherSliceText == "Rest" && !i.GraphView3D && !i.GraphShowLegend;
       },
       [](I& i) {
         // A spin box moves a value outside its range to the nearest limit, so after showing 5000
         // the control holds 999.
         i.GraphMaxElements = 5000;  // beyond the spin's 999
         // The slice rule appears as a sign in the list: "#" for Number and "%" for Percentage.
         i.GraphOtherSliceType = TSliceRule::Number;
         i.GraphOtherSliceText = "Misc";
       },
       [](E& e) {
         auto* g = e.GraphOptions();
         return g->Pie.MaxElements->value() == 999 && g->Pie.OtherStyle->currentText() == "#" &&
                g->Pie.OtherText->text() == "Misc" && g->Pie.Use3D->isChecked();
       }},
      {"Graph slice None", [](E& e) { e.GraphOptions()->Pie.OtherStyle->setCurrentText("None"); },
       [](const I& i) { return i.GraphOtherSliceType == TSliceRule::None; },
       [](I& i) { i.GraphOtherSliceType = TSliceRule::Percentage; },
       [](E& e) { return e.GraphOptions()->Pie.OtherStyle->currentText() == "%"; }},
      {"Analysis options",
       [](E& e) {
         // Repeats the graph case with other numbers on the analysis fields. A form wired to the
         // other form's fields would leave these at their defaults.
         auto* a = e.AnalysisOptions();
         a->Pie.MaxElements->setValue(12);
         a->Pie.ExplodeLargest->setChecked(false);
         a->Pie.OtherStyle->setCurrentText("#");
         a->Pie.OtherValue->setValue(3);
         a->Pie.OtherText->setText("Others");
         a->Pie.Use3D->setChecked(false);
         a->Pie.ShowLegend->setChecked(false);
         a->RzSpinEdit_Top10Elements->setValue(25);
       },
       [](const I& i) {
         return i.AnalysisPieGraphMaxElem == 12 && !i.AnalysisGraphExplodeLargestPie &&
                i.AnalysisPieGraphOtherSliceType == TSliceRule::Number && i.AnalysisPieGraphOtherSliceValue == 3 &&
                i.AnalysisPieGraphOtherSliceText == "Others" && !i.AnalysisGraphView3D && !i.AnalysisGraphShowLegend &&
                i.Top10Elements == 25;
       },
       [](I& i) {
         // The limit at the other end: -4 is shown as 0.
         i.AnalysisPieGraphMaxElem = -4;  // below the spin's 0
         i.AnalysisPieGraphOtherSliceType = TSliceRule::Percentage;
         i.Top10Elements = 50;
       },
       [](E& e) {
         auto* a = e.AnalysisOptions();
         return a->Pie.MaxElements->value() == 0 && a->Pie.OtherStyle->currentText() == "%" &&
                a->RzSpinEdit_Top10Elements->value() == 50;
       }},
  };
  // The eight statistics boxes.
  const std::pair<const char*, bool I::*> stats[] = {
      {"DoUpdateFileTypeStats", &I::DoUpdateFileTypeStats},
      {"DoUpdateFileExtentStats", &I::DoUpdateFileExtentStats},
      {"DoUpdateFileOwnerStats", &I::DoUpdateFileOwnerStats},
      {"DoUpdateTop10SizeStats", &I::DoUpdateTop10SizeStats},
      {"DoUpdateTop10OldDateStats", &I::DoUpdateTop10OldDateStats},
      {"DoUpdateFileAccessStats", &I::DoUpdateFileAccessStats},
      {"DoUpdateFileNameSizeStats", &I::DoUpdateFileNameSizeStats},
      {"DoUpdateActivityStats", &I::DoUpdateActivityStats},
  };
  for (const auto& [name, field] : stats) {
    // The expected values come from a newly made TInputObject and not from constants. The box is
    // set to the opposite of the default, so the case tests a real change even if that default is
    // altered later.
    cases.push_back({name, [field](E& e) { e.Basic()->StatsBox(field)->setChecked(!(TInputObject().*field)); },
                     [field](const I& i) { return i.*field != TInputObject().*field; },
                     [field](I& i) { i.*field = !(i.*field); },
                     [field](E& e) { return e.Basic()->StatsBox(field)->isChecked() != TInputObject().*field; }});
  }
  // The eight colour shapes.
  const std::pair<const char*, TColor I::*> colours[] = {
      {"ColorDirName", &I::ColorDirName},
      {"ColorDirFiles", &I::ColorDirFiles},
      {"ColorDirSize", &I::ColorDirSize},
      {"ColorDirDirectories", &I::ColorDirDirectories},
      {"ColorDirActSize", &I::ColorDirActSize},
      {"ColorDirWastedSpace", &I::ColorDirWastedSpace},
      {"ColorDirPercentofParent", &I::ColorDirPercentofParent},
      {"ColorDirOwner", &I::ColorDirOwner},
  };
  // Each colour has its own shape, found through the pointer to its field, so a shape tied to the
  // wrong field fails the case named after the right one.
  for (const auto& [name, field] : colours) {
    cases.push_back({name,
                     [field](E& e) {
                       // Red in the low byte: the dialog's red 0x12 comes back as 0x563412.
                       e.Dialogs().ChooseColor = [](QWidget*, const QColor&) { return QColor(0x12, 0x34, 0x56); };
                       // The callback has to be in place before this click, because the shape asks
                       // for its colour during it; the fixture's own answer is no colour at all.
                       e.TreeOptions()->Shape(field)->click();
                     },
                     [field](const I& i) { return i.*field == 0x563412u; }, [field](I& i) { i.*field = 0x0000FFu; },
                     [field](E& e) {
                       auto* t = e.TreeOptions();
                       // The field's low byte is red while a style sheet writes red first, so the
                       // same colour is 0x0000FF in one and #ff0000 in the other.
                       return t->ShapeColor(t->Shape(field)) == 0x0000FFu &&
                              t->Shape(field)->styleSheet().contains(QStringLiteral("#ff0000"));
                     }});
  }
  return cases;
}

}  // namespace

// The slots share no members and each makes its own fixtures, so they can run alone or in any
// order.
class TInputEditorsTest : public QObject {
  Q_OBJECT

 private slots:
  void EveryFieldRoundTrips();
  void CollectAfterShowKeepsTheSpecification();
  void ImmediateWritesAndTheirSignals();
  void OwnerOptionsOffTheOwnerPlatform();
  void UpOneDirectoryStopsAtTheRoot();
  void DirectoryListDialogs();
  void ExcludedDirsComeBackWithoutQuotes();
  void EditorsAreReadOnlyWhileSizing();
};

// The first failing check leaves the function, so later cases don't run; the case's name in the
// message tells which one stopped it.
void TInputEditorsTest::EveryFieldRoundTrips() {
  for (const TFieldCase& c : FieldCases()) {
    {
      TEditorFixture f;
      // The controls are filled from the fields first, because collecting reads the other controls
      // too and not just the one the case changes.
      f.Editors->ShowInputSpec();
      c.SetControl(*f.Editors);
      f.Editors->CollectInputSpec();
      QVERIFY2(c.FieldIsSet(f.Input), c.Name);
    }
    {
      TEditorFixture f;
      // Here the field has to be set before the editors are shown, as showing is what carries it
      // to the control.
      c.SetField(f.Input);
      f.Editors->ShowInputSpec();
      QVERIFY2(c.ControlIsSet(*f.Editors), c.Name);
    }
  }
}

// Showing and collecting with no edit in between must leave the saved text unchanged. The fields
// set here take a different form in their controls: item texts, a joined list, a number beyond 32
// bits, a date with seconds.
void TInputEditorsTest::CollectAfterShowKeepsTheSpecification() {
  TEditorFixture f;
  f.Input.AgeCatSearch = TAgeCategory::Month;
  f.Input.AgeCatSearchSum = false;
  f.Input.ShowSizeIn = TSizeUnit::GB;
  f.Input.ActivityEndDate = At(2022, 8, 9, 10, 11, 12);
  f.Input.FileSize = 123456789012;
  f.Input.ExcludeDirs = {"tmp", "x y"};
  f.Input.AnalysisPieGraphMaxElem = 33;
  f.Input.TreeHighlightList = "Actual Size";
  f.Input.TreeHighlightCompare = "<=";
  f.Input.IncFileAttr = AttrMaskOf(f.Input.IncFileType);  // the editor keeps each mask equal to its set
  // Taken before the editors write to Input. SavedText() writes the same file each time, so the
  // two states are compared as strings and not as files.
  const std::string saved = f.SavedText();
  f.Editors->ShowInputSpec();
  f.Editors->CollectInputSpec();
  QCOMPARE(f.SavedText(), saved);
}

// CollectInputSpec() is never called here: each field checked below has to be written by the click
// itself.
void TInputEditorsTest::ImmediateWritesAndTheirSignals() {
  TEditorFixture f;
  f.Editors->ShowInputSpec();
  // The spies start after the editors are shown, so signals sent while the controls are filled
  // aren't counted.
  QSignalSpy grid(f.Editors, &TInputEditors::TreeGridSwitched);
  QSignalSpy repaint(f.Editors, &TInputEditors::TreeRepaintWanted);
  QSignalSpy owner(f.Editors, &TInputEditors::OwnerColumnWanted);

  f.Editors->Basic()->StatsBox(&TInputObject::DoUpdateFileExtentStats)->click();
  QVERIFY(f.Input.DoUpdateFileExtentStats);
  f.Editors->Basic()->StatsBox(&TInputObject::DoUpdateFileOwnerStats)->click();
  QVERIFY(f.Input.DoUpdateFileOwnerStats);
  // Two boxes have been clicked by now and the count is one, so the extent box doesn't ask for the
  // owner column.
  QCOMPARE(owner.count(), 1);
  f.Editors->Basic()->StatsBox(&TInputObject::DoUpdateFileAccessStats)->click();
  QVERIFY(f.Input.DoUpdateFileAccessStats);
  // A second click has to write the field back to false, so switching off is immediate too.
  f.Editors->Basic()->StatsBox(&TInputObject::DoUpdateFileAccessStats)->click();
  QVERIFY(!f.Input.DoUpdateFileAccessStats);

  f.Editors->TreeOptions()->CheckBox_ShowGrid->click();
  QVERIFY(!f.Input.TreeShowGrid);
  QCOMPARE(grid.count(), 1);
  // The signal carries the new state of the grid: the first argument of the first emission, false
  // after switching it off.
  QCOMPARE(grid.front().front().toBool(), false);
  f.Editors->TreeOptions()->CheckBox_ShowFullDirName->click();
  QVERIFY(f.Input.ShowFullDirName);
  f.Editors->TreeOptions()->CheckBox_ShowAccumulated->click();
  QVERIFY(!f.Input.ShowAccumulated);

  // A cancelled colour dialog changes nothing but still repaints; it starts from the field's colour.
  QColor offered;
  f.Editors->Dialogs().ChooseColor = [&](QWidget*, const QColor& current) -> std::optional<QColor> {
    offered = current;
    return std::nullopt;
  };
  // The field is changed without showing it again, so the colour offered has to be read from the
  // field at the click and not from what the shape displays.
  f.Input.ColorDirSize = 0x00FF00;
  f.Editors->TreeOptions()->Shape(&TInputObject::ColorDirSize)->click();
  // Green is the middle byte, so 0x00FF00 reads the same in either byte order; the order itself is
  // tested by the colour cases of the table.
  QCOMPARE(offered, QColor(0, 0xFF, 0));
  QCOMPARE(f.Input.ColorDirSize, TColor{0x00FF00});
  // The count covers the whole test, so the switches clicked earlier asked for no repaint.
  QCOMPARE(repaint.count(), 1);
  QVERIFY(f.Prompts.Entries().empty());
}

// With this flag off, the two boxes that need file owners or access dates refuse the click: a
// message is shown and both the box and the field end up off.
void TInputEditorsTest::OwnerOptionsOffTheOwnerPlatform() {
  TEditorFixture f;
  f.Config->IsWinNT = false;
  f.Editors->ShowInputSpec();
  const std::string message = "This option only available when running under Windows NT/2000/XP.";
  for (bool TInputObject::*field : {&TInputObject::DoUpdateFileOwnerStats, &TInputObject::DoUpdateFileAccessStats}) {
    // Cleared for each box, so that the check below sees the messages of one click only.
    f.Prompts.Clear();
    QCheckBox* box = f.Editors->Basic()->StatsBox(field);
    box->click();
    QVERIFY(!box->isChecked());
    QVERIFY(!(f.Input.*field));
    // Exactly one message is expected. Clearing the box again inside the handler must not raise a
    // second one.
    QVERIFY(f.Prompts.Messages() == std::vector<std::string>{message});
  }
}

// A trailing slash isn't a level of its own: "/home/user/" goes up to "/home". The root, an empty
// text and a name without a slash come back unchanged, so pressing the button again and again ends
// at a fixed point.
void TInputEditorsTest::UpOneDirectoryStopsAtTheRoot() {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/user/docs", "/home/user"},
      {"/home/user/", "/home"},
      {"/home", "/"},
      {"/", "/"},
      {"", ""},
      {"relative", "relative"},
      {"a/b", "a"},
  };
  for (const auto& [from, to] : cases) QCOMPARE(UpOneDirectory(from), std::string(to));
  TEditorFixture f;
  f.Editors->Basic()->SetDirectory("/usr/share");
  // The same step through the button, which reads the directory from the edit and writes the
  // result back to it.
  f.Editors->Basic()->SpeedButton_UpOneDirectory->click();
  QCOMPARE(f.Editors->Basic()->Directory(), QStringLiteral("/usr"));
}

// The steps build on one another: the callbacks and the caption variable set in one part are used
// again further down.
void TInputEditorsTest::DirectoryListDialogs() {
  TEditorFixture f;
  // Multiple directories: the entries of the edit, the list's rules, "|" refused.
  f.Editors->Basic()->SetDirectory("/srv/a|/srv/b");
  // Captured by reference, so the same callback can accept in the first run and cancel in the
  // second.
  bool cancel = false;
  f.Editors->Dialogs().RunModal = [&](QDialog* d) {
    auto& dialog = *static_cast<TDirectoryListDialog*>(d);
    // QVERIFY can't be used in a callback that returns a value. A mismatch returns false instead,
    // which cancels the dialog, and the comparison after the click then fails.
    if (dialog.windowTitle() != "Select Directories to be Included in Sizing") return false;
    if (dialog.Entries() != QStringList{"/srv/a", "/srv/b"}) return false;
    dialog.Edit_Directory->setText("   ");
    // Blank text is dropped without a message; the later count of two depends on that.
    dialog.Add();  // blank: ignored
    dialog.Edit_Directory->setText("/srv/a");
    dialog.Add();  // already listed
    dialog.Edit_Directory->setText("/srv/x|y");
    dialog.Add();      // would split the saved list
    // This has to come before a row is selected. It also adds no message, although the edit still
    // holds the refused text.
    dialog.Replace();  // nothing selected: nothing replaced
    dialog.Edit_Directory->setText("/srv/c ");
    dialog.Add();  // appended untrimmed
    // At this point the list is /srv/a, /srv/b and "/srv/c ". Row 0 becomes /srv/z and row 1 is
    // deleted, which leaves /srv/z and "/srv/c ", joined by "|" in the edit.
    dialog.ListBox_Directories->setCurrentRow(0);
    dialog.Edit_Directory->setText("/srv/z");
    dialog.Replace();
    dialog.ListBox_Directories->setCurrentRow(1);
    dialog.Delete();
    return !cancel;
  };
  f.Editors->Basic()->SpeedButton_MultipleDirs->click();
  QCOMPARE(f.Editors->Basic()->Directory(), QStringLiteral("/srv/z|/srv/c "));
  // One message is for the directory already listed and one for the "|"; the blank text and the
  // replacement without a selection gave none.
  QCOMPARE(f.Prompts.Messages().size(), size_t{2});
  QCOMPARE(f.Prompts.Messages()[0], std::string("Directory is already in the list"));
  QVERIFY(f.Prompts.Messages()[1].find("\"|\"") != std::string::npos);

  // The same edits are made once more but the dialog reports a cancel, so the changes to its list
  // must not reach the edit.
  cancel = true;
  // Put back first, because the callback gives up early unless the dialog opens with these two
  // entries.
  f.Editors->Basic()->SetDirectory("/srv/a|/srv/b");
  f.Editors->Basic()->SpeedButton_MultipleDirs->click();
  QCOMPARE(f.Editors->Basic()->Directory(), QStringLiteral("/srv/a|/srv/b"));

  // Excluded directories refuse ",", and clicking an entry copies it into the edit; browse fills it.
  f.Prompts.Clear();
  // The dialog is never shown here; its methods are called directly. The comma is refused because
  // it separates the entries in this field, as "|" does in the other.
  TDirectoryListDialog exclude(TDirectoryListKind::ExcludeDirs, {"tmp"}, f.Prompts, f.Editors->Dialogs());
  QCOMPARE(exclude.windowTitle(), QStringLiteral("Select Directories to be Excluded"));
  exclude.Edit_Directory->setText("a,b");
  exclude.Add();
  QCOMPARE(exclude.Entries(), QStringList{"tmp"});
  // The messages were cleared above, so index 0 is the refusal of "a,b"; at() would throw if there
  // were none.
  QVERIFY(f.Prompts.Messages().at(0).find("\",\"") != std::string::npos);
  QString caption;
  // Installed after the dialog was built, yet Browse() has to reach it, so the dialog must look up
  // the editors' callbacks when it needs them and not copy them beforehand.
  f.Editors->Dialogs().ChooseFolder = [&](QWidget*, const QString& c, const QString&) {
    caption = c;
    return QStringLiteral("/var/cache");
  };
  exclude.Browse();
  QCOMPARE(caption, QStringLiteral("Select Directory to be Excluded from the sizing"));
  QCOMPARE(exclude.Edit_Directory->text(), QStringLiteral("/var/cache"));
  // The browsed folder was never added, so item 0 is still "tmp", and clicking it replaces the
  // text in the edit.
  emit exclude.ListBox_Directories->itemClicked(exclude.ListBox_Directories->item(0));
  QCOMPARE(exclude.Edit_Directory->text(), QStringLiteral("tmp"));

  // The directory button's folder dialog.
  f.Editors->Basic()->SpeedButton_Directory->click();
  QCOMPARE(caption, QStringLiteral("Select Directory to be Sized/Analyzed"));
  QCOMPARE(f.Editors->Basic()->Directory(), QStringLiteral("/var/cache"));
}

// The dialog keeps an entry as it was typed, quotes included. They are dropped when the list goes
// back to the edit, so the stored name is the one without them.
void TInputEditorsTest::ExcludedDirsComeBackWithoutQuotes() {
  TEditorFixture f;
  f.Editors->Basic()->Edit_ExcludedDirs->setText("old files,tmp");
  f.Editors->Dialogs().RunModal = [](QDialog* d) {
    auto& dialog = *static_cast<TDirectoryListDialog*>(d);
    dialog.Edit_Directory->setText("my \"cache\" dir");
    dialog.Add();
    // Returning the comparison cancels the dialog if the list is wrong. The edit would then still
    // read "old files,tmp" and the next check would fail.
    return dialog.Entries() == QStringList{"old files", "tmp", "my \"cache\" dir"};
  };
  f.Editors->Basic()->SpeedButton_ExcludedDirs->click();
  QCOMPARE(f.Editors->Basic()->Edit_ExcludedDirs->text(), QStringLiteral("old files,tmp,my cache dir"));
  // Collecting splits the edit's text at the commas, so the three names come back as separate
  // entries with their blanks kept.
  f.Editors->CollectInputSpec();
  QVERIFY(f.Input.ExcludeDirs == (std::vector<std::string>{"old files", "tmp", "my cache dir"}));
}

// Samples an edit or a button from three of the editors; the check doesn't depend on whether
// single controls or whole forms are disabled.
void TInputEditorsTest::EditorsAreReadOnlyWhileSizing() {
  TEditorFixture f;
  f.Editors->SetSizingInProgress(true);
  QVERIFY(!f.Editors->Basic()->SpeedButton_Directory->isEnabled());
  QVERIFY(!f.Editors->Basic()->Edit_DirectoryName->isEnabled());
  QVERIFY(!f.Editors->Selection()->Edit_FileOwner->isEnabled());
  QVERIFY(!f.Editors->AnalysisOptions()->BitBtn_ConfigureDateCats->isEnabled());
  // Ending the Sizing has to give the controls back, or the specification could be edited only
  // once per session.
  f.Editors->SetSizingInProgress(false);
  QVERIFY(f.Editors->Basic()->Edit_DirectoryName->isEnabled());
}

// As with the end-to-end test, the caller has to create the QApplication, and the number of failed
// checks is the result.
int RunInputEditorsTest(int argc, char** argv) {
  TInputEditorsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "InputEditorsTest.moc"
