// Sending a report to a printer, and the printer the program prints to.
#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <optional>
#include <string>

#include "reports/ReportDocument.h"

namespace orvalis {

// The page printed reports go on, as chosen with Configure Printer; each part left empty keeps the
// report's own (its paper or the locale's, its orientation, its margins).
struct TPrinterPageSetup {
  std::optional<QPageSize> Paper;
  std::optional<QPageLayout::Orientation> Orientation;
  std::optional<QMarginsF> Margins;  // millimetres

  bool operator==(const TPrinterPageSetup&) const = default;
};

// From and to the settings' texts ([REPORTS] ReportPaper, ReportOrientation, ReportMargins);
// a text that names nothing known keeps the report's own.
struct TPageSetupTexts {
  std::string Paper, Orientation, Margins;
};
TPrinterPageSetup PageSetupFromSettings(const TPageSetupTexts& texts);
TPageSetupTexts PageSetupSettings(const QPageLayout& chosen);

// The Configure Printer choice, for this process.
void SetChosenPageSetup(const TPrinterPageSetup& setup);
const TPrinterPageSetup& ChosenPageSetup();
// The page a report prints on: its own, with the chosen parts in place of its own.
QPageLayout PrintedPageLayout(const TReportTemplate& layout);

// A chart's print: the chosen printer, on the chosen page (landscape unless a page orientation
// was chosen); the print dialog opens on it.
void PrepareChartPrinter(QPrinter& printer);

// Draws every page on the printer, on the page of PrintedPageLayout; false with the reason when
// the printer cannot be started.
bool PrintReport(const TReportDocument& document, QPrinter& printer, QString& error);

// Whether the system has a printer; the one reports print on when it has: the printer chosen
// with Select Printer ([REPORTS] ReportPrinter) while it exists, else the system's default.
bool HasPrinters();
QString DefaultPrinterName();
// The Select Printer choice, for this process; empty for the system's default.
void SetChosenReportPrinter(const QString& name);
QString ChosenReportPrinter();
// Both choices from the settings, as the window and batch runs start.
void ChooseReportPrinting(const std::string& printer, const TPageSetupTexts& page);

}  // namespace orvalis
