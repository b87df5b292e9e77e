// Spreadsheets through libxlsxwriter: the header's lines, a row of column heads, then one row
// per record with numbers as number cells and dates as date cells.
#include <xlsxwriter.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "reports/ExportWriters.h"
#include "reports/ReportTable.h"

namespace orvalis {
namespace {

QByteArray Utf8(const QString& text) { return text.toUtf8(); }

lxw_datetime ToCellDate(const QDateTime& value) {
  const QDate d = value.date();
  const QTime t = value.time();
  return {d.year(), d.month(), d.day(), t.hour(), t.minute(), static_cast<double>(t.second())};
}

class TWorkbook {
 public:
  explicit TWorkbook(const QString& path) : Book(workbook_new(path.toLocal8Bit().constData())) {}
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
  lxw_workbook* Book;
};

void WriteRows(lxw_workbook* book, const TReportTable& table) {
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Report");
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  lxw_format* grouped = workbook_add_format(book);
  format_set_num_format(grouped, "#,##0");
  lxw_format* decimals = workbook_add_format(book);
  format_set_num_format(decimals, "#,##0.00");
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "yyyy-mm-dd hh:mm:ss");

  lxw_row_t row = 0;
  for (const auto& line : table.HeaderLines()) {
    for (size_t c = 0; c < line.size(); ++c)
      worksheet_write_string(sheet, row, static_cast<lxw_col_t>(c), Utf8(line[c]).constData(),
                             row == 0 ? bold : nullptr);
    ++row;
  }
  const auto& columns = table.Columns();
  for (size_t c = 0; c < columns.size(); ++c)
    worksheet_write_string(sheet, row, static_cast<lxw_col_t>(c), Utf8(columns[c].Head).constData(), bold);
  ++row;
  for (int record = 0; record < table.RowCount(); ++record, ++row) {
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
    for (size_t c = 0; c < line.size(); ++c)
      worksheet_write_string(sheet, row, static_cast<lxw_col_t>(c), Utf8(line[c]).constData(), nullptr);
    ++row;
  }
  worksheet_set_column(sheet, 0, 0, 40, nullptr);
  if (columns.size() > 1) worksheet_set_column(sheet, 1, static_cast<lxw_col_t>(columns.size() - 1), 16, nullptr);
}

}  // namespace

void WriteXlsx(const TReportDocument& document, const QString& fileName) {
  const QFileInfo target(fileName);
  if (!target.absoluteDir().exists()) ThrowExportError(fileName, QStringLiteral("the folder does not exist"));
  // The workbook is written beside the target and renamed over it when complete.
  QTemporaryFile aside(target.absoluteDir().filePath(QStringLiteral(".orvalis-XXXXXX.xlsx")));
  if (!aside.open()) ThrowExportError(fileName, aside.errorString());
  aside.close();
  const TReportTable table(document);
  {
    TWorkbook book(aside.fileName());
    if (!book.Get()) ThrowExportError(fileName, QStringLiteral("the spreadsheet could not be started"));
    lxw_doc_properties properties{};
    QByteArray title = Utf8(document.Title), subject = Utf8(document.Subject), author = Utf8(document.Author);
    properties.title = title.data();
    properties.subject = subject.data();
    properties.author = author.data();
    workbook_set_properties(book.Get(), &properties);
    WriteRows(book.Get(), table);
    const lxw_error result = book.Close();
    if (result != LXW_NO_ERROR) ThrowExportError(fileName, QString::fromUtf8(lxw_strerror(result)));
  }
  if (std::rename(QFile::encodeName(aside.fileName()).constData(),
                  QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
    ThrowExportError(fileName, QString::fromLocal8Bit(std::strerror(errno)));
  aside.setAutoRemove(false);
}

}  // namespace orvalis
