// The drive report's options dialog: no options of its own; the drives view's list as it was
// when the dialog opened.
#pragma once

#include <vector>

#include "reports/ui/BaseReportOptions.h"

namespace orvalis {

class TForm_RO_DriveReport final : public TForm_BaseReportOptions {
  Q_OBJECT

 public:
  TForm_RO_DriveReport(TReportContext context, std::vector<TDriveEntry> drives, TUserPrompts& prompts, QWidget* parent);

 protected:
  std::optional<TReportDocument> PrepareReport() override;

 private:
  std::vector<TDriveEntry> Drives;
};

}  // namespace orvalis
