// The two modal lists of directories opened from the Basic editor: the directories to exclude
// ("Select Directories to be Excluded") and the directories to size together ("Select
// Directories to be Included in Sizing"). One design, two texts and separators.
#pragma once

#include <QDialog>
#include <QStringList>

#include "shell/ui/input/InputEditorServices.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace orvalis {

enum class TDirectoryListKind { ExcludeDirs, MultipleDirs };

class TDirectoryListDialog final : public QDialog {
  Q_OBJECT

 public:
  TDirectoryListDialog(TDirectoryListKind kind, const QStringList& entries, TUserPrompts& prompts,
                       TInputDialogs& dialogs, QWidget* parent = nullptr);

  QStringList Entries() const;
  // The character that separates the entries in the edit they came from.
  QChar Separator() const;

  void Add();
  void Replace();
  void Delete();
  void Browse();

  QLineEdit* Edit_Directory = nullptr;
  QListWidget* ListBox_Directories = nullptr;
  QPushButton* BitBtn_Add = nullptr;
  QPushButton* BitBtn_Replace = nullptr;
  QPushButton* BitBtn_Delete = nullptr;
  QPushButton* BitBtn_OK = nullptr;
  QPushButton* BitBtn_Cancel = nullptr;

 private:
  // False, with a message, when the text holds the separator of the saved list.
  bool CanHold(const QString& text);

  TDirectoryListKind Kind;
  TUserPrompts& Prompts;
  TInputDialogs& Dialogs;
};

}  // namespace orvalis
