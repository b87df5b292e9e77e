// The two difference reports' options dialogs: the comparison tree's branch, and the
// statistic comparison list, each on the report framework's dialog.
#pragma once

#include <functional>
#include <vector>

#include "compare/DiffStatus.h"
#include "engine/DateTime.h"
#include "engine/InputObject.h"
#include "reports/ui/BaseReportOptions.h"

class QCheckBox;
class QSpinBox;

namespace orvalis {

class TDiffNode;
class TKzAppConfig;
class TSizingDifference;

// The two Sizings' dates and the unit, for the heads.
struct TDiffReportSides {
  TDateTime From = 0, To = 0;
  TSizeUnit Unit = TSizeUnit::Bytes;
};

// The reports themselves, for the dialogs and for batch work: the branch of focused down to
// level (-1 all) below it, and the statistic list of kind.
TReportContext DiffReportContext(const TKzAppConfig& config);
TReportDocument BuildDiffTreeReport(const TReportContext& context, const TDiffReportSides& sides,
                                    const TDiffNode& focused, int level,
                                    const std::function<bool(const TDiffNode&)>& visible, bool onlyDifferences,
                                    TTreeCompareField field);
TReportDocument BuildDiffListReport(const TReportContext& context, const TDiffReportSides& sides,
                                    const std::vector<TDirAnalysisDiffInfo>& list, int kind, const QString& category,
                                    bool onlyDifferences, TListCompareField field);

// What both dialogs read: the comparison, the size unit, the settings.
struct TDiffReportServices {
  const TSizingDifference& Difference;
  const TInputObject& Input;
  const TKzAppConfig& Config;
  TUserPrompts& Prompts;
};

class TForm_RO_SizingDiffReport final : public TForm_BaseReportOptions {
  Q_OBJECT

 public:
  TForm_RO_SizingDiffReport(TDiffReportServices services, std::function<const TDiffNode*()> focused,
                            std::function<bool(const TDiffNode&)> isExpanded, QWidget* parent);

  QSpinBox* SpinEdit_Level = nullptr;
  QCheckBox* CheckBox_ShowVisibleBranches = nullptr;
  QCheckBox* CheckBox_OnlyDifferences = nullptr;

  // The report as "&Run" makes it; public for tests and batch work.
  std::optional<TReportDocument> PrepareReport() override;

 private:
  TDiffReportServices S;
  std::function<const TDiffNode*()> Focused;
  std::function<bool(const TDiffNode&)> IsExpanded;
};

class TForm_RO_SizingDiffAnalysisReport final : public TForm_BaseReportOptions {
  Q_OBJECT

 public:
  TForm_RO_SizingDiffAnalysisReport(TDiffReportServices services, std::function<int()> focusedRow, QWidget* parent);

  QCheckBox* CheckBox_OnlyDifferences = nullptr;

  std::optional<TReportDocument> PrepareReport() override;

 private:
  TDiffReportServices S;
  std::function<int()> FocusedRow;
};

}  // namespace orvalis
