#include "reports/ui/PermissionReportOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QSpinBox>

#include "engine/HandledException.h"

namespace orvalis {
namespace {

// The rows every permission report's body begins with; returns the body's layout.
QFormLayout* AddTreeLevelRows(QWidget* body, QSpinBox*& level, QCheckBox*& fullNames, QCheckBox*& visibleOnly) {
  auto* form = new QFormLayout(body);
  level = new QSpinBox(body);
  level->setObjectName(QStringLiteral("SpinEdit_Level"));
  level->setRange(-1, 999);
  level->setValue(-1);
  fullNames = new QCheckBox(body);
  fullNames->setObjectName(QStringLiteral("CheckBox_ShowFullDirNames"));
  visibleOnly = new QCheckBox(body);
  visibleOnly->setObjectName(QStringLiteral("CheckBox_ShowVisibleBranches"));
  form->addRow(QStringLiteral("Level to Print Below Selected Node :"), level);
  form->addRow(QStringLiteral("Show Full Directory Names :"), fullNames);
  form->addRow(QStringLiteral("Show Only Visible Branches:"), visibleOnly);
  return form;
}

TTreeReportOptions TreeOptions(const TTreeSelection& selection, const QSpinBox& level, const QCheckBox& fullNames,
                               const QCheckBox& visibleOnly) {
  TTreeReportOptions options;
  options.Start = selection.FocusedNode ? selection.FocusedNode() : nullptr;
  options.MaxDepth = level.value();
  options.FullNames = fullNames.isChecked();
  options.VisibleOnly = visibleOnly.isChecked();
  options.IsExpanded = selection.IsExpanded;
  return options;
}

// Progress of the files' lists, shown once reading takes a moment; Esc or Cancel stops it.
class TFileProgress {
 public:
  explicit TFileProgress(QWidget* parent)
      : Dialog(QStringLiteral("Reading the permissions of each file..."), QStringLiteral("Cancel"), 0, 0, parent) {
    Dialog.setWindowTitle(QStringLiteral("NTFS Permissions Report"));
    Dialog.setWindowModality(Qt::WindowModal);
    Dialog.setMinimumDuration(300);
    // Esc closes a dialog by rejecting it; here it must stop the reading too.
    QObject::connect(&Dialog, &QDialog::rejected, &Dialog, &QProgressDialog::cancel);
    Clock.start();
  }
  bool BeforeFile(const std::string& path) {
    ++Files;
    if (Files == 1 || Clock.elapsed() >= 50) {  // a label per file would cost more than the files
      Dialog.setLabelText(
          QStringLiteral("Reading the permissions of file %1:\n%2").arg(Files).arg(QString::fromStdString(path)));
      Dialog.setValue(0);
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
    : TForm_BaseReportOptions(TReportKind::NtfsPermissions, std::move(context), prompts, parent),
      Grid(reportGrid, defaultGrid),
      Selection(std::move(selection)) {
  QFormLayout* form =
      AddTreeLevelRows(Panel_Body, SpinEdit_Level, CheckBox_ShowFullDirNames, CheckBox_ShowVisibleBranches);
  CheckBox_ShowOnlyDifferences = new QCheckBox(Panel_Body);
  CheckBox_ShowOnlyDifferences->setObjectName(QStringLiteral("CheckBox_ShowOnlyDifferences"));
  form->addRow(QStringLiteral("Show Only Differences :"), CheckBox_ShowOnlyDifferences);
  auto* filesRow = new QWidget(Panel_Body);
  auto* filesLayout = new QHBoxLayout(filesRow);
  filesLayout->setContentsMargins(0, 0, 0, 0);
  CheckBox_ShowFiles = new QCheckBox(filesRow);
  CheckBox_ShowFiles->setObjectName(QStringLiteral("CheckBox_ShowFiles"));
  filesLayout->addWidget(CheckBox_ShowFiles);
  filesLayout->addWidget(new QLabel(QStringLiteral("(Warning : Long Report)"), filesRow));
  filesLayout->addStretch();
  form->addRow(QStringLiteral("Show Files :"), filesRow);
}

TPermissionReportOptions TForm_RO_NTFSPermissionsReport::Options() const {
  TPermissionReportOptions options;
  options.Tree = TreeOptions(Selection, *SpinEdit_Level, *CheckBox_ShowFullDirNames, *CheckBox_ShowVisibleBranches);
  options.OnlyDifferences = CheckBox_ShowOnlyDifferences->isChecked();
  options.ShowFiles = CheckBox_ShowFiles->isChecked();
  return options;
}

std::optional<TReportDocument> TForm_RO_NTFSPermissionsReport::PrepareReport() {
  TPermissionReportOptions options = Options();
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
    : TForm_BaseReportOptions(TReportKind::NovellRights, std::move(context), prompts, parent),
      Selection(std::move(selection)) {
  AddTreeLevelRows(Panel_Body, SpinEdit_Level, CheckBox_ShowFullDirNames, CheckBox_ShowVisibleBranches);
}

std::optional<TReportDocument> TForm_RO_NovellRightsReport::PrepareReport() {
  TPermissionReportOptions options;
  options.Tree = TreeOptions(Selection, *SpinEdit_Level, *CheckBox_ShowFullDirNames, *CheckBox_ShowVisibleBranches);
  try {
    return BuildNovellRightsReport(Context, options);
  } catch (const std::exception& error) {
    NoteHandledException("NetWare rights report", error);
    Problem(QString::fromUtf8(error.what()));
    return std::nullopt;
  }
}

}  // namespace orvalis
