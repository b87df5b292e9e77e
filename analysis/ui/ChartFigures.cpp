#include "analysis/ui/ChartFigures.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QLegend>
#include <QScrollArea>
#include <algorithm>
#include <cmath>

#include "engine/DisplayUnits.h"
#include "sizing/ui/TreeCells.h"

namespace orvalis {
namespace {

constexpr int kAxisSteps = 4;
constexpr int kMinimumChartHeight = 200;

// 1, 2 or 5 times a power of ten, at least raw.
double RoundStep(double raw) {
  if (!(raw > 0) || !std::isfinite(raw)) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double factor : {1.0, 2.0, 5.0, 10.0})
    if (factor * power >= raw) return factor * power;
  return 10 * power;
}

}  // namespace

QCategoryAxis* NewValueAxis(double top, bool sizes, TSizeUnit unit) {
  auto* axis = new QCategoryAxis;
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  const double step = RoundStep((top > 0 ? top : 1) / kAxisSteps);
  const int decimals = step >= 1 ? 0 : std::min(6, static_cast<int>(std::ceil(-std::log10(step))));
  const int steps = static_cast<int>(std::ceil((top > 0 ? top : 1) / step - 1e-9));
  for (int i = 0; i <= steps; ++i) axis->append(FormatLocaleNumber(i * step, 0, decimals), i * step);
  axis->setRange(0, steps * step);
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
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setWidget(view);
  view->setMinimumHeight(kMinimumChartHeight);
  return area;
}

void FitLegend(QChartView& view, int entries) {
  const QChart* chart = view.chart();
  const bool shown = chart && chart->legend()->isVisible() && chart->legend()->alignment() != Qt::AlignBottom &&
                     chart->legend()->alignment() != Qt::AlignTop;
  const int line = QFontMetrics(chart ? chart->legend()->font() : view.font()).height() + 8;
  const int needed = shown ? entries * line + 120 : 0;  // the title and the margins above and below
  view.setMinimumHeight(std::max(kMinimumChartHeight, needed));
}

}  // namespace orvalis
