/*
 * Works out the page grid once, in the constructor, from band heights and record count; the
 * renderer then asks for each page's record range.
 */
#include "reports/ReportLayout.h"

#include <algorithm>
#include <cmath>

namespace orvalis {

TReportLayout::TReportLayout(const TReportDocument& document) : Records(document.RecordCount()) {
  const TReportTemplate& layout = document.Layout;
  const double header = document.ExcludeHeader ? 0 : layout.Header.Height;
  const double footer = document.ExcludeFooter ? 0 : layout.Footer.Height;
  DetailStart = header;
  FooterStart = layout.PageHeight() - footer;
  const double room = FooterStart - DetailStart;
  PerPage = std::max(1, static_cast<int>(std::floor(room / std::max(layout.Detail.Height, 0.1))));
  // Rounds up: 100 records at 43 per page give 142 / 43 = 3 pages. No records still give one page.
  Pages = std::max(1, (Records + PerPage - 1) / PerPage);
}

// The last page may be short, hence the cap.
int TReportLayout::EndRecord(int page) const { return std::min(Records, FirstRecord(page) + PerPage); }

}  // namespace orvalis
