/*
 * Prints reports and keeps the printer and page chosen for this process. The choices live in
 * function statics, filled from the settings' texts or by the setters, and are read anew at each
 * print. PutOnChosenPage lays the chosen parts over a copy of a report's layout, so the caller's
 * report is never changed. Printing then paginates that copy and draws it page by page.
 */
#include "reports/ui/ReportPrinting.h"

#include <QPainter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStringList>

#include "reports/ReportLayout.h"
#include "reports/ReportRenderer.h"

namespace orvalis {

namespace {

// Starts with every part empty, so reports keep their own page until something is chosen.
TPrinterPageSetup& ChosenSetup() {
  static TPrinterPageSetup setup;
  return setup;
}

// A report as the chosen page prints it: a new orientation lays its rows out again.
void PutOnChosenPage(TReportTemplate& layout) {
  const TPrinterPageSetup& setup = ChosenSetup();
  if (setup.Paper) layout.PrintPaper = setup.Paper;
  if (setup.Orientation) layout.Landscape = *setup.Orientation == QPageLayout::Landscape;
  if (setup.Margins) layout.PrintMargins = setup.Margins;
}

// Takes a size such as "100x150mm", each side from 10 to 2000, or a Qt paper key such as "A4" in
// any case. "5x100mm" is too narrow and gives nothing.
std::optional<QPageSize> PaperFromText(const std::string& text) {
  const QString name = QString::fromStdString(text).trimmed();
  if (name.isEmpty()) return std::nullopt;
  static const QRegularExpression custom(QStringLiteral("^(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)mm$"));
  if (const QRegularExpressionMatch m = custom.match(name); m.hasMatch()) {
    const QSizeF size(m.captured(1).toDouble(), m.captured(2).toDouble());
    if (size.width() < 10 || size.height() < 10 || size.width() > 2000 || size.height() > 2000) return std::nullopt;
    return QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  }
  for (int id = 0; id <= static_cast<int>(QPageSize::LastPageSize); ++id) {
    const auto pageId = static_cast<QPageSize::PageSizeId>(id);
    // Custom is passed over because it names no size of its own.
    if (pageId != QPageSize::Custom && QPageSize::key(pageId).compare(name, Qt::CaseInsensitive) == 0)
      return QPageSize(pageId);
  }
  return std::nullopt;
}

// Left, top, right and bottom in millimetres, each from 0 to 100. One bad part drops them all:
// "10,10,10" gives nothing, not three margins.
std::optional<QMarginsF> MarginsFromText(const std::string& text) {
  const QStringList parts = QString::fromStdString(text).split(QLatin1Char(','));
  if (parts.size() != 4) return std::nullopt;
  double values[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    values[i] = parts[i].trimmed().toDouble(&ok);  // C locale: "12.5"
    if (!ok || values[i] < 0 || values[i] > 100) return std::nullopt;
  }
  return QMarginsF(values[0], values[1], values[2], values[3]);
}

// Writes a decimal point in every locale, as the readers above expect: 215.9 becomes "215.9".
std::string Number(double value) { return QString::number(value, 'g', 6).toStdString(); }

}  // namespace

TPrinterPageSetup PageSetupFromSettings(const TPageSetupTexts& texts) {
  TPrinterPageSetup setup;
  setup.Paper = PaperFromText(texts.Paper);
  const QString turned = QString::fromStdString(texts.Orientation).trimmed();
  if (turned.compare(QLatin1String("Portrait"), Qt::CaseInsensitive) == 0) setup.Orientation = QPageLayout::Portrait;
  if (turned.compare(QLatin1String("Landscape"), Qt::CaseInsensitive) == 0) setup.Orientation = QPageLayout::Landscape;
  setup.Margins = MarginsFromText(texts.Margins);
  return setup;
}

// The inverse of PageSetupFromSettings: A4 upright with margins of 10 mm gives "A4", "Portrait"
// and "10,10,10,10".
TPageSetupTexts PageSetupSettings(const QPageLayout& chosen) {
  TPageSetupTexts texts;
  const QPageSize& paper = chosen.pageSize();
  if (paper.id() != QPageSize::Custom) {
    texts.Paper = QPageSize::key(paper.id()).toStdString();
  } else {
    const QSizeF size = paper.size(QPageSize::Millimeter);
    texts.Paper = Number(size.width()) + "x" + Number(size.height()) + "mm";
  }
  texts.Orientation = chosen.orientation() == QPageLayout::Landscape ? "Landscape" : "Portrait";
  const QMarginsF m = chosen.margins(QPageLayout::Millimeter);
  texts.Margins = Number(m.left()) + "," + Number(m.top()) + "," + Number(m.right()) + "," + Number(m.bottom());
  return texts;
}

void SetChosenPageSetup(const TPrinterPageSetup& setup) { ChosenSetup() = setup; }
const TPrinterPageSetup& ChosenPageSetup() { return ChosenSetup(); }

QPageLayout PrintedPageLayout(const TReportTemplate& layout) {
  TReportTemplate printed = layout;
  PutOnChosenPage(printed);
  return ReportPageLayout(printed);
}

void PrepareChartPrinter(QPrinter& printer) {
  if (HasPrinters()) printer.setPrinterName(DefaultPrinterName());
  TReportTemplate chart;
  // Set before PrintedPageLayout applies the choice, so a chosen orientation still wins over
  // landscape.
  chart.Landscape = true;
  printer.setPageLayout(PrintedPageLayout(chart));
}

bool PrintReport(const TReportDocument& report, QPrinter& printer, QString& error) {
  TReportDocument document = report;
  PutOnChosenPage(document.Layout);
  // The page must be set before painter.begin, which starts the print job.
  printer.setPageLayout(ReportPageLayout(document.Layout));
  printer.setDocName(document.Title);
  printer.setCreator(document.Creator);
  // Built only after the chosen page is in the document, so that the page count fits the paper
  // printed on.
  const TReportLayout pages(document);
  QPainter painter;
  if (!painter.begin(&printer)) {
    error = QStringLiteral("The printer %1 could not be started").arg(printer.printerName());
    return false;
  }
  for (int page = 0; page < pages.PageCount(); ++page) {
    // begin already opened the first page, so newPage is called only between pages: four times for
    // five.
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

void ChooseReportPrinting(const std::string& printer, const TPageSetupTexts& page) {
  SetChosenReportPrinter(QString::fromStdString(printer));
  SetChosenPageSetup(PageSetupFromSettings(page));
}

QString DefaultPrinterName() {
  const QString chosen = ChosenPrinter();
  // A chosen printer that is missing is passed over but not forgotten; it is used again once the
  // system lists it.
  if (!chosen.isEmpty() && QPrinterInfo::availablePrinterNames().contains(chosen)) return chosen;
  return QPrinterInfo::defaultPrinterName();
}

}  // namespace orvalis
