/*
 * Builds the save dialog around a database picker and hands a Sizing, held by reference, to the
 * data module for storing. The first show fills the database list; Save then checks tree, database
 * and description in that order, runs the store between the progress panel's Start and Finish, and
 * closes the dialog according to the key it gets back. Two free functions create and delete
 * databases and refill the picker they are given. Output and Tree must outlive the dialog.
 */
#include "database/ui/SaveToDB.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include "database/DataModuleMain.h"
#include "database/ui/DatabaseNamePrompt.h"
#include "database/ui/DatabasePicker.h"
#include "database/ui/DatabaseProgressPanel.h"
#include "database/ui/DialogLayout.h"
#include "database/ui/SimpleActivity.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"
#include "shell/KzAppConfig.h"
#include "sizing/SizingTree.h"

namespace orvalis {

namespace {
QString Q(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

void CreateDatabaseAfterAsking(TDatabaseDialogServices& s, TDatabasePicker& picker, QWidget* owner) {
  QString name;
  // AskNewDatabaseName, when set, replaces the prompt window. A cancelled prompt leaves the name
  // empty, and then nothing is created.
  if (s.AskNewDatabaseName) {
    name = s.AskNewDatabaseName();
  } else {
    TForm_DatabaseNamePrompt prompt(s.Module.Aliases(), s.Prompts, owner);
    if (prompt.exec() == QDialog::Accepted) name = prompt.Name();
  }
  if (name.isEmpty()) return;
  s.Module.CreateDatabase(name.toStdString());
  // Counted after the creation, so a size of 1 means that no other database exists; creating a
  // second one leaves the default alone.
  if (s.Module.Aliases().Names.size() == 1) {
    s.Config.DefaultDBAliasName = s.Module.Aliases().Names.front();
    s.Config.SaveSettings();
  }
  picker.FillDatabases(name, false);
}

void DeleteDatabaseAfterAsking(TDatabaseDialogServices& s, TDatabasePicker& picker, QWidget* owner) {
  QListWidgetItem* item = picker.ListBox_Databases->currentItem();
  if (!item) {
    s.Prompts.ShowMessage(TMessageKind::Information, "Must select a Database to delete");
    return;
  }
  const std::string name = item->text().toStdString();
  if (s.Prompts.AskYesNo("Are you sure you want to delete Database: " + name)) {
    // Lives just for this block: its constructor disables the owner and its destructor enables it
    // again, also when the deletion throws, before the list is refilled.
    TForm_SimpleActivity activity(owner, QStringLiteral("Updating Database"),
                                  QStringLiteral("This may take a while - Window will disappear when done."));
    s.Module.DeleteDatabase(name);
  }
  // Runs after a "no" as well, so the picker is refilled with the default database's name
  // whichever answer was given.
  picker.FillDatabases(Q(s.Config.DefaultDBAliasName), false);
}

TForm_SaveToDB::TForm_SaveToDB(TDatabaseDialogServices services, const TOutputObject& output, const TSizingTree& tree,
                               QWidget* parent)
    : QDialog(parent), S(std::move(services)), Output(output), Tree(tree) {
  setWindowTitle(QStringLiteral("Save to Database"));
  resize(760, 520);
  auto* layout = new QVBoxLayout(this);
  Picker = new TDatabasePicker(S.Module, this);
  layout->addWidget(Picker, 1);

  auto* form = new QFormLayout;
  Edit_Description = new QLineEdit(this);
  Edit_Description->setObjectName(QStringLiteral("Edit_Description"));
  form->addRow(QStringLiteral("Description of Sizing :"), Edit_Description);
  SpinEdit_Levels = new QSpinBox(this);
  // The value goes to SaveSizingToDB unchanged, -1 included, so a new range here must suit that
  // call too.
  SpinEdit_Levels->setRange(-1, 999);
  SpinEdit_Levels->setValue(-1);
  form->addRow(QStringLiteral("Tree Levels to Save:"), SpinEdit_Levels);
  layout->addLayout(form);

  Panel_Progress = new TDatabaseProgressPanel(this);
  layout->addWidget(Panel_Progress);

  auto* buttons = new QHBoxLayout;
  BitBtn_NewDatabase = new QPushButton(QStringLiteral("New Database"), this);
  BitBtn_DeleteDatabase = new QPushButton(QStringLiteral("Delete Database"), this);
  BitBtn_Save = new QPushButton(QStringLiteral("&Save"), this);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  // Enter in the description field presses Save.
  BitBtn_Save->setDefault(true);
  buttons->addWidget(BitBtn_NewDatabase);
  buttons->addWidget(BitBtn_DeleteDatabase);
  buttons->addStretch();
  buttons->addWidget(BitBtn_Save);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  connect(BitBtn_Save, &QPushButton::clicked, this, &TForm_SaveToDB::Save);
  // reject is virtual, so Cancel goes through the override below and is ignored during a save.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(BitBtn_NewDatabase, &QPushButton::clicked, this, &TForm_SaveToDB::NewDatabase);
  connect(BitBtn_DeleteDatabase, &QPushButton::clicked, this, &TForm_SaveToDB::DeleteDatabase);
  // Comes after the picker, whose grid header it reads and changes at once, and after resize(), so
  // that a saved size wins over 760 x 520. The dialog, as its parent, deletes it.
  new TDialogLayout(
      *this, *Picker->Grid_Sizings->horizontalHeader(), Q(S.Config.Paths().IniDirectory),
      {QStringLiteral("TForm_SaveToDB"), QStringLiteral("FrameSettings.ini"), QStringLiteral("SaveDBGridSettings")});
}

void TForm_SaveToDB::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can be shown many times; the flag keeps a later show, or one after a direct call of
  // Prepare, from filling the list again.
  if (!Prepared) Prepare();
}

void TForm_SaveToDB::Prepare() {
  // Set first, so that a show event arriving while the message below is open does not start this
  // again.
  Prepared = true;
  if (!Picker->FillDatabases(Q(S.Config.DefaultDBAliasName), false))
    S.Prompts.ShowMessage(TMessageKind::Information,
                          "No Databases have been created.\n\n"
                          "You need to create a new database by clicking the 'New Database' button");
}

void TForm_SaveToDB::Save() {
  if (Tree.IsEmpty()) {
    S.Prompts.ShowMessage(TMessageKind::Information,
                          "No Sizing has been performed.  You need to size a directory before saving to Database");
    return;
  }
  if (Picker->SelectedDatabase().isEmpty()) {
    S.Prompts.ShowMessage(TMessageKind::Information,
                          "No Database selected.  You must select a database name before you can save.");
    return;
  }
  const std::string description = Edit_Description->text().toStdString();
  // The question comes up just for an empty text. A "no" returns before the panel starts and
  // leaves the dialog open with its input.
  if (description.empty() &&
      !S.Prompts.AskYesNo("You have not entered a Description for this sizing.  Do you want to save anyway?"))
    return;

  Panel_Progress->Start(description.empty() ? QStringLiteral("Saving Sizing to Database - please wait...")
                                            : QStringLiteral("Saving to Database..."),
                        QStringLiteral("Saving started at"), Output.TotalDirectories);
  // Qt stacks override cursors, so this call needs exactly one restore; no return may come between
  // the two.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The callback moves the bar while the module works. The key stays in SavedKey for whoever
  // opened the dialog; 0 means that nothing was saved.
  SavedKey =
      S.Module.SaveSizingToDB(Output, Tree, description, SpinEdit_Levels->value(), [this] { Panel_Progress->Step(); });
  QApplication::restoreOverrideCursor();
  // Must precede the closing calls: reject() does nothing while the panel is running, so a failed
  // save would otherwise leave the dialog open.
  Panel_Progress->Finish();
  // A failed save was reported and is not a save: the caption must not say "Saved:".
  if (SavedKey != 0)
    accept();
  else
    reject();
}

void TForm_SaveToDB::reject() {
  // Esc or the window's close box while saving: the save goes on to its end.
  if (!Panel_Progress->Running()) QDialog::reject();
}

void TForm_SaveToDB::NewDatabase() { CreateDatabaseAfterAsking(S, *Picker, this); }

void TForm_SaveToDB::DeleteDatabase() { DeleteDatabaseAfterAsking(S, *Picker, this); }

}  // namespace orvalis
