// Sending a report to a printer, and the printer the program prints to.
#pragma once

#include <QPrinter>
#include <QString>

#include "reports/ReportDocument.h"

namespace orvalis {

// Draws every page on the printer (set up for the report's paper and orientation); false
// with the reason when the printer cannot be started.
bool PrintReport(const TReportDocument& document, QPrinter& printer, QString& error);

// Whether the system has a printer; the default one's name when it has.
bool HasPrinters();
QString DefaultPrinterName();

}  // namespace orvalis
