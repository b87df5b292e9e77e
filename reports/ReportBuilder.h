// Puts a report together from the current Sizing: its template (the user's copy in the reports
// folder wins over the shipped one, which wins over the built-in layout), its header and
// footer values and its records.
#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/DriveList.h"
#include "engine/OutputObject.h"
#include "reports/FileListRows.h"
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

TReportDocument BuildAnalysisReport(TReportKind kind, const TReportContext& context);
TReportDocument BuildTreeReport(const TReportContext& context, const TTreeReportOptions& options);

// The file list of a directory node, walked now; nothing when the walk was aborted. The header
// tells the Sizing's date apart from the date the files were listed.
std::optional<TReportDocument> BuildFileListReport(const TReportContext& context, const TSizingNode& directory,
                                                   TInputObject& input, const TFileListOptions& options,
                                                   const TFileListWalkHooks& hooks = {});
// The drives as the drives view lists them, sizes in the input's display unit.
TReportDocument BuildDriveReport(const TReportContext& context, std::vector<TDriveEntry> drives);

// A document of the kind with its template, title, file properties and footer, for builders.
TReportDocument NewReportDocument(TReportKind kind, const TReportContext& context);

// The two reports of the chart over several Sizings: the chart window's grid as the records,
// its chart as a picture in the header.
struct TMultiChartReportHeader {
  QString Directory;
  QString Category;    // the analysis report's only
  QString ChartValue;  // the "Chart Value:" choice, e.g. "Size"
  QVariant Picture;    // the chart as SVG bytes (or a QImage)
};
// kind is TReportKind::MultiChartTree or TReportKind::MultiChartAnalysis.
TReportDocument BuildMultiChartReport(TReportKind kind, const TReportContext& context,
                                      const TMultiChartReportHeader& header,
                                      std::shared_ptr<const TReportRowSource> rows);

}  // namespace orvalis
