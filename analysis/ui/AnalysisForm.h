// The base of every analysis view: one member of the family, the statistics it reads, its
// registration in the main window's list of analyses, and the refresh hand-over.
#pragma once

#include <functional>
#include <string>

#include "analysis/AnalysisMembers.h"
#include "shell/ui/dock/BaseDockingForm.h"

namespace orvalis {

class TInputObject;
class TKzActiveAnalysisFormList;
class TOutputObject;
class TUserPrompts;

struct TAnalysisServices {
  TInputObject& Input;
  TOutputObject& Output;
  TUserPrompts& Prompts;
  TKzActiveAnalysisFormList& ActiveList;
  std::function<bool()> SizingInProgress;
  std::string ProgramDirectory;  // where the export dialogs start
};

// The tooltip of the report commands until the reports are there.
QString ReportsNotAvailableHint();

class TForm_BaseOutputAnalysis : public TForm_BaseOutputTempDock {
  Q_OBJECT

 public:
  TForm_BaseOutputAnalysis(const TAnalysisMember& member, const TAnalysisServices& services, QWidget* parent = nullptr);
  ~TForm_BaseOutputAnalysis() override;

  const TAnalysisMember& Member() const { return Def; }
  // The family's class name ("TForm_OutputAnalysis_SizeList"): the key of the list of analyses.
  QString AnalysisClassName() const;

  // Rebuilds the view from the current statistics; nothing while a Sizing runs.
  void RefreshAnalysis();
  // A run starts or the Sizing goes: nothing of it stays on show until the next refresh.
  virtual void DropSizing() = 0;

 protected:
  virtual void Rebuild() = 0;
  void showEvent(QShowEvent* event) override;

  const TAnalysisMember& Def;
  TAnalysisServices S;
};

// The view of a member, of the base its kind asks for.
TForm_BaseOutputAnalysis* CreateAnalysisForm(const TAnalysisMember& member, const TAnalysisServices& services,
                                             QWidget* parent);

}  // namespace orvalis
