#include "reports/ReportRenderer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPaintDevice>
#include <QPen>
#include <QSvgRenderer>
#include <algorithm>
#include <unordered_map>

#include "reports/ReportValues.h"

namespace orvalis {
namespace {

// The font of a text item on one device, made once per report rather than once per cell.
struct TItemFont {
  QFont Font;
  QFontMetricsF Metrics;
  double WidestGlyph;
};

// Plain ASCII is always drawn with the item's own font, so its width is bounded by the
// font's widest glyph; other text may fall back to a wider font.
bool IsPrintableAscii(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
  return true;
}

}  // namespace

class TReportPageRenderer::TDrawer {
 public:
  TDrawer(QPainter& painter, double margin)
      : Painter(painter),
        DotsX(painter.device()->logicalDpiX() / 25.4),
        DotsY(painter.device()->logicalDpiY() / 25.4),
        Margin(margin) {}

  // The painter's state was restored: its font and pen are no longer those set last.
  void NewPage() {
    CurrentFont = nullptr;
    TextPen = false;
  }

  void DrawBand(const TReportBand& band, double top, const TReportRowSource* source, int row,
                const TPagePosition& position) {
    for (const TReportItem& item : band.Items) {
      // Item positions are relative to their band, so the band's top is added before the
      // conversion.
      const QRectF rect = ToDevice(item.Rect.translated(0, top));
      if (item.Kind == TReportItemKind::Line) {
        DrawRule(rect, item.DoubleLine);
        continue;
      }
      if (item.Kind == TReportItemKind::Picture) {
        DrawPicture(rect, BandFieldValue(source, row, item.Text, position));
        continue;
      }
      const QString text = item.Kind == TReportItemKind::Label
                               ? item.Text
                               : PrintedText(BandFieldValue(source, row, item.Text, position), item.Format);
      DrawText(item, rect, text);
    }
  }

 private:
  QRectF ToDevice(const QRectF& mm) const {
    return QRectF((mm.left() + Margin) * DotsX, (mm.top() + Margin) * DotsY, mm.width() * DotsX, mm.height() * DotsY);
  }

  void DrawRule(const QRectF& rect, bool doubleLine) {
    QPen pen(Qt::black);
    pen.setWidthF(0.25 * DotsY);
    Painter.setPen(pen);
    TextPen = false;
    Painter.drawLine(QPointF(rect.left(), rect.top()), QPointF(rect.right(), rect.top()));
    if (doubleLine) {
      const double gap = 0.6 * DotsY;
      Painter.drawLine(QPointF(rect.left(), rect.top() + gap), QPointF(rect.right(), rect.top() + gap));
    }
  }

  // Fitted into the rectangle with its proportions kept, centred. SVG bytes are drawn as
  // vectors (a PDF keeps their lines and text), a QImage as pixels.
  void DrawPicture(const QRectF& rect, const QVariant& value) {
    QSvgRenderer svg;
    QSizeF size;
    if (value.typeId() == QMetaType::QByteArray && svg.load(value.toByteArray()))
      size = svg.viewBoxF().size();
    else if (value.typeId() == QMetaType::QImage)
      size = value.value<QImage>().size();
    if (size.isEmpty()) return;
    const double scale = std::min(rect.width() / size.width(), rect.height() / size.height());
    const QSizeF shown = size * scale;
    const QRectF target(rect.left() + (rect.width() - shown.width()) / 2, rect.top(), shown.width(), shown.height());
    Painter.save();
    if (svg.isValid()) {
      svg.render(&Painter, target);
    } else {
      Painter.setRenderHint(QPainter::SmoothPixmapTransform);
      Painter.drawImage(target, value.value<QImage>());
    }
    Painter.restore();
    NewPage();
  }

  const TItemFont& FontOf(const TReportItem& item) {
    const auto found = Fonts.find(&item);
    if (found != Fonts.end()) return found->second;
    QFont font(item.FontFamily);
    font.setPixelSize(std::max(1, static_cast<int>(item.FontSize * 25.4 / 72.0 * DotsY + 0.5)));
    font.setBold(item.Bold);
    // No ligatures, so "ff" stays two letters for whoever copies or searches the text.
    font.setStyleStrategy(QFont::PreferNoShaping);
    const QFontMetricsF metrics(font, Painter.device());
    const double widest = metrics.maxWidth();
    return Fonts.emplace(&item, TItemFont{font, metrics, widest}).first->second;
  }

  static constexpr double kNarrowestFigure = 0.6;

  void DrawText(const TReportItem& item, const QRectF& rect, const QString& text) {
    if (text.isEmpty()) return;
    const TItemFont& font = FontOf(item);
    if (CurrentFont != &font) {
      Painter.setFont(font.Font);
      CurrentFont = &font;
    }
    if (!TextPen) {
      Painter.setPen(Qt::black);
      TextPen = true;
    }
    Qt::Alignment align = Qt::AlignVCenter;
    switch (item.Align) {
      case TReportAlign::Left: align |= Qt::AlignLeft; break;
      case TReportAlign::Center: align |= Qt::AlignHCenter; break;
      case TReportAlign::Right: align |= Qt::AlignRight; break;
    }
    // Eliding measures the text once more; text that surely fits is left as it is.
    const bool fits = font.WidestGlyph * text.size() <= rect.width() && IsPrintableAscii(text);
    if (!fits && item.Align == TReportAlign::Right) {
      // A figure cut short would state another number: it is narrowed to fit, down to what
      // stays legible; a column made narrower than that cuts it with an ellipsis.
      const double width = font.Metrics.horizontalAdvance(text);
      // A blank's room is kept from the column on the left.
      const double room = rect.width() - font.Metrics.horizontalAdvance(QLatin1Char(' '));
      if (width > rect.width() && room >= width * kNarrowestFigure) {
        const double narrow = room / width;
        Painter.save();
        Painter.translate(rect.right() - room, 0);
        Painter.scale(narrow, 1);
        Painter.drawText(QRectF(0, rect.top(), width, rect.height()), static_cast<int>(align | Qt::TextSingleLine),
                         text);
        Painter.restore();
        return;
      }
    }
    const QString shown = fits ? text : font.Metrics.elidedText(text, Qt::ElideRight, rect.width());
    Painter.drawText(rect, static_cast<int>(align | Qt::TextSingleLine), shown);
  }

  QPainter& Painter;
  double DotsX, DotsY, Margin;
  std::unordered_map<const TReportItem*, TItemFont> Fonts;
  const TItemFont* CurrentFont = nullptr;
  bool TextPen = false;
};

TReportPageRenderer::TReportPageRenderer(QPainter& painter, const TReportDocument& document,
                                         const TReportLayout& layout, bool originAtMargin)
    : Painter(painter),
      Document(document),
      Layout(layout),
      OriginAtMargin(originAtMargin),
      Drawer(std::make_unique<TDrawer>(painter, originAtMargin ? 0 : document.Layout.Margin)) {}

TReportPageRenderer::~TReportPageRenderer() = default;

void TReportPageRenderer::Render(int page) {
  const TReportTemplate& t = Document.Layout;
  // Restored even when a row's value throws halfway down the page.
  struct TSavedState {
    QPainter& Painter;
    explicit TSavedState(QPainter& painter) : Painter(painter) { Painter.save(); }
    ~TSavedState() { Painter.restore(); }
  } saved(Painter);
  // A page laid out for Letter goes on smaller paper (A4 is narrower) shrunk to fit.
  if (const double fit = PaperFit(t); OriginAtMargin && fit < 1.0) Painter.scale(fit, fit);
  Drawer->NewPage();
  const TPagePosition position{page, Layout.PageCount()};
  if (!Document.ExcludeHeader) Drawer->DrawBand(t.Header, 0, Document.Header.get(), 0, position);
  double top = Layout.DetailTop();
  for (int record = Layout.FirstRecord(page); record < Layout.EndRecord(page); ++record) {
    Drawer->DrawBand(t.Detail, top, Document.Details.get(), record, position);
    top += t.Detail.Height;
  }
  if (!Document.ExcludeFooter) Drawer->DrawBand(t.Footer, Layout.FooterTop(), Document.Footer.get(), 0, position);
}

QPageLayout ReportPageLayout(const TReportTemplate& layout) {
  const double m = layout.Margin;
  return QPageLayout(layout.OutputPaper(), layout.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     layout.PrintMargins.value_or(QMarginsF(m, m, m, m)), QPageLayout::Millimeter);
}

double PaperFit(const TReportTemplate& layout) {
  const QSizeF printable = ReportPageLayout(layout).paintRect(QPageLayout::Millimeter).size();
  return std::min({1.0, printable.width() / layout.PageWidth(), printable.height() / layout.PageHeight()});
}

void RenderReportPage(QPainter& painter, const TReportDocument& document, const TReportLayout& layout, int page,
                      bool originAtMargin) {
  TReportPageRenderer(painter, document, layout, originAtMargin).Render(page);
}

}  // namespace orvalis
