// The options dialog of an analysis report: no options of its own, the rows of its analysis.
// The twelve report forms differ only in their report, so one class serves them all under
// their own names.
#pragma once

#include <functional>
#include <memory>

#include "reports/ui/BaseReportOptions.h"

namespace orvalis {

class TForm_RO_AnalysisReport final : public TForm_BaseReportOptions {
  Q_OBJECT

 public:
  TForm_RO_AnalysisReport(TReportKind kind, TReportContext context, TUserPrompts& prompts, QWidget* parent);

  // Where the rows come from; the Sizing's statistics unless a list view hands in its own.
  std::function<std::shared_ptr<const TReportRowSource>()> Rows;

 protected:
  std::optional<TReportDocument> PrepareReport() override;
};

}  // namespace orvalis
