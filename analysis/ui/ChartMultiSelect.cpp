/*
 * Lets the user pick what to chart out of one stored Sizing: directories from its tree, or a
 * category from its statistics. LoadChartTree remembers the database and key and fills the tree,
 * and a click in the navigator reads categories for that same pair, so the tree has to be loaded
 * first. NavigatorClicked sets AnalysisMode and Kind, and these decide what ChartIt takes up.
 * ChartIt gives the choice to a single chart dialog, made in the constructor and used again for
 * each chart, then shows it through ShowGraph. Database errors raised while reading are caught
 * here and turned into warnings.
 */
#include "analysis/ui/ChartMultiSelect.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "analysis/ui/ChartMultiGraph.h"
#include "analysis/ui/MultiCategoryListModel.h"
#include "analysis/ui/MultiDirTreeModel.h"
#include "database/DbConnection.h"
#include "engine/HandledException.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"

namespace orvalis {
namespace {

// The length is passed along because a string_view need not end in a null character.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Navigator items carry an int under this role: zero or more is an index into MultiChartKinds(),
// and the two negative marks below stand for entries that are not a kind. The marks must stay
// negative so that they cannot collide with an index.
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kTreeEntry = -1;
constexpr int kGroupEntry = -2;

QLabel* TitlePanel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setStyleSheet(QStringLiteral("font-weight: bold; padding: 4px;"));
  return label;
}

}  // namespace

TForm_ChartMultiSelect::TForm_ChartMultiSelect(TMultiChartServices& services, QWidget* parent)
    : QDialog(parent), S(services) {
  setObjectName(QStringLiteral("TForm_ChartMultiSelect"));
  resize(860, 560);
  Form_ChartMultiGraph = new TForm_ChartMultiGraph(S, this);

  auto* layout = new QVBoxLayout(this);
  auto* split = new QSplitter(Qt::Horizontal, this);
  layout->addWidget(split, 1);

  dxTreeList_Navigator = new QTreeWidget(split);
  dxTreeList_Navigator->setObjectName(QStringLiteral("dxTreeList_Navigator"));
  dxTreeList_Navigator->setHeaderHidden(true);
  const auto entry = [](QTreeWidgetItem* parentItem, const QString& text, int kind) {
    auto* item = new QTreeWidgetItem(parentItem, {text});
    item->setData(0, kKindRole, kind);
    return item;
  };
  auto* tree = new QTreeWidgetItem(dxTreeList_Navigator, {QStringLiteral("Tree")});
  tree->setData(0, kKindRole, kTreeEntry);
  auto* analysis = new QTreeWidgetItem(dxTreeList_Navigator, {QStringLiteral("Analysis")});
  analysis->setData(0, kKindRole, kGroupEntry);
  // The Date and Time groups are made when the first kind belonging to them turns up, so their
  // place under Analysis follows the order of the table and a group without kinds does not appear.
  QTreeWidgetItem* date = nullptr;
  QTreeWidgetItem* time = nullptr;
  for (size_t i = 0; i < MultiChartKinds().size(); ++i) {
    const TMultiChartKindInfo& kind = MultiChartKinds()[i];
    QTreeWidgetItem* under = analysis;
    if (kind.Group == "Date") {
      if (!date) date = entry(analysis, QStringLiteral("Date"), kGroupEntry);
      under = date;
    } else if (kind.Group == "Time") {
      if (!time) time = entry(analysis, QStringLiteral("Time"), kGroupEntry);
      under = time;
    }
    // What is stored is the position in MultiChartKinds(), not the enum value; NavigatorClicked
    // uses it to index the same table.
    entry(under, Q(kind.Entry), static_cast<int>(i));
  }
  connect(dxTreeList_Navigator, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { NavigatorClicked(item); });
  split->addWidget(dxTreeList_Navigator);

  PageControl = new QStackedWidget(split);
  auto* treePage = new QWidget(PageControl);
  treePage->setObjectName(QStringLiteral("Tree"));
  auto* treeColumn = new QVBoxLayout(treePage);
  treeColumn->setContentsMargins(0, 0, 0, 0);
  Panel_TreeTitle = TitlePanel(QStringLiteral("Tree View"), treePage);
  treeColumn->addWidget(Panel_TreeTitle);
  TreeItems = new TMultiDirTreeModel(Tree, this);
  dxTreeList_Tree = new QTreeView(treePage);
  dxTreeList_Tree->setObjectName(QStringLiteral("dxTreeList_Tree"));
  dxTreeList_Tree->setModel(TreeItems);
  dxTreeList_Tree->setUniformRowHeights(true);
  dxTreeList_Tree->header()->setSectionsClickable(true);
  dxTreeList_Tree->header()->setStretchLastSection(false);
  // This call sets the mode of all columns, so the stretch for column 0 has to come after it or it
  // would be overwritten. The model is set earlier because the column must exist before it can be
  // given a mode of its own.
  dxTreeList_Tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  dxTreeList_Tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  dxTreeList_Tree->header()->setToolTip(
      QStringLiteral("Click a column to sort on it; Shift and click to sort on it as well"));
  // The arrow goes to the first key the model reports after sorting, which need not be the column
  // just clicked when Shift added a further key. The key list must not be empty here, since
  // front() is read unchecked.
  connect(dxTreeList_Tree->header(), &QHeaderView::sectionClicked, this, [this](int section) {
    const bool add = QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    TreeItems->SortOn(static_cast<TMultiDirColumn>(section), add);
    const TMultiDirSortKey& first = TreeItems->SortKeys().front();
    dxTreeList_Tree->header()->setSortIndicatorShown(true);
    dxTreeList_Tree->header()->setSortIndicator(static_cast<int>(first.Column),
                                                first.Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
  });
  connect(dxTreeList_Tree, &QTreeView::doubleClicked, this, [this] { ChartIt(); });
  // Control and a click add a directory to chart together with the others (five at most).
  dxTreeList_Tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  treeColumn->addWidget(dxTreeList_Tree);
  // The tree page is added first and so has index 0, the analysis page index 1; showEvent and
  // NavigatorClicked switch pages by these numbers.
  PageControl->addWidget(treePage);

  auto* analysisPage = new QWidget(PageControl);
  analysisPage->setObjectName(QStringLiteral("Analysis"));
  auto* analysisColumn = new QVBoxLayout(analysisPage);
  analysisColumn->setContentsMargins(0, 0, 0, 0);
  Panel_AnalysisTitle = TitlePanel(QString(), analysisPage);
  analysisColumn->addWidget(Panel_AnalysisTitle);
  Categories = new TMultiCategoryListModel(this);
  dxTreeList_Analysis = new QTableView(analysisPage);
  dxTreeList_Analysis->setObjectName(QStringLiteral("dxTreeList_Analysis"));
  dxTreeList_Analysis->setModel(Categories);
  dxTreeList_Analysis->setSelectionBehavior(QAbstractItemView::SelectRows);
  dxTreeList_Analysis->setSelectionMode(QAbstractItemView::SingleSelection);
  dxTreeList_Analysis->verticalHeader()->hide();
  dxTreeList_Analysis->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  dxTreeList_Analysis->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  connect(dxTreeList_Analysis, &QTableView::doubleClicked, this, [this] { ChartIt(); });
  analysisColumn->addWidget(dxTreeList_Analysis);
  PageControl->addWidget(analysisPage);
  split->addWidget(PageControl);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 4);

  auto* buttons = new QHBoxLayout;
  BitBtn_ChartIt = new QPushButton(QStringLiteral("Chart It"), this);
  BitBtn_ChartIt->setObjectName(QStringLiteral("BitBtn_ChartIt"));
  BitBtn_ChartIt->setToolTip(QStringLiteral("Click to see the chart for the selected directory or analysis catagory "));
  BitBtn_ChartIt->setDefault(true);
  auto* close = new QPushButton(QStringLiteral("&Close"), this);
  buttons->addStretch();
  buttons->addWidget(BitBtn_ChartIt);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(BitBtn_ChartIt, &QPushButton::clicked, this, &TForm_ChartMultiSelect::ChartIt);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// The tree goes before the dialog's widgets do: the view lets go of it first.
TForm_ChartMultiSelect::~TForm_ChartMultiSelect() { dxTreeList_Tree->setModel(nullptr); }

// The page is chosen again from AnalysisMode at each showing, so what is visible agrees with what
// ChartIt will read.
void TForm_ChartMultiSelect::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  setWindowTitle(Q(S.Reports.Product.ProductName) + QStringLiteral(" - Select Item for Charting"));
  PageControl->setCurrentIndex(AnalysisMode ? 1 : 0);
  for (int i = 0; i < dxTreeList_Navigator->topLevelItemCount(); ++i)
    dxTreeList_Navigator->topLevelItem(i)->setExpanded(true);
}

// Entry texts are matched exactly at any depth, and the parent's text then tells apart equal
// entries in different groups. With an empty group, a top-level item or one directly under
// Analysis is accepted, so ("", "Tree") finds the top entry; with "Date", the parent must be the
// Date group. Gives null when nothing fits.
QTreeWidgetItem* TForm_ChartMultiSelect::NavigatorEntry(const QString& group, const QString& entry) const {
  const auto items = dxTreeList_Navigator->findItems(entry, Qt::MatchExactly | Qt::MatchRecursive);
  for (QTreeWidgetItem* item : items) {
    const QTreeWidgetItem* parentItem = item->parent();
    const QString under = parentItem ? parentItem->text(0) : QString();
    if (group.isEmpty() ? (under.isEmpty() || under == u"Analysis") : under == group) return item;
  }
  return nullptr;
}

// The database and key are stored before anything can fail, because later navigator clicks read
// their categories with them whatever this call returns.
bool TForm_ChartMultiSelect::LoadChartTree(const std::string& database, int32_t key) {
  Database = database;
  SizingKey = key;
  Tree.Clear();
  try {
    TDbConnection* db = S.Open(database);
    if (!db) return false;
    Tree.Load(ReadTreeRows(*db, key, false));
    // Deleted since it was chosen, say.
    if (Tree.IsEmpty())
      S.Prompts.ShowMessage(TMessageKind::Warning,
                            "Sizing " + std::to_string(key) + " of " + database + " has no stored directories");
  } catch (const TDatabaseError& error) {
    NoteHandledException("Reading a Sizing to chart", error);
    // Drops whatever was loaded before the error, so the emptiness test below makes the call
    // return false.
    Tree.Clear();
    S.Prompts.ShowMessage(TMessageKind::Warning, "Cannot read Sizing " + std::to_string(key) + ": " + error.what());
  }
  const TInputObject& input = S.Reports.Output.Input();
  // Reached after a caught error as well as after a successful read, so the model is reloaded for
  // an empty tree too, with the name and size display settings in force now.
  TreeItems->Reload(input.ShowFullDirName, input.ShowSizeIn);
  if (Tree.IsEmpty()) return false;
  const QModelIndex root = TreeItems->index(0, 0);
  dxTreeList_Tree->expand(root);
  // Making the root current also selects it, so Chart It has a directory to work on before the
  // user has clicked anything.
  dxTreeList_Tree->setCurrentIndex(root);
  return true;
}

// The list is built aside and handed to the model in one piece. When Open gives null or the read
// throws, it is handed over empty, so the categories of an earlier kind do not remain. Kind is not
// changed here; NavigatorClicked sets it before calling, and ChartIt later sends it along with the
// category.
void TForm_ChartMultiSelect::LoadChartCategories(const std::string& database, int32_t key, TStoredCategoryKind kind) {
  std::vector<TMultiDirAnalysisInfo> list;
  try {
    if (TDbConnection* db = S.Open(database))
      for (TStoredCategoryRow& row : ReadCategoryRows(*db, key, kind))
        list.push_back({std::move(row.Category), row.TotSize, row.TotFiles});
  } catch (const TDatabaseError& error) {
    NoteHandledException("Reading a Sizing to chart", error);
    S.Prompts.ShowMessage(TMessageKind::Warning, "Cannot read Sizing " + std::to_string(key) + ": " + error.what());
  }
  Categories->SetCategories(std::move(list), S.Reports.Output.Input().ShowSizeIn);
}

void TForm_ChartMultiSelect::NavigatorClicked(QTreeWidgetItem* item) {
  if (!item) return;
  const int kind = item->data(0, kKindRole).toInt();
  // A click on a group heading changes neither the page nor the mode.
  if (kind == kGroupEntry) return;
  AnalysisMode = true;
  if (kind == kTreeEntry) {
    Panel_TreeTitle->setText(QStringLiteral("Tree View"));
    PageControl->setCurrentIndex(0);
    AnalysisMode = false;
  } else {
    // Both negative marks have been dealt with above, so the cast to an unsigned index is valid.
    Kind = MultiChartKinds()[static_cast<size_t>(kind)].Kind;
    // The old rows go before the title changes, so they are not shown under the new kind's title
    // while the read runs.
    Categories->SetCategories({}, S.Reports.Output.Input().ShowSizeIn);
    Panel_AnalysisTitle->setText(Q(MultiChartKinds()[static_cast<size_t>(kind)].ListTitle));
    PageControl->setCurrentIndex(1);
  }
  // Runs for the Tree entry as well, with the kind chosen last, or Size if none has been chosen.
  LoadChartCategories(Database, SizingKey, Kind);
}

// Reads the choice from the list that AnalysisMode points to, prepares the chart, and shows it
// last. Each refusal returns before ShowGraph, so a message is never followed by an outdated
// chart.
void TForm_ChartMultiSelect::ChartIt() {
  constexpr std::string_view kNothingSelected = "A item must be selected before you can chart it";
  if (AnalysisMode) {
    const QModelIndex current = dxTreeList_Analysis->currentIndex();
    // A view can have a current index while nothing is selected, so the selection is tested before
    // the current row is used.
    const TMultiDirAnalysisInfo* category =
        dxTreeList_Analysis->selectionModel()->hasSelection() ? Categories->CategoryAt(current.row()) : nullptr;
    if (!category) {
      S.Prompts.ShowMessage(TMessageKind::Information, kNothingSelected);
      return;
    }
    // The root directory only serves the chart's titles; without a loaded tree it is an empty
    // string.
    const std::string root = Tree.IsEmpty() ? std::string() : Tree.RootNode()->Data().Directory;
    Form_ChartMultiGraph->ChartCategory(Kind, root, category->Category);
  } else {
    const TMultiDirNode* node = TMultiDirTreeModel::NodeOf(dxTreeList_Tree->currentIndex());
    if (!node) {
      S.Prompts.ShowMessage(TMessageKind::Information, kNothingSelected);
      return;
    }
    // Several selected directories chart together, the current one first.
    std::vector<std::pair<std::string, std::string>> chosen{{node->Data().Directory, node->Data().NameHash}};
    // selectedRows gives one index per row, so a directory is not counted once per column. The
    // current node is already at the front and is skipped here: five selected rows including the
    // current one give 1 + 4 = 5 entries and pass the check below, while six are refused as a
    // whole rather than cut down to five.
    for (const QModelIndex& index : dxTreeList_Tree->selectionModel()->selectedRows()) {
      const TMultiDirNode* other = TMultiDirTreeModel::NodeOf(index);
      if (other && other != node) chosen.emplace_back(other->Data().Directory, other->Data().NameHash);
    }
    if (chosen.size() > TForm_ChartMultiGraph::kMaxSeries) {
      S.Prompts.ShowMessage(TMessageKind::Information, "At most five directories can be charted together");
      return;
    }
    Form_ChartMultiGraph->ChartDirectories(chosen);
  }
  ShowGraph(*Form_ChartMultiGraph);
}

}  // namespace orvalis
