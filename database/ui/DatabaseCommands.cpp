/*
 * Offers saving, loading and charting of stored Sizings as three actions, each run as a modal
 * dialog over the window. The dialogs share one data module, and LoadSizing reads over the
 * connection that module holds. Saving and loading refuse to start while a sizing is in progress.
 * A load is read and checked in full before the window's Sizing is replaced, so a database error
 * leaves the current one in place.
 */
#include "database/ui/DatabaseCommands.h"

#include <QAction>
#include <QApplication>

#include "database/DatabaseSetup.h"
#include "database/ui/ChooseSizing.h"
#include "database/ui/SaveToDB.h"
#include "database/ui/SelectDBForCharting.h"
#include "database/ui/SimpleActivity.h"
#include "engine/HandledException.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"
#include "shell/KzAppConfig.h"
#include "sizing/SizingTree.h"

namespace orvalis {

// Members are initialised in the order the class declares them, so the alias list must stay
// declared before the data module that is built from it.
TMainDatabaseCommands::TMainDatabaseCommands(TDatabaseCommandServices services, QObject* parent)
    : QObject(parent),
      S(std::move(services)),
      Aliases(std::make_unique<TKzADSConfig>(S.Config.DirectoryADSINI)),
      DataModule(std::make_unique<TDataModule_Main>(*Aliases, S.Config, S.Prompts)) {
  PrepareDatabases(*Aliases, S.Config, S.Prompts);
  // The first title creates the window, later titles reuse it, and the exact text "Update
  // Completed" destroys it, so the next upgrade starts with a new one. If that text changes in the
  // data module it must change here too, or the window stays up.
  DataModule->ActivityTitle = [this](std::string_view title) {
    if (!UpgradeActivity)
      UpgradeActivity = std::make_unique<TForm_SimpleActivity>(
          S.Window, QStringLiteral("Updating Database"),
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

// Defined here because the header only forward declares TForm_SimpleActivity, and the unique_ptr
// needs the complete type to delete it.
TMainDatabaseCommands::~TMainDatabaseCommands() = default;

TDatabaseDialogServices TMainDatabaseCommands::Services() { return {*DataModule, S.Config, S.Prompts, {}}; }

int TMainDatabaseCommands::Run(QDialog& dialog) {
  if (BeforeDialog) BeforeDialog(dialog);
  return dialog.exec();
}

void TMainDatabaseCommands::SaveToDatabase() {
  if (S.SizingInProgress()) {
    S.Prompts.ShowMessage(TMessageKind::Information, "Sizing in Progress - Cannot Perform Save");
    return;
  }
  const TSizingTree& tree = S.Tree;
  TForm_SaveToDB dialog(Services(), S.Output, tree, S.Window);
  // A dialog that was not accepted leaves the caption alone, and so does an empty tree, which has
  // no first node to name.
  if (Run(dialog) != QDialog::Accepted) return;
  if (const TSizingNode* first = tree.First())
    S.SetCaption(QString::fromStdString(S.Config.Product.ProductName) + QStringLiteral(" - Saved: ") +
                 QString::fromStdString(first->Name()));
}

void TMainDatabaseCommands::LoadFromDatabase() {
  if (S.SizingInProgress()) {
    S.Prompts.ShowMessage(TMessageKind::Information, "Sizing in Progress - cannot load from Database");
    return;
  }
  TForm_LoadFromDB dialog(Services(), S.Window);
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
    // ApplyStoredSizing rejects malformed rows too, but it runs inside ReplaceSizing, when the
    // window's Sizing is already emptied. Checked here, a row that names a later row as its parent
    // fails while the current Sizing is still whole.
    CheckStoredTree(stored.Directories);
    QApplication::restoreOverrideCursor();
  } catch (const TDatabaseError& error) {
    NoteHandledException("Load Output from Database", error);
    // Override cursors stack, so this path pops the one set above just as the successful path
    // does, and does it before the message waits for the user.
    QApplication::restoreOverrideCursor();
    S.Prompts.ShowMessage(TMessageKind::Warning, "Cannot load Sizing " + std::to_string(key) + ": " + error.what());
    return false;
  }
  // Copied now because stored is moved from in the next step, while the caption still needs the
  // description and date.
  summary = stored.Summary;
  // Everything is read and whole: only now does the current Sizing go.
  S.ReplaceSizing([&](TSizingTree& tree) { ApplyStoredSizing(std::move(stored), S.Output, tree); });
  S.ShowRestoredSizing(QStringLiteral("Stored Sizing: ") +
                       QString::fromStdString(StoredSizingLabel(DataModule->OpenName(), summary)));
  return true;
}

void TMainDatabaseCommands::SelectForCharting() {
  TForm_SelectDBForCharting dialog(Services(), S.Window);
  // Holding dialog by reference works because Run returns only once it has closed. The chart gets
  // the dialog as its parent, since a modal dialog blocks input to windows that are not its
  // children.
  dialog.ShowChart = [this, &dialog](const std::vector<TChartChoice>& chosen) {
    const TReportContext reports{S.Output, S.Tree, S.Config.Product, S.Config.DirectoryReports,
                                 S.Config.Paths().ShareDirectory};
    S.ShowChart(Services(), reports, chosen, dialog.CurrentChoice(), &dialog);
  };
  Run(dialog);
}

}  // namespace orvalis
