// An input editor docked in the input area: shows the input specs in its controls and
// collects them back; read-only while a Sizing runs.
#pragma once

#include "shell/ui/dock/BaseDockingForm.h"
#include "shell/ui/input/InputEditorServices.h"

namespace orvalis {

class TInputEditorForm : public TForm_BaseInputDock {
  Q_OBJECT

 public:
  TInputEditorForm(const QString& title, TInputEditorServices services, QWidget* parent);

  // Overwrites every control from the input specs.
  virtual void ShowInputSpec() = 0;
  // Writes every control back into the input specs.
  virtual void CollectInputSpec() = 0;
  void SetSizingInProgress(bool running);

 signals:
  // A display option changed that the tree shows at once.
  void TreeRepaintWanted();
  void TreeGridSwitched(bool on);
  void OwnerColumnWanted();
  // The user chose another size unit; the input specs hold it already.
  void SizeUnitChanged();

 protected:
  // The editor's controls go onto this page.
  QWidget* Page() const { return Body; }

  TInputEditorServices S;

 private:
  QWidget* Body;
};

}  // namespace orvalis
