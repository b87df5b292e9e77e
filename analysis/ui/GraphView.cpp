/*
 * Draws the subdirectories of one directory as a pie and turns mouse presses on it into moves
 * through the tree. Redraw takes the directory from the tree view's focus, computes the slices
 * into Drawn and builds a new series in the same order, so a slice's position is also its index in
 * Drawn. Navigation works by changing the tree's focus and then calling Redraw. Parent and Drawn
 * refer to tree nodes they do not own, so DropNodes must clear them before those nodes go; the
 * session notifications do this. Printing, exporting and copying work on the same chart view and
 * are refused during a Sizing.
 */
#include "analysis/ui/GraphView.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFont>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

#include "analysis/ui/AnalysisGraphForm.h"
#include "analysis/ui/ChartExport.h"
#include "analysis/ui/ChartFigures.h"
#include "engine/InputObject.h"
#include "engine/UserPrompts.h"
#include "engine/VisibleText.h"
#include "sizing/SizingTree.h"
#include "sizing/ui/OutputTreeView.h"

namespace orvalis {
namespace {

// A magnifier with a plus or a minus, drawn rather than loaded from a resource.
QCursor MagnifierCursor(bool plus) {
  QPixmap pixmap(32, 32);
  // A new pixmap has undefined contents, so it is cleared before anything is drawn.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(QColor(255, 255, 255, 200));
  p.drawEllipse(QRect(2, 2, 18, 18));
  p.setPen(QPen(Qt::black, 4));
  p.drawLine(18, 18, 29, 29);
  p.setPen(QPen(Qt::black, 2));
  p.drawLine(7, 11, 15, 11);
  if (plus) p.drawLine(11, 7, 11, 15);
  // The hot spot is the middle of the lens: the circle starts at 2 and is 18 wide, so its centre
  // is 2 + 9 = 11 both ways.
  return QCursor(pixmap, 11, 11);
}

}  // namespace

// Tells a click on a slice from a click beside the pie: the slice reports itself while the
// press is delivered.
class TForm_OutputGraphView::TPieChartView final : public QChartView {
 public:
  TPieChartView(TForm_OutputGraphView& owner, QWidget* parent) : QChartView(new QChart, parent), Owner(owner) {}
  // Set by the series' pressed signal that Redraw connects, and meaningful only during the current
  // mousePressEvent, which clears it first.
  QPieSlice* Pressed = nullptr;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    Pressed = nullptr;
    // The base class delivers the press to the scene, and a slice that is hit sets Pressed before
    // this call returns. If Pressed is still null afterwards, the press missed every slice.
    QChartView::mousePressEvent(event);
    // Other buttons stop here, so opening the context menu with a right click does not navigate.
    if (event->button() != Qt::LeftButton) return;
    if (Pressed) {
      const int index = static_cast<int>(Pressed->series()->slices().indexOf(Pressed));
      // Navigation waits until the press has been delivered, because the Redraw it can cause
      // deletes the series; doing that inside the pressed signal would destroy the slice that is
      // still emitting it.
      Owner.ClickSlice(index);
    } else {
      Owner.ClickBackground();
    }
  }

 private:
  TForm_OutputGraphView& Owner;
};

// The session observer is a base class and so is initialised before S, while services has not yet
// been moved from. Nothing is drawn here; the pie first appears when Redraw is called.
TForm_OutputGraphView::TForm_OutputGraphView(TGraphViewServices services, QWidget* parent)
    : TForm_BaseOutputDock(QStringLiteral("Graph View"), parent),
      TScopedSessionObserver(services.Session),
      S(std::move(services)),
      MagPlus(MagnifierCursor(true)),
      MagMinus(MagnifierCursor(false)) {
  setObjectName(QStringLiteral("TForm_OutputGraphView"));
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* toolbar = new QToolBar(body);
  toolbar->setObjectName(QStringLiteral("TeeCommander_ChartDir"));
  layout->addWidget(toolbar);
  View = new TPieChartView(*this, body);
  View->setObjectName(QStringLiteral("Chart_Dir"));
  View->setRenderHint(QPainter::Antialiasing);
  View->setToolTip(QStringLiteral("Right Click for Pop-up Menu"));
  View->setMouseTracking(true);
  layout->addWidget(ScrollingChart(View, body), 1);
  setWidget(body);

  // Print and Export ask through these two public hooks, so assigning another function replaces
  // the dialog without touching either method.
  ChooseSaveFile = [this](const QString& title, const QString& filter, const QString& suffix) {
    return AskChartSaveFile(this, QString::fromStdString(S.ProgramDirectory), title, filter, suffix);
  };
  ConfirmPrinter = [this](QPrinter& printer) { return AskChartPrinter(this, printer); };
  // Needs View, on which it installs the context menu, and must come before the toolbar is filled
  // with the actions it creates.
  CreateActions();

  ComboBox_GraphValue =
      ChartValueBox(toolbar, QStringLiteral("ComboBox_GraphValue"), QStringLiteral("Graph Value"), kGraphValueNames);
  // The activated signal fires only for a choice by the user, so the setCurrentIndex call in
  // SetGraphValue does not come back here. The index is cast directly, so the box's entries must
  // keep the order of TGraphValue.
  connect(ComboBox_GraphValue, &QComboBox::activated, this,
          [this](int index) { SetGraphValue(static_cast<TGraphValue>(index)); });
  toolbar->addWidget(ComboBox_GraphValue);
  toolbar->addAction(Action_BackOneLevel);
  toolbar->addAction(Action_PrintGraph);
  toolbar->addAction(Action_PrintGraphFullPage);
  View->setCursor(Qt::ArrowCursor);
}

// Afterwards the view is inert until the next Redraw: ClickSlice finds every index out of range,
// and ClickBackground and SliceHovered return on the null Parent.
void TForm_OutputGraphView::DropNodes() {
  // The series first: its slices' click and hover handlers reach Drawn and Parent.
  Chart().removeAllSeries();
  // Removing the series deleted its slices, so a remembered one would dangle.
  View->Pressed = nullptr;
  Drawn.clear();
  Parent = nullptr;
  View->setCursor(Qt::ArrowCursor);
}

QChart& TForm_OutputGraphView::Chart() const { return *View->chart(); }
QChartView& TForm_OutputGraphView::ChartView() const { return *View; }

void TForm_OutputGraphView::CreateActions() {
  // Ties each action to this view both as its parent and as the connection's context, so actions
  // and connections end with the view.
  const auto make = [this](const QString& text, const QString& hint, auto slot) {
    auto* action = new QAction(text, this);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  Action_BackOneLevel = make(QStringLiteral("&Back One Level"),
                             QStringLiteral("Move up one level in directory structure"), [this] { BackOneLevel(); });
  const QString captions[5] = {QStringLiteral("Directory &Size"), QStringLiteral("&File Number"),
                               QStringLiteral("&Actual Size"), QStringLiteral("&Wasted Space"),
                               QStringLiteral("Directory &Count")};
  const QString hints[5] = {QStringLiteral("Show Information by Directory Size"),
                            QStringLiteral("Show Information by the number of files in the directories"),
                            QStringLiteral("Show Information by Actual Directory Size"),
                            QStringLiteral("Show Information by amount of Wasted Space in each directory"),
                            QStringLiteral("Show Information by Directory Count")};
  // The position in the arrays is the numeric value of TGraphValue; captions, hints and
  // enumerators must stay in the same order. The loop variable is captured by value, so each
  // action keeps its own number.
  for (int v = 0; v < 5; ++v) {
    Action_GraphValue[v] = make(captions[v], hints[v], [this, v] { SetGraphValue(static_cast<TGraphValue>(v)); });
    Action_GraphValue[v]->setCheckable(true);
  }
  // The first tick is set by hand, since SetGraphValue moves the ticks only when the value
  // changes.
  Action_GraphValue[0]->setChecked(true);
  Action_PrintGraph =
      make(QStringLiteral("&Print Graph"), QStringLiteral("Print the Graph in current scale"), [this] { Print(true); });
  // Full page: the chart fills the page, as the analysis charts print it.
  Action_PrintGraphFullPage = make(QStringLiteral("Print Graph (&Full Page)"),
                                   QStringLiteral("Print the Graph on a full page"), [this] { Print(false); });
  Action_ExportToBitmap = make(QStringLiteral("Graph as &BitMap"), QStringLiteral("Export the Graph to a Bitmap file"),
                               [this] { Export(false); });
  Action_ExportToMetaFile = make(QStringLiteral("Graph as &MetaFile"),
                                 QStringLiteral("Export the Graph to a Metafile file"), [this] { Export(true); });
  Action_ClipBoardBitmap = make(QStringLiteral("&BitMap - Clipboard"),
                                QStringLiteral("Copy the Graph to the Clipboard as a bitmap"), [this] {
                                  // Print and Export make this check themselves; the two clipboard
                                  // commands call the copy function directly and so check here.
                                  if (!RefuseWhileSizing()) CopyChartToClipboard(*View, false, windowTitle());
                                });
  Action_ClipBoardMetaFile = make(QStringLiteral("&MetaFile - Clipboard"),
                                  QStringLiteral("Copy the Graph to the Clipboard as a Metafile"), [this] {
                                    if (!RefuseWhileSizing()) CopyChartToClipboard(*View, true, windowTitle());
                                  });

  // The menu shares its action objects with the toolbar, so one setEnabled call covers both
  // places.
  PopupMenu_GraphView = new QMenu(this);
  PopupMenu_GraphView->addAction(Action_BackOneLevel);
  QMenu* values = PopupMenu_GraphView->addMenu(QStringLiteral("&Graph Value"));
  for (QAction* a : Action_GraphValue) values->addAction(a);
  PopupMenu_GraphView->addSeparator();
  for (QAction* a : {Action_PrintGraph, Action_PrintGraphFullPage, Action_ExportToBitmap, Action_ExportToMetaFile,
                     Action_ClipBoardBitmap, Action_ClipBoardMetaFile})
    PopupMenu_GraphView->addAction(a);
  View->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(View, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu_GraphView->popup(View->mapToGlobal(at)); });
}

// Covers the commands and the combo box only. Presses on the chart go through no action, which is
// why ClickSlice and ClickBackground test for a running Sizing themselves.
void TForm_OutputGraphView::SetSizingInProgress(bool running) {
  for (QAction* a : {Action_BackOneLevel, Action_PrintGraph, Action_PrintGraphFullPage, Action_ExportToBitmap,
                     Action_ExportToMetaFile, Action_ClipBoardBitmap, Action_ClipBoardMetaFile})
    a->setEnabled(!running);
  for (QAction* a : Action_GraphValue) a->setEnabled(!running);
  ComboBox_GraphValue->setEnabled(!running);
}

// Returns true when the caller must stop, after telling the user why. A missing callback counts as
// no Sizing.
bool TForm_OutputGraphView::RefuseWhileSizing() {
  if (!S.SizingInProgress || !S.SizingInProgress()) return false;
  S.Prompts.ShowMessage(TMessageKind::Information, "Cannot Run a report while Sizing is in Progress!");
  return true;
}

const TSizingNode* TForm_OutputGraphView::FirstNode() const { return S.Session.Tree.First(); }

void TForm_OutputGraphView::SetGraphValue(TGraphValue value) {
  if (value == Value || (S.SizingInProgress && S.SizingInProgress())) return;
  Value = value;
  // The actions belong to no exclusive group, so the old tick has to be removed here as the new
  // one is set.
  for (int v = 0; v < 5; ++v) Action_GraphValue[v]->setChecked(v == static_cast<int>(value));
  ComboBox_GraphValue->setCurrentIndex(static_cast<int>(value));
  Redraw();
}

// Rebuilds the pie from the tree's present focus and the graph settings. The legend settings are
// applied even during a Sizing; everything after that waits.
void TForm_OutputGraphView::Redraw() {
  QChart& chart = Chart();
  const TInputObject& in = S.Input;
  chart.legend()->setVisible(in.GraphShowLegend);
  chart.legend()->setAlignment(Qt::AlignRight);  // room for the names beside the pie
  // A run is still building the tree: keep the old pie until it is done.
  if (S.SizingInProgress && S.SizingInProgress()) return;
  chart.removeAllSeries();
  Drawn.clear();
  Parent = nullptr;
  if (in.ShowGraph && !S.Session.Tree.IsEmpty()) {
    Parent = S.TreeView.FocusedNode();
    // With nothing focused in the tree, its first node is drawn.
    if (!Parent) Parent = FirstNode();
  }
  QFont font = chart.titleFont();
  font.setPointSize(10);
  font.setBold(true);
  chart.setTitleFont(font);
  QStringList title;
  // Parent is null here when the graph is switched off or the tree is empty. The title is set in
  // that case too, and the old pie is already gone.
  for (const std::string& line : DirectoryGraphTitle(Parent, Value)) title << QString::fromStdString(line);
  // Qt Charts renders titles as HTML, so the lines are joined with a break tag rather than a
  // newline.
  chart.setTitle(title.join(QStringLiteral("<br>")));
  if (!Parent) return;

  const TGraphSettings settings{in.GraphMaxElements, in.GraphIncCurrDir,
                                TPieRules{in.GraphMaxElements, in.GraphOtherSliceType,
                                          static_cast<double>(in.GraphOtherSliceValue), in.GraphOtherSliceText}};
  Drawn = DirectoryGraphSlices(*Parent, Value, settings);
  // A directory that yields no slices leaves a chart with a title but no series.
  if (Drawn.empty()) return;
  double total = 0;
  for (const TGraphSlice& s : Drawn) total += s.Value;
  auto* series = new QPieSeries;
  // Starts at the first slice, which exists because Drawn is not empty. The strict comparison in
  // the loop keeps the earliest of equal values: for 5, 9, 9 it ends at 1.
  size_t largest = 0;
  for (size_t i = 0; i < Drawn.size(); ++i) {
    const TGraphSlice& s = Drawn[i];
    // Exactly one slice is appended for each entry of Drawn, in order. Skipping or sorting here
    // would make a press open the wrong directory.
    QPieSlice* slice = series->append(
        QString::fromStdString(VisibleText(s.Label)) + QStringLiteral("  ") + LocalePercent(s.Value, total), s.Value);
    slice->setColor(RgbColor(s.Color));
    // The total is tested first because all values can be zero, and the share would then be a
    // division by zero. With values 60, 30 and 10 the shares compared are 0.6, 0.3 and 0.1.
    slice->setLabelVisible(total > 0 && s.Value / total >= kLabelledSliceShare);
    if (s.Value > Drawn[largest].Value) largest = i;
  }
  if (in.GraphExplodeLargestPie) {
    // The distance factor is relative to the pie's radius, so the slice moves out by a fifth of
    // it.
    series->slices().at(static_cast<qsizetype>(largest))->setExploded(true);
    series->slices().at(static_cast<qsizetype>(largest))->setExplodeDistanceFactor(0.2);
  }
  series->setPieSize(0.6);
  // Only records the slice; mousePressEvent acts on it once the press has been delivered.
  connect(series, &QPieSeries::pressed, this, [this](QPieSlice* slice) { View->Pressed = slice; });
  connect(series, &QPieSeries::hovered, this, &TForm_OutputGraphView::SliceHovered);
  chart.addSeries(series);
  FitLegend(*View, static_cast<int>(Drawn.size()));
}

// Over a slice the plus cursor shows if the drawn directory has children. Leaving a slice puts the
// pointer beside the pie, where a click goes up, so the minus shows unless the first node is drawn
// and there is nowhere to go.
void TForm_OutputGraphView::SliceHovered(QPieSlice*, bool entered) {
  if (!Parent) return;
  if (entered)
    View->setCursor(Parent && Parent->ChildCount() > 0 ? MagPlus : QCursor(Qt::ArrowCursor));
  else
    View->setCursor(Parent == FirstNode() ? QCursor(Qt::ArrowCursor) : MagMinus);
}

// Takes a position in Drawn. With four slices, 0 to 3 are accepted; 4, or the -1 that indexOf
// gives for an unknown slice, is ignored without a message.
void TForm_OutputGraphView::ClickSlice(int index) {
  if (S.SizingInProgress && S.SizingInProgress()) return;
  if (index < 0 || static_cast<size_t>(index) >= Drawn.size()) return;
  const TSizingNode* child = Drawn[static_cast<size_t>(index)].Node;
  // A slice need not carry a node, and then there is no directory to open.
  if (!child) {
    S.Prompts.ShowMessage(TMessageKind::Information, "Error Selecting Pie Slice - Please Try Again!");
  } else if (child->ChildCount() == 0) {
    S.Prompts.ShowMessage(TMessageKind::Information, "This Directory has No Sub-Directories!");
  } else {
    // The focus must move before Redraw, which reads the directory to draw from it. The node was
    // copied out of Drawn above because Redraw clears that vector.
    S.TreeView.FocusNode(child);
    Redraw();
  }
}

// Does the same as BackOneLevel but stays silent at the top, so a stray click beside the pie
// brings up no message.
void TForm_OutputGraphView::ClickBackground() {
  if (S.SizingInProgress && S.SizingInProgress()) return;
  if (!Parent || Parent == FirstNode() || !Parent->Parent()) return;
  S.TreeView.FocusNode(Parent->Parent());
  Redraw();
}

void TForm_OutputGraphView::BackOneLevel() {
  // Parent is also null when nothing is drawn, so the same message appears then.
  if (!Parent || Parent == FirstNode() || !Parent->Parent()) {
    S.Prompts.ShowMessage(TMessageKind::Information, "This is the Highest Node in the Tree - cannot go up one level");
    return;
  }
  S.TreeView.FocusNode(Parent->Parent());
  Redraw();
}

// True prints in the current scale, false fills the page.
void TForm_OutputGraphView::Print(bool proportional) {
  if (!RefuseWhileSizing()) PrintChartConfirmed(*View, proportional, ConfirmPrinter);
}

void TForm_OutputGraphView::Export(bool vector) {
  // Checked before the dialog is chosen, so the user is not asked for a file name that would go
  // unused.
  if (RefuseWhileSizing()) return;
  // The metafile command offers SVG only, whatever its title says; the bitmap command offers BMP
  // and PNG, with BMP as the suffix handed on.
  const TChartFileDialog dialog =
      vector ? TChartFileDialog{QStringLiteral("Export Graph to Windows MetaFile"),
                                QStringLiteral("Scalable Vector Graphics (*.SVG *.svg)"), QStringLiteral("SVG")}
             : TChartFileDialog{QStringLiteral("Export Graph to Windows Bitmap"),
                                QStringLiteral("BitMap (*.BMP *.bmp);;PNG (*.PNG *.png)"), QStringLiteral("BMP")};
  ExportChartFile(*View, vector, dialog, windowTitle(), ChooseSaveFile, S.Prompts);
}

}  // namespace orvalis
