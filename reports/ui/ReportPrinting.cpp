#include "reports/ui/ReportPrinting.h"

#include <QPainter>
#include <QPrinterInfo>

#include "reports/ReportLayout.h"
#include "reports/ReportRenderer.h"

namespace orvalis {

bool PrintReport(const TReportDocument& document, QPrinter& printer, QString& error) {
  printer.setPageLayout(ReportPageLayout(document.Layout));
  printer.setDocName(document.Title);
  printer.setCreator(document.Creator);
  const TReportLayout pages(document);
  QPainter painter;
  if (!painter.begin(&printer)) {
    error = QStringLiteral("The printer %1 could not be started").arg(printer.printerName());
    return false;
  }
  for (int page = 0; page < pages.PageCount(); ++page) {
    if (page > 0 && !printer.newPage()) {
      error = QStringLiteral("The printer %1 stopped at page %2").arg(printer.printerName()).arg(page + 1);
      return false;
    }
    RenderReportPage(painter, document, pages, page, true);
  }
  return painter.end();
}

bool HasPrinters() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

namespace {
QString& ChosenPrinter() {
  static QString chosen;
  return chosen;
}
}  // namespace

void SetChosenReportPrinter(const QString& name) { ChosenPrinter() = name; }
QString ChosenReportPrinter() { return ChosenPrinter(); }

QString DefaultPrinterName() {
  const QString chosen = ChosenPrinter();
  if (!chosen.isEmpty() && QPrinterInfo::availablePrinterNames().contains(chosen)) return chosen;
  return QPrinterInfo::defaultPrinterName();
}

}  // namespace orvalis
