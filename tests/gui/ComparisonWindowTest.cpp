// The comparison window driven as a user would, on the offscreen platform: two real Sizings
// of a changed tree in a real SQLite database, chosen, compared, shown, sorted, highlighted.
#include <QAbstractItemModelTester>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>
#include <deque>

#include "compare/ui/CompareSizingsCommand.h"
#include "compare/ui/DiffComparisonForm.h"
#include "compare/ui/DiffListModel.h"
#include "compare/ui/DiffTreeModel.h"
#include "compare/ui/SizingDiffReportOptions.h"
#include "compare/ui/SizingDifferenceForm.h"
#include "database/KzADSConfig.h"
#include "database/StoredSizing.h"
#include "database/ui/DatabaseCommands.h"
#include "tests/compare/ComparisonFixture.h"
#include "tests/gui/GuiSession.h"
#include "tests/reports/ReportFiles.h"

using namespace orvalis;

namespace {

// Gives each test its own main window session, a temporary directory with a changed tree, and a
// database holding both states of that tree. Data must stand before Changed, because members are
// built in order of declaration and Changed is built from Data.
struct TComparisonSession : test::TSession {
  test::TTempDir Data;
  test::TBeforeAfterTree Changed{Data};
  int32_t OldKey = 0, NewKey = 0;

  TComparisonSession() {
    // Both Sizings go into one database file and are told apart by the keys that Save returns. The
    // alias "History" must be registered as well, since a selection names its database by alias
    // and not by path.
    const std::string location = Data / "history.sqlite";
    auto db = OpenConnection(location, true);
    OldKey = test::TBeforeAfterTree::Save(*db, *Changed.Before, 1, "before");
    NewKey = test::TBeforeAfterTree::Save(*db, *Changed.After, 2, "after");
    Aliases().Add("History", location);
  }
  TKzADSConfig& Aliases() { return Window->DatabaseCommands().Module().Aliases(); }
  // Builds the answer a user would give when asked for a Sizing. Day and description end up in the
  // label beside the select button, so day 1 with "before" and day 2 with "after" give two
  // different labels.
  TSizingSelection Side(int32_t key, int day, const char* description) {
    return {"History", key, Changed.Root, description, EncodeDateTime(2026, 11, day, 2, 0, 0)};
  }
  std::unique_ptr<TForm_SizingDifference> Form() {
    // The lambda handed over here captures the session, so a form must not outlive it. The tests
    // keep to this by declaring the session first and the form after it, which destroys the form
    // first.
    auto form = std::make_unique<TForm_SizingDifference>(
        TSizingDifferenceServices{Aliases(), *Config, Input, Prompts, [this] { return Window->SizingInProgress(); }});
    return form;
  }
  // Both sides chosen through the select buttons, answered in order.
  void Choose(TForm_SizingDifference& form) {
    // The hook stays in the form after this method returns, so the queue lives in a shared_ptr
    // that the lambda owns, and copies of the lambda share the same queue. It holds exactly two
    // answers and front() on an empty deque is undefined, so a test that clicks a select button
    // again must set its own ChooseSizing first.
    auto answers = std::make_shared<std::deque<TSizingSelection>>(
        std::deque<TSizingSelection>{Side(OldKey, 1, "before"), Side(NewKey, 2, "after")});
    form.ChooseSizing = [answers]() -> std::optional<TSizingSelection> {
      TSizingSelection next = answers->front();
      answers->pop_front();
      return next;
    };
    // The click order must match the queue: the first answer is the older Sizing, the second the
    // newer one.
    form.SpeedButton_Older->click();
    form.SpeedButton_Newer->click();
  }
  // Searches depth first, testing a row before the rows below it, and returns an invalid index
  // when no row has the name. The name is compared with the node's DirName, so callers pass it
  // through Changed.Name. Sorting moves rows, so after a sort the tests call this again instead of
  // reusing an earlier index.
  QModelIndex Find(TDiffTreeModel& model, const std::string& name, const QModelIndex& parent = {}) {
    for (int r = 0; r < model.rowCount(parent); ++r) {
      const QModelIndex i = model.index(r, 0, parent);
      if (model.NodeOf(i)->Data().DirName == name) return i;
      const QModelIndex below = Find(model, name, i);
      if (below.isValid()) return below;
    }
    return {};
  }
};

// Runs a report dialog to a PDF file: the options are set by adjust before "&Run".
void RunToPdf(TForm_BaseReportOptions& dialog, const std::string& file) {
  // The output choice and the file answer must both be in place before the accept click, because
  // that click runs the report. The lambda keeps its own copy of the file name.
  for (QAbstractButton* button : dialog.RzRadioGroup_RepOutputSelection->buttons())
    if (button->text() == QStringLiteral("PDF")) button->setChecked(true);
  dialog.ChooseFile = [file](const QString&, const QString&) { return QString::fromStdString(file); };
  dialog.BitBtn_Accept->click();
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Takes an index in any column of the row and reads the display text of the column asked for. Cell
// texts end in a blank, and numbers may be padded on the left, so callers trim when only the
// number matters. An invalid index gives an empty string.
QString Cell(const QModelIndex& row, TDiffTreeColumn column) {
  return row.siblingAtColumn(static_cast<int>(column)).data().toString();
}

}  // namespace

// Qt Test runs each private slot as a separate test. Each one builds its own TComparisonSession,
// so settings, prompts and database contents don't carry over and the order of the slots doesn't
// matter. A failing QCOMPARE or QVERIFY only returns from the function it stands in, so inside a
// lambda it leaves the lambda and not the test.
class TComparisonWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void TheMainWindowOpensTheComparisonFromTheSizingMenu() {
    TComparisonSession s;
    // Stays null if the menu or the entry is missing, and the check after the loop then ends the
    // test before the pointer is used.
    QAction* found = nullptr;
    for (QAction* menu : s.Window->menuBar()->actions())
      if (menu->text() == QStringLiteral("&Sizing"))
        for (QAction* a : menu->menu()->actions())
          if (a->text() == QStringLiteral("Compare Sizings")) found = a;
    QVERIFY(found);
    bool shown = false;
    // The form runs its own event loop inside trigger(), so the checks have to be queued
    // beforehand. The zero timer fires once that loop runs, when the form is already visible, and
    // accept() ends the loop so that trigger() can return. The form is also the timer's context,
    // so the call is dropped if the form is destroyed first.
    s.Window->CompareCommand().BeforeShow = [&](TForm_SizingDifference& form) {
      QTimer::singleShot(0, &form, [&] {
        shown = form.isVisible();
        QCOMPARE(form.windowTitle(), QStringLiteral("Orvalis - Saved Sizing Comparison"));
        QCOMPARE(form.Pages->currentIndex(), 0);
        QVERIFY(form.Navigator->topLevelItem(1)->isExpanded());
        form.accept();
      });
    };
    found->trigger();
    QVERIFY(shown);
    // The command must not be available while a Sizing runs. The flag is cleared again before the
    // session is torn down.
    s.Window->SetSizingInProgress(true);
    QVERIFY(!found->isEnabled());
    s.Window->SetSizingInProgress(false);
  }

  void ComparesTheChosenSizingsIntoOneTree() {
    TComparisonSession s;
    auto form = s.Form();
    // The tester watches the model's signals and structure from here on, so it is attached while
    // the model is still empty and sees the filling, the value changes and the sorts. It is
    // declared after the form and therefore destroyed before it.
    QAbstractItemModelTester tester(&form->TreeModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    s.Choose(*form);
    QCOMPARE(form->Label_Older->text(), QStringLiteral("2026/11/01 02:00 - before"));
    QCOMPARE(form->Label_Newer->text(), QStringLiteral("2026/11/02 02:00 - after"));
    form->Button_CompareTree->click();
    QVERIFY(s.Prompts.Entries().empty());
    TDiffTreeModel& model = form->TreeModel();
    QCOMPARE(model.rowCount(), 1);
    // The merged tree has a row for a directory found on either side: gone exists only in the
    // older Sizing, new only in the newer one. Data and data are two rows, so names are matched
    // with regard to case.
    QCOMPARE(model.rowCount(model.index(0, 0)), 7);  // a, ab, gone, Data, data, same, new
    const QModelIndex ab = s.Find(model, s.Changed.Name("ab"));
    QVERIFY(ab.isValid());
    QCOMPARE(Cell(ab, TDiffTreeColumn::Directory), QStringLiteral("ab "));
    // ab went from 50 to 20 bytes: the difference is -30, and 30 of 50 is 60 %. The percentage
    // carries no sign; the direction shows in the size cell.
    QCOMPARE(Cell(ab, TDiffTreeColumn::PercentDiff), QStringLiteral("60 "));
    QCOMPARE(Cell(ab, TDiffTreeColumn::Size).trimmed(), QStringLiteral("-30"));
    QCOMPARE(Cell(ab, TDiffTreeColumn::Size).size(), 16);  // "%15.0n" and a blank
    QCOMPARE(model.rowCount(ab), 1);                       // ab/x, beside a, never under it
    QCOMPARE(model.rowCount(s.Find(model, s.Changed.Name("a"))), 0);

    // "Values:" Old and New change the cells.
    form->ComboBox_Values->setCurrentIndex(1);
    QCOMPARE(Cell(ab, TDiffTreeColumn::Size).trimmed(), QStringLiteral("50"));
    form->ComboBox_Values->setCurrentIndex(2);
    QCOMPARE(Cell(ab, TDiffTreeColumn::Size).trimmed(), QStringLiteral("20"));
    // ...but "Size" sorts by the difference whatever they show: new (+1500) first descending.
    form->dxTreeList_Diff->sortByColumn(static_cast<int>(TDiffTreeColumn::Size), Qt::DescendingOrder);
    // The root is the only top-level row, so sorting can't move it and this index holds for the
    // next sort too.
    const QModelIndex top = model.index(0, 0);
    QCOMPARE(model.NodeOf(model.index(0, 0, top))->Data().DirName, s.Changed.Name("new"));
    for (int r = 1; r < model.rowCount(top); ++r)
      QVERIFY(model.NodeOf(model.index(r - 1, 0, top))->Data().DiffSize >=
              model.NodeOf(model.index(r, 0, top))->Data().DiffSize);
    // A second column decides ties of the first: the latest click leads.
    form->dxTreeList_Diff->sortByColumn(static_cast<int>(TDiffTreeColumn::PercentDiff), Qt::AscendingOrder);
    QCOMPARE(model.NodeOf(model.index(0, 0, top))->Data().DirName, s.Changed.Name("same"));
    QCOMPARE(model.SortKeys().size(), size_t{2});

    // The compare field: "Files" makes ab's row unchanged.
    form->ComboBox_TreeCompareField->setCurrentIndex(1);
    QCOMPARE(Cell(s.Find(model, s.Changed.Name("ab")), TDiffTreeColumn::PercentDiff), QStringLiteral("0 "));
  }

  void SizesFollowTheUnitButCountsNever() {
    TComparisonSession s;
    // Must be set before Form(), because the form takes its unit from the input when it is made
    // and doesn't follow later changes.
    s.Input.ShowSizeIn = TSizeUnit::KB;
    auto form = s.Form();
    s.Choose(*form);
    form->Button_CompareTree->click();
    form->ComboBox_Values->setCurrentIndex(2);
    const QModelIndex root = form->TreeModel().index(0, 0);
    // 2020 / 1024 is about 1.97 and is shown rounded as 2. The 8 files below are a count and are
    // not divided.
    QCOMPARE(Cell(root, TDiffTreeColumn::Size).trimmed(), QStringLiteral("2"));  // 2020 bytes
    QCOMPARE(Cell(root, TDiffTreeColumn::Files).trimmed(), QStringLiteral("8"));
  }

  void HighlightsByStatusAndThresholdAndSwitchesBoldOff() {
    TComparisonSession s;
    // TColor keeps red in the lowest byte and blue in the third, the reverse of the usual RGB
    // notation, so 0x0000FF must arrive as QColor(255, 0, 0).
    s.Config->DiffStyle(TDiffStyleKind::Increase).BackColor = 0x0000FF;  // red
    s.Config->DiffStyle(TDiffStyleKind::Increase).FontBold = true;
    s.Config->DiffPerDiffUse = true;
    s.Config->DiffPerDiffThreshold = 50;
    s.Config->DiffStyle(TDiffStyleKind::PerDiff).BackColor = 0x00FF00;
    auto form = s.Form();
    s.Choose(*form);
    form->Button_CompareTree->click();
    TDiffTreeModel& model = form->TreeModel();
    // 33 is below the threshold of 50, so the row keeps the colours and the bold font of its
    // status, Increase.
    const QModelIndex a = s.Find(model, s.Changed.Name("a"));  // +33 %
    QCOMPARE(a.data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    QVERIFY(a.data(Qt::FontRole).value<QFont>().bold());
    // 60 reaches the threshold of 50, so the PerDiff style takes the place of the status style,
    // and that style isn't bold.
    const QModelIndex ab = s.Find(model, s.Changed.Name("ab"));  // -60 %: at or above the threshold
    QCOMPARE(ab.data(Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 0));
    QVERIFY(!ab.data(Qt::FontRole).value<QFont>().bold());
    const QModelIndex added = s.Find(model, s.Changed.Name("new"));  // 100 %, but new
    QCOMPARE(added.data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
    // New rows are left out of the threshold rule until this option is on. The same index then
    // answers with the new colour at once, without another comparison, so the setting is looked up
    // when the cell is drawn.
    s.Config->DiffPerDiffIncNewRemove = true;
    QCOMPARE(added.data(Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 0));
  }

  void PreferencesReachTheConfigurationOnlyOnAccept() {
    TComparisonSession s;
    auto form = s.Form();
    const auto pickRed = [](const QColor&) { return std::optional<QColor>(QColor(255, 0, 0)); };
    // RunDialog stands in for showing the dialog, and it runs before ShowPreferences returns. The
    // static_cast relies on ShowPreferences passing a TForm_DiffComparison.
    form->RunDialog = [&](QDialog& dialog) {
      auto& prefs = static_cast<TForm_DiffComparison&>(dialog);
      prefs.PickColor = pickRed;
      prefs.Shape_Back[0]->click();  // increase
      prefs.Shape_Back[4]->click();  // no difference
      // The dialog already shows the picked red while the configuration still holds white, so the
      // edits live in the dialog until it is accepted.
      QCOMPARE(TForm_DiffComparison::ShapeColor(prefs.Shape_Back[0]), QColor(255, 0, 0));
      prefs.BitBtn_Cancel->click();
    };
    form->ShowPreferences();
    QCOMPARE(s.Config->DiffStyle(TDiffStyleKind::Increase).BackColor, TColor{0xFFFFFF});
    QCOMPARE(s.Config->DiffStyle(TDiffStyleKind::NoDiff).BackColor, TColor{0xFFFFFF});

    form->RunDialog = [&](QDialog& dialog) {
      auto& prefs = static_cast<TForm_DiffComparison&>(dialog);
      prefs.PickColor = pickRed;
      // Position 1 in the dialog's arrays belongs to Decrease, as the checks after the accept
      // show.
      prefs.Shape_Font[1]->click();
      prefs.CheckBox_Bold[1]->setChecked(true);
      prefs.SpinEdit_Threshold->setValue(20);
      prefs.CheckBox_Use->setChecked(true);
      prefs.BitBtn_Accept->click();
    };
    form->ShowPreferences();
    QCOMPARE(s.Config->DiffStyle(TDiffStyleKind::Decrease).FontColor, TColor{0x0000FF});
    QVERIFY(s.Config->DiffStyle(TDiffStyleKind::Decrease).FontBold);
    QCOMPARE(s.Config->DiffPerDiffThreshold, 20);
    QVERIFY(s.Config->DiffPerDiffUse);
    // Saved to the settings file.
    TRecordingPrompts quiet;
    // A second configuration object on the same paths has only the settings file to read from, so
    // finding the values there proves they were written and not just held in memory.
    TKzAppConfig again(s.Config->Paths(), s.Log, quiet);
    QCOMPARE(again.DiffStyle(TDiffStyleKind::Decrease).FontColor, TColor{0x0000FF});
    QCOMPARE(again.DiffPerDiffThreshold, 20);
  }

  void TheNavigatorSwitchesToAStatisticAndComparesIt() {
    TComparisonSession s;
    auto form = s.Form();
    QAbstractItemModelTester tester(&form->ListModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    s.Choose(*form);
    // The statistics sit below grouping nodes, so the search has to be recursive. Asking for
    // exactly one hit makes sure that items[0] is the node meant.
    const auto items = form->Navigator->findItems(QStringLiteral("Owner"), Qt::MatchRecursive | Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    form->NavigatorClicked(items[0]);
    QCOMPARE(form->Pages->currentIndex(), 1);
    QCOMPARE(form->Panel_ListTitle->text(), QStringLiteral("Analysis by File Owner"));
    QCOMPARE(form->Difference().AnalysisKind(), 11);
    form->Button_CompareList->click();
    QCOMPARE(form->ListModel().rowCount(), 1);
    // Both Sizings have a single owner, so its row carries the totals: from 465 to 2,020 bytes is
    // +1,555, and 1555 / 465 gives 334 %.
    QCOMPARE(form->ListModel().index(0, 1).data().toString(), QStringLiteral("334 "));
    // Another statistic empties the list; the time nodes carry a trailing blank.
    const auto create = form->Navigator->findItems(QStringLiteral("Create "), Qt::MatchRecursive | Qt::MatchExactly);
    QCOMPARE(create.size(), 1);
    form->NavigatorClicked(create[0]);
    QCOMPARE(form->ListModel().rowCount(), 0);
    QCOMPARE(form->Panel_ListTitle->text(), QStringLiteral("Analysis by Create Time"));
    QCOMPARE(form->Difference().AnalysisKind(), 5);
    // "Date" only groups.
    const auto date = form->Navigator->findItems(QStringLiteral("Date"), Qt::MatchRecursive | Qt::MatchExactly);
    // A grouping node has no statistic of its own, so clicking it leaves the kind at 5, as set by
    // the Create node before.
    form->NavigatorClicked(date[0]);
    QCOMPARE(form->Difference().AnalysisKind(), 5);
  }

  // The old rows go as soon as another Sizing is chosen, and the comparison that then fails leaves
  // the tree empty. A report needs rows, so it is refused both before the first comparison and
  // after the failed one.
  void AFailedSideKeepsTheLastComparisonAndReportsNeedRows() {
    TComparisonSession s;
    auto form = s.Form();
    form->Button_TreeReport->click();
    QCOMPARE(s.Prompts.Messages(),
             std::vector<std::string>{"No Report/Lines to Print - Perfrom sizing comparison first!"});
    s.Choose(*form);
    form->Button_CompareTree->click();
    QCOMPARE(form->TreeModel().rowCount(), 1);
    s.Prompts.Clear();
    // Replaces the two-answer queue, which is empty by now. The alias "Nowhere" was never
    // registered; choosing it raises no error yet, and the message comes only when the comparison
    // tries to open that side.
    form->ChooseSizing = [&] {
      TSizingSelection lost = s.Side(s.NewKey, 2, "after");
      lost.Database = "Nowhere";
      return std::optional<TSizingSelection>(lost);
    };
    form->SpeedButton_Newer->click();
    // The rows of the previous pair are gone with it: they would stand under the new labels.
    QCOMPARE(form->TreeModel().rowCount(), 0);
    form->Button_CompareTree->click();
    QCOMPARE(s.Prompts.Messages().back(), std::string("Cannot find Database for Newer Alias (Nowhere)"));
    QCOMPARE(form->TreeModel().rowCount(), 0);
    form->Button_TreeReport->click();
    QCOMPARE(s.Prompts.Messages().back(), std::string("No Report/Lines to Print - Perfrom sizing comparison first!"));
  }

  // "Hide Unchanged" leaves the rows that changed and the rows above them; "Side by Side" shows
  // old, new and difference in each cell; the byte threshold keeps small changes plain.
  void UnchangedRowsHideAndValuesShowSideBySide() {
    TComparisonSession s;
    auto form = s.Form();
    s.Choose(*form);
    form->Button_CompareTree->click();
    TDiffTreeModel& model = form->TreeModel();
    const QModelIndex same = s.Find(model, s.Changed.Name("same"));
    const QModelIndex a = s.Find(model, s.Changed.Name("a"));
    const QModelIndex sub = s.Find(model, s.Changed.Name("new/sub"));
    QVERIFY(same.isValid() && a.isValid() && sub.isValid());
    // Hiding belongs to the view and not to the model, so the row stays in the model and Find
    // still reaches it. The view is asked by row number and parent.
    const auto hidden = [&](const QModelIndex& i) { return form->dxTreeList_Diff->isRowHidden(i.row(), i.parent()); };
    QVERIFY(!hidden(same));
    form->CheckBox_HideUnchanged->setChecked(true);
    QVERIFY(hidden(same));
    QVERIFY(!hidden(a) && !hidden(sub) && !hidden(model.index(0, 0)));
    // Sorting moves rows; the hidden one is still the unchanged one.
    form->dxTreeList_Diff->sortByColumn(static_cast<int>(TDiffTreeColumn::Size), Qt::DescendingOrder);
    QVERIFY(hidden(s.Find(model, s.Changed.Name("same"))));
    QVERIFY(!hidden(s.Find(model, s.Changed.Name("a"))));
    form->CheckBox_HideUnchanged->setChecked(false);
    QVERIFY(!hidden(s.Find(model, s.Changed.Name("same"))));

    form->ComboBox_Values->setCurrentText(QStringLiteral("Side by Side"));
    QCOMPARE(Cell(model.index(0, 0), TDiffTreeColumn::Size), QStringLiteral("465 | 2,020 | +1,555 "));
    // A directory missing on one side shows "-" there instead of a zero, while the difference
    // still counts the full 15 bytes.
    QCOMPARE(Cell(s.Find(model, s.Changed.Name("gone")), TDiffTreeColumn::Size), QStringLiteral("15 | - | -15 "));

    // Threshold highlighting at 0 % but 1,000 bytes: the root (+1,555) takes its colours, a (+100)
    // does not.
    s.Config->DiffPerDiffUse = true;
    // At 0 % the percentage holds back no row, so the byte threshold alone decides.
    s.Config->DiffPerDiffThreshold = 0;
    s.Config->DiffStyle(TDiffStyleKind::PerDiff).BackColor = 0x0000FF;
    s.Config->DiffByteThreshold = "1000";
    // Finds the row again at each call, because the sort above has moved rows.
    const auto back = [&](const char* name) {
      return s.Find(model, s.Changed.Name(name)).data(Qt::BackgroundRole).value<QColor>();
    };
    QCOMPARE(back(""), QColor(0xFF, 0, 0));
    QCOMPARE(back("a"), QColor(Qt::white));
    // The preferences show and keep it.
    form->RunDialog = [](QDialog& shown) {
      auto& d = dynamic_cast<TForm_DiffComparison&>(shown);
      QCOMPARE(d.Edit_ByteThreshold->text(), QStringLiteral("1000"));
      // The +100 bytes of a now lie above the threshold of 50, so the row that was plain at 1000
      // takes the PerDiff colour once the dialog is accepted.
      d.Edit_ByteThreshold->setText(QStringLiteral("50"));
      d.BitBtn_Accept->click();
    };
    form->ShowPreferences();
    QCOMPARE(s.Config->DiffByteThresholdValue(), int64_t{50});
    QCOMPARE(back("a"), QColor(0xFF, 0, 0));
  }

  // Choosing another Sizing for either side empties both the tree and the statistic list.
  void ChoosingAnotherSizingEmptiesTheOldRows() {
    TComparisonSession s;
    auto form = s.Form();
    s.Choose(*form);
    form->Button_CompareTree->click();
    // MatchExactly has the value 0, so MatchRecursive alone still compares the whole text.
    form->NavigatorClicked(form->Navigator->findItems(QStringLiteral("Owner"), Qt::MatchRecursive)[0]);
    form->Button_CompareList->click();
    QVERIFY(form->ListModel().rowCount() > 0);
    QVERIFY(form->TreeModel().rowCount() > 0);
    // Chooses the same older Sizing again. The act of choosing empties the rows, whether or not
    // the selection differs from the one before.
    form->ChooseSizing = [&] { return std::optional<TSizingSelection>(s.Side(s.OldKey, 1, "before")); };
    form->SpeedButton_Older->click();
    QCOMPARE(form->TreeModel().rowCount(), 0);
    QCOMPARE(form->ListModel().rowCount(), 0);
    QVERIFY(form->Difference().Tree().Empty() && form->Difference().List().empty());
  }

  // The comparison's own unit: cells and heads follow its box at once, whatever the main
  // window's input says, and so do the report's column heads.
  void TheComparisonsUnitNamesEverySizeColumn() {
    TComparisonSession s;
    s.Input.ShowSizeIn = TSizeUnit::Bytes;
    auto form = s.Form();
    s.Choose(*form);
    form->Button_CompareTree->click();
    form->ComboBox_Values->setCurrentIndex(2);
    TDiffTreeModel& model = form->TreeModel();
    const QModelIndex root = model.index(0, 0);
    const auto head = [&](TDiffTreeColumn c) { return model.headerData(int(c), Qt::Horizontal, Qt::DisplayRole); };
    QCOMPARE(Cell(root, TDiffTreeColumn::Size).trimmed(), QStringLiteral("2,020"));
    QCOMPARE(head(TDiffTreeColumn::Size).toString(), QStringLiteral("Size (Bytes)"));
    // Created right before the unit changes, so it counts only the signals of that change. A
    // single signal has to cover all the heads.
    QSignalSpy heads(&model, &QAbstractItemModel::headerDataChanged);
    form->ComboBox_Unit->setCurrentText(QStringLiteral("KB"));
    QCOMPARE(heads.count(), 1);
    QCOMPARE(Cell(root, TDiffTreeColumn::Size).trimmed(), QStringLiteral("2"));  // 2020 bytes
    QCOMPARE(Cell(root, TDiffTreeColumn::Files).trimmed(), QStringLiteral("8"));
    // Only the size columns name the unit; the two count columns must keep their plain heads.
    struct THead {
      TDiffTreeColumn Column;
      const char* Text;
    } heads_[] = {{TDiffTreeColumn::Size, "Size (KB)"},
                  {TDiffTreeColumn::CompressedSize, "Compressed. Size (KB)"},
                  {TDiffTreeColumn::ActualSize, "Actual Size (KB)"},
                  {TDiffTreeColumn::Files, "Files"},
                  {TDiffTreeColumn::SubDirectories, "Sub-Directories"}};
    for (const THead& h : heads_) QCOMPARE(head(h.Column).toString(), QString::fromLatin1(h.Text));
    QCOMPARE(form->ListModel().headerData(int(TDiffListColumn::OrigSize), Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Orig Size (KB)"));
    // The main window's setting changing later does not reach an open comparison.
    s.Input.ShowSizeIn = TSizeUnit::GB;
    QCOMPARE(Cell(root, TDiffTreeColumn::Size).trimmed(), QStringLiteral("2"));

    const std::string pdf = s.Data / "unit.pdf";
    form->RunDialog = [&](QDialog& shown) {
      auto* dialog = dynamic_cast<TForm_RO_SizingDiffReport*>(&shown);
      QVERIFY(dialog);
      RunToPdf(*dialog, pdf);
    };
    // The report starts at the current row, so it is set before the button is clicked. The PDF is
    // complete when click() returns, since the dialog hook runs inside it.
    form->dxTreeList_Diff->setCurrentIndex(root);
    form->Button_TreeReport->click();
    const std::string text = test::PdfText(pdf, true);
    QVERIFY2(Has(text, "Diff Size (KB)") && Has(text, "Old Size (KB)") && Has(text, "New Size (KB)"), text.c_str());
    QVERIFY2(!Has(text, "Old Files (KB)"), text.c_str());
  }

  void ColumnWidthsAreKeptBetweenWindows() {
    TComparisonSession s;
    {
      // The block accepts and destroys the first form before the second one is made, so the second
      // can only get the widths from what was stored.
      auto form = s.Form();
      form->dxTreeList_Diff->setColumnWidth(2, 211);
      form->dxTreeList_AnalysisDiff->setColumnWidth(0, 177);
      form->accept();
    }
    auto again = s.Form();
    QCOMPARE(again->dxTreeList_Diff->columnWidth(2), 211);
    QCOMPARE(again->dxTreeList_AnalysisDiff->columnWidth(0), 177);
    QFile file(QString::fromStdString(s.Config->Paths().IniDirectory + "/FrameSettings.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("[SizingComparisonGrid]"));
  }

  void TheTwoReportsPrintTheirRowsToPdf() {
    TComparisonSession s;
    auto form = s.Form();
    s.Choose(*form);
    form->Button_CompareTree->click();
    TDiffTreeModel& model = form->TreeModel();
    const std::string tree = s.Data / "tree.pdf";
    const std::string level = s.Data / "level.pdf";
    form->RunDialog = [&](QDialog& shown) {
      auto* dialog = dynamic_cast<TForm_RO_SizingDiffReport*>(&shown);
      QVERIFY(dialog);
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Sizing Comparison Report Options"));
      // The dialog is run twice while it stays open. The first run prints the branch of ab, which
      // is current when the button is clicked; the second follows the current row to the root, so
      // the row is read at each run and not when the dialog opens.
      RunToPdf(*dialog, tree);
      // From the root, one level and only differences: no grandchildren, no unchanged rows.
      form->dxTreeList_Diff->setCurrentIndex(model.index(0, 0));
      dialog->SpinEdit_Level->setValue(1);
      dialog->CheckBox_OnlyDifferences->setChecked(true);
      RunToPdf(*dialog, level);
    };
    form->dxTreeList_Diff->setCurrentIndex(s.Find(model, s.Changed.Name("ab")));
    form->Button_TreeReport->click();
    const std::string branch = test::PdfText(tree, true);
    QVERIFY2(Has(branch, "Orvalis Tree Comparison Report"), branch.c_str());
    QVERIFY2(Has(branch, s.Changed.Name("ab")), branch.c_str());  // the Directory header
    QVERIFY2(Has(branch, "Decrease") && Has(branch, "-30") && Has(branch, "60"), branch.c_str());
    QVERIFY2(Has(branch, "New") && Has(branch, " x"), branch.c_str());  // ab/x
    // Siblings of ab must not appear in a report that starts at ab.
    QVERIFY2(!Has(branch, "same") && !Has(branch, "gone"), branch.c_str());
    const std::string top = test::PdfText(level, true);
    for (const char* name : {"Projects", "gone", "Data", "data", "new", "ab"}) QVERIFY2(Has(top, name), name);
    // The level limit of 1 drops inner and sub, which lie two levels down, and the differences
    // option drops same.
    QVERIFY2(!Has(top, "same") && !Has(top, "inner") && !Has(top, "sub"), top.c_str());
    QVERIFY2(Has(top, "Removed") && Has(top, "1,500"), top.c_str());

    // The statistic report: the owner list.
    form->NavigatorClicked(form->Navigator->findItems(QStringLiteral("Owner"), Qt::MatchRecursive)[0]);
    form->Button_CompareList->click();
    const std::string owners = s.Data / "owners.pdf";
    form->RunDialog = [&](QDialog& shown) {
      auto* dialog = dynamic_cast<TForm_RO_SizingDiffAnalysisReport*>(&shown);
      QVERIFY(dialog);
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Analysis Comparison Report Options"));
      RunToPdf(*dialog, owners);
    };
    form->Button_AnalysisReport->click();
    const std::string list = test::PdfText(owners, true);
    QVERIFY2(Has(list, "Orvalis Analysis Comparison Report - Analysis Type"), list.c_str());
    QVERIFY2(Has(list, "by Owner") && Has(list, "Increase") && Has(list, "334") && Has(list, "1,555"), list.c_str());
  }
};

// Supplies main(), which creates the application object the widgets need and runs the slots. The
// class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included below it.
QTEST_MAIN(TComparisonWindowTest)
#include "ComparisonWindowTest.moc"
