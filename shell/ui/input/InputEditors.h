// The five input editors of the input area, created together and kept for the main window's
// life: the input specs go into all of them and is collected back from all of them.
#pragma once

#include <QObject>
#include <vector>

#include "shell/ui/input/InputEditorServices.h"

class QWidget;

namespace orvalis {

class TInputEditorForm;
class TForm_Input_AnalysisOptions;
class TForm_Input_Basic;
class TForm_Input_GraphOptions;
class TForm_Input_Selection;
class TForm_Input_TreeOptions;

class TInputEditors final : public QObject {
  Q_OBJECT

 public:
  // The editors are children of host; dialogs defaults to the system's.
  TInputEditors(TInputObject& input, TKzAppConfig& config, TUserPrompts& prompts, QWidget* host);

  void ShowInputSpec();
  void CollectInputSpec();
  void SetSizingInProgress(bool running);

  // The editor of an input navigator node ("Basic", "Selection", ...); nullptr for others.
  TInputEditorForm* FormForNode(const QString& node) const;
  static QStringList NodeNames();

  TForm_Input_Basic* Basic() const { return FormBasic; }
  TForm_Input_Selection* Selection() const { return FormSelection; }
  TForm_Input_TreeOptions* TreeOptions() const { return FormTreeOptions; }
  TForm_Input_GraphOptions* GraphOptions() const { return FormGraphOptions; }
  TForm_Input_AnalysisOptions* AnalysisOptions() const { return FormAnalysisOptions; }
  const std::vector<TInputEditorForm*>& Forms() const { return All; }

  // Tests answer the folder, colour and modal dialogs here.
  TInputDialogs& Dialogs() { return SystemDialogs; }

 signals:
  void TreeRepaintWanted();
  void TreeGridSwitched(bool on);
  void OwnerColumnWanted();
  void SizeUnitChanged();

 private:
  TInputDialogs SystemDialogs;
  TForm_Input_Basic* FormBasic;
  TForm_Input_Selection* FormSelection;
  TForm_Input_TreeOptions* FormTreeOptions;
  TForm_Input_GraphOptions* FormGraphOptions;
  TForm_Input_AnalysisOptions* FormAnalysisOptions;
  std::vector<TInputEditorForm*> All;
};

}  // namespace orvalis
