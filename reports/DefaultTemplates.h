// The layouts the program ships for its reports: written into share/Reports by
// orvalis_write_templates, and used as they are when no template file is found.
#pragma once

#include "reports/ReportKinds.h"
#include "reports/ReportTemplate.h"

namespace orvalis {

TReportTemplate DefaultTemplate(TReportKind kind);

}  // namespace orvalis
