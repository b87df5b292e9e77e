// The tree output view: the Sizing tree with its columns, sorting, colours, the directory
// details pane and the file-manager commands; it starts the session's Sizing run, whose tree it shows.
#pragma once

#include <QList>
#include <QPoint>
#include <memory>
#include <string>

#include "engine/DiskCommands.h"
#include "shell/session/OrvalisSession.h"
#include "shell/ui/dock/BaseDockingForm.h"
#include "sizing/SizingRun.h"
#include "sizing/SizingTree.h"
#include "sizing/TreeFileCommands.h"
#include "sizing/TreeSortOrder.h"

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QTreeView;
class QUrl;

namespace orvalis {

class TDirDetailsModel;
class TPermissionsPane;
class TOrvalisSession;
class TInputObject;
class TOutputObject;
class TRunLog;
class TSizingProgress;
class TSizingTreeModel;
class TUserPrompts;

// The view shows the session's tree and starts the session's run; it owns neither, and asks the
// session to change the tree.
struct TTreeViewServices {
  TTreeViewServices(TOrvalisSession& session, TSizingProgress& progress, std::string iniDirectory);
  TOrvalisSession& Session;
  TInputObject& Input;
  TOutputObject& Output;
  TUserPrompts& Prompts;
  TSizingProgress& Progress;  // the main window's status bar and progress panel
  TRunLog& Log;
  std::string IniDirectory;  // where "FrameSettings.ini" lives
};

class TForm_OutputTreeView final : public TForm_BaseOutputDock, private TScopedSessionObserver {
  Q_OBJECT

 public:
  explicit TForm_OutputTreeView(TTreeViewServices services, QWidget* parent = nullptr);
  ~TForm_OutputTreeView() override;

  // One Sizing run (see TSizingRun); false when it did not start.
  bool StartSizing(bool addToSizing, const TSizingSettings& settings);
  bool IsSizing() const { return Running; }

  TSizingTree& Tree() { return SizingTree; }
  TSizingTreeModel& Model() { return *TreeModel; }
  QTreeView& TreeList() { return *dxTreeList_Main; }
  QTreeView& DirDetails() { return *dxTreeList_DirDetails; }
  TDirDetailsModel& DetailsModel() { return *DetailsRows; }
  QString DetailsStatusText() const;
  // Said over the file list, for example that a stored Sizing's directories list today's files.
  void SetDetailsNote(const QString& note);
  QString DetailsNote() const;

  // Every cell rewritten from the records (units and names included).
  void RefreshTreeCells();
  void RecalcAllPercentages();
  // Through the session, which tells every view before it frees a node.
  void ClearTree();
  void DeleteNode(TSizingNode& node);
  // The details of the focused directory (the first node when none is focused).
  void FillDetails();
  void ShowPanes(bool details, bool permissions);
  bool DetailsShown() const { return ShowDetails; }
  // The access list of the focused directory in the permissions pane, when it shows.
  void FillPermissions();
  bool PermissionsShown() const { return ShowPermissions; }
  TPermissionsPane& Permissions() { return *PermissionsPane; }

  // Sorts by one column, or adds it as a further key; a second click on a key reverses it.
  void SortByColumn(TTreeColumn column, bool addKey);
  TSizingNode* FocusedNode() const;
  void FocusNode(const TSizingNode* node);
  // Double click on the first node: asks for a new title.
  void RenameRootNode();
  // The header shows the first sort key's arrow; its tooltip names every key and says when
  // the first one's column is out of view.
  void UpdateSortIndicator();
  // On a first start: the name column takes a fair share of the view.
  void GiveNamesRoom();

  // Commands that must wait for the end of a run.
  void SetSizingInProgress(bool running);

  // Column layout and sort keys in "FrameSettings.ini".
  void SaveLayout() const;
  void LoadLayout();

  QAction* Action_ToggleDirDetails = nullptr;
  QAction* Action_ToggleNTPermissions = nullptr;
  // Opens the permissions report options; the main window connects it to the report commands.
  QAction* Action_PrintNTPermissionssList = nullptr;
  // The report commands the main window hands in, at the foot of the tree's popup: they report
  // on the directory right-clicked.
  QList<QAction*> ReportActions;
  QAction* Action_FullExpand = nullptr;
  QAction* Action_FullCollapse = nullptr;
  QAction* Action_BranchExpand = nullptr;
  QAction* Action_BranchCollapse = nullptr;
  QAction* Action_CustomizeColumns = nullptr;
  QAction* Action_ToggleDirDetailsGridLines = nullptr;
  QAction* Action_JumpToExplorer = nullptr;
  QAction* Action_OpenTerminal = nullptr;
  QAction* Action_MoveToTrash = nullptr;
  QAction* Action_DeleteDirectory = nullptr;
  QAction* Action_CopyPath = nullptr;
  QAction* Action_CustomizeDirDetailsTreeList = nullptr;
  // The file commands of the details pane, for the file under the mouse.
  QAction* Action_DirDetails_Open = nullptr;
  QAction* Action_DirDetails_OpenFolder = nullptr;
  QAction* Action_DirDetails_MoveToTrash = nullptr;
  QAction* Action_DirDetails_Delete = nullptr;
  QAction* Action_DirDetails_CopyPath = nullptr;

 signals:
  // The focused directory changed outside a run.
  void NodeChanged();
  // A run finished (also when it was aborted); the main window refreshes its views.
  void SizingFinished();
  // A directory or file was deleted and the figures lowered; the main window refreshes.
  void FiguresChanged();

 private:
  class TTreeProgress;

  void RunStarted() override;
  void RunEnded(bool started) override;
  void TreeReplacing() override;
  void TreeReplaced() override;
  void NodeRemoving(const TSizingNode& branch) override;
  void NodeRemoved() override;
  void FocusChanged();

  void CreateActions();
  void ShowExplorerPopUp(const QPoint& position);
  void OpenTerminalHere();
  void RemoveFocusedDirectory(bool toTrash);
  void CopyFocusedPath();
  void CustomizeColumns();
  void CustomizeDetailsColumns();
  void ShowDetailsPopUp(const QPoint& position);
  std::string FocusedFilePath() const;
  void RemoveFocusedFile(bool toTrash);
  void FitDateColumns();
  void FillFtpDetails(const TSizingNode& node);
  void ExpandBranch(bool expand);
  void AfterRun();
  std::string FocusedPath() const;
  static QUrl FileUrl(const std::string& path);
  void CopyPath(const std::string& path);
  QString LayoutFile() const;

  TTreeViewServices S;
  TTreeFileCommands FileCommands;
  TSizingTree& SizingTree;
  TTreeSortOrder& SortOrder;
  std::unique_ptr<TTreeProgress> Progress;
  TSizingTreeModel* TreeModel = nullptr;
  QTreeView* dxTreeList_Main = nullptr;
  QSplitter* PaneArea = nullptr;
  TPermissionsPane* PermissionsPane = nullptr;
  QWidget* DetailsPane = nullptr;
  QTreeView* dxTreeList_DirDetails = nullptr;
  TDirDetailsModel* DetailsRows = nullptr;
  QLabel* RzStatusPane__DD_Files = nullptr;
  QLabel* RzStatusPane__DD_Size = nullptr;
  QLabel* Label_DetailsNote = nullptr;
  bool ShowDetails = false;
  bool ShowPermissions = false;
  bool Running = false;
  bool Removing = false;  // the focus moves off a row that goes: the panes wait for the end
};

}  // namespace orvalis
