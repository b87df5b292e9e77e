/*
 * Runs the window in which two saved Sizings are chosen, compared and reported on, as a directory
 * tree or as a list of statistics. Core holds the pair, the results and the compare settings, and
 * the two models show its rows directly. Each step that may replace rows is therefore enclosed in
 * BeginReplace and EndReplace of the model concerned, while a change of unit or field alters Core
 * first and then refreshes the views. The navigator picks the page and the kind of statistic.
 * Database choice, modal dialogs and reports go through replaceable functions, and column widths
 * are loaded at construction and saved when the dialog finishes.
 */
#include "compare/ui/SizingDifferenceForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "compare/ui/DiffComparisonForm.h"
#include "compare/ui/DiffIcons.h"
#include "compare/ui/DiffListModel.h"
#include "compare/ui/DiffTreeModel.h"
#include "compare/ui/SizingDiffReportOptions.h"
#include "database/DataModuleMain.h"
#include "database/ui/ChooseSizing.h"
#include "database/ui/SimpleActivity.h"
#include "engine/InputObject.h"
#include "engine/UserPrompts.h"
#include "shell/KzAppConfig.h"
#include "shell/KzIniFile.h"

namespace orvalis {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Navigator node texts of the statistics, their kinds and the titles they show.
struct TStatisticNode {
  // Text is the navigator's caption and Title the heading over the list; Kind is the number given
  // to Core.SetAnalysisKind.
  const char* Text;
  int Kind;
  const char* Title;
};
// Each Kind equals its place in the table, because NavigatorClicked uses the kind as an index, and
// BuildNavigator relies on the same order to form its groups. An entry put in the middle would
// shift both. The times differ from the dates by a trailing space in Text.
constexpr TStatisticNode kStatistics[] = {
    {"Size", 0, "Analysis by Size"},
    {"Attribute", 1, "Analysis by Attribute"},
    {"Create", 2, "Analysis by Create Date"},
    {"Modify", 3, "Analysis by Last Modified Date"},
    {"Access", 4, "Analysis by Last Accessed Date"},
    {"Create ", 5, "Analysis by Create Time"},
    {"Modify ", 6, "Analysis by Modify Time"},
    {"Access ", 7, "Analysis by Access Time"},
    {"Type", 8, "Analysis by Registered File Type"},
    {"Extension", 9, "Analysis by File Extension"},
    {"Name Size", 10, "Analysis by Size of File Name"},
    {"Owner", 11, "Analysis by File Owner"},
};
// Set on the statistic items only, so an item without this role is the tree or a mere group.
constexpr int kKindRole = Qt::UserRole + 1;

// The items of "Size Unit:", in their order.
constexpr std::array<TSizeUnit, 4> kUnits{TSizeUnit::Bytes, TSizeUnit::KB, TSizeUnit::MB, TSizeUnit::GB};
int UnitIndex(TSizeUnit unit) {
  // MB gives 2. A unit that is not in the list is found at the end, 4, and 4 % 4 brings it back to
  // 0, the entry for bytes.
  return static_cast<int>(std::find(kUnits.begin(), kUnits.end(), unit) - kUnits.begin()) % 4;
}

QComboBox* Combo(QWidget* parent, std::initializer_list<const char*> items) {
  auto* box = new QComboBox(parent);
  for (const char* item : items) box->addItem(QString::fromLatin1(item));
  return box;
}

}  // namespace

TForm_SizingDifference::TForm_SizingDifference(TSizingDifferenceServices services, QWidget* parent)
    : QDialog(parent), S(std::move(services)), Core(S.Aliases, S.Config, S.Prompts) {
  // Must come before BuildTreePage, which sets the unit box from Core.Unit.
  Core.Unit = S.Input.ShowSizeIn;  // where the comparison starts; its own box decides from then on
  // Both models take a reference to the icons, so these are made first; the models in turn must
  // exist before the pages attach their views to them.
  Icons = std::make_unique<TDiffIcons>(Q(S.Config.Paths().ShareDirectory));
  Tree = new TDiffTreeModel(Core, S.Config, S.Input, *Icons, this);
  List = new TDiffListModel(Core, S.Config, S.Input, *Icons, this);
  // These three functions can be exchanged from outside, for instance to answer a dialog without
  // showing it. The defaults capture this and are used only while the form exists.
  ChooseSizing = [this] { return ChooseFromDatabase(); };
  RunDialog = [](QDialog& dialog) { dialog.exec(); };
  OpenReport = [this](bool analysis) {
    // The struct holds references to the form's own comparison and settings. The report dialog is
    // a local that ends with this call, well before the form does.
    const TDiffReportServices reportServices{Core, S.Input, S.Config, S.Prompts};
    if (analysis) {
      TForm_RO_SizingDiffAnalysisReport dialog(
          reportServices, [this] { return dxTreeList_AnalysisDiff->currentIndex().row(); }, this);
      RunDialog(dialog);
    } else {
      // The callbacks translate between view and core: the current index becomes a node, and a
      // node becomes an index whose expanded state the view knows. With no current row NodeOf
      // gives null, and the dialog falls back to the first directory.
      TForm_RO_SizingDiffReport dialog(
          reportServices, [this] { return Tree->NodeOf(dxTreeList_Diff->currentIndex()); },
          [this](const TDiffNode& node) { return dxTreeList_Diff->isExpanded(Tree->IndexOf(node)); }, this);
      RunDialog(dialog);
    }
  };
  resize(1180, 640);

  auto* menu = new QMenuBar(this);
  QMenu* file = menu->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("Comparison Preferences"), this, &TForm_SizingDifference::ShowPreferences);
  file->addSeparator();
  file->addAction(QStringLiteral("&Comparison Tree Report"), this, &TForm_SizingDifference::TreeReportClick);
  file->addSeparator();
  // Closing by menu or button goes through accept, which leads to done, where the column widths
  // are saved.
  file->addAction(QStringLiteral("&Close"), this, &QDialog::accept);

  auto* top = new QWidget(this);
  BuildTop(top);
  Pages = new QStackedWidget(this);
  Pages->addWidget(BuildTreePage());
  Pages->addWidget(BuildListPage());
  BuildNavigator();
  auto* split = new QSplitter(this);
  split->addWidget(Navigator);
  split->addWidget(Pages);
  // Extra width goes to the pages; the navigator has no stretch of its own.
  split->setStretchFactor(1, 1);
  split->setSizes({170, 800});

  auto* close = new QPushButton(QStringLiteral("&Close"), this);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(close);

  // Needs both grids, so it follows the page builders and replaces the widths they set.
  LoadColumnLayout();
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  layout->addWidget(top);
  layout->addWidget(split, 1);
  layout->addLayout(bottom);
}

// Defined here, where TDiffIcons is a complete type, as the owning pointer Icons needs in order to
// delete it.
TForm_SizingDifference::~TForm_SizingDifference() = default;

void TForm_SizingDifference::BuildTop(QWidget* top) {
  // Two halves of equal width whatever the window's width.
  auto* grid = new QGridLayout(top);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  // The button and the label are passed as references to the member pointers, so each call fills
  // in the members for its side; the connections below depend on that.
  const auto half = [&](int column, const char* caption, QPushButton*& button, QLabel*& label, const char* hint) {
    auto* box = new QHBoxLayout;
    box->addWidget(new QLabel(QString::fromLatin1(caption), top));
    button = new QPushButton(QStringLiteral("..."), top);
    button->setToolTip(QString::fromLatin1(hint));
    box->addWidget(button);
    label = new QLabel(top);
    label->setFrameShape(QFrame::StyledPanel);
    box->addWidget(label, 1);
    grid->addLayout(box, 0, column);
  };
  half(0, "Older Sizing:", SpeedButton_Older, Label_Older, "Select the older of the two sizing");
  half(1, "Newer Sizing:", SpeedButton_Newer, Label_Newer, "Select the Newer of the two sizing");
  connect(SpeedButton_Older, &QPushButton::clicked, this, &TForm_SizingDifference::SelectOlder);
  connect(SpeedButton_Newer, &QPushButton::clicked, this, &TForm_SizingDifference::SelectNewer);
}

QWidget* TForm_SizingDifference::BuildTreePage() {
  auto* page = new QWidget(this);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("Compare Field:"), page));
  ComboBox_TreeCompareField = Combo(page, {"Size", "Files", "Sub-Directories", "Compressed Size", "Actual Size"});
  bar->addWidget(ComboBox_TreeCompareField);
  bar->addWidget(new QLabel(QStringLiteral("Values:"), page));
  ComboBox_Values = Combo(page, {"Diff", "Old", "New", "Side by Side"});
  bar->addWidget(ComboBox_Values);
  bar->addWidget(new QLabel(QStringLiteral("Size Unit:"), page));
  ComboBox_Unit = Combo(page, {"Bytes", "KB", "MB", "GB"});
  // Set before the signal is connected further down, so this first choice does not refresh models
  // that have nothing to show.
  ComboBox_Unit->setCurrentIndex(UnitIndex(Core.Unit));
  bar->addWidget(ComboBox_Unit);
  CheckBox_HideUnchanged = new QCheckBox(QStringLiteral("Hide Unchanged"), page);
  CheckBox_HideUnchanged->setToolTip(
      QStringLiteral("Hide the directories that did not change, and those below a Sizing's saved level"));
  bar->addWidget(CheckBox_HideUnchanged);
  Button_CompareTree = new QPushButton(QStringLiteral("Compare"), page);
  Button_TreeReport = new QPushButton(QStringLiteral("&Comparison Tree Report"), page);
  bar->addWidget(Button_CompareTree);
  bar->addWidget(Button_TreeReport);
  bar->addStretch();
  Panel_TreeTitle = new QLabel(QStringLiteral("Tree View"), page);
  Panel_TreeTitle->setStyleSheet(QStringLiteral("font-weight: bold; padding: 3px;"));
  dxTreeList_Diff = new QTreeView(page);
  dxTreeList_Diff->setModel(Tree);
  dxTreeList_Diff->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // No sort until the user clicks a header: the rows keep the order of the Sizings.
  dxTreeList_Diff->header()->setSortIndicator(-1, Qt::AscendingOrder);
  // Switching sorting on makes the view sort by the marked column at once. The mark was set to -1
  // just before, and TDiffTreeModel::sort ignores that column, so no key is recorded.
  dxTreeList_Diff->setSortingEnabled(true);
  dxTreeList_Diff->setUniformRowHeights(true);
  dxTreeList_Diff->setColumnWidth(0, 260);
  dxTreeList_Diff->setColumnWidth(1, 60);
  for (int column = 2; column < kDiffTreeColumnCount; ++column) dxTreeList_Diff->setColumnWidth(column, 135);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(bar);
  layout->addWidget(Panel_TreeTitle);
  layout->addWidget(dxTreeList_Diff, 1);

  connect(Button_CompareTree, &QPushButton::clicked, this, &TForm_SizingDifference::CompareTreesClick);
  connect(Button_TreeReport, &QPushButton::clicked, this, &TForm_SizingDifference::TreeReportClick);
  connect(CheckBox_HideUnchanged, &QCheckBox::toggled, this, [this] { ApplyHiddenRows(); });
  // Sorting moves rows: hidden ones stay hidden by their node, not their place.
  connect(Tree, &QAbstractItemModel::layoutChanged, this, [this] { ApplyHiddenRows(); });
  connect(ComboBox_Unit, &QComboBox::currentIndexChanged, this, [this](int index) {
    // The index is -1 when a box has no current item; clamping turns this into 0 and keeps the
    // lookup within the four units. Core gets the unit first, since both models read it when their
    // views ask again.
    Core.Unit = kUnits[static_cast<size_t>(std::clamp(index, 0, 3))];
    Tree->UnitChanged();
    List->UnitChanged();
  });
  connect(ComboBox_Values, &QComboBox::currentIndexChanged, this,
          [this](int index) { Tree->SetValues(static_cast<TDiffValues>(index)); });
  connect(ComboBox_TreeCompareField, &QComboBox::currentIndexChanged, this, [this](int index) {
    // The index is cast here too, so the items must follow TTreeCompareField. The percentages are
    // redone before the refresh because the row colours use them, and a row may now count as
    // changed or unchanged, so the hidden rows are worked out again.
    Core.TreeField = static_cast<TTreeCompareField>(index);
    Core.RefreshTreePercentages();
    Tree->RefreshAll();
    ApplyHiddenRows();
  });
  return page;
}

QWidget* TForm_SizingDifference::BuildListPage() {
  auto* page = new QWidget(this);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("Compare Field:"), page));
  ComboBox_ListCompareField = Combo(page, {"Size", "Files"});
  bar->addWidget(ComboBox_ListCompareField);
  Button_CompareList = new QPushButton(QStringLiteral("Compare"), page);
  Button_AnalysisReport = new QPushButton(QStringLiteral("&Comparison Analysis Report"), page);
  bar->addWidget(Button_CompareList);
  bar->addWidget(Button_AnalysisReport);
  bar->addStretch();
  Panel_ListTitle = new QLabel(page);
  Panel_ListTitle->setStyleSheet(QStringLiteral("font-weight: bold; padding: 3px;"));
  dxTreeList_AnalysisDiff = new QTableView(page);
  dxTreeList_AnalysisDiff->setModel(List);
  // As on the tree page, the mark is cleared before sorting is switched on, so that no column is
  // marked as sorted at the start.
  dxTreeList_AnalysisDiff->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  dxTreeList_AnalysisDiff->setSortingEnabled(true);
  dxTreeList_AnalysisDiff->verticalHeader()->hide();
  // The row height follows the font: a font 16 pixels high gives rows of 22.
  dxTreeList_AnalysisDiff->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  dxTreeList_AnalysisDiff->setSelectionBehavior(QAbstractItemView::SelectRows);
  dxTreeList_AnalysisDiff->setColumnWidth(0, 220);
  dxTreeList_AnalysisDiff->setColumnWidth(1, 60);
  for (int column = 2; column < kDiffListColumnCount; ++column) dxTreeList_AnalysisDiff->setColumnWidth(column, 120);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(bar);
  layout->addWidget(Panel_ListTitle);
  layout->addWidget(dxTreeList_AnalysisDiff, 1);

  connect(Button_CompareList, &QPushButton::clicked, this, &TForm_SizingDifference::CompareCategoriesClick);
  connect(Button_AnalysisReport, &QPushButton::clicked, this, &TForm_SizingDifference::AnalysisReportClick);
  connect(ComboBox_ListCompareField, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Core takes the new field and redoes the percentages first, so that the refreshed list shows
    // the new figures.
    Core.ListField = static_cast<TListCompareField>(index);
    Core.RefreshListPercentages();
    List->RefreshAll();
  });
  return page;
}

void TForm_SizingDifference::BuildNavigator() {
  Navigator = new QTreeWidget(this);
  Navigator->setHeaderHidden(true);
  new QTreeWidgetItem(Navigator, {QStringLiteral("Tree")});
  auto* analysis = new QTreeWidgetItem(Navigator, {QStringLiteral("Analysis")});
  QTreeWidgetItem* group = analysis;
  // Group changes at fixed kinds: 0 and 1 go directly under "Analysis", 2 to 4 under "Date", 5 to
  // 7 under "Time", and from 8 on under "Analysis" again. This works only while the table runs in
  // ascending order of Kind.
  for (const TStatisticNode& node : kStatistics) {
    if (node.Kind == 2) group = new QTreeWidgetItem(analysis, {QStringLiteral("Date")});
    if (node.Kind == 5) group = new QTreeWidgetItem(analysis, {QStringLiteral("Time")});
    if (node.Kind == 8) group = analysis;
    auto* item = new QTreeWidgetItem(group, {QString::fromLatin1(node.Text)});
    item->setData(0, kKindRole, node.Kind);
  }
  connect(Navigator, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { NavigatorClicked(item); });
}

// Each showing starts on the tree page with both navigator branches open, whatever page was in
// front when the window was last hidden.
void TForm_SizingDifference::showEvent(QShowEvent* event) {
  setWindowTitle(Q(S.Config.Product.ProductName) + QStringLiteral(" - Saved Sizing Comparison"));
  Navigator->topLevelItem(0)->setExpanded(true);
  Navigator->topLevelItem(1)->setExpanded(true);
  Pages->setCurrentIndex(0);
  QDialog::showEvent(event);
}

// Accepting and rejecting a QDialog both end here, so the widths are saved however the window is
// closed. They are read before the base class hides it.
void TForm_SizingDifference::done(int result) {
  SaveColumnLayout();
  QDialog::done(result);
}

namespace {
constexpr std::string_view kGridSection = "SizingComparisonGrid";
// The tree's first column gives "Tree0.Width" and the list's gives "List0.Width", so both grids
// share one section without clashing. The keys go by position: a column inserted in the middle
// would take over its neighbour's saved width.
std::string WidthKey(const char* view, int column) { return std::string(view) + std::to_string(column) + ".Width"; }
}  // namespace

void TForm_SizingDifference::LoadColumnLayout() {
  const std::string file = S.Config.Paths().IniDirectory + "/FrameSettings.ini";
  // Without the file, or if it cannot be opened, the widths set by the page builders simply stay.
  if (!QFileInfo::exists(Q(file))) return;
  TKzIniFile ini(S.Config.Paths().IniDirectory);
  if (!ini.OpenFile(file)) return;
  for (int c = 0; c < kDiffTreeColumnCount; ++c)
    dxTreeList_Diff->setColumnWidth(
        c, ini.ReadIntKey(kGridSection, WidthKey("Tree", c), -1, dxTreeList_Diff->columnWidth(c)));
  for (int c = 0; c < kDiffListColumnCount; ++c)
    dxTreeList_AnalysisDiff->setColumnWidth(
        c, ini.ReadIntKey(kGridSection, WidthKey("List", c), -1, dxTreeList_AnalysisDiff->columnWidth(c)));
}

void TForm_SizingDifference::SaveColumnLayout() const {
  TKzIniFile ini(S.Config.Paths().IniDirectory);
  if (!ini.OpenFile(S.Config.Paths().IniDirectory + "/FrameSettings.ini")) return;
  // Created once the file is open and kept until the function returns, so that it spans the writes
  // of both loops. If the file cannot be opened, the widths are not saved and nobody is told.
  TKzIniFile::TWriteBatch batch(ini);
  for (int c = 0; c < kDiffTreeColumnCount; ++c)
    ini.WriteIntKey(kGridSection, WidthKey("Tree", c), dxTreeList_Diff->columnWidth(c));
  for (int c = 0; c < kDiffListColumnCount; ++c)
    ini.WriteIntKey(kGridSection, WidthKey("List", c), dxTreeList_AnalysisDiff->columnWidth(c));
}

void TForm_SizingDifference::NavigatorClicked(QTreeWidgetItem* item) {
  // The tree item has no kind and is known by its caption, so no statistic may be called "Tree".
  if (item->text(0) == QStringLiteral("Tree")) {
    Panel_TreeTitle->setText(QStringLiteral("Tree View"));
    Pages->setCurrentIndex(0);
    return;
  }
  const QVariant kind = item->data(0, kKindRole);
  if (!kind.isValid()) return;  // "Analysis", "Date" and "Time" only group
  // A new kind may change the list's rows, so the model is told before and after. The title is
  // then looked up with the kind as an index into the table.
  List->BeginReplace();
  Core.SetAnalysisKind(kind.toInt());
  List->EndReplace();
  Panel_ListTitle->setText(QString::fromLatin1(kStatistics[kind.toInt()].Title));
  Pages->setCurrentIndex(1);
}

std::optional<TSizingSelection> TForm_SizingDifference::ChooseFromDatabase() {
  // A module of its own: choosing never changes the main window's open database.
  TDataModule_Main module(S.Aliases, S.Config, S.Prompts);
  // The dialog works on the module above, so the module is declared first and is destroyed after
  // it.
  TForm_ChooseSizing dialog({module, S.Config, S.Prompts, [] { return QString(); }}, this);
  dialog.setWindowTitle(QStringLiteral("Select Sizing from Database"));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // The choice is handed back as values of its own, since the dialog and its module end with this
  // function.
  return TSizingSelection{dialog.ChosenDatabase.toStdString(), dialog.ChosenKey, dialog.ChosenDirectory.toStdString(),
                          dialog.ChosenDescription.toStdString(), dialog.ChosenDate};
}

void TForm_SizingDifference::SelectOlder() { ChooseSide(true); }

void TForm_SizingDifference::SelectNewer() { ChooseSide(false); }

void TForm_SizingDifference::ChooseSide(bool older) {
  if (S.SizingInProgress()) {
    S.Prompts.ShowMessage(TMessageKind::Information, "Sizing in Progress - cannot load from Database");
    return;
  }
  // The dialog runs before either model is put into reset, so the views keep working behind it.
  // Cancelling returns at once and leaves the present pair and its rows as they were.
  auto chosen = ChooseSizing();
  if (!chosen) return;
  // The rows of the previous pair go with it.
  Tree->BeginReplace();
  List->BeginReplace();
  if (older) {
    Core.SelectOlder(std::move(*chosen));
    // The label is read back from Core after the selection, since chosen has been moved from by
    // then.
    Label_Older->setText(Q(Core.Older().LabelText()));
  } else {
    Core.SelectNewer(std::move(*chosen));
    Label_Newer->setText(Q(Core.Newer().LabelText()));
  }
  Tree->EndReplace();
  List->EndReplace();
}

// Gives false both when the comparison is refused at the start and when compare itself reports
// failure, so callers cannot tell the two apart and just leave the selection alone.
bool TForm_SizingDifference::RunWithActivity(const std::function<bool()>& compare) {
  // A refusal needs no activity window behind its message.
  if (!Core.ReadyToCompare()) return false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool done = false;
  {
    TForm_SimpleActivity activity(this, QStringLiteral("Comparing Sizings"),
                                  QStringLiteral("This may take a while - Window will disappear when done."));
    // compare blocks the event loop, so pending events are handled first to let the activity
    // window appear. The inner block removes that window before the normal cursor returns.
    QApplication::processEvents();
    done = compare();
  }
  QApplication::restoreOverrideCursor();
  return done;
}

void TForm_SizingDifference::ApplyHiddenRows() {
  // Visits the whole tree even when nothing is to be hidden, as rows hidden earlier have to be
  // shown again.
  const bool hide = CheckBox_HideUnchanged->isChecked();
  const TTreeCompareField field = Core.TreeField;
  // Returns whether the row or one below it changed.
  std::function<bool(const QModelIndex&)> visit = [&](const QModelIndex& parent) {
    bool any = false;
    for (int r = 0; r < Tree->rowCount(parent); ++r) {
      const QModelIndex index = Tree->index(r, 0, parent);
      const TDiffNode* node = Tree->NodeOf(index);
      const TDiffStatus status = RowStatus(node->Data(), field);
      // The children are visited first and on a line of their own, so that a row already known to
      // have changed still has its branch worked through. An unchanged directory with one changed
      // child stays visible as the way to it; an unchanged one with nothing changed below is
      // hidden. NotRecorded counts as unchanged.
      const bool below = visit(index);
      const bool changed = below || (status != TDiffStatus::NoChange && status != TDiffStatus::NotRecorded);
      dxTreeList_Diff->setRowHidden(r, parent, hide && !changed);
      any = any || changed;
    }
    return any;
  };
  visit({});
}

void TForm_SizingDifference::CompareTreesClick() {
  // The reset starts before the comparison because the indexes in the view point straight at nodes
  // that it may replace.
  Tree->BeginReplace();
  const bool done = RunWithActivity([this] { return Core.CompareTrees(); });
  // Ends the reset on refusal and failure too; a model left in reset would keep its views from
  // updating properly.
  Tree->EndReplace();
  // A reset does not send layoutChanged, so the connection that normally hides rows again does not
  // fire here.
  ApplyHiddenRows();
  if (done && Tree->rowCount() > 0) {
    // Opens the first directory and makes it current, so a tree report started right away has a
    // branch to print.
    dxTreeList_Diff->expand(Tree->index(0, 0));
    dxTreeList_Diff->setCurrentIndex(Tree->index(0, 0));
  }
}

void TForm_SizingDifference::CompareCategoriesClick() {
  // Same sequence as for the tree, but only the list model is reset. The list has no hidden rows
  // to restore, so choosing the first row is all that remains.
  List->BeginReplace();
  const bool done = RunWithActivity([this] { return Core.CompareCategories(); });
  List->EndReplace();
  if (done && List->rowCount() > 0) dxTreeList_AnalysisDiff->setCurrentIndex(List->index(0, 0));
}

void TForm_SizingDifference::ShowPreferences() {
  TForm_DiffComparison dialog(S.Config, *Icons, this);
  RunDialog(dialog);
  // Refreshed whatever way the dialog was closed; the rows take their colours from the
  // configuration each time they are drawn, so nothing has to be compared again.
  Tree->RefreshAll();
  List->RefreshAll();
}

// Reached from the menu as well as from the button, so it can run while the statistic page is in
// front. The emptiness test looks at the tree's result here and at the list's in the function
// below.
void TForm_SizingDifference::TreeReportClick() { ReportClick(false, Core.Tree().Empty()); }

void TForm_SizingDifference::AnalysisReportClick() { ReportClick(true, Core.List().empty()); }

void TForm_SizingDifference::ReportClick(bool analysis, bool noRows) {
  // A running Sizing is reported before missing rows, so the user gets one message at a time. Both
  // tests come before the options dialog is made, and an empty OpenReport makes the click do
  // nothing.
  if (S.SizingInProgress()) {
    S.Prompts.ShowMessage(TMessageKind::Information, "Cannot Run a report while Sizing is in Progress!");
    return;
  }
  if (noRows) {
    S.Prompts.ShowMessage(TMessageKind::Information, "No Report/Lines to Print - Perfrom sizing comparison first!");
    return;
  }
  if (OpenReport) OpenReport(analysis);
}

}  // namespace orvalis
