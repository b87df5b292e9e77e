// The window's export commands after a real Sizing: their refusals, the column file, the file
// list with its dialog, and the spreadsheet written straight from the focused node.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <fstream>
#include <sstream>

#include "reports/ui/ReportCommands.h"
#include "shell/ui/TreeExportCommands.h"
#include "tests/gui/GuiSession.h"
#include "tests/reports/ReportFiles.h"

using namespace orvalis;
using orvalis::test::TSession;
using orvalis::test::TTempDir;

namespace {

// Leaves the session with two directories: the root with 1000 bytes of its own and sub with 2500.
// The column file and spreadsheet tests look for exactly these rows.
void SizeTwoFiles(TSession& s, const TTempDir& tree) {
  tree.MakeFile("a.txt", 1000);
  tree.MakeFile("sub/b.log", 2500);
  s.Size(tree.Path());
}

}  // namespace

// Each slot builds its own session and replaces the hooks that would ask for a file or show a
// dialog, so the export commands run without a user.
class TExportCommandsGuiTest : public QObject {
  Q_OBJECT

 private slots:
  void EachExportRefusesWithItsOwnText();
  void ColumnFileOfTheWholeTree();
  void FileListOfTheFocusedDirectoryWithTheDialogsChoices();
  void TreeReportStraightToASpreadsheet();
};

// Goes through the refusals in the order the window's state allows: no Sizing yet, a Sizing marked
// as running, then a finished one without permissions. Every command must stop before it asks for
// a file or opens a dialog.
void TExportCommandsGuiTest::EachExportRefusesWithItsOwnText() {
  TSession s;
  TTreeExportCommands& exports = s.Window->TreeExports();
  TReportCommands& reports = s.Window->ReportCommands();
  // Both file questions answer with this path, so a command that got past its refusal would aim at
  // a file that must not exist at the end.
  const QString never = QStringLiteral("/nonexistent/never-written");
  exports.SetFileChooser([&](const QString&, const QString&, const QString&, const QString&) { return never; });
  reports.AskSpreadsheetFile = [&] { return never; };
  int dialogs = 0;
  // Counts each dialog and closes it at once, so a missing refusal fails the count below instead
  // of blocking the test.
  reports.BeforeShow = [&](QDialog& dialog) {
    ++dialogs;
    QTimer::singleShot(0, &dialog, &QDialog::reject);
  };
  // A command with the texts it must give without a Sizing and during one.
  struct Case {
    QAction* action;
    std::string empty, running;
  };
  // The texts are compared whole, so a change of wording in the program has to be repeated here.
  const std::string treeEmpty =
      "No Sizing Information to Report On.  Please perform sizing before running reports/exports";
  const std::string treeRunning = "Sizing in Progress - cannot run reports until sizing is complete";
  const std::string filesEmpty = "No Files to Process - Perfrom sizing first!";
  const std::string filesRunning = "Cannot process files while Sizing is in Progress!";
  const std::vector<Case> cases = {
      {reports.Action_ExportTreeReport, treeEmpty, treeRunning},
      {reports.Action_ExportPermissions, "No Report/Lines to Print - Perfrom sizing first!",
       "Cannot Run a report while Sizing is in Progress!"},
      {reports.Action_ExportFileList, filesEmpty, filesRunning},
      {reports.Action_ExportTreeReportDirectly, treeEmpty, treeRunning},
      {reports.Action_ExportPermissionsDirectly, treeEmpty, treeRunning},
      {exports.Action_SaveTreeToColumnFile, filesEmpty, filesRunning},
      {exports.Action_ExportFileListToFile, filesEmpty, filesRunning},
  };
  for (const Case& c : cases) {
    // Cleared for each command, so the comparison proves exactly one message from this one.
    s.Prompts.Clear();
    c.action->trigger();
    QCOMPARE(s.Prompts.Messages(), std::vector<std::string>{c.empty});
  }
  // During a run the commands are disabled; called all the same, they refuse.
  TTempDir tree;
  tree.MakeFile("a.txt", 10);
  // A real Sizing comes first, so that the refusals below can only be due to the running state and
  // not to an empty tree.
  s.Size(tree.Path());
  s.Window->SetSizingInProgress(true);
  for (const Case& c : cases) {
    QVERIFY2(!c.action->isEnabled(), qPrintable(c.action->text()));
    s.Prompts.Clear();
    // trigger() does nothing on a disabled action, so the signal is sent directly to reach the
    // command's own check.
    emit c.action->triggered();
    QCOMPARE(s.Prompts.Messages(), std::vector<std::string>{c.running});
  }
  // Must be reset, or the permissions check below would get the text for a running Sizing.
  s.Window->SetSizingInProgress(false);
  QCOMPARE(dialogs, 0);
  QVERIFY(!QFileInfo::exists(never));
  // Permissions straight to a spreadsheet need the permissions gathered.
  s.Prompts.Clear();
  // With a finished Sizing the two earlier refusals no longer apply, and the command gets as far
  // as looking at this option.
  s.Input.DoUpdateFileAccessStats = false;
  reports.Action_ExportPermissionsDirectly->trigger();
  QCOMPARE(s.Prompts.Messages(),
           std::vector<std::string>{
               "You have not selected to Gather File Permissions.  See Help File for more information."});
}

// Writes the column file once to a good target and once to a bad one, both chosen through the
// replaced file question.
void TExportCommandsGuiTest::ColumnFileOfTheWholeTree() {
  TSession s;
  TTempDir tree;
  SizeTwoFiles(s, tree);
  TTempDir out;
  QString asked;
  s.Window->TreeExports().SetFileChooser(
      [&](const QString& caption, const QString&, const QString& filter, const QString&) {
        // Caption and filter are joined into one string, so one comparison covers what the user is
        // asked.
        asked = caption + QLatin1Char('|') + filter;
        return QString::fromStdString(out / "tree");  // the default extension is added
      });
  s.Window->TreeExports().Action_SaveTreeToColumnFile->trigger();
  QCOMPARE(asked, QStringLiteral("Save Tree to Column File|Column Tree File (*.Txt)"));
  const std::string text = test::ReadWholeFile(out / "tree.Txt");
  QVERIFY2(text.starts_with("Directory Name"), text.c_str());
  // Each row starts with the directory's path and a closing slash, right after the line break.
  // Both sized directories, the root and sub, must have one.
  QVERIFY(text.find("\r\n" + tree.Path() + "/") != std::string::npos);
  QVERIFY(text.find("\r\n" + tree.Path() + "/sub/") != std::string::npos);
  QVERIFY(s.Prompts.Messages().empty());

  // A target that cannot be written is said so; the old file stays.
  s.Window->TreeExports().SetFileChooser([&](const QString&, const QString&, const QString&, const QString&) {
    // The folder no was never created under out, so the file cannot be opened for writing.
    return QString::fromStdString(out / "no/t.Txt");
  });
  s.Window->TreeExports().Action_SaveTreeToColumnFile->trigger();
  // No message had been given before this attempt, so the one found here is its failure, and it
  // must name the full path.
  QCOMPARE(s.Prompts.Messages().size(), 1u);
  QVERIFY2(s.Prompts.Messages()[0].find(out / "no/t.Txt") != std::string::npos, s.Prompts.Messages()[0].c_str());
}

// Three files on three levels, with the focus on the middle one: the export must take the files at
// and below sub but not the one above it.
void TExportCommandsGuiTest::FileListOfTheFocusedDirectoryWithTheDialogsChoices() {
  TSession s;
  TTempDir tree;
  tree.MakeFile("top.txt", 10);
  tree.MakeFile("sub/one.txt", 20);
  tree.MakeFile("sub/deeper/two.txt", 30);
  s.Size(tree.Path());
  // The export starts at the tree's current node, so the focus has to be set before the command
  // runs.
  s.View().TreeList().setCurrentIndex(s.ChildNamed(QStringLiteral("sub")));
  TTempDir out;
  QStringList counts;
  s.Window->TreeExports().BeforeShow = [&](QDialog& dialog) {
    auto* form = qobject_cast<TForm_FileListExport*>(&dialog);
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("Files in Sizing Export"));
    // The form is not on screen yet, so isVisible would be false for every control; isVisibleTo
    // tells whether this one would show together with the form.
    QVERIFY(!form->CheckBox_IncludeCompressed->isVisibleTo(form));
    // Read before and after the box is ticked: one.txt alone gives 1, and with two.txt from the
    // directory below it gives 2. The label must follow the box at once.
    counts << form->Label_TotalFiles->text();
    form->CheckBox_IncludeSubDirs->setChecked(true);
    counts << form->Label_TotalFiles->text();
    // Queued so that it accepts the dialog once it is shown; accepting it here would come too
    // early.
    QTimer::singleShot(0, &dialog, &QDialog::accept);
  };
  // Answers only the expected caption. Any other gets an empty name, and then there is no
  // files.txt for the checks below.
  s.Window->TreeExports().SetFileChooser([&](const QString& caption, const QString&, const QString&, const QString&) {
    return caption == QStringLiteral("Save Tree Report to Text File") ? QString::fromStdString(out / "files")
                                                                      : QString();
  });
  s.Window->TreeExports().Action_ExportFileListToFile->trigger();
  QCOMPARE(counts, (QStringList{QStringLiteral("Files: 1"), QStringLiteral("Files: 2")}));
  const std::string text = test::ReadWholeFile(out / "files.txt");
  // The full path closes the line, after a blank that parts it from the columns before it.
  QVERIFY2(text.find(" " + tree.Path() + "/sub/one.txt\r\n") != std::string::npos, text.c_str());
  QVERIFY(text.find(" " + tree.Path() + "/sub/deeper/two.txt\r\n") != std::string::npos);
  QVERIFY(text.find("top.txt") == std::string::npos);  // outside the focused directory
}

// The direct export skips the options dialog and writes at once to the file it is given.
void TExportCommandsGuiTest::TreeReportStraightToASpreadsheet() {
  TSession s;
  TTempDir tree;
  SizeTwoFiles(s, tree);
  TTempDir out;
  // The name is given with the ending .xls, but the workbook is read back below as tree.xlsx: the
  // ending has to be replaced, not kept.
  s.Window->ReportCommands().AskSpreadsheetFile = [&] { return QString::fromStdString(out / "tree.xls"); };
  s.Window->ReportCommands().BeforeShow = [](QDialog&) { QFAIL("no options dialog"); };
  s.Window->ReportCommands().Action_ExportTreeReportDirectly->trigger();
  QVERIFY(s.Prompts.Messages().empty());
  const test::TSheet sheet = test::ReadXlsx(out / "tree.xlsx");
  // sub lies one level below the root, so its name is written with one leading blank, and the
  // search text needs it too.
  const int sub = test::FindRow(sheet, " sub");  // one blank per level
  QVERIFY(sub > 0);
  // The 2500 bytes of b.log, the only file in sub. The cell must also be a number and not text, so
  // that the spreadsheet can calculate with it.
  QCOMPARE(sheet.at(sub).at("B").Value, 2500.0);
  QVERIFY(sheet.at(sub).at("B").Number);
}

QTEST_MAIN(TExportCommandsGuiTest)
#include "ExportCommandsGuiTest.moc"
