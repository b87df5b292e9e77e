#include "reports/ReportRenderer.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPen>

#include "reports/ReportValues.h"

namespace orvalis {
namespace {

class TPageDrawer {
 public:
  TPageDrawer(QPainter& painter, double margin)
      : Painter(painter),
        DotsX(painter.device()->logicalDpiX() / 25.4),
        DotsY(painter.device()->logicalDpiY() / 25.4),
        Margin(margin) {}

  void DrawBand(const TReportBand& band, double top, const TReportRowSource* source, int row,
                const TPagePosition& position) {
    for (const TReportItem& item : band.Items) {
      const QRectF rect = ToDevice(item.Rect.translated(0, top));
      if (item.Kind == TReportItemKind::Line) {
        DrawRule(rect, item.DoubleLine);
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
    Painter.drawLine(QPointF(rect.left(), rect.top()), QPointF(rect.right(), rect.top()));
    if (doubleLine) {
      const double gap = 0.6 * DotsY;
      Painter.drawLine(QPointF(rect.left(), rect.top() + gap), QPointF(rect.right(), rect.top() + gap));
    }
  }

  void DrawText(const TReportItem& item, const QRectF& rect, const QString& text) {
    if (text.isEmpty()) return;
    QFont font(item.FontFamily);
    font.setPixelSize(std::max(1, static_cast<int>(item.FontSize * 25.4 / 72.0 * DotsY + 0.5)));
    font.setBold(item.Bold);
    // No ligatures, so "ff" stays two letters for whoever copies or searches the text.
    font.setStyleStrategy(QFont::PreferNoShaping);
    Painter.setFont(font);
    Painter.setPen(Qt::black);
    const QFontMetricsF metrics(font, Painter.device());
    const QString shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
    Qt::Alignment align = Qt::AlignVCenter;
    switch (item.Align) {
      case TReportAlign::Left: align |= Qt::AlignLeft; break;
      case TReportAlign::Center: align |= Qt::AlignHCenter; break;
      case TReportAlign::Right: align |= Qt::AlignRight; break;
    }
    Painter.drawText(rect, static_cast<int>(align | Qt::TextSingleLine), shown);
  }

  QPainter& Painter;
  double DotsX, DotsY, Margin;
};

}  // namespace

void RenderReportPage(QPainter& painter, const TReportDocument& document, const TReportLayout& layout, int page,
                      bool originAtMargin) {
  const TReportTemplate& t = document.Layout;
  TPageDrawer drawer(painter, originAtMargin ? 0 : t.Margin);
  const TPagePosition position{page, layout.PageCount()};
  if (!document.ExcludeHeader) drawer.DrawBand(t.Header, 0, document.Header.get(), 0, position);
  double top = layout.DetailTop();
  for (int record = layout.FirstRecord(page); record < layout.EndRecord(page); ++record) {
    drawer.DrawBand(t.Detail, top, document.Details.get(), record, position);
    top += t.Detail.Height;
  }
  if (!document.ExcludeFooter) drawer.DrawBand(t.Footer, layout.FooterTop(), document.Footer.get(), 0, position);
}

}  // namespace orvalis
