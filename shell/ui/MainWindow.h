// The program's main window: menus and toolbar, the input and output areas with their
// navigators and dock sites, the status bar and the progress panel of a running Sizing.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "sizing/SizingProgress.h"

class QAction;
class QLabel;
class QProgressBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvalis {

class TAnalysisViews;
class TCompareSizingsCommand;
class TDockArea;
class TForm_BaseDockingForm;
class TForm_Input_Basic;
class TInputEditors;
class TForm_KzSplashScreen;
class TForm_OutputTreeView;
class TForm_Tips;
class TFtpSites;
class TMainFileCommands;
class TReportCommands;
class TTreeExportCommands;
class TSupportCommands;
class TMainDatabaseCommands;
class TInputObject;
class TKzAppConfig;
class TLogToFile;
class TOutputObject;
class TOrvalisSession;
class TSizingTree;
class TUserPrompts;

// The window works on the session's objects; it owns none of them.
struct TMainServices {
  explicit TMainServices(TOrvalisSession& session);
  TOrvalisSession& Session;
  TKzAppConfig& Config;
  TLogToFile& Log;
  TInputObject& Input;
  TOutputObject& Output;
  TUserPrompts& Prompts;
};

class TForm_Main final : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm_Main(TMainServices services, QWidget* parent = nullptr);
  ~TForm_Main() override;

  // Accessors: the windows exist from creation on and live as long as the main window.
  TForm_OutputTreeView* Form_OutputTreeView() const { return TreeView; }
  TForm_Input_Basic* Form_Input_Basic() const;
  TInputEditors& InputEditors() const { return *Editors; }
  TMainFileCommands& FileCommands() const { return *Files; }
  TReportCommands& ReportCommands() const { return *Reports; }
  TTreeExportCommands& TreeExports() const { return *Exports; }
  TMainDatabaseCommands& DatabaseCommands() const { return *Databases; }
  // The analysis, graph, cluster and drives views.
  TAnalysisViews& AnalysisViews() const { return *Analysis; }
  TCompareSizingsCommand& CompareCommand() const { return *Compare; }
  TFtpSites& Ftp() const;
  // "Configure FTP Sites", opened from the Basic input editor.
  void ConfigureFtpSites();
  TSupportCommands& SupportCommands() const { return *Support; }

  void SetSizingInProgress(bool running);
  bool SizingInProgress() const { return InProgress; }
  void SetCaption(const QString& text);
  void DockInputForm(TForm_BaseDockingForm* form);
  void DockOutputForm(TForm_BaseDockingForm* form);
  // The editors into the input specification and back.
  void CollectInputSpec();
  void ShowInputSpec();
  void RefreshViewsAfterSizing();
  // The tree, the status panes and the views in the size unit of the input specs, at once.
  void ShowSizesInUnit();
  void ClearSizingOutput();
  // The Sizing emptied, then fill reads another one into the session's tree.
  void ReplaceSizing(const std::function<void(TSizingTree&)>& fill);
  void PositionProgressPanel();
  void SetStatusPane(TStatusPane pane, const QString& text);
  QString StatusPaneText(TStatusPane pane) const;
  // Where the Sizing shown comes from when it was not sized now ("Stored Sizing: DB1, ..." or
  // "Results file: ..."); empty for a Sizing of this session. Shown in a status pane and over
  // the file list, which always lists the files on disk today.
  void SetSizingSource(const QString& source);
  QString SizingSource() const;
  // The five panes rewritten from the first node (empty texts without a Sizing).
  void RefreshStatusPanes();
  // An error a run caught: on standard error and in the status bar until the next run.
  void ShowRunError(const QString& text);
  void ClearRunErrors();
  const QStringList& RunErrorTexts() const { return RunErrors; }
  // The start-up splash: closed when the window first shows; until then it reports on a /RN
  // Sizing and takes Esc for it.
  void SetSplashWindow(TForm_KzSplashScreen* splash);
  TForm_KzSplashScreen* SplashWindow() const;

  TDockArea& InputArea() const { return *InputDockSite; }
  TDockArea& OutputArea() const { return *OutputDockSite; }
  QTreeWidget& OutputNavigator() const { return *dxTreeList_OutputNavigator; }
  bool HintsShown() const { return HintsOn; }

  // Set by batch mode; suppresses the run's validation messages.
  bool BatchMode = false;

  QAction* Action_StartSizing = nullptr;
  QAction* Action_AddSizing = nullptr;
  QAction* Action_RefreshSizing = nullptr;
  QAction* Action_ClearSizing = nullptr;
  QAction* Action_AbortSizing = nullptr;
  QAction* Action_Exit = nullptr;
  QAction* Action_ToggleHints = nullptr;
  QAction* Action_ShowTips = nullptr;
  QAction* Action_VisitWebSite = nullptr;
  QAction* Action_ShowSplash = nullptr;

  QWidget* Panel_SizingProgress = nullptr;
  QLabel* Label_CurrentTask = nullptr;
  QLabel* Label_StartDateTime = nullptr;
  QLabel* Label_TotalDirs = nullptr;
  QLabel* Label_CurrentFile = nullptr;  // the file at hand, now and then
  QLabel* Label_RunErrors = nullptr;    // the errors of the last run, in the status bar
  QProgressBar* RzProgressBar_Sizing = nullptr;
  QProgressBar* Animate_Sizing = nullptr;

 public slots:
  // New Sizing (add false) or Add Sizing (add true).
  void RunSizing(bool addToSizing);
  void AbortSizing();
  void RefreshSizing();
  void ShowTips();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class TMainProgress;

  void CreateActions();
  void CreateMenus();
  QWidget* CreateArea(TDockArea*& site, QTreeWidget*& navigator, bool input);
  void CreateStatusBar();
  void CreateProgressPanel();
  void NavigatorClicked(QTreeWidgetItem* item, bool output);
  void ToggleHints();
  void SaveWindowState();
  QString FrameSettingsFile() const;
  void SaveToolbarLayout() const;
  void LoadToolbarLayout();
  void ApplyStartGeometry();

  TMainServices S;
  std::unique_ptr<TMainProgress> Progress;
  TDockArea* InputDockSite = nullptr;
  TDockArea* OutputDockSite = nullptr;
  QTreeWidget* dxTreeList_InputNavigator = nullptr;
  QTreeWidget* dxTreeList_OutputNavigator = nullptr;
  TForm_OutputTreeView* TreeView = nullptr;
  TInputEditors* Editors = nullptr;
  QPointer<TForm_Tips> TipsWindow;
  QPointer<TForm_KzSplashScreen> Splash;
  TMainFileCommands* Files = nullptr;
  TReportCommands* Reports = nullptr;
  TTreeExportCommands* Exports = nullptr;
  TMainDatabaseCommands* Databases = nullptr;
  TCompareSizingsCommand* Compare = nullptr;
  TSupportCommands* Support = nullptr;
  TAnalysisViews* Analysis = nullptr;
  QLabel* StatusPanes[5] = {};
  QLabel* StatusPane_Source = nullptr;
  QStringList RunErrors;
  bool InProgress = false;
  bool HintsOn = true;
  bool FirstShow = true;
};

}  // namespace orvalis
