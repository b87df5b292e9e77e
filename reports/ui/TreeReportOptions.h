// The tree report's options: the branch and its depth, names and visible branches.
#pragma once

#include "reports/ui/TreeSelectionOptions.h"

namespace orvalis {

class TForm_RO_TreeReport final : public TForm_TreeSelectionOptions {
  Q_OBJECT

 public:
  TForm_RO_TreeReport(TReportContext context, TTreeSelection selection, TUserPrompts& prompts, QWidget* parent);

 protected:
  std::optional<TReportDocument> PrepareReport() override;
};

}  // namespace orvalis
