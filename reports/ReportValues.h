// A field's value as printed (in the user's locale) and the page-number fields every band may
// hold.
#pragma once

#include <QString>
#include <QVariant>

#include "reports/ReportDocument.h"

namespace orvalis {

struct TPagePosition {
  int Page = 0;  // from 0
  int PageCount = 1;
};

// Numbers follow the format ("#,0" grouped without decimals, "#,0.00" with two, "0" plain);
// without a format whole numbers print grouped and others with two decimals. Dates print in
// the locale's short date and time.
QString PrintedText(const QVariant& value, const QString& format);

// The value of a field in a band: the page fields, else the band's source at that row.
QVariant BandFieldValue(const TReportRowSource* source, int row, const QString& field, const TPagePosition& position);

}  // namespace orvalis
