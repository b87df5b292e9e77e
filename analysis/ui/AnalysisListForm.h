// The list views of the analysis family: the standard lists (Breakdown, Total Files, Total
// Size), the time list and the two top lists, all a QTreeView over the list model.
#pragma once

#include <functional>

#include "analysis/ui/AnalysisForm.h"
#include "analysis/ui/AnalysisListModel.h"

class QAction;
class QMenu;
class QTreeView;

namespace orvalis {

class TForm_BaseOutputAnalysisList : public TForm_BaseOutputAnalysis {
  Q_OBJECT

 public:
  TForm_BaseOutputAnalysisList(const TAnalysisMember& member, const TAnalysisServices& services,
                               QWidget* parent = nullptr);

  // What a report prints: the rows in the order shown, each cell with its text and number.
  const TAnalysisTable& Rows() const { return Model->Table(); }
  TAnalysisListModel& ListModel() const { return *Model; }
  QTreeView& TreeList() const { return *dxTreeList_AnalysisList; }
  // A click on a column header, as the user gives it.
  void HeaderClicked(int column);
  // Turns on the popup's report commands: run(false) prints, run(true) exports to a spreadsheet.
  void ConnectReports(const std::function<void(bool exportToExcel)>& run);
  void DropSizing() override;

  QAction* Action_PrintAnalysisReport = nullptr;
  QAction* Action_ExportAnalysisList = nullptr;
  QMenu* PopupMenu_AnalysisList = nullptr;

 protected:
  void Rebuild() override;

 private:
  // The type and extension lists sort on "Breakdown" too; the top lists sort on every column.
  bool BreakdownSorts() const;

  TAnalysisListModel* Model = nullptr;
  QTreeView* dxTreeList_AnalysisList = nullptr;
};

}  // namespace orvalis
