/*
 * Lets the user edit a private copy of the FTP site list in a grid, with input fields above it.
 * Choosing a row loads its values into the fields; Add and Update read them back through
 * EditedSite, have them checked by Refused, change GridRows and rebuild the tree with ShowRows.
 * Tree row i shows GridRows[i], so a change to the vector has to be followed by ShowRows. The
 * shared site list is written in Accept and nowhere else here. Passwords are held in GridRows and
 * Copied, which are overwritten when the dialog ends.
 */
#include "sizing/ui/ConfigFTPSitesForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/TextCase.h"
#include "engine/UserPrompts.h"
#include "sizing/ftp/KzFTPSiteList.h"

namespace orvalis {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QLineEdit* edit) { return edit->text().toStdString(); }

// Overwrites the characters before clear(), which by itself sets the length to zero and may leave
// the old text in the buffer.
void Wipe(std::string& secret) {
  std::fill(secret.begin(), secret.end(), '\0');
  secret.clear();
}

// The mask has a fixed length, so it does not tell how long the real password is.
const QString kMask = QStringLiteral("********");

}  // namespace

// GridRows starts as a copy of the list's sites, so edits stay inside the dialog. Sites is kept as
// a reference for Accept to write to and must outlive the dialog.
TForm_ConfigFTPSites::TForm_ConfigFTPSites(TKzFTPSiteList& sites, TFtpClientSettings settings, TUserPrompts& prompts,
                                           QWidget* parent)
    : QDialog(parent), Sites(sites), Settings(std::move(settings)), Prompts(prompts), GridRows(sites.Sites()) {
  setObjectName(QStringLiteral("Form_ConfigFTPSites"));
  setWindowTitle(QStringLiteral("Configure FTP Sites"));
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QFormLayout;
  const auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    return e;
  };
  RzEdit_Alias = edit("RzEdit_Alias");
  RzEdit_Address = edit("RzEdit_Address");
  RzEdit_UserName = edit("RzEdit_UserName");
  RzMaskEdit_Password = edit("RzMaskEdit_Password");
  RzMaskEdit_Password->setEchoMode(QLineEdit::Password);
  RzEdit_Alias->setToolTip(QStringLiteral("The name a Sizing uses: FTP:alias/path"));
  RzEdit_Address->setToolTip(QStringLiteral("Host name or IP address, with \":port\" when it is not 21"));
  RzEdit_UserName->setToolTip(QStringLiteral("\"anonymous\" with an empty password logs in anonymously"));
  CheckBox_UseTls = new QCheckBox(QStringLiteral("Protect the connection with TLS (explicit FTPS)"), this);
  CheckBox_UseTls->setObjectName(QStringLiteral("CheckBox_UseTls"));
  fields->addRow(QStringLiteral("Site Alias:"), RzEdit_Alias);
  fields->addRow(QStringLiteral("Site Address:"), RzEdit_Address);
  fields->addRow(QStringLiteral("User Name:"), RzEdit_UserName);
  fields->addRow(QStringLiteral("Password:"), RzMaskEdit_Password);
  fields->addRow(QString(), CheckBox_UseTls);
  layout->addLayout(fields);

  dxTreeList_FTPSites = new QTreeWidget(this);
  dxTreeList_FTPSites->setObjectName(QStringLiteral("dxTreeList_FTPSites"));
  dxTreeList_FTPSites->setHeaderLabels({QStringLiteral("Alias"), QStringLiteral("Address"), QStringLiteral("UserName"),
                                        QStringLiteral("Password"), QStringLiteral("TLS")});
  dxTreeList_FTPSites->setRootIsDecorated(false);
  dxTreeList_FTPSites->setUniformRowHeights(true);
  dxTreeList_FTPSites->setContextMenuPolicy(Qt::CustomContextMenu);
  dxTreeList_FTPSites->header()->setStretchLastSection(false);
  dxTreeList_FTPSites->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  dxTreeList_FTPSites->setColumnWidth(0, 120);
  dxTreeList_FTPSites->setColumnWidth(2, 110);
  dxTreeList_FTPSites->setColumnWidth(3, 90);
  dxTreeList_FTPSites->setColumnWidth(4, 40);
  layout->addWidget(dxTreeList_FTPSites, 1);
  auto* hint = new QLabel(QStringLiteral("Size a site by entering FTP:alias/path (FTP:mirror/pub, say) as the "
                                         "Directory to be Sized."),
                          this);
  hint->setWordWrap(true);
  layout->addWidget(hint);

  auto* rowButtons = new QHBoxLayout;
  const auto button = [this](const char* name, const char* text) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    b->setObjectName(QString::fromLatin1(name));
    // Buttons in a QDialog are auto-default otherwise, and Enter in one of the fields would press
    // one of them.
    b->setAutoDefault(false);
    return b;
  };
  BitBtn_Add = button("BitBtn_Add", "&Add");
  BitBtn_Update = button("BitBtn_Update", "&Update");
  BitBtn_Delete = button("BitBtn_Delete", "&Delete");
  BitBtn_TestConnect = button("BitBtn_TestConnect", "&Test Connect");
  BitBtn_Accept = button("BitBtn_Accept", "&Accept");
  BitBtn_Cancel = button("BitBtn_Cancel", "&Cancel");
  for (QPushButton* b : {BitBtn_Add, BitBtn_Update, BitBtn_Delete, BitBtn_TestConnect}) rowButtons->addWidget(b);
  rowButtons->addStretch();
  rowButtons->addWidget(BitBtn_Accept);
  rowButtons->addWidget(BitBtn_Cancel);
  layout->addLayout(rowButtons);

  MenuItem_Copy = new QAction(QStringLiteral("&Copy"), this);
  MenuItem_Paste = new QAction(QStringLiteral("&Paste"), this);
  connect(MenuItem_Copy, &QAction::triggered, this, &TForm_ConfigFTPSites::Copy);
  connect(MenuItem_Paste, &QAction::triggered, this, &TForm_ConfigFTPSites::Paste);
  // The position arrives in viewport coordinates, hence the mapping through viewport(). The two
  // actions are members, so the menu shows the enabled state UpdateButtons last gave them.
  connect(dxTreeList_FTPSites, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction(MenuItem_Copy);
    menu.addAction(MenuItem_Paste);
    menu.exec(dxTreeList_FTPSites->viewport()->mapToGlobal(at));
  });
  connect(BitBtn_Add, &QPushButton::clicked, this, &TForm_ConfigFTPSites::Add);
  connect(BitBtn_Update, &QPushButton::clicked, this, &TForm_ConfigFTPSites::Update);
  connect(BitBtn_Delete, &QPushButton::clicked, this, &TForm_ConfigFTPSites::Delete);
  connect(BitBtn_TestConnect, &QPushButton::clicked, this, &TForm_ConfigFTPSites::TestConnect);
  connect(BitBtn_Accept, &QPushButton::clicked, this, &TForm_ConfigFTPSites::Accept);
  connect(BitBtn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  // With no current item RowChosen returns at once and leaves the fields as typed, while
  // UpdateButtons still has to run to turn Update and Delete off.
  connect(dxTreeList_FTPSites, &QTreeWidget::currentItemChanged, this, [this] {
    RowChosen();
    UpdateButtons();
  });
  // A double click on the row that is already current raises no currentItemChanged, so this is the
  // way to load its saved values again over edited fields.
  connect(dxTreeList_FTPSites, &QTreeWidget::itemDoubleClicked, this, [this] { RowChosen(); });
  // finished comes after both accept and reject, so the copied passwords go when the dialog
  // closes, even if the object lives on.
  connect(this, &QDialog::finished, this, [this] { WipeCopy(); });
  resize(620, 420);
  ShowRows();
  UpdateButtons();
}

// The body runs while the child widgets still exist, which WipeCopy needs because it ends in
// UpdateButtons.
TForm_ConfigFTPSites::~TForm_ConfigFTPSites() {
  WipeCopy();
  for (TKzFTPSiteObject& row : GridRows) Wipe(row.Password);
}

void TForm_ConfigFTPSites::WipeCopy() {
  for (TKzFTPSiteObject& row : Copied) Wipe(row.Password);
  Copied.clear();
  UpdateButtons();
}

// Gives the index into GridRows as well as into the tree, or -1 when no row is current.
int TForm_ConfigFTPSites::FocusedRow() const {
  QTreeWidgetItem* item = dxTreeList_FTPSites->currentItem();
  return item ? dxTreeList_FTPSites->indexOfTopLevelItem(item) : -1;
}

// A negative row clears the current item. Delete relies on this when the last remaining row goes:
// min(0, 0 - 1) is -1.
void TForm_ConfigFTPSites::FocusRow(int row) {
  dxTreeList_FTPSites->setCurrentItem(row >= 0 ? dxTreeList_FTPSites->topLevelItem(row) : nullptr);
}

// The index is read first because clear() destroys the items. Making the row current again runs
// RowChosen, which reloads the fields from GridRows; an index past the new end is dropped.
void TForm_ConfigFTPSites::ShowRows() {
  const int focused = FocusedRow();
  dxTreeList_FTPSites->clear();
  for (const TKzFTPSiteObject& site : GridRows) {
    auto* item = new QTreeWidgetItem(dxTreeList_FTPSites);
    item->setText(0, Q(site.Alias));
    item->setText(1, Q(site.Address));
    item->setText(2, Q(site.UserName));
    // The password is never shown; a saved one that could not be read says so.
    item->setText(3, site.PasswordUndeciphered() ? QStringLiteral("(unreadable)")
                     : site.Password.empty()     ? QString()
                                                 : kMask);
    item->setText(4, site.UseTls ? QStringLiteral("Yes") : QString());
  }
  if (focused >= 0 && focused < static_cast<int>(GridRows.size())) FocusRow(focused);
}

// Has to run after a change to GridRows, Copied or the current row, since the enabled states are
// worked out here and not bound to the data.
void TForm_ConfigFTPSites::UpdateButtons() {
  const bool row = FocusedRow() >= 0;
  BitBtn_Update->setEnabled(row);
  BitBtn_Delete->setEnabled(row);
  MenuItem_Copy->setEnabled(!GridRows.empty());
  MenuItem_Paste->setEnabled(CanPaste());
}

void TForm_ConfigFTPSites::RowChosen() {
  const int row = FocusedRow();
  if (row < 0) return;
  const TKzFTPSiteObject& site = GridRows[static_cast<size_t>(row)];
  RzEdit_Alias->setText(Q(site.Alias));
  RzEdit_Address->setText(Q(site.Address));
  RzEdit_UserName->setText(Q(site.UserName));
  RzMaskEdit_Password->setText(Q(site.Password));
  // Qt shows a placeholder only while the field is empty. Setting it to an empty text for a
  // readable row removes the hint left by the row before.
  RzMaskEdit_Password->setPlaceholderText(
      site.PasswordUndeciphered() ? QStringLiteral("the saved password cannot be read: enter it again") : QString());
  CheckBox_UseTls->setChecked(site.UseTls);
}

// Builds a site from the fields alone, so it knows nothing of an undeciphered password; Update
// carries that over from the old row.
TKzFTPSiteObject TForm_ConfigFTPSites::EditedSite() const {
  TKzFTPSiteObject site;
  site.Alias = S(RzEdit_Alias);
  site.Address = S(RzEdit_Address);
  site.UserName = S(RzEdit_UserName);
  site.Password = S(RzMaskEdit_Password);
  site.UseTls = CheckBox_UseTls->isChecked();
  return site;
}

// Checks the fields first and then looks for duplicates, showing at most one message. Add passes
// -1, which matches no index, so the site is compared with every row.
bool TForm_ConfigFTPSites::Refused(const TKzFTPSiteObject& site, int row) {
  if (const auto problem = FtpSiteFieldProblem(site)) {
    Prompts.ShowMessage(TMessageKind::Warning, *problem);
    return true;
  }
  for (size_t i = 0; i < GridRows.size(); ++i) {
    // Without this an update that keeps the alias or the address would collide with the row it
    // replaces.
    if (static_cast<int>(i) == row) continue;
    // One match is enough, alias or address, and case does not count: with "mirror" in the grid,
    // "Mirror" is refused even for another address.
    if (SameTextIgnoringCase(GridRows[i].Alias, site.Alias) ||
        SameTextIgnoringCase(GridRows[i].Address, site.Address)) {
      Prompts.ShowMessage(TMessageKind::Warning,
                          "Could not add FTP Address or Alias (" + site.Address + ").  It already exists in the list");
      return true;
    }
  }
  return false;
}

void TForm_ConfigFTPSites::Add() {
  const TKzFTPSiteObject site = EditedSite();
  if (Refused(site, -1)) return;
  GridRows.push_back(site);
  ShowRows();
  // The new site is the last row: after a push onto three rows the size is 4 and index 3 gets the
  // focus.
  FocusRow(static_cast<int>(GridRows.size()) - 1);
  UpdateButtons();
}

void TForm_ConfigFTPSites::Update() {
  const int row = FocusedRow();
  if (row < 0) return;
  TKzFTPSiteObject site = EditedSite();
  if (Refused(site, row)) return;
  TKzFTPSiteObject& old = GridRows[static_cast<size_t>(row)];
  // A password that could not be read stays as it was until a new one is typed.
  if (site.Password.empty() && old.PasswordUndeciphered()) site.UndecipheredPassword = old.UndecipheredPassword;
  old = site;
  ShowRows();
}

void TForm_ConfigFTPSites::Delete() {
  const int row = FocusedRow();
  if (row < 0) return;
  GridRows.erase(GridRows.begin() + row);
  ShowRows();
  // Focus stays at the same index, which is now the following site, or moves to the new last row:
  // deleting row 2 of three gives min(2, 1) = 1.
  FocusRow(std::min(row, static_cast<int>(GridRows.size()) - 1));
  UpdateButtons();
}

// Tests what the fields hold now, not the saved row, so a site can be tried before it is added.
void TForm_ConfigFTPSites::TestConnect() {
  const TKzFTPSiteObject site = EditedSite();
  TFtpClient client(Settings);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The connect runs off the GUI thread while this loop keeps the window painting. User input is
  // excluded so that no second command starts during the wait; client and site are borrowed by
  // reference from this stack frame.
  const std::string error = RunOffThread([&client, &site] { return client.Connect(site); },
                                         [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
  QApplication::restoreOverrideCursor();
  if (!error.empty())
    Prompts.ShowMessage(TMessageKind::Warning, "Problem Connecting to FTP Server\n\r\n\rFTP Error: " + error);
  // The outcome is decided by Connected(), not by whether an error text came back.
  if (client.Connected()) {
    Prompts.ShowMessage(TMessageKind::Information,
                        "Successfully connected to the FTP Server at address - " + site.Address);
    client.Disconnect();
  } else {
    Prompts.ShowMessage(TMessageKind::Warning, "Unable to Connect to the FTP Server at address - " + site.Address);
  }
}

// Hands over all rows at once; until this call the list is as it was when the dialog opened.
void TForm_ConfigFTPSites::Accept() {
  Sites.ReplaceSites(GridRows);
  accept();
}

void TForm_ConfigFTPSites::Copy() {
  // The earlier copy is overwritten before the assignment below replaces its rows.
  WipeCopy();
  Copied = GridRows;
  UpdateButtons();
}

// Replaces all the rows rather than appending, which would only produce duplicates. Copied is
// kept, so the same set can be pasted again to undo later edits.
void TForm_ConfigFTPSites::Paste() {
  if (Copied.empty()) return;
  GridRows = Copied;
  ShowRows();
  UpdateButtons();
}

}  // namespace orvalis
