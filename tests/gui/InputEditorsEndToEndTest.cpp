// Input specs made only through the editors and saved by the window size, in a fresh batch
// process given them with /I=, exactly as the same input specs built in code.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"
#include "shell/KzAppConfig.h"
#include "shell/LogToFile.h"
#include "shell/session/OrvalisSession.h"
#include "shell/ui/FileCommands.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/input/CategoryEditorDialog.h"
#include "shell/ui/input/InputAnalysisOptionsForm.h"
#include "shell/ui/input/InputBasicForm.h"
#include "shell/ui/input/InputEditors.h"
#include "shell/ui/input/InputSelectionForm.h"
#include "shell/ui/input/InputTreeOptionsForm.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TestSupport.h"
#include "xmlio/InputSpecFile.h"

using namespace orvalis;
using orvalis::test::TTempDir;

namespace {

// Binary mode keeps line endings as written, so comparing two results is a byte comparison. A file
// that cannot be opened gives an empty string, not an error, so callers must check for that
// themselves.
std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The results file without what differs between two runs of the same Sizing: when it ran, how
// long it took, and the volume's free space, which other programs change meanwhile.
std::string WithoutRunTimes(std::string text) {
  // Each stamp such as "2024-01-02 03:04:05" becomes "(time)" wherever it stands in the text, not
  // just inside particular elements.
  static const std::regex stamp(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
  // The captured name is written back, so the element stays and only its content goes:
  // <DriveFree>123</DriveFree> becomes <DriveFree></DriveFree>. An element present in one run and
  // absent in the other therefore still shows as a difference.
  static const std::regex varying(R"(<(TotalDuration|DriveUsed|DriveFree)>[^<]*</)");
  text = std::regex_replace(text, varying, "<$1></");
  return std::regex_replace(text, stamp, "(time)");
}

// Every field has a different value, so swapped fields, such as month and day, would show up. Both
// constants must match the EncodeDateTime calls in the coded specs.
const QDateTime kStart(QDate(2001, 2, 3), QTime(4, 5, 6));
const QDateTime kEnd(QDate(2035, 6, 7), QTime(8, 9, 10));

}  // namespace

// QtTest runs the private slots as tests, in the order they are declared. Each builds its own
// home, session and window, so neither depends on what the other left behind.
class TInputEditorsEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void EditedInputSpecsSizeLikeTheCodedOnes();
  void EditorsFollowTheInputSpecsAndTheNavigator();
};

// Creates a tree in which nearly every file tests one filter, fills in the specs through the
// window's controls and saves them, then builds equal specs in code. The two saved files must
// match byte for byte, and so must the cleaned results of the two batch runs over the same tree.
void TInputEditorsEndToEndTest::EditedInputSpecsSizeLikeTheCodedOnes() {
  TTempDir data;
  data.MakeFile("tree/keep/a.txt", 1500);
  data.MakeFile("tree/keep/b.log", 700);
  data.MakeFile("tree/keep/tiny.txt", 50);                         // under the size filter
  // The name has 30 characters, against the limit of 20 set below.
  data.MakeFile("tree/keep/a_very_long_file_name_here.txt", 900);  // over the name length
  data.MakeFile("tree/keep/skipme.txt", 5000);                     // an excluded name
  data.MakeFile("tree/keep/image.png", 5000);                      // not an included mask
  data.MakeFile("tree/cache/c.txt", 9000);                         // an excluded directory
  data.MakeFile("tree/deep/er/d.txt", 123456);
  data.MakeFile("tree/.hidden.txt", 4000);  // hidden: excluded by attribute
  const std::string tree = data / "tree";

  // Built only through the controls of a real main window.
  TTempDir home;
  TRecordingPrompts prompts;
  TOrvalisSession session(TAppPaths::UnderHome(home.Path(), home.Path()), prompts, false);
  TKzAppConfig& config = session.Config();
  TInputObject& input = session.Input;
  TOutputObject& output = session.Output;
  TForm_Main window(TMainServices{session});
  TInputEditors& e = window.InputEditors();
  TForm_Input_Basic& basic = *e.Basic();
  basic.Edit_DirectoryName->setText(QString::fromStdString(tree));
  basic.Edit_FileSpecs->setText("*.txt;*.log");
  basic.Edit_ExcFileSpecs->setText("skip*");
  // Written in capitals while the directory is "cache", so its 9000 bytes stay out of the total
  // only if the match ignores case.
  basic.Edit_ExcludedDirs->setText("CACHE");
  basic.RadioButton_SSKB->setChecked(true);
  basic.Edit_RootNodeTitle->setText("Everything");
  // click() toggles a box instead of setting it, so the loop relies on all four flags starting
  // off; the coded specs set them to true.
  for (bool TInputObject::*field : {&TInputObject::DoUpdateFileTypeStats, &TInputObject::DoUpdateFileExtentStats,
                                    &TInputObject::DoUpdateTop10SizeStats, &TInputObject::DoUpdateFileNameSizeStats})
    basic.StatsBox(field)->click();
  TForm_Input_Selection& sel = *e.Selection();
  sel.AttrButton('H', TForm_Input_Selection::Exclude)->setChecked(true);
  sel.ComboBox_FileSizeComp->setCurrentText(">");
  sel.FnpNumericEdit_FileSize->setValue(100);
  sel.ComboBox_FileNameSizeComp->setCurrentText("<=");
  sel.FnpNumericEdit_FileNameSize->setValue(20);
  sel.DateTimePicker_StartDate->setDateTime(kStart);
  sel.DateTimePicker_EndDate->setDateTime(kEnd);
  sel.CheckBox_FileDateRangeActive->setChecked(true);
  TForm_Input_TreeOptions& treeOptions = *e.TreeOptions();
  treeOptions.RzDateTimeEdit_ActivityStartDate->setDateTime(kStart);
  treeOptions.RzDateTimeEdit_ActivityEndDate->setDateTime(kEnd);
  treeOptions.CheckBox_ShowOwnerinTree->setChecked(false);
  e.AnalysisOptions()->Pie.MaxElements->setValue(15);
  e.AnalysisOptions()->RzSpinEdit_Top10Elements->setValue(3);
  // Must be installed before the button is clicked, because the click leads to this call. It edits
  // the dialog in place of a user. The cast is unchecked and holds only while the category editor
  // is the dialog being run.
  e.Dialogs().RunModal = [](QDialog* d) {
    auto& dialog = *static_cast<TCategoryEditorDialog*>(d);
    // The same zero-based row as bands[5] in the coded specs.
    dialog.SelectRow(5);
    dialog.RzEdit_Desc->setText("Over 100KB");
    // The band runs from 100001 to 1e9, so d.txt with its 123456 bytes falls inside it.
    dialog.RzNumericEdit_MinSize->setValue(100001);
    dialog.RzNumericEdit_MaxSize->setValue(1e9);
    dialog.BitBtn_Update->click();
    dialog.BitBtn_Accept->click();
    return true;
  };
  e.AnalysisOptions()->BitBtn_ConfigureSizeCats->click();
  const std::string edited = data / "Edited.INP";
  // The lambda returns the path at once, so no file dialog waits for a user. It holds "edited" by
  // reference, so that string must outlive the trigger.
  window.FileCommands().SetFileChooser(
      [&](bool, const QString&, const QString&, const QString&) { return QString::fromStdString(edited); });
  window.FileCommands().Action_SaveInputObject->trigger();
  QVERIFY(prompts.Entries().empty());

  // The same input specs in code.
  TInputObject coded;
  coded.Directory = tree;
  coded.IncFileSpecs = "*.txt;*.log";
  coded.ExcFileSpecs = "skip*";
  coded.ExcludeDirs = {"CACHE"};
  coded.ShowSizeIn = TSizeUnit::KB;
  coded.RootNodeTitle = "Everything";
  coded.DoUpdateFileTypeStats = coded.DoUpdateFileExtentStats = true;
  coded.DoUpdateTop10SizeStats = coded.DoUpdateFileNameSizeStats = true;
  // Bit 1 is the letter H: it is taken out of the included set here and put alone in the excluded
  // set below, as the Exclude button does. IncFileAttr is computed from this set, so it has to be
  // assigned afterwards.
  coded.IncFileType = kAllAttributeLetters & ~TAttrSet{1u << 1};
  coded.IncFileAttr = AttrMaskOf(coded.IncFileType);
  coded.ExcFileType = 1u << 1;
  coded.ExcFileAttr = 2;
  coded.FileSizeComp = TComparison::Greater;
  coded.FileSize = 100;
  coded.FileNameSizeComp = TComparison::LessOrEqual;
  coded.FileNameSize = 20;
  coded.FileStartDate = coded.ActivityStartDate = EncodeDateTime(2001, 2, 3, 4, 5, 6);
  coded.FileEndDate = coded.ActivityEndDate = EncodeDateTime(2035, 6, 7, 8, 9, 10);
  coded.FileDateComp = true;
  coded.TreeView_GetDirOwner = false;
  coded.AnalysisPieGraphMaxElem = 15;
  coded.Top10Elements = 3;
  // A copy, taken before Clear() empties the list; row 5 is replaced in it and all rows are added
  // again in order. Add takes the maximum before the minimum, the reverse of the initializer for
  // bands[5].
  std::vector<TCustSizeInputInfo> bands = coded.CustomSizeInputInfo.Items();
  bands[5] = {0, "Over 100KB", 100001, 1e9};
  coded.CustomSizeInputInfo.Clear();
  for (const auto& b : bands) coded.CustomSizeInputInfo.Add(b.Name, 0, b.MaxSize, b.MinSize);
  const std::string codedFile = data / "Coded.INP";
  SaveInputXML(coded, codedFile);
  QCOMPARE(ReadAll(edited), ReadAll(codedFile));

  // Each file given to a fresh batch process.
  std::string results[2];
  const std::string specs[2] = {edited, codedFile};
  for (int i = 0; i < 2; ++i) {
    // A new home for each run, passed through ORVALIS_HOME, so nothing the first run stores there
    // can affect the second.
    TTempDir runHome;
    // Written beside the scanned tree, not in it, so the first run's output does not change what
    // the second run measures.
    const std::string out = data / ("run" + std::to_string(i) + ".OUT");
    const auto run =
        test::RunProgram(ORVALIS_BINARY, {"/B", "/I=" + specs[i], "/SAVE=" + out}, {{"ORVALIS_HOME", runHome.Path()}});
    QVERIFY2(run.ExitCode == 0, run.Output.c_str());
    results[i] = WithoutRunTimes(ReadAll(out));
  }
  // Two missing or empty files would compare equal, so this has to be ruled out before the
  // comparison.
  QVERIFY(!results[0].empty());
  QCOMPARE(results[0], results[1]);
  // The filters did their work: a.txt, b.log and d.txt only.
  QVERIFY(results[0].find("123456") != std::string::npos);
  QVERIFY(results[0].find("125656") != std::string::npos);  // 1500 + 700 + 123456
  QVERIFY(results[0].find("Over 100KB") != std::string::npos);
}

// Loads specs through the file command and checks that the editors show them, then switches
// editors through the navigator, and finally locks and unlocks input.
void TInputEditorsEndToEndTest::EditorsFollowTheInputSpecsAndTheNavigator() {
  TTempDir home;
  TRecordingPrompts prompts;
  TOrvalisSession session(TAppPaths::UnderHome(home.Path(), home.Path()), prompts, false);
  TKzAppConfig& config = session.Config();
  // Both settings are made before the window is constructed, so they are in place whenever it
  // reads them.
  config.ShowTipsAtStart = false;
  config.UseSavePositions = false;
  TInputObject& input = session.Input;
  TOutputObject& output = session.Output;
  TForm_Main window(TMainServices{session});

  // Load Input Specs shows the loaded file in every editor.
  TInputObject other;
  other.IncFileSpecs = "*.doc";
  other.FileOwnerComp = true;
  other.FileOwner = "daemon";
  other.GraphOtherSliceText = "Rest";
  const std::string file = home / "Other.INP";
  SaveInputXML(other, file);
  window.FileCommands().SetFileChooser(
      [&](bool, const QString&, const QString&, const QString&) { return QString::fromStdString(file); });
  window.FileCommands().Action_LoadInputObject->trigger();
  QCOMPARE(window.InputEditors().Basic()->Edit_FileSpecs->text(), QStringLiteral("*.doc"));
  QCOMPARE(window.InputEditors().Selection()->Edit_FileOwner->text(), QStringLiteral("daemon"));

  // The navigator lists the five editors; a click docks the chosen one in the input area.
  window.show();
  // A widget counts as visible only when its ancestors are shown too, so the isVisible checks need
  // the window on screen first.
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QVERIFY(window.InputEditors().Basic()->isVisible());
  // Looked up by object name; findChild returns null when nothing matches, hence the check before
  // it is used.
  const auto navigator = window.findChild<QTreeWidget*>(QStringLiteral("dxTreeList_InputNavigator"));
  QVERIFY(navigator);
  QStringList nodes;
  for (int i = 0; i < navigator->topLevelItemCount(); ++i) nodes << navigator->topLevelItem(i)->text(0);
  QCOMPARE(nodes, TInputEditors::NodeNames());
  // Emitting the signal stands in for a mouse click. Item 1 is the selection editor, as the checks
  // that follow confirm.
  emit navigator->itemClicked(navigator->topLevelItem(1), 0);
  QVERIFY(window.InputEditors().Selection()->isVisible());
  QVERIFY(!window.InputEditors().Basic()->isVisible());  // the area holds one editor by default

  // Read-only while a Sizing runs.
  window.SetSizingInProgress(true);
  // isEnabled() is also false when an ancestor is disabled, so this holds whether the field itself
  // or a parent is locked.
  QVERIFY(!window.InputEditors().Selection()->Edit_FileOwner->isEnabled());
  window.SetSizingInProgress(false);
  QVERIFY(window.InputEditors().Selection()->Edit_FileOwner->isEnabled());
  window.close();
}

// Needs a QApplication that already exists, since the tests create widgets. qExec returns 0 when
// every test passes, which the caller adds to its failure count.
int RunInputEditorsEndToEndTest(int argc, char** argv) {
  TInputEditorsEndToEndTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "InputEditorsEndToEndTest.moc"
