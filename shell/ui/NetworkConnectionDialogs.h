// Add and Remove Network Connection: our own dialogs over gio mount.
#pragma once

#include <QDialog>

#include "shell/NetworkConnections.h"

class QComboBox;
class QLineEdit;
class QListWidget;

namespace orvalis {

class TUserPrompts;

// Asks for the share, user, domain and password; OK mounts it.
class TForm_NetworkConnection final : public QDialog {
  Q_OBJECT

 public:
  TForm_NetworkConnection(TUserPrompts& prompts, TGioProgram gio, QWidget* parent = nullptr);
  TNetworkShare Share() const;
  // Mounts; true when mounted (a failure has been shown).
  bool Connect();

  QLineEdit* Edit_Url;
  QLineEdit* Edit_User;
  QLineEdit* Edit_Domain;
  QLineEdit* Edit_Password;

 private:
  TUserPrompts& Prompts;
  TGioProgram Gio;
};

// Lists the network mounts; Disconnect unmounts the chosen one.
class TForm_NetworkDisconnect final : public QDialog {
  Q_OBJECT

 public:
  TForm_NetworkDisconnect(TUserPrompts& prompts, TGioProgram gio, std::vector<TNetworkMount> mounts,
                          QWidget* parent = nullptr);
  bool Disconnect();

  QListWidget* List_Mounts;

 private:
  TUserPrompts& Prompts;
  TGioProgram Gio;
  std::vector<TNetworkMount> Mounts;
};

}  // namespace orvalis
