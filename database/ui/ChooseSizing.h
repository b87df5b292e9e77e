// "Choose Sizing": pick a database and one of its Sizings. The load dialog is the same window
// with "&Load", "&Delete" and packing added.
#pragma once

#include <QDialog>

#include "database/StoredSizing.h"
#include "database/ui/DatabaseDialogServices.h"

class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace orvalis {

class TDatabasePicker;

class TForm_ChooseSizing : public QDialog {
  Q_OBJECT

 public:
  TForm_ChooseSizing(TDatabaseDialogServices services, QWidget* parent = nullptr);

  void Prepare();
  // "&Select" (or "&Load"): takes the Sizing under the cursor and closes.
  void Select();

  QString ChosenDatabase;
  int32_t ChosenKey = 0;
  QString ChosenDirectory;
  QString ChosenDescription;
  TDateTime ChosenDate = 0;

  TDatabasePicker* Picker = nullptr;
  QLineEdit* DBEdit_Description = nullptr;
  QLineEdit* DBEdit_Date = nullptr;
  QLineEdit* DBEdit_Directory = nullptr;
  QPushButton* BitBtn_Select = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void ShowCurrent();

  TDatabaseDialogServices S;
  QHBoxLayout* Buttons = nullptr;

 private:
  bool Prepared = false;
};

class TForm_LoadFromDB final : public TForm_ChooseSizing {
  Q_OBJECT

 public:
  TForm_LoadFromDB(TDatabaseDialogServices services, QWidget* parent = nullptr);

  // Deletes the Sizing under the cursor after asking.
  void DeleteSizing();
  // Control+P: gives the space of deleted Sizings back.
  void Pack();

  QPushButton* BitBtn_Delete = nullptr;
};

}  // namespace orvalis
