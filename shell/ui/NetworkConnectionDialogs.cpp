/*
 * Builds the two dialogs that mount and unmount network folders through gio. Both take the same
 * path: the accept button runs the work under a wait cursor, the outcome is turned into a message,
 * and an empty message means success and closes the dialog. Any other message goes to the prompts
 * and the dialog stays open for another try. The list of mounts is handed in by the caller and is
 * not read again while the dialog is open.
 */
#include "shell/ui/NetworkConnectionDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/UserPrompts.h"

namespace orvalis {
namespace {

// The wait cursor while gio works.
template <class TWork>
auto Waiting(TWork work) {
  // Qt keeps override cursors on a stack, so this push must be matched by the restore below. The
  // result is held in a local so that the normal cursor is back before the caller shows a message;
  // work must therefore return a value.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  auto result = work();
  QApplication::restoreOverrideCursor();
  return result;
}

}  // namespace

TForm_NetworkConnection::TForm_NetworkConnection(TUserPrompts& prompts, TGioProgram gio, QWidget* parent)
    : QDialog(parent), Prompts(prompts), Gio(std::move(gio)) {
  setObjectName(QStringLiteral("Form_NetworkConnection"));
  setWindowTitle(QStringLiteral("Add Network Connection"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      new QLabel(QStringLiteral("Mount a shared folder of another computer:\n"
                                "smb://server/share, nfs://server/export or sftp://server/folder")));
  auto* form = new QFormLayout;
  Edit_Url = new QLineEdit;
  Edit_Url->setObjectName(QStringLiteral("Edit_Url"));
  Edit_Url->setMinimumWidth(360);
  Edit_User = new QLineEdit;
  Edit_User->setObjectName(QStringLiteral("Edit_User"));
  Edit_Domain = new QLineEdit;
  Edit_Domain->setObjectName(QStringLiteral("Edit_Domain"));
  Edit_Domain->setPlaceholderText(QStringLiteral("SMB only, e.g. WORKGROUP"));
  Edit_Password = new QLineEdit;
  Edit_Password->setObjectName(QStringLiteral("Edit_Password"));
  Edit_Password->setEchoMode(QLineEdit::Password);
  form->addRow(QStringLiteral("Folder:"), Edit_Url);
  form->addRow(QStringLiteral("User:"), Edit_User);
  form->addRow(QStringLiteral("Domain:"), Edit_Domain);
  form->addRow(QStringLiteral("Password:"), Edit_Password);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Connect"));
  // The button is not wired straight to accept: a refused address or a failed mount leaves the
  // dialog open with the address and user still there to correct.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (Connect()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

TNetworkShare TForm_NetworkConnection::Share() const {
  return {Edit_Url->text().trimmed().toStdString(), Edit_User->text().trimmed().toStdString(),
          Edit_Domain->text().trimmed().toStdString(), Edit_Password->text().toStdString()};
}

// The address is checked before gio is started, and a bad one returns with the password still in
// its field. Once a mount has been tried the password is cleared, whether it worked or not, so a
// second try needs it typed again.
bool TForm_NetworkConnection::Connect() {
  const TNetworkShare share = Share();
  if (const std::string problem = CheckShareUrl(share.Url); !problem.empty()) {
    Prompts.ShowMessage(TMessageKind::Warning, problem);
    return false;
  }
  const TGioOutcome outcome = Waiting([&] { return MountShare(share, Gio); });
  Edit_Password->clear();  // kept no longer than it is needed
  if (const std::string message = ConnectMessage(outcome); !message.empty()) {
    Prompts.ShowMessage(TMessageKind::Warning, message);
    return false;
  }
  return true;
}

TForm_NetworkDisconnect::TForm_NetworkDisconnect(TUserPrompts& prompts, TGioProgram gio,
                                                 std::vector<TNetworkMount> mounts, QWidget* parent)
    : QDialog(parent), Prompts(prompts), Gio(std::move(gio)), Mounts(std::move(mounts)) {
  setObjectName(QStringLiteral("Form_NetworkDisconnect"));
  setWindowTitle(QStringLiteral("Remove Network Connection"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(Mounts.empty() ? QStringLiteral("No network folder is mounted.")
                                              : QStringLiteral("Choose the network folder to disconnect:")));
  List_Mounts = new QListWidget;
  List_Mounts->setObjectName(QStringLiteral("List_Mounts"));
  // Rows are added in the order of Mounts, so a row number is also an index into Mounts.
  // Disconnect relies on that: sorting or filtering the list alone would unmount the wrong folder.
  for (const TNetworkMount& m : Mounts)
    List_Mounts->addItem(QString::fromStdString(m.MountPoint + "   (" + m.Source + ", " + m.FileSystem + ")"));
  List_Mounts->setCurrentRow(0);
  List_Mounts->setMinimumWidth(460);
  layout->addWidget(List_Mounts);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Disconnect"));
  buttons->button(QDialogButtonBox::Ok)->setEnabled(!Mounts.empty());
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (Disconnect()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

bool TForm_NetworkDisconnect::Disconnect() {
  const int row = List_Mounts->currentRow();
  // The current row is -1 when nothing is selected, as in an empty list. The dialog then stays
  // open without a message.
  if (row < 0 || row >= static_cast<int>(Mounts.size())) return false;
  const TGioOutcome outcome = Waiting([&] { return UnmountShare(Mounts[static_cast<size_t>(row)].MountPoint, Gio); });
  if (const std::string message = DisconnectMessage(outcome); !message.empty()) {
    Prompts.ShowMessage(TMessageKind::Warning, message);
    return false;
  }
  return true;
}

}  // namespace orvalis
