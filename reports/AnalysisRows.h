// The rows of the analysis reports where no list view is open (batch mode, tests): the list
// each analysis view would build from the Sizing's statistics, in its unsorted order.
#pragma once

#include <memory>

#include "engine/DateTime.h"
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
