// The report options dialog every report runs through: where the output goes (preview and
// print, or a file format), which bands to leave out, the report's own options in the body,
// and Run, Close and Edit Report. The dialog stays open after a run so the user can run again.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "reports/ReportBuilder.h"
#include "reports/ReportExport.h"

class QButtonGroup;
class QCheckBox;
class QPushButton;

namespace orvalis {

class TUserPrompts;

class TForm_BaseReportOptions : public QDialog {
  Q_OBJECT

 public:
  // 0 none, 1 Print, 2 PDF, 3 Excel, 4 RTF, 5 HTML, 6 XHTML, 7 JPEG, 8 GIF, 9 BMP, 10 SVG.
  int OutputMode = 1;
  QString OutputFileName;

  QWidget* Panel_Body = nullptr;
  QButtonGroup* RzRadioGroup_RepOutputSelection = nullptr;
  QCheckBox* RzCheckBox_ExcHeader = nullptr;
  QCheckBox* RzCheckBox_ExcFooter = nullptr;
  QPushButton* BitBtn_EditReport = nullptr;
  QPushButton* BitBtn_Accept = nullptr;
  QPushButton* BitBtn_Cancel = nullptr;

  // Chooses the file of a file output; tests replace it. Returns empty when cancelled.
  std::function<QString(const QString& filter, const QString& defaultSuffix)> ChooseFile;

 public slots:
  void BitBtn_AcceptClick();

 protected:
  TForm_BaseReportOptions(TReportKind kind, TReportContext context, TUserPrompts& prompts, QWidget* parent);
  void showEvent(QShowEvent* event) override;

  // The report with its data as of now; nothing when it cannot be built (reported).
  virtual std::optional<TReportDocument> PrepareReport() = 0;
  void Problem(const QString& text);
  // The report build() makes; nothing when it throws (a template that cannot be read), reported.
  std::optional<TReportDocument> Guarded(const std::function<TReportDocument()>& build);

  TReportKind Kind;
  TReportContext Context;
  TUserPrompts& Prompts;

 private:
  void EditReport();
  void Preview(const TReportDocument& document);
  QString AskForFile(const QString& filter, const QString& defaultSuffix);
};

}  // namespace orvalis
