// Puts a report together from the current Sizing: its template (the user's copy in the reports
// folder wins over the shipped one, which wins over the built-in layout), its header and
// footer values and its records.
#pragma once

#include <QString>
#include <string>

#include "engine/OutputObject.h"
#include "reports/ReportDocument.h"
#include "reports/ReportKinds.h"
#include "reports/TreeReportRows.h"
#include "shell/ProductIdentity.h"
#include "sizing/SizingTree.h"

namespace orvalis {

struct TReportContext {
  const TOutputObject& Output;
  const TSizingTree& Tree;
  TProductIdentity Product;
  std::string ReportsFolder;  // the user's templates (configured reports directory)
  std::string ShareFolder;    // the installed share folder; its Reports holds the shipped ones
};

// The template file a report uses now, or empty when the built-in layout applies.
QString ReportTemplateFile(TReportKind kind, const TReportContext& context);
// Throws EReportTemplateError when a template file exists but cannot be read.
TReportTemplate LoadTemplateFor(TReportKind kind, const TReportContext& context);

// A report of the kind with its layout, title, document properties and footer; no records yet.
TReportDocument NewReportDocument(TReportKind kind, const TReportContext& context);
TReportDocument BuildAnalysisReport(TReportKind kind, const TReportContext& context);
TReportDocument BuildTreeReport(const TReportContext& context, const TTreeReportOptions& options);

}  // namespace orvalis
