/*
 * Lets the user choose what a list of files contains, shows how long that list would be, and
 * builds it when the report is run. Directory() is the one source of the starting node, so the
 * estimate and the run both go through it. The estimate is worked out once in the constructor and
 * again whenever the sub-directory box is toggled, while PrepareReport reads all three boxes
 * afresh. BuildFileListReport makes the document, and two hooks tie it to a progress window.
 */
#include "reports/ui/FileListReportOptions.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QProgressDialog>

#include "engine/HandledException.h"
#include "engine/NumberFormat.h"

namespace orvalis {

TForm_RO_FileListReport::TForm_RO_FileListReport(TReportContext context, TTreeSelection selection, TInputObject& input,
                                                 TUserPrompts& prompts, QWidget* parent)
    : TForm_BaseReportOptions(TReportKind::FileList, std::move(context), prompts, parent),
      Selection(std::move(selection)),
      Input(input) {
  auto* grid = new QGridLayout(Panel_Body);
  CheckBox_IncSubDirFiles = new QCheckBox(QStringLiteral("Include Sub-directory Files"), Panel_Body);
  CheckBox_IncFileOwner = new QCheckBox(QStringLiteral("Include File Owner Information"), Panel_Body);
  CheckBox_IncCompSize = new QCheckBox(QStringLiteral("Include Compressed Size Information"), Panel_Body);
  grid->addWidget(CheckBox_IncSubDirFiles, 0, 0);
  grid->addWidget(CheckBox_IncFileOwner, 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("(Slows Reporrt down)"), Panel_Body), 1, 1);
  grid->addWidget(CheckBox_IncCompSize, 2, 0);
  grid->addWidget(new QLabel(QStringLiteral("(Slows Reporrt down)"), Panel_Body), 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Total Files for Report:"), Panel_Body), 3, 0);
  Label_TotalFiles = new QLabel(Panel_Body);
  Label_TotalFiles->setObjectName(QStringLiteral("Label_TotalFiles"));
  grid->addWidget(Label_TotalFiles, 3, 1, Qt::AlignRight);
  grid->addWidget(new QLabel(QStringLiteral("Estimated Report Size:"), Panel_Body), 4, 0);
  Label_TotalPages = new QLabel(Panel_Body);
  Label_TotalPages->setObjectName(QStringLiteral("Label_TotalPages"));
  grid->addWidget(Label_TotalPages, 4, 1, Qt::AlignRight);
  grid->addWidget(new QLabel(QStringLiteral("Pages"), Panel_Body), 4, 2);
  // Column 3 holds no widget, so it takes the spare width and columns 0 to 2 stay close together.
  grid->setColumnStretch(3, 1);
  // Only this box affects the estimate; the owner and compressed-size choices are not passed to
  // EstimateFileList.
  connect(CheckBox_IncSubDirFiles, &QCheckBox::toggled, this, &TForm_RO_FileListReport::UpdateEstimate);
  // Gives both labels their first values, so it has to come after they are created.
  UpdateEstimate();
}

// Falls back to the tree's first node when no focus function is set or it returns null. Callers
// still test the result for null.
const TSizingNode* TForm_RO_FileListReport::Directory() const {
  const TSizingNode* node = Selection.FocusedNode ? Selection.FocusedNode() : nullptr;
  return node ? node : Context.Tree.First();
}

void TForm_RO_FileListReport::UpdateEstimate() {
  const TSizingNode* node = Directory();
  if (!node) return;
  const TFileListEstimate estimate = EstimateFileList(node->Data(), CheckBox_IncSubDirFiles->isChecked());
  Label_TotalFiles->setText(QString::fromStdString(FormatNumber(estimate.Files, 15)).trimmed());
  Label_TotalPages->setText(QString::fromStdString(FormatNumber(estimate.Pages, 6)).trimmed());
}

std::optional<TReportDocument> TForm_RO_FileListReport::PrepareReport() {
  const TSizingNode* node = Directory();
  if (!node) return std::nullopt;
  TFileListOptions options;
  options.IncludeSubDirs = CheckBox_IncSubDirFiles->isChecked();
  options.IncludeOwner = CheckBox_IncFileOwner->isChecked();
  options.IncludeCompressed = CheckBox_IncCompSize->isChecked();
  const TFileListEstimate estimate = EstimateFileList(node->Data(), options.IncludeSubDirs);
  // The estimate sets the upper end of the bar. It is kept at 1 or more, because a range of 0 to 0
  // would show a busy bar instead.
  QProgressDialog progress(QStringLiteral("Listing the files of %1").arg(QString::fromStdString(node->Name())),
                           QStringLiteral("Cancel"), 0, std::max(1, static_cast<int>(estimate.Files)), this);
  progress.setWindowTitle(windowTitle());
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  QElapsedTimer clock;
  clock.start();
  TFileListWalkHooks hooks;
  // The cancelled flag changes while events are processed, which the Progress hook sees to, so
  // Cancel needs both hooks.
  hooks.Aborted = [&progress] { return progress.wasCanceled(); };
  // The window breathes every 20 ms, not once per directory.
  hooks.Progress = [&](size_t files, const std::string&) {
    if (clock.elapsed() < 20) return;
    clock.restart();
    // Stays one below the maximum, because a QProgressDialog resets itself by default on reaching
    // it. With an estimate of 100, a walk that finds 120 files stops at 99; with an estimate of 0
    // the maximum is 1 and the bar stays at 0.
    progress.setValue(std::min(progress.maximum() - 1, static_cast<int>(files)));
    QCoreApplication::processEvents();
  };
  try {
    std::optional<TReportDocument> document = BuildFileListReport(Context, *node, Input, options, hooks);
    progress.reset();
    return document;  // nothing when the user cancelled
  } catch (const std::exception& error) {
    NoteHandledException("File list report", error);
    Problem(QString::fromUtf8(error.what()));
    return std::nullopt;
  }
}

}  // namespace orvalis
