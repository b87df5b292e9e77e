// "<product> - Select Item for Charting": the tree of one chosen Sizing and the categories of
// its statistics, from which the user picks what to chart across every chosen Sizing.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "analysis/MultiDirTree.h"
#include "analysis/ui/MultiChartServices.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvalis {

class TForm_ChartMultiGraph;
class TMultiCategoryListModel;
class TMultiDirTreeModel;

class TForm_ChartMultiSelect final : public QDialog {
  Q_OBJECT

 public:
  TForm_ChartMultiSelect(TMultiChartServices& services, QWidget* parent = nullptr);
  ~TForm_ChartMultiSelect() override;

  // Fills the tree from the Sizing of that database and key; false (reported) when it cannot.
  bool LoadChartTree(const std::string& database, int32_t key);
  // Fills the analysis list with the categories of the kind in the Sizing.
  void LoadChartCategories(const std::string& database, int32_t key, TStoredCategoryKind kind);
  void NavigatorClicked(QTreeWidgetItem* item);
  void ChartIt();

  // The navigator entry of a kind, or of "Tree".
  QTreeWidgetItem* NavigatorEntry(const QString& group, const QString& entry) const;

  QTreeWidget* dxTreeList_Navigator = nullptr;
  QStackedWidget* PageControl = nullptr;
  QLabel* Panel_TreeTitle = nullptr;
  QLabel* Panel_AnalysisTitle = nullptr;
  QTreeView* dxTreeList_Tree = nullptr;
  QTableView* dxTreeList_Analysis = nullptr;
  QPushButton* BitBtn_ChartIt = nullptr;
  TForm_ChartMultiGraph* Form_ChartMultiGraph = nullptr;

  TMultiDirTreeModel& TreeModel() { return *TreeItems; }
  TMultiCategoryListModel& CategoryModel() { return *Categories; }
  // Shows the chart window; modal unless a test puts something else here.
  std::function<void(QDialog&)> ShowGraph = [](QDialog& graph) { graph.exec(); };

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TMultiChartServices& S;
  TMultiDirTree Tree;
  TMultiDirTreeModel* TreeItems = nullptr;
  TMultiCategoryListModel* Categories = nullptr;
  std::string Database;
  int32_t SizingKey = 0;
  TStoredCategoryKind Kind = TStoredCategoryKind::Size;
  bool AnalysisMode = false;
};

}  // namespace orvalis
