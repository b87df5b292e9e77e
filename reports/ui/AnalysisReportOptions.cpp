/*
 * Builds an analysis report's document from the kind and context, with rows supplied by a caller
 * taking precedence.
 */
#include "reports/ui/AnalysisReportOptions.h"

namespace orvalis {

TForm_RO_AnalysisReport::TForm_RO_AnalysisReport(TReportKind kind, TReportContext context, TUserPrompts& prompts,
                                                 QWidget* parent)
    : TForm_BaseReportOptions(kind, std::move(context), prompts, parent) {
  Panel_Body->setMinimumHeight(10);
}

std::optional<TReportDocument> TForm_RO_AnalysisReport::PrepareReport() {
  return Guarded([this] {
    TReportDocument document = BuildAnalysisReport(Kind, Context);
    // Called inside Guarded, so an exception from Rows also becomes a message.
    if (Rows) document.Details = Rows();
    return document;
  });
}

}  // namespace orvalis
