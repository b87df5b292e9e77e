// The tree report's options: the depth below the focused directory, full names, and whether
// only the branches the user has opened are printed.
#pragma once

#include <functional>

#include "reports/ui/BaseReportOptions.h"

class QSpinBox;

namespace orvalis {

struct TTreeSelection {
  std::function<const TSizingNode*()> FocusedNode;
  std::function<bool(const TSizingNode&)> IsExpanded;
};

class TForm_RO_TreeReport final : public TForm_BaseReportOptions {
  Q_OBJECT

 public:
  TForm_RO_TreeReport(TReportContext context, TTreeSelection selection, TUserPrompts& prompts, QWidget* parent);

  QSpinBox* SpinEdit_Level = nullptr;
  QCheckBox* CheckBox_ShowFullDirNames = nullptr;
  QCheckBox* CheckBox_ShowVisibleBranches = nullptr;

 protected:
  std::optional<TReportDocument> PrepareReport() override;

 private:
  TTreeSelection Selection;
};

}  // namespace orvalis
