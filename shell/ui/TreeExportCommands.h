// The main window's text exports of a Sizing: the tree as a column file, and the files of a
// directory as a file list (with its dialog "Files in Sizing Export").
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>

class QAction;

namespace orvalis {

class TInputObject;
class TSizingNode;
class TSizingTree;
class TUserPrompts;

class TForm_FileListExport final : public QDialog {
  Q_OBJECT

 public:
  // The directory whose file count the dialog shows.
  TForm_FileListExport(const TSizingNode& directory, QWidget* parent);

  QCheckBox* CheckBox_IncludeSubDirs = nullptr;
  QCheckBox* CheckBox_IncludeOwner = nullptr;
  QCheckBox* CheckBox_IncludeCompressed = nullptr;  // hidden here, as the file has no such column
  QLabel* Label_TotalFiles = nullptr;

 private:
  void ShowFileCount();
  const TSizingNode& Directory;
};

struct TTreeExportServices {
  QWidget* Owner;
  const TSizingTree& Tree;
  TInputObject& Input;
  TUserPrompts& Prompts;
  std::function<bool()> SizingInProgress;
  std::function<const TSizingNode*()> FocusedNode;
  const std::atomic<bool>& AbortFlag;
  QString StartFolder;  // where the save dialogs open
};

class TTreeExportCommands final : public QObject {
  Q_OBJECT

 public:
  // Asks for the file to write: (caption, folder, filter, default suffix) -> path, empty when cancelled.
  using TFileChooser =
      std::function<QString(const QString& caption, const QString& folder, const QString& filter, const QString&)>;

  explicit TTreeExportCommands(TTreeExportServices services, QObject* parent = nullptr);

  QAction* Action_SaveTreeToColumnFile = nullptr;
  QAction* Action_ExportFileListToFile = nullptr;

  // False when refused, cancelled or not written (each said so).
  bool SaveTreeToColumnFile();
  bool ExportFileListToFile();

  // Tests answer the dialogs themselves.
  void SetFileChooser(TFileChooser chooser) { ChooseFile = std::move(chooser); }
  std::function<void(QDialog&)> BeforeShow;

 private:
  bool Refused();
  TTreeExportServices S;
  TFileChooser ChooseFile;
};

}  // namespace orvalis
