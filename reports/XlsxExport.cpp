// Spreadsheets through libxlsxwriter: the header's lines, a row of column heads, then one row
// per record with numbers as number cells and dates as date cells.
#include <xlsxwriter.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/OutputNotice.h"
#include "reports/ExcelGrid.h"
#include "reports/ExportWriters.h"
#include "reports/ReportTable.h"
#include "reports/SafeExportFile.h"
#include "reports/XmlSafeText.h"

namespace orvalis {
namespace {

// Strings XML cannot carry would make the workbook unreadable.
QByteArray Utf8(const QString& text) { return XmlSafeUtf8(text.toUtf8()); }

lxw_datetime ToCellDate(const QDateTime& value) {
  const QDate d = value.date();
  const QTime t = value.time();
  return {d.year(), d.month(), d.day(), t.hour(), t.minute(), static_cast<double>(t.second())};
}

class TWorkbook {
 public:
  // Rows go out as they are written, so memory does not grow with the report.
  explicit TWorkbook(const QString& path) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    Book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
  }
  ~TWorkbook() {
    if (Book) workbook_close(Book);
  }
  TWorkbook(const TWorkbook&) = delete;
  TWorkbook& operator=(const TWorkbook&) = delete;
  lxw_workbook* Get() const { return Book; }
  lxw_error Close() {
    const lxw_error result = workbook_close(Book);
    Book = nullptr;
    return result;
  }

 private:
  lxw_workbook* Book = nullptr;
};

// Whole grid cells of a length in millimetres, at least one.
double GridCells(double millimetres, int gridMicrons) {
  return gridMicrons > 0 ? std::max(1.0, std::round(millimetres * 1000.0 / gridMicrons)) : 1.0;
}

// Column widths and the row height on the positional grid: each detail field as wide as its
// place in the layout rounded to whole grid cells (a character is about 1.85 mm wide).
void SetGridSizes(lxw_worksheet* sheet, const TReportDocument& document, const TReportTable& table) {
  const TExcelGrid grid = ExcelExportGrid();
  const double rowMillimetres = GridCells(document.Layout.Detail.Height, grid.Height) * grid.Height / 1000.0;
  worksheet_set_default_row(sheet, rowMillimetres * 72.0 / 25.4, LXW_FALSE);
  const auto& columns = table.Columns();
  for (size_t c = 0; c < columns.size(); ++c) {
    double width = 0;
    for (const TReportItem& item : document.Layout.Detail.Items)
      if (item.Kind == TReportItemKind::Field && item.Text.compare(columns[c].Field, Qt::CaseInsensitive) == 0)
        width = item.Rect.width();
    const double millimetres = GridCells(width, grid.Width) * grid.Width / 1000.0;
    // A line across the page (a directory line) needs no column of the page's width.
    const double characters = std::min(millimetres / 1.85, 80.0);
    worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), characters, nullptr);
  }
}

// The rows of the report over as many sheets as the format's row limit asks for, each further
// sheet starting with the column heads again. Returns the number of sheets.
int WriteRows(lxw_workbook* book, const TReportDocument& document, const TReportTable& table) {
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  lxw_format* grouped = workbook_add_format(book);
  format_set_num_format(grouped, "#,##0");
  lxw_format* decimals = workbook_add_format(book);
  format_set_num_format(decimals, "#,##0.00");
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "yyyy-mm-dd hh:mm:ss");

  const auto& columns = table.Columns();
  const lxw_row_t limit = static_cast<lxw_row_t>(std::max(XlsxRowsPerSheet(), 2));
  int sheets = 0;
  lxw_worksheet* sheet = nullptr;
  lxw_row_t row = 0;
  const auto writeHeads = [&] {
    for (size_t c = 0; c < columns.size(); ++c)
      worksheet_write_string(sheet, row, static_cast<lxw_col_t>(c), Utf8(columns[c].Head).constData(), bold);
    ++row;
  };
  const auto newSheet = [&] {
    ++sheets;
    const std::string name = sheets == 1 ? std::string("Report") : "Report " + std::to_string(sheets);
    sheet = workbook_add_worksheet(book, name.c_str());
    SetGridSizes(sheet, document, table);
    row = 0;
  };
  // A row of its own on the current sheet, a new sheet (heads first) when this one is full.
  const auto nextRow = [&] {
    if (row < limit) return;
    newSheet();
    writeHeads();
  };

  newSheet();
  for (const auto& line : table.HeaderLines()) {
    nextRow();
    for (size_t c = 0; c < line.size(); ++c)
      worksheet_write_string(sheet, row, static_cast<lxw_col_t>(c), Utf8(line[c]).constData(),
                             row == 0 ? bold : nullptr);
    ++row;
  }
  // The chart, above the grid: rows left free for its height.
  for (const TReportTable::TPicture& picture : table.HeaderPictures()) {
    nextRow();
    worksheet_insert_image_buffer(sheet, row, 0, reinterpret_cast<const unsigned char*>(picture.Png.constData()),
                                  static_cast<size_t>(picture.Png.size()));
    const double rowPixels = std::max(1.0, GridCells(document.Layout.Detail.Height, ExcelExportGrid().Height) *
                                               ExcelExportGrid().Height / 1000.0 / 25.4 * 96.0);
    row += static_cast<lxw_row_t>(std::ceil(picture.Image.height() / rowPixels)) + 1;
  }
  nextRow();
  writeHeads();
  for (int record = 0; record < table.RowCount(); ++record, ++row) {
    nextRow();
    for (size_t c = 0; c < columns.size(); ++c) {
      const QVariant value = table.Value(record, c);
      const auto col = static_cast<lxw_col_t>(c);
      if (!value.isValid() || value.isNull()) continue;
      if (value.typeId() == QMetaType::QDateTime) {
        lxw_datetime cell = ToCellDate(value.toDateTime());
        worksheet_write_datetime(sheet, row, col, &cell, date);
      } else if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::Bool) {
        worksheet_write_string(sheet, row, col, Utf8(table.Text(record, c)).constData(), nullptr);
      } else {
        const double number = value.toDouble();
        worksheet_write_number(sheet, row, col, number, columns[c].Format.contains(u'.') ? decimals : grouped);
      }
    }
  }
  for (const auto& line : table.FooterLines()) {
    nextRow();
    for (size_t c = 0; c < line.size(); ++c)
      worksheet_write_string(sheet, row, static_cast<lxw_col_t>(c), Utf8(line[c]).constData(), nullptr);
    ++row;
  }
  return sheets;
}

}  // namespace

void WriteXlsx(const TReportDocument& document, const QString& fileName) {
  // The target is checked and claimed first, so a refused one costs no spreadsheet.
  TSafeExportFile target(fileName);
  // The library writes to a name: a private temporary file, copied into the target when complete.
  QTemporaryFile workbook(QDir(QDir::tempPath()).filePath(QStringLiteral("orvalis-XXXXXX.xlsx")));
  if (!workbook.open()) ThrowExportError(fileName, workbook.errorString());
  workbook.close();
  const TReportTable table(document);
  int sheets = 1;
  {
    TWorkbook book(workbook.fileName());
    if (!book.Get()) ThrowExportError(fileName, QStringLiteral("the spreadsheet could not be started"));
    lxw_doc_properties properties{};
    QByteArray title = Utf8(document.Title), subject = Utf8(document.Subject), author = Utf8(document.Author);
    properties.title = title.data();
    properties.subject = subject.data();
    properties.author = author.data();
    workbook_set_properties(book.Get(), &properties);
    sheets = WriteRows(book.Get(), document, table);
    const lxw_error result = book.Close();
    if (result != LXW_NO_ERROR) ThrowExportError(fileName, QString::fromUtf8(lxw_strerror(result)));
  }
  if (!workbook.open()) ThrowExportError(fileName, workbook.errorString());
  while (!workbook.atEnd()) {
    const QByteArray piece = workbook.read(1 << 20);
    if (piece.isEmpty() && workbook.error() != QFileDevice::NoError) ThrowExportError(fileName, workbook.errorString());
    if (target.Device().write(piece) != piece.size()) ThrowExportError(fileName, target.Device().errorString());
  }
  target.Commit();
  if (sheets > 1)
    OutputNotice(fileName.toStdString() + ": " + std::to_string(table.RowCount()) +
                 " rows are more than one sheet holds; they continue on " + std::to_string(sheets) +
                 " sheets, each with the column heads");
}

int& XlsxRowsPerSheet() {
  static int rows = LXW_ROW_MAX;
  return rows;
}

}  // namespace orvalis
