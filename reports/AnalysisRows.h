// The rows of the analysis reports, read from a Sizing's statistics in the order the analysis
// lists show them before the user sorts: the statistic's own order, the attribute rows in
// their fixed order, the 25 hour rows. A list view's model can take their place later through
// the same TReportRowSource interface.
#pragma once

#include <memory>

#include "engine/OutputObject.h"
#include "reports/ReportKinds.h"
#include "reports/ReportRowSource.h"

namespace orvalis {

// Fields: Catagory, Size, Files (the time report: Catagory, CreateFiles, CreateSize, WriteFiles,
// WriteSize, AccessFiles, AccessSize; the top reports: FileName, Size, Date, Path).
std::unique_ptr<TReportRowSource> MakeAnalysisRows(TReportKind kind, const TOutputObject& output);

// A date-time value of the model as a report value; invalid for "no date".
QVariant DateValue(TDateTime value);

}  // namespace orvalis
