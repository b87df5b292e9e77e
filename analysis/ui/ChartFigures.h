// What the charts write beside their data: value axes in the display unit with its name and the
// user's separators and decimals, percentages in the user's decimals, and a legend that is never
// cut off (the chart grows and its scroll area scrolls).
#pragma once

#include <QString>

#include "engine/InputEnums.h"

class QCategoryAxis;
class QChartView;
class QScrollArea;
class QWidget;

namespace orvalis {

// Pie slices below this share of the whole are named by the legend only: their labels would
// pile up on each other.
inline constexpr double kLabelledSliceShare = 0.03;

// A value axis from 0 past top with a few round steps, labelled in the user's locale; title
// "Size (MB)" for sizes (the values already in the unit), "Files" for counts.
// steps: about how many; a horizontal axis takes fewer, its labels lie side by side.
QCategoryAxis* NewValueAxis(double top, bool sizes, TSizeUnit unit, int steps = 4);
// "12.5%" or "12,5%", as the locale writes it.
QString LocalePercent(double value, double total);
// The chart view inside a scroll area that scrolls when the legend needs more room than shown.
QScrollArea* ScrollingChart(QChartView* view, QWidget* parent);
// Gives the legend room for entries lines beside the chart: the view grows, the area scrolls.
void FitLegend(QChartView& view, int entries);

}  // namespace orvalis
