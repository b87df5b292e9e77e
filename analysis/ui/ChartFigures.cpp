/*
 * Makes the value axes, percentages and legend room that charts share. NewValueAxis turns a
 * largest value into evenly spaced round labels, while FitLegend sets minimum sizes on the chart
 * view; inside the area made by ScrollingChart those minimums turn into scroll bars once the space
 * is too small.
 */
#include "analysis/ui/ChartFigures.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QLegend>
#include <QLegendMarker>
#include <QScrollArea>
#include <algorithm>
#include <cmath>

#include "engine/DisplayUnits.h"
#include "sizing/ui/TreeCells.h"

namespace orvalis {
namespace {

constexpr int kMinimumChartHeight = 200;
constexpr int kMinimumPlotWidth = 280;  // the pie or the bars beside the legend

// 1, 2 or 5 times a power of ten, at least raw.
double RoundStep(double raw) {
  // For 30 the power is 10; 10 and 20 are too small, so the step is 50. The negated test also
  // catches NaN, which gives 1 like zero or infinity.
  if (!(raw > 0) || !std::isfinite(raw)) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double factor : {1.0, 2.0, 5.0, 10.0})
    if (factor * power >= raw) return factor * power;
  return 10 * power;
}

}  // namespace

QCategoryAxis* NewValueAxis(double top, bool sizes, TSizeUnit unit, int steps) {
  auto* axis = new QCategoryAxis;
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  const double step = RoundStep((top > 0 ? top : 1) / std::max(1, steps));
  // QCategoryAxis ignores a repeated label, so a fractional step needs enough decimals to keep its
  // labels apart: 0.5 gets one, 0.05 gets two.
  const int decimals = step >= 1 ? 0 : std::min(6, static_cast<int>(std::ceil(-std::log10(step))));
  // A top of 120 with 4 steps gives a step of 50 and the labels 0, 50, 100 and 150. The small
  // subtraction keeps rounding noise from adding a step when top is an exact multiple.
  const int count = static_cast<int>(std::ceil((top > 0 ? top : 1) / step - 1e-9));
  for (int i = 0; i <= count; ++i) axis->append(FormatLocaleNumber(i * step, 0, decimals), i * step);
  axis->setRange(0, count * step);
  const std::string_view name = SizeUnitName(unit);
  axis->setTitleText(sizes ? QStringLiteral("Size (%1)").arg(QString::fromUtf8(name.data(), name.size()))
                           : QStringLiteral("Files"));
  return axis;
}

QString LocalePercent(double value, double total) {
  return FormatLocaleNumber(total > 0 ? value * 100.0 / total : 0.0, 0, 1) + QLatin1Char('%');
}

QScrollArea* ScrollingChart(QChartView* view, QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setWidget(view);
  view->setMinimumHeight(kMinimumChartHeight);
  return area;
}

void FitLegend(QChartView& view, int entries) {
  QChart* chart = view.chart();
  const bool shown = chart && chart->legend()->isVisible() && chart->legend()->alignment() != Qt::AlignBottom &&
                     chart->legend()->alignment() != Qt::AlignTop;
  const QFontMetrics metrics(chart ? chart->legend()->font() : view.font());
  const int line = metrics.height() + 8;
  // Twenty entries on 22-pixel lines need 560 pixels. A legend that is hidden, or lies above or
  // below the plot, asks for none and the minimum of 200 stays.
  const int needed = shown ? entries * line + 120 : 0;  // the title and the margins above and below
  view.setMinimumHeight(std::max(kMinimumChartHeight, needed));
  // As wide as the longest name beside the plot needs: a narrow dock scrolls instead of cutting it.
  int widest = 0;
  if (shown)
    for (const QLegendMarker* marker : chart->legend()->markers())
      widest = std::max(widest, metrics.horizontalAdvance(marker->label()));
  view.setMinimumWidth(shown ? kMinimumPlotWidth + widest + 60 : 0);
  if (shown) chart->legend()->setMinimumWidth(widest + 40);  // the marker and its margins
}

}  // namespace orvalis
