#include "reports/ui/AnalysisReportOptions.h"

namespace orvalis {

TForm_RO_AnalysisReport::TForm_RO_AnalysisReport(TReportKind kind, TReportContext context, TUserPrompts& prompts,
                                                 QWidget* parent)
    : TForm_BaseReportOptions(kind, std::move(context), prompts, parent) {
  Panel_Body->setMinimumHeight(10);
}

std::optional<TReportDocument> TForm_RO_AnalysisReport::PrepareReport() {
  try {
    TReportDocument document = BuildAnalysisReport(Kind, Context);
    if (Rows) document.Details = Rows();
    return document;
  } catch (const std::exception& error) {
    Problem(QString::fromUtf8(error.what()));
    return std::nullopt;
  }
}

}  // namespace orvalis
