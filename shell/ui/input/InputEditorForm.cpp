/*
 * Supplies the dock frame that the input editors share, a scroll area around one page that
 * subclasses fill, and the platform's own folder, colour and modal dialogs behind replaceable
 * functions.
 */
#include "shell/ui/input/InputEditorForm.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QScrollArea>

namespace orvalis {

TInputDialogs TInputDialogs::System() {
  TInputDialogs dialogs;
  dialogs.ChooseFolder = [](QWidget* parent, const QString& caption, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, caption, start);
  };
  dialogs.ChooseColor = [](QWidget* parent, const QColor& current) -> std::optional<QColor> {
    const QColor chosen = QColorDialog::getColor(current, parent);
    // QColorDialog reports a cancel as an invalid colour, which becomes an empty optional here.
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
  };
  dialogs.RunModal = [](QDialog* dialog) { return dialog->exec() == QDialog::Accepted; };
  return dialogs;
}

TInputEditorForm::TInputEditorForm(const QString& title, TInputEditorServices services, QWidget* parent)
    : TForm_BaseInputDock(title, parent), S(services), Body(new QWidget) {
  // The input area is short; a scroll area keeps every control reachable.
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(Body);
  setWidget(scroll);
}

// Disabling the page disables the controls on it, while the scroll bars around it still work.
void TInputEditorForm::SetSizingInProgress(bool running) { Body->setEnabled(!running); }

}  // namespace orvalis
