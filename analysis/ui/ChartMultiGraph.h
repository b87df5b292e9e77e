// "Multiple Sizing Graph": one point per chosen Sizing for a directory or a category, the
// Sizing's date under it, the chosen value up the side; the grid of every value below; the two
// reports with the chart's picture in them.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/ui/MultiChartGridModel.h"
#include "analysis/ui/MultiChartServices.h"

class QAction;
class QCategoryAxis;
class QValueAxis;
class QChartView;
class QComboBox;
class QLineSeries;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableView;

namespace orvalis {

class TForm_ChartMultiGraph final : public QDialog {
  Q_OBJECT

 public:
  TForm_ChartMultiGraph(TMultiChartServices& services, QWidget* parent = nullptr);

  // Gathers the directory's figures from every chosen Sizing and draws them.
  void ChartDirectory(const std::string& directory, const std::string& nameHash);
  // Up to kMaxSeries directories together, each its own line and colour with a legend; the
  // grid and the reports hold the first. Pairs of path and name digest.
  static constexpr size_t kMaxSeries = 5;
  void ChartDirectories(const std::vector<std::pair<std::string, std::string>>& directories);
  // Gathers the category's figures; directory is the tree's root, for the titles.
  void ChartCategory(TStoredCategoryKind kind, const std::string& directory, const std::string& category);
  // Shows figures gathered elsewhere (batch work), as a "Chart It" would.
  void ShowGathered(TMultiChartMode mode, TStoredCategoryKind kind, const std::string& directory,
                    const std::string& category, TMultiChartFigures figures);
  // Draws what was gathered with the current value and axis modifiers.
  void Draw();
  void Report();
  // What Report hands to the report: the header with the picture, and the rows.
  TMultiChartReportHeader ReportHeader() const;
  std::shared_ptr<const TReportRowSource> ReportRows() const;

  // The chart drawn in memory as SVG, so reports keep it as vectors.
  QByteArray ChartPicture() const;
  TMultiChartMode Mode() const { return ChartMode; }
  const TMultiChartFigures& Figures() const { return *Gathered; }

  QChartView* Chart_Multi = nullptr;
  QLineSeries* Series_MultiLine = nullptr;
  std::vector<QLineSeries*> Series_More;  // the other directories charted together
  QCategoryAxis* DateAxis = nullptr;
  QValueAxis* ValueAxis = nullptr;
  QStackedWidget* PageControl = nullptr;
  QTableView* dxDBGrid_TreeGrid = nullptr;
  QTableView* dxDBGrid_AnalysisGrid = nullptr;
  QComboBox* RzComboBox_TreeChartValue = nullptr;
  QComboBox* RzComboBox_AnalysisChartValue = nullptr;
  QSpinBox* SpinEdit_TreeMaxMod = nullptr;
  QSpinBox* SpinEdit_TreeMinMod = nullptr;
  QSpinBox* SpinEdit_AnalysisMaxMod = nullptr;
  QSpinBox* SpinEdit_AnalysisMinMod = nullptr;
  QAction* Action_Refresh = nullptr;

  // Tests answer the report dialog here before it runs modally.
  std::function<void(QDialog&)> BeforeReport;

 private:
  struct TPage {
    QTableView* Grid;
    QComboBox* Value;
    QSpinBox* MaxMod;
    QSpinBox* MinMod;
  };
  TPage MakePage(TMultiChartMode mode, TMultiChartGridModel* model);
  const TPage& CurrentPage() const;
  void ShowFigures(TMultiChartFigures figures);

  TMultiChartServices& S;
  TMultiChartMode ChartMode = TMultiChartMode::Tree;
  TStoredCategoryKind Kind = TStoredCategoryKind::Size;
  std::string Directory;
  std::string NameHash;
  std::string Category;
  std::shared_ptr<const TMultiChartFigures> Gathered = std::make_shared<TMultiChartFigures>();
  std::vector<std::pair<std::string, TMultiChartFigures>> MoreFigures;  // name and figures
  TMultiChartGridModel* TreeGridModel = nullptr;
  TMultiChartGridModel* AnalysisGridModel = nullptr;
  TPage TreePage{};
  TPage AnalysisPage{};
};

}  // namespace orvalis
