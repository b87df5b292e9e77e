// "Configure FTP Sites": the list of FTP sites edited in a grid (the password column masked),
// with Add, Update, Delete, Test Connect, Copy and Paste; Accept replaces the site list by the
// grid's rows, Cancel leaves it as it was.
#pragma once

#include <QDialog>
#include <vector>

#include "sizing/ftp/FtpClient.h"
#include "sizing/ftp/KzFTPSiteObject.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace orvalis {

class TKzFTPSiteList;
class TUserPrompts;

class TForm_ConfigFTPSites final : public QDialog {
  Q_OBJECT

 public:
  TForm_ConfigFTPSites(TKzFTPSiteList& sites, TFtpClientSettings settings, TUserPrompts& prompts,
                       QWidget* parent = nullptr);
  ~TForm_ConfigFTPSites() override;

  void Add();
  void Update();
  void Delete();
  void TestConnect();
  void Accept();
  void Copy();
  void Paste();

  const std::vector<TKzFTPSiteObject>& Rows() const { return GridRows; }
  int FocusedRow() const;
  void FocusRow(int row);
  bool CanPaste() const { return !Copied.empty(); }

  QLineEdit* RzEdit_Alias = nullptr;
  QLineEdit* RzEdit_Address = nullptr;
  QLineEdit* RzEdit_UserName = nullptr;
  QLineEdit* RzMaskEdit_Password = nullptr;
  QCheckBox* CheckBox_UseTls = nullptr;
  QTreeWidget* dxTreeList_FTPSites = nullptr;
  QPushButton* BitBtn_Add = nullptr;
  QPushButton* BitBtn_Update = nullptr;
  QPushButton* BitBtn_Delete = nullptr;
  QPushButton* BitBtn_TestConnect = nullptr;
  QPushButton* BitBtn_Accept = nullptr;
  QPushButton* BitBtn_Cancel = nullptr;
  QAction* MenuItem_Copy = nullptr;
  QAction* MenuItem_Paste = nullptr;

 private:
  TKzFTPSiteObject EditedSite() const;
  // The message for a site the grid cannot take (row: the row it replaces, or -1), or false.
  bool Refused(const TKzFTPSiteObject& site, int row);
  void ShowRows();
  void RowChosen();
  void UpdateButtons();
  void WipeCopy();

  TKzFTPSiteList& Sites;
  TFtpClientSettings Settings;
  TUserPrompts& Prompts;
  std::vector<TKzFTPSiteObject> GridRows;
  std::vector<TKzFTPSiteObject> Copied;  // lives with the dialog: no password is kept after it
};

}  // namespace orvalis
