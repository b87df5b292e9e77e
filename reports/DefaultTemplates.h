// The layouts the program ships for its reports, used when no template file is found and
// written into share/ by the build.
#pragma once

#include "reports/ReportKinds.h"
#include "reports/ReportTemplate.h"

namespace orvalis {

TReportTemplate DefaultTemplate(TReportKind kind);

}  // namespace orvalis
