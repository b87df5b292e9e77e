// Sending a report to a printer, and the printer the program prints to.
#pragma once

#include <QPrinter>
#include <QString>

#include "reports/ReportDocument.h"

namespace orvalis {

// Draws every page on the printer (set up for the report's paper and orientation); false
// with the reason when the printer cannot be started.
bool PrintReport(const TReportDocument& document, QPrinter& printer, QString& error);

// Whether the system has a printer; the one reports print on when it has: the printer chosen
// with Select Printer ([REPORTS] ReportPrinter) while it exists, else the system's default.
bool HasPrinters();
QString DefaultPrinterName();
// The Select Printer choice, for this process; empty for the system's default.
void SetChosenReportPrinter(const QString& name);
QString ChosenReportPrinter();

}  // namespace orvalis
