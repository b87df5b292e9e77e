/*
 * Passes a chart's header and rows, fixed when the dialog is made, to the report builder on each
 * run, and turns an exception into a message and an empty result.
 */
#include "reports/ui/MultiChartReportOptions.h"

#include "engine/HandledException.h"

namespace orvalis {

TForm_RO_MultiChartReport::TForm_RO_MultiChartReport(TReportKind kind, TReportContext context, TUserPrompts& prompts,
                                                     TMultiChartReportHeader header,
                                                     std::shared_ptr<const TReportRowSource> rows, QWidget* parent)
    : TForm_BaseReportOptions(kind, std::move(context), prompts, parent),
      Header(std::move(header)),
      Rows(std::move(rows)) {
  Panel_Body->setMinimumHeight(10);
}

// Header and Rows are not moved from, so a second run from the same open dialog still has them.
std::optional<TReportDocument> TForm_RO_MultiChartReport::PrepareReport() {
  try {
    return BuildMultiChartReport(Kind, Context, Header, Rows);
  } catch (const std::exception& error) {
    NoteHandledException("Chart report", error);
    Problem(QString::fromUtf8(error.what()));
    return std::nullopt;
  }
}

}  // namespace orvalis
