// The directory to size, as a small input editor: a text field and a folder picker. It holds
// the place of the full input editors in the input area.
#pragma once

#include "shell/ui/BaseDockingForm.h"

class QLineEdit;
class QToolButton;

namespace orvalis {

class TForm_InputDirectory final : public TForm_BaseInputDock {
  Q_OBJECT

 public:
  explicit TForm_InputDirectory(QWidget* parent = nullptr);

  QString Directory() const;
  void SetDirectory(const QString& directory);
  // The picker cannot change the directory while a Sizing runs.
  void SetSizingInProgress(bool running);

  QLineEdit* Edit_Directory = nullptr;
  QToolButton* Button_BrowseDirectory = nullptr;
};

}  // namespace orvalis
