// "Save to Database": pick a database, describe the Sizing, choose how many tree levels to keep,
// save; new and deleted databases from the same dialog.
#pragma once

#include <QDialog>

#include "database/ui/DatabaseDialogServices.h"

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace orvalis {

class TDatabasePicker;
class TDatabaseProgressPanel;
class TOutputObject;
class TSizingTree;

class TForm_SaveToDB final : public QDialog {
  Q_OBJECT

 public:
  TForm_SaveToDB(TDatabaseDialogServices services, const TOutputObject& output, const TSizingTree& tree,
                 QWidget* parent = nullptr);

  // Fills the database list and opens the default database; says so when there is none.
  void Prepare();
  void Save();
  void NewDatabase();
  void DeleteDatabase();
  void reject() override;

  int32_t SavedKey = 0;
  TDatabasePicker* Picker = nullptr;
  QLineEdit* Edit_Description = nullptr;
  QSpinBox* SpinEdit_Levels = nullptr;
  QPushButton* BitBtn_Save = nullptr;
  QPushButton* BitBtn_NewDatabase = nullptr;
  QPushButton* BitBtn_DeleteDatabase = nullptr;
  TDatabaseProgressPanel* Panel_Progress = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TDatabaseDialogServices S;
  const TOutputObject& Output;
  const TSizingTree& Tree;
  bool Prepared = false;
};

// Asks before deleting, then deletes; shared by the dialogs that offer "Delete Database".
void DeleteDatabaseAfterAsking(TDatabaseDialogServices& services, TDatabasePicker& picker, QWidget* owner);
// Asks for a name, creates the database, and makes a lone database the default.
void CreateDatabaseAfterAsking(TDatabaseDialogServices& services, TDatabasePicker& picker, QWidget* owner);

}  // namespace orvalis
