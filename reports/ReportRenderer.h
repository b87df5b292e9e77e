// Draws one page of a report on any paint device: printer, PDF writer, image, SVG generator.
#pragma once

#include <QPainter>

#include "reports/ReportDocument.h"
#include "reports/ReportLayout.h"

namespace orvalis {

// The painter's device gives the resolution; (0, 0) is the paper's top-left corner, unless
// originAtMargin says the device already leaves the margins out (printers, PDF writers).
void RenderReportPage(QPainter& painter, const TReportDocument& document, const TReportLayout& layout, int page,
                      bool originAtMargin);

}  // namespace orvalis
