/*
 * Lets the user edit a list of directories in a modal dialog, with captions, prompt and separator
 * chosen by the kind given at construction. The entries come in through the constructor, live in
 * the list widget while the dialog is open, and are read back with Entries() once it has closed.
 * Typed or browsed text first lands in the edit line and reaches the list only through Add or
 * Replace, which both ask CanHold() first. The dialog stores nothing outside itself, so after a
 * cancel the caller simply ignores its entries.
 */
#include "shell/ui/input/DirectoryListDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "engine/UserPrompts.h"

namespace orvalis {
namespace {

// The texts are string literals read as Latin-1. Separator must be the character with which the
// caller splits and joins the same list, as CanHold() refuses names on its account.
struct TListTexts {
  const char* ObjectName;
  const char* Caption;
  const char* Prompt;
  const char* BrowseCaption;
  char Separator;
};

// The records are function-local statics, so the returned reference stays valid after the call.
// Every kind but ExcludeDirs gets the include texts, so a further kind needs a record and a branch
// of its own.
const TListTexts& Texts(TDirectoryListKind kind) {
  static const TListTexts exclude{
      "Form_ExcludeDirs", "Select Directories to be Excluded",
      "Enter directory (or part of) to exclude:", "Select Directory to be Excluded from the sizing", ','};
  static const TListTexts include{
      "Form_MultipleDirs", "Select Directories to be Included in Sizing",
      "Enter/Select directory to include in sizing:", "Select Directory to be Included in the sizing", '|'};
  return kind == TDirectoryListKind::ExcludeDirs ? exclude : include;
}

QPushButton* Button(const QString& text, QWidget* parent) { return new QPushButton(text, parent); }

}  // namespace

// Prompts and dialogs are kept as references and must outlive the dialog.
TDirectoryListDialog::TDirectoryListDialog(TDirectoryListKind kind, const QStringList& entries, TUserPrompts& prompts,
                                           TInputDialogs& dialogs, QWidget* parent)
    : QDialog(parent), Kind(kind), Prompts(prompts), Dialogs(dialogs) {
  const TListTexts& texts = Texts(kind);
  setObjectName(QString::fromLatin1(texts.ObjectName));
  setWindowTitle(QString::fromLatin1(texts.Caption));
  auto* grid = new QGridLayout(this);
  auto* prompt = new QLabel(QString::fromLatin1(texts.Prompt), this);
  Edit_Directory = new QLineEdit(this);
  Edit_Directory->setObjectName(QStringLiteral("Edit_Directory"));
  prompt->setBuddy(Edit_Directory);
  auto* browse = new QToolButton(this);
  browse->setObjectName(QStringLiteral("BitBtn_Browse"));
  browse->setText(QStringLiteral("..."));
  browse->setToolTip(QString::fromLatin1(texts.BrowseCaption));
  ListBox_Directories = new QListWidget(this);
  ListBox_Directories->setObjectName(QStringLiteral("ListBox_Directories"));
  // The given entries go in unchecked; the tests for duplicates and separators run when the user
  // adds a text.
  ListBox_Directories->addItems(entries);
  BitBtn_Add = Button(QStringLiteral("&Add"), this);
  BitBtn_Replace = Button(QStringLiteral("&Replace"), this);
  BitBtn_Delete = Button(QStringLiteral("&Delete"), this);
  BitBtn_OK = Button(QStringLiteral("&OK"), this);
  BitBtn_Cancel = Button(QStringLiteral("&Cancel"), this);
  // OK hands over the list as it stands: a text typed but not yet added is not among the entries.
  BitBtn_OK->setDefault(true);

  auto* editRow = new QHBoxLayout;
  editRow->addWidget(Edit_Directory, 1);
  editRow->addWidget(browse);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {BitBtn_Add, BitBtn_Replace, BitBtn_Delete}) buttons->addWidget(b);
  buttons->addStretch(1);
  for (QPushButton* b : {BitBtn_OK, BitBtn_Cancel}) buttons->addWidget(b);
  grid->addWidget(prompt, 0, 0);
  grid->addLayout(editRow, 1, 0);
  grid->addWidget(ListBox_Directories, 2, 0);
  // The button column spans grid rows 1 and 2, so it stands beside both the edit line and the
  // list.
  grid->addLayout(buttons, 1, 1, 2, 1);
  resize(520, 320);

  connect(browse, &QToolButton::clicked, this, &TDirectoryListDialog::Browse);
  connect(BitBtn_Add, &QPushButton::clicked, this, &TDirectoryListDialog::Add);
  connect(BitBtn_Replace, &QPushButton::clicked, this, &TDirectoryListDialog::Replace);
  connect(BitBtn_Delete, &QPushButton::clicked, this, &TDirectoryListDialog::Delete);
  connect(BitBtn_OK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Copying the clicked entry into the edit line makes Replace an edit in place: click an entry,
  // change its text, press Replace. Moving through the list by keyboard sends no itemClicked and
  // leaves the edit line alone.
  connect(ListBox_Directories, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { Edit_Directory->setText(item->text()); });
}

QStringList TDirectoryListDialog::Entries() const {
  QStringList entries;
  for (int i = 0; i < ListBox_Directories->count(); ++i) entries << ListBox_Directories->item(i)->text();
  return entries;
}

QChar TDirectoryListDialog::Separator() const { return QLatin1Char(Texts(Kind).Separator); }

// Only the separator of this dialog's own kind matters. A name such as /data/a,b is refused in the
// exclude list, where it would later be split into /data/a and b, but is accepted in the include
// list, which is split at "|".
bool TDirectoryListDialog::CanHold(const QString& text) {
  if (!text.contains(Separator())) return true;
  const std::string separator(1, Texts(Kind).Separator);
  Prompts.ShowMessage(TMessageKind::Warning, "A directory name holding \"" + separator +
                                                 "\" cannot be listed here: the list is kept as one text with \"" +
                                                 separator + "\" between the directories.");
  return false;
}

// Trimming serves the blank test only; the text is stored as typed. The exact match is
// case-sensitive, so /Data and /data can both be listed.
void TDirectoryListDialog::Add() {
  const QString text = Edit_Directory->text();
  if (text.trimmed().isEmpty()) return;
  if (!ListBox_Directories->findItems(text, Qt::MatchExactly).isEmpty()) {
    Prompts.ShowMessage(TMessageKind::Information, "Directory is already in the list");
    return;
  }
  if (CanHold(text)) ListBox_Directories->addItem(text);
}

void TDirectoryListDialog::Replace() {
  QListWidgetItem* selected = ListBox_Directories->currentItem();
  // A list can have a current item that is not selected, so both are tested before the entry is
  // changed.
  if (!selected || !selected->isSelected()) return;
  if (CanHold(Edit_Directory->text())) selected->setText(Edit_Directory->text());
}

void TDirectoryListDialog::Delete() {
  QListWidgetItem* selected = ListBox_Directories->currentItem();
  // takeItem() detaches the item and passes its ownership to the caller; the temporary unique_ptr
  // then deletes it at the end of the statement.
  if (selected && selected->isSelected())
    std::unique_ptr<QListWidgetItem>(ListBox_Directories->takeItem(ListBox_Directories->row(selected)));
}

void TDirectoryListDialog::Browse() {
  const QString chosen =
      Dialogs.ChooseFolder(this, QString::fromLatin1(Texts(Kind).BrowseCaption), Edit_Directory->text());
  // An empty result leaves the edit line as it was. A chosen folder still has to be put in the
  // list with Add or Replace.
  if (!chosen.isEmpty()) Edit_Directory->setText(chosen);
}

}  // namespace orvalis
