// The options dialogs of the two reports of the chart over several Sizings ("Multi Chart Tree
// Report Options", "Multi Chart Analysis Report Options"). They have no options of their own:
// one class serves both under their own names, with the chart's picture and grid handed in.
#pragma once

#include <memory>

#include "reports/ui/BaseReportOptions.h"

namespace orvalis {

class TForm_RO_MultiChartReport final : public TForm_BaseReportOptions {
  Q_OBJECT

 public:
  // kind is TReportKind::MultiChartTree or TReportKind::MultiChartAnalysis.
  TForm_RO_MultiChartReport(TReportKind kind, TReportContext context, TUserPrompts& prompts,
                            TMultiChartReportHeader header, std::shared_ptr<const TReportRowSource> rows,
                            QWidget* parent);

 protected:
  std::optional<TReportDocument> PrepareReport() override;

 private:
  TMultiChartReportHeader Header;
  std::shared_ptr<const TReportRowSource> Rows;
};

}  // namespace orvalis
