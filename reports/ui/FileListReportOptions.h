// The file-list report's options: the sub-directories' files, owners and compressed sizes, with
// the estimate of files and pages for the focused directory. The files are walked when the
// report runs, under a progress window whose Cancel (or Esc) stops the walk.
#pragma once

#include "reports/ui/BaseReportOptions.h"
#include "reports/ui/TreeSelectionOptions.h"

class QLabel;

namespace orvalis {

class TForm_RO_FileListReport final : public TForm_BaseReportOptions {
  Q_OBJECT

 public:
  TForm_RO_FileListReport(TReportContext context, TTreeSelection selection, TInputObject& input, TUserPrompts& prompts,
                          QWidget* parent);

  QCheckBox* CheckBox_IncSubDirFiles = nullptr;
  QCheckBox* CheckBox_IncFileOwner = nullptr;
  QCheckBox* CheckBox_IncCompSize = nullptr;
  QLabel* Label_TotalFiles = nullptr;
  QLabel* Label_TotalPages = nullptr;

 protected:
  std::optional<TReportDocument> PrepareReport() override;

 private:
  const TSizingNode* Directory() const;
  void UpdateEstimate();

  TTreeSelection Selection;
  TInputObject& Input;
};

}  // namespace orvalis
