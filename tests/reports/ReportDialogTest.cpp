// The report options dialog, its launch checks and the designer, driven as a user would.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <filesystem>

#include "reports/ReportRenderer.h"
#include "reports/ui/AnalysisReportOptions.h"
#include "reports/ui/FileListReportOptions.h"
#include "reports/ui/ReportCommands.h"
#include "reports/ui/ReportDesigner.h"
#include "reports/ui/ReportPrinting.h"
#include "reports/ui/TreeReportOptions.h"
#include "tests/reports/ReportFiles.h"
#include "tests/reports/ReportTestFixture.h"
#include "tests/support/QtTestMain.h"

using namespace orvalis;

namespace {

// Runs the report dialogs, the launch commands and the template designer through their real
// widgets, then reads back the files they write. The fixture swaps the dialog's file chooser for a
// queue of prepared names, so a test queues its names first and clicks the accept button
// afterwards. Tests that own a dialog show it and click directly. Tests that go through
// TReportCommands hook BeforeShow instead and queue their clicks on a timer, because the command
// does not return until the dialog closes. Prompts are recorded rather than shown, and refused
// launches are judged by them.
struct TFileRequest {
  QString Filter, Suffix;
};

class ReportDialogTest : public testing::Test {
 protected:
  // The file dialog answers with the given names in turn and records what it was asked.
  void AnswerFiles(TForm_BaseReportOptions& dialog, std::vector<std::string> names) {
    // Replaces whatever answers are left but keeps Requests, so request counts run over the whole
    // test. The chooser holds a pointer to the fixture, which outlives the dialogs because they
    // live inside the test body.
    Answers = std::move(names);
    dialog.ChooseFile = [this](const QString& filter, const QString& suffix) {
      Requests.push_back({filter, suffix});
      // An empty queue stands for a cancelled file dialog. The request is recorded before this
      // check, so a cancelled choice still counts as asked.
      if (Answers.empty()) return QString();
      QString name = QString::fromStdString(Answers.front());
      Answers.erase(Answers.begin());
      // What the file dialog does with a name typed without an extension.
      if (!suffix.isEmpty() && QFileInfo(name).suffix().isEmpty()) name += "." + suffix;
      return name;
    };
  }
  // Picks an output format by its visible caption. A caption that matches no button leaves the
  // earlier selection in place without a failure, so the text has to match exactly.
  void Choose(TForm_BaseReportOptions& dialog, const char* item) {
    for (QAbstractButton* button : dialog.RzRadioGroup_RepOutputSelection->buttons())
      if (button->text() == QLatin1String(item)) button->setChecked(true);
  }
  // The services point into the fixture's tree, input and prompts, so later changes to those are
  // seen by commands already built. By default no sizing is running, which lets the launch checks
  // go on to their next question.
  TReportServices Services(std::function<bool()> running = [] { return false; }) {
    return {nullptr, Sized.Context(), Prompts, std::move(running), {}, {}, &Sized.Input};
  }
  std::string Out(const std::string& name) const { return Sized.Dir / name; }

  test::TSizedTree Sized;
  TRecordingPrompts Prompts;
  std::vector<std::string> Answers;
  std::vector<TFileRequest> Requests;
};

}  // namespace

TEST_F(ReportDialogTest, ExportCommandPreselectsExcelAndRunWritesTheSpreadsheet) {
  TReportCommands commands(Services());
  commands.BeforeShow = [this](QDialog& shown) {
    auto& dialog = static_cast<TForm_BaseReportOptions&>(shown);
    // The command blocks in the dialog's own event loop, so the clicks are queued with a zero
    // timer that fires once that loop runs. Using the dialog as context drops the call if the
    // dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [this, &dialog] {
      QCoreApplication::processEvents();  // the dialog's own start-up messages
      EXPECT_EQ(dialog.RzRadioGroup_RepOutputSelection->checkedButton()->text(), QStringLiteral("Excel"));
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Analysis: File Extent Report Options"));
      AnswerFiles(dialog, {Out("ext")});
      dialog.BitBtn_Accept->click();
      // Accept writes the report but leaves the dialog open. Without this click the command would
      // never return, and it is also why the result below is Rejected although a file was written.
      dialog.BitBtn_Cancel->click();
    });
  };
  EXPECT_EQ(commands.RunAnalysisReport(TReportKind::Extension, true), QDialog::Rejected);
  ASSERT_EQ(Requests.size(), 1u);
  // The name was given as "ext", so the requested suffix decides the file: "ext" plus "." plus
  // "xlsx" gives the ext.xlsx read next.
  EXPECT_EQ(Requests[0].Suffix, QStringLiteral("xlsx"));
  const test::TSheet sheet = test::ReadXlsx(Out("ext.xlsx"));
  const int bin = test::FindRow(sheet, "bin");
  ASSERT_GT(bin, 0);
  EXPECT_TRUE(sheet.at(bin).at("B").Number);
  // The warning depends on the machine running the test, so it is checked only where no printer is
  // set up. It has to be the first prompt recorded.
  if (!HasPrinters()) {
    ASSERT_FALSE(Prompts.Messages().empty());
    EXPECT_EQ(Prompts.Messages().front(),
              "No Printers Installed.  You need to have a printer configured to use reports properly.");
  }
}

TEST_F(ReportDialogTest, TwoRunsInOneDialogAskEachTimeAndHonourTheBandBoxes) {
  Sized.Product.WebSite = "https://orvalis.test/";  // the footer line this test looks for
  TForm_RO_AnalysisReport dialog(TReportKind::Size, Sized.Context(), Prompts, nullptr);
  dialog.show();
  Choose(dialog, "PDF");
  AnswerFiles(dialog, {Out("first"), Out("second.pdf")});
  // The first run leaves both bands out and the second puts them back, in the same dialog. This
  // shows that the boxes are read at each run and that nothing sticks from the run before.
  dialog.RzCheckBox_ExcHeader->setChecked(true);
  dialog.RzCheckBox_ExcFooter->setChecked(true);
  dialog.BitBtn_Accept->click();
  dialog.RzCheckBox_ExcHeader->setChecked(false);
  dialog.RzCheckBox_ExcFooter->setChecked(false);
  dialog.BitBtn_Accept->click();
  ASSERT_EQ(Requests.size(), 2u);
  EXPECT_EQ(Requests[0].Suffix, QStringLiteral("pdf"));
  const std::string first = test::PdfText(Out("first.pdf"));
  const std::string second = test::PdfText(Out("second.pdf"));
  EXPECT_EQ(first.find("Analysis Report - Size"), std::string::npos);
  EXPECT_EQ(first.find("on the web at"), std::string::npos);
  EXPECT_NE(second.find("Analysis Report - Size"), std::string::npos);
  EXPECT_NE(second.find("on the web at"), std::string::npos);

  // A cancelled file choice runs again into the previous file.
  AnswerFiles(dialog, {});
  // The file is removed first, so finding it again proves that this run wrote it. Otherwise the
  // copy from the second run would satisfy the check.
  std::filesystem::remove(Out("second.pdf"));
  dialog.BitBtn_Accept->click();
  EXPECT_TRUE(std::filesystem::exists(Out("second.pdf")));
}

TEST_F(ReportDialogTest, XhtmlKeepsANameWithoutExtension) {
  TForm_RO_AnalysisReport dialog(TReportKind::Owner, Sized.Context(), Prompts, nullptr);
  dialog.show();
  Choose(dialog, "XHTML");
  AnswerFiles(dialog, {Out("owners")});
  dialog.BitBtn_Accept->click();
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_EQ(Requests[0].Filter, QStringLiteral("XHTML (*.htm)"));
  // With an empty suffix the chooser adds nothing, so the report must land in a file named exactly
  // "owners".
  EXPECT_TRUE(Requests[0].Suffix.isEmpty());
  EXPECT_NE(test::ReadWholeFile(Out("owners")).find("<html xmlns=\"http://www.w3.org/1999/xhtml\""), std::string::npos);
}

TEST_F(ReportDialogTest, TreeDialogOptionsShapeTheReport) {
  // Stands in for the node selected in the main window. Its sibling "other" lies outside this
  // subtree, which is why the first report must not mention it.
  const TSizingNode* sub = &Sized.Tree.First()->Child(0);
  TForm_RO_TreeReport dialog(Sized.Context(), {[sub] { return sub; }, {}}, Prompts, nullptr);
  dialog.show();
  // -1 sets no depth limit, so the first run reaches "deep" below the start node. Level 0 keeps
  // the start node alone, and "deep" disappears from the second run.
  EXPECT_EQ(dialog.SpinEdit_Level->value(), -1);
  Choose(dialog, "RTF");
  AnswerFiles(dialog, {Out("sub.rtf"), Out("level0.rtf")});
  dialog.BitBtn_Accept->click();
  EXPECT_NE(test::ReadWholeFile(Out("sub.rtf")).find("deep"), std::string::npos);
  EXPECT_EQ(test::ReadWholeFile(Out("sub.rtf")).find("other"), std::string::npos);
  dialog.SpinEdit_Level->setValue(0);
  dialog.BitBtn_Accept->click();
  EXPECT_EQ(test::ReadWholeFile(Out("level0.rtf")).find("deep"), std::string::npos);
}

TEST_F(ReportDialogTest, FileListDialogEstimatesThenWalksWithItsOptions) {
  TReportCommands commands(Services());
  commands.BeforeShow = [this](QDialog& shown) {
    // The cast to a reference throws if the command opened some other kind of dialog, so a wrong
    // dialog cannot slip through.
    auto& dialog = dynamic_cast<TForm_RO_FileListReport&>(shown);
    QTimer::singleShot(0, &dialog, [this, &dialog] {
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("File List Report Options"));
      EXPECT_EQ(dialog.RzRadioGroup_RepOutputSelection->checkedButton()->text(), QStringLiteral("Excel"));
      // The focused (first) directory holds 2 files of its own and 5 with its sub-directories.
      EXPECT_EQ(dialog.Label_TotalFiles->text(), QStringLiteral("2"));
      EXPECT_EQ(dialog.Label_TotalPages->text(), QStringLiteral("0"));
      // The label is read straight after the box is set, with no event processing between, so the
      // estimate has to be refreshed within the change itself.
      dialog.CheckBox_IncSubDirFiles->setChecked(true);
      EXPECT_EQ(dialog.Label_TotalFiles->text(), QStringLiteral("5"));
      Choose(dialog, "PDF");
      AnswerFiles(dialog, {Out("files.pdf")});
      dialog.BitBtn_Accept->click();
      dialog.BitBtn_Cancel->click();
    });
  };
  EXPECT_EQ(commands.RunFileListReport(true), QDialog::Rejected);
  const std::string text = test::PdfText(Out("files.pdf"), true);
  EXPECT_NE(text.find("Orvalis File List Report"), std::string::npos) << text;
  EXPECT_NE(text.find("delta.bin"), std::string::npos) << text;
  // Clearing comes last because the first run needs the tree. The -1 means the launch was refused
  // before a dialog opened, and it differs from QDialog::Rejected, which is 0.
  Sized.Tree.Clear();
  EXPECT_EQ(commands.RunFileListReport(false), -1);
  EXPECT_EQ(Prompts.Messages().back(), "No Report/Lines to Print - Perfrom sizing first!");
}

TEST_F(ReportDialogTest, LaunchChecksRefuseWithTheirMessages) {
  bool running = true;
  // The flag is captured by reference, so setting it to false further down changes what the same
  // commands object sees.
  TReportCommands commands(Services([&running] { return running; }));
  commands.BeforeShow = [](QDialog&) { ADD_FAILURE() << "a refused report showed its dialog"; };
  EXPECT_EQ(commands.RunTreeReport(false), -1);
  EXPECT_EQ(commands.RunAnalysisReport(TReportKind::Size, false), -1);
  // One entry is passed so that the list is not empty. The refusal can then come only from the
  // running sizing, not from missing drive data.
  EXPECT_EQ(commands.RunDriveReport({TDriveEntry{}}, false), -1);
  running = false;
  EXPECT_EQ(commands.RunDriveReport({}, true), -1);
  // Only the owner figures are emptied and the tree stays filled, which brings up the message
  // about owner stats instead of the general one.
  Sized.Output.FileOwnerStats.Clear();
  EXPECT_EQ(commands.RunAnalysisReport(TReportKind::Owner, true), -1);
  // The whole list is compared, so five refused launches must give exactly five prompts in this
  // order. An added prompt, such as the printer warning, would fail here.
  EXPECT_EQ(Prompts.Messages(),
            (std::vector<std::string>{"Cannot Run a report while Sizing is in Progress!",
                                      "Cannot Run a report while Sizing is in Progress!",
                                      "Cannot Run a report while Sizing is in Progress!",
                                      "No Drive Information to Report On.  Please collect Drive Information",
                                      "No Report/Lines to Print - Perfrom sizing and gather Owner Stats first!"}));
  Sized.Tree.Clear();
  EXPECT_EQ(commands.RunTreeReport(false), -1);
  EXPECT_EQ(Prompts.Messages().back(), "No Report/Lines to Print - Perfrom sizing first!");
}

TEST_F(ReportDialogTest, DesignerMovesAFieldAndTheNextRunShowsItMoved) {
  TForm_RO_AnalysisReport dialog(TReportKind::Extension, Sized.Context(), Prompts, nullptr);
  dialog.show();
  Choose(dialog, "PDF");
  AnswerFiles(dialog, {Out("before.pdf"), Out("after.pdf")});
  dialog.BitBtn_Accept->click();

  // The dialog was created before this template is saved and is used again afterwards, so the
  // template has to be loaded for each run and not kept from the dialog's construction.
  TForm_ReportDesigner designer(LoadTemplateFor(TReportKind::Extension, Sized.Context()), TReportKind::Extension,
                                Sized.Context(), nullptr);
  designer.show();
  ASSERT_TRUE(designer.SelectItem(QStringLiteral("Catagory")));
  designer.MoveSelected(40, 0);
  designer.SpinEdit_FontSize->setValue(11);
  ASSERT_TRUE(designer.SaveTemplate());
  const TReportTemplate saved = LoadReportTemplate(designer.TemplateFile());
  const auto field = std::find_if(saved.Detail.Items.begin(), saved.Detail.Items.end(),
                                  [](const TReportItem& i) { return i.Text == QLatin1String("Catagory"); });
  ASSERT_NE(field, saved.Detail.Items.end());
  // Positions are in millimetres. The field started at 0.5, and moving it by 40 gives 40.5. The
  // tolerance leaves room for rounding on the way through the file.
  EXPECT_NEAR(field->Rect.left(), 40.5, 0.01);
  EXPECT_EQ(field->FontSize, 11);

  dialog.BitBtn_Accept->click();
  // On paper smaller than the Letter page it was laid out on, the page shrinks to fit.
  EXPECT_NEAR(test::PdfWordLeft(Out("after.pdf"), "bin") - test::PdfWordLeft(Out("before.pdf"), "bin"),
              113.4 * PaperFit(saved), 2.0);
}

TEST_F(ReportDialogTest, DesignerResizesAddsAndRemovesItemsAndTheNextRunShowsThem) {
  TForm_ReportDesigner designer(LoadTemplateFor(TReportKind::Size, Sized.Context()), TReportKind::Size, Sized.Context(),
                                nullptr);
  designer.show();
  EXPECT_TRUE(designer.FieldNames().contains(QStringLiteral("DirectorySized")));
  // What "Add Label" and "Add Field" ask is answered here; they add to the selected item's band.
  std::vector<QString> answers{QStringLiteral("Checked by the storage team"), QStringLiteral("Files")};
  // Answers are used up in order, one for each add button clicked. Another add in this test needs
  // another entry in the list.
  designer.AskItemText = [&](TReportItemKind, const QStringList&) {
    const QString answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  };
  // WebLink sits in the footer, so selecting it first is what sends the new label there, as the
  // saved footer confirms.
  ASSERT_TRUE(designer.SelectItem(QStringLiteral("WebLink")));
  designer.Button_AddLabel->click();
  designer.MoveSelected(60, 0);
  // The 1 skips an earlier item with the same text and reaches the one in the detail band. "Size"
  // is picked the same way below.
  ASSERT_TRUE(designer.SelectItem(QStringLiteral("Files"), 1));
  designer.Button_Remove->click();
  ASSERT_TRUE(designer.SelectItem(QStringLiteral("Catagory")));
  designer.Button_AddField->click();  // "Files" again, now at the left of the detail band
  ASSERT_TRUE(designer.SelectItem(QStringLiteral("Size"), 1));
  designer.ResizeSelected(4, 3);
  EXPECT_EQ(designer.SpinEdit_Width->value(), 4);
  ASSERT_TRUE(designer.SaveTemplate());

  const TReportTemplate saved = LoadReportTemplate(designer.TemplateFile());
  const auto find = [](const TReportBand& band, const char* text) {
    return std::find_if(band.Items.begin(), band.Items.end(),
                        [text](const TReportItem& i) { return i.Text == QLatin1String(text); });
  };
  ASSERT_NE(find(saved.Footer, "Checked by the storage team"), saved.Footer.Items.end());
  const auto files = find(saved.Detail, "Files");
  ASSERT_NE(files, saved.Detail.Items.end());
  EXPECT_EQ(files->Kind, TReportItemKind::Field);
  EXPECT_EQ(files->Rect.left(), 0);
  // One match shows both halves of the edit: the original field is gone, and the added one was
  // stored once.
  EXPECT_EQ(std::count_if(saved.Detail.Items.begin(), saved.Detail.Items.end(),
                          [](const TReportItem& i) { return i.Text == QLatin1String("Files"); }),
            1);
  EXPECT_EQ(find(saved.Detail, "Size")->Rect.width(), 4);

  TForm_RO_AnalysisReport dialog(TReportKind::Size, Sized.Context(), Prompts, nullptr);
  dialog.show();
  Choose(dialog, "PDF");
  AnswerFiles(dialog, {Out("designed.pdf")});
  dialog.BitBtn_Accept->click();
  const std::string text = test::PdfText(Out("designed.pdf"), true);
  EXPECT_NE(text.find("Checked by the storage team"), std::string::npos) << text;
  // The sizes no longer fit their 4 mm: cut short with an ellipsis; the file counts lead the line.
  EXPECT_NE(text.find("\u2026"), std::string::npos) << text;
}

// The tests create widgets, and Qt needs a QApplication for those. A QCoreApplication would not
// do.
int main(int argc, char** argv) { return orvalis::test::RunTestsWithQt<QApplication>(argc, argv); }
