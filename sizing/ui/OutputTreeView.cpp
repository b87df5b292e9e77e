#include "sizing/ui/OutputTreeView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QSplitter>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "engine/DirAccumulation.h"
#include "engine/FindFiles.h"
#include "engine/InputObject.h"
#include "engine/ListRoutines.h"
#include "engine/OutputObject.h"
#include "engine/PathRoutines.h"
#include "engine/TextCase.h"
#include "engine/UserPrompts.h"
#include "platform/OwnerLookup.h"
#include "shell/KzIniFile.h"
#include "sizing/FtpSizer.h"
#include "sizing/RunLog.h"
#include "sizing/SizingProgress.h"
#include "sizing/ui/SizingTreeModel.h"
#include "sizing/ui/TreeCellDelegate.h"
#include "sizing/ui/TreeCells.h"

namespace orvalis {
namespace {

constexpr int kViewSyncMs = 250;  // new rows and figures reach the view in batches
const char* const kLayoutSection = "dxTreeList_Main";
const char* const kDetailsSection = "dxTreeList_DirDetails";

enum TDetailsColumn { FileName, Size, CompSize, CrtDate, ModDate, AccDate, Attr, Owner, DetailsColumnCount };

QString DetailsDate(uint32_t packed) {
  const std::optional<TDateTime> date = UnpackDateTime(packed);
  const QString text = date ? FormatShortDateTime(*date) : QString();
  return text.isEmpty() ? QStringLiteral(" Unknown") : QStringLiteral(" ") + text;
}

QString AttributeText(uint32_t attr) {
  static const char letters[] = {'R', 'H', 'S', 'V', 'D', 'A'};
  QString text;
  for (int bit = 0; bit < 6; ++bit) text += (attr & (1u << bit)) ? QLatin1Char(letters[bit]) : QLatin1Char('-');
  return text;
}

}  // namespace

// The run's progress as this view sees it: tree changes reach the model, new rows are shown in
// batches, and everything else goes on to the main window.
class TForm_OutputTreeView::TTreeProgress final : public TSizingProgress {
 public:
  TTreeProgress(TForm_OutputTreeView& view, TSizingProgress& outer) : View(view), Outer(outer) {}

  void SetSizingState(std::string_view t) override { Outer.SetSizingState(t); }
  void SetCodeSection(std::string_view t) override { Outer.SetCodeSection(t); }
  void SetFileStatus(std::string_view n, std::string_view d) override { Outer.SetFileStatus(n, d); }
  void SetPane(TStatusPane p, std::string_view t) override { Outer.SetPane(p, t); }
  void SetCaption(std::string_view t) override { Outer.SetCaption(t); }
  void SetUnitText(std::string_view t) override {
    View.TreeModel->SetUnitText(QString::fromStdString(std::string(t)));
    Outer.SetUnitText(t);
  }
  void ShowProgressPanel(bool v, bool a) override { Outer.ShowProgressPanel(v, a); }
  void SetCurrentTask(std::string_view t) override { Outer.SetCurrentTask(t); }
  void SetStartDateTime(std::string_view t) override { Outer.SetStartDateTime(t); }
  void SetTotalDirs(std::string_view t) override { Outer.SetTotalDirs(t); }
  void StartProgressBar(int total) override { Outer.StartProgressBar(total); }
  void StepProgressBar() override { Outer.StepProgressBar(); }
  void HideProgressBar() override { Outer.HideProgressBar(); }
  void SetBusy(bool busy) override { Outer.SetBusy(busy); }
  void SetSizingRunning(bool running) override {
    View.TreeModel->SetRunWriting(running);
    Outer.SetSizingRunning(running);
  }
  void MinimizeApplication(bool m) override { Outer.MinimizeApplication(m); }
  void ReadEditorsIntoInput() override { Outer.ReadEditorsIntoInput(); }
  // Between these two calls the core may free nodes the view still points at; no events run
  // in between except while the walk only appends, which Sync announces.
  void TreeChanging() override { Changing = true; }
  void TreeChanged() override {
    Changing = false;
    View.TreeModel->ResetFromTree();
    SyncClock.restart();
  }
  void ClearDetailPanes() override {
    View.dxTreeList_DirDetails->clear();
    Outer.ClearDetailPanes();
  }
  void RefreshViews(bool details) override { Outer.RefreshViews(details); }
  void ProcessEvents() override {
    if (Changing && (!SyncClock.isValid() || SyncClock.elapsed() >= kViewSyncMs)) {
      View.TreeModel->Sync();
      if (const TSizingNode* first = View.SizingTree.First(); first && !View.dxTreeList_Main->isExpanded(View.TreeModel->IndexOf(first)))
        View.dxTreeList_Main->expand(View.TreeModel->IndexOf(first));
      SyncClock.restart();
    }
    Outer.ProcessEvents();
  }

 private:
  TForm_OutputTreeView& View;
  TSizingProgress& Outer;
  bool Changing = false;
  QElapsedTimer SyncClock;
};

TForm_OutputTreeView::TForm_OutputTreeView(TTreeViewServices services, QWidget* parent)
    : TForm_BaseOutputDock(QStringLiteral("Tree"), parent),
      S(std::move(services)),
      Ftp(std::make_unique<TFtpUnavailable>(S.Prompts)),
      Progress(std::make_unique<TTreeProgress>(*this, S.Progress)) {
  // Largest directories first until the user picks other keys.
  SortOrder.SetSortedColumns({{TTreeColumn::DirSize, TSortMark::Up}});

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
  dxTreeList_Main->setExpandsOnDoubleClick(false);
  dxTreeList_Main->header()->setSectionsMovable(true);
  dxTreeList_Main->header()->setSectionsClickable(true);
  dxTreeList_Main->header()->setStretchLastSection(false);
  dxTreeList_Main->setColumnWidth(0, 260);
  for (int c = 1; c < kTreeColumnCount; ++c)
    dxTreeList_Main->setColumnWidth(c, IsNumericColumn(static_cast<TTreeColumn>(c)) ? 150 : 130);
  split->addWidget(dxTreeList_Main);

  PaneArea = new QSplitter(Qt::Horizontal, split);
  PermissionsPane = new QWidget(PaneArea);
  DetailsPane = new QWidget(PaneArea);
  auto* detailsLayout = new QVBoxLayout(DetailsPane);
  detailsLayout->setContentsMargins(0, 0, 0, 0);
  dxTreeList_DirDetails = new QTreeWidget(DetailsPane);
  dxTreeList_DirDetails->setObjectName(QStringLiteral("dxTreeList_DirDetails"));
  dxTreeList_DirDetails->setToolTip(
      QStringLiteral("Directory Details - showing you the files in the currently highlighted directory"));
  dxTreeList_DirDetails->setRootIsDecorated(false);
  dxTreeList_DirDetails->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Compressed"),
                                          QStringLiteral("Create Date"), QStringLiteral("Modify Date"),
                                          QStringLiteral("Access Date"), QStringLiteral("Attr"),
                                          QStringLiteral("Owner")});
  dxTreeList_DirDetails->setColumnWidth(FileName, 220);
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

  CreateActions();
  ShowPanes(false, false);

  connect(dxTreeList_Main->header(), &QHeaderView::sectionClicked, this, [this](int section) {
    SortByColumn(static_cast<TTreeColumn>(section), QApplication::keyboardModifiers() & Qt::ShiftModifier);
  });
  connect(dxTreeList_Main, &QTreeView::customContextMenuRequested, this, &TForm_OutputTreeView::ShowExplorerPopUp);
  connect(dxTreeList_Main, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
    if (TreeModel->NodeOf(index) == SizingTree.First()) RenameRootNode();
  });
  connect(dxTreeList_Main->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    if (Running) return;
    if (ShowDetails) FillDetails();
    emit NodeChanged();
  });
  LoadLayout();
}

TForm_OutputTreeView::~TForm_OutputTreeView() = default;

void TForm_OutputTreeView::CreateActions() {
  const auto make = [this](const QString& text, auto slot) {
    auto* action = new QAction(text, this);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  Action_ToggleDirDetails = make(QStringLiteral("Toggle &Directory Details"), [this] {
    ShowPanes(!ShowDetails, ShowPermissions);
    if (ShowDetails) FillDetails();
  });
  Action_FullExpand = make(QStringLiteral("Expand &Full Tree"), [this] { dxTreeList_Main->expandAll(); });
  Action_FullCollapse = make(QStringLiteral("Collapse &Full Tree"), [this] { dxTreeList_Main->collapseAll(); });
  Action_BranchExpand = make(QStringLiteral("Expand &Branch"), [this] { ExpandBranch(true); });
  Action_BranchCollapse = make(QStringLiteral("Collapse &Branch"), [this] { ExpandBranch(false); });
  Action_CustomizeColumns = make(QStringLiteral("Customize Tree Columns"), [this] { CustomizeColumns(); });
  Action_ToggleDirDetailsGridLines = make(QStringLiteral("&Toggle Grid Lines"), [this] {
    const bool on = !dxTreeList_DirDetails->property("orvalisGridLines").toBool();
    dxTreeList_DirDetails->setProperty("orvalisGridLines", on);
    dxTreeList_DirDetails->setStyleSheet(on ? QStringLiteral("QTreeWidget::item { border: 1px solid #d0d0d0; }")
                                            : QString());
  });
  Action_JumpToExplorer = make(QStringLiteral("&Jump to Explorer"), [this] { OpenFocusedFolder(); });
  Action_OpenTerminal = make(QStringLiteral("Open &Terminal Here"), [this] { OpenTerminalHere(); });
  Action_MoveToTrash = make(QStringLiteral("Move to T&rash"), [this] { RemoveFocusedDirectory(true); });
  Action_DeleteDirectory = make(QStringLiteral("&Delete"), [this] { RemoveFocusedDirectory(false); });
  Action_CopyPath = make(QStringLiteral("&Copy Path"), [this] { CopyFocusedPath(); });
  for (QAction* a : {Action_ToggleDirDetails, Action_FullExpand, Action_FullCollapse, Action_BranchExpand,
                     Action_BranchCollapse, Action_CustomizeColumns, Action_JumpToExplorer})
    dxTreeList_Main->addAction(a);
}

bool TForm_OutputTreeView::StartSizing(bool addToSizing, const TSizingSettings& settings) {
  if (Running) return false;
  Running = true;
  TSizingRun run(TSizingServices{S.Input, S.Output, SizingTree, SortOrder, S.Prompts, *Progress, S.Log, *Ftp,
                                 S.AbortSizing},
                 settings);
  bool started = false;
  try {
    started = run.StartSizing(addToSizing);
  } catch (const std::exception& error) {
    // The run logs its own failures; whatever escapes must not leave the view busy.
    S.Log.Log(std::string("*** The Sizing ended with an error: ") + error.what());
    TreeModel->ResetFromTree();
  }
  Running = false;
  TreeModel->ResetFromTree();
  if (started) AfterRun();
  emit SizingFinished();
  return started;
}

void TForm_OutputTreeView::AfterRun() {
  const TSizingNode* first = SizingTree.First();
  if (!first) {
    dxTreeList_DirDetails->clear();
    return;
  }
  const QModelIndex index = TreeModel->IndexOf(first);
  dxTreeList_Main->collapseAll();
  dxTreeList_Main->expand(index);
  dxTreeList_Main->setCurrentIndex(index);
  if (ShowDetails && !IsFtpEntry(S.Input.Directory)) FillDetails();
}

void TForm_OutputTreeView::RefreshTreeCells() {
  Progress->ReadEditorsIntoInput();
  TreeModel->SetUnitText(QString::fromStdString(S.Input.UnitSuffix(false)));
}

void TForm_OutputTreeView::RecalcAllPercentages() {
  SizingTree.RecalcAllPercentages();
  RefreshTreeCells();
}

void TForm_OutputTreeView::ClearTree() {
  SizingTree.Clear();
  TreeModel->ResetFromTree();
  dxTreeList_DirDetails->clear();
}

void TForm_OutputTreeView::DeleteNode(TSizingNode& node) {
  TreeModel->DeleteNode(node);
  RefreshTreeCells();
}

TSizingNode* TForm_OutputTreeView::FocusedNode() const {
  return TreeModel->NodeOf(dxTreeList_Main->currentIndex());
}

void TForm_OutputTreeView::FocusNode(const TSizingNode* node) {
  const QModelIndex index = TreeModel->IndexOf(node);
  if (index.parent().isValid()) dxTreeList_Main->expand(index.parent());
  dxTreeList_Main->setCurrentIndex(index);
}

void TForm_OutputTreeView::SortByColumn(TTreeColumn column, bool addKey) {
  if (Running) return;  // the run is still appending to the sibling lists
  std::vector<TSortColumn> keys = SortOrder.SortedColumns();
  const auto it = std::find_if(keys.begin(), keys.end(), [&](const TSortColumn& k) { return k.Column == column; });
  if (addKey) {
    if (it != keys.end()) it->Mark = it->Mark == TSortMark::Up ? TSortMark::Down : TSortMark::Up;
    else keys.push_back({column, TSortMark::Down});
  } else {
    const TSortMark mark = (it != keys.end() && it == keys.begin() && it->Mark == TSortMark::Down) ? TSortMark::Up
                                                                                                   : TSortMark::Down;
    keys = {{column, mark}};
  }
  TTreeSortOrder order(std::move(keys));
  TreeModel->Sort(order);
  const auto& first = SortOrder.SortedColumns().front();
  dxTreeList_Main->header()->setSortIndicatorShown(true);
  dxTreeList_Main->header()->setSortIndicator(static_cast<int>(first.Column),
                                              first.Mark == TSortMark::Up ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TForm_OutputTreeView::RenameRootNode() {
  TSizingNode* first = SizingTree.First();
  if (!first || Running) return;
  const QString current = TreeModel->index(0, 0).data().toString();
  bool ok = false;
  const QString title = QInputDialog::getText(this, QStringLiteral("Title of Root Node"),
                                              QStringLiteral("Please enter new Title for Root Node:"),
                                              QLineEdit::Normal, current, &ok);
  TreeModel->SetNodeName(*first, ok ? title : current);
  RefreshTreeCells();
}

void TForm_OutputTreeView::ExpandBranch(bool expand) {
  const QModelIndex top = dxTreeList_Main->currentIndex().siblingAtColumn(0);
  if (!top.isValid()) return;
  if (expand) {
    dxTreeList_Main->expandRecursively(top);
    return;
  }
  std::vector<QModelIndex> stack{top};
  while (!stack.empty()) {
    const QModelIndex i = stack.back();
    stack.pop_back();
    if (!dxTreeList_Main->isExpanded(i)) continue;  // nothing below a closed row is open
    dxTreeList_Main->collapse(i);
    for (int r = 0; r < TreeModel->rowCount(i); ++r) stack.push_back(TreeModel->index(r, 0, i));
  }
}

void TForm_OutputTreeView::ShowPanes(bool details, bool permissions) {
  ShowDetails = details;
  ShowPermissions = permissions;
  PaneArea->setVisible(details || permissions);
  DetailsPane->setVisible(details);
  PermissionsPane->setVisible(permissions);
  if (details && permissions) {
    const int half = std::max(1, PaneArea->width() / 2);
    PaneArea->setSizes({half, half});
  }
}

void TForm_OutputTreeView::FillDetails() {
  if (!ShowDetails) return;
  const TSizingNode* node = FocusedNode();
  if (!node) node = SizingTree.First();
  dxTreeList_DirDetails->clear();
  if (!node) return;
  const std::string& directory = node->Data().Name;
  if (node->Data().IsRoot() || IsFtpEntry(directory)) return;  // a root has no files; FTP listings come later
  QApplication::setOverrideCursor(Qt::WaitCursor);
  dxTreeList_DirDetails->setUpdatesEnabled(false);
  const bool withOwner = !dxTreeList_DirDetails->isColumnHidden(Owner);
  int64_t files = 0;
  double bytes = 0;
  QList<QTreeWidgetItem*> rows;
  TKzSearchRec rec;
  for (const std::string& mask : SplitList(S.Input.IncFileSpecs, ';')) {
    int result = FindFirst(JoinPath(directory, mask), static_cast<uint32_t>(S.Input.IncFileAttr),
                           static_cast<uint32_t>(S.Input.ExcFileAttr), rec,
                           static_cast<uint32_t>(S.Input.MustHaveFileAttr));
    for (; result == 0; result = FindNext(rec)) {
      if ((rec.Attr & 0x10u) || !S.Input.AcceptsFile(rec, directory, S.Output.IsNovellShare)) continue;
      auto* row = new QTreeWidgetItem;
      row->setText(FileName, QString::fromStdString(rec.Name));
      row->setText(Size, FormatLocaleNumber(static_cast<double>(rec.Size), 15));
      row->setText(CompSize, FormatLocaleNumber(static_cast<double>(CompressedSize(directory, rec)), 15));
      row->setText(CrtDate, DetailsDate(rec.CreateTime));
      row->setText(ModDate, DetailsDate(rec.WriteTime));
      row->setText(AccDate, DetailsDate(rec.AccessTime));
      row->setText(Attr, AttributeText(rec.Attr));
      if (withOwner) row->setText(Owner, QString::fromStdString(OwnerOf(JoinPath(directory, rec.Name), "WINDOWS").Owner));
      for (int c = Size; c <= CompSize; ++c) row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
      if (rec.Attr & 0x800u) for (int c = 0; c < DetailsColumnCount; ++c) row->setForeground(c, Qt::blue);
      rows.push_back(row);
      ++files;
      bytes += static_cast<double>(rec.Size);
    }
    FindClose(rec);
  }
  dxTreeList_DirDetails->addTopLevelItems(rows);
  dxTreeList_DirDetails->setUpdatesEnabled(true);
  RzStatusPane__DD_Files->setText(QStringLiteral("Files : ") + FormatLocaleNumber(static_cast<double>(files), 6));
  RzStatusPane__DD_Size->setText(QStringLiteral("Size : ") + FormatLocaleNumber(bytes, 12) + QStringLiteral(" Bytes"));
  QApplication::restoreOverrideCursor();
}

void TForm_OutputTreeView::SetSizingInProgress(bool running) {
  for (QAction* a : {Action_JumpToExplorer, Action_OpenTerminal, Action_MoveToTrash, Action_DeleteDirectory,
                     Action_ToggleDirDetails})
    a->setEnabled(!running);
  dxTreeList_Main->header()->setSectionsClickable(!running);
}

QString TForm_OutputTreeView::FocusedPath() const {
  const TSizingNode* node = FocusedNode();
  if (!node || node->Data().IsRoot() || IsFtpEntry(node->Data().Name)) return {};
  return QString::fromStdString(RemoveTrailingSeparator(node->Data().Name));
}

void TForm_OutputTreeView::ShowExplorerPopUp(const QPoint& position) {
  const QModelIndex index = dxTreeList_Main->indexAt(position);
  if (!index.isValid()) {
    S.Prompts.ShowMessage(TMessageKind::Information,
                          "A sizing must be performed and a directory selected before you can launch the Explorer menu.");
    return;
  }
  dxTreeList_Main->setCurrentIndex(index);
  const bool isDirectory = !FocusedPath().isEmpty();
  QMenu menu(this);
  menu.addAction(Action_JumpToExplorer);
  menu.addAction(Action_OpenTerminal);
  menu.addSeparator();
  menu.addAction(Action_MoveToTrash);
  menu.addAction(Action_DeleteDirectory);
  menu.addSeparator();
  menu.addAction(Action_CopyPath);
  for (QAction* a : {Action_JumpToExplorer, Action_OpenTerminal, Action_MoveToTrash, Action_DeleteDirectory,
                     Action_CopyPath})
    a->setVisible(isDirectory);
  menu.addSeparator();
  menu.addAction(Action_BranchExpand);
  menu.addAction(Action_BranchCollapse);
  menu.addAction(Action_ToggleDirDetails);
  menu.exec(dxTreeList_Main->viewport()->mapToGlobal(position));
  for (QAction* a : {Action_JumpToExplorer, Action_OpenTerminal, Action_MoveToTrash, Action_DeleteDirectory,
                     Action_CopyPath})
    a->setVisible(true);
}

void TForm_OutputTreeView::OpenFocusedFolder() {
  const QString path = FocusedPath();
  if (path.isEmpty()) return;
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
    S.Prompts.ShowMessage(TMessageKind::Warning, "Error Trying to start Windows Explorer: " + path.toStdString());
}

void TForm_OutputTreeView::OpenTerminalHere() {
  const QString path = FocusedPath();
  if (path.isEmpty()) return;
  // The user's choice first, then the system's registered terminal.
  QStringList candidates;
  if (const QString own = qEnvironmentVariable("TERMINAL"); !own.isEmpty()) candidates << own;
  candidates << QStringLiteral("x-terminal-emulator") << QStringLiteral("xterm");
  for (const QString& program : candidates)
    if (QProcess::startDetached(program, {}, path)) return;
  S.Prompts.ShowMessage(TMessageKind::Warning, "No terminal program could be started in " + path.toStdString());
}

void TForm_OutputTreeView::RemoveFocusedDirectory(bool toTrash) {
  TSizingNode* node = FocusedNode();
  const QString path = FocusedPath();
  if (!node || path.isEmpty() || Running) return;
  const std::string question = toTrash ? "Move \"" + path.toStdString() + "\" and everything in it to the trash?"
                                       : "Delete \"" + path.toStdString() +
                                             "\" and everything in it?  This cannot be undone.";
  if (!S.Prompts.AskYesNo(question)) return;
  const bool done = toTrash ? QFile::moveToTrash(path) : QDir(path).removeRecursively();
  if (QFileInfo::exists(path)) {
    S.Prompts.ShowMessage(TMessageKind::Warning, (toTrash ? "Could not move to the trash: " : "Could not delete all of: ") +
                                                     path.toStdString());
    if (!done) return;
  }
  // The node goes only when the directory is really gone.
  if (!QFileInfo::exists(path)) DeleteNode(*node);
}

void TForm_OutputTreeView::CopyFocusedPath() {
  const TSizingNode* node = FocusedNode();
  if (!node) return;
  QApplication::clipboard()->setText(QString::fromStdString(RemoveTrailingSeparator(node->Data().Name)));
}

void TForm_OutputTreeView::CustomizeColumns() {
  QMenu menu(this);
  QHeaderView* header = dxTreeList_Main->header();
  for (int c = 1; c < kTreeColumnCount; ++c) {
    QAction* a = menu.addAction(TreeColumnCaption(static_cast<TTreeColumn>(c)));
    a->setCheckable(true);
    a->setChecked(!header->isSectionHidden(c));
    connect(a, &QAction::toggled, this, [header, c](bool shown) { header->setSectionHidden(c, !shown); });
  }
  menu.exec(QCursor::pos());
  SaveLayout();
}

QString TForm_OutputTreeView::LayoutFile() const {
  return QDir(QString::fromStdString(S.IniDirectory)).filePath(QStringLiteral("FrameSettings.ini"));
}

void TForm_OutputTreeView::SaveLayout() const {
  if (S.IniDirectory.empty()) return;
  TKzIniFile ini(S.IniDirectory);
  if (!ini.OpenFile(LayoutFile().toStdString())) return;
  TKzIniFile::TWriteBatch batch(ini);
  const QHeaderView* header = dxTreeList_Main->header();
  for (int c = 0; c < kTreeColumnCount; ++c) {
    const std::string key = TreeColumnKey(static_cast<TTreeColumn>(c)).toStdString();
    ini.WriteIntKey(kLayoutSection, key + ".Width", header->sectionSize(c));
    ini.WriteIntKey(kLayoutSection, key + ".Index", header->visualIndex(c));
    ini.WriteBoolKey(kLayoutSection, key + ".Visible", !header->isSectionHidden(c));
  }
  std::string keys;
  for (const TSortColumn& k : SortOrder.SortedColumns())
    keys += (keys.empty() ? "" : ",") + std::to_string(static_cast<int>(k.Column)) + (k.Mark == TSortMark::Up ? "U" : "D");
  ini.WriteStrKey(kLayoutSection, "SortKeys", keys);
  for (int c = 0; c < DetailsColumnCount; ++c)
    ini.WriteIntKey(kDetailsSection, "Column" + std::to_string(c) + ".Width", dxTreeList_DirDetails->columnWidth(c));
}

void TForm_OutputTreeView::LoadLayout() {
  if (S.IniDirectory.empty() || !QFileInfo::exists(LayoutFile())) return;
  TKzIniFile ini(S.IniDirectory);
  if (!ini.OpenFile(LayoutFile().toStdString())) return;
  TKzIniFile::TWriteBatch batch(ini);
  QHeaderView* header = dxTreeList_Main->header();
  for (int c = 0; c < kTreeColumnCount; ++c) {
    const std::string key = TreeColumnKey(static_cast<TTreeColumn>(c)).toStdString();
    const int width = ini.ReadIntKey(kLayoutSection, key + ".Width", -1, header->sectionSize(c));
    if (width > 0 && width < 4000) header->resizeSection(c, width);
    header->setSectionHidden(c, c != 0 && !ini.ReadBoolKey(kLayoutSection, key + ".Visible", true));
  }
  for (int position = 0; position < kTreeColumnCount; ++position)
    for (int c = 0; c < kTreeColumnCount; ++c) {
      const std::string key = TreeColumnKey(static_cast<TTreeColumn>(c)).toStdString();
      if (ini.ReadIntKey(kLayoutSection, key + ".Index", -1, header->visualIndex(c)) == position)
        header->moveSection(header->visualIndex(c), position);
    }
  std::vector<TSortColumn> keys;
  for (const std::string& item : SplitList(ini.ReadStrKey(kLayoutSection, "SortKeys", "", "1U"), ',')) {
    const std::string t = Trim(item);
    if (t.size() < 2) continue;
    char* end = nullptr;
    const long column = std::strtol(t.c_str(), &end, 10);
    if (end == t.c_str() || column < 0 || column >= kTreeColumnCount) continue;
    keys.push_back({static_cast<TTreeColumn>(column), t.back() == 'U' ? TSortMark::Up : TSortMark::Down});
  }
  if (!keys.empty()) SortOrder.SetSortedColumns(std::move(keys));
  for (int c = 0; c < DetailsColumnCount; ++c) {
    const int width = ini.ReadIntKey(kDetailsSection, "Column" + std::to_string(c) + ".Width", -1,
                                     dxTreeList_DirDetails->columnWidth(c));
    if (width > 0 && width < 4000) dxTreeList_DirDetails->setColumnWidth(c, width);
  }
}

}  // namespace orvalis
