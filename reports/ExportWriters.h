// The writers behind ExportReport, one per family of formats.
#pragma once

#include <QString>
#include <QStringList>

#include "reports/ReportExport.h"

namespace orvalis {

void WritePdf(const TReportDocument& document, const QString& fileName);
// A PDF is drawn in parts of at least this many pages, on at most PdfThreads() threads (0: one
// per processor the process may use, up to 8); tests change both.
int& PdfPagesPerPart();
int& PdfThreads();
QStringList WritePageImages(const TReportDocument& document, TReportFormat format, const QString& fileName);
void WriteXlsx(const TReportDocument& document, const QString& fileName);
// Rows on one sheet before the spreadsheet goes on to another: the format's limit; tests lower it.
int& XlsxRowsPerSheet();
void WriteMarkup(const TReportDocument& document, bool xhtml, const QString& fileName);
void WriteRtf(const TReportDocument& document, const QString& fileName);

[[noreturn]] void ThrowExportError(const QString& fileName, const QString& reason);

}  // namespace orvalis
