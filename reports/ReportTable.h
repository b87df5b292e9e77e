// A report seen as a table, for the formats that hold rows rather than pages: the header's
// lines (each a row of texts in reading order), the column heads, the details' fields in
// left-to-right order, and the footer's lines.
#pragma once

#include <QImage>
#include <QString>
#include <QVariant>
#include <vector>

#include "reports/ReportDocument.h"

namespace orvalis {

struct TReportColumn {
  QString Field;
  QString Head;
  QString Format;
  bool RightAligned = false;
};

class TReportTable {
 public:
  explicit TReportTable(const TReportDocument& document);

  const std::vector<std::vector<QString>>& HeaderLines() const { return Header; }
  // The header's pictures (a chart), drawn at their size in the template at 96 dpi, for the
  // formats that hold images beside text.
  struct TPicture {
    QImage Image;
    QByteArray Png;
  };
  const std::vector<TPicture>& HeaderPictures() const { return Pictures; }
  const std::vector<std::vector<QString>>& FooterLines() const { return Footer; }
  const std::vector<TReportColumn>& Columns() const { return Cols; }
  int RowCount() const { return Document.RecordCount(); }
  QVariant Value(int row, size_t column) const;
  QString Text(int row, size_t column) const;
  const QString& Title() const { return Document.Title; }

 private:
  const TReportDocument& Document;
  std::vector<std::vector<QString>> Header;
  std::vector<TPicture> Pictures;
  std::vector<std::vector<QString>> Footer;
  std::vector<TReportColumn> Cols;
};

// Escapes text for HTML and XML content and attributes.
QString EscapeMarkup(const QString& text);

}  // namespace orvalis
