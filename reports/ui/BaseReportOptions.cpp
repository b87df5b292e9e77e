/*
 * Runs a report from its options dialog: the user picks an output, and Run asks for a file where
 * one is needed, has the report prepared, then previews or exports it. One table of choices feeds
 * both the radio buttons and the run, tied together by the mode number. PrepareReport supplies the
 * document, and Guarded turns a failed build into a message and an empty result. The dialog stays
 * open after a run, so the output mode and file name carry over to the next one.
 */
#include "reports/ui/BaseReportOptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <array>

#include "engine/HandledException.h"
#include "engine/UserPrompts.h"
#include "reports/ui/ReportDesigner.h"
#include "reports/ui/ReportPrinting.h"

namespace orvalis {
namespace {

// Mode is both the button's id and the value kept in OutputMode; it is not the position in the
// table. The format of the print entry is never used, because a print run ends with the preview.
struct TOutputChoice {
  const char* Item;
  int Mode;
  const char* Filter;  // empty for print
  const char* Suffix;
  TReportFormat Format;
};

// In the order of the choice buttons. Spreadsheets are .xlsx; SVG pages stand in for metafiles.
constexpr std::array<TOutputChoice, 10> kChoices{{
    {"Print", 1, "", "", TReportFormat::Pdf},
    {"Excel", 3, "Excel (*.xlsx)", "xlsx", TReportFormat::Excel},
    {"PDF", 2, "PDF (*.pdf)", "pdf", TReportFormat::Pdf},
    {"RTF", 4, "RTF (*.rtf)", "rtf", TReportFormat::Rtf},
    {"HTML", 5, "HTML (*.htm)", "htm", TReportFormat::Html},
    {"XHTML", 6, "XHTML (*.htm)", "", TReportFormat::Xhtml},
    {"GIF", 8, "GIF (*.gif)", "GIF", TReportFormat::Gif},
    {"JPEG", 7, "JPeg (*.jpg)", "jpg", TReportFormat::Jpeg},
    {"BMP", 9, "Bitmap (*.bmp)", "bmp", TReportFormat::Bmp},
    {"SVG", 10, "SVG (*.svg)", "svg", TReportFormat::Svg},
}};

// Searched by mode because the table is in button order: mode 3 stands at index 1, mode 2 at index
// 2. An unknown mode, such as 0 for no selection, gives nullptr.
const TOutputChoice* ChoiceOfMode(int mode) {
  for (const TOutputChoice& c : kChoices)
    if (c.Mode == mode) return &c;
  return nullptr;
}

}  // namespace

TForm_BaseReportOptions::TForm_BaseReportOptions(TReportKind kind, TReportContext context, TUserPrompts& prompts,
                                                 QWidget* parent)
    : QDialog(parent), Kind(kind), Context(std::move(context)), Prompts(prompts) {
  // The texts are passed with their sizes, so they need no terminating zero.
  setObjectName(QString::fromUtf8(InfoOf(kind).FormName.data(), static_cast<qsizetype>(InfoOf(kind).FormName.size())));
  setWindowTitle(QString::fromUtf8(InfoOf(kind).Caption.data(), static_cast<qsizetype>(InfoOf(kind).Caption.size())));
  auto* layout = new QVBoxLayout(this);
  Panel_Body = new QWidget(this);
  Panel_Body->setObjectName(QStringLiteral("Panel_Body"));
  // The body is left empty here, and its stretch of 1 gives it the spare height.
  layout->addWidget(Panel_Body, 1);

  auto* outputBox = new QGroupBox(QStringLiteral("Report Output Selection:"), this);
  outputBox->setObjectName(QStringLiteral("RzRadioGroup_RepOutputSelection"));
  outputBox->setToolTip(QStringLiteral("Select where to direct the output from the report"));
  auto* grid = new QGridLayout(outputBox);
  RzRadioGroup_RepOutputSelection = new QButtonGroup(this);
  for (size_t i = 0; i < kChoices.size(); ++i) {
    auto* button = new QRadioButton(QString::fromUtf8(kChoices[i].Item), outputBox);
    RzRadioGroup_RepOutputSelection->addButton(button, kChoices[i].Mode);
    // Eight buttons to a row: the tenth, index 9, lands in row 1, column 1.
    grid->addWidget(button, static_cast<int>(i / 8), static_cast<int>(i % 8));
  }
  layout->addWidget(outputBox);

  auto* exclude = new QGroupBox(QStringLiteral("Exclude from Report:"), this);
  exclude->setObjectName(QStringLiteral("RzGroupBox_Exclude"));
  auto* excludeRow = new QHBoxLayout(exclude);
  RzCheckBox_ExcHeader = new QCheckBox(QStringLiteral("Header"), exclude);
  RzCheckBox_ExcFooter = new QCheckBox(QStringLiteral("Footer"), exclude);
  excludeRow->addWidget(RzCheckBox_ExcHeader);
  excludeRow->addWidget(RzCheckBox_ExcFooter);
  excludeRow->addStretch();
  layout->addWidget(exclude);

  auto* buttons = new QHBoxLayout;
  BitBtn_EditReport = new QPushButton(QStringLiteral("Edit Report"), this);
  BitBtn_EditReport->setToolTip(QStringLiteral("Edit the Report"));
  BitBtn_Accept = new QPushButton(QStringLiteral("&Run"), this);
  BitBtn_Accept->setToolTip(QStringLiteral("Run the Report"));
  BitBtn_Accept->setDefault(true);
  BitBtn_Cancel = new QPushButton(QStringLiteral("&Close"), this);
  BitBtn_Cancel->setToolTip(QStringLiteral("Close without running the report"));
  buttons->addWidget(BitBtn_EditReport);
  buttons->addStretch();
  buttons->addWidget(BitBtn_Accept);
  buttons->addWidget(BitBtn_Cancel);
  layout->addLayout(buttons);

  connect(BitBtn_Accept, &QPushButton::clicked, this, &TForm_BaseReportOptions::BitBtn_AcceptClick);
  connect(BitBtn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(BitBtn_EditReport, &QPushButton::clicked, this, &TForm_BaseReportOptions::EditReport);
  // Run asks through this member and not through AskForFile directly, so another function assigned
  // here takes the place of the file dialog.
  ChooseFile = [this](const QString& filter, const QString& suffix) { return AskForFile(filter, suffix); };
}

void TForm_BaseReportOptions::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The last mode used is selected again, while the two exclusions start cleared at each showing.
  // A mode without a button leaves the selection as it is.
  if (QAbstractButton* button = RzRadioGroup_RepOutputSelection->button(OutputMode)) button->setChecked(true);
  RzCheckBox_ExcHeader->setChecked(false);
  RzCheckBox_ExcFooter->setChecked(false);
  // Said once the dialog stands, so that the message does not hold up its layout.
  if (!HasPrinters())
    QTimer::singleShot(0, this, [this] {
      // The dialog is the timer's context object, so the message is dropped if the dialog is
      // destroyed before the timer fires.
      Prompts.ShowMessage(TMessageKind::Information,
                          "No Printers Installed.  You need to have a printer configured to use reports properly.");
    });
}

// Returns an empty string when the user cancels, which the caller takes as no new choice.
QString TForm_BaseReportOptions::AskForFile(const QString& filter, const QString& defaultSuffix) {
  QFileDialog dialog(this, QStringLiteral("Select/Create File to Save Report output to"),
                     QCoreApplication::applicationDirPath(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Added only to a name typed without an extension: with pdf, usage becomes usage.pdf.
  dialog.setDefaultSuffix(defaultSuffix);
  // The option is a negative one, so false keeps the question before an existing file is replaced.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                 : QString();
}

void TForm_BaseReportOptions::BitBtn_AcceptClick() {
  // With no button checked the group reports -1, which becomes 0; no choice has that mode, so the
  // run ends quietly.
  OutputMode = RzRadioGroup_RepOutputSelection->checkedId() > 0 ? RzRadioGroup_RepOutputSelection->checkedId() : 0;
  const TOutputChoice* choice = ChoiceOfMode(OutputMode);
  if (!choice) return;
  if (OutputMode != 1) {
    // A cancelled choice keeps the file of the previous run in this dialog.
    const QString chosen = ChooseFile(QString::fromUtf8(choice->Filter), QString::fromUtf8(choice->Suffix));
    if (!chosen.isEmpty()) OutputFileName = chosen;
    // Only a cancel before any file was chosen gets here with an empty name, and then nothing is
    // prepared.
    if (OutputFileName.isEmpty()) return;
  }
  std::optional<TReportDocument> document = PrepareReport();
  // No message from here: where Guarded returned the empty result, it has already shown the
  // reason.
  if (!document) return;
  // Set after the document is built, so the check boxes override what it carried, for preview and
  // export alike.
  document->ExcludeHeader = RzCheckBox_ExcHeader->isChecked();
  document->ExcludeFooter = RzCheckBox_ExcFooter->isChecked();
  if (OutputMode == 1) {
    Preview(*document);
    return;
  }
  try {
    // The adjusted spreadsheet name stays local; OutputFileName keeps the name as chosen, so a
    // later run in another format does not inherit it.
    const QString target =
        choice->Format == TReportFormat::Excel ? SpreadsheetFileName(OutputFileName) : OutputFileName;
    ExportReport(*document, choice->Format, target);
  } catch (const std::exception& error) {
    NoteHandledException("Report export", error);
    Problem(QString::fromUtf8(error.what()));
  }
}

void TForm_BaseReportOptions::Preview(const TReportDocument& document) {
  QPrinter printer(QPrinter::HighResolution);
  if (HasPrinters()) printer.setPrinterName(DefaultPrinterName());
  QPrintPreviewDialog preview(&printer, this);
  preview.setWindowTitle(document.Title);
  // The handler may run several times while the preview is open. Holding the document by reference
  // works because exec returns only after the preview has closed, within the document's lifetime.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this, &document](QPrinter* target) {
    QString error;
    // Printing reports failure through its return value and the error text, which is passed on as
    // a warning.
    if (!PrintReport(document, *target, error)) Problem(error);
  });
  preview.resize(1000, 760);  // the size it keeps where no window manager maximises it
  preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
  preview.exec();
}

void TForm_BaseReportOptions::EditReport() {
  try {
    // The template is loaded inside the try block, so one that cannot be read is reported the same
    // way as a failure in the designer.
    TForm_ReportDesigner designer(LoadTemplateFor(Kind, Context), Kind, Context, this);
    designer.exec();
  } catch (const std::exception& error) {
    NoteHandledException("Report designer", error);
    Problem(QString::fromUtf8(error.what()));
  }
}

// Lets a PrepareReport return the outcome of a throwing build directly: the exception is noted and
// shown here, and the empty result makes the run stop.
std::optional<TReportDocument> TForm_BaseReportOptions::Guarded(const std::function<TReportDocument()>& build) {
  try {
    return build();
  } catch (const std::exception& error) {
    NoteHandledException("Report", error);
    Problem(QString::fromUtf8(error.what()));
    return std::nullopt;
  }
}

// Messages go through Prompts, as the printer notice does, so whoever supplies it decides how they
// appear.
void TForm_BaseReportOptions::Problem(const QString& text) {
  Prompts.ShowMessage(TMessageKind::Warning, text.toStdString());
}

}  // namespace orvalis
