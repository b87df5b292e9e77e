// The chart views of the analysis family share this base: a chart with its toolbar, and the
// print, export and clipboard commands.
#pragma once

#include <functional>
#include <vector>

#include "analysis/AnalysisData.h"
#include "analysis/ui/AnalysisForm.h"

class QAction;
class QChart;
class QChartView;
class QPrinter;
class QVBoxLayout;
class QWidget;

namespace orvalis {

QColor RgbColor(TRgb rgb);

class TForm_BaseOutputAnalysisGraph : public TForm_BaseOutputAnalysis {
  Q_OBJECT

 public:
  TForm_BaseOutputAnalysisGraph(const TAnalysisMember& member, const TAnalysisServices& services,
                                QWidget* parent = nullptr);

  void PrintGraph();
  void PrintGraphFullPage();
  void ExportGraphToBitmap();
  void ExportGraphToMetafile();
  void CopyGraphAsBitmap();
  void CopyGraphAsMetafile();

  // The points the chart draws now, in drawing order (per series for the hour lines).
  const std::vector<TChartPoint>& Points() const { return Drawn; }
  QChartView& ChartView() const { return *View; }
  QChart& Chart() const;
  QWidget& TopPanel() const { return *Panel_Top; }
  bool PrintsProportionally() const { return Proportional; }
  void DropSizing() override;

  // Stand-ins for the dialogs, replaced in tests: the file to save to (empty: cancelled) and
  // whether to print on the printer as set up.
  std::function<QString(const QString& title, const QString& filter, const QString& suffix)> ChooseSaveFile;
  std::function<bool(QPrinter& printer)> ConfirmPrinter;

  QAction* Action_PrintGraph = nullptr;
  QAction* Action_PrintGraphFullPage = nullptr;
  QAction* Action_ExportToBitmap = nullptr;
  QAction* Action_ExportToMetafile = nullptr;
  QAction* Action_ClipboardasBitmap = nullptr;
  QAction* Action_ClipboardasMetafile = nullptr;

 protected:
  // The chart's title, 3D and legend settings; the subclass then adds its series.
  void StartChart();
  std::vector<TChartPoint> Drawn;
  QVBoxLayout* TopPanelLayout = nullptr;

 private:
  void CreateActions();
  void Print();
  QString Title() const;

  QChartView* View = nullptr;
  QWidget* Panel_Top = nullptr;
  bool Proportional = true;
};

}  // namespace orvalis
