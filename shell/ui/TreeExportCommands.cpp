/*
 * Writes the sizing tree to a column file, or the list of files in one directory to a text file.
 * Both commands first ask Refused, then get a name from ChooseFile, where an empty one means
 * cancelled, and do the work under a wait cursor. The file list has a dialog in between, which
 * shows the number of files and sets the options. A standard exception from the work is noted and
 * shown, and the command then returns false.
 */
#include "shell/ui/TreeExportCommands.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QVBoxLayout>

#include "engine/HandledException.h"
#include "engine/InputObject.h"
#include "engine/UserPrompts.h"
#include "sizing/SizingTree.h"
#include "sizing/TreeExports.h"

namespace orvalis {
namespace {

// The default suffix is added when the name has none, as the save dialog would.
QString WithSuffix(QString file, const QString& suffix) {
  // A dot counts as the start of a suffix only after the last slash. In "/data.old/tree" that
  // slash is at 9 and no dot follows from 10 on, so with "Txt" the name becomes
  // "/data.old/tree.Txt". Without a slash the search starts at 0. An empty name stays empty, so
  // that callers still see a cancelled choice.
  const int slash = file.lastIndexOf(QLatin1Char('/'));
  if (!file.isEmpty() && file.indexOf(QLatin1Char('.'), slash + 1) < 0) file += QLatin1Char('.') + suffix;
  return file;
}

// Holds the wait cursor for a scope. The destructor takes it off Qt's cursor stack on a return and
// on an exception alike, so the two calls stay matched.
class TWaitCursor {
 public:
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TForm_FileListExport::TForm_FileListExport(const TSizingNode& directory, QWidget* parent)
    : QDialog(parent), Directory(directory) {
  setObjectName(QStringLiteral("Form_FileListExport"));
  setWindowTitle(QStringLiteral("Files in Sizing Export"));
  auto* layout = new QVBoxLayout(this);
  auto* name = new QLabel(QString::fromStdString(directory.DiskPath()), this);
  layout->addWidget(name);
  Label_TotalFiles = new QLabel(this);
  Label_TotalFiles->setObjectName(QStringLiteral("Label_TotalFiles"));
  layout->addWidget(Label_TotalFiles);
  CheckBox_IncludeSubDirs = new QCheckBox(QStringLiteral("Include Sub-directory Files"), this);
  CheckBox_IncludeOwner = new QCheckBox(QStringLiteral("Include File Owner Information"), this);
  CheckBox_IncludeCompressed = new QCheckBox(QStringLiteral("Include Compressed Size Information"), this);
  CheckBox_IncludeCompressed->setVisible(false);
  for (QCheckBox* box : {CheckBox_IncludeSubDirs, CheckBox_IncludeOwner, CheckBox_IncludeCompressed})
    layout->addWidget(box);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // toggled fires on a change only, so the count for the initial state comes from the direct call
  // that follows.
  connect(CheckBox_IncludeSubDirs, &QCheckBox::toggled, this, [this] { ShowFileCount(); });
  ShowFileCount();
}

// Shows DirFiles when sub-directories are included and CurrDirFiles when not. The count is
// formatted as a floating-point number with no decimals, grouped as the locale does: 12345 reads
// "12,345" in US English.
void TForm_FileListExport::ShowFileCount() {
  const TDirInfo& d = Directory.Data();
  const double files = CheckBox_IncludeSubDirs->isChecked() ? d.DirFiles : d.CurrDirFiles;
  Label_TotalFiles->setText(QStringLiteral("Files: ") + QLocale().toString(files, 'f', 0));
}

TTreeExportCommands::TTreeExportCommands(TTreeExportServices services, QObject* parent)
    : QObject(parent), S(std::move(services)) {
  Action_SaveTreeToColumnFile = new QAction(QStringLiteral("Save Tree to &Column File"), this);
  Action_SaveTreeToColumnFile->setObjectName(QStringLiteral("Action_SaveTreeToColumnFile"));
  Action_ExportFileListToFile = new QAction(QStringLiteral("Export File List to &File"), this);
  Action_ExportFileListToFile->setObjectName(QStringLiteral("Action_ExportFileListToFile"));
  connect(Action_SaveTreeToColumnFile, &QAction::triggered, this, [this] { SaveTreeToColumnFile(); });
  connect(Action_ExportFileListToFile, &QAction::triggered, this, [this] { ExportFileListToFile(); });
  // A cancelled dialog gives an empty string, and so does value(0) on an empty selection; both
  // commands take that as the sign to stop.
  ChooseFile = [this](const QString& caption, const QString& folder, const QString& filter, const QString& suffix) {
    QFileDialog dialog(S.Owner, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
}

// Tells the user the reason itself, so callers just return. SizingInProgress may be unset, which
// counts as no Sizing running. It is asked before the tree, so the tree is not touched while a
// Sizing is under way.
bool TTreeExportCommands::Refused() {
  if (S.SizingInProgress && S.SizingInProgress()) {
    S.Prompts.ShowMessage(TMessageKind::Information, "Cannot process files while Sizing is in Progress!");
    return true;
  }
  if (S.Tree.IsEmpty()) {
    S.Prompts.ShowMessage(TMessageKind::Information, "No Files to Process - Perfrom sizing first!");
    return true;
  }
  return false;
}

bool TTreeExportCommands::SaveTreeToColumnFile() {
  if (Refused()) return false;
  const QString file = WithSuffix(ChooseFile(QStringLiteral("Save Tree to Column File"), S.StartFolder,
                                             QStringLiteral("Column Tree File (*.Txt)"), QStringLiteral("Txt")),
                                  QStringLiteral("Txt"));
  if (file.isEmpty()) return false;
  // Set after the file dialog has closed, so that the user chooses the name with the normal
  // cursor.
  TWaitCursor wait;
  try {
    SaveColumnFile(S.Tree, S.Input.ShowSizeIn, file.toStdString());
    return true;
  } catch (const std::exception& error) {
    NoteHandledException("Save Tree to Column File", error);
    S.Prompts.ShowMessage(TMessageKind::Warning, error.what());
    return false;
  }
}

bool TTreeExportCommands::ExportFileListToFile() {
  if (Refused()) return false;
  // The directory the dialog counts is the one listed: the focused one, else the first.
  const TSizingNode* focused = S.FocusedNode ? S.FocusedNode() : nullptr;
  // A focused node without a disk path is passed over in favour of the first one. First can be
  // dereferenced here because Refused has already turned away an empty tree.
  const TSizingNode& directory = focused && !focused->DiskPath().empty() ? *focused : *S.Tree.First();
  // The first node may have no disk path either, and then there is no directory on disk to list.
  if (directory.DiskPath().empty()) {
    S.Prompts.ShowMessage(TMessageKind::Information, "Select one of the sized directories to list its files.");
    return false;
  }
  TForm_FileListExport dialog(directory, S.Owner);
  // The optional hook gets the finished dialog before exec blocks, so it can still set the boxes
  // or connect to the dialog.
  if (BeforeShow) BeforeShow(dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QString file = WithSuffix(ChooseFile(QStringLiteral("Save Tree Report to Text File"), S.StartFolder,
                                             QStringLiteral("Text File (*.txt)"), QStringLiteral("txt")),
                                  QStringLiteral("txt"));
  if (file.isEmpty()) return false;
  TFileListOptions options;
  // The dialog is a local object and outlives exec, so its boxes can still be read after it has
  // closed.
  options.IncludeSubDirs = dialog.CheckBox_IncludeSubDirs->isChecked();
  options.IncludeOwner = dialog.CheckBox_IncludeOwner->isChecked();
  TWaitCursor wait;
  // Handles waiting events, such as repaints where the dialogs stood, before the export keeps this
  // thread busy.
  QApplication::processEvents();
  try {
    // The abort flag is passed by address, so a change made while the export runs can be seen
    // there.
    const TFileListExport result =
        ExportFileList(file.toStdString(), directory.DiskPath(), S.Input, options, &S.AbortFlag);
    // An abort comes back as a result, not as an exception. It gets its own message, and the
    // command returns false as it does for a failure.
    if (result.Aborted)
      S.Prompts.ShowMessage(TMessageKind::Information,
                            "File list export aborted; " + file.toStdString() + " was left as it was.");
    return !result.Aborted;
  } catch (const std::exception& error) {
    NoteHandledException("File list export", error);
    S.Prompts.ShowMessage(TMessageKind::Warning, error.what());
    return false;
  }
}

}  // namespace orvalis
