// What the two windows of the chart over several Sizings work with: the chosen Sizings, a way
// to open their databases, the report context and the message boxes.
#pragma once

#include <vector>

#include "analysis/MultiChartFigures.h"
#include "reports/ReportBuilder.h"

namespace orvalis {

class TUserPrompts;

struct TMultiChartServices {
  std::vector<TChartSizing> Chosen;  // oldest first
  TOpenChartDatabase Open;
  TReportContext Reports;
  TUserPrompts& Prompts;
};

}  // namespace orvalis
