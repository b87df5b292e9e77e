// HTML and XHTML pages: the header's lines as paragraphs, one table row per record. Number and
// date cells carry their value in data-value attributes in a form that does not depend on the
// locale (plain digits, ISO dates), beside the printed text.
#include <QDateTime>
#include <QTextStream>

#include "reports/ExportWriters.h"
#include "reports/ReportTable.h"
#include "reports/SafeExportFile.h"

namespace orvalis {
namespace {

// Gives the locale-free form of a value, or an empty string for a type not listed, which leaves
// the cell without the attribute. Seventeen significant digits bring a double back exactly, and a
// whole number such as 1536 still prints as 1536.
QString DataValue(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QDateTime: return value.toDateTime().toString(Qt::ISODate);
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong: return QString::number(value.toDouble(), 'g', 17);
    default: return {};
  }
}

// Pieces of a line are escaped one by one and joined by single spaces. cls goes out unescaped, so
// it has to be a plain class name.
void WriteLines(QTextStream& out, const std::vector<std::vector<QString>>& lines, const char* cls) {
  for (const auto& line : lines) {
    out << "<p class=\"" << cls << "\">";
    for (size_t i = 0; i < line.size(); ++i) out << (i ? " " : "") << EscapeMarkup(line[i]);
    out << "</p>\n";
  }
}

}  // namespace

// The page is streamed from top to bottom, and Commit is reached only when the whole of it has
// been written; an exception on the way skips it.
void WriteMarkup(const TReportDocument& document, bool xhtml, const QString& fileName) {
  TSafeExportFile file(fileName);
  const TReportTable table(document);
  QTextStream out(&file.Device());
  out.setEncoding(QStringConverter::Utf8);
  // XHTML is XML, so empty elements such as meta and img must be closed with a slash; the xhtml
  // tests further down keep to this.
  if (xhtml) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
           "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
           "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\n<head>\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\n";
  } else {
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"UTF-8\">\n";
  }
  out << "<title>" << EscapeMarkup(document.Title) << "</title>\n";
  out << "<meta name=\"generator\" content=\"" << EscapeMarkup(document.Creator) << "\"" << (xhtml ? " />" : ">")
      << "\n";
  // The pre setting keeps runs of spaces in the cells and stops long values from wrapping.
  out << "<style type=\"text/css\">body{font-family:Arial,sans-serif;font-size:13px}"
         "table{border-collapse:collapse}th,td{padding:1px 6px;border-bottom:1px solid #ccc;white-space:pre}"
         "td.n{text-align:right}p.title{font-weight:bold}</style>\n</head>\n<body>\n";
  // The first header line alone gets the bold title class. The test also protects the begin() + 1
  // below, which needs at least one line.
  if (!table.HeaderLines().empty()) {
    out << "<p class=\"title\">";
    const auto& first = table.HeaderLines().front();
    for (size_t i = 0; i < first.size(); ++i) out << (i ? " " : "") << EscapeMarkup(first[i]);
    out << "</p>\n";
    WriteLines(out, std::vector<std::vector<QString>>(table.HeaderLines().begin() + 1, table.HeaderLines().end()),
               "header");
  }
  // Pictures are embedded as base64 data, so the page needs no image files beside it.
  for (const TReportTable::TPicture& picture : table.HeaderPictures()) {
    out << "<p class=\"picture\"><img alt=\"" << EscapeMarkup(document.Title) << "\" width=\"" << picture.Image.width()
        << "\" height=\"" << picture.Image.height() << "\" src=\"data:image/png;base64,"
        << QString::fromLatin1(picture.Png.toBase64()) << "\"" << (xhtml ? " />" : ">") << "</p>\n";
  }
  out << "<table>\n<thead><tr>";
  for (const TReportColumn& column : table.Columns()) out << "<th>" << EscapeMarkup(column.Head) << "</th>";
  out << "</tr></thead>\n<tbody>\n";
  for (int row = 0; row < table.RowCount(); ++row) {
    out << "<tr>";
    for (size_t c = 0; c < table.Columns().size(); ++c) {
      const QString data = DataValue(table.Value(row, c));
      out << "<td";
      if (table.Columns()[c].RightAligned) out << " class=\"n\"";
      if (!data.isEmpty()) out << " data-value=\"" << EscapeMarkup(data) << "\"";
      out << ">" << EscapeMarkup(table.Text(row, c)) << "</td>";
    }
    out << "</tr>\n";
  }
  out << "</tbody>\n</table>\n";
  WriteLines(out, table.FooterLines(), "footer");
  out << "</body>\n</html>\n";
  out.flush();
  out.flush();
  // The stream holds text back in its own buffer, so Commit has to come after the flush.
  file.Commit();
}

}  // namespace orvalis
