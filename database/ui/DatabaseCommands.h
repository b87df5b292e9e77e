// The main window's database commands: save the Sizing to a database, load one back, and pick
// Sizings for the chart over several Sizings. Owns the alias list and the data module.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "database/DataModuleMain.h"
#include "database/KzADSConfig.h"
#include "database/ui/DatabaseDialogServices.h"

class QAction;
class QDialog;

namespace orvalis {

class TForm_Main;
class TKzAppConfig;
class TOutputObject;
class TUserPrompts;
class TForm_SelectDBForCharting;
class TForm_SimpleActivity;

class TMainDatabaseCommands final : public QObject {
  Q_OBJECT

 public:
  TMainDatabaseCommands(TForm_Main& main, TKzAppConfig& config, TOutputObject& output, TUserPrompts& prompts,
                        QObject* parent = nullptr);
  ~TMainDatabaseCommands() override;

  QAction* Action_SaveToDB = nullptr;
  QAction* Action_LoadFromDB = nullptr;
  QAction* Action_SelectForCharting = nullptr;

  void SaveToDatabase();
  void LoadFromDatabase();
  void SelectForCharting();
  // Reads the Sizing completely, then replaces the window's Sizing with it; false (reported,
  // the current Sizing untouched) when it cannot be read.
  // step (when given) is called as the rows are read.
  bool LoadSizing(int32_t key, const std::function<void()>& step = {});

  TDataModule_Main& Module() { return *DataModule; }
  TDatabaseDialogServices Services();
  // Tests answer the dialogs of a command here before it opens them: called with the dialog.
  std::function<void(QDialog&)> BeforeDialog;

 private:
  int Run(QDialog& dialog);

  TForm_Main& Main;
  TKzAppConfig& Config;
  TOutputObject& Output;
  TUserPrompts& Prompts;
  std::unique_ptr<TKzADSConfig> Aliases;
  std::unique_ptr<TDataModule_Main> DataModule;
  std::unique_ptr<TForm_SimpleActivity> UpgradeActivity;  // shown while a database is upgraded
};

}  // namespace orvalis
