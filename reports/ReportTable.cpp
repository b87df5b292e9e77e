/*
 * Flattens a banded report into rows of text for outputs that have no pages. The constructor does
 * the band work once: it groups header and footer items into lines, turns header pictures into
 * images with their PNG bytes, and makes the detail band's fields into columns. Record values are
 * not gathered there; Value and Text ask the document's detail source on each call, so the
 * document must outlive the table.
 */
#include "reports/ReportTable.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>

#include "reports/ReportValues.h"
#include "reports/XmlSafeText.h"

namespace orvalis {
namespace {

// Items whose tops lie within this many millimetres read as one line.
constexpr double kSameLine = 2.0;

// Fields are read from row 0 of the source. Without a source they get an invalid value, which
// prints as nothing, while labels still show their text.
std::vector<std::vector<QString>> LinesOf(const TReportBand& band, const TReportRowSource* source,
                                          bool skipColumnHeads) {
  std::vector<const TReportItem*> items;
  for (const TReportItem& item : band.Items) {
    if (item.Kind == TReportItemKind::Line || (skipColumnHeads && item.ColumnHead)) continue;
    if (item.Kind == TReportItemKind::Picture) continue;
    // Page numbers mean nothing without pages.
    if (item.Kind == TReportItemKind::Field && (item.Text.compare(kPageField, Qt::CaseInsensitive) == 0 ||
                                                item.Text.compare(kPageCountField, Qt::CaseInsensitive) == 0 ||
                                                item.Text.compare(kPageOfField, Qt::CaseInsensitive) == 0))
      continue;
    items.push_back(&item);
  }
  std::stable_sort(items.begin(), items.end(), [](const TReportItem* a, const TReportItem* b) {
    if (std::abs(a->Rect.top() - b->Rect.top()) >= kSameLine) return a->Rect.top() < b->Rect.top();
    return a->Rect.left() < b->Rect.left();
  });
  std::vector<std::vector<QString>> lines;
  double lineTop = -1e9;
  for (const TReportItem* item : items) {
    const QString text = item->Kind == TReportItemKind::Label
                             ? item->Text
                             : PrintedText(source ? source->Value(0, item->Text) : QVariant(), item->Format);
    // The distance is taken from the first item of the current line: tops of 10 and 11.5 share a
    // line, 10 and 12 do not.
    if (lines.empty() || std::abs(item->Rect.top() - lineTop) >= kSameLine) {
      lines.emplace_back();
      lineTop = item->Rect.top();
    }
    // A field that prints nothing still adds an empty text, so it keeps its place in the line.
    lines.back().push_back(text);
  }
  return lines;
}

}  // namespace

TReportTable::TReportTable(const TReportDocument& document) : Document(document) {
  // Labels marked as column heads are skipped here because the columns carry their own heads.
  if (!document.ExcludeHeader) Header = LinesOf(document.Layout.Header, document.Header.get(), true);
  if (!document.ExcludeHeader && document.Header) {
    for (const TReportItem& item : document.Layout.Header.Items) {
      if (item.Kind != TReportItemKind::Picture) continue;
      const QVariant value = document.Header->Value(0, item.Text);
      QImage image;
      QSvgRenderer svg;
      if (value.typeId() == QMetaType::QByteArray && svg.load(value.toByteArray())) {
        // The picture's own proportions, as wide as the template's rectangle.
        const QSizeF box = svg.viewBoxF().size();
        // Millimetres to pixels at 96 dpi: a rectangle 127 mm wide gives 480 pixels, and a 400 by
        // 300 view box then makes the image 360 high.
        const double width = item.Rect.width() / 25.4 * 96;
        // An empty view box would divide by zero below, and a width under one pixel would truncate
        // to 0.
        if (box.isEmpty() || width < 1) continue;
        image = QImage(QSize(int(width), int(width * box.height() / box.width())), QImage::Format_RGB32);
        // A new QImage holds undefined pixels, so it must be filled before drawing on it.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
      } else if (value.typeId() == QMetaType::QImage) {
        image = value.value<QImage>();
      }
      // Values that are neither loadable SVG bytes nor an image end up here and are left out.
      if (image.isNull()) continue;
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      image.save(&buffer, "PNG");
      Pictures.push_back({image, png});
    }
  }
  if (!document.ExcludeFooter) Footer = LinesOf(document.Layout.Footer, document.Footer.get(), false);
  std::vector<const TReportItem*> fields;
  for (const TReportItem& item : document.Layout.Detail.Items)
    if (item.Kind == TReportItemKind::Field) fields.push_back(&item);
  // Fields with the same left edge keep their order in the template.
  std::stable_sort(fields.begin(), fields.end(),
                   [](const TReportItem* a, const TReportItem* b) { return a->Rect.left() < b->Rect.left(); });
  for (const TReportItem* item : fields)
    Cols.push_back({item->Text, item->Caption.isEmpty() ? item->Text : item->Caption, item->Format,
                    item->Align == TReportAlign::Right});
}

QVariant TReportTable::Value(int row, size_t column) const {
  if (!Document.Details || column >= Cols.size()) return {};
  return Document.Details->Value(row, Cols[column].Field);
}

QString TReportTable::Text(int row, size_t column) const {
  return column < Cols.size() ? PrintedText(Value(row, column), Cols[column].Format) : QString();
}

QString EscapeMarkup(const QString& text) {
  QString escaped = XmlSafeText(text).toHtmlEscaped();  // & < > "
  // toHtmlEscaped leaves apostrophes alone. Replacing them afterwards keeps the new ampersand from
  // being escaped again: O'Neil becomes O&#39;Neil, not O&amp;#39;Neil.
  escaped.replace(u'\'', QStringLiteral("&#39;"));
  return escaped;
}

}  // namespace orvalis
