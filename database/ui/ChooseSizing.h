// "Choose Sizing": pick a database and one of its Sizings. The load dialog is the same window
// with "&Load", "&Delete" and packing added.
#pragma once

#include <QDialog>
#include <functional>

#include "database/StoredSizing.h"
#include "database/ui/DatabaseDialogServices.h"
#include "database/ui/DialogLayout.h"

class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace orvalis {

class TDatabasePicker;
class TDatabaseProgressPanel;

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
  // The load dialog keeps its grid elsewhere.
  TForm_ChooseSizing(TDatabaseDialogServices services, QWidget* parent, TDialogLayoutPlace place);
  void showEvent(QShowEvent* event) override;
  void ShowCurrent();
  // What "&Select" does with the chosen Sizing; false keeps the dialog open.
  virtual bool TakeChosen() { return true; }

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
  void reject() override;

  // Reads the chosen Sizing and puts it in the window in place of the current one, stepping
  // the progress once per directory and once per statistic; false (reported) when it could
  // not be read. Set by the main window.
  std::function<bool(int32_t key, const std::function<void()>& step)> LoadSizing;

  QPushButton* BitBtn_Delete = nullptr;
  TDatabaseProgressPanel* Panel_Progress = nullptr;

 protected:
  // Shows the progress and loads; the dialog closes when the Sizing is in the window.
  bool TakeChosen() override;
};

}  // namespace orvalis
