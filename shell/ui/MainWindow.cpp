/*
 * Runs the program's main window: it creates the tree view, editors, analyses, reports and
 * database commands and connects them through callbacks. A Sizing starts in RunSizing, which hands
 * the work to the tree view; the run reports back through TMainProgress, which updates the widgets
 * at limited rates and lets events through. SetSizingInProgress switches the commands between
 * running and idle, and ReplaceSizing swaps in another Sizing. The first show docks the forms and
 * restores the layout; closing saves the settings, and the destructor saves the toolbar and tree
 * layouts.
 */
#include "shell/ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdio>

#include "analysis/ui/AnalysisListForm.h"
#include "analysis/ui/AnalysisViews.h"
#include "analysis/ui/DrivesView.h"
#include "analysis/ui/MultiSizingChart.h"
#include "compare/ui/CompareSizingsCommand.h"
#include "database/ui/DatabaseCommands.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "reports/AnalysisTableRows.h"
#include "reports/ExcelGrid.h"
#include "reports/ui/ReportCommands.h"
#include "shell/KzAppConfig.h"
#include "shell/KzIniFile.h"
#include "shell/LogToFile.h"
#include "shell/RunSettings.h"
#include "shell/session/OrvalisSession.h"
#include "shell/ui/FileCommands.h"
#include "shell/ui/GraphExportMenu.h"
#include "shell/ui/SplashScreen.h"
#include "shell/ui/SupportCommands.h"
#include "shell/ui/TipsWindow.h"
#include "shell/ui/TreeExportCommands.h"
#include "shell/ui/dock/DockArea.h"
#include "shell/ui/input/InputBasicForm.h"
#include "shell/ui/input/InputEditors.h"
#include "sizing/BarScale.h"
#include "sizing/SizingTree.h"
#include "sizing/StatusPanes.h"
#include "sizing/ftp/FtpSites.h"
#include "sizing/ui/ConfigFTPSitesForm.h"
#include "sizing/ui/DirDetailsModel.h"
#include "sizing/ui/OutputTreeView.h"
#include "sizing/ui/SizingTreeModel.h"

namespace orvalis {
namespace {

constexpr int kEventIntervalMs = 20;        // how often a run lets the window breathe
constexpr int kFileStatusIntervalMs = 100;  // how often the panel names the file at hand
constexpr int kBarIntervalMs = 100;         // how often the bar moves: each move repaints at once
constexpr double kInputAreaShare = 0.41;
constexpr double kFirstStartScreenShare = 0.8;  // of the available screen, on a first start

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// What a run shows, on this window's widgets.
class TForm_Main::TMainProgress final : public TSizingStatusTexts {
 public:
  // Only stores the reference: the window creates this object in its initializer list, before any
  // of its widgets exist.
  explicit TMainProgress(TForm_Main& window) : W(window) {}

  void SetSizingState(std::string_view text) override { W.S.Config.SetSizingState(text); }
  void SetCodeSection(std::string_view text) override { W.S.Config.CodeSection = text; }
  // Every file goes into the error report's context; the panel shows one now and then.
  void SetFileStatus(std::string_view name, std::string_view directory) override {
    W.S.Config.SetFileDirectory(directory);
    SetFileName(name);
  }
  void SetFileDirectory(std::string_view directory) override { W.S.Config.SetFileDirectory(directory); }
  void SetFileName(std::string_view name) override {
    W.S.Config.SetFileName(name);
    // The configuration has the name already; only the drawing is limited. The clock is invalid
    // until the first draw, so the first name shows at once; one coming 40 ms later is skipped,
    // one after 120 ms is drawn.
    if (FileClock.isValid() && FileClock.elapsed() < kFileStatusIntervalMs) return;
    QLabel* label = W.Label_CurrentFile;
    label->setText(label->fontMetrics().elidedText(Q(W.S.Config.WorkingOn()), Qt::ElideMiddle, label->width()));
    FileClock.restart();
  }
  void SetPane(TStatusPane pane, std::string_view text) override { W.SetStatusPane(pane, Q(text)); }
  void SetCaption(std::string_view text) override { W.SetCaption(Q(text)); }
  void ShowProgressPanel(bool visible, bool animate) override {
    // The panel lies in no layout, so it is placed by hand and, when shown, raised above the
    // central area.
    W.PositionProgressPanel();
    W.Panel_SizingProgress->setVisible(visible);
    if (visible) {
      W.Label_CurrentFile->clear();  // nothing left from an earlier run
      // A new run lets the window breathe at its first step, however soon after the last it
      // starts: a short run would otherwise never show the panel nor take a click.
      Clock.invalidate();
    }
    W.Animate_Sizing->setVisible(visible && animate);
    if (visible) W.Panel_SizingProgress->raise();
  }
  void SetCurrentTask(std::string_view text) override {
    W.Label_CurrentTask->setText(Q(text));
    ToSplash();
  }
  void SetStartDateTime(std::string_view text) override { W.Label_StartDateTime->setText(Q(text)); }
  void SetTotalDirs(std::string_view text) override {
    W.Label_TotalDirs->setText(Q(text));
    ToSplash();
  }
  void StartProgressBar(int total) override {
    Bar.Start(total);
    // The widget's range stays fixed and Bar converts directories into it. A new total therefore
    // changes the conversion only, never the widget's range.
    W.RzProgressBar_Sizing->setRange(0, TBarScale::kRange);
    ShowBarValue();
    W.RzProgressBar_Sizing->setVisible(true);
    ToSplash();
  }
  // Counted per directory, drawn now and then: a new value costs the bar a layout query and
  // often a synchronous repaint, on the thread that walks the tree.
  void StepProgressBar() override {
    Bar.Step();
    // The step is counted before this test, so a skipped draw loses nothing; ProcessEvents or a
    // later step shows it.
    if (BarClock.isValid() && BarClock.elapsed() < kBarIntervalMs) return;
    ShowBarValue();
  }
  // A new estimate: the bar goes on from where it stands.
  void SetProgressBarTotal(int total) override {
    Bar.SetTotal(total);
    ShowBarValue();
  }
  void HideProgressBar() override { W.RzProgressBar_Sizing->setVisible(false); }
  void SetBusy(bool busy) override {
    W.SetSizingInProgress(busy);
    // Errors are cleared at the start of a run, not at its end, so they stay readable afterwards.
    if (busy) W.ClearRunErrors();
    if (busy) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      ++Cursors;
    } else {
      // Restores just the cursors pushed here, leaving those of other code on Qt's stack. After an
      // abort DropCursors has already brought the count to zero, and this loop does nothing.
      for (; Cursors > 0; --Cursors) QApplication::restoreOverrideCursor();
    }
  }
  void MinimizeApplication(bool minimize) override {
    if (minimize)
      W.showMinimized();
    else if (W.isMinimized())
      W.showNormal();
  }
  void ReadEditorsIntoInput() override { W.CollectInputSpec(); }
  void ReportError(std::string_view text) override { W.ShowRunError(Q(text)); }
  void RefreshViews(bool) override { W.RefreshViewsAfterSizing(); }
  void ProcessEvents() override {
    if (Clock.isValid() && Clock.elapsed() < kEventIntervalMs) return;
    // Steps held back while a slow directory is read.
    if (BarClock.isValid() && Bar.Shown() != W.RzProgressBar_Sizing->value() && BarClock.elapsed() >= kBarIntervalMs)
      ShowBarValue();
    ToSplash();
    // Clicks and keys are handled in here, in the middle of a run, which is why
    // SetSizingInProgress disables the commands that would disturb it. The clock restarts
    // afterwards, so the time spent on events does not count towards the next interval.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    Clock.restart();
  }
  // The abort command resets the cursor at once, before the run has unwound.
  void DropCursors() {
    for (; Cursors > 0; --Cursors) QApplication::restoreOverrideCursor();
  }
  // Before the window shows (a /RN Sizing) the splash is all the user sees of the run.
  void ToSplash() {
    if (!W.Splash || W.isVisible()) return;
    QString line = W.Label_CurrentTask->text();
    if (!W.Label_TotalDirs->text().isEmpty()) line += QLatin1Char('\n') + W.Label_TotalDirs->text();
    if (W.RzProgressBar_Sizing->isVisible() && Bar.TotalShown() > 1)
      line += QStringLiteral("\nDirectories sized: %1 of %2").arg(Bar.DoneShown()).arg(Bar.TotalShown());
    W.Splash->SetProgressLine(line);
  }

 private:
  void ShowBarValue() {
    // Every draw goes through here and restarts the clock that StepProgressBar and ProcessEvents
    // test.
    W.RzProgressBar_Sizing->setValue(Bar.Shown());
    BarClock.restart();
  }

  TForm_Main& W;
  QElapsedTimer Clock;
  QElapsedTimer FileClock;
  QElapsedTimer BarClock;
  TBarScale Bar;  // directories sized; the bar shows them at most every kBarIntervalMs
  // How many override cursors this object has pushed and not yet restored.
  int Cursors = 0;
};

TMainServices::TMainServices(TOrvalisSession& session)
    : Session(session),
      Config(session.Config()),
      Log(session.Log()),
      Input(session.Input),
      Output(session.Output),
      Prompts(session.Prompts()) {}

TForm_Main::TForm_Main(TMainServices services, QWidget* parent)
    : QMainWindow(parent), S(services), Progress(std::make_unique<TMainProgress>(*this)) {
  setObjectName(QStringLiteral("Form_Main"));
  resize(792, 577);
  SetCaption(Q(S.Config.Product.ProductName));

  // The order of construction matters from here on. The analyses take the tree view by reference,
  // the comparison takes the database module's aliases, and the menus read actions from nearly all
  // of these objects.
  TreeView = new TForm_OutputTreeView(TTreeViewServices{S.Session, *Progress, S.Config.Paths().IniDirectory}, this);
  // Stays hidden until it is docked; showEvent uses isHidden to tell whether that has happened.
  TreeView->hide();
  Editors = new TInputEditors(S.Input, S.Config, S.Prompts, this);
  connect(Editors, &TInputEditors::TreeRepaintWanted, this, [this] { TreeView->TreeList().viewport()->update(); });
  connect(Editors, &TInputEditors::TreeGridSwitched, this, [this] { TreeView->TreeList().viewport()->update(); });
  connect(Editors->Basic(), &TForm_Input_Basic::FtpSitesWanted, this, &TForm_Main::ConfigureFtpSites);
  connect(Editors, &TInputEditors::SizeUnitChanged, this, &TForm_Main::ShowSizesInUnit);
  connect(Editors, &TInputEditors::OwnerColumnWanted, this, [this] {
    TreeView->DirDetails().setColumnHidden(TDirDetailsModel::Owner, false);
    TreeView->FillDetails();
  });

  Files = new TMainFileCommands({*this, S.Config, S.Input, S.Output, S.Prompts, S.Log}, this);
  // The progress state is passed as a function, so the views read its value when they ask, not the
  // one at construction.
  Analysis = new TAnalysisViews({S.Input, S.Output, S.Prompts, S.Session, *TreeView, [this] { return InProgress; },
                                 [this] { CollectInputSpec(); }, S.Config.Paths().DataDirectory},
                                this);
  Reports = new TReportCommands(
      {this,
       {S.Output, S.Session.Tree, S.Config.Product, S.Config.DirectoryReports, S.Config.Paths().ShareDirectory},
       S.Prompts,
       [this] { return InProgress; },
       {[this]() -> const TSizingNode* { return TreeView->FocusedNode(); },
        [this](const TSizingNode& node) { return TreeView->TreeList().isExpanded(TreeView->Model().IndexOf(&node)); }},
       // A report prints its list as the list shows it, sorted as the user sorted it.
       [this](TReportKind kind) -> std::shared_ptr<const TReportRowSource> {
         return std::make_shared<TAnalysisTableRows>(Analysis->ListView(StatisticOfReport(kind)).Rows());
       },
       &S.Input},
      this);
  Exports = new TTreeExportCommands({this, S.Session.Tree, S.Input, S.Prompts, [this] { return InProgress; },
                                     [this]() -> const TSizingNode* { return TreeView->FocusedNode(); },
                                     S.Config.AbortSizingFlag(), Q(S.Config.Paths().DataDirectory)},
                                    this);
  Reports->DefaultGrid = {S.Config.Report_Default_GridHeight, S.Config.Report_Default_GridWidth};
  Reports->PermissionsGrid = {S.Config.Report_NTFSPerm_GridHeight, S.Config.Report_NTFSPerm_GridWidth};
  ExcelExportGrid() = Reports->DefaultGrid;
  connect(TreeView->Action_PrintNTPermissionssList, &QAction::triggered, this,
          [this] { Reports->RunPermissionsReport(false); });
  Analysis->SetListReportRunner([this](TAnalysisStat stat, bool exportToExcel) {
    Reports->RunAnalysisReport(ReportOfStatistic(stat), exportToExcel);
  });
  // The reports need the tree view for its focused node, and the tree view needs the reports'
  // actions. The view is made first and gets the actions here.
  TreeView->ReportActions = {Reports->Action_PrintTreeReport, Reports->Action_ExportTreeReport,
                             Reports->Action_PrintFileList, Reports->Action_ExportFileList};
  Analysis->SetDriveReportRunner([this](const std::vector<TDriveEntry>& drives, bool exportToExcel) {
    Reports->RunDriveReport(drives, exportToExcel);
  });
  // The database commands reach the window only through these functions. A load fills the tree by
  // ReplaceSizing and shows it by ShowRestoredSizing, the same two steps a results file takes.
  Databases = new TMainDatabaseCommands(
      {this, S.Config, S.Output, S.Session.Tree, S.Prompts, [this] { return SizingInProgress(); },
       [this](const QString& caption) { SetCaption(caption); },
       [this](const std::function<void(TSizingTree&)>& fill) { ReplaceSizing(fill); },
       [this](const QString& source) { Files->ShowRestoredSizing(source); }, &ShowMultiSizingChart},
      this);
  Compare = new TCompareSizingsCommand(
      {Databases->Module().Aliases(), S.Config, S.Input, S.Prompts, [this] { return SizingInProgress(); }}, this);
  Support = new TSupportCommands(*this, S.Config, S.Log, S.Prompts);
  CreateActions();
  CreateMenus();

  auto* areas = new QSplitter(Qt::Vertical, this);
  areas->setObjectName(QStringLiteral("RzSplitter_Areas"));
  areas->addWidget(CreateArea(InputDockSite, dxTreeList_InputNavigator, true));
  areas->addWidget(CreateArea(OutputDockSite, dxTreeList_OutputNavigator, false));
  // Needs the output navigator, which CreateArea has just stored through its reference parameter.
  Analysis->AddNavigatorEntries(*dxTreeList_OutputNavigator);
  const int height = 577;
  // 577 is split into 236 for the input and 340 for the output. The stretch factors keep about
  // that ratio when the window grows.
  areas->setSizes({static_cast<int>(height * kInputAreaShare), static_cast<int>(height * (1 - kInputAreaShare))});
  areas->setStretchFactor(0, 41);
  areas->setStretchFactor(1, 59);
  setCentralWidget(areas);

  CreateStatusBar();
  CreateProgressPanel();

  // Hints: switched to the opposite and toggled once, so the toggle's side effects all run.
  HintsOn = !S.Config.ShowHintsAtStart;
  ToggleHints();
  qApp->installEventFilter(this);
  // Puts the commands into their idle state: Abort off, Refresh on only if the tree has content.
  // It touches the actions of nearly every object made above, so it comes after them.
  SetSizingInProgress(false);
  // A deleted directory or file changes the figures on screen: the same as Refresh Sizing.
  connect(TreeView, &TForm_OutputTreeView::FiguresChanged, this, [this] { RefreshSizing(); });
}

TForm_Main::~TForm_Main() {
  // Removed first, so that events caused by the closing forms below no longer reach this object.
  // The layouts are saved while the toolbar and the tree view still exist; Qt deletes the child
  // widgets only after this body.
  qApp->removeEventFilter(this);
  SaveToolbarLayout();
  TreeView->SaveLayout();
  Analysis->CloseAll();
  InputDockSite->DockList().CloseAll();
  OutputDockSite->DockList().CloseAll();
}

TFtpSites& TForm_Main::Ftp() const { return S.Session.Ftp(); }

void TForm_Main::ConfigureFtpSites() {
  TFtpSites& sites = Ftp();
  TForm_ConfigFTPSites dialog(sites.List(), sites.ClientSettings(), S.Prompts, this);
  if (dialog.exec() == QDialog::Accepted) sites.Save(S.Prompts);
}

void TForm_Main::CreateActions() {
  // The slots are lambdas without parameters, so the checked flag of triggered is dropped.
  // Connected directly, RunSizing would take that flag for its own bool.
  const auto make = [this](const QString& text, const QKeySequence& key, const QString& tip, auto slot) {
    auto* action = new QAction(text, this);
    if (!key.isEmpty()) action->setShortcut(key);
    action->setStatusTip(tip);
    action->setToolTip(tip);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  Action_StartSizing = make(QStringLiteral("&New Sizing"), QKeySequence(Qt::Key_F2),
                            QStringLiteral("Size the directories of the input"), [this] { RunSizing(false); });
  Action_AddSizing =
      make(QStringLiteral("Add Sizing"), QKeySequence(Qt::CTRL | Qt::Key_F2),
           QStringLiteral("Add the directories of the input to the current Sizing"), [this] { RunSizing(true); });
  Action_RefreshSizing =
      make(QStringLiteral("&Refresh Sizing"), QKeySequence(Qt::Key_F5),
           QStringLiteral("Redraw the tree with the current display options"), [this] { RefreshSizing(); });
  Action_ClearSizing = make(QStringLiteral("Clear Sizing Information"), {}, QStringLiteral("Empty the tree"), [this] {
    // The tree is emptied first, because the views and panes are then redrawn from it. The caption
    // goes back to the plain product name, dropping any "Restored" or "Saved" part.
    ClearSizingOutput();
    RefreshViewsAfterSizing();
    RefreshStatusPanes();
    SetCaption(Q(S.Config.Product.ProductName));
  });
  Action_AbortSizing = make(QStringLiteral("&Abort Sizing"), QKeySequence(Qt::Key_Escape),
                            QStringLiteral("Stop the running Sizing"), [this] { AbortSizing(); });
  // By default a shortcut works only while its own window is active; this one lets Escape abort
  // from any window of the program.
  Action_AbortSizing->setShortcutContext(Qt::ApplicationShortcut);
  Action_Exit = make(QStringLiteral("E&xit"), {}, QStringLiteral("Close Orvalis"), [this] { close(); });
  Action_ToggleHints = make(QStringLiteral("Toggle Hints"), QKeySequence(Qt::CTRL | Qt::Key_T),
                            QStringLiteral("Show or hide the hints"), [this] { ToggleHints(); });
  Action_ToggleHints->setCheckable(true);
  Action_ShowTips = make(QStringLiteral("Show Tips"), {}, QStringLiteral("Tips of the day"), [this] { ShowTips(); });
  Action_VisitWebSite = make(QStringLiteral("Visit Our Web Site"), {}, QStringLiteral("Open the product web site"),
                             [this] { Support->VisitWebSite(); });
  Action_RefreshSizing->setEnabled(false);
  Action_AbortSizing->setEnabled(false);
}

void TForm_Main::CreateMenus() {
  QMenu* sizing = menuBar()->addMenu(QStringLiteral("&Sizing"));
  sizing->addAction(Action_StartSizing);
  sizing->addAction(Action_AddSizing);
  sizing->addAction(Action_RefreshSizing);
  sizing->addAction(Action_ClearSizing);
  sizing->addAction(Action_AbortSizing);
  sizing->addSeparator();
  sizing->addAction(Files->Action_LoadInputObject);
  sizing->addAction(Files->Action_SaveInputObject);
  sizing->addSeparator();
  sizing->addAction(Files->Action_LoadOutputXML);
  sizing->addAction(Files->Action_SaveOutputXML);
  sizing->addAction(Exports->Action_SaveTreeToColumnFile);
  sizing->addSeparator();
  sizing->addAction(Databases->Action_LoadFromDB);
  sizing->addAction(Databases->Action_SaveToDB);
  sizing->addAction(Databases->Action_SelectForCharting);
  sizing->addAction(Compare->Action_CompareSizings);
  sizing->addSeparator();
  sizing->addAction(Action_Exit);

  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  view->addAction(TreeView->Action_ToggleDirDetails);
  view->addAction(TreeView->Action_ToggleDirDetailsGridLines);
  view->addAction(TreeView->Action_ToggleNTPermissions);
  view->addSeparator();
  view->addAction(TreeView->Action_FullExpand);
  view->addAction(TreeView->Action_FullCollapse);
  view->addAction(TreeView->Action_BranchExpand);
  view->addAction(TreeView->Action_BranchCollapse);
  view->addSeparator();
  view->addAction(TreeView->Action_CustomizeColumns);
  view->addAction(TreeView->Action_CustomizeDirDetailsTreeList);
  view->addAction(TreeView->Action_JumpToExplorer);

  QMenu* reports = Reports->CreateMenu(this);
  menuBar()->addMenu(reports);
  // The menu comes ready-made from the reports; the file list export is slipped in just before the
  // permissions export.
  reports->insertAction(Reports->Action_ExportPermissions, Exports->Action_ExportFileListToFile);
  // The drives view's commands: the list of a view not refreshed yet is empty, and said so.
  reports->addSeparator();
  // The drives are read when the entry is clicked, not when the menu is built.
  reports->addAction(QStringLiteral("&Preview/Print Drive Information"), this,
                     [this] { Reports->RunDriveReport(Analysis->DrivesView().Drives(), false); });
  reports->addAction(QStringLiteral("Export Drive Info to Excel"), this,
                     [this] { Reports->RunDriveReport(Analysis->DrivesView().Drives(), true); });
  reports->addSeparator();
  reports->addAction(TreeView->Action_PrintNTPermissionssList);
  reports->addSeparator();
  reports->addMenu(CreateGraphExportMenu(
      *Analysis, [this] { return InProgress; }, this));

  menuBar()->addMenu(Support->CreateOptionsMenu(this));
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  help->addAction(Action_ShowTips);
  help->addAction(Action_ToggleHints);
  help->addSeparator();
  help->addAction(Action_VisitWebSite);
  Support->AddToHelpMenu(*help);

  QToolBar* bar = addToolBar(QStringLiteral("Main"));
  // saveState and restoreState recognise a toolbar by its object name. Under another name, a saved
  // layout would no longer be applied to it.
  bar->setObjectName(QStringLiteral("dxBarManager_Main"));
  bar->addAction(Action_StartSizing);
  bar->addAction(Action_AddSizing);
  bar->addAction(Action_RefreshSizing);
  bar->addAction(Action_AbortSizing);
  bar->addSeparator();
  bar->addAction(TreeView->Action_ToggleDirDetails);
  bar->addAction(TreeView->Action_FullExpand);
  bar->addAction(TreeView->Action_FullCollapse);
}

// Builds one half of the window, a navigator beside its dock area, and stores both through the
// reference parameters, so the members are set once this returns.
QWidget* TForm_Main::CreateArea(TDockArea*& site, QTreeWidget*& navigator, bool input) {
  auto* area = new QSplitter(Qt::Horizontal, this);
  navigator = new QTreeWidget(area);
  navigator->setObjectName(input ? QStringLiteral("dxTreeList_InputNavigator")
                                 : QStringLiteral("dxTreeList_OutputNavigator"));
  navigator->setHeaderLabel(input ? QStringLiteral("Input") : QStringLiteral("Output"));
  navigator->setRootIsDecorated(false);
  // NavigatorClicked finds the form by the node's text, so "Tree" and the editors' node names must
  // stay the same in both places.
  for (const QString& node : input ? TInputEditors::NodeNames() : QStringList{QStringLiteral("Tree")})
    navigator->addTopLevelItem(new QTreeWidgetItem({node}));
  connect(navigator, &QTreeWidget::itemClicked, this,
          [this, input](QTreeWidgetItem* item) { NavigatorClicked(item, !input); });
  const TDockKind kind = input ? TDockKind::Input : TDockKind::Output;
  // The limit is read through a function, so a changed setting applies without rebuilding the
  // area.
  site = new TDockArea(
      kind, [this, input] { return input ? S.Config.InputDockLimitSize : S.Config.OutputDockLimitSize; }, S.Prompts,
      area);
  area->addWidget(navigator);
  area->addWidget(site);
  // With a stretch of 0 the navigator keeps its width and the dock area takes the extra room. The
  // starting widths, 130 and 660, add up to 790, about the window's initial 792.
  area->setStretchFactor(0, 0);
  area->setStretchFactor(1, 1);
  area->setSizes({130, 660});
  return area;
}

void TForm_Main::CreateStatusBar() {
  // SetStatusPane uses the TStatusPane value as an index into the panes made here, so both tables
  // must follow the order of that enumeration.
  static const char* const names[] = {"RzStatusPane_Size", "RzStatusPane_Files", "RzStatusPane_Dirs",
                                      "RzStatusPane_Duration", "RzStatusPane_BlockSize"};
  static const char* const texts[] = {"Size :   ", "Files :   ", "Dirs :   ", "Dur : ", "Block Size : "};
  statusBar()->setObjectName(QStringLiteral("RzStatusBar_Main"));
  for (int i = 0; i < 5; ++i) {
    StatusPanes[i] = new QLabel(QString::fromLatin1(texts[i]), statusBar());
    StatusPanes[i]->setObjectName(QString::fromLatin1(names[i]));
    StatusPanes[i]->setFrameShape(QFrame::StyledPanel);
    StatusPanes[i]->setMinimumWidth(110);
    statusBar()->addWidget(StatusPanes[i], i == 0 ? 2 : 1);
  }
  StatusPane_Source = new QLabel(statusBar());
  StatusPane_Source->setObjectName(QStringLiteral("RzStatusPane_Source"));
  StatusPane_Source->setFrameShape(QFrame::StyledPanel);
  StatusPane_Source->hide();
  statusBar()->addWidget(StatusPane_Source, 3);
  Label_RunErrors = new QLabel(statusBar());
  Label_RunErrors->setObjectName(QStringLiteral("Label_RunErrors"));
  Label_RunErrors->setStyleSheet(QStringLiteral("color: #b00000;"));
  Label_RunErrors->hide();
  // A permanent widget is not covered by the temporary messages, such as the actions' status tips,
  // that can hide the other panes.
  statusBar()->addPermanentWidget(Label_RunErrors, 2);
}

void TForm_Main::ShowRunError(const QString& text) {
  const QByteArray line = text.toUtf8();
  // Written and flushed at once, so the error can be read outside the window as well, even if the
  // window is never shown.
  std::fprintf(stderr, "Orvalis: %s\n", line.constData());
  std::fflush(stderr);
  RunErrors << text;
  // The pane names the latest error in one line; its tooltip holds every one of the run.
  const QString first = text.section(QLatin1Char('\n'), 0, 0);
  // A single error is shown by its first line. If a second one reads "Cannot open A" plus a line
  // of detail, the pane says "2 errors; the latest: Cannot open A".
  Label_RunErrors->setText(
      RunErrors.size() == 1 ? first : QStringLiteral("%1 errors; the latest: %2").arg(RunErrors.size()).arg(first));
  Label_RunErrors->setToolTip(RunErrors.join(QStringLiteral("\n")));
  Label_RunErrors->show();
}

void TForm_Main::ClearRunErrors() {
  RunErrors.clear();
  Label_RunErrors->clear();
  Label_RunErrors->setToolTip({});
  Label_RunErrors->hide();
}

void TForm_Main::SetSizingSource(const QString& source) {
  // The label is also where the source is stored: SizingSource reads it back from here, hidden or
  // not.
  StatusPane_Source->setText(source);
  StatusPane_Source->setToolTip(source);
  StatusPane_Source->setVisible(!source.isEmpty());
  // The source is worked into a sentence with its first letter lowered: "Results file: a.OUT" ends
  // the note as "not those of the results file: a.OUT." An empty source removes the note.
  TreeView->SetDetailsNote(source.isEmpty() ? QString()
                                            : QStringLiteral("The files listed are on disk today, not those of the ") +
                                                  source.left(1).toLower() + source.mid(1) + QLatin1Char('.'));
}

QString TForm_Main::SizingSource() const { return StatusPane_Source->text(); }

void TForm_Main::CreateProgressPanel() {
  // A child of the window itself, outside the central widget, so that it can float over the areas.
  // PositionProgressPanel gives it its place.
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel_SizingProgress"));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  panel->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(8, 4, 8, 4);  // six rows in the panel's fixed height
  layout->setSpacing(2);
  Label_CurrentTask = new QLabel(panel);
  Label_StartDateTime = new QLabel(panel);
  Label_TotalDirs = new QLabel(panel);
  Label_CurrentFile = new QLabel(panel);
  Label_CurrentFile->setObjectName(QStringLiteral("Label_CurrentFile"));
  RzProgressBar_Sizing = new QProgressBar(panel);
  Animate_Sizing = new QProgressBar(panel);
  Animate_Sizing->setRange(0, 0);  // a moving bar while the amount of work is unknown
  Animate_Sizing->setTextVisible(false);
  Animate_Sizing->setMaximumHeight(8);
  // The order of this list is the order of the rows, from top to bottom.
  for (QWidget* w : std::initializer_list<QWidget*>{Animate_Sizing, Label_CurrentTask, Label_StartDateTime,
                                                    Label_TotalDirs, Label_CurrentFile, RzProgressBar_Sizing})
    layout->addWidget(w);
  Panel_SizingProgress = panel;
  panel->hide();
}

void TForm_Main::PositionProgressPanel() {
  constexpr int width = 457, height = 121;
  // The panel sits in the lower right corner, on top of the status bar. In a window 792 wide whose
  // status bar starts at 555, it goes to x 335 and y 434. With no visible status bar, the window's
  // lower edge counts instead.
  const int bottom = statusBar()->isVisible() ? statusBar()->geometry().top() : this->height();
  Panel_SizingProgress->setGeometry(this->width() - width, bottom - height, width, height);
}

void TForm_Main::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The panel must exist by now. The constructor calls resize earlier, but Qt holds back the
  // resize event of a hidden widget until it is shown.
  PositionProgressPanel();
}

void TForm_Main::SetStatusPane(TStatusPane pane, const QString& text) {
  StatusPanes[static_cast<int>(pane)]->setText(text);
}

QString TForm_Main::StatusPaneText(TStatusPane pane) const { return StatusPanes[static_cast<int>(pane)]->text(); }

void TForm_Main::RefreshStatusPanes() {
  const TSizingNode* first = S.Session.Tree.First();
  // The figures come from the first node, or from a null pointer when the tree is empty. The texts
  // return through TMainProgress::SetPane to SetStatusPane.
  WriteStatusPanes(*Progress, first ? &first->Data() : nullptr, S.Input, S.Output, true);
}

TForm_KzSplashScreen* TForm_Main::SplashWindow() const { return Splash.data(); }

void TForm_Main::SetSplashWindow(TForm_KzSplashScreen* splash) {
  Splash = splash;
  // Escape on the splash takes the same path as the Abort command, for a run that starts before
  // this window is shown.
  if (splash) splash->EscapePressed = [this] { AbortSizing(); };
}

void TForm_Main::SetCaption(const QString& text) {
  // Qt can append the application's display name to window titles; clearing it keeps the title
  // exactly as given.
  QApplication::setApplicationDisplayName(QString());
  setWindowTitle(text);
}

// The one switch between idle and running, called by SetBusy, by AbortSizing and at the end of the
// constructor. A new command that must not run beside a Sizing belongs in one of these lists or in
// the SetSizingInProgress of its own object.
void TForm_Main::SetSizingInProgress(bool running) {
  InProgress = running;
  for (QAction* a : {Action_RefreshSizing, Action_StartSizing, Action_AddSizing, Action_Exit, Action_ClearSizing})
    a->setEnabled(!running);
  Action_AbortSizing->setEnabled(running);
  Compare->Action_CompareSizings->setEnabled(!running);
  for (QAction* a : {Files->Action_LoadInputObject, Files->Action_SaveInputObject, Files->Action_LoadOutputXML,
                     Files->Action_SaveOutputXML, Databases->Action_LoadFromDB, Databases->Action_SaveToDB,
                     Databases->Action_SelectForCharting})
    a->setEnabled(!running);
  Editors->SetSizingInProgress(running);
  Support->SetSizingInProgress(running);
  TreeView->SetSizingInProgress(running);
  Analysis->SetSizingInProgress(running);
  for (QAction* a : {Reports->Action_PrintFileList, Reports->Action_ExportFileList, Reports->Action_ExportTreeReport,
                     Reports->Action_ExportPermissions, Reports->Action_ExportTreeReportDirectly,
                     Reports->Action_ExportPermissionsDirectly, Exports->Action_SaveTreeToColumnFile,
                     Exports->Action_ExportFileListToFile})
    a->setEnabled(!running);
  // The first loop has just enabled Refresh along with the others; with an empty tree there is
  // nothing to refresh, so it is corrected here.
  if (!running) Action_RefreshSizing->setEnabled(!S.Session.Tree.IsEmpty());
}

void TForm_Main::DockInputForm(TForm_BaseDockingForm* form) { InputDockSite->DockForm(form); }
void TForm_Main::DockOutputForm(TForm_BaseDockingForm* form) { OutputDockSite->DockForm(form); }

TForm_Input_Basic* TForm_Main::Form_Input_Basic() const { return Editors->Basic(); }
void TForm_Main::CollectInputSpec() { Editors->CollectInputSpec(); }
void TForm_Main::ShowInputSpec() { Editors->ShowInputSpec(); }

void TForm_Main::RefreshViewsAfterSizing() {
  Analysis->RefreshAll();
  // Checked again here because loading or clearing a Sizing changes whether the tree is empty
  // without going through SetSizingInProgress.
  Action_RefreshSizing->setEnabled(!InProgress && !S.Session.Tree.IsEmpty());
}

void TForm_Main::ShowSizesInUnit() {
  TreeView->Model().SetUnitText(Q(S.Input.UnitSuffix(false)));
  // During a run only the tree changes its unit at once. The panes and analyses follow when
  // RunSizing refreshes them at the end.
  if (InProgress) return;
  RefreshStatusPanes();
  Analysis->ShowSizesInUnit();
}

void TForm_Main::ClearSizingOutput() {
  // Replacing the Sizing with one that nothing fills is what clears it; the output totals and the
  // source note go with it.
  ReplaceSizing([](TSizingTree&) {});
}

void TForm_Main::ReplaceSizing(const std::function<void(TSizingTree&)>& fill) {
  // The output is reset before fill runs, so a loader can write its own totals into it. If fill
  // throws, the exception passes on to the caller and the source below is not cleared.
  S.Session.ReplaceTree([&](TSizingTree& tree) {
    S.Output.Reset();
    fill(tree);
  });
  SetSizingSource({});
}

void TForm_Main::RunSizing(bool addToSizing) {
  // Events are handled during a run, so a second start could arrive before the first has returned.
  if (InProgress) return;
  // A new Sizing no longer comes from a file or database, while an added one keeps the source of
  // what is already there.
  if (!addToSizing) SetSizingSource({});
  // Built afresh for each run, so settings changed since the last one count.
  TSizingSettings settings = RunSettingsFromConfig(S.Config, BatchMode);
  settings.NetWareClientPresent = false;
  TreeView->StartSizing(addToSizing, settings);
  RefreshStatusPanes();
  RefreshViewsAfterSizing();
}

void TForm_Main::AbortSizing() {
  // Raises the flag that asks for the stop, then puts the window into its idle state without
  // waiting. DropCursors leaves the cursor count at zero, so a later SetBusy(false) restores none
  // twice.
  S.Config.AbortSizing = true;
  SetSizingInProgress(false);
  Progress->DropCursors();
  SetCaption(Q(S.Config.Product.ProductName));
}

void TForm_Main::RefreshSizing() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The editors are read first, since the cells, panes and views below are to be redrawn with the
  // options they show.
  CollectInputSpec();
  TreeView->RefreshTreeCells();
  RefreshStatusPanes();
  RefreshViewsAfterSizing();
  QApplication::restoreOverrideCursor();
}

void TForm_Main::NavigatorClicked(QTreeWidgetItem* item, bool output) {
  if (!item) return;
  // An output view may be built or shown by this click, so it should find the current contents of
  // the editors in the input.
  if (output) CollectInputSpec();
  const QString node = item->text(0);
  // The last branch takes the remaining output nodes, which belong to the analyses. An input node
  // without a form matches no branch, and the click does nothing.
  if (output && node == QLatin1String("Tree"))
    OutputDockSite->ToggleForm(TreeView);
  else if (!output && Editors->FormForNode(node))
    InputDockSite->ToggleForm(Editors->FormForNode(node));
  else if (output)
    OutputDockSite->ToggleForm(Analysis->ViewOfNode(*item));
}

void TForm_Main::ToggleHints() {
  HintsOn = !HintsOn;
  // Sets the check mark from HintsOn rather than relying on the click, so it is also right when
  // the constructor calls this. setChecked does not emit triggered, so it cannot toggle again.
  Action_ToggleHints->setChecked(HintsOn);
}

bool TForm_Main::eventFilter(QObject* watched, QEvent* event) {
  // Hints off: no tooltips anywhere in the program.
  if (!HintsOn && event->type() == QEvent::ToolTip) return true;
  return QMainWindow::eventFilter(watched, event);
}

void TForm_Main::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // A window can get further show events, for instance after being minimized; the setup below must
  // run only once.
  if (!FirstShow) return;
  FirstShow = false;
  SetCaption(Q(S.Config.Product.ProductName));
  dxTreeList_InputNavigator->expandAll();
  dxTreeList_OutputNavigator->expandAll();
  // A form that has been docked already is left where it is.
  if (TreeView->isHidden()) DockOutputForm(TreeView);
  if (Form_Input_Basic()->isHidden()) DockInputForm(Form_Input_Basic());
  // Comes after docking, so the input matches the editors from the start, before the user touches
  // anything.
  CollectInputSpec();
  if (Splash) Splash->close();
  LoadToolbarLayout();
  ApplyStartGeometry();
  PositionProgressPanel();
  // After the window is on screen, like a posted message.
  QTimer::singleShot(0, this, [this] {
    if (S.Config.ShowTipsAtStart) ShowTips();
  });
}

void TForm_Main::ApplyStartGeometry() {
  // A size that is still the default one was never saved by a closing window.
  const bool neverSaved = S.Config.SaveWidth == 790 && S.Config.SaveHeight == 600 && !S.Config.FormMaximized;
  if (S.Config.UseSavePositions && !S.Config.IsFirstStart && !neverSaved) {
    // Maximized takes precedence over the saved rectangle. A saved width or height of 100 or less
    // is ignored, and the window then keeps its current size.
    if (S.Config.FormMaximized) {
      setWindowState(windowState() | Qt::WindowMaximized);
    } else if (S.Config.SaveWidth > 100 && S.Config.SaveHeight > 100) {
      setGeometry(S.Config.SaveLeft, S.Config.SaveTop, S.Config.SaveWidth, S.Config.SaveHeight);
    }
    return;
  }
  // A first start: a good share of the screen, centred, and room for the directory names.
  const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!shown) return;
  const QRect available = shown->availableGeometry();
  // An available area of 1920 by 1040 gives 1536 by 832. On one of 800 by 560 the minimums raise
  // the size to 792 by 577, and boundedTo below cuts it back to 792 by 560.
  const QSize size(std::max(792, static_cast<int>(available.width() * kFirstStartScreenShare)),
                   std::max(577, static_cast<int>(available.height() * kFirstStartScreenShare)));
  resize(size.boundedTo(available.size()));
  // rect() already has the new size here, so moving before the resize would centre the window by
  // its old one.
  move(available.center() - rect().center());
  TreeView->GiveNamesRoom();
}

void TForm_Main::SaveWindowState() {
  S.Config.ShowHintsAtStart = HintsOn;
  if (S.Config.UseSavePositions) {
    S.Config.FormMaximized = isMaximized();
    // A maximized window leaves the earlier rectangle untouched, so the normal size and place are
    // not overwritten by those of the full screen.
    if (!isMaximized()) {
      const QRect r = geometry();
      S.Config.SaveTop = r.top();
      S.Config.SaveLeft = r.left();
      S.Config.SaveHeight = r.height();
      S.Config.SaveWidth = r.width();
    }
  }
  // Runs even when positions are not saved, because the hints setting and the rest of the
  // configuration are written here as well.
  S.Config.SaveSettings();
}

void TForm_Main::closeEvent(QCloseEvent* event) {
  if (InProgress) {
    // Exit is disabled during a run; the window's close button asks for the abort instead.
    event->ignore();
    return;
  }
  SaveWindowState();
  if (TipsWindow) TipsWindow->close();
  QMainWindow::closeEvent(event);
}

namespace {
const char* const kToolbarSection = "dxBarManager_Main";
}  // namespace

QString TForm_Main::FrameSettingsFile() const {
  return QDir(Q(S.Config.Paths().IniDirectory)).filePath(QStringLiteral("FrameSettings.ini"));
}

// The toolbars' positions and visibility, kept beside the tree's column layout.
void TForm_Main::SaveToolbarLayout() const {
  TKzIniFile ini(S.Config.Paths().IniDirectory);
  if (!ini.OpenFile(FrameSettingsFile().toStdString())) return;
  // The state is binary, so it is stored as Base64 text that fits on one line of the file;
  // LoadToolbarLayout decodes it the same way. If the file cannot be opened, the layout is not
  // saved and nothing is reported.
  ini.WriteStrKey(kToolbarSection, "State", saveState().toBase64().toStdString());
}

void TForm_Main::LoadToolbarLayout() {
  // Without a file the toolbar stays as CreateMenus built it.
  if (!QFileInfo::exists(FrameSettingsFile())) return;
  TKzIniFile ini(S.Config.Paths().IniDirectory);
  if (!ini.OpenFile(FrameSettingsFile().toStdString())) return;
  const std::string state = ini.ReadStrKey(kToolbarSection, "State", "", "");
  // The toolbar must exist before this call, since restoreState only arranges bars that are
  // already there. showEvent runs long after CreateMenus, so that holds.
  if (!state.empty()) restoreState(QByteArray::fromBase64(QByteArray::fromStdString(state)));
}

void TForm_Main::ShowTips() {
  // Made on first use and kept, so later calls open the same window again.
  if (!TipsWindow) TipsWindow = new TForm_Tips(S.Config, S.Prompts, this);
  TipsWindow->Open();
}

}  // namespace orvalis
