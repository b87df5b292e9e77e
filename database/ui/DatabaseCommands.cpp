#include "database/ui/DatabaseCommands.h"

#include <QAction>
#include <QApplication>

#include "analysis/ui/MultiSizingChart.h"
#include "database/DatabaseSetup.h"
#include "database/ui/ChooseSizing.h"
#include "database/ui/SaveToDB.h"
#include "database/ui/SelectDBForCharting.h"
#include "database/ui/SimpleActivity.h"
#include "engine/HandledException.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"
#include "shell/KzAppConfig.h"
#include "shell/ui/FileCommands.h"
#include "shell/ui/MainWindow.h"
#include "sizing/SizingTree.h"
#include "sizing/ui/OutputTreeView.h"

namespace orvalis {

TMainDatabaseCommands::TMainDatabaseCommands(TForm_Main& main, TKzAppConfig& config, TOutputObject& output,
                                             TUserPrompts& prompts, QObject* parent)
    : QObject(parent),
      Main(main),
      Config(config),
      Output(output),
      Prompts(prompts),
      Aliases(std::make_unique<TKzADSConfig>(config.DirectoryADSINI)),
      DataModule(std::make_unique<TDataModule_Main>(*Aliases, config, prompts)) {
  PrepareDatabases(*Aliases, config, prompts);
  DataModule->ActivityTitle = [this](std::string_view title) {
    if (!UpgradeActivity)
      UpgradeActivity = std::make_unique<TForm_SimpleActivity>(
          &Main, QStringLiteral("Updating Database"),
          QStringLiteral("This may take a while - Window will disappear when done."));
    UpgradeActivity->SetTitle(QString::fromUtf8(title.data(), static_cast<int>(title.size())));
    if (title == "Update Completed") UpgradeActivity.reset();
  };
  const auto make = [this](const QString& caption, void (TMainDatabaseCommands::*slot)()) {
    auto* action = new QAction(caption, this);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  Action_SaveToDB = make(QStringLiteral("Save Output to Database"), &TMainDatabaseCommands::SaveToDatabase);
  Action_LoadFromDB = make(QStringLiteral("&Load Output from Database"), &TMainDatabaseCommands::LoadFromDatabase);
  // Its window is "Select Sizings for Charting".
  Action_SelectForCharting = make(QStringLiteral("Chart Multiple Sizings"), &TMainDatabaseCommands::SelectForCharting);
  Action_SelectForCharting->setToolTip(QStringLiteral("Chart Multiple Saved Sizings"));
  Action_SelectForCharting->setStatusTip(Action_SelectForCharting->toolTip());
}

TMainDatabaseCommands::~TMainDatabaseCommands() = default;

TDatabaseDialogServices TMainDatabaseCommands::Services() { return {*DataModule, Config, Prompts, {}}; }

int TMainDatabaseCommands::Run(QDialog& dialog) {
  if (BeforeDialog) BeforeDialog(dialog);
  return dialog.exec();
}

void TMainDatabaseCommands::SaveToDatabase() {
  if (Main.SizingInProgress()) {
    Prompts.ShowMessage(TMessageKind::Information, "Sizing in Progress - Cannot Perform Save");
    return;
  }
  const TSizingTree& tree = Main.Form_OutputTreeView()->Tree();
  TForm_SaveToDB dialog(Services(), Output, tree, &Main);
  if (Run(dialog) != QDialog::Accepted) return;
  if (const TSizingNode* first = tree.First())
    Main.SetCaption(QString::fromStdString(Config.Product.ProductName) + QStringLiteral(" - Saved: ") +
                    QString::fromStdString(first->Data().Name));
}

void TMainDatabaseCommands::LoadFromDatabase() {
  if (Main.SizingInProgress()) {
    Prompts.ShowMessage(TMessageKind::Information, "Sizing in Progress - cannot load from Database");
    return;
  }
  TForm_LoadFromDB dialog(Services(), &Main);
  // The dialog loads while its progress shows, and closes once the Sizing is in the window.
  dialog.LoadSizing = [this](int32_t key, const std::function<void()>& step) { return LoadSizing(key, step); };
  Run(dialog);
}

bool TMainDatabaseCommands::LoadSizing(int32_t key, const std::function<void()>& step) {
  TDbConnection* db = DataModule->Connection();
  if (!db) return false;
  TStoredSizing stored;
  TSizingSummary summary;
  try {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    stored = ReadStoredSizing(*db, key, step);
    CheckStoredTree(stored.Directories);
    QApplication::restoreOverrideCursor();
  } catch (const TDatabaseError& error) {
    NoteHandledException("Load Output from Database", error);
    QApplication::restoreOverrideCursor();
    Prompts.ShowMessage(TMessageKind::Warning, "Cannot load Sizing " + std::to_string(key) + ": " + error.what());
    return false;
  }
  summary = stored.Summary;
  // Everything is read and whole: only now does the current Sizing go.
  Main.ClearSizingOutput();
  ApplyStoredSizing(std::move(stored), Output, Main.Form_OutputTreeView()->Tree());
  Main.FileCommands().ShowRestoredSizing(QStringLiteral("Stored Sizing: ") +
                                         QString::fromStdString(StoredSizingLabel(DataModule->OpenName(), summary)));
  return true;
}

void TMainDatabaseCommands::SelectForCharting() {
  TForm_SelectDBForCharting dialog(Services(), &Main);
  dialog.ShowChart = [this, &dialog](const std::vector<TChartChoice>& chosen) {
    const TReportContext reports{Output, Main.Form_OutputTreeView()->Tree(), Config.Product, Config.DirectoryReports,
                                 Config.Paths().ShareDirectory};
    ShowMultiSizingChart(Services(), reports, chosen, dialog.CurrentChoice(), &dialog);
  };
  Run(dialog);
}

}  // namespace orvalis
