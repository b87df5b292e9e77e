// One report ready to render: its layout, its three data sources, the bands the user left
// out, and what the output files say about themselves.
#pragma once

#include <QString>
#include <memory>

#include "reports/ReportRowSource.h"
#include "reports/ReportTemplate.h"

namespace orvalis {

struct TReportDocument {
  TReportTemplate Layout;
  std::shared_ptr<const TReportRowSource> Header;
  std::shared_ptr<const TReportRowSource> Details;
  std::shared_ptr<const TReportRowSource> Footer;
  bool ExcludeHeader = false;
  bool ExcludeFooter = false;

  QString Title;    // the document title of PDF, HTML and spreadsheet files
  QString Creator;  // "Orvalis"
  QString Subject;  // "Disk Space Management"
  QString Author;

  int RecordCount() const { return Details ? Details->RowCount() : 0; }
};

// Page numbers are served by the report itself under these field names in any band.
inline const QString kPageField = QStringLiteral("Page");
inline const QString kPageCountField = QStringLiteral("PageCount");
inline const QString kPageOfField = QStringLiteral("PageNofM");

}  // namespace orvalis
