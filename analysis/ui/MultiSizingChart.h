// The chart over several stored Sizings, started from "Select Sizings for Charting" with the
// chosen list: the select window over the current entry's Sizing, then the chart window.
#pragma once

#include <vector>

#include "analysis/MultiChartFigures.h"
#include "database/ui/DatabaseDialogServices.h"
#include "database/ui/SelectDBForCharting.h"
#include "reports/ReportBuilder.h"

class QWidget;

namespace orvalis {

// The Sizings in the chosen order, as the chart gathers them.
std::vector<TChartSizing> ChartSizingsOf(const std::vector<TChartChoice>& choices);

// Shows the select window modally over the Sizing of choices[current]; the databases are opened
// through a data module of the chart's own, so the caller's open database stays as it was.
void ShowMultiSizingChart(const TDatabaseDialogServices& databases, const TReportContext& reports,
                          const std::vector<TChartChoice>& choices, int current, QWidget* parent);

}  // namespace orvalis
