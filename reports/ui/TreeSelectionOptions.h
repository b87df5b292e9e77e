// The options every report over a branch of the Sizing tree begins with: the depth below the
// focused directory, full names, and whether only the branches the user has opened are printed.
// The tree report and the permission reports build on it.
#pragma once

#include <functional>

#include "reports/TreeReportRows.h"
#include "reports/ui/BaseReportOptions.h"

class QFormLayout;
class QSpinBox;

namespace orvalis {

struct TTreeSelection {
  std::function<const TSizingNode*()> FocusedNode;
  std::function<bool(const TSizingNode&)> IsExpanded;
};

class TForm_TreeSelectionOptions : public TForm_BaseReportOptions {
  Q_OBJECT

 public:
  QSpinBox* SpinEdit_Level = nullptr;
  QCheckBox* CheckBox_ShowFullDirNames = nullptr;
  QCheckBox* CheckBox_ShowVisibleBranches = nullptr;

 protected:
  TForm_TreeSelectionOptions(TReportKind kind, TReportContext context, TTreeSelection selection, TUserPrompts& prompts,
                             QWidget* parent);

  // The branch and its options as the controls hold them now.
  TTreeReportOptions TreeOptions() const;

  QFormLayout* Form = nullptr;  // the body's rows; a report adds its own below these
  TTreeSelection Selection;
};

}  // namespace orvalis
