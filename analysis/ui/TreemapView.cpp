/*
 * Shows a dock with a treemap of one directory and keeps it in step with the selection in the
 * directory tree. Relayout sends a request to the renderer's worker, whose result is posted back
 * to Accept; the canvas then paints the cached image and turns mouse points into tiles. Generation
 * rises with each request and each announced tree change, so late results are refused. TreeUsable
 * and Layout guard the node pointers in the picture: a change to the tree must be announced first
 * through SetSizingInProgress, NodesReleasing or NodesReordering, and after the first two Refresh
 * makes the view usable again.
 */
#include "analysis/ui/TreemapView.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

#include "analysis/ui/AnalysisGraphForm.h"
#include "analysis/ui/ChartExport.h"
#include "analysis/ui/TreemapText.h"
#include "engine/InputObject.h"
#include "engine/SizingNode.h"
#include "engine/UserPrompts.h"
#include "sizing/SizingTree.h"
#include "sizing/ui/OutputTreeView.h"

namespace orvalis {
namespace {

constexpr int kRelayoutDelayMs = 120;  // a resize settles before the picture is made again
constexpr int kLegendRows = 2;
const QSize kPictureSize(1000, 700);  // the canvas of a view exported before it was ever shown

QColor Colour(uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

}  // namespace

// Paints the cached picture with the header, the legend, the labels of the large tiles and the
// outline of the tree's selection, and hands the mouse and keys to the view.
class TForm_OutputTreemapView::TCanvas final : public QWidget {
 public:
  TCanvas(TForm_OutputTreemapView& owner, QWidget* parent) : QWidget(parent), Owner(owner) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 150);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  int HeaderHeight() const { return fontMetrics().height() + 8; }
  // Must agree with DrawLegend, which uses the same row height: with a font 16 high a row takes
  // 20, and two rows with their margin take 46.
  int LegendHeight() const { return kLegendRows * (fontMetrics().height() + 4) + 6; }
  QRect MapArea() const {
    return QRect(0, HeaderHeight(), width(), std::max(0, height() - HeaderHeight() - LegendHeight()));
  }
  // From the picture's coordinates to the canvas's: the picture may be of the size before a
  // resize until the new one is made.
  QRectF ToCanvas(const TTreemapRect& r) const {
    const QRect area = MapArea();
    const TTreemapLayout* layout = Owner.Layout();
    // A picture 800 wide on a map now 1000 wide gives a scale of 1.25, so a tile at X 100 and 40
    // wide lands at 125 and is 50 wide.
    const double sx = layout && layout->Width > 0 ? area.width() / layout->Width : 1;
    const double sy = layout && layout->Height > 0 ? area.height() / layout->Height : 1;
    return QRectF(area.left() + r.X * sx, area.top() + r.Y * sy, r.W * sx, r.H * sy);
  }
  // The inverse of ToCanvas, for mouse points. Without a layout or with an empty map area it gives
  // a point left of and above the picture, which also avoids a division by zero.
  QPointF ToPicture(QPointF at) const {
    const QRect area = MapArea();
    const TTreemapLayout* layout = Owner.Layout();
    if (!layout || area.width() <= 0 || area.height() <= 0) return {-1, -1};
    return {(at.x() - area.left()) * layout->Width / area.width(),
            (at.y() - area.top()) * layout->Height / area.height()};
  }

 protected:
  // There are three states. With a layout, the picture gets its labels and outlines. With only the
  // image that DropLayout left, the pixels go under a white veil and nothing that needs a node is
  // drawn. With neither, a line of text appears. drawImage stretches the image to the map area, so
  // an old picture fills a resized canvas until the new one arrives.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QRect area = MapArea();
    p.setPen(Qt::black);
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(QRect(6, 0, width() - 12, HeaderHeight()), Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(Owner.HeaderText(), Qt::ElideMiddle, width() - 12));
    p.setFont(font());
    if (!Owner.Image.isNull()) p.drawImage(area, Owner.Image);
    const TTreemapLayout* layout = Owner.Layout();
    if (layout) {
      DrawLabels(p, *layout);
      DrawSelection(p, *layout);
    } else if (!Owner.Image.isNull()) {
      p.fillRect(area, QColor(255, 255, 255, 170));  // the tree behind the picture is being replaced
    }
    if (!layout && Owner.Image.isNull()) {
      p.setPen(Qt::darkGray);
      p.drawText(area, Qt::AlignCenter, Owner.Busy() ? QStringLiteral("Drawing...") : QStringLiteral("No Sizing Data"));
    }
    DrawLegend(p);
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    Owner.Hover(event->position(), event->globalPosition().toPoint());
  }
  void leaveEvent(QEvent*) override {
    Hovered = -1;
    update();
    Owner.ShowStatus({});
  }
  void mousePressEvent(QMouseEvent* event) override {
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) Owner.SelectAt(event->position());
    if (event->button() == Qt::BackButton) Owner.BackOneLevel();
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) Owner.ZoomAt(event->position());
  }
  void contextMenuEvent(QContextMenuEvent* event) override { Owner.ShowPopup(event->pos(), event->globalPos()); }
  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: Owner.Action_ZoomIn->trigger(); return;
      case Qt::Key_Backspace: Owner.BackOneLevel(); return;
      default: QWidget::keyPressEvent(event);
    }
  }
  // The timer is single-shot and start() restarts it, so no request is made while resize events
  // keep coming within the delay.
  void resizeEvent(QResizeEvent*) override {
    if (Owner.TreeUsable && !Owner.PictureCurrent()) Owner.RelayoutTimer->start();
  }

 public:
  // An index into the rectangles of the current layout, or -1. It must be reset when the picture
  // changes, as another layout numbers its tiles anew.
  int Hovered = -1;

 private:
  // Labels only the tiles at depth 1 that have room for one line. The text is at least 8 narrower
  // than the tile and the label adds 6, starting 2 in from the left: in a tile 60 wide the text
  // takes at most 52 and the label 58, so it ends at the tile's edge.
  void DrawLabels(QPainter& p, const TTreemapLayout& layout) {
    const QFontMetrics metrics = fontMetrics();
    for (const TTreemapRect& r : layout.Rects) {
      if (r.Depth != 1 || r.Kind == TTileKind::SmallDirectories) continue;
      const QRectF box = ToCanvas(r);
      if (box.width() < 48 || box.height() < metrics.height() + 4) continue;
      const QString name = TreemapTileName(r);
      const QString text = metrics.elidedText(name, Qt::ElideRight, static_cast<int>(box.width()) - 8);
      if (text.isEmpty()) continue;
      const QRectF label(box.left() + 2, box.top() + 2, metrics.horizontalAdvance(text) + 6, metrics.height() + 2);
      p.fillRect(label, QColor(255, 255, 255, 200));
      p.setPen(Qt::black);
      p.drawText(label, Qt::AlignCenter, text);
    }
  }
  void DrawSelection(QPainter& p, const TTreemapLayout& layout) {
    // Index 0 is the whole map and gets no outline; a negative index means no tile. The wider
    // white line goes first and leaves a light rim on both sides of the black one, so the outline
    // shows on dark tiles too.
    const auto outline = [&](int i, int width) {
      if (i <= 0 || static_cast<size_t>(i) >= layout.Rects.size()) return;
      const QRectF box = ToCanvas(layout.Rects[static_cast<size_t>(i)]).adjusted(1, 1, -1, -1);
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(Qt::white, width + 2));
      p.drawRect(box);
      p.setPen(QPen(Qt::black, width));
      p.drawRect(box);
    };
    if (Hovered >= 0) outline(Hovered, 1);
    outline(RectOfNode(layout, Owner.S.TreeView.FocusedNode()), 2);
  }
  void DrawLegend(QPainter& p) {
    const auto& legend = Owner.Legend;
    const QFontMetrics metrics = fontMetrics();
    const int rowHeight = metrics.height() + 4;
    int x = 6, row = 0;
    const int top = height() - LegendHeight() + 4;
    for (const TTreemapLegendEntry& entry : legend) {
      const QString name = QString::fromStdString(entry.Name);
      const int w = rowHeight + metrics.horizontalAdvance(name) + 14;
      // With rows 20 high, a name 50 wide needs 20 + 50 + 14 = 84, so x moves from 6 to 90. An
      // entry that would pass the right edge starts the next row, unless it is the first in its
      // row: a break there would waste a row on a name wider than the canvas. Entries that do not
      // fit into the rows are left out.
      if (x + w > width() && x > 6) {
        if (++row >= kLegendRows) break;
        x = 6;
      }
      const int y = top + row * rowHeight;
      p.fillRect(QRect(x, y + 2, rowHeight - 4, rowHeight - 4), Colour(entry.Colour));
      p.setPen(Qt::black);
      p.drawRect(QRect(x, y + 2, rowHeight - 4, rowHeight - 4));
      p.drawText(QRect(x + rowHeight, y, w, rowHeight), Qt::AlignVCenter | Qt::AlignLeft, name);
      x += w;
    }
  }

  TForm_OutputTreemapView& Owner;
};

TForm_OutputTreemapView::TForm_OutputTreemapView(TTreemapViewServices services, QWidget* parent)
    : TForm_BaseOutputDock(QStringLiteral("Treemap"), parent),
      TScopedSessionObserver(services.Session),
      S(std::move(services)),
      Renderer([this](std::shared_ptr<TTreemapResult> result) {
        // The renderer calls this on its worker thread. The queued call takes the result to the
        // thread of this view, and Qt drops it if the view is destroyed first. The shared pointer
        // keeps the result alive in the queue.
        QMetaObject::invokeMethod(
            this, [this, result] { Accept(result); }, Qt::QueuedConnection);
      }) {
  setObjectName(QStringLiteral("TForm_OutputTreemapView"));
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* toolbar = new QToolBar(body);
  toolbar->setObjectName(QStringLiteral("ToolBar_Treemap"));
  layout->addWidget(toolbar);
  Map = new TCanvas(*this, body);
  Map->setObjectName(QStringLiteral("Treemap_Dir"));
  layout->addWidget(Map, 1);
  setWidget(body);

  RelayoutTimer = new QTimer(this);
  RelayoutTimer->setSingleShot(true);
  RelayoutTimer->setInterval(kRelayoutDelayMs);
  connect(RelayoutTimer, &QTimer::timeout, this, &TForm_OutputTreemapView::Relayout);

  ChooseSaveFile = [this](const QString& title, const QString& filter, const QString& suffix) {
    return AskChartSaveFile(this, QString::fromStdString(S.ProgramDirectory), title, filter, suffix);
  };
  ConfirmPrinter = [this](QPrinter& printer) { return AskChartPrinter(this, printer); };
  CreateActions();

  ComboBox_TreemapValue = ChartValueBox(toolbar, QStringLiteral("ComboBox_TreemapValue"),
                                        QStringLiteral("Treemap Value"), kTreemapValueNames);
  // The signal comes only from a choice by the user, so SetValue can set the box's index without
  // being called again. The index is cast to the value, hence the names must be listed in the
  // order of the enum.
  connect(ComboBox_TreemapValue, &QComboBox::activated, this,
          [this](int index) { SetValue(static_cast<TTreemapValue>(index)); });
  toolbar->addWidget(ComboBox_TreemapValue);
  toolbar->addAction(Action_BackOneLevel);
  toolbar->addAction(Action_PrintTreemap);
  toolbar->addAction(Action_ExportToPng);

  connect(&S.TreeView, &TForm_OutputTreeView::NodeChanged, this, &TForm_OutputTreemapView::TreeFocusChanged);
}

TForm_OutputTreemapView::~TForm_OutputTreemapView() { Renderer.Stop(); }

QWidget& TForm_OutputTreemapView::Canvas() const { return *Map; }

void TForm_OutputTreemapView::CreateActions() {
  const auto make = [this](const QString& text, const QString& hint, auto slot) {
    auto* action = new QAction(text, this);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  Action_ZoomIn = make(QStringLiteral("&Zoom In"), QStringLiteral("Show the selected directory on the whole map"),
                       [this] { ZoomInto(S.TreeView.FocusedNode()); });
  Action_BackOneLevel = make(QStringLiteral("&Back One Level"),
                             QStringLiteral("Move up one level in directory structure"), [this] { BackOneLevel(); });
  for (int v = 0; v < 5; ++v) {
    const std::string_view name = kTreemapValueNames[static_cast<size_t>(v)];
    Action_TreemapValue[v] = make(
        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
        QStringLiteral("Size the rectangles by ") + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
        [this, v] { SetValue(static_cast<TTreemapValue>(v)); });
    Action_TreemapValue[v]->setCheckable(true);
  }
  Action_TreemapValue[0]->setChecked(true);
  Action_PrintTreemap = make(QStringLiteral("&Print Treemap"), QStringLiteral("Print the Treemap in current scale"),
                             [this] { Print(true); });
  Action_PrintTreemapFullPage = make(QStringLiteral("Print Treemap (&Full Page)"),
                                     QStringLiteral("Print the Treemap on a full page"), [this] { Print(false); });
  Action_ExportToPng = make(QStringLiteral("Treemap as &Picture..."),
                            QStringLiteral("Export the Treemap to a PNG or bitmap file"), [this] { Export(false); });
  Action_ExportToSvg = make(QStringLiteral("Treemap as &SVG..."), QStringLiteral("Export the Treemap to an SVG file"),
                            [this] { Export(true); });
  Action_CopyToClipboard =
      make(QStringLiteral("&Copy Treemap"), QStringLiteral("Copy the Treemap to the Clipboard as a picture"), [this] {
        if (Running) return;
        CopyChartToClipboard(*Map, true, windowTitle());
      });
}

// With true, the worker is joined and the node pointers are dropped before this returns, so the
// tree may change afterwards. With false only the controls come back; a view made unusable stays
// so until Refresh runs.
void TForm_OutputTreemapView::SetSizingInProgress(bool running) {
  Running = running;
  for (QAction* a : {Action_ZoomIn, Action_BackOneLevel, Action_PrintTreemap, Action_PrintTreemapFullPage,
                     Action_ExportToPng, Action_ExportToSvg, Action_CopyToClipboard})
    a->setEnabled(!running);
  for (QAction* a : Action_TreemapValue) a->setEnabled(!running);
  ComboBox_TreemapValue->setEnabled(!running);
  if (running) {
    RelayoutTimer->stop();
    Renderer.Stop();
    ++Generation;
    TreeUsable = false;
    DropLayout();
  }
  Map->update();
}

bool TForm_OutputTreemapView::Busy() const { return Running || (S.SizingInProgress && S.SizingInProgress()); }

// Null unless the nodes behind the picture may be read. Callers test it before they use a tile,
// and must not keep the pointer across a call that can drop or replace the picture.
const TTreemapLayout* TForm_OutputTreemapView::Layout() const {
  return Picture && TreeUsable && !Running ? &Picture->Picture.Layout : nullptr;
}

// True when nothing that shapes the picture has changed since it was made: generation, root, value
// and map size. It is also false while a request is in progress, since Relayout has raised
// Generation already.
bool TForm_OutputTreemapView::PictureCurrent() const {
  const TTreemapLayout* layout = Layout();
  const QRect area = Map->MapArea();
  return layout && Picture->Generation == Generation && layout->Root == ZoomRoot && layout->Value == Shown &&
         layout->Width == area.width() && layout->Height == area.height();
}

// Has to be called before the nodes are freed, as the branch test and Parent() read them. Stop
// ends the worker's reading, and the raised Generation refuses a result that was already queued.
// For a branch without a parent ZoomRoot becomes null, and Refresh picks a new root.
void TForm_OutputTreemapView::NodesReleasing(const TSizingNode* branch) {
  RelayoutTimer->stop();
  Renderer.Stop();
  ++Generation;
  // The root goes with a branch that holds it: its parent, which loses the figures, is shown
  // instead. When any node may go, the next refresh starts from the tree's selection.
  if (!branch)
    ZoomRoot = nullptr;
  else if (ZoomRoot && IsInSubtree(*branch, ZoomRoot))
    ZoomRoot = branch->Parent();
  TreeUsable = false;
  DropLayout();
  Map->Hovered = -1;
  Map->update();
}

// The worker must not read children while they change places, so it is joined first. The zero
// timer fires once control is back in the event loop, and tests the state again because a release
// or a Sizing may have come between.
void TForm_OutputTreemapView::NodesReordering() {
  RelayoutTimer->stop();
  Renderer.Stop();
  ++Generation;
  // Every node stays: the picture is made again once the change is done.
  if (TreeUsable)
    QTimer::singleShot(0, this, [this] {
      if (TreeUsable && !Busy()) Relayout();
    });
}

void TForm_OutputTreemapView::DropLayout() {
  // Only the pixels stay on show: the rectangles point at nodes about to be freed.
  Image = Image.copy();
  // The copy has to come first: the image made in Accept borrows Picture's pixels, which may go
  // with this reset.
  Picture.reset();
}

// Declares the nodes readable again, so it may be called only once the tree is complete. An empty
// tree clears the picture. Otherwise a root that is still set is kept; without one the tree's
// selection is taken, or else the first node.
void TForm_OutputTreemapView::Refresh() {
  if (Busy()) return;
  TreeUsable = true;
  const TSizingTree& tree = S.Session.Tree;
  if (tree.IsEmpty()) {
    ZoomRoot = nullptr;
    Picture.reset();
    Image = QImage();
    Legend.clear();
    Map->update();
    return;
  }
  if (!ZoomRoot) ZoomRoot = S.TreeView.FocusedNode() ? S.TreeView.FocusedNode() : tree.First();
  Relayout();
}

void TForm_OutputTreemapView::showEvent(QShowEvent* event) {
  TForm_BaseOutputDock::showEvent(event);
  // Relayout does nothing while the view is hidden, so changes made in the meantime are caught up
  // here.
  if (!Busy() && (!TreeUsable || !PictureCurrent())) Refresh();
}

void TForm_OutputTreemapView::Relayout() {
  if (!TreeUsable || Busy() || !ZoomRoot || !isVisible()) return;
  const QRect area = Map->MapArea();
  if (area.width() <= 0 || area.height() <= 0) return;
  TTreemapRequest request;
  request.Root = ZoomRoot;
  request.Options.Value = Shown;
  request.Options.Width = static_cast<float>(area.width());
  request.Options.Height = static_cast<float>(area.height());
  request.Kinds = TreemapKinds(S.Output);
  request.Generation = ++Generation;
  Renderer.Start(std::move(request));
  Map->update();
}

void TForm_OutputTreemapView::Accept(const std::shared_ptr<TTreemapResult>& result) {
  if (result->Generation != Generation || !TreeUsable || Busy()) return;
  Picture = result;
  Legend = Picture->Picture.Colouring.Legend;
  const TPixelBuffer& pixels = Picture->Picture.Pixels;
  // QImage does not copy the buffer, so Picture must live as long as Image refers to it. A pixel
  // takes 4 bytes: a picture 800 wide has rows of 3200.
  Image = QImage(reinterpret_cast<const uchar*>(pixels.Pixels.data()), pixels.Width, pixels.Height,
                 static_cast<qsizetype>(pixels.Width) * 4, QImage::Format_RGB32);
  Map->Hovered = -1;
  Map->update();
}

// A selection inside the drawn directory only moves the outline; one outside it becomes the new
// root.
void TForm_OutputTreemapView::TreeFocusChanged() {
  if (!TreeUsable || Busy()) return;
  const TSizingNode* focused = S.TreeView.FocusedNode();
  if (!focused) return;
  if (ZoomRoot && IsInSubtree(*ZoomRoot, focused)) {
    Map->update();  // the outline follows the selection
    return;
  }
  ZoomRoot = focused;
  Relayout();
}

// In a hidden view the choice is only stored, as Relayout returns early; PictureCurrent then sees
// the different value and showEvent has the picture made.
void TForm_OutputTreemapView::SetValue(TTreemapValue value) {
  if (value == Shown) return;
  Shown = value;
  for (int v = 0; v < 5; ++v) Action_TreemapValue[v]->setChecked(v == static_cast<int>(value));
  ComboBox_TreemapValue->setCurrentIndex(static_cast<int>(value));
  Relayout();
}

int TForm_OutputTreemapView::TileAt(QPointF at) const {
  const TTreemapLayout* layout = Layout();
  if (!layout) return -1;
  const QPointF p = Map->ToPicture(at);
  return HitTest(*layout, static_cast<float>(p.x()), static_cast<float>(p.y()));
}

QRectF TForm_OutputTreemapView::TileRect(int i) const {
  const TTreemapLayout* layout = Layout();
  if (!layout || i < 0 || static_cast<size_t>(i) >= layout->Rects.size()) return {};
  return Map->ToCanvas(layout->Rects[static_cast<size_t>(i)]);
}

const TSizingNode* TForm_OutputTreemapView::DirectoryOf(int tile) const {
  const TTreemapLayout* layout = Layout();
  if (!layout || tile < 0) return nullptr;
  return layout->Rects[static_cast<size_t>(tile)].Node;
}

void TForm_OutputTreemapView::SelectAt(QPointF at) {
  if (const TSizingNode* node = DirectoryOf(TileAt(at))) S.TreeView.FocusNode(node);
}

void TForm_OutputTreemapView::ZoomAt(QPointF at) {
  // One level: into the directory below the root that holds the point, so that Back returns.
  const TTreemapLayout* layout = Layout();
  const int tile = TileAt(at);
  if (!layout || tile <= 0) return;
  // Climbs to the tile whose parent is the root at index 0: from tile 7 with parent 3, whose own
  // parent is 0, it stops at 3. A point on the root's own rectangle was turned away above.
  const TTreemapRect* r = &layout->Rects[static_cast<size_t>(tile)];
  while (r->Parent > 0) r = &layout->Rects[static_cast<size_t>(r->Parent)];
  ZoomInto(r->Node);
}

// A directory without children is refused with a status text and the root stays. TreeFocusChanged
// has no such rule: a childless directory selected outside the drawn one still becomes the root.
void TForm_OutputTreemapView::ZoomInto(const TSizingNode* node) {
  if (!Layout() || !node || node == ZoomRoot) return;
  if (node->ChildCount() == 0) {
    ShowStatus(QStringLiteral("This Directory has No Sub-Directories!"));
    return;
  }
  ZoomRoot = node;
  S.TreeView.FocusNode(node);
  Relayout();
}

void TForm_OutputTreemapView::BackOneLevel() {
  if (!Layout() || !ZoomRoot) return;
  const TSizingNode* parent = ZoomRoot->Parent();
  if (!parent) {
    ShowStatus(QStringLiteral("This is the Highest Node in the Tree - cannot go up one level"));
    return;
  }
  const TSizingNode* previous = ZoomRoot;
  // The root moves before the focus, so that a NodeChanged sent by FocusNode finds the selection
  // inside it and TreeFocusChanged only repaints.
  ZoomRoot = parent;
  S.TreeView.FocusNode(previous);  // the directory left is outlined in its parent
  Relayout();
}

void TForm_OutputTreemapView::Hover(QPointF at, const QPoint& global) {
  const int tile = TileAt(at);
  if (tile != Map->Hovered) {
    Map->Hovered = tile;
    Map->update();
  }
  const QString text = tile >= 0 ? DescribeTile(tile) : QString();
  ShowStatus(text);
  if (text.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(global, text, Map, Map->rect());
}

// A status tip event travels from the widget up through its parents, and QMainWindow shows it in
// its status bar; an empty text clears it.
void TForm_OutputTreemapView::ShowStatus(const QString& text) {
  Status = text;
  QStatusTipEvent tip(text);
  QCoreApplication::sendEvent(Map, &tip);
}

QString TForm_OutputTreemapView::DescribeTile(int i) const {
  const TTreemapLayout* layout = Layout();
  if (!layout) return {};
  return TreemapTileDescription(layout->Rects[static_cast<size_t>(i)], *layout);
}

QString TForm_OutputTreemapView::HeaderText() const {
  const TTreemapLayout* layout = Layout();
  if (!layout || !layout->Root) return QStringLiteral("Treemap");
  return TreemapHeader(*layout);
}

void TForm_OutputTreemapView::ShowPopup(QPointF at, const QPoint& global) {
  if (Busy()) return;
  const std::unique_ptr<QMenu> menu = BuildPopup(at);
  menu->exec(global);
  // BuildPopup may have disabled the action for the clicked tile. The Enter key uses the same
  // action, so it is restored once the menu closes, unless a Sizing began while exec was waiting.
  Action_ZoomIn->setEnabled(!Running);
}

std::unique_ptr<QMenu> TForm_OutputTreemapView::BuildPopup(QPointF at) {
  auto menu = std::make_unique<QMenu>(this);
  const int tile = TileAt(at);
  const TTreemapLayout* layout = Layout();
  if (layout && tile >= 0) {
    const TTreemapRect& r = layout->Rects[static_cast<size_t>(tile)];
    // Zoom In acts on the tree's focused node, so the clicked directory must have the focus before
    // a command is chosen.
    S.TreeView.FocusNode(r.Node);
    // The tree's own commands, on the directory named at the top. The tile of a directory's
    // small sub-directories stands for several of them: it offers no delete of their parent.
    QAction* title = menu->addAction(TreemapNodePath(*r.Node));
    title->setEnabled(false);
    menu->addSeparator();
    menu->addAction(Action_ZoomIn);
    Action_ZoomIn->setEnabled(r.Node != ZoomRoot && r.Node->ChildCount() > 0);
    menu->addAction(Action_BackOneLevel);
    menu->addSeparator();
    menu->addAction(S.TreeView.Action_JumpToExplorer);
    menu->addAction(S.TreeView.Action_OpenTerminal);
    menu->addAction(S.TreeView.Action_CopyPath);
    if (r.Kind != TTileKind::SmallDirectories) {
      menu->addSeparator();
      menu->addAction(S.TreeView.Action_MoveToTrash);
      menu->addAction(S.TreeView.Action_DeleteDirectory);
    }
    menu->addSeparator();
  } else {
    menu->addAction(Action_BackOneLevel);
  }
  QMenu* values = menu->addMenu(QStringLiteral("Treemap &Value"));
  for (QAction* a : Action_TreemapValue) values->addAction(a);
  menu->addSeparator();
  for (QAction* a : {Action_PrintTreemap, Action_PrintTreemapFullPage, Action_ExportToPng, Action_ExportToSvg,
                     Action_CopyToClipboard})
    menu->addAction(a);
  return menu;
}

bool TForm_OutputTreemapView::RefuseWhileBusy() {
  if (!Busy()) return false;
  S.Prompts.ShowMessage(TMessageKind::Information, "Cannot Run a report while Sizing is in Progress!");
  return true;
}

void TForm_OutputTreemapView::Print(bool proportional) {
  if (!RefuseWhileBusy()) PrintChartConfirmed(*Map, proportional, ConfirmPrinter);
}

// Has a current picture ready when it returns true, built on the calling thread, so that Export
// can render a hidden or outdated view at once. It returns false while busy, for an empty tree and
// when the build fails.
bool TForm_OutputTreemapView::MakePictureNow() {
  if (Busy()) return false;
  if (!TreeUsable) Refresh();
  if (PictureCurrent()) return true;
  if (!TreeUsable || !ZoomRoot) return false;
  // A view never shown has no size of its own yet: the picture gets the one of a first showing.
  // The view is sized, not the canvas alone, since its layout sets the canvas again on render.
  if (!isVisible() && (Map->MapArea().width() < 100 || Map->MapArea().height() < 100)) {
    // The larger of each dimension is taken: 640 by 480 becomes 1000 by 700, and 1200 by 300
    // becomes 1200 by 700.
    resize(size().expandedTo(kPictureSize));
    QList<QWidget*> outsideIn;
    // Lists the widgets from this view inwards to the canvas's parent. Layouts of a hidden widget
    // wait until it is shown, so their geometry is set by hand, outermost first because each one
    // sizes the next.
    for (QWidget* w = Map->parentWidget(); w; w = w == this ? nullptr : w->parentWidget()) outsideIn.prepend(w);
    for (QWidget* w : outsideIn)
      if (w->layout()) w->layout()->setGeometry(w->contentsRect());
  }
  const QRect area = Map->MapArea();
  // Refresh may just have started the worker on this picture. It is stopped, and the new
  // Generation below refuses a result it had already queued.
  Renderer.Stop();
  auto result = std::make_shared<TTreemapResult>();
  TTreemapOptions options;
  options.Value = Shown;
  options.Width = static_cast<float>(area.width());
  options.Height = static_cast<float>(area.height());
  result->Generation = ++Generation;
  if (!BuildTreemapPicture(*ZoomRoot, options, TreemapKinds(S.Output), result->Picture)) return false;
  Accept(result);
  return PictureCurrent();
}

void TForm_OutputTreemapView::Export(bool vector) {
  if (RefuseWhileBusy()) return;
  if (!MakePictureNow()) {
    S.Prompts.ShowMessage(TMessageKind::Information, "No Treemap to export - perform a Sizing first!");
    return;
  }
  const TChartFileDialog dialog =
      vector ? TChartFileDialog{QStringLiteral("Export Treemap to SVG"),
                                QStringLiteral("Scalable Vector Graphics (*.SVG *.svg)"), QStringLiteral("SVG")}
             : TChartFileDialog{QStringLiteral("Export Treemap to a Picture"),
                                QStringLiteral("PNG (*.PNG *.png);;BitMap (*.BMP *.bmp)"), QStringLiteral("PNG")};
  ExportChartFile(*Map, vector, dialog, windowTitle(), ChooseSaveFile, S.Prompts);
}

}  // namespace orvalis
