#include "reports/ui/PermissionReportOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QSpinBox>

namespace orvalis {
namespace {

// The rows every permission report's body begins with.
struct TTreeLevelControls {
  QSpinBox* SpinEdit_Level = nullptr;
  QCheckBox* CheckBox_ShowFullDirNames = nullptr;
  QCheckBox* CheckBox_ShowVisibleBranches = nullptr;
};

TTreeLevelControls AddTreeLevelRows(QWidget* body, QFormLayout* form) {
  TTreeLevelControls c;
  c.SpinEdit_Level = new QSpinBox(body);
  c.SpinEdit_Level->setObjectName(QStringLiteral("SpinEdit_Level"));
  c.SpinEdit_Level->setRange(-1, 999);
  c.SpinEdit_Level->setValue(-1);
  c.CheckBox_ShowFullDirNames = new QCheckBox(body);
  c.CheckBox_ShowFullDirNames->setObjectName(QStringLiteral("CheckBox_ShowFullDirNames"));
  c.CheckBox_ShowVisibleBranches = new QCheckBox(body);
  c.CheckBox_ShowVisibleBranches->setObjectName(QStringLiteral("CheckBox_ShowVisibleBranches"));
  form->addRow(QStringLiteral("Level to Print Below Selected Node :"), c.SpinEdit_Level);
  form->addRow(QStringLiteral("Show Full Directory Names :"), c.CheckBox_ShowFullDirNames);
  form->addRow(QStringLiteral("Show Only Visible Branches:"), c.CheckBox_ShowVisibleBranches);
  return c;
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
    Clock.start();
  }
  bool BeforeFile(const std::string& path) {
    ++Files;
    if (Clock.elapsed() >= 50) {  // a label per file would cost more than the files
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
  auto* form = new QFormLayout(Panel_Body);
  const TTreeLevelControls c = AddTreeLevelRows(Panel_Body, form);
  SpinEdit_Level = c.SpinEdit_Level;
  CheckBox_ShowFullDirNames = c.CheckBox_ShowFullDirNames;
  CheckBox_ShowVisibleBranches = c.CheckBox_ShowVisibleBranches;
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
    Problem(QString::fromUtf8(error.what()));
    return std::nullopt;
  }
}

TForm_RO_NovellRightsReport::TForm_RO_NovellRightsReport(TReportContext context, TTreeSelection selection,
                                                         TUserPrompts& prompts, QWidget* parent)
    : TForm_BaseReportOptions(TReportKind::NovellRights, std::move(context), prompts, parent),
      Selection(std::move(selection)) {
  auto* form = new QFormLayout(Panel_Body);
  const TTreeLevelControls c = AddTreeLevelRows(Panel_Body, form);
  SpinEdit_Level = c.SpinEdit_Level;
  CheckBox_ShowFullDirNames = c.CheckBox_ShowFullDirNames;
  CheckBox_ShowVisibleBranches = c.CheckBox_ShowVisibleBranches;
}

std::optional<TReportDocument> TForm_RO_NovellRightsReport::PrepareReport() {
  TPermissionReportOptions options;
  options.Tree = TreeOptions(Selection, *SpinEdit_Level, *CheckBox_ShowFullDirNames, *CheckBox_ShowVisibleBranches);
  try {
    return BuildNovellRightsReport(Context, options);
  } catch (const std::exception& error) {
    Problem(QString::fromUtf8(error.what()));
    return std::nullopt;
  }
}

}  // namespace orvalis
