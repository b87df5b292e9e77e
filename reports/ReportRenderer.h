// Draws one page of a report on any paint device: printer, PDF writer, image, SVG generator.
#pragma once

#include <QPageLayout>
#include <QPainter>
#include <memory>

#include "reports/ReportDocument.h"
#include "reports/ReportLayout.h"

namespace orvalis {

// Draws the pages of one report on one painter; the fonts are made once for all its pages.
class TReportPageRenderer {
 public:
  // See RenderReportPage for originAtMargin.
  TReportPageRenderer(QPainter& painter, const TReportDocument& document, const TReportLayout& layout,
                      bool originAtMargin);
  ~TReportPageRenderer();
  TReportPageRenderer(const TReportPageRenderer&) = delete;
  TReportPageRenderer& operator=(const TReportPageRenderer&) = delete;
  void Render(int page);

 private:
  class TDrawer;
  QPainter& Painter;
  const TReportDocument& Document;
  const TReportLayout& Layout;
  bool OriginAtMargin;
  std::unique_ptr<TDrawer> Drawer;
};

// The painter's device gives the resolution; (0, 0) is the paper's top-left corner, unless
// originAtMargin says the device already leaves the margins out (printers, PDF writers).
void RenderReportPage(QPainter& painter, const TReportDocument& document, const TReportLayout& layout, int page,
                      bool originAtMargin);

// The output paper in the template's orientation with its margins, for PDF writers and printers.
QPageLayout ReportPageLayout(const TReportTemplate& layout);
// How much a page laid out on the template's design paper shrinks to fit its output paper
// (1 when it fits as it is).
double PaperFit(const TReportTemplate& layout);

}  // namespace orvalis
