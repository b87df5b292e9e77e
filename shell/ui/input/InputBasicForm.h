// "Input - Basic": what to size (directories, masks, excluded directories), the size unit,
// the root title and the switches of the additional statistics.
#pragma once

#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

#include "engine/InputObject.h"
#include "shell/ui/input/InputEditorForm.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace orvalis {

// The parent of a directory for "Go up one directory": nothing above "/", and a text without
// any "/" stays as it is.
std::string UpOneDirectory(std::string_view path);

class TForm_Input_Basic final : public TInputEditorForm {
  Q_OBJECT

 public:
  TForm_Input_Basic(TInputEditorServices services, QWidget* parent = nullptr);

  void ShowInputSpec() override;
  void CollectInputSpec() override;

  QString Directory() const;
  void SetDirectory(const QString& directory);

  void BrowseDirectory();
  void GoUpOneDirectory();
  void EditExcludedDirs();
  void EditMultipleDirs();
  TSizeUnit ChosenUnit() const;

  QLineEdit* Edit_DirectoryName = nullptr;
  QToolButton* SpeedButton_Directory = nullptr;
  QToolButton* SpeedButton_UpOneDirectory = nullptr;
  QToolButton* SpeedButton_MultipleDirs = nullptr;
  QToolButton* SpeedButton_FTPSites = nullptr;
  QLineEdit* Edit_FileSpecs = nullptr;
  QLineEdit* Edit_ExcFileSpecs = nullptr;
  QLineEdit* Edit_ExcludedDirs = nullptr;
  QCheckBox* CheckBox_StayOnOneFileSystem = nullptr;
  QToolButton* SpeedButton_ExcludedDirs = nullptr;
  QRadioButton* RadioButton_SSBytes = nullptr;
  QRadioButton* RadioButton_SSKB = nullptr;
  QRadioButton* RadioButton_SSMB = nullptr;
  QRadioButton* RadioButton_SSGB = nullptr;
  QLineEdit* Edit_RootNodeTitle = nullptr;

  // The "Gather Additional Statistics:" boxes with the field each one writes.
  struct TStatsBox {
    QCheckBox* Box;
    bool TInputObject::*Field;
  };
  std::vector<TStatsBox> StatsBoxes;
  QCheckBox* StatsBox(bool TInputObject::*field) const;

 signals:
  // "Configure FTP Sites" was asked for; the main window opens it.
  void FtpSitesWanted();

 private:
  void UnitChosen();
  QWidget* CreateStatsGroup();
  void StatsBoxClicked(const TStatsBox& entry);
  // Whether this system keeps owners and access lists; otherwise the message and false.
  bool PlatformHasOwners();
};

}  // namespace orvalis
