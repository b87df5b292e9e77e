#include "reports/ReportRenderer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPaintDevice>
#include <QPen>
#include <QSvgRenderer>
#include <algorithm>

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

QPageLayout ReportPageLayout(const TReportTemplate& layout) {
  const double m = layout.Margin;
  return QPageLayout(QPageSize(layout.OutputPaper()), layout.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(m, m, m, m), QPageLayout::Millimeter);
}

double PaperFit(const TReportTemplate& layout) {
  QSizeF paper = QPageSize(layout.OutputPaper()).size(QPageSize::Millimeter);
  if (layout.Landscape) paper.transpose();
  const double m = 2 * layout.Margin;
  return std::min({1.0, (paper.width() - m) / layout.PageWidth(), (paper.height() - m) / layout.PageHeight()});
}

void RenderReportPage(QPainter& painter, const TReportDocument& document, const TReportLayout& layout, int page,
                      bool originAtMargin) {
  const TReportTemplate& t = document.Layout;
  painter.save();
  // A page laid out for Letter goes on smaller paper (A4 is narrower) shrunk to fit.
  if (const double fit = PaperFit(t); originAtMargin && fit < 1.0) painter.scale(fit, fit);
  TPageDrawer drawer(painter, originAtMargin ? 0 : t.Margin);
  const TPagePosition position{page, layout.PageCount()};
  if (!document.ExcludeHeader) drawer.DrawBand(t.Header, 0, document.Header.get(), 0, position);
  double top = layout.DetailTop();
  for (int record = layout.FirstRecord(page); record < layout.EndRecord(page); ++record) {
    drawer.DrawBand(t.Detail, top, document.Details.get(), record, position);
    top += t.Detail.Height;
  }
  if (!document.ExcludeFooter) drawer.DrawBand(t.Footer, layout.FooterTop(), document.Footer.get(), 0, position);
  painter.restore();
}

}  // namespace orvalis
