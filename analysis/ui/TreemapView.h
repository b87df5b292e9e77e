// The treemap: the subtree of the directory focused in the tree view as nested, cushioned
// rectangles sized by one of five values. A click selects the directory in the tree, a double
// click or Enter zooms into it, Back goes up; the tree's own commands act on a tile.
#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "analysis/treemap/TreemapLayout.h"
#include "analysis/ui/TreemapRenderer.h"
#include "shell/session/OrvalisSession.h"
#include "shell/ui/dock/BaseDockingForm.h"

class QAction;
class QComboBox;
class QMenu;
class QPrinter;
class QTimer;

namespace orvalis {

class TForm_OutputTreeView;
class TInputObject;
class TOutputObject;
class TUserPrompts;

struct TTreemapViewServices {
  TInputObject& Input;
  TOutputObject& Output;
  TUserPrompts& Prompts;
  TOrvalisSession& Session;        // the tree, and what happens to it
  TForm_OutputTreeView& TreeView;  // the focused directory and the tree's commands
  std::function<bool()> SizingInProgress;
  std::string ProgramDirectory;
};

class TForm_OutputTreemapView final : public TForm_BaseOutputDock, private TScopedSessionObserver {
  Q_OBJECT

 public:
  explicit TForm_OutputTreemapView(TTreemapViewServices services, QWidget* parent = nullptr);
  ~TForm_OutputTreemapView() override;

  // After a Sizing, a load, a clear or a deletion: laid out again from the tree.
  void Refresh();
  // The picture of the shown directory made here and now when the view has none current (a
  // hidden view, exported from the Reports menu); false without a Sizing or while one runs.
  bool MakePictureNow();
  // Asks for the file and writes the picture: PNG or BMP, or SVG when vector.
  void Export(bool vector);
  void SetValue(TTreemapValue value);
  TTreemapValue Value() const { return Shown; }
  void SetSizingInProgress(bool running);

  // What the mouse and keys do, in the canvas's coordinates; callable directly by tests.
  void SelectAt(QPointF at);
  void ZoomAt(QPointF at);
  void ZoomInto(const TSizingNode* node);
  void BackOneLevel();
  // The popup for a point of the canvas: on a tile it selects the tile's directory and offers
  // the tree's own commands for it.
  std::unique_ptr<QMenu> BuildPopup(QPointF at);

  // The directory drawn, and the layout behind the picture shown (nullptr while there is none
  // or the tree it was made from is being replaced).
  const TSizingNode* Root() const { return ZoomRoot; }
  const TTreemapLayout* Layout() const;
  // Whether the picture shown is the one of the current root, value and size.
  bool PictureCurrent() const;
  // The tile under a point of the canvas, or -1.
  int TileAt(QPointF at) const;
  // Where rectangle i of the layout lies on the canvas.
  QRectF TileRect(int i) const;
  QWidget& Canvas() const;
  QComboBox& ValueBox() const { return *ComboBox_TreemapValue; }
  // The text of the tile under the mouse, as the status bar shows it; messages too.
  const QString& StatusText() const { return Status; }

  std::function<QString(const QString& title, const QString& filter, const QString& suffix)> ChooseSaveFile;
  std::function<bool(QPrinter& printer)> ConfirmPrinter;

  QAction* Action_ZoomIn = nullptr;
  QAction* Action_BackOneLevel = nullptr;
  QAction* Action_TreemapValue[5] = {};
  QAction* Action_PrintTreemap = nullptr;
  QAction* Action_PrintTreemapFullPage = nullptr;
  QAction* Action_ExportToPng = nullptr;
  QAction* Action_ExportToSvg = nullptr;
  QAction* Action_CopyToClipboard = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  class TCanvas;
  friend class TCanvas;

  void CreateActions();
  void ShowPopup(QPointF at, const QPoint& global);
  void Hover(QPointF at, const QPoint& global);
  // Every change of the tree waits for the worker first; nodes released are not pointed at
  // again until the next refresh. branch: the subtree that goes; nullptr when any node may.
  void NodesReleasing(const TSizingNode* branch);
  void NodesReordering();
  void RunStarted() override { NodesReleasing(nullptr); }
  void TreeReplacing() override { NodesReleasing(nullptr); }
  void NodeRemoving(const TSizingNode& branch) override { NodesReleasing(&branch); }
  void TreeReordering() override { NodesReordering(); }
  void TreeFocusChanged();
  void Relayout();
  void DropLayout();
  void Accept(const std::shared_ptr<TTreemapResult>& result);
  void ShowStatus(const QString& text);
  QString DescribeTile(int i) const;
  QString HeaderText() const;
  bool Busy() const;
  // Says so and returns true while a Sizing runs.
  bool RefuseWhileBusy();
  void Print(bool proportional);
  // The directory a tile stands for when the tree's commands act on it.
  const TSizingNode* DirectoryOf(int tile) const;

  TTreemapViewServices S;
  TTreemapValue Shown = TTreemapValue::DirSize;
  TCanvas* Map = nullptr;
  QComboBox* ComboBox_TreemapValue = nullptr;
  QTimer* RelayoutTimer = nullptr;
  const TSizingNode* ZoomRoot = nullptr;
  // The tree the picture was made from is still there: its tiles may be pointed at.
  bool TreeUsable = false;
  bool Running = false;
  uint64_t Generation = 0;
  std::shared_ptr<TTreemapResult> Picture;  // the picture shown, with the layout behind it
  QImage Image;                             // over Picture's pixels, or a copy once it is dropped
  std::vector<TTreemapLegendEntry> Legend;
  QString Status;
  TTreemapRenderer Renderer;
};

}  // namespace orvalis
