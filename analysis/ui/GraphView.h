// The directory graph: the directory focused in the tree view as a pie of its subdirectories.
// A click on a slice drills down, a click beside the pie goes up; the tree's focus follows.
#pragma once

#include <QCursor>
#include <functional>
#include <vector>

#include "analysis/DirectoryGraph.h"
#include "shell/session/OrvalisSession.h"
#include "shell/ui/dock/BaseDockingForm.h"

class QAction;
class QChart;
class QChartView;
class QComboBox;
class QMenu;
class QPieSlice;
class QPrinter;

namespace orvalis {

class TForm_OutputTreeView;
class TInputObject;
class TSizingNode;
class TUserPrompts;

struct TGraphViewServices {
  TInputObject& Input;
  TUserPrompts& Prompts;
  TOrvalisSession& Session;        // the tree, and what happens to it
  TForm_OutputTreeView& TreeView;  // the focused directory and the tree's commands
  std::function<bool()> SizingInProgress;
  std::string ProgramDirectory;
};

class TForm_OutputGraphView final : public TForm_BaseOutputDock, private TScopedSessionObserver {
  Q_OBJECT

 public:
  explicit TForm_OutputGraphView(TGraphViewServices services, QWidget* parent = nullptr);

  void Redraw();
  // The five value commands and the combo box all come here.
  void SetGraphValue(TGraphValue value);
  TGraphValue GraphValue() const { return Value; }

  // What the mouse does, callable directly by tests.
  void ClickSlice(int index);
  void ClickBackground();
  void BackOneLevel();

  // The directory drawn (the tree's focused node, or its first one) and its slices in order.
  const TSizingNode* DrawnDirectory() const { return Parent; }
  const std::vector<TGraphSlice>& Slices() const { return Drawn; }
  QChartView& ChartView() const;
  QChart& Chart() const;
  QComboBox& GraphValueBox() const { return *ComboBox_GraphValue; }
  const QCursor& ZoomInCursor() const { return MagPlus; }
  const QCursor& ZoomOutCursor() const { return MagMinus; }

  void SetSizingInProgress(bool running);
  // The tree's nodes are about to go: the pie and the directory drawn are forgotten.
  void DropNodes();

  std::function<QString(const QString& title, const QString& filter, const QString& suffix)> ChooseSaveFile;
  std::function<bool(QPrinter& printer)> ConfirmPrinter;

  QAction* Action_BackOneLevel = nullptr;
  QAction* Action_GraphValue[5] = {};
  QAction* Action_PrintGraph = nullptr;
  QAction* Action_PrintGraphFullPage = nullptr;
  QAction* Action_ExportToBitmap = nullptr;
  QAction* Action_ExportToMetaFile = nullptr;
  QAction* Action_ClipBoardBitmap = nullptr;
  QAction* Action_ClipBoardMetaFile = nullptr;
  QMenu* PopupMenu_GraphView = nullptr;

 private:
  class TPieChartView;

  void RunStarted() override { DropNodes(); }
  void TreeReplacing() override { DropNodes(); }
  void NodeRemoving(const TSizingNode&) override { DropNodes(); }

  void CreateActions();
  void Print(bool proportional);
  void Export(bool vector);
  void SliceHovered(QPieSlice* slice, bool entered);
  bool RefuseWhileSizing();
  const TSizingNode* FirstNode() const;

  TGraphViewServices S;
  TGraphValue Value = TGraphValue::DirSize;
  TPieChartView* View = nullptr;
  QComboBox* ComboBox_GraphValue = nullptr;
  QCursor MagPlus;
  QCursor MagMinus;
  const TSizingNode* Parent = nullptr;
  std::vector<TGraphSlice> Drawn;
};

}  // namespace orvalis
