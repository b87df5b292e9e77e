// Pagination: which records each page holds. Bands have fixed heights, so the page count is
// known before the first page is drawn and pages are rendered one at a time.
#pragma once

#include "reports/ReportDocument.h"

namespace orvalis {

class TReportLayout {
 public:
  explicit TReportLayout(const TReportDocument& document);

  int PageCount() const { return Pages; }
  int RecordsPerPage() const { return PerPage; }
  int FirstRecord(int page) const { return page * PerPage; }
  // One past the last record of the page.
  int EndRecord(int page) const;
  // Millimetres from the printable area's top.
  double DetailTop() const { return DetailStart; }
  double FooterTop() const { return FooterStart; }

 private:
  int Records = 0;
  int PerPage = 1;
  int Pages = 1;
  double DetailStart = 0;
  double FooterStart = 0;
};

}  // namespace orvalis
