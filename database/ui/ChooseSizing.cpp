/*
 * Lets the user pick one stored Sizing and copies its key and descriptive fields into the Chosen
 * members before closing. The picker signals each change of the current Sizing, and the read-only
 * fields follow it. Select checks the choice, fills the Chosen members and then asks the virtual
 * TakeChosen whether the dialog may close, which is where the load dialog puts its own work. A
 * load keeps the event loop turning through the progress panel, so closing and packing have to
 * check whether one is running.
 */
#include "database/ui/ChooseSizing.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include "database/DataModuleMain.h"
#include "database/ui/DatabasePicker.h"
#include "database/ui/DatabaseProgressPanel.h"
#include "database/ui/SimpleActivity.h"
#include "engine/UserPrompts.h"
#include "shell/DateTimeFormat.h"
#include "shell/KzAppConfig.h"

namespace orvalis {

namespace {
QString Q(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

// Delegates to the protected constructor, so both dialogs build the same widgets and differ here
// only in the place handed to the layout.
TForm_ChooseSizing::TForm_ChooseSizing(TDatabaseDialogServices services, QWidget* parent)
    : TForm_ChooseSizing(std::move(services), parent,
                         {QStringLiteral("TForm_ChooseSizing"), QStringLiteral("LoadDBGridSettings.ini"),
                          QStringLiteral("LoadDBGridSettings")}) {}

// S takes over services in the initializer list, so everything below has to read S and not the
// moved-from parameter.
TForm_ChooseSizing::TForm_ChooseSizing(TDatabaseDialogServices services, QWidget* parent, TDialogLayoutPlace place)
    : QDialog(parent), S(std::move(services)) {
  setWindowTitle(QStringLiteral("Choose Sizing"));
  resize(760, 480);
  auto* layout = new QVBoxLayout(this);
  Picker = new TDatabasePicker(S.Module, this);
  layout->addWidget(Picker, 1);
  auto* form = new QFormLayout;
  // Each pair holds the address of a member pointer, so the assignment in the loop fills
  // DBEdit_Description, DBEdit_Date and DBEdit_Directory themselves.
  for (auto [edit, caption] : {std::pair{&DBEdit_Description, "Description of Sizing:"},
                               std::pair{&DBEdit_Date, "Date:"}, std::pair{&DBEdit_Directory, "Directory:"}}) {
    *edit = new QLineEdit(this);
    (*edit)->setReadOnly(true);
    form->addRow(QString::fromLatin1(caption), *edit);
  }
  layout->addLayout(form);
  Buttons = new QHBoxLayout;
  BitBtn_Select = new QPushButton(QStringLiteral("&Select"), this);
  BitBtn_Select->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  Buttons->addStretch();
  Buttons->addWidget(BitBtn_Select);
  Buttons->addWidget(cancel);
  layout->addLayout(Buttons);
  // Select is not virtual: a derived dialog changes what the button does by overriding TakeChosen.
  connect(BitBtn_Select, &QPushButton::clicked, this, &TForm_ChooseSizing::Select);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(Picker, &TDatabasePicker::CurrentSizingChanged, this, &TForm_ChooseSizing::ShowCurrent);
  new TDialogLayout(*this, *Picker->Grid_Sizings->horizontalHeader(), Q(S.Config.Paths().IniDirectory),
                    std::move(place));
}

// Qt can send more than one show event to a window, so Prepared keeps a later one from refilling
// the list and losing the user's pick. An earlier direct call of Prepare counts too.
void TForm_ChooseSizing::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!Prepared) Prepare();
}

void TForm_ChooseSizing::Prepare() {
  Prepared = true;
  // False means only that the list holds no database. One that is listed but does not open still
  // gives true, and this message stays away.
  if (!Picker->FillDatabases(Q(S.Config.DefaultDBAliasName), true))
    S.Prompts.ShowMessage(TMessageKind::Information,
                          "No Databases have been created.\n\n"
                          "You need to create a database in the Save to Database Dialog before you can load from "
                          "database");
}

// Runs on every change of the current Sizing; without one, the fields are emptied so that they do
// not go on showing the previous Sizing.
void TForm_ChooseSizing::ShowCurrent() {
  const TSizingSummary* current = Picker->CurrentSizing();
  DBEdit_Description->setText(current ? Q(current->Description) : QString());
  DBEdit_Date->setText(current ? Q(FormatDateTime("c", current->SizingDateTime)) : QString());
  DBEdit_Directory->setText(current ? Q(current->SizedDirectory) : QString());
}

void TForm_ChooseSizing::Select() {
  if (Picker->SelectedDatabase().isEmpty()) {
    S.Prompts.ShowMessage(TMessageKind::Information,
                          "No Database selected.  You must select a database name before you can load a sizing");
    return;
  }
  const TSizingSummary* current = Picker->CurrentSizing();
  // A Sizing with zero directories is refused here, before any Chosen member is touched.
  if (!current || current->TotalDirs == 0) {
    S.Prompts.ShowMessage(TMessageKind::Information,
                          "No Sizing selected - or Sizing has Zero directories.  Cannot load.");
    return;
  }
  // Copies, because current points into the picker's list, which the next refresh replaces. They
  // are made before TakeChosen, since the load reads ChosenKey.
  ChosenDatabase = Picker->SelectedDatabase();
  ChosenKey = current->Key;
  ChosenDirectory = Q(current->SizedDirectory);
  ChosenDescription = Q(current->Description);
  ChosenDate = current->SizingDateTime;
  if (TakeChosen()) accept();
}

TForm_LoadFromDB::TForm_LoadFromDB(TDatabaseDialogServices services, QWidget* parent)
    : TForm_ChooseSizing(std::move(services), parent,
                         {QStringLiteral("TForm_LoadFromDB"), QStringLiteral("FrameSettings.ini"),
                          QStringLiteral("LoadDBGridSettings")}) {
  setWindowTitle(QStringLiteral("Load from Database"));
  BitBtn_Select->setText(QStringLiteral("&Load"));
  BitBtn_Delete = new QPushButton(QStringLiteral("&Delete"), this);
  // Index 0 lies before the stretch, so Delete stands at the left edge while Load and Cancel stay
  // at the right.
  Buttons->insertWidget(0, BitBtn_Delete);
  connect(BitBtn_Delete, &QPushButton::clicked, this, &TForm_LoadFromDB::DeleteSizing);
  auto* pack = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
  connect(pack, &QShortcut::activated, this, &TForm_LoadFromDB::Pack);
  // The base constructor has added three items: picker, form and buttons. Inserting at 3 - 1 = 2
  // pushes the buttons down to the last place.
  Panel_Progress = new TDatabaseProgressPanel(this);
  // Above the buttons, below the Sizing's fields.
  static_cast<QVBoxLayout*>(layout())->insertWidget(layout()->count() - 1, Panel_Progress);
}

// Without a LoadSizing callback the dialog simply closes, and its caller finds the choice in
// ChosenKey. With one, the load runs while the dialog is still open, and a false result keeps it
// open for another choice.
bool TForm_LoadFromDB::TakeChosen() {
  if (!LoadSizing) return true;
  const TSizingSummary* current = Picker->CurrentSizing();
  Panel_Progress->Start(QStringLiteral("Loading from Database..."), QStringLiteral("Loading started at"),
                        current ? current->TotalDirs : 0);
  const bool loaded = LoadSizing(ChosenKey, [this] { Panel_Progress->Step(); });
  // Comes before the return so that the controls work again when the load has failed and the
  // dialog stays.
  Panel_Progress->Finish();
  return loaded;
}

void TForm_LoadFromDB::reject() {
  // Esc or the close box while loading: the load goes on; the window's Sizing changes only at its end.
  if (!Panel_Progress->Running()) QDialog::reject();
}

void TForm_LoadFromDB::DeleteSizing() {
  const TSizingSummary* current = Picker->CurrentSizing();
  if (!current) return;
  // A stored Sizing cannot be brought back: ask first.
  if (!S.Prompts.AskYesNo("Are you sure you want to delete the Sizing " + std::to_string(current->Key) + " (" +
                          current->Description + ") from Database: " + Picker->SelectedDatabase().toStdString()))
    return;
  {
    // The inner block ends the activity window's life as soon as the deletion returns, before the
    // list is read again.
    TForm_SimpleActivity activity(this, QStringLiteral("Updating Database"),
                                  QStringLiteral("This may take a while - Window will disappear when done."));
    S.Module.DeleteSizing(current->Key);
  }
  // Replaces the list that current points into, so current must not be used after this.
  Picker->RefreshSizings();
}

void TForm_LoadFromDB::Pack() {
  // The shortcut is no widget the progress panel disables; packing under a running load would
  // rewrite the tables it reads.
  if (Panel_Progress->Running()) return;
  S.Module.PackTables();
  Picker->RefreshSizings();
}

}  // namespace orvalis
