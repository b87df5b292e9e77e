/*
 * Renders a chart widget into a bitmap, an SVG, the clipboard or a printer page. Each route first
 * gives the widget a usable size, then lets it paint itself through QWidget::render. Files are
 * encoded in memory before anything is written, so a failed encoding never reaches the target, and
 * the bytes then go through TSafeTargetFile in one write. ExportChartFile and PrintChartConfirmed
 * put the user's choice in front of these steps; declining ends the command without output.
 */
#include "analysis/ui/ChartExport.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSvgGenerator>
#include <QWidget>

#include "engine/HandledException.h"
#include "engine/UserPrompts.h"
#include "platform/SafeTarget.h"
#include "reports/XmlSafeText.h"
#include "reports/ui/ReportPrinting.h"

namespace orvalis {
namespace {

constexpr QSize kFallbackSize(640, 480);

// A view that was never shown has no useful size yet.
void EnsureSize(QWidget& chart) {
  // One side below 100 replaces both: a 90 by 500 widget is resized to 640 by 480. PrintChart
  // divides by the size, so this also keeps its divisors from being zero.
  if (chart.width() < 100 || chart.height() < 100) chart.resize(kFallbackSize);
}

}  // namespace

QImage ChartImage(QWidget& chart) {
  EnsureSize(chart);
  QImage image(chart.size(), QImage::Format_RGB32);
  // A new QImage holds uninitialised pixels, so areas the widget does not paint would show noise
  // without this.
  image.fill(Qt::white);
  QPainter painter(&image);
  chart.render(&painter);
  return image;
}

QByteArray ChartSvg(QWidget& chart, const QString& title) {
  EnsureSize(chart);
  QByteArray svg;
  QBuffer buffer(&svg);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(chart.size());
  generator.setViewBox(QRect(QPoint(0, 0), chart.size()));
  generator.setTitle(title);
  {
    // The inner scope ends the painter before svg is returned, since the generator completes the
    // document only when painting ends.
    QPainter painter(&generator);
    chart.render(&painter);
  }
  return svg;
}

namespace {

// Through the safe-target routine, as every file the user names.
bool SaveChartBytes(const QByteArray& bytes, const QString& file) {
  // Only a target error is turned into false; other exceptions pass through to the caller.
  try {
    TSafeTargetFile target(QFile::encodeName(file).toStdString());
    target.Write(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    target.Commit();
    return true;
  } catch (const ESafeTargetError&) {
    NoteHandledException("Chart export");
    return false;
  }
}

}  // namespace

bool SaveChartBitmap(QWidget& chart, const QString& file) {
  // The suffix is compared without regard to case: "a.PNG" gives PNG, while "a.bmp" and "a" give
  // BMP.
  const bool png = QFileInfo(file).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!ChartImage(chart).save(&buffer, png ? "PNG" : "BMP")) return false;
  return SaveChartBytes(bytes, file);
}

bool SaveChartSvg(QWidget& chart, const QString& file, const QString& title) {
  return SaveChartBytes(XmlSafeUtf8(ChartSvg(chart, title)), file);
}

void CopyChartToClipboard(QWidget& chart, bool withSvg, const QString& title) {
  auto* data = new QMimeData;  // the clipboard takes it over
  data->setImageData(ChartImage(chart));
  if (withSvg) data->setData(QStringLiteral("image/svg+xml"), ChartSvg(chart, title));
  QApplication::clipboard()->setMimeData(data);
}

bool PrintChart(QWidget& chart, QPrinter& printer, bool proportional) {
  EnsureSize(chart);  // the page is the printer's: set before its dialog (landscape by default)
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  QRectF target(QPointF(0, 0), QSizeF(page.size()));
  const QSizeF source = chart.size();
  if (proportional) {
    // A 600 by 400 chart on a 3000 by 4000 pixel page is fitted to 3000 by 2000, a factor of 5
    // both ways. Without proportional the factors are 5 and 10 and the chart is stretched.
    const QSizeF fitted = source.scaled(target.size(), Qt::KeepAspectRatio);
    target = QRectF(QPointF(0, 0), fitted);
  }
  painter.scale(target.width() / source.width(), target.height() / source.height());
  chart.render(&painter);
  return painter.end();
}

QString AskChartSaveFile(QWidget* parent, const QString& folder, const QString& title, const QString& filter,
                         const QString& suffix) {
  QFileDialog dialog(parent, title, folder, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix);
  // Cancelling gives an empty string, the value ExportChartFile takes as no choice.
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

bool AskChartPrinter(QWidget* parent, QPrinter& printer) {
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

QComboBox* ChartValueBox(QWidget* parent, const QString& objectName, const QString& toolTip,
                         std::span<const std::string_view> names) {
  auto* box = new QComboBox(parent);
  box->setObjectName(objectName);
  box->setToolTip(toolTip);
  // Items keep the order of names, so the box's index is also the index into names.
  for (std::string_view name : names) box->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  return box;
}

void ExportChartFile(QWidget& chart, bool vector, const TChartFileDialog& dialog, const QString& svgTitle,
                     const TChooseChartFile& choose, TUserPrompts& prompts) {
  const QString file = choose(dialog.Title, dialog.Filter, dialog.Suffix);
  if (file.isEmpty()) return;
  const bool saved = vector ? SaveChartSvg(chart, file, svgTitle) : SaveChartBitmap(chart, file);
  if (!saved) prompts.ShowMessage(TMessageKind::Warning, "Cannot write the file " + file.toStdString());
}

void PrintChartConfirmed(QWidget& chart, bool proportional, const TConfirmChartPrinter& confirm) {
  QPrinter printer(QPrinter::HighResolution);
  PrepareChartPrinter(printer);
  // An empty confirm prints nothing, the same as a refusal.
  if (confirm && confirm(printer)) PrintChart(chart, printer, proportional);
}

}  // namespace orvalis
