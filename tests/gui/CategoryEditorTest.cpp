// The category editors: one dialog design over the three band lists of the input specs.
#include <QAction>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "shell/ui/input/CategoryCopyText.h"
#include "shell/ui/input/CategoryEditorDialog.h"
#include "shell/ui/input/InputAnalysisOptionsForm.h"
#include "tests/gui/InputEditorFixture.h"

using namespace orvalis;

namespace {

// Only fills the three edits; no row changes until Add or Update is clicked. QDoubleSpinBox clamps
// and rounds what setValue gets, so the values passed here must fit the boxes' range and decimals
// to come back unchanged.
void SetEdits(TCategoryEditorDialog& d, const QString& name, double minimum, double maximum) {
  d.RzEdit_Desc->setText(name);
  d.RzNumericEdit_MinSize->setValue(minimum);
  d.RzNumericEdit_MaxSize->setValue(maximum);
}

// Keeps row order, so comparing two results checks order as well as content. Bounds are not part
// of the comparison.
std::vector<std::string> Names(const std::vector<TCustSizeInputInfo>& bands) {
  std::vector<std::string> names;
  for (const auto& b : bands) names.push_back(b.Name);
  return names;
}

std::vector<std::string> Names(const TCustBandList& list) { return Names(list.Items()); }

}  // namespace

// Qt Test runs the private slots one after another in declaration order. Every slot builds its own
// TEditorFixture, so edits to the band lists don't carry over. The copy buffers are reached
// through a static function, one per kind, and outlive a dialog, so a test that needs buffer text
// has to copy or write it after opening its dialog.
class TCategoryEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void CaptionsAndRowsOfTheThreeLists();
  void AddUpdateDeleteAndTheirRefusals();
  void CopyDeletePasteRestores();
  void PasteRefusesMalformedBuffers();
  void AcceptWritesTheListCancelLeavesIt();
  void ConfigureButtonsOpenTheirList();
};

void TCategoryEditorTest::CaptionsAndRowsOfTheThreeLists() {
  TEditorFixture f;
  struct TCase {
    TCategoryKind Kind;
    // A reference, so the table compares each dialog with the fixture's live list rather than a
    // copy.
    TCustBandList& List;
    const char* Caption;
    const char* Hint;
  };
  const TCase cases[] = {
      {TCategoryKind::Size, f.Input.CustomSizeInputInfo, "Configure Analysis Size Catagories",
       "List of File Size Catagories"},
      {TCategoryKind::NameSize, f.Input.CustomNameSizeInputInfo, "Configure Analysis Name Size Catagories",
       "List of Name Size Catagories"},
      {TCategoryKind::Date, f.Input.CustomDateInputInfo, "Configure Analysis Date Catagories",
       "List of currently configured Date catagories"},
  };
  for (const TCase& c : cases) {
    TCategoryEditorDialog d(c.Kind, c.List, f.Prompts);
    QCOMPARE(d.windowTitle(), QString::fromLatin1(c.Caption));
    QCOMPARE(d.dxTreeList_SizeCatagories->toolTip(), QString::fromLatin1(c.Hint));
    QCOMPARE(d.dxTreeList_SizeCatagories->topLevelItemCount(), static_cast<int>(c.List.Count()));
    QVERIFY(Names(d.Rows()) == Names(c.List));
    QCOMPARE(d.dxTreeList_SizeCatagories->headerItem()->text(1), QStringLiteral("Min Size"));
  }
  // Cells show the numbers with thousands separators and no decimals.
  TCategoryEditorDialog d(TCategoryKind::Size, f.Input.CustomSizeInputInfo, f.Prompts);
  // topLevelItem returns null past the end, so this needs at least 14 rows in the fixture's size
  // list.
  QTreeWidgetItem* last = d.dxTreeList_SizeCatagories->topLevelItem(13);
  QCOMPARE(last->text(0), QStringLiteral("32MB+"));
  // The integer literal makes QLocale produce grouped digits without decimals, in the default
  // locale's style. Trimming ignores any padding in the cell.
  QCOMPARE(last->text(2).trimmed(), QLocale().toString(99999999999999LL));
  // Selecting a row fills the edits.
  d.SelectRow(1);
  QCOMPARE(d.RzEdit_Desc->text(), QStringLiteral("1KB-16KB"));
  // The KB in these names is decimal: 1KB-16KB runs from 1001, one past the band before it, to
  // 16000.
  QCOMPARE(d.RzNumericEdit_MinSize->value(), 1001.0);
  QCOMPARE(d.RzNumericEdit_MaxSize->value(), 16000.0);
}

void TCategoryEditorTest::AddUpdateDeleteAndTheirRefusals() {
  TEditorFixture f;
  TCategoryEditorDialog d(TCategoryKind::NameSize, f.Input.CustomNameSizeInputInfo, f.Prompts);
  const auto before = Names(d.Rows());

  SetEdits(d, "81+", 81, 500);
  d.BitBtn_Add->click();
  QCOMPARE(d.Rows().size(), before.size() + 1);
  QCOMPARE(d.Rows().back().Name, std::string("81+"));
  QCOMPARE(d.Rows().back().MaxSize, 500.0);
  QVERIFY(f.Prompts.Entries().empty());

  // A twin name, in any case, and a minimum above the maximum are refused with a message.
  SetEdits(d, "1 CHAR", 0, 2);
  d.BitBtn_Add->click();
  SetEdits(d, "odd", 10, 5);
  d.BitBtn_Add->click();
  QCOMPARE(d.Rows().size(), before.size() + 1);
  QCOMPARE(f.Prompts.Messages().size(), size_t{2});
  // The message quotes the name as the existing row spells it, "1 Char", not the typed "1 CHAR".
  QCOMPARE(f.Prompts.Messages()[0], std::string("A category named \"1 Char\" is already in the list."));
  QCOMPARE(f.Prompts.Messages()[1], std::string("The minimum of a category cannot be greater than its maximum."));

  // Update without a selected row does nothing.
  f.Prompts.Clear();
  // Update works on the selected row, so any selection left from the earlier steps has to go
  // first.
  d.dxTreeList_SizeCatagories->clearSelection();
  SetEdits(d, "changed", 1, 2);
  d.BitBtn_Update->click();
  QVERIFY(Names(d.Rows()).back() == "81+");
  QVERIFY(f.Prompts.Entries().empty());

  // Update of the selected row: its own name may stay, another row's may not.
  d.SelectRow(0);
  // Differs from the row's own name "1 Char" only in case, so the duplicate check has to skip the
  // row being updated. "41+" below belongs to another row and is refused with the single message
  // counted.
  SetEdits(d, "1 char", 0, 1);
  d.BitBtn_Update->click();
  QCOMPARE(d.Rows()[0].Name, std::string("1 char"));
  SetEdits(d, "41+", 0, 1);
  d.BitBtn_Update->click();
  QCOMPARE(d.Rows()[0].Name, std::string("1 char"));
  QCOMPARE(f.Prompts.Messages().size(), size_t{1});
  // Equal bounds are accepted; only a minimum above the maximum is refused. Row 0 was not selected
  // again, so the selection has to survive both the successful and the refused update.
  SetEdits(d, "single", 1, 1);
  d.BitBtn_Update->click();
  QCOMPARE(d.Rows()[0].Name, std::string("single"));
  QCOMPARE(d.dxTreeList_SizeCatagories->topLevelItem(0)->text(0), QStringLiteral("single"));

  d.SelectRow(0);
  d.BitBtn_Delete->click();
  QCOMPARE(d.Rows().front().Name, std::string("2-11 Char"));
  QCOMPARE(d.dxTreeList_SizeCatagories->topLevelItemCount(), static_cast<int>(d.Rows().size()));
}

void TCategoryEditorTest::CopyDeletePasteRestores() {
  TEditorFixture f;
  {
    TCategoryEditorDialog d(TCategoryKind::Date, f.Input.CustomDateInputInfo, f.Prompts);
    QVERIFY(!d.MenuItem_Paste->isEnabled());
    const auto atCopy = d.Rows();
    d.MenuItem_Copy->trigger();
    QVERIFY(d.MenuItem_Paste->isEnabled());
    const std::string buffer = TCategoryEditorDialog::CopyBuffer(TCategoryKind::Date);
    // rfind from position 0 is a starts-with test. A row is written as name, minimum and maximum,
    // each closed by "||", then ";". Numbers are right-aligned to 20 characters, hence 19 spaces
    // before a single digit.
    QVERIFY(buffer.rfind(std::string("1 Day||") + std::string(19, ' ') + "0||" + std::string(19, ' ') + "1||;", 0) ==
            0);
    // The higher index goes first, so removing it does not shift row 0.
    d.SelectRow(2);
    d.BitBtn_Delete->click();
    d.SelectRow(0);
    d.BitBtn_Delete->click();
    QCOMPARE(d.Rows().size(), atCopy.size() - 2);
    d.MenuItem_Paste->trigger();
    // Equal names in equal order show that Paste replaces the rows; appending would have left the
    // surviving ones in twice.
    QVERIFY(Names(d.Rows()) == Names(atCopy));
    QCOMPARE(d.Rows()[9].MaxSize, 99999999999.0);
    QVERIFY(f.Prompts.Entries().empty());
  }
  // Reopening empties the buffer: Paste is off until the next Copy.
  TCategoryEditorDialog again(TCategoryKind::Date, f.Input.CustomDateInputInfo, f.Prompts);
  QVERIFY(TCategoryEditorDialog::CopyBuffer(TCategoryKind::Date).empty());
  QVERIFY(!again.MenuItem_Paste->isEnabled());
}

void TCategoryEditorTest::PasteRefusesMalformedBuffers() {
  // The parser on its own: good buffers and broken ones.
  std::string error;
  // Padding before a number is ignored while the space inside "b c" is kept, and the last row
  // needs no closing ";".
  const auto good = ParseCategoryCopy("a||   1||   2||;b c|| 3|| 40||", error);
  QVERIFY(good.has_value());
  QCOMPARE(good->size(), size_t{2});
  QCOMPARE((*good)[1].Name, std::string("b c"));
  QCOMPARE((*good)[1].MaxSize, 40.0);
  // Empty text counts as a valid buffer, not as a parse failure.
  QVERIFY(ParseCategoryCopy("", error).has_value());
  const char* const malformed[] = {
      "semi;colon||1||2||",  // a name holding ";"
      "bar||s||1||2||",      // a name holding "||"
      "a||one||2||",         // a number that does not convert
      "a||1||2",             // the last field not closed
      "a||1||2||x",          // something after the last field
      "||1||2||",            // no name
      "a||1e999||2||",       // not a finite number
  };
  for (const char* text : malformed) {
    // Cleared on each pass, so a message left by the previous text cannot satisfy the check below.
    error.clear();
    QVERIFY2(!ParseCategoryCopy(text, error).has_value(), text);
    QVERIFY2(error.find("cannot be pasted") != std::string::npos, text);
  }
  // Through the dialog: a refused paste leaves the rows as they were.
  TEditorFixture f;
  TCategoryEditorDialog d(TCategoryKind::Size, f.Input.CustomSizeInputInfo, f.Prompts);
  const auto before = Names(d.Rows());
  // Written after the dialog is constructed, because opening one empties the buffer of its kind.
  // Calling Paste() directly avoids depending on whether the menu item is enabled.
  TCategoryEditorDialog::CopyBuffer(TCategoryKind::Size) = "x;y||1||2||";
  d.Paste();
  QVERIFY(Names(d.Rows()) == before);
  QCOMPARE(f.Prompts.Messages().size(), size_t{1});
  // A pasted repeated name is dropped, as on opening.
  TCategoryEditorDialog::CopyBuffer(TCategoryKind::Size) = "a||1||2||;A||3||4||;b||5||6||";
  d.Paste();
  // "A" matches "a" regardless of case and the first one wins, so three pasted rows become two.
  QVERIFY(Names(d.Rows()) == (std::vector<std::string>{"a", "b"}));
}

void TCategoryEditorTest::AcceptWritesTheListCancelLeavesIt() {
  TEditorFixture f;
  const auto before = Names(f.Input.CustomSizeInputInfo);
  {
    TCategoryEditorDialog d(TCategoryKind::Size, f.Input.CustomSizeInputInfo, f.Prompts);
    d.SelectRow(0);
    d.BitBtn_Delete->click();
    SetEdits(d, "huge", 1, 2);
    d.BitBtn_Add->click();
    d.BitBtn_Cancel->click();
    QCOMPARE(d.result(), int(QDialog::Rejected));
  }
  // Deleting and adding changed only the dialog's own rows; the list is written on accept.
  QVERIFY(Names(f.Input.CustomSizeInputInfo) == before);
  {
    TCategoryEditorDialog d(TCategoryKind::Size, f.Input.CustomSizeInputInfo, f.Prompts);
    d.SelectRow(0);
    d.BitBtn_Delete->click();
    SetEdits(d, "huge", 5, 1e12);
    d.BitBtn_Add->click();
    d.BitBtn_Accept->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
  }
  const TCustBandList& list = f.Input.CustomSizeInputInfo;
  // One row deleted and one added, so the count is unchanged while the first and last entries
  // differ.
  QCOMPARE(list.Count(), before.size());
  QCOMPARE(list[0].Name, std::string("1KB-16KB"));
  QCOMPARE(list[list.Count() - 1].Name, std::string("huge"));
  QCOMPARE(list[list.Count() - 1].MinSize, 5.0);
  QCOMPARE(list[list.Count() - 1].MaxSize, 1e12);
  QCOMPARE(list[list.Count() - 1].Seq, 0);
  // Every row deleted: the list is empty and every size falls under "+".
  {
    TCategoryEditorDialog d(TCategoryKind::Size, f.Input.CustomSizeInputInfo, f.Prompts);
    // Ends only because each pass removes one row; row 0 is selected again every time since Delete
    // acts on the selection.
    while (!d.Rows().empty()) {
      d.SelectRow(0);
      d.Delete();
    }
    d.AcceptBands();
  }
  QCOMPARE(f.Input.CustomSizeInputInfo.Count(), size_t{0});
  QCOMPARE(f.Input.SizeBandName(10), std::string("+"));
}

void TCategoryEditorTest::ConfigureButtonsOpenTheirList() {
  TEditorFixture f;
  QStringList opened;
  // Replaces the modal run, so no dialog waits for a user. The handler edits and accepts the
  // dialog itself, and it captures locals by reference, so it must not run after this test
  // returns.
  f.Editors->Dialogs().RunModal = [&](QDialog* d) {
    opened << d->windowTitle();
    // Valid only while every dialog passed here is a TCategoryEditorDialog, which holds for the
    // three buttons clicked below.
    auto& dialog = *static_cast<TCategoryEditorDialog*>(d);
    dialog.SelectRow(0);
    dialog.Delete();
    dialog.AcceptBands();
    return true;
  };
  TForm_Input_AnalysisOptions& a = *f.Editors->AnalysisOptions();
  for (QPushButton* b : {a.BitBtn_ConfigureSizeCats, a.BitBtn_ConfigureNameSizeCats, a.BitBtn_ConfigureDateCats})
    b->click();
  QCOMPARE(opened, (QStringList{"Configure Analysis Size Catagories", "Configure Analysis Name Size Catagories",
                                "Configure Analysis Date Catagories"}));
  // Each list has lost its own first row, so each button is tied to the right list and not just to
  // the right caption.
  QCOMPARE(f.Input.CustomSizeInputInfo[0].Name, std::string("1KB-16KB"));
  QCOMPARE(f.Input.CustomNameSizeInputInfo[0].Name, std::string("2-11 Char"));
  QCOMPARE(f.Input.CustomDateInputInfo[0].Name, std::string("2 Days to 7 Days"));
}

// qExec returns the number of failed tests, so zero means that all passed.
int RunCategoryEditorTest(int argc, char** argv) {
  TCategoryEditorTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "CategoryEditorTest.moc"
