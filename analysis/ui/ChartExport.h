// Pictures of a chart: bitmap files (BMP or PNG by the file's extension), SVG files in place of
// Windows metafiles, the clipboard, and the printer.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>
#include <span>
#include <string_view>

class QComboBox;
class QPrinter;
class QWidget;

namespace orvalis {

class TUserPrompts;

// The widget drawn at its current size (at least a readable size when it was never laid out).
QImage ChartImage(QWidget& chart);
QByteArray ChartSvg(QWidget& chart, const QString& title);

// False when the file cannot be written. The format follows the extension: ".png" gives PNG,
// anything else a Windows bitmap.
bool SaveChartBitmap(QWidget& chart, const QString& file);
bool SaveChartSvg(QWidget& chart, const QString& file, const QString& title);
// The bitmap on the clipboard; the vector copy adds the SVG under "image/svg+xml".
void CopyChartToClipboard(QWidget& chart, bool withSvg, const QString& title);

// The dialogs the chart commands ask through: a file to save to in folder (empty when the user
// cancels), and the printer's own dialog.
QString AskChartSaveFile(QWidget* parent, const QString& folder, const QString& title, const QString& filter,
                         const QString& suffix);
bool AskChartPrinter(QWidget* parent, QPrinter& printer);

// What a chart's commands ask through (the views' members that tests replace).
using TChooseChartFile = std::function<QString(const QString& title, const QString& filter, const QString& suffix)>;
using TConfirmChartPrinter = std::function<bool(QPrinter& printer)>;

// The save dialog of one kind of chart file: its caption, filter and default suffix.
struct TChartFileDialog {
  QString Title;
  QString Filter;
  QString Suffix;
};

// Asks for a file through choose and writes the chart there: SVG (titled svgTitle) when vector,
// a bitmap otherwise. Nothing when the user cancels; a file that cannot be written is said.
void ExportChartFile(QWidget& chart, bool vector, const TChartFileDialog& dialog, const QString& svgTitle,
                     const TChooseChartFile& choose, TUserPrompts& prompts);
// The chart's page set up, the printer confirmed through confirm, then the chart printed.
void PrintChartConfirmed(QWidget& chart, bool proportional, const TConfirmChartPrinter& confirm);

// The tool-bar box of a chart's values (Directory Size, Number of Files, ...), by index.
QComboBox* ChartValueBox(QWidget* parent, const QString& objectName, const QString& toolTip,
                         std::span<const std::string_view> names);

// On the printer's page (PrepareChartPrinter sets it); proportional keeps the chart's shape, otherwise it
// fills the printable page.
bool PrintChart(QWidget& chart, QPrinter& printer, bool proportional);

}  // namespace orvalis
