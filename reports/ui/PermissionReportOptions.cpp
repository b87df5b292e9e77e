/*
 * Turns the state of two option dialogs into a TPermissionReportOptions and builds the permissions
 * or rights report from it. Both take the branch settings from TreeOptions(); the NTFS dialog adds
 * two boxes of its own. When files are to be listed, its PrepareReport also sets up a
 * TFileProgress and gives the builder a hook that reports to it and can stop the reading. An
 * exception from either builder becomes a message and an empty result.
 */
#include "reports/ui/PermissionReportOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>

#include "engine/HandledException.h"

namespace orvalis {
namespace {

// Progress of the files' lists, shown once reading takes a moment; Esc or Cancel stops it.
class TFileProgress {
 public:
  // The range 0 to 0 makes a busy bar, as the number of files is not known here. The clock has to
  // be started before BeforeFile first asks for the elapsed time.
  explicit TFileProgress(QWidget* parent)
      : Dialog(QStringLiteral("Reading the permissions of each file..."), QStringLiteral("Cancel"), 0, 0, parent) {
    Dialog.setWindowTitle(QStringLiteral("NTFS Permissions Report"));
    Dialog.setWindowModality(Qt::WindowModal);
    Dialog.setMinimumDuration(300);
    // Esc closes a dialog by rejecting it; here it must stop the reading too.
    QObject::connect(&Dialog, &QDialog::rejected, &Dialog, &QProgressDialog::cancel);
    Clock.start();
  }
  // Returns false once the user has cancelled. The first file sets the label at once, later ones
  // only when 50 ms have passed: at 2 ms a file, that is about one label in 25 files. Files counts
  // the ones without a label too, so the number shown is the true position.
  bool BeforeFile(const std::string& path) {
    ++Files;
    if (Files == 1 || Clock.elapsed() >= 50) {  // a label per file would cost more than the files
      Dialog.setLabelText(
          QStringLiteral("Reading the permissions of file %1:\n%2").arg(Files).arg(QString::fromStdString(path)));
      Dialog.setValue(0);
      // Lets a click on Cancel or a press of Esc arrive while the report is being built.
      QApplication::processEvents();
      Clock.restart();
    }
    return !Dialog.wasCanceled();
  }

 private:
  QProgressDialog Dialog;
  QElapsedTimer Clock;
  long Files = 0;
};

}  // namespace

TForm_RO_NTFSPermissionsReport::TForm_RO_NTFSPermissionsReport(TReportContext context, TTreeSelection selection,
                                                               TUserPrompts& prompts, QWidget* parent,
                                                               TExcelGrid reportGrid, TExcelGrid defaultGrid)
    : TForm_TreeSelectionOptions(TReportKind::NtfsPermissions, std::move(context), std::move(selection), prompts,
                                 parent),
      Grid(reportGrid, defaultGrid) {
  CheckBox_ShowOnlyDifferences = new QCheckBox(Panel_Body);
  CheckBox_ShowOnlyDifferences->setObjectName(QStringLiteral("CheckBox_ShowOnlyDifferences"));
  Form->addRow(QStringLiteral("Show Only Differences :"), CheckBox_ShowOnlyDifferences);
  // The box and its warning share one widget so that they fill a single form row; zero margins
  // keep the box in line with the one above.
  auto* filesRow = new QWidget(Panel_Body);
  auto* filesLayout = new QHBoxLayout(filesRow);
  filesLayout->setContentsMargins(0, 0, 0, 0);
  CheckBox_ShowFiles = new QCheckBox(filesRow);
  CheckBox_ShowFiles->setObjectName(QStringLiteral("CheckBox_ShowFiles"));
  filesLayout->addWidget(CheckBox_ShowFiles);
  filesLayout->addWidget(new QLabel(QStringLiteral("(Warning : Long Report)"), filesRow));
  filesLayout->addStretch();
  Form->addRow(QStringLiteral("Show Files :"), filesRow);
}

// Leaves BeforeFile unset; PrepareReport adds it for the length of one run.
TPermissionReportOptions TForm_RO_NTFSPermissionsReport::Options() const {
  TPermissionReportOptions options;
  options.Tree = TreeOptions();
  options.OnlyDifferences = CheckBox_ShowOnlyDifferences->isChecked();
  options.ShowFiles = CheckBox_ShowFiles->isChecked();
  return options;
}

std::optional<TReportDocument> TForm_RO_NTFSPermissionsReport::PrepareReport() {
  TPermissionReportOptions options = Options();
  // Declared outside the if and the try because the hook refers to it for as long as the report is
  // being built. It is filled in place, since a dialog can be neither copied nor moved, and stays
  // empty when no files are listed.
  std::optional<TFileProgress> progress;
  if (options.ShowFiles) {
    progress.emplace(this);
    options.BeforeFile = [&progress](const std::string& path) { return progress->BeforeFile(path); };
  }
  try {
    return BuildNtfsPermissionsReport(Context, options);  // nothing when the user stopped it
  } catch (const std::exception& error) {
    NoteHandledException("Permissions report", error);
    Problem(QString::fromUtf8(error.what()));
    return std::nullopt;
  }
}

TForm_RO_NovellRightsReport::TForm_RO_NovellRightsReport(TReportContext context, TTreeSelection selection,
                                                         TUserPrompts& prompts, QWidget* parent)
    : TForm_TreeSelectionOptions(TReportKind::NovellRights, std::move(context), std::move(selection), prompts, parent) {
}

std::optional<TReportDocument> TForm_RO_NovellRightsReport::PrepareReport() {
  // Only the branch settings are filled in; OnlyDifferences and ShowFiles keep their defaults, as
  // this dialog adds no boxes for them.
  TPermissionReportOptions options;
  options.Tree = TreeOptions();
  try {
    return BuildNovellRightsReport(Context, options);
  } catch (const std::exception& error) {
    NoteHandledException("NetWare rights report", error);
    Problem(QString::fromUtf8(error.what()));
    return std::nullopt;
  }
}

}  // namespace orvalis
