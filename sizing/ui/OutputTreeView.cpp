/*
 * Shows the sized directory tree above two optional panes, for the files and for the permissions
 * of the focused directory, and carries out the commands on them. The tree and its sort order
 * belong to the session; nodes are removed, cleared and reordered through session calls, and
 * paired begin and end methods keep TreeModel in step. A change of the current row runs
 * FocusChanged, which refills the open panes, except while Running or Removing is set. During a
 * run TTreeProgress brings new rows to the model in batches, and AfterRun then gives the tree its
 * starting look.
 */
#include "sizing/ui/OutputTreeView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <cstring>

#include "engine/HandledException.h"
#include "engine/InputEnums.h"
#include "engine/InputObject.h"
#include "engine/ListRoutines.h"
#include "engine/OutputObject.h"
#include "engine/PathRoutines.h"
#include "engine/TextCase.h"
#include "engine/UserPrompts.h"
#include "shell/KzIniFile.h"
#include "shell/session/OrvalisSession.h"
#include "sizing/DirectoryFiles.h"
#include "sizing/FtpSizer.h"
#include "sizing/NodeDirectory.h"
#include "sizing/RunLog.h"
#include "sizing/SizingProgress.h"
#include "sizing/TreeFileCommands.h"
#include "sizing/ui/ColumnCustomizeDialog.h"
#include "sizing/ui/DirDetailsDelegate.h"
#include "sizing/ui/DirDetailsModel.h"
#include "sizing/ui/EscapeWhileWaiting.h"
#include "sizing/ui/PermissionsPane.h"
#include "sizing/ui/SizingTreeModel.h"
#include "sizing/ui/TreeCellDelegate.h"
#include "sizing/ui/TreeCells.h"

namespace orvalis {
namespace {

constexpr int kViewSyncMs = 250;  // new rows and figures reach the view in batches
const char* const kLayoutSection = "dxTreeList_Main";
const char* const kDetailsSection = "dxTreeList_DirDetails";

constexpr int DetailsColumnCount = TDirDetailsModel::ColumnCount;
constexpr int kDetailsOwnerColumn = TDirDetailsModel::Owner;
const char* const kOpenInFileManager = "Open in File Manager";

// A date cell as wide as the longest date the user's format gives, plus the cell's margins.
int DateColumnWidth(const QWidget& view) {
  // Month, day, hour, minute and second all have two digits here, so a format without leading
  // zeros reaches its full width too.
  const QString widest = FormatShortDateTime(EncodeDateTime(2028, 12, 28, 20, 58, 58));
  return view.fontMetrics().horizontalAdvance(QStringLiteral(" ") + widest) + 24;
}

const TTreeColumn kDateColumns[] = {TTreeColumn::DirLastCrtDate, TTreeColumn::DirLastModDate,
                                    TTreeColumn::DirLastAccDate};

}  // namespace

// The run's progress as this view sees it: tree changes reach the model, new rows are shown in
// batches, and everything else goes on to the main window.
class TForm_OutputTreeView::TTreeProgress final : public TForwardingProgress {
 public:
  // Calls that are not overridden go on to the outer progress through the base class; the
  // overrides update the view first and then forward where the main window needs to know.
  TTreeProgress(TForm_OutputTreeView& view, TSizingProgress& outer) : TForwardingProgress(&outer), View(view) {}

  void SetUnitText(std::string_view t) override {
    View.TreeModel->SetUnitText(QString::fromStdString(std::string(t)));
    TForwardingProgress::SetUnitText(t);
  }
  void SetSizingRunning(bool running) override {
    View.TreeModel->SetRunWriting(running);
    TForwardingProgress::SetSizingRunning(running);
  }
  // Between these two calls the core may free nodes the view still points at; no events run
  // in between except while the walk only appends, which Sync announces.
  void TreeChanging() override { Changing = true; }
  // The model is rebuilt from the tree because rows may have changed without being announced one
  // by one. Restarting the clock spares a sync right after it.
  void TreeChanged() override {
    Changing = false;
    View.TreeModel->ResetFromTree();
    SyncClock.restart();
  }
  void ClearDetailPanes() override {
    View.DetailsRows->Clear();
    TForwardingProgress::ClearDetailPanes();
  }
  void ProcessEvents() override {
    // The first call syncs at once because the clock has not started; later ones wait until 250 ms
    // have passed. The sync comes before the events are processed, so a repaint finds the model
    // and the tree in agreement.
    if (Changing && (!SyncClock.isValid() || SyncClock.elapsed() >= kViewSyncMs)) {
      View.TreeModel->Sync();
      // The root is opened as soon as it has a row, so that the directories found below it are
      // seen during the run.
      if (const TSizingNode* first = View.SizingTree.First();
          first && !View.dxTreeList_Main->isExpanded(View.TreeModel->IndexOf(first)))
        View.dxTreeList_Main->expand(View.TreeModel->IndexOf(first));
      SyncClock.restart();
    }
    TForwardingProgress::ProcessEvents();
  }

 private:
  TForm_OutputTreeView& View;
  // Set between TreeChanging and TreeChanged; ProcessEvents syncs the model only in that span.
  bool Changing = false;
  QElapsedTimer SyncClock;
};

// Input, Output, prompts and log are taken from the session, so the view works on the same objects
// as the run does.
TTreeViewServices::TTreeViewServices(TOrvalisSession& session, TSizingProgress& progress, std::string iniDirectory)
    : Session(session),
      Input(session.Input),
      Output(session.Output),
      Prompts(session.Prompts()),
      Progress(progress),
      Log(session.RunLog()),
      IniDirectory(std::move(iniDirectory)) {}

// The observer base gets the session before S takes the services over, since bases are initialised
// ahead of members. The members below are built from S and refer to the session's own tree and
// sort order, not to copies.
TForm_OutputTreeView::TForm_OutputTreeView(TTreeViewServices services, QWidget* parent)
    : TForm_BaseOutputDock(QStringLiteral("Tree"), parent),
      TScopedSessionObserver(services.Session),
      S(std::move(services)),
      FileCommands(S.Prompts),
      SizingTree(S.Session.Tree),
      SortOrder(S.Session.SortOrder),
      Progress(std::make_unique<TTreeProgress>(*this, S.Progress)) {
  // Largest directories first until the user picks other keys.
  SortOrder.SetSortedColumns({{TTreeColumn::DirSize, TSortMark::Up}});
  // From here on the session's run reports to this view's progress object; the destructor
  // withdraws it before the object goes.
  S.Session.WatchProgress(Progress.get());

  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* split = new QSplitter(Qt::Vertical, body);
  layout->addWidget(split);

  TreeModel = new TSizingTreeModel(SizingTree, SortOrder, S.Input, this);
  dxTreeList_Main = new QTreeView(split);
  dxTreeList_Main->setObjectName(QStringLiteral("dxTreeList_Main"));
  dxTreeList_Main->setModel(TreeModel);
  dxTreeList_Main->setItemDelegate(new TTreeCellDelegate(*dxTreeList_Main, S.Input));
  dxTreeList_Main->setUniformRowHeights(true);
  dxTreeList_Main->setAlternatingRowColors(false);
  dxTreeList_Main->setSelectionMode(QAbstractItemView::SingleSelection);
  dxTreeList_Main->setContextMenuPolicy(Qt::CustomContextMenu);
  // A double click on the root opens the rename dialog, and it should not fold the tree as well.
  dxTreeList_Main->setExpandsOnDoubleClick(false);
  dxTreeList_Main->header()->setSectionsMovable(true);
  dxTreeList_Main->header()->setSectionsClickable(true);
  dxTreeList_Main->header()->setStretchLastSection(false);
  dxTreeList_Main->setColumnWidth(0, 260);
  // Column 0 got its width above. The date columns are set once more further down, from the user's
  // date format.
  for (int c = 1; c < kTreeColumnCount; ++c)
    dxTreeList_Main->setColumnWidth(c, IsNumericColumn(static_cast<TTreeColumn>(c)) ? 150 : 130);
  split->addWidget(dxTreeList_Main);

  PaneArea = new QSplitter(Qt::Horizontal, split);
  PermissionsPane = new TPermissionsPane(PaneArea);
  DetailsPane = new QWidget(PaneArea);
  auto* detailsLayout = new QVBoxLayout(DetailsPane);
  detailsLayout->setContentsMargins(0, 0, 0, 0);
  DetailsRows = new TDirDetailsModel(this);
  dxTreeList_DirDetails = new QTreeView(DetailsPane);
  dxTreeList_DirDetails->setObjectName(QStringLiteral("dxTreeList_DirDetails"));
  dxTreeList_DirDetails->setToolTip(
      QStringLiteral("Directory Details - showing you the files in the currently highlighted directory"));
  dxTreeList_DirDetails->setRootIsDecorated(false);
  dxTreeList_DirDetails->setUniformRowHeights(true);
  dxTreeList_DirDetails->setModel(DetailsRows);
  dxTreeList_DirDetails->setItemDelegate(new TDirDetailsDelegate(dxTreeList_DirDetails));
  dxTreeList_DirDetails->setSelectionMode(QAbstractItemView::SingleSelection);
  dxTreeList_DirDetails->setSortingEnabled(true);
  dxTreeList_DirDetails->sortByColumn(-1, Qt::AscendingOrder);  // listing order until a header is clicked
  dxTreeList_DirDetails->setContextMenuPolicy(Qt::CustomContextMenu);
  dxTreeList_DirDetails->setColumnWidth(TDirDetailsModel::FileName, 220);
  for (int c : {TDirDetailsModel::CrtDate, TDirDetailsModel::ModDate, TDirDetailsModel::AccDate})
    dxTreeList_DirDetails->setColumnWidth(c, DateColumnWidth(*dxTreeList_DirDetails));
  Label_DetailsNote = new QLabel(DetailsPane);
  Label_DetailsNote->setObjectName(QStringLiteral("Label_DetailsNote"));
  Label_DetailsNote->setWordWrap(true);
  Label_DetailsNote->setStyleSheet(QStringLiteral("background: #fff6d5; padding: 2px;"));
  Label_DetailsNote->hide();
  detailsLayout->addWidget(Label_DetailsNote);
  detailsLayout->addWidget(dxTreeList_DirDetails);
  auto* detailsStatus = new QHBoxLayout;
  RzStatusPane__DD_Files = new QLabel(QStringLiteral("Files : "), DetailsPane);
  RzStatusPane__DD_Size = new QLabel(QStringLiteral("Size : "), DetailsPane);
  for (QLabel* pane : {RzStatusPane__DD_Files, RzStatusPane__DD_Size}) {
    pane->setFrameShape(QFrame::StyledPanel);
    detailsStatus->addWidget(pane, 1);
  }
  detailsLayout->addLayout(detailsStatus);
  split->addWidget(PaneArea);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  setWidget(body);

  for (TTreeColumn c : kDateColumns)
    dxTreeList_Main->setColumnWidth(static_cast<int>(c), DateColumnWidth(*dxTreeList_Main));
  // The selected row is black, the branch area beside it too.
  QPalette selection = dxTreeList_Main->palette();
  selection.setColor(QPalette::Highlight, Qt::black);
  selection.setColor(QPalette::HighlightedText, Qt::white);
  dxTreeList_Main->setPalette(selection);
  dxTreeList_DirDetails->setPalette(selection);
  CreateActions();
  ShowPanes(false, false);

  // Header clicks go through SortByColumn and not through the view's own sorting, because the
  // order belongs to the session and can have several keys; Shift adds a key.
  connect(dxTreeList_Main->header(), &QHeaderView::sectionClicked, this, [this](int section) {
    SortByColumn(static_cast<TTreeColumn>(section), QApplication::keyboardModifiers() & Qt::ShiftModifier);
  });
  connect(dxTreeList_Main, &QTreeView::customContextMenuRequested, this, &TForm_OutputTreeView::ShowExplorerPopUp);
  connect(dxTreeList_DirDetails, &QTreeView::customContextMenuRequested, this, &TForm_OutputTreeView::ShowDetailsPopUp);
  // The sort key's column may scroll out of view or be hidden: the header's tooltip says so.
  QHeaderView* header = dxTreeList_Main->header();
  connect(header, &QHeaderView::sectionResized, this, [this] { UpdateSortIndicator(); });
  connect(header, &QHeaderView::sectionMoved, this, [this] { UpdateSortIndicator(); });
  connect(header, &QHeaderView::geometriesChanged, this, [this] { UpdateSortIndicator(); });
  connect(dxTreeList_Main->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { UpdateSortIndicator(); });
  connect(dxTreeList_Main, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
    if (TreeModel->NodeOf(index) == SizingTree.First()) RenameRootNode();
  });
  // The selection model exists only once setModel has run, and a later setModel would replace it
  // and lose this connection. While a run or a removal is under way the nodes are in flux, so the
  // panes are left alone.
  connect(dxTreeList_Main->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    if (!Running && !Removing) FocusChanged();
  });
  // The order matters: the saved widths are read first, then date columns that came out too narrow
  // are widened, and the sort tooltip is worked out from the final layout.
  LoadLayout();
  FitDateColumns();
  UpdateSortIndicator();
}

// The session outlives the view: its run shows nothing from here on.
TForm_OutputTreeView::~TForm_OutputTreeView() { S.Session.WatchProgress(nullptr); }

// Builds the menu actions once. They are children of the view and are reused by each popup, so a
// change of visibility or enabled state lasts until it is set back.
void TForm_OutputTreeView::CreateActions() {
  const auto make = [this](const QString& text, auto slot) {
    auto* action = new QAction(text, this);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  // Hiding needs no refill; showing does, because the pane is not kept up to date while it is
  // hidden.
  Action_ToggleDirDetails = make(QStringLiteral("Toggle &Directory Details"), [this] {
    ShowPanes(!ShowDetails, ShowPermissions);
    if (ShowDetails) FillDetails();
  });
  // FillPermissions checks for itself whether the pane is shown, so it can be called in both
  // directions.
  Action_ToggleNTPermissions = make(QStringLiteral("Toggle Directory Permissions/Rights"), [this] {
    ShowPanes(ShowDetails, !ShowPermissions);
    FillPermissions();
  });
  Action_PrintNTPermissionssList = new QAction(QStringLiteral("Print &NTFS Permissions/Novell Rights"), this);
  Action_FullExpand = make(QStringLiteral("Expand &Full Tree"), [this] { dxTreeList_Main->expandAll(); });
  Action_FullCollapse = make(QStringLiteral("Collapse &Full Tree"), [this] { dxTreeList_Main->collapseAll(); });
  Action_BranchExpand = make(QStringLiteral("Expand &Branch"), [this] { ExpandBranch(true); });
  Action_BranchCollapse = make(QStringLiteral("Collapse &Branch"), [this] { ExpandBranch(false); });
  Action_CustomizeColumns = make(QStringLiteral("Customize Tree Columns"), [this] { CustomizeColumns(); });
  // The state is kept as a dynamic property on the widget; an unset property reads as false, so
  // the first toggle turns the lines on.
  Action_ToggleDirDetailsGridLines = make(QStringLiteral("&Toggle Grid Lines"), [this] {
    const bool on = !dxTreeList_DirDetails->property("orvalisGridLines").toBool();
    dxTreeList_DirDetails->setProperty("orvalisGridLines", on);
    dxTreeList_DirDetails->setStyleSheet(on ? QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }")
                                            : QString());
  });
  Action_CustomizeDirDetailsTreeList =
      make(QStringLiteral("Customize Directory Details"), [this] { CustomizeDetailsColumns(); });
  Action_JumpToExplorer =
      make(QString::fromLatin1(kOpenInFileManager), [this] { FileCommands.OpenInFileManager(FocusedPath()); });
  Action_OpenTerminal = make(QStringLiteral("Open &Terminal Here"), [this] { OpenTerminalHere(); });
  Action_MoveToTrash = make(QStringLiteral("Move to T&rash"), [this] { RemoveFocusedDirectory(true); });
  Action_DeleteDirectory = make(QStringLiteral("&Delete"), [this] { RemoveFocusedDirectory(false); });
  Action_CopyPath = make(QStringLiteral("&Copy Path"), [this] { CopyFocusedPath(); });
  for (QAction* a : {Action_ToggleDirDetails, Action_ToggleNTPermissions, Action_FullExpand, Action_FullCollapse,
                     Action_BranchExpand, Action_BranchCollapse, Action_CustomizeColumns, Action_JumpToExplorer})
    dxTreeList_Main->addAction(a);

  Action_DirDetails_Open = make(QStringLiteral("&Open"), [this] { FileCommands.Open(FocusedFilePath()); });
  Action_DirDetails_OpenFolder =
      make(QString::fromLatin1(kOpenInFileManager), [this] { FileCommands.OpenInFileManager(FocusedPath()); });
  Action_DirDetails_MoveToTrash = make(QStringLiteral("Move to T&rash"), [this] { RemoveFocusedFile(true); });
  Action_DirDetails_Delete = make(QStringLiteral("&Delete"), [this] { RemoveFocusedFile(false); });
  Action_DirDetails_CopyPath = make(QStringLiteral("&Copy Path"), [this] { CopyPath(FocusedFilePath()); });
}

// Called for a change of the current row and by NodeRemoved. Both fills fall back to the root when
// no node is focused.
void TForm_OutputTreeView::FocusChanged() {
  if (ShowDetails) FillDetails();
  FillPermissions();
  emit NodeChanged();
}

// Runs a sizing to its end and brings the view back into step whatever the result. Returns false
// when a run is already active, when the session did not start one or when an exception ended it;
// SizingFinished is emitted in each case but the first.
bool TForm_OutputTreeView::StartSizing(bool addToSizing, const TSizingSettings& settings) {
  if (Running) return false;
  S.Session.Run().Settings() = settings;
  bool started = false;
  try {
    // An exception leaves started at false, so the code below takes the branch that refills the
    // panes and the caller sees a run that did not succeed.
    started = S.Session.RunSizing(addToSizing);
  } catch (const std::exception& error) {
    NoteHandledException("Running a Sizing", error);
    // The run logs its own failures; whatever escapes must not leave the view busy.
    S.Log.Log(std::string("*** The Sizing ended with an error: ") + error.what());
    Progress->ReportError(std::string("The Sizing ended with an error: ") + error.what());
    TreeModel->ResetFromTree();
  }
  TreeModel->ResetFromTree();
  if (started) {
    AfterRun();
  } else {
    // Nothing changed: the panes emptied for the run show the tree again.
    FillDetails();
    FillPermissions();
  }
  // Emitted after the panes are filled, so that a listener finds the view in its final state.
  emit SizingFinished();
  return started;
}

// Folds the tree to the root and its first level and focuses the root. With an empty tree there is
// nothing to focus, and both panes are cleared.
void TForm_OutputTreeView::AfterRun() {
  const TSizingNode* first = SizingTree.First();
  UpdateSortIndicator();
  if (!first) {
    DetailsRows->Clear();
    FillPermissions();
    return;
  }
  const QModelIndex index = TreeModel->IndexOf(first);
  dxTreeList_Main->collapseAll();
  dxTreeList_Main->expand(index);
  dxTreeList_Main->setCurrentIndex(index);
  // The panes are filled here as well because setCurrentIndex raises no signal when the root was
  // current already. For an FTP directory this listing is left out, as it means another wait for
  // the server.
  if (ShowDetails && !IsFtpEntry(S.Input.Directory)) FillDetails();
  FillPermissions();
}

// The editors are read first, since the unit suffix is worked out from Input and would show the
// previous choice otherwise.
void TForm_OutputTreeView::RefreshTreeCells() {
  Progress->ReadEditorsIntoInput();
  TreeModel->SetUnitText(QString::fromStdString(S.Input.UnitSuffix(false)));
}

void TForm_OutputTreeView::RecalcAllPercentages() {
  SizingTree.RecalcAllPercentages();
  RefreshTreeCells();
}

void TForm_OutputTreeView::ClearTree() { S.Session.ClearTree(); }

void TForm_OutputTreeView::DeleteNode(TSizingNode& node) { S.Session.RemoveNode(node); }

// The panes are emptied because they describe a node that the run may replace. Running then blocks
// sorting, renaming, removing and refills on focus changes until RunEnded.
void TForm_OutputTreeView::RunStarted() {
  Running = true;
  DetailsRows->Clear();
  PermissionsPane->Clear();
}

void TForm_OutputTreeView::RunEnded(bool) { Running = false; }

// Goes before the old nodes are freed: the panes let go of them and the model opens a reset. Each
// call needs its TreeReplaced, or the views stay in the middle of a reset.
void TForm_OutputTreeView::TreeReplacing() {
  DetailsRows->Clear();
  PermissionsPane->Clear();
  TreeModel->BeginReset();
}

void TForm_OutputTreeView::TreeReplaced() { TreeModel->EndReset(); }

void TForm_OutputTreeView::NodeRemoving(const TSizingNode& branch) {
  // Set before BeginRemove because taking rows out can move the current index, and the panes would
  // then be filled from a tree that is half changed.
  Removing = true;
  TreeModel->BeginRemove(branch);
}

// Closes what NodeRemoving opened. The flag falls only after EndRemove, and FocusChanged is called
// by hand because the signals in between were ignored.
void TForm_OutputTreeView::NodeRemoved() {
  TreeModel->EndRemove();
  Removing = false;
  RefreshTreeCells();
  FocusChanged();
  emit FiguresChanged();
}

// The result can be null, so callers either check it or fall back to the root.
TSizingNode* TForm_OutputTreeView::FocusedNode() const { return TreeModel->NodeOf(dxTreeList_Main->currentIndex()); }

// Ancestors are gathered from the node upwards and opened in reverse: for root/a/b the list is {a,
// root}, and root is expanded before a. A null node opens nothing.
void TForm_OutputTreeView::FocusNode(const TSizingNode* node) {
  // Every ancestor opened from the top, so that the views know each row on the way down.
  std::vector<const TSizingNode*> above;
  for (const TSizingNode* n = node ? node->Parent() : nullptr; n; n = n->Parent()) above.push_back(n);
  for (auto it = above.rbegin(); it != above.rend(); ++it) dxTreeList_Main->expand(TreeModel->IndexOf(*it));
  dxTreeList_Main->setCurrentIndex(TreeModel->IndexOf(node));
}

// A plain click makes the column the sole key, smallest first, and a second click turns it round.
// With a shift click a column that is already a key flips in place and keeps its rank; a new one
// is added as the last key.
void TForm_OutputTreeView::SortByColumn(TTreeColumn column, bool addKey) {
  if (Running) return;  // the run is still appending to the sibling lists
  std::vector<TSortColumn> keys = SortOrder.SortedColumns();
  const auto it = std::find_if(keys.begin(), keys.end(), [&](const TSortColumn& k) { return k.Column == column; });
  if (addKey) {
    if (it != keys.end())
      it->Mark = it->Mark == TSortMark::Up ? TSortMark::Down : TSortMark::Up;
    else
      keys.push_back({column, TSortMark::Down});
  } else {
    // Only a column that is the first key and marked Down changes to Up. From the initial order,
    // size marked Up, a click on the size column gives Down and the next one Up again.
    const TSortMark mark =
        (it != keys.end() && it == keys.begin() && it->Mark == TSortMark::Down) ? TSortMark::Up : TSortMark::Down;
    keys = {{column, mark}};
  }
  TTreeSortOrder order(std::move(keys));
  // The sort moves nodes in the session's tree, so it runs inside ReorderTree instead of being
  // called on the model directly.
  S.Session.ReorderTree([&] { TreeModel->Sort(order); });
  UpdateSortIndicator();
}

// The header can show one arrow, so it stands for the first key and the tooltip names all of them
// in order.
void TForm_OutputTreeView::UpdateSortIndicator() {
  const std::vector<TSortColumn>& keys = SortOrder.SortedColumns();
  QHeaderView* header = dxTreeList_Main->header();
  if (keys.empty()) {
    header->setSortIndicatorShown(false);
    header->setToolTip({});
    return;
  }
  const TSortColumn& first = keys.front();
  const int section = static_cast<int>(first.Column);
  header->setSortIndicatorShown(true);
  // TSortMark::Up means largest first, which is Qt's descending order; the two enums read as
  // opposites.
  header->setSortIndicator(section, first.Mark == TSortMark::Up ? Qt::DescendingOrder : Qt::AscendingOrder);
  QStringList names;
  for (const TSortColumn& key : keys)
    names << TreeColumnCaption(key.Column) +
                 (key.Mark == TSortMark::Up ? QStringLiteral(" (largest first)") : QStringLiteral(" (smallest first)"));
  QString tip = QStringLiteral("Sorted by ") + names.join(QStringLiteral(", then "));
  // The position is relative to the viewport and negative when scrolled off to the left. A column
  // 150 wide at -150 ends at 0 and counts as out of view; at -149 one pixel still shows.
  const int left = header->sectionViewportPosition(section);
  const bool inView = !header->isSectionHidden(section) && left + header->sectionSize(section) > 0 &&
                      left < header->viewport()->width();
  if (!inView)
    tip += QStringLiteral(".  The column \"%1\" is not in view: scroll to it or show it with Customize Tree Columns.")
               .arg(TreeColumnCaption(first.Column));
  header->setToolTip(tip);
}

// Only ever widens the name column: it takes the largest of the present width, 35 percent of the
// viewport and 320. At a viewport of 1200 the share is 420; at 800 it is 280, so 320 applies.
void TForm_OutputTreeView::GiveNamesRoom() {
  const int share = dxTreeList_Main->viewport()->width() * 35 / 100;
  const int width = std::max({dxTreeList_Main->columnWidth(0), share, 320});
  dxTreeList_Main->setColumnWidth(0, width);
}

void TForm_OutputTreeView::FitDateColumns() {
  // A date cut short is worse than a wider column; layouts saved before keep any extra width.
  const int tree = DateColumnWidth(*dxTreeList_Main);
  for (TTreeColumn c : kDateColumns)
    if (dxTreeList_Main->columnWidth(static_cast<int>(c)) < tree)
      dxTreeList_Main->setColumnWidth(static_cast<int>(c), tree);
  const int details = DateColumnWidth(*dxTreeList_DirDetails);
  for (int c : {TDirDetailsModel::CrtDate, TDirDetailsModel::ModDate, TDirDetailsModel::AccDate})
    if (dxTreeList_DirDetails->columnWidth(c) < details) dxTreeList_DirDetails->setColumnWidth(c, details);
}

// Does nothing for an empty tree or during a run. The dialog starts with the text the root row
// shows now, and Cancel puts that same text back.
void TForm_OutputTreeView::RenameRootNode() {
  TSizingNode* first = SizingTree.First();
  if (!first || Running) return;
  const QString current = TreeModel->index(0, 0).data().toString();
  bool ok = false;
  const QString title =
      QInputDialog::getText(this, QStringLiteral("Title of Root Node"),
                            QStringLiteral("Please enter new Title for Root Node:"), QLineEdit::Normal, current, &ok);
  TreeModel->SetNodeName(*first, ok ? title : current);
  RefreshTreeCells();
}

void TForm_OutputTreeView::ExpandBranch(bool expand) {
  // Child rows hang on column 0, while the current index may lie in another column of the row.
  const QModelIndex top = dxTreeList_Main->currentIndex().siblingAtColumn(0);
  if (!top.isValid()) return;
  if (expand) {
    dxTreeList_Main->expandRecursively(top);
    return;
  }
  // Collapsing the top row alone would hide the branch, but QTreeView remembers the open rows
  // below and would show them again at the next expand. An explicit stack is used, so the depth of
  // the tree does not load the call stack.
  std::vector<QModelIndex> stack{top};
  while (!stack.empty()) {
    const QModelIndex i = stack.back();
    stack.pop_back();
    if (!dxTreeList_Main->isExpanded(i)) continue;  // nothing below a closed row is open
    dxTreeList_Main->collapse(i);
    for (int r = 0; r < TreeModel->rowCount(i); ++r) stack.push_back(TreeModel->index(r, 0, i));
  }
}

// Sets both flags and the visibility together; the fill methods test these flags, so panes should
// be shown or hidden through here. The caller does the filling.
void TForm_OutputTreeView::ShowPanes(bool details, bool permissions) {
  ShowDetails = details;
  ShowPermissions = permissions;
  PaneArea->setVisible(details || permissions);
  DetailsPane->setVisible(details);
  PermissionsPane->setVisible(permissions);
  if (details && permissions) {
    // The area can still have no width before the first layout, and max keeps the two sizes equal
    // and above zero: a width of 0 gives {1, 1}.
    const int half = std::max(1, PaneArea->width() / 2);
    PaneArea->setSizes({half, half});
  }
}

// Lists the files of the focused directory, or of the root when nothing is focused. Rows and
// totals are reset first, so that an early return leaves an empty pane and not the previous
// directory's files.
void TForm_OutputTreeView::FillDetails() {
  if (!ShowDetails) return;
  const TSizingNode* node = FocusedNode();
  if (!node) node = SizingTree.First();
  DetailsRows->Clear();
  RzStatusPane__DD_Files->setText(QStringLiteral("Files : ") + FormatLocaleNumber(0, 6));
  RzStatusPane__DD_Size->setText(QStringLiteral("Size : ") + FormatLocaleNumber(0, 12) + QStringLiteral(" Bytes"));
  if (!node) return;
  // An FTP entry is asked from its server; it must not be looked up as a local path.
  if (IsFtpEntry(node->Name())) {
    FillFtpDetails(*node);
    return;
  }
  // A root has no files, and a title is no directory.
  const std::string real = ExistingDirectoryOf(*node);
  if (real.empty()) return;
  const std::string directory = EnsureTrailingSeparator(real);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TDirectoryFiles listed = ListDirectoryFiles(directory, S.Input, S.Output.IsNovellShare,
                                              !dxTreeList_DirDetails->isColumnHidden(kDetailsOwnerColumn));
  // Counted before the next line moves the files out, after which listed.Files no longer holds
  // them.
  const auto count = static_cast<double>(listed.Files.size());
  DetailsRows->SetFiles(std::move(listed.Files));
  QString files = QStringLiteral("Files : ") + FormatLocaleNumber(count, 6);
  // Not an empty directory: one that could not be read (what was read stays listed).
  if (listed.Error != 0)
    files += QStringLiteral("  (could not be read: ") + QString::fromLocal8Bit(std::strerror(listed.Error)) +
             QLatin1Char(')');
  RzStatusPane__DD_Files->setText(files);
  RzStatusPane__DD_Size->setText(QStringLiteral("Size : ") + FormatLocaleNumber(listed.Bytes, 12) +
                                 QStringLiteral(" Bytes"));
  QApplication::restoreOverrideCursor();
}

// Keeps the event loop turning while the server is asked, so the window stays alive. The totals
// are written once the wait is over, from whatever List returned.
void TForm_OutputTreeView::FillFtpDetails(const TSizingNode& node) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TFtpDirectoryDetails& details = S.Session.Ftp().Details();
  TDirectoryFiles listed;
  {
    // The window repaints while the server answers, and Esc stops the wait.
    const TEscapeWhileWaiting escape([&details] { details.Interrupt(); });
    listed = details.List(node.Name(), S.Input, S.Prompts, [] { QCoreApplication::processEvents(); });
  }
  QApplication::restoreOverrideCursor();
  const auto count = static_cast<double>(listed.Files.size());
  DetailsRows->SetFiles(std::move(listed.Files));
  RzStatusPane__DD_Files->setText(QStringLiteral("Files : ") + FormatLocaleNumber(count, 6) +
                                  (details.Interrupted() ? QStringLiteral("  (stopped)") : QString()));
  RzStatusPane__DD_Size->setText(QStringLiteral("Size : ") + FormatLocaleNumber(listed.Bytes, 12) +
                                 QStringLiteral(" Bytes"));
}

// With an empty tree the pane is cleared even while hidden, so it cannot come back with entries of
// a directory that is gone. Otherwise a hidden pane costs no lookup.
void TForm_OutputTreeView::FillPermissions() {
  if (SizingTree.IsEmpty()) {
    PermissionsPane->Clear();
    return;
  }
  if (!ShowPermissions) return;
  const TSizingNode* node = FocusedNode();
  PermissionsPane->FillPermissions(node ? node : SizingTree.First(), S.Output.IsNovellShare);
}

// An empty note hides the label, so it takes no room above the file list.
void TForm_OutputTreeView::SetDetailsNote(const QString& note) {
  Label_DetailsNote->setText(note);
  Label_DetailsNote->setVisible(!note.isEmpty());
}

QString TForm_OutputTreeView::DetailsNote() const { return Label_DetailsNote->text(); }

QString TForm_OutputTreeView::DetailsStatusText() const {
  return RzStatusPane__DD_Files->text() + QLatin1Char('|') + RzStatusPane__DD_Size->text();
}

// Commands that depend on the focused directory, the pane toggles and header clicks are switched
// off for the run. SortByColumn tests Running as well, which covers calls that do not come from
// the header.
void TForm_OutputTreeView::SetSizingInProgress(bool running) {
  for (QAction* a : {Action_JumpToExplorer, Action_OpenTerminal, Action_MoveToTrash, Action_DeleteDirectory,
                     Action_CopyPath, Action_ToggleDirDetails, Action_ToggleNTPermissions})
    a->setEnabled(!running);
  dxTreeList_Main->header()->setSectionsClickable(!running);
}

// An empty result means that no node is focused or that the node stands for no existing directory.
// The menus and the file commands use it as the test for a real directory.
std::string TForm_OutputTreeView::FocusedPath() const {
  const TSizingNode* node = FocusedNode();
  return node ? ExistingDirectoryOf(*node) : std::string();
}

void TForm_OutputTreeView::ShowExplorerPopUp(const QPoint& position) {
  const QModelIndex index = dxTreeList_Main->indexAt(position);
  if (!index.isValid()) {
    S.Prompts.ShowMessage(
        TMessageKind::Information,
        "A sizing must be performed and a directory selected before you can launch the Explorer menu.");
    return;
  }
  // The actions work on the focused node, so the row under the pointer has to become current
  // before the path is tested and the menu opens.
  dxTreeList_Main->setCurrentIndex(index);
  const bool isDirectory = !FocusedPath().empty();
  QMenu menu(this);
  menu.addAction(Action_JumpToExplorer);
  menu.addAction(Action_OpenTerminal);
  menu.addSeparator();
  menu.addAction(Action_MoveToTrash);
  menu.addAction(Action_DeleteDirectory);
  menu.addSeparator();
  menu.addAction(Action_CopyPath);
  for (QAction* a :
       {Action_JumpToExplorer, Action_OpenTerminal, Action_MoveToTrash, Action_DeleteDirectory, Action_CopyPath})
    a->setVisible(isDirectory);
  menu.addSeparator();
  menu.addAction(Action_BranchExpand);
  menu.addAction(Action_BranchCollapse);
  menu.addAction(Action_ToggleDirDetails);
  menu.addAction(Action_ToggleNTPermissions);
  menu.addAction(Action_PrintNTPermissionssList);
  if (!ReportActions.isEmpty()) menu.addSeparator();
  menu.addActions(ReportActions);
  menu.exec(dxTreeList_Main->viewport()->mapToGlobal(position));
  // The actions are shared members, so those hidden for this row have to be made visible again
  // once exec returns.
  for (QAction* a :
       {Action_JumpToExplorer, Action_OpenTerminal, Action_MoveToTrash, Action_DeleteDirectory, Action_CopyPath})
    a->setVisible(true);
}

void TForm_OutputTreeView::OpenTerminalHere() { FileCommands.OpenTerminalIn(FocusedPath()); }

// The directory is removed on disk first, and the node leaves the tree only if that succeeded; a
// refusal or a failure keeps the figures as they are.
void TForm_OutputTreeView::RemoveFocusedDirectory(bool toTrash) {
  TSizingNode* node = FocusedNode();
  const std::string path = FocusedPath();
  if (!node || Running) return;
  if (FileCommands.RemoveDirectory(path, toTrash)) DeleteNode(*node);
}

void TForm_OutputTreeView::CopyFocusedPath() { CopyPath(FocusedPath()); }

// FileUrlOf gives text that is already encoded, so it is parsed as such. Going through a QString
// path instead could change file names that are not valid UTF-8.
QUrl TForm_OutputTreeView::FileUrl(const std::string& path) {
  return QUrl::fromEncoded(QByteArray::fromStdString(FileUrlOf(path)), QUrl::StrictMode);
}

// An empty path leaves the clipboard as it was.
void TForm_OutputTreeView::CopyPath(const std::string& path) {
  if (path.empty()) return;
  // As text a shell reads back byte for byte; file managers take the exact URL.
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(ShellTextOf(path)));
  data->setUrls({FileUrl(path)});
  // The clipboard takes ownership of data, so it is not deleted here.
  QApplication::clipboard()->setMimeData(data);
}

// The dialog is shown without blocking and works on the live header; each change it reports is
// saved at once and may bring the sort column into view or out of it.
void TForm_OutputTreeView::CustomizeColumns() {
  QStringList captions;
  for (int c = 0; c < kTreeColumnCount; ++c) captions << TreeColumnCaption(static_cast<TTreeColumn>(c));
  auto* dialog = new TColumnCustomizeDialog(QStringLiteral("Customize Tree Columns"), *dxTreeList_Main->header(),
                                            captions, {0}, this);
  dialog->setObjectName(QStringLiteral("CustomizeTreeColumns"));
  connect(dialog, &TColumnCustomizeDialog::ColumnsChanged, this, [this] {
    SaveLayout();
    UpdateSortIndicator();
  });
  dialog->show();
}

void TForm_OutputTreeView::CustomizeDetailsColumns() {
  QStringList captions;
  for (int c = 0; c < DetailsColumnCount; ++c) captions << DetailsRows->headerData(c, Qt::Horizontal).toString();
  auto* dialog = new TColumnCustomizeDialog(QStringLiteral("Customize Directory Details"),
                                            *dxTreeList_DirDetails->header(), captions, {0}, this);
  dialog->setObjectName(QStringLiteral("CustomizeDirectoryDetails"));
  connect(dialog, &TColumnCustomizeDialog::ColumnsChanged, this, [this] {
    SaveLayout();
    FillDetails();  // the owner is looked up only while its column shows
  });
  dialog->show();
}

// Joins the focused directory with the raw file name of the record. The cell's text will not do,
// because data() passes it through VisibleText. Empty when no file is current or the directory
// does not exist.
std::string TForm_OutputTreeView::FocusedFilePath() const {
  const TFileInfo* file = DetailsRows->FileAt(dxTreeList_DirDetails->currentIndex());
  const std::string folder = FocusedPath();
  if (!file || folder.empty()) return {};
  return JoinPath(EnsureTrailingSeparator(folder), file->FileName);
}

// No menu opens during a run, beside the rows or for files without a local path, since the
// commands in it need one.
void TForm_OutputTreeView::ShowDetailsPopUp(const QPoint& position) {
  const QModelIndex index = dxTreeList_DirDetails->indexAt(position);
  if (!index.isValid() || Running) return;
  dxTreeList_DirDetails->setCurrentIndex(index);
  if (FocusedFilePath().empty()) return;
  QMenu menu(this);
  menu.addAction(Action_DirDetails_Open);
  menu.addAction(Action_DirDetails_OpenFolder);
  menu.addSeparator();
  menu.addAction(Action_DirDetails_MoveToTrash);
  menu.addAction(Action_DirDetails_Delete);
  menu.addSeparator();
  menu.addAction(Action_DirDetails_CopyPath);
  menu.addSeparator();
  menu.addAction(Action_CustomizeDirDetailsTreeList);
  menu.addAction(Action_ToggleDirDetailsGridLines);
  menu.exec(dxTreeList_DirDetails->viewport()->mapToGlobal(position));
}

// Removes the file on disk and then takes its share out of the tree's figures, so no new sizing is
// needed.
void TForm_OutputTreeView::RemoveFocusedFile(bool toTrash) {
  TSizingNode* node = FocusedNode();
  const std::string path = FocusedFilePath();
  const TFileInfo* listed = DetailsRows->FileAt(dxTreeList_DirDetails->currentIndex());
  if (!node || !listed || path.empty() || Running) return;
  // A copy, because the pointer leads into the model's rows and would dangle as soon as the list
  // is replaced.
  const TFileInfo file = *listed;
  if (!FileCommands.RemoveFile(path, toTrash)) return;
  // The figures and the percentages change together inside one ReorderTree call, so the views do
  // not meet new sizes beside old percentages.
  S.Session.ReorderTree([&] {
    RemoveFileFigures(*node, file, S.Output.BlockSize);
    SizingTree.RecalcAllPercentages();
  });
  TreeModel->RefreshCells();
  // Reads the directory again, so the list and its totals come from the disk and not from a
  // subtraction.
  FillDetails();
  emit FiguresChanged();
}

QString TForm_OutputTreeView::LayoutFile() const {
  return QDir(QString::fromStdString(S.IniDirectory)).filePath(QStringLiteral("FrameSettings.ini"));
}

// Writes width, position and visibility for each tree column, the sort keys, and width and
// visibility for each details column. Without an ini directory nothing is stored.
void TForm_OutputTreeView::SaveLayout() const {
  if (S.IniDirectory.empty()) return;
  TKzIniFile ini(S.IniDirectory);
  if (!ini.OpenFile(LayoutFile().toStdString())) return;
  TKzIniFile::TWriteBatch batch(ini);
  const QHeaderView* header = dxTreeList_Main->header();
  for (int c = 0; c < kTreeColumnCount; ++c) {
    const std::string key = TreeColumnKey(static_cast<TTreeColumn>(c)).toStdString();
    // Qt gives a hidden section the size 0. LoadLayout ignores widths that are not above 0, so
    // such a column comes back with its default width.
    ini.WriteIntKey(kLayoutSection, key + ".Width", header->sectionSize(c));
    ini.WriteIntKey(kLayoutSection, key + ".Index", header->visualIndex(c));
    ini.WriteBoolKey(kLayoutSection, key + ".Visible", !header->isSectionHidden(c));
  }
  std::string keys;
  // Each key is its column number followed by U or D, most important first: column 1 largest
  // first, then column 3 smallest first, is written as "1U,3D".
  for (const TSortColumn& k : SortOrder.SortedColumns())
    keys +=
        (keys.empty() ? "" : ",") + std::to_string(static_cast<int>(k.Column)) + (k.Mark == TSortMark::Up ? "U" : "D");
  ini.WriteStrKey(kLayoutSection, "SortKeys", keys);
  for (int c = 0; c < DetailsColumnCount; ++c) {
    ini.WriteIntKey(kDetailsSection, "Column" + std::to_string(c) + ".Width", dxTreeList_DirDetails->columnWidth(c));
    ini.WriteBoolKey(kDetailsSection, "Column" + std::to_string(c) + ".Visible",
                     !dxTreeList_DirDetails->isColumnHidden(c));
  }
}

// Reads back what SaveLayout wrote and checks each value, so a missing or odd entry leaves the
// default of that column in place.
void TForm_OutputTreeView::LoadLayout() {
  if (S.IniDirectory.empty() || !QFileInfo::exists(LayoutFile())) return;
  TKzIniFile ini(S.IniDirectory);
  if (!ini.OpenFile(LayoutFile().toStdString())) return;
  TKzIniFile::TWriteBatch batch(ini);
  QHeaderView* header = dxTreeList_Main->header();
  for (int c = 0; c < kTreeColumnCount; ++c) {
    const std::string key = TreeColumnKey(static_cast<TTreeColumn>(c)).toStdString();
    const int width = ini.ReadIntKey(kLayoutSection, key + ".Width", -1, header->sectionSize(c));
    // Accepts 1 to 3999 pixels; a width outside that range could make a column vanish or push the
    // others out of reach.
    if (width > 0 && width < 4000) header->resizeSection(c, width);
    // Column 0 stays visible whatever the file says, since it carries the names and the branches.
    header->setSectionHidden(c, c != 0 && !ini.ReadBoolKey(kLayoutSection, key + ".Visible", true));
  }
  // Positions are filled from left to right, because moving a section to a place does not disturb
  // those already set to its left. With A, B, C saved at 2, 0, 1 the order goes from A B C to B A
  // C and then to B C A.
  for (int position = 0; position < kTreeColumnCount; ++position)
    for (int c = 0; c < kTreeColumnCount; ++c) {
      const std::string key = TreeColumnKey(static_cast<TTreeColumn>(c)).toStdString();
      if (ini.ReadIntKey(kLayoutSection, key + ".Index", -1, header->visualIndex(c)) == position)
        header->moveSection(header->visualIndex(c), position);
    }
  std::vector<TSortColumn> keys;
  // Entries that are too short, have no leading number or name an unknown column are skipped. In
  // "3D" strtol stops at the letter and gives 3, and the last character sets the direction: U is
  // Up, anything else Down.
  for (const std::string& item : SplitList(ini.ReadStrKey(kLayoutSection, "SortKeys", "", "1U"), ',')) {
    const std::string t = Trim(item);
    if (t.size() < 2) continue;
    char* end = nullptr;
    const long column = std::strtol(t.c_str(), &end, 10);
    if (end == t.c_str() || column < 0 || column >= kTreeColumnCount) continue;
    keys.push_back({static_cast<TTreeColumn>(column), t.back() == 'U' ? TSortMark::Up : TSortMark::Down});
  }
  // If no entry was usable, the order set in the constructor remains.
  if (!keys.empty()) SortOrder.SetSortedColumns(std::move(keys));
  // Details columns are stored by number and not by name, so a change in the order of
  // TDirDetailsModel's columns would apply saved widths to the wrong ones.
  for (int c = 0; c < DetailsColumnCount; ++c) {
    const int width = ini.ReadIntKey(kDetailsSection, "Column" + std::to_string(c) + ".Width", -1,
                                     dxTreeList_DirDetails->columnWidth(c));
    if (width > 0 && width < 4000) dxTreeList_DirDetails->setColumnWidth(c, width);
    dxTreeList_DirDetails->setColumnHidden(
        c, c != 0 && !ini.ReadBoolKey(kDetailsSection, "Column" + std::to_string(c) + ".Visible", true));
  }
}

}  // namespace orvalis
