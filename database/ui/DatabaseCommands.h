// The main window's database commands: save the Sizing to a database, load one back, and pick
// Sizings for the chart over several Sizings. Owns the alias list and the data module.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "database/DataModuleMain.h"
#include "database/KzADSConfig.h"
#include "database/ui/DatabaseDialogServices.h"
#include "database/ui/SelectDBForCharting.h"
#include "reports/ReportBuilder.h"

class QAction;
class QDialog;
class QWidget;

namespace orvalis {

class TKzAppConfig;
class TOutputObject;
class TSizingTree;
class TUserPrompts;
class TForm_SimpleActivity;

// What the commands need of the window they serve.
struct TDatabaseCommandServices {
  QWidget* Window;  // the dialogs' parent
  TKzAppConfig& Config;
  TOutputObject& Output;
  const TSizingTree& Tree;  // the window's Sizing
  TUserPrompts& Prompts;
  std::function<bool()> SizingInProgress;
  std::function<void(const QString&)> SetCaption;
  // Empties the window's Sizing and has fill read a stored one into its tree, then shows that
  // one under a caption.
  std::function<void(const std::function<void(TSizingTree&)>& fill)> ReplaceSizing;
  std::function<void(const QString&)> ShowRestoredSizing;
  // The chart over the chosen Sizings, opened over the chosen entry (index current).
  std::function<void(const TDatabaseDialogServices&, const TReportContext&, const std::vector<TChartChoice>&,
                     int current, QWidget* parent)>
      ShowChart;
};

class TMainDatabaseCommands final : public QObject {
  Q_OBJECT

 public:
  explicit TMainDatabaseCommands(TDatabaseCommandServices services, QObject* parent = nullptr);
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

  TDatabaseCommandServices S;
  std::unique_ptr<TKzADSConfig> Aliases;
  std::unique_ptr<TDataModule_Main> DataModule;
  std::unique_ptr<TForm_SimpleActivity> UpgradeActivity;  // shown while a database is upgraded
};

}  // namespace orvalis
