#include "shell/ui/input/InputEditors.h"

#include "shell/ui/input/InputAnalysisOptionsForm.h"
#include "shell/ui/input/InputBasicForm.h"
#include "shell/ui/input/InputGraphOptionsForm.h"
#include "shell/ui/input/InputSelectionForm.h"
#include "shell/ui/input/InputTreeOptionsForm.h"

namespace orvalis {

TInputEditors::TInputEditors(TInputObject& input, TKzAppConfig& config, TUserPrompts& prompts, QWidget* host)
    : QObject(host), SystemDialogs(TInputDialogs::System()) {
  const TInputEditorServices services{input, config, prompts, SystemDialogs};
  FormBasic = new TForm_Input_Basic(services, host);
  FormSelection = new TForm_Input_Selection(services, host);
  FormTreeOptions = new TForm_Input_TreeOptions(services, host);
  FormGraphOptions = new TForm_Input_GraphOptions(services, host);
  FormAnalysisOptions = new TForm_Input_AnalysisOptions(services, host);
  All = {FormBasic, FormSelection, FormTreeOptions, FormGraphOptions, FormAnalysisOptions};
  for (TInputEditorForm* form : All) {
    form->hide();
    connect(form, &TInputEditorForm::TreeRepaintWanted, this, &TInputEditors::TreeRepaintWanted);
    connect(form, &TInputEditorForm::TreeGridSwitched, this, &TInputEditors::TreeGridSwitched);
    connect(form, &TInputEditorForm::OwnerColumnWanted, this, &TInputEditors::OwnerColumnWanted);
    connect(form, &TInputEditorForm::SizeUnitChanged, this, &TInputEditors::SizeUnitChanged);
  }
}

QStringList TInputEditors::NodeNames() {
  return {QStringLiteral("Basic"), QStringLiteral("Selection"), QStringLiteral("Tree Options"),
          QStringLiteral("Graph Options"), QStringLiteral("Analysis Options")};
}

TInputEditorForm* TInputEditors::FormForNode(const QString& node) const {
  const int index = NodeNames().indexOf(node);
  return index < 0 ? nullptr : All[static_cast<size_t>(index)];
}

void TInputEditors::ShowInputSpec() {
  for (TInputEditorForm* form : All) form->ShowInputSpec();
}

void TInputEditors::CollectInputSpec() {
  for (TInputEditorForm* form : All) form->CollectInputSpec();
}

void TInputEditors::SetSizingInProgress(bool running) {
  for (TInputEditorForm* form : All) form->SetSizingInProgress(running);
}

}  // namespace orvalis
