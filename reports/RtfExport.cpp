// Word-processor files: the header's lines as paragraphs, then a table of the records.
#include <QTextStream>

#include "reports/ExportWriters.h"
#include "reports/ReportTable.h"
#include "reports/SafeExportFile.h"

namespace orvalis {
namespace {

// RTF is 7-bit: braces and backslashes are escaped, everything beyond ASCII goes as \uN?.
QString EscapeRtf(const QString& text) {
  QString out;
  for (const QChar ch : text) {
    const char16_t u = ch.unicode();
    if (u == '\\' || u == '{' || u == '}')
      out += QLatin1Char('\\') + ch;
    else if (u == '\t')
      out += QStringLiteral("\\tab ");
    else if (u < 0x20)
      continue;
    else if (u < 0x80)
      out += ch;
    else
      out += QStringLiteral("\\u%1?").arg(static_cast<int16_t>(u));
  }
  return out;
}

// Each line becomes one paragraph with its texts joined by spaces. Font sizes are in half points,
// so the emphasised first line is 14 pt and the others 9 pt; \plain stops the bold from carrying
// over.
void WriteParagraphs(QTextStream& out, const std::vector<std::vector<QString>>& lines, bool boldFirst) {
  bool first = boldFirst;
  for (const auto& line : lines) {
    out << "\\pard\\plain\\f0\\fs" << (first ? 28 : 18) << (first ? "\\b " : " ");
    for (size_t i = 0; i < line.size(); ++i) out << (i ? " " : "") << EscapeRtf(line[i]);
    out << "\\par\n";
    first = false;
  }
}

// The right vector must be at least as long as cells, as it is indexed by the same column.
void WriteRow(QTextStream& out, const std::vector<QString>& cells, const std::vector<bool>& right, bool bold) {
  out << "\\trowd\\trgaph60";
  // The columns share 14400 twips equally, and \cellx takes each right edge: four columns end at
  // 3600, 7200, 10800 and 14400. A row without cells must not reach the division.
  const int width = cells.empty() ? 0 : 14400 / static_cast<int>(cells.size());
  for (size_t c = 0; c < cells.size(); ++c) out << "\\cellx" << width * static_cast<int>(c + 1);
  out << "\n";
  for (size_t c = 0; c < cells.size(); ++c)
    out << "\\pard\\intbl" << (right[c] ? "\\qr" : "\\ql") << "\\plain\\f0\\fs18" << (bold ? "\\b " : " ")
        << EscapeRtf(cells[c]) << "\\cell\n";
  out << "\\row\n";
}

}  // namespace

void WriteRtf(const TReportDocument& document, const QString& fileName) {
  TSafeExportFile file(fileName);
  const TReportTable table(document);
  QTextStream out(&file.Device());
  out.setEncoding(QStringConverter::Latin1);
  out << "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl{\\f0\\fswiss Arial;}}\n"
      << "{\\info{\\title " << EscapeRtf(document.Title) << "}{\\author " << EscapeRtf(document.Author)
      << "}{\\subject " << EscapeRtf(document.Subject) << "}{\\doccomm " << EscapeRtf(document.Creator) << "}}\n";
  // Paper sizes are in twips, 1440 to the inch: Letter either way round with quarter-inch margins,
  // whatever paper and margin the template has.
  out << (document.Layout.Landscape ? "\\landscape\\paperw15840\\paperh12240" : "\\paperw12240\\paperh15840")
      << "\\margl360\\margr360\\margt360\\margb360\n";
  WriteParagraphs(out, table.HeaderLines(), true);
  for (const TReportTable::TPicture& picture : table.HeaderPictures()) {
    const QImage& image = picture.Image;
    // Sizes in twips at 96 dpi: 15 twips to the pixel.
    out << "\\pard\\plain{\\pict\\pngblip\\picw" << image.width() << "\\pich" << image.height() << "\\picwgoal"
        << image.width() * 15 << "\\pichgoal" << image.height() * 15 << "\n"
        << QString::fromLatin1(picture.Png.toHex()) << "}\\par\n";
  }
  std::vector<QString> heads;
  std::vector<bool> right;
  for (const TReportColumn& column : table.Columns()) {
    heads.push_back(column.Head);
    right.push_back(column.RightAligned);
  }
  // The head row is written even when there are no records.
  WriteRow(out, heads, right, true);
  std::vector<QString> cells(heads.size());
  for (int row = 0; row < table.RowCount(); ++row) {
    for (size_t c = 0; c < cells.size(); ++c) cells[c] = table.Text(row, c);
    WriteRow(out, cells, right, false);
  }
  // \pard leaves the table, so the footer's paragraphs do not become part of its last row.
  out << "\\pard\\plain\\f0\\fs18\\par\n";
  WriteParagraphs(out, table.FooterLines(), false);
  out << "}\n";
  // QTextStream buffers its output; without the flush the end of the text could still be missing
  // from the device at Commit.
  out.flush();
  file.Commit();
}

}  // namespace orvalis
