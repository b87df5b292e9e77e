// The three chart kinds of the analysis family: horizontal bars, pies and the hour lines.
#pragma once

#include <set>

#include "analysis/ui/AnalysisGraphForm.h"

class QCheckBox;

namespace orvalis {

class TForm_BaseOutputAnalysisGraphBar : public TForm_BaseOutputAnalysisGraph {
  Q_OBJECT

 public:
  using TForm_BaseOutputAnalysisGraph::TForm_BaseOutputAnalysisGraph;

 protected:
  // RefreshAnalysis calls this to refill the chart from the current statistics, so it must cope
  // with being run again on a chart already drawn.
  void Rebuild() override;
};

class TForm_BaseOutputAnalysisGraphPie : public TForm_BaseOutputAnalysisGraph {
  Q_OBJECT

 public:
  using TForm_BaseOutputAnalysisGraph::TForm_BaseOutputAnalysisGraph;
  // Position of the exploded slice in Points(), or -1.
  int ExplodedSlice() const { return Exploded; }

 protected:
  void Rebuild() override;

 private:
  // Starts at -1, so a pie that has not been rebuilt yet reports no exploded slice.
  int Exploded = -1;
};

class TForm_BaseOutputAnalysisGraphBarTime : public TForm_BaseOutputAnalysisGraph {
  Q_OBJECT

 public:
  // Needs its own constructor, unlike the bar and pie forms, because this view has three check
  // boxes of its own.
  TForm_BaseOutputAnalysisGraphBarTime(const TAnalysisMember& member, const TAnalysisServices& services,
                                       QWidget* parent = nullptr);

  const std::set<TDateType>& DateTypesShown() const { return Shown; }
  QCheckBox* CheckBox_UseCreateDate = nullptr;
  QCheckBox* CheckBox_UseModifyDate = nullptr;
  QCheckBox* CheckBox_UseAccessDate = nullptr;

 protected:
  void Rebuild() override;

 private:
  // All three date types start in the set, so the first chart is not narrowed by date type.
  std::set<TDateType> Shown{TDateType::Create, TDateType::Modify, TDateType::Access};
};

}  // namespace orvalis
