// The comparison window: the older and newer stored Sizings, a navigator between the tree page
// and the statistic pages, the comparison tree and list, the preferences and the reports.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "compare/SizingDifference.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvalis {

class TDataModule_Main;
class TDiffIcons;
class TDiffListModel;
class TDiffTreeModel;
class TForm_SimpleActivity;
class TInputObject;
class TKzADSConfig;
class TKzAppConfig;
class TUserPrompts;

struct TSizingDifferenceServices {
  TKzADSConfig& Aliases;
  TKzAppConfig& Config;
  TInputObject& Input;
  TUserPrompts& Prompts;
  // True while a Sizing runs.
  std::function<bool()> SizingInProgress;
};

class TForm_SizingDifference final : public QDialog {
  Q_OBJECT

 public:
  TForm_SizingDifference(TSizingDifferenceServices services, QWidget* parent = nullptr);
  ~TForm_SizingDifference() override;

  TSizingDifference& Difference() { return Core; }
  TDiffTreeModel& TreeModel() { return *Tree; }
  TDiffListModel& ListModel() { return *List; }

  // Chooses a stored Sizing; empty when cancelled. By default "Select Sizing from Database";
  // tests answer it themselves.
  std::function<std::optional<TSizingSelection>()> ChooseSizing;
  // Runs the preferences dialog; tests answer it.
  std::function<void(QDialog&)> RunDialog;

  void SelectOlder();
  void SelectNewer();
  void CompareTreesClick();
  void CompareCategoriesClick();
  void ShowPreferences();
  // The two report commands: their guards, then the report's options dialog.
  void TreeReportClick();
  void AnalysisReportClick();
  // Opens a report's options dialog; the reports install it. Tests answer it.
  std::function<void(bool analysis)> OpenReport;
  void NavigatorClicked(QTreeWidgetItem* item);

  QPushButton* SpeedButton_Older = nullptr;
  QPushButton* SpeedButton_Newer = nullptr;
  QLabel* Label_Older = nullptr;
  QLabel* Label_Newer = nullptr;
  QTreeWidget* Navigator = nullptr;
  QStackedWidget* Pages = nullptr;
  QComboBox* ComboBox_TreeCompareField = nullptr;
  QComboBox* ComboBox_Values = nullptr;
  QComboBox* ComboBox_Unit = nullptr;
  QCheckBox* CheckBox_HideUnchanged = nullptr;
  QComboBox* ComboBox_ListCompareField = nullptr;
  QPushButton* Button_CompareTree = nullptr;
  QPushButton* Button_CompareList = nullptr;
  QPushButton* Button_TreeReport = nullptr;
  QPushButton* Button_AnalysisReport = nullptr;
  QLabel* Panel_TreeTitle = nullptr;
  QLabel* Panel_ListTitle = nullptr;
  QTreeView* dxTreeList_Diff = nullptr;
  QTableView* dxTreeList_AnalysisDiff = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void BuildTop(QWidget* top);
  QWidget* BuildTreePage();
  QWidget* BuildListPage();
  void BuildNavigator();
  std::optional<TSizingSelection> ChooseFromDatabase();
  void ChooseSide(bool older);
  void ReportClick(bool analysis, bool noRows);
  // Column widths of both views in "FrameSettings.ini", section SizingComparisonGrid.
  void LoadColumnLayout();
  void SaveColumnLayout() const;
  bool RunWithActivity(const std::function<bool()>& compare);
  // With "Hide Unchanged": a row is hidden when neither it nor any row below it changed.
  void ApplyHiddenRows();

  TSizingDifferenceServices S;
  TSizingDifference Core;
  std::unique_ptr<TDiffIcons> Icons;
  TDiffTreeModel* Tree = nullptr;
  TDiffListModel* List = nullptr;
};

}  // namespace orvalis
