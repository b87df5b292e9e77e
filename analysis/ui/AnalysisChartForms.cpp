#include "analysis/ui/AnalysisChartForms.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHorizontalStackedBarSeries>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "analysis/PieGrouping.h"
#include "analysis/ui/ChartFigures.h"
#include "engine/DisplayUnits.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "sizing/ui/TreeCells.h"

namespace orvalis {
namespace {

// Entry positions with the `first` largest values sorted to the front (equal values in list
// order); the rest follow unsorted, since they can only go into the Other slice.
std::vector<size_t> LargestFirst(const TKeyedStats& stats, bool byFiles, size_t first) {
  std::vector<size_t> order(stats.Count());
  std::iota(order.begin(), order.end(), size_t{0});
  const auto value = [&](size_t i) {
    const double v = byFiles ? stats[i].Info.TotFile : stats[i].Info.TotSize;
    return std::isnan(v) ? -std::numeric_limits<double>::infinity() : v;  // a damaged file's totals
  };
  const auto middle = order.begin() + static_cast<std::ptrdiff_t>(std::min(first, order.size()));
  std::partial_sort(order.begin(), middle, order.end(), [&](size_t a, size_t b) {
    const double x = value(a), y = value(b);
    return x > y || (x == y && a < b);
  });
  return order;
}

}  // namespace

void TForm_BaseOutputAnalysisGraphBar::Rebuild() {
  StartChart();
  Drawn = BarPoints(S.Output, Def.Stat, Def.Value);
  if (Drawn.empty()) return;  // an emptied statistic leaves an empty chart
  double total = 0;
  for (const TChartPoint& p : Drawn) total += p.Value;
  // One set per bar, each with a value only in its own category: the bars get their own
  // colours and stay in one row per category.
  // Sizes in the display unit, as its axis is labelled.
  const bool sizes = Def.Value == TChartValue::Size;
  const TSizeUnit unit = S.Input.ShowSizeIn;
  const auto Shown = [&](double value) { return sizes ? InSizeUnit(value, unit) : value; };
  double top = 0;
  for (const TChartPoint& p : Drawn) top = std::max(top, Shown(p.Value));
  auto* series = new QHorizontalStackedBarSeries;
  series->setBarWidth(0.5);
  QStringList categories;
  for (size_t i = 0; i < Drawn.size(); ++i) {
    auto* set = new QBarSet(QString::fromStdString(Drawn[i].Label) + QStringLiteral("  ") +
                            LocalePercent(Drawn[i].Value, total));
    set->setColor(RgbColor(Drawn[i].Color));
    for (size_t k = 0; k < Drawn.size(); ++k) set->append(k == i ? Shown(Drawn[i].Value) : 0.0);
    series->append(set);
    categories << QString::fromStdString(Drawn[i].Label);
  }
  QChart& chart = Chart();
  chart.addSeries(series);
  auto* names = new QBarCategoryAxis;
  names->append(categories);
  QCategoryAxis* values = NewValueAxis(top, sizes, unit, 2);
  // Long figures side by side would be cut short: they lean instead.
  if (FormatLocaleNumber(top, 0).size() > 7) values->setLabelsAngle(-40);
  chart.addAxis(names, Qt::AlignLeft);
  chart.addAxis(values, Qt::AlignBottom);
  series->attachAxis(names);
  series->attachAxis(values);
  // Beside the bars the legend has room for its names; below them it squeezes the category axis.
  chart.legend()->setAlignment(Qt::AlignRight);
  FitLegend(ChartView(), static_cast<int>(Drawn.size()));
}

void TForm_BaseOutputAnalysisGraphPie::Rebuild() {
  StartChart();
  Exploded = -1;
  const TKeyedStats* stats = KeyedStatistic(S.Output, Def.Stat);
  if (!stats || stats->Count() == 0) return;
  const bool byFiles = Def.Value == TChartValue::Files;
  const TInputObject& in = S.Input;
  const TPieRules rules{in.AnalysisPieGraphMaxElem, in.AnalysisPieGraphOtherSliceType,
                        static_cast<double>(in.AnalysisPieGraphOtherSliceValue), in.AnalysisPieGraphOtherSliceText};
  // The pie orders its own slices, largest first; only the slices that can be drawn are sorted,
  // and the statistic's order (which its list shows) is left alone.
  const std::vector<size_t> order = LargestFirst(*stats, byFiles, static_cast<size_t>(std::max(rules.MaxSlices, 1)));
  std::vector<double> values(order.size());
  for (size_t i = 0; i < order.size(); ++i)
    values[i] = byFiles ? (*stats)[order[i]].Info.TotFile : (*stats)[order[i]].Info.TotSize;
  const TPieGrouping grouping = GroupPieSlices(values, rules);
  const auto& colors = SeriesColors();
  for (size_t k = 0; k < grouping.Kept.size(); ++k)
    Drawn.push_back({ShownKey((*stats)[order[grouping.Kept[k]]].Key, Def.Stat), values[grouping.Kept[k]],
                     colors[k % colors.size()]});
  if (grouping.HasOther())
    Drawn.push_back({grouping.OtherText, grouping.OtherValue, colors[grouping.Kept.size() % colors.size()]});

  double total = 0;
  for (const TChartPoint& p : Drawn) total += p.Value;
  auto* series = new QPieSeries;
  for (const TChartPoint& p : Drawn) {
    QPieSlice* slice =
        series->append(QString::fromStdString(p.Label) + QStringLiteral("  ") + LocalePercent(p.Value, total), p.Value);
    slice->setColor(RgbColor(p.Color));
    slice->setLabelVisible(total > 0 && p.Value / total >= kLabelledSliceShare);
  }
  if (in.AnalysisGraphExplodeLargestPie && !Drawn.empty()) {
    Exploded = static_cast<int>(LargestSlice(values, grouping));
    series->slices().at(Exploded)->setExploded(true);
    series->slices().at(Exploded)->setExplodeDistanceFactor(0.2);
  }
  series->setPieSize(0.6);
  // Beside the pie there is room for the names; a row below would squeeze them away.
  Chart().legend()->setAlignment(Qt::AlignRight);
  Chart().addSeries(series);
  FitLegend(ChartView(), static_cast<int>(Drawn.size()));
}

TForm_BaseOutputAnalysisGraphBarTime::TForm_BaseOutputAnalysisGraphBarTime(const TAnalysisMember& member,
                                                                           const TAnalysisServices& services,
                                                                           QWidget* parent)
    : TForm_BaseOutputAnalysisGraph(member, services, parent) {
  auto* box = new QGroupBox(QStringLiteral("Select Date Types:"), &TopPanel());
  auto* row = new QHBoxLayout(box);
  const auto check = [&](const QString& text, const QString& name, const char* color) {
    auto* c = new QCheckBox(text, box);
    c->setObjectName(name);
    c->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(color)));
    c->setChecked(true);
    row->addWidget(c);
    connect(c, &QCheckBox::toggled, this, [this] {
      Shown.clear();
      if (CheckBox_UseCreateDate->isChecked()) Shown.insert(TDateType::Create);
      if (CheckBox_UseModifyDate->isChecked()) Shown.insert(TDateType::Modify);
      if (CheckBox_UseAccessDate->isChecked()) Shown.insert(TDateType::Access);
      RefreshAnalysis();
    });
    return c;
  };
  CheckBox_UseCreateDate = check(QStringLiteral("Create"), QStringLiteral("CheckBox_UseCreateDate"), "blue");
  CheckBox_UseModifyDate = check(QStringLiteral("Modify"), QStringLiteral("CheckBox_UseModifyDate"), "green");
  CheckBox_UseAccessDate = check(QStringLiteral("Access"), QStringLiteral("CheckBox_UseAccessDate"), "red");
  row->addStretch(1);
  TopPanelLayout->addWidget(box);
  TopPanel().show();
}

void TForm_BaseOutputAnalysisGraphBarTime::Rebuild() {
  StartChart();
  // Without a Sizing's categories there is nothing to count files by.
  if (Def.Value == TChartValue::Files && S.Output.FileCustSizeStats.Count() == 0) return;
  QChart& chart = Chart();
  auto* hours = new QBarCategoryAxis;
  for (size_t h = 0; h < TBaseTimeStats::kCount; ++h)
    hours->append(QString::fromStdString(S.Output.CreateTimeStats[h].Name));
  chart.addAxis(hours, Qt::AlignBottom);
  const bool sizes = Def.Value == TChartValue::Size;
  const TSizeUnit unit = S.Input.ShowSizeIn;
  std::vector<std::pair<QLineSeries*, std::vector<TChartPoint>>> lines;
  static constexpr const char* kNames[] = {"Series_CrtTime", "Series_WrtTime", "Series_AccTime"};
  double top = 0;
  for (TDateType type : kDateTypes) {
    if (!Shown.count(type)) continue;
    auto* line = new QLineSeries;
    line->setObjectName(QLatin1String(kNames[static_cast<size_t>(type)]));
    const std::vector<TChartPoint> points = HourPoints(S.Output, type, Def.Value);
    for (size_t h = 0; h < points.size(); ++h) {
      const double shown = sizes ? InSizeUnit(points[h].Value, unit) : points[h].Value;
      line->append(static_cast<double>(h), shown);
      top = std::max(top, shown);
    }
    line->setColor(RgbColor(points.front().Color));
    chart.addSeries(line);
    line->attachAxis(hours);
    lines.emplace_back(line, points);
    Drawn.insert(Drawn.end(), points.begin(), points.end());
  }
  // The axis knows its range once every line is in.
  QCategoryAxis* values = NewValueAxis(top, sizes, unit);
  chart.addAxis(values, Qt::AlignLeft);
  for (auto& [line, points] : lines) line->attachAxis(values);
  chart.legend()->setVisible(false);  // the three lines are named by the boxes above
}

}  // namespace orvalis
