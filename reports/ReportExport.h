// Writes a report to a file. Paged formats (PDF, images, SVG) draw every page with the one
// renderer; table formats (spreadsheet, HTML, XHTML, RTF) write one row per record. Nothing
// half-written replaces an existing file: each file is written aside and renamed into place.
#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

#include "reports/ReportDocument.h"

namespace orvalis {

enum class TReportFormat { Pdf, Excel, Rtf, Html, Xhtml, Jpeg, Gif, Bmp, Png, Svg };

class EReportExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Returns the files written: one, or one per page for image and SVG outputs of several pages
// (the page number goes before the extension: "tree.png" gives "tree1.png", "tree2.png").
// Throws EReportExportError with a message that names the file.
QStringList ExportReport(const TReportDocument& document, TReportFormat format, const QString& fileName);

// The file of one page of a multi-page image output.
QString PageFileName(const QString& fileName, int page, int pageCount);

}  // namespace orvalis
