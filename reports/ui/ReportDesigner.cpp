/*
 * Turns a report template into draggable boxes on a canvas and back again. The constructor keeps
 * the template in Layout, which nothing here changes afterwards, and BuildScene makes one box per
 * item, owned by the scene and listed in Items. The boxes hold every edit: a selection loads the
 * tool bar, a tool bar change is written to the selected box, and CurrentTemplate reads the boxes
 * back when saving. Boxes are placed in pixels and stored in millimetres, so each crossing between
 * the two goes through kScale.
 */
#include "reports/ui/ReportDesigner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "engine/HandledException.h"
#include "reports/DefaultTemplates.h"

namespace orvalis {
namespace {

constexpr double kScale = 3.0;  // pixels per millimetre on the canvas
// Millimetres left free above each band; the band's title is drawn in this space.
constexpr double kBandGap = 6.0;

// Indexed by band number, in the same order as the bands arrays below: 0 header, 1 detail, 2
// footer.
const char* const kBandNames[] = {"Header", "Detail", "Footer"};

}  // namespace

// One label, field or rule on the canvas; it knows its band and keeps to it.
class TDesignerItem final : public QGraphicsRectItem {
 public:
  TDesignerItem(TReportItem item, int band, double bandTop, double bandHeight)
      : Item(std::move(item)), Band(band), Top(bandTop), Height(bandHeight) {
    // ItemSendsGeometryChanges is what makes Qt call itemChange before a move; without it nothing
    // would hold the item in its band.
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    setFlag(ItemClipsChildrenToShape);  // a caption longer than its item is cut at its edge
    setBrush(QColor(Item.Kind == TReportItemKind::Field ? 0xdde8ff : 0xf4f4f4));
    setPen(QPen(Qt::gray, 0));
    Caption = new QGraphicsSimpleTextItem(this);
    // Must come before setPos: itemChange limits the position by the box's height, which Refresh
    // sets.
    Refresh();
    // Item.Rect counts from the band's corner, the scene from the canvas's. With the band at 6 mm
    // and the item 5 mm down in it, y is (6 + 5) * 3 = 33 pixels.
    setPos(Item.Rect.left() * kScale, (Top + Item.Rect.top()) * kScale);
  }

  // Redraws the box from Item; call it after any change to Item's size, text or font. Only the
  // picture is adapted here: a rule gets a box 1 mm high whatever its stored height, and a 4 pt
  // font, 3.2 after scaling, is drawn at 4, while Item keeps its own figures.
  void Refresh() {
    const double height = Item.Kind == TReportItemKind::Line ? 1.0 : Item.Rect.height();
    setRect(0, 0, Item.Rect.width() * kScale, height * kScale);
    QFont font;
    font.setPointSizeF(std::max(4.0, Item.FontSize * 0.8));
    font.setBold(Item.Bold);
    Caption->setFont(font);
    Caption->setText(Item.Kind == TReportItemKind::Field ? "[" + Item.Text + "]" : Item.Text);
  }

  // Moving changes only pos(), so Item.Rect has the right size but an old position until this puts
  // it right in a copy. It undoes the constructor's sum: 33 pixels / 3 - 6 gives 5 mm again.
  TReportItem Current() const {
    TReportItem item = Item;
    item.Rect.moveTo(pos().x() / kScale, pos().y() / kScale - Top);
    return item;
  }

  // Millimetres; at least 2 mm wide and, but for rules, 2 mm high, and within the band.
  void Resize(double width, double height) {
    Item.Rect.setWidth(std::max(2.0, width));
    if (Item.Kind != TReportItemKind::Line) {
      // Millimetres from the item's top to the band's bottom. In a band at 6 mm, 20 high, an item
      // at 60 pixels has 26 - 20 = 6 mm, so a wanted height of 9 becomes 6. The inner max keeps
      // the upper limit from falling below 2, which std::clamp requires.
      const double room = Top + Height - pos().y() / kScale;
      Item.Rect.setHeight(std::clamp(height, 2.0, std::max(2.0, room)));
    }
    Refresh();
  }

  TReportItem Item;
  int Band;
  double Top;
  double Height;

 protected:
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override {
    QGraphicsRectItem::paint(painter, option, widget);
    if (isSelected()) painter->fillRect(Handle(), Qt::darkBlue);
  }

  // Dragging the handle resizes; dragging anywhere else moves.
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override {
    // Decided once per press, so a drag stays a resize even when the pointer leaves the handle.
    // The 3 pixels around it make it easier to hit; hoverMoveEvent tests the same area.
    Resizing = Handle().adjusted(-3, -3, 3, 3).contains(event->pos());
    QGraphicsRectItem::mousePressEvent(event);
  }
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override {
    if (!Resizing) return QGraphicsRectItem::mouseMoveEvent(event);
    // event->pos() counts from the item's own upper left corner, so the pointer's position is the
    // new size: 120 pixels across means 40 mm.
    Resize(event->pos().x() / kScale, event->pos().y() / kScale);
  }
  // The flag is cleared as it is read, so only a resize sends the extra signal, not a click or a
  // move.
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override {
    // The tool bar shows the selected item's figures: it reads them again on this signal.
    if (std::exchange(Resizing, false) && scene()) emit scene()->selectionChanged();
    QGraphicsRectItem::mouseReleaseEvent(event);
  }
  void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override {
    setCursor(Handle().adjusted(-3, -3, 3, 3).contains(event->pos()) ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
  }

  // Every move passes here, by mouse, by setPos or by moveBy, and Qt uses the position returned.
  // In a band at 6 mm, 20 high, an item 15 pixels high may have y from 18 to 78 - 15 = 63. An item
  // taller than its band is held at the band's top. To the right there is no limit.
  QVariant itemChange(GraphicsItemChange change, const QVariant& value) override {
    if (change == ItemPositionChange) {
      QPointF p = value.toPointF();
      p.setX(std::max(0.0, p.x()));
      const double bottom = (Top + Height) * kScale - rect().height();
      p.setY(std::clamp(p.y(), Top * kScale, std::max(Top * kScale, bottom)));
      return p;
    }
    return QGraphicsRectItem::itemChange(change, value);
  }

 private:
  // In the item's own coordinates, so it follows the lower right corner as the box grows.
  QRectF Handle() const { return QRectF(rect().right() - 8, rect().bottom() - 8, 8, 8); }

  QGraphicsSimpleTextItem* Caption = nullptr;
  bool Resizing = false;
};

TForm_ReportDesigner::TForm_ReportDesigner(TReportTemplate layout, TReportKind kind, TReportContext context,
                                           QWidget* parent)
    : QDialog(parent), Layout(std::move(layout)), Kind(kind), Context(std::move(context)) {
  setObjectName(QStringLiteral("ppDesigner_Report"));
  setWindowTitle(QStringLiteral("Orvalis - Report Designer"));
  resize(900, 560);
  auto* layoutBox = new QVBoxLayout(this);
  auto* tools = new QHBoxLayout;
  SpinEdit_Width = new QDoubleSpinBox(this);
  SpinEdit_Width->setRange(1, 300);
  SpinEdit_Width->setSuffix(QStringLiteral(" mm"));
  SpinEdit_FontSize = new QDoubleSpinBox(this);
  SpinEdit_FontSize->setRange(4, 72);
  SpinEdit_FontSize->setSuffix(QStringLiteral(" pt"));
  CheckBox_Bold = new QCheckBox(QStringLiteral("Bold"), this);
  ComboBox_Align = new QComboBox(this);
  // The index is cast to and from TReportAlign, so this order must match the values of that enum.
  ComboBox_Align->addItems({QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
  Button_AddLabel = new QPushButton(QStringLiteral("Add Label"), this);
  Button_AddField = new QPushButton(QStringLiteral("Add Field"), this);
  Button_Remove = new QPushButton(QStringLiteral("Remove"), this);
  Button_Save = new QPushButton(QStringLiteral("&Save"), this);
  tools->addWidget(SpinEdit_Width);
  tools->addWidget(SpinEdit_FontSize);
  tools->addWidget(CheckBox_Bold);
  tools->addWidget(ComboBox_Align);
  tools->addWidget(Button_AddLabel);
  tools->addWidget(Button_AddField);
  tools->addWidget(Button_Remove);
  tools->addStretch();
  tools->addWidget(Button_Save);
  layoutBox->addLayout(tools);
  Scene = new QGraphicsScene(this);
  View = new QGraphicsView(Scene, this);
  layoutBox->addWidget(View, 1);
  // Built before the signals are connected, so filling the scene calls no handler.
  BuildScene();

  connect(Scene, &QGraphicsScene::selectionChanged, this, &TForm_ReportDesigner::SelectionChanged);
  connect(SpinEdit_Width, &QDoubleSpinBox::valueChanged, this, &TForm_ReportDesigner::ApplyStyle);
  connect(SpinEdit_FontSize, &QDoubleSpinBox::valueChanged, this, &TForm_ReportDesigner::ApplyStyle);
  connect(CheckBox_Bold, &QCheckBox::toggled, this, &TForm_ReportDesigner::ApplyStyle);
  connect(ComboBox_Align, &QComboBox::currentIndexChanged, this, &TForm_ReportDesigner::ApplyStyle);
  connect(Button_Save, &QPushButton::clicked, this, &TForm_ReportDesigner::SaveTemplate);
  connect(Button_Remove, &QPushButton::clicked, this, [this] {
    if (TDesignerItem* item = Selected()) {
      // Items must let go of the pointer first: deleting a selected item makes the scene signal a
      // new selection, and SelectionChanged then walks Items.
      std::erase(Items, item);
      delete item;  // the scene's item: removed from the scene by its destructor
    }
  });
  AskItemText = [this](TReportItemKind itemKind, const QStringList& fields) {
    if (itemKind == TReportItemKind::Label)
      return QInputDialog::getText(this, windowTitle(), QStringLiteral("Label text:"));
    // ok is needed because getItem returns the preset entry on Cancel, which would be added as if
    // chosen. The list is editable, so a name outside it can be typed.
    bool ok = false;
    const QString name = QInputDialog::getItem(this, windowTitle(), QStringLiteral("Field:"), fields, 0, true, &ok);
    return ok ? name : QString();
  };
  // New items go to the selected item's band; without a selection labels to the header and
  // fields to the detail band.
  const auto add = [this](TReportItemKind itemKind) {
    const QString text = AskItemText(itemKind, FieldNames());
    if (text.isEmpty()) return;
    const TDesignerItem* selected = Selected();
    AddItem(itemKind, text, selected ? selected->Band : itemKind == TReportItemKind::Label ? 0 : 1);
  };
  connect(Button_AddLabel, &QPushButton::clicked, this, [add] { add(TReportItemKind::Label); });
  connect(Button_AddField, &QPushButton::clicked, this, [add] { add(TReportItemKind::Field); });
  // Nothing is selected yet, so this starts the dialog with the item tools disabled.
  SelectionChanged();
}

// The scene empties itself after this object is gone; its selection signals must not reach it.
TForm_ReportDesigner::~TForm_ReportDesigner() { Scene->disconnect(this); }

// In millimetres from the canvas's top, with one gap before each band. With a header of 20 and a
// detail of 10, the bands start at 6, 32 and 48.
double TForm_ReportDesigner::BandTop(int band) const {
  double top = 0;
  const TReportBand* bands[] = {&Layout.Header, &Layout.Detail, &Layout.Footer};
  for (int i = 0; i < band; ++i) top += bands[i]->Height + kBandGap;
  return top + kBandGap;
}

void TForm_ReportDesigner::BuildScene() {
  const TReportBand* bands[] = {&Layout.Header, &Layout.Detail, &Layout.Footer};
  for (int band = 0; band < 3; ++band) {
    const double top = BandTop(band);
    auto* area = Scene->addRect(0, top * kScale, Layout.PageWidth() * kScale, bands[band]->Height * kScale,
                                QPen(Qt::darkGray, 0), QBrush(Qt::white));
    // Puts the white page area behind the items.
    area->setZValue(-1);
    auto* title = Scene->addSimpleText(QString::fromLatin1(kBandNames[band]));
    title->setPos(0, (top - kBandGap + 1) * kScale);
    for (const TReportItem& item : bands[band]->Items) {
      auto* shown = new TDesignerItem(item, band, top, bands[band]->Height);
      Scene->addItem(shown);
      // The scene owns the item; Items is a plain list in template order, which SelectItem's
      // search and CurrentTemplate's output follow.
      Items.push_back(shown);
    }
  }
}

// Several items can be selected at once; the one earliest in Items then counts, not the last one
// clicked.
TDesignerItem* TForm_ReportDesigner::Selected() const {
  for (TDesignerItem* item : Items)
    if (item->isSelected()) return item;
  return nullptr;
}

void TForm_ReportDesigner::SelectionChanged() {
  TDesignerItem* item = Selected();
  for (QWidget* w :
       std::initializer_list<QWidget*>{SpinEdit_Width, SpinEdit_FontSize, CheckBox_Bold, ComboBox_Align, Button_Remove})
    w->setEnabled(item != nullptr);
  if (!item) return;
  // Setting a control signals ApplyStyle, which copies all four controls into the selected item.
  // Without this flag, setting the width would already write the previous item's font size, weight
  // and alignment into the new one.
  Updating = true;
  SpinEdit_Width->setValue(item->Item.Rect.width());
  SpinEdit_FontSize->setValue(item->Item.FontSize);
  CheckBox_Bold->setChecked(item->Item.Bold);
  ComboBox_Align->setCurrentIndex(static_cast<int>(item->Item.Align));
  Updating = false;
}

void TForm_ReportDesigner::ApplyStyle() {
  TDesignerItem* item = Selected();
  if (!item || Updating) return;
  item->Item.Rect.setWidth(SpinEdit_Width->value());
  item->Item.FontSize = SpinEdit_FontSize->value();
  item->Item.Bold = CheckBox_Bold->isChecked();
  // Alignment is only stored for the report; the caption on the canvas does not move.
  item->Item.Align = static_cast<TReportAlign>(ComboBox_Align->currentIndex());
  item->Refresh();
}

bool TForm_ReportDesigner::SelectItem(const QString& text, int band) {
  // Cleared before the search, so a text that is not found leaves nothing selected.
  Scene->clearSelection();
  for (TDesignerItem* item : Items) {
    if (item->Item.Text == text && (band < 0 || item->Band == band)) {
      item->setSelected(true);
      return true;
    }
  }
  return false;
}

// moveBy goes through itemChange: an item 3 mm below its band's top, moved up by 10, stops at the
// top.
void TForm_ReportDesigner::MoveSelected(double dxMm, double dyMm) {
  if (TDesignerItem* item = Selected()) item->moveBy(dxMm * kScale, dyMm * kScale);
}

void TForm_ReportDesigner::ResizeSelected(double widthMm, double heightMm) {
  if (TDesignerItem* item = Selected()) {
    item->Resize(widthMm, heightMm);
    // Resize sends no signal, so the tool bar's width is reloaded here.
    SelectionChanged();
  }
}

// A band number out of range goes to the nearest band. The item starts at the band's upper left
// corner, at least 40 mm wide: 5 characters get 40, 30 characters get 60.
void TForm_ReportDesigner::AddItem(TReportItemKind kind, const QString& text, int band) {
  const TReportBand* bands[] = {&Layout.Header, &Layout.Detail, &Layout.Footer};
  band = std::clamp(band, 0, 2);
  TReportItem added;
  added.Kind = kind;
  added.Text = text;
  added.Caption = kind == TReportItemKind::Field ? text : QString();
  // Wide enough for a label's text at the default size (about 2 mm a character).
  added.Rect = QRectF(0, 0, std::max(40.0, 2.0 * static_cast<double>(text.size())), std::min(4.5, bands[band]->Height));
  auto* item = new TDesignerItem(added, band, BandTop(band), bands[band]->Height);
  Scene->addItem(item);
  Items.push_back(item);
  // Leaves the new item as the only one selected, so Selected returns it and not one before it in
  // Items.
  Scene->clearSelection();
  item->setSelected(true);
}

// The default template's fields come first, then those only Layout has; names differing only in
// case appear once, in the first spelling. Layout is the template as opened, so a field removed
// from the canvas is still offered.
QStringList TForm_ReportDesigner::FieldNames() const {
  QStringList names;
  const TReportTemplate shipped = DefaultTemplate(Kind);
  for (const TReportTemplate* t : {&shipped, &Layout})
    for (const TReportBand* band : {&t->Header, &t->Detail, &t->Footer})
      for (const TReportItem& item : band->Items)
        if (item.Kind == TReportItemKind::Field && !names.contains(item.Text, Qt::CaseInsensitive)) names << item.Text;
  return names;
}

TReportTemplate TForm_ReportDesigner::CurrentTemplate() const {
  // The copy brings along what the canvas cannot change, such as the band heights; only the items
  // are replaced.
  TReportTemplate result = Layout;
  TReportBand* bands[] = {&result.Header, &result.Detail, &result.Footer};
  for (TReportBand* band : bands) band->Items.clear();
  for (const TDesignerItem* item : Items) bands[item->Band]->Items.push_back(item->Current());
  return result;
}

QString TForm_ReportDesigner::TemplateFile() const {
  const std::string_view name = InfoOf(Kind).TemplateFile;
  // The length is passed because a string_view need not end in a null character.
  return QDir(QString::fromStdString(Context.ReportsFolder))
      .filePath(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

// The folder is created first, as a user's first save may find none. An exception is noted, shown
// and turned into false, and the dialog stays open in either case.
bool TForm_ReportDesigner::SaveTemplate() {
  try {
    QDir().mkpath(QString::fromStdString(Context.ReportsFolder));
    SaveReportTemplate(CurrentTemplate(), TemplateFile());
    return true;
  } catch (const std::exception& error) {
    NoteHandledException("Report designer", error);
    QMessageBox::warning(this, windowTitle(), QString::fromUtf8(error.what()));
    return false;
  }
}

}  // namespace orvalis
