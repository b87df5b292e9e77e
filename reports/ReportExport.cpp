/*
 * Picks the writer for a format and settles the names of output files, with one shared wording for
 * write errors.
 */
#include "reports/ReportExport.h"

#include <QFileInfo>

#include "reports/ExportWriters.h"

namespace orvalis {

void ThrowExportError(const QString& fileName, const QString& reason) {
  throw EReportExportError(("Cannot write the report to " + fileName + ": " + reason).toStdString());
}

// "list.xls" becomes "list.xlsx" and "LIST.XLS" becomes "LIST.XLSx"; a name already ending in
// ".xlsx" is unchanged.
QString SpreadsheetFileName(const QString& fileName) {
  return fileName.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive) ? fileName + QStringLiteral("x") : fileName;
}

// Pages count from 0 but are named from 1, without padding. Only the part after the last dot moves
// behind the number: page 0 of "a.b.png" gives "a.b1.png". The folder stays in front.
QString PageFileName(const QString& fileName, int page, int pageCount) {
  if (pageCount <= 1) return fileName;
  const QFileInfo info(fileName);
  const QString suffix = info.suffix();
  const QString stem = suffix.isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size() - 1);
  return stem + QString::number(page + 1) + (suffix.isEmpty() ? QString() : "." + suffix);
}

QStringList ExportReport(const TReportDocument& document, TReportFormat format, const QString& fileName) {
  if (fileName.isEmpty()) throw EReportExportError("No file was chosen for the report");
  switch (format) {
    case TReportFormat::Pdf: WritePdf(document, fileName); break;
    case TReportFormat::Excel: WriteXlsx(document, fileName); break;
    case TReportFormat::Html: WriteMarkup(document, false, fileName); break;
    case TReportFormat::Xhtml: WriteMarkup(document, true, fileName); break;
    case TReportFormat::Rtf: WriteRtf(document, fileName); break;
    // The image formats share one writer and return its list, since several pages give several
    // files.
    case TReportFormat::Jpeg:
    case TReportFormat::Gif:
    case TReportFormat::Bmp:
    case TReportFormat::Png:
    case TReportFormat::Svg: return WritePageImages(document, format, fileName);
  }
  return {fileName};
}

}  // namespace orvalis
