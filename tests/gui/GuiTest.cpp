// The windows against real temporary trees and the real Sizing run, on the offscreen platform.
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>
#include <clocale>
#include <memory>

#include "analysis/ui/AnalysisListForm.h"
#include "analysis/ui/AnalysisViews.h"
#include "app/CommandLine.h"
#include "app/InteractiveStart.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"
#include "reports/ui/AnalysisReportOptions.h"
#include "reports/ui/ReportCommands.h"
#include "shell/KzAppConfig.h"
#include "shell/LogToFile.h"
#include "shell/ui/FileCommands.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/dock/DockArea.h"
#include "shell/ui/input/InputBasicForm.h"
#include "sizing/SizingTree.h"
#include "sizing/ui/OutputTreeView.h"
#include "sizing/ui/SizingTreeModel.h"
#include "tests/gui/GuiSession.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;
using orvalis::test::TSession;
using orvalis::test::TTempDir;

class TGuiTest : public QObject {
  Q_OBJECT

 private slots:
  // Each slot builds the session or dock area it needs, so no window state passes from one test to
  // the next.
  void SizingFromTheWindowFillsTreeAndStatusBar();
  void ShowGridDrawsGridLinesInTheTree();
  void AnalysisListPopupsOpenTheirReport();
  void EscDuringSizingAbortsAndDiscards();
  void ProgressPanelNamesTheFileAtHand();
  void SortBySizeThenName();
  void SizeCellsInUnitsAndHighlightRule();
  void DeletingThroughContextMenuLowersAncestors();
  void DockLimitClosesOldestAndKeepsLast();
  void DirectoryWithBlanksArrivesIntact();
  void RunNowSizesBeforeWindowShows();
  void SaveAndLoadOutputAndInputThroughTheCommands();
  void ToolbarLayoutIsKeptInFrameSettings();
  void SavedFilesAreTheSameBytesUnderACommaLocale();
  void DiskCommandsActOnTheSizedDirectoryNeverOnATitle();
  void UnreadableDirectoriesAreMarkedInTheTree();
};

void TGuiTest::SizingFromTheWindowFillsTreeAndStatusBar() {
  TSession s;
  TTempDir tree;
  tree.MakeFile("a/one", 1000);
  tree.MakeFile("a/two", 2000);
  tree.MakeFile("b/three", 4000);
  s.Size(tree.Path());
  QVERIFY(s.Prompts.Entries().empty());
  QCOMPARE(s.Model().rowCount(), 1);
  QCOMPARE(s.ChildNames().size(), 2);
  QCOMPARE(s.Window->StatusPaneText(TStatusPane::Files), QStringLiteral("Files :   3"));
  // The expected number is read from the first node, so this checks that the pane agrees with the
  // tree and fixes no count of directories.
  QCOMPARE(s.Window->StatusPaneText(TStatusPane::Dirs),
           QStringLiteral("Dirs :   %1").arg(s.View().Tree().First()->Data().DirCount));
  // Duration and block size depend on the machine and its file system, so only their labels are
  // compared.
  QVERIFY(s.Window->StatusPaneText(TStatusPane::Duration).startsWith(QStringLiteral("Dur : ")));
  QVERIFY(s.Window->StatusPaneText(TStatusPane::BlockSize).startsWith(QStringLiteral("Block Size : ")));
  // Idle again: the run's commands are back, the abort is off, the first node is focused.
  QVERIFY(s.Window->Action_StartSizing->isEnabled());
  QVERIFY(s.Window->Action_RefreshSizing->isEnabled());
  QVERIFY(!s.Window->Action_AbortSizing->isEnabled());
  QCOMPARE(s.View().FocusedNode(), s.View().Tree().First());
  QVERIFY(s.View().TreeList().isExpanded(s.Model().index(0, 0)));
}

void TGuiTest::ShowGridDrawsGridLinesInTheTree() {
  TSession s;
  TTempDir tree;
  tree.MakeFile("a/one", 1000);
  tree.MakeFile("b/two", 2000);
  s.Size(tree.Path());
  QTreeView& view = s.View().TreeList();
  // A fixed size and no selection leave the grid as the one thing that differs between the
  // pictures.
  view.resize(600, 200);
  view.clearSelection();
  // grab() renders the viewport itself, so the view can be pictured without the window being
  // shown.
  const auto picture = [&](bool grid) {
    s.Input.TreeShowGrid = grid;
    view.viewport()->update();
    return view.viewport()->grab().toImage();
  };
  const QImage without = picture(false);
  const QImage with = picture(true);
  // Images of different sizes would also compare unequal, so this makes sure that the next check
  // speaks of the lines.
  QCOMPARE(with.size(), without.size());
  QVERIFY(with != without);
  QVERIFY(picture(false) == without);  // and they go again
}

void TGuiTest::AnalysisListPopupsOpenTheirReport() {
  TSession s;
  TTempDir tree;
  tree.MakeFile("a/one.txt", 1000);
  tree.MakeFile("b/two.log", 2000);
  s.Size(tree.Path());
  TForm_BaseOutputAnalysisList& list = s.Window->AnalysisViews().ListView(TAnalysisStat::Size);
  QVERIFY(list.Action_PrintAnalysisReport->isEnabled());
  QVERIFY(list.Action_ExportAnalysisList->isEnabled());
  int shown = 0;
  int outputMode = -1;
  // The hook receives the dialog before it is shown, which lets the test read the chosen output
  // mode without any user.
  s.Window->ReportCommands().BeforeShow = [&](QDialog& dialog) {
    auto* options = qobject_cast<TForm_RO_AnalysisReport*>(&dialog);
    QVERIFY(options);
    ++shown;
    outputMode = options->OutputMode;
    // The zero timer fires in the dialog's own event loop; a reject() called right here would come
    // before the dialog runs and would not end it.
    QTimer::singleShot(0, &dialog, &QDialog::reject);
  };
  list.Action_ExportAnalysisList->trigger();
  QCOMPARE(shown, 1);
  QCOMPARE(outputMode, 3);  // the spreadsheet is chosen
  list.Action_PrintAnalysisReport->trigger();
  QCOMPARE(shown, 2);
  QVERIFY(outputMode != 3);
}

void TGuiTest::EscDuringSizingAbortsAndDiscards() {
  TSession s;
  TTempDir tree;
  // 40 directories with 40 subdirectories each, 1600 files in all, so that there is still work
  // left when the key arrives.
  for (int i = 0; i < 40; ++i)
    for (int j = 0; j < 40; ++j) tree.MakeFile("d" + std::to_string(i) + "/e" + std::to_string(j) + "/f", 10);
  s.Window->show();
  QVERIFY(QTest::qWaitForWindowExposed(s.Window.get()));
  s.Window->activateWindow();
  bool pressedWhileBusy = false;
  // Runs inside the run's first pass through the event loop.
  QTimer::singleShot(0, s.Window.get(), [&] {
    // Notes that the key met a running Sizing; had the run been over already, the checks below
    // would say nothing about Esc.
    pressedWhileBusy = s.Window->SizingInProgress() && s.Window->Action_AbortSizing->isEnabled();
    QTest::keyClick(s.Window.get(), Qt::Key_Escape);
  });
  s.Size(tree.Path());
  QVERIFY(pressedWhileBusy);
  // The flag stays set after the run, so it can still be read here.
  QVERIFY(s.Config->AbortSizing.load());
  // The whole list is compared, so a second message would fail the test as well.
  QCOMPARE(
      s.Prompts.Messages(),
      std::vector<std::string>{
          "Sizing has been Interrupted before completing!\n\rSizing Data is not accurate... and will be deleted!"});
  QVERIFY(s.View().Tree().IsEmpty());
  QCOMPARE(s.Model().rowCount(), 0);
  // The panes keep their labels and lose their numbers, which tells a discarded Sizing from one
  // that found nothing.
  QCOMPARE(s.Window->StatusPaneText(TStatusPane::Size), QStringLiteral("Size :   "));
  QCOMPARE(s.Window->StatusPaneText(TStatusPane::Files), QStringLiteral("Files :   "));
  QVERIFY(s.Window->Action_StartSizing->isEnabled());
}

void TGuiTest::ProgressPanelNamesTheFileAtHand() {
  TSession s;
  TTempDir tree;
  tree.MakeFile("file1", 10);
  s.Window->show();
  QVERIFY(QTest::qWaitForWindowExposed(s.Window.get()));
  // Empty before the first run, so the text found afterwards can only come from that run.
  QVERIFY(s.Window->Label_CurrentFile->text().isEmpty());
  s.Size(tree.Path());
  // The first file is shown at once; the hidden panel keeps the last one shown.
  QCOMPARE(s.Window->Label_CurrentFile->text(), QString::fromStdString("File: file1  Directory: " + tree.Path() + "/"));
}

void TGuiTest::SortBySizeThenName() {
  TSession s;
  TTempDir tree;
  tree.MakeFile("b/f", 100);
  tree.MakeFile("c/f", 500);
  tree.MakeFile("a/f", 100);
  s.Size(tree.Path());
  QCOMPARE(s.ChildNames().first(), QStringLiteral("c"));  // largest first
  // The node is remembered by pointer, because its row number changes with the sort order.
  const TSizingNode* focused = s.Model().NodeOf(s.ChildNamed("c"));
  s.View().TreeList().setCurrentIndex(s.ChildNamed("c"));

  // The size key is already sorting largest first, so naming it again turns it round instead of
  // adding it. With false it stays the only key; with true the name is added behind it. The sizes
  // a 100, b 100, c 500 then give a, b, c.
  s.View().SortByColumn(TTreeColumn::DirSize, false);  // a second click on the key: smallest first
  s.View().SortByColumn(TTreeColumn::DirName, true);   // ties by name
  QCOMPARE(s.ChildNames(), (QStringList{"a", "b", "c"}));
  // The focused row follows its node through the reordering.
  QCOMPARE(s.View().FocusedNode(), focused);
  // The row of "c" went from 0 to 2, and the current index went with it.
  QCOMPARE(s.View().TreeList().currentIndex().row(), 2);
  const auto& keys = s.Model().SortOrder().SortedColumns();
  QCOMPARE(keys.size(), size_t(2));
  // Down marks the smallest-first order here.
  QVERIFY(keys[0].Column == TTreeColumn::DirSize && keys[0].Mark == TSortMark::Down);
  QVERIFY(keys[1].Column == TTreeColumn::DirName);

  s.View().SortByColumn(TTreeColumn::DirName, true);  // reverses the name key only
  // Only the tie at 100 bytes turns round; "c" with its 500 bytes stays last under the unchanged
  // size key.
  QCOMPARE(s.ChildNames(), (QStringList{"b", "a", "c"}));
}

void TGuiTest::SizeCellsInUnitsAndHighlightRule() {
  TSession s;
  TTempDir tree;
  // 1572864 is 1.5 times 1048576, one and a half MB.
  tree.MakeFile("mb/file", 1572864);
  // 101 files lie just above the highlight value of 100 and the next directory exactly on it, so
  // the two show that ">" leaves out equality.
  for (int i = 0; i < 101; ++i) tree.MakeFile("many/f" + std::to_string(i), 1);
  for (int i = 0; i < 100; ++i) tree.MakeFile("hundred/f" + std::to_string(i), 1);
  s.Input.ShowSizeIn = TSizeUnit::MB;
  s.Input.ShowUnitsString = true;
  s.Input.TreeHighlightList = "Number of Files";
  s.Input.TreeHighlightCompare = ">";
  s.Input.TreeHighlightValue = 100;
  s.Window->ShowInputSpec();  // the editors hold the input specs that a run collects
  s.Size(tree.Path());

  // Under ten of the unit the window keeps two decimals: a whole 2 would hide a quarter of it
  // (files and reports round 1.5 to the even 2).
  const QModelIndex mb = s.ChildNamed("mb");
  QVERIFY(mb.isValid());
  QCOMPARE(s.Cell(mb, TTreeColumn::DirSize).trimmed(), QStringLiteral("1.50  MB"));
  // The number is padded to 15 characters, followed by two blanks and the two letters of the unit:
  // 19 in all.
  QCOMPARE(s.Cell(mb, TTreeColumn::DirSize).size(), 15 + 2 + 2);
  // The count is right-aligned in ten characters and followed by one blank.
  QCOMPARE(s.Cell(mb, TTreeColumn::DirFiles), QStringLiteral("%1 ").arg(QStringLiteral("1"), 10));

  // Reads the text colour of a row, which is where the highlight shows.
  const auto font = [&](const char* name) {
    return s.ChildNamed(QString::fromLatin1(name)).data(Qt::ForegroundRole).value<QColor>();
  };
  QCOMPARE(font("many"), QColor(Qt::red));
  QCOMPARE(font("hundred"), QColor(Qt::black));
  QCOMPARE(font("mb"), QColor(Qt::black));
  QCOMPARE(s.Model().index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));  // 202 files in all

  // Bytes: the thousands separators and the unit word.
  s.Input.ShowSizeIn = TSizeUnit::Bytes;
  // The changed unit has to reach the editors before the next run, or the run would collect the
  // old one from them.
  s.Window->ShowInputSpec();
  s.Window->RefreshSizing();
  QCOMPARE(s.Cell(s.ChildNamed("mb"), TTreeColumn::DirSize).trimmed(), QStringLiteral("1,572,864  Bytes"));
}

void TGuiTest::DeletingThroughContextMenuLowersAncestors() {
  TSession s;
  TTempDir tree;
  tree.MakeFile("keep/f", 3000);
  tree.MakeFile("top/gone/f1", 1000);
  tree.MakeFile("top/gone/deeper/f2", 500);
  tree.MakeFile("top/stay", 200);
  s.Size(tree.Path());
  TSizingNode* root = s.View().Tree().First();
  const double before = root->Data().DirSize;
  // A plain index is good only while its row stays put. It does here: "top" goes from 1700 to 200
  // bytes and remains second to "keep" with 3000.
  const QModelIndex top = s.ChildNamed("top");
  s.View().TreeList().expand(top);
  // ChildNamed() looks only at the children of the first node, so the row one level deeper is
  // searched for by hand.
  QModelIndex gone;
  for (int r = 0; r < s.Model().rowCount(top); ++r)
    if (s.Model().index(r, 0, top).data().toString() == "gone") gone = s.Model().index(r, 0, top);
  QVERIFY(gone.isValid());
  TSizingNode* topNode = s.Model().NodeOf(top);
  const double topBefore = topNode->Data().DirSize;
  s.View().TreeList().setCurrentIndex(gone);

  s.Prompts.QueueAnswer(false);  // No: nothing happens
  s.View().Action_DeleteDirectory->trigger();
  QVERIFY(QFileInfo::exists(QString::fromStdString(tree / "top/gone")));
  // One row, although "top" holds a directory and a file: files get no rows in this tree.
  QCOMPARE(s.Model().rowCount(top), 1);

  s.Prompts.QueueAnswer(true);
  s.View().Action_DeleteDirectory->trigger();
  QVERIFY(!QFileInfo::exists(QString::fromStdString(tree / "top/gone")));
  QCOMPARE(s.Model().rowCount(top), 0);
  // The 1000 bytes of f1 and the 500 of f2 one level deeper go together, from every ancestor: the
  // root falls from 4700 to 3200, "top" from 1700 to 200.
  QCOMPARE(root->Data().DirSize, before - 1500);
  QCOMPARE(topNode->Data().DirSize, topBefore - 1500);
  // Of four files, keep/f and top/stay are left.
  QCOMPARE(root->Data().DirFiles, 2.0);
  // One question for each trigger, the refused one included, and no other message.
  QCOMPARE(s.Prompts.Entries().size(), size_t(2));
  QVERIFY(s.Prompts.Entries()[1].IsQuestion);
}

void TGuiTest::DockLimitClosesOldestAndKeepsLast() {
  TRecordingPrompts prompts;
  // The area asks for the limit through a callable that reads this variable, so the assignments
  // below take effect without a new area.
  int limit = 1;
  TDockArea area(
      TDockKind::Output, [&] { return limit; }, prompts);
  auto* first = new TForm_BaseOutputDock(QStringLiteral("First"), &area);
  auto* second = new TForm_BaseOutputDock(QStringLiteral("Second"), &area);
  auto* editor = new TForm_BaseInputDock(QStringLiteral("Editor"), &area);
  area.show();

  area.DockForm(first);
  // With a limit of one, docking the second window closes the first.
  area.DockForm(second);
  QVERIFY(first->isHidden());
  QVERIFY(second->isVisible());
  QCOMPARE(area.DockList().Count(), 1);
  QVERIFY(area.DockList().IsOnlyDocked(second));
  area.ToggleForm(second);  // the last window of the area stays
  QVERIFY(second->isVisible());
  area.ToggleForm(first);  // shows the first, closing the second
  QVERIFY(first->isVisible() && second->isHidden());

  area.DockForm(editor);  // an input editor never docks in the output area
  QVERIFY(area.DockList().IsOnlyDocked(first));

  // Zero means no limit: the second window now joins the first.
  limit = 0;
  area.DockForm(second);
  QCOMPARE(area.DockList().Count(), 2);
  area.ToggleForm(second);  // no longer the only one: closes
  QVERIFY(second->isHidden());
  QCOMPARE(area.DockList().Count(), 1);

  // A temporary view is freed when the list closes it.
  limit = 1;
  // A QPointer turns null when its object is destroyed, which makes the freeing visible without
  // touching a dead object.
  QPointer<TForm_BaseOutputTempDock> temp = new TForm_BaseOutputTempDock(QStringLiteral("Temp"), &area);
  area.DockForm(temp);
  area.DockForm(second);
  // Polled, because QTRY_VERIFY runs the event loop and so also sees a deletion that was put off
  // to it.
  QTRY_VERIFY(temp.isNull());
  QVERIFY(area.DockList().IsOnlyDocked(second));
  // Closing windows to keep the limit, and refusing to close the last one, happen without a
  // message.
  QVERIFY(prompts.Entries().empty());

  TKzDockedFormList list(prompts);
  list.AddDocked(first);
  // Adding the same window twice is reported, yet the entry is still made, so the count below is
  // two.
  list.AddDocked(first);
  QCOMPARE(prompts.Messages(), std::vector<std::string>{"Form already in the list"});
  QCOMPARE(list.Count(), 2);
}

void TGuiTest::DirectoryWithBlanksArrivesIntact() {
  TSession s;
  TTempDir tree;
  // Two blanks in a row show whether the path was split and joined again, which would leave only
  // one.
  const std::string directory = tree.MakeDir("with some  blanks/in it");
  // Both spellings must give the bare path: the switch counts in either case, and quotes around
  // the value are taken off. The path is one argument, blanks included.
  for (const std::string& argument : {"/D=" + directory, "/d=\"" + directory + "\""}) {
    const TCommandLine commandLine = ParseCommandLine({argument});
    PrepareInteractiveSession(*s.Window, commandLine, *s.Config, s.Input, s.Prompts);
    QCOMPARE(s.Window->Form_Input_Basic()->Directory(), QString::fromStdString(directory));
    QVERIFY(s.View().Tree().IsEmpty());  // no Sizing without /RN
  }
}

void TGuiTest::RunNowSizesBeforeWindowShows() {
  TSession s;
  TTempDir tree;
  tree.MakeFile("x y/file", 4096);
  // Starts as true, so a run that never reports its end fails the check below.
  bool visibleDuringRun = true;
  QObject::connect(&s.View(), &TForm_OutputTreeView::SizingFinished, s.Window.get(),
                   [&] { visibleDuringRun = s.Window->isVisible(); });
  // The Sizing is over when this call returns, so its result can be checked right away.
  PrepareInteractiveSession(*s.Window, ParseCommandLine({"/D=" + tree.Path(), "/RN"}), *s.Config, s.Input, s.Prompts);
  QVERIFY(!visibleDuringRun);
  QVERIFY(!s.Window->isVisible());
  QCOMPARE(s.ChildNames(), QStringList{"x y"});
  QCOMPARE(s.View().Tree().First()->Data().DirSize, 4096.0);
}

void TGuiTest::SaveAndLoadOutputAndInputThroughTheCommands() {
  TSession s;
  TTempDir tree;
  tree.MakeFile("a/one", 1000);
  tree.MakeFile("b/two", 3000);
  s.Size(tree.Path());
  TMainFileCommands& files = s.Window->FileCommands();
  QString chosen;
  // The chooser stands in for the file dialog and returns the variable by reference capture, so
  // each step below sets the name before its command.
  files.SetFileChooser([&](bool, const QString&, const QString&, const QString&) { return chosen; });

  chosen = QString::fromStdString(tree / "saved");  // the extension is added
  files.Action_SaveOutputXML->trigger();
  QVERIFY(QFile::exists(chosen + QStringLiteral(".OUT")));
  // Name and size pane are kept now, because the tree they come from is cleared before the file is
  // loaded.
  const QString name = QString::fromStdString(s.View().Tree().First()->Name());
  QCOMPARE(s.Window->windowTitle(), QStringLiteral("Orvalis - Saved: ") + name);
  const QString sizePane = s.Window->StatusPaneText(TStatusPane::Size);

  // Cleared first, so that what is found after loading can only come from the file.
  s.Window->Action_ClearSizing->trigger();
  QVERIFY(s.View().Tree().IsEmpty());
  QCOMPARE(s.Model().rowCount(), 0);

  // Only saving adds the extension; the name to load is given in full.
  chosen += QStringLiteral(".OUT");
  files.Action_LoadOutputXML->trigger();
  QVERIFY(s.Prompts.Entries().empty());
  QCOMPARE(s.Model().rowCount(), 1);
  QCOMPARE(s.ChildNames().size(), 2);
  // 1000 + 3000 bytes, set again from the file and not from a new run.
  QCOMPARE(s.Output.TotalSize, 4000);
  QCOMPARE(s.Window->StatusPaneText(TStatusPane::Size), sizePane);
  QCOMPARE(s.Window->StatusPaneText(TStatusPane::Files), QStringLiteral("Files :   2"));
  // Which file is shown: in the caption, a status pane and over the list of today's files.
  QCOMPARE(s.Window->windowTitle(),
           QStringLiteral("Orvalis - Restored: ") + name + QStringLiteral(" - Results file: ") + chosen);
  QCOMPARE(s.Window->SizingSource(), QStringLiteral("Results file: ") + chosen);
  QCOMPARE(s.View().DetailsNote(),
           QStringLiteral("The files listed are on disk today, not those of the results file: ") + chosen + ".");
  s.Window->Action_ClearSizing->trigger();
  // Clearing also forgets the results file, or a later Sizing would still be shown under its name.
  QCOMPARE(s.Window->SizingSource(), QString());
  QCOMPARE(s.View().DetailsNote(), QString());
  files.Action_LoadOutputXML->trigger();
  QCOMPARE(s.View().FocusedNode(), s.View().Tree().First());

  // Refused while a Sizing runs; nothing changes.
  s.Window->SetSizingInProgress(true);
  QVERIFY(!files.Action_LoadOutputXML->isEnabled());
  // Called directly, because a disabled action ignores trigger(); the method has to refuse by
  // itself.
  files.LoadOutputFromXml();
  QVERIFY(s.Prompts.Messages() == std::vector<std::string>{"Sizing in Progress - cannot load from XML"});
  QCOMPARE(s.Model().rowCount(), 1);
  // Put back before the next part, as the file commands would otherwise still be refused.
  s.Window->SetSizingInProgress(false);
  s.Prompts.Clear();

  // Input specifications: saved from the editors, loaded back after a change.
  s.Input.IncFileSpecs = "*.log";
  // Saving collects the specifications from the editors, so the changed value has to be shown
  // there first.
  s.Window->ShowInputSpec();
  chosen = QString::fromStdString(tree / "spec.INP");
  files.Action_SaveInputObject->trigger();
  // Changed only in the object, so that the value from the file must replace it to pass.
  s.Input.IncFileSpecs = "*.*";
  files.Action_LoadInputObject->trigger();
  QVERIFY(s.Prompts.Entries().empty());
  QCOMPARE(s.Input.IncFileSpecs, std::string("*.log"));
  QCOMPARE(s.Window->Form_Input_Basic()->Directory(), QString::fromStdString(tree.Path()));

  // A file that cannot be read is reported, and the empty answer of a cancelled dialog does nothing.
  chosen = QString::fromStdString(tree / "missing.OUT");
  files.Action_LoadOutputXML->trigger();
  QCOMPARE(s.Prompts.Entries().size(), size_t{1});
  chosen.clear();
  files.Action_SaveOutputXML->trigger();
  // Still the one message about the missing file: the cancelled save added none.
  QCOMPARE(s.Prompts.Entries().size(), size_t{1});
}

// The mark comes back from a results file; how a run sets it is tested with the run driver (a
// test as root cannot make a directory unreadable for itself).
void TGuiTest::UnreadableDirectoriesAreMarkedInTheTree() {
  TSession s;
  TTempDir tree;
  tree.MakeFile("open/one", 1000);
  tree.MakeDir("locked");
  s.Size(tree.Path());
  // The mark is set on the node directly, with no directory made unreadable. Node names are full
  // paths with a closing slash.
  for (auto& child : s.View().Tree().First()->Children())
    if (child->Name() == tree / "locked/") child->Data().Unreadable = true;
  TMainFileCommands& files = s.Window->FileCommands();
  const QString chosen = QString::fromStdString(tree / "marked.OUT");
  files.SetFileChooser([&](bool, const QString&, const QString&, const QString&) { return chosen; });
  files.Action_SaveOutputXML->trigger();
  // The marked tree is dropped, so the mark below must have been written to the file and read
  // back.
  s.Window->Action_ClearSizing->trigger();
  files.Action_LoadOutputXML->trigger();
  QVERIFY(s.Prompts.Entries().empty());
  // The mark is part of the row's text, after two blanks; on failure the names that were found are
  // printed.
  QVERIFY2(s.ChildNamed(QStringLiteral("locked  [unreadable]")).isValid(), qPrintable(s.ChildNames().join(u',')));
  QVERIFY(s.ChildNamed(QStringLiteral("open")).isValid());
}

void TGuiTest::ToolbarLayoutIsKeptInFrameSettings() {
  TSession s;
  s.Window->show();
  QVERIFY(QTest::qWaitForWindowExposed(s.Window.get()));
  auto* bar = s.Window->findChild<QToolBar*>(QStringLiteral("dxBarManager_Main"));
  QVERIFY(bar);
  QVERIFY(!bar->isHidden());
  // Hidden is the state to be kept, since the bar is visible at the start and a layout that was
  // not restored would show it.
  bar->hide();
  // The tester watches a model that lives in the window, so it goes before the window does.
  s.ModelTester.reset();
  s.Window.reset();  // destruction saves the layout
  QFile settings(QString::fromStdString(s.Home / "FrameSettings.ini"));
  QVERIFY(settings.open(QIODevice::ReadOnly));
  QVERIFY(settings.readAll().contains("[dxBarManager_Main]"));

  // The session stays the same and only the window is new, so the hidden bar has to come back
  // through the saved layout.
  s.Window = std::make_unique<TForm_Main>(TMainServices{s.Core});
  s.Window->show();
  QVERIFY(QTest::qWaitForWindowExposed(s.Window.get()));
  // Looked up again, because the earlier pointer belonged to the destroyed window.
  bar = s.Window->findChild<QToolBar*>(QStringLiteral("dxBarManager_Main"));
  QVERIFY(bar);
  QVERIFY(bar->isHidden());
}

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The window puts the user's locale back after start-up; a German user's files must still be
// the bytes an English user's are, and read back.
void TGuiTest::SavedFilesAreTheSameBytesUnderACommaLocale() {
  TSession s;
  TTempDir tree;
  tree.MakeFile("a/one", 1000);
  tree.MakeFile("b/two", 3000);
  s.Input.CustomSizeInputInfo.Clear();
  // The third value is the band's upper limit and the fourth its lower one, so each band starts
  // where the one before ends. The limits cover a fraction, a large whole number and the largest
  // double, which is written with an exponent.
  s.Input.CustomSizeInputInfo.Add("small", 1, 1000.5, 0);
  s.Input.CustomSizeInputInfo.Add("huge", 2, 1e15, 1000.5);
  s.Input.CustomSizeInputInfo.Add("rest", 3, 1.7976931348623157e308, 1e15);
  s.Size(tree.Path());
  TMainFileCommands& files = s.Window->FileCommands();
  QString chosen;
  files.SetFileChooser([&](bool, const QString&, const QString&, const QString&) { return chosen; });
  // Each command reads the name when it runs, so it is set anew before each of the two saves.
  const auto saveBoth = [&](const std::string& stem) {
    chosen = QString::fromStdString(tree / (stem + ".INP"));
    files.Action_SaveInputObject->trigger();
    chosen = QString::fromStdString(tree / (stem + ".OUT"));
    files.Action_SaveOutputXML->trigger();
  };
  // The reference files, written from the same Sizing before the locale changes.
  saveBoth("c");
  {
    // The block bounds the comma locale, so the rest of the program's tests do not run under it.
    const test::TScopedCommaLocale comma;
    // Without a comma locale both saves would agree for no reason, so its absence is a failure.
    QVERIFY2(comma.Active(), "no comma-decimal locale could be made");
    QCOMPARE(QString::fromLatin1(std::localeconv()->decimal_point), QStringLiteral(","));
    saveBoth("comma");
    QVERIFY(s.Prompts.Entries().empty());
    const QByteArray spec = FileBytes(QString::fromStdString(tree / "comma.INP"));
    // A number formatted by the locale would read 1000,5 here.
    QVERIFY(spec.contains("MaxSize=\"1000.5\""));
    QVERIFY(spec.contains("MaxSize=\"1000000000000000\""));
    // The shortest digits that still name the largest double exactly, with the exponent written as
    // E308.
    QVERIFY(spec.contains("MaxSize=\"1.7976931348623157E308\""));
    QCOMPARE(spec, FileBytes(QString::fromStdString(tree / "c.INP")));
    QCOMPARE(FileBytes(QString::fromStdString(tree / "comma.OUT")), FileBytes(QString::fromStdString(tree / "c.OUT")));

    // Read back under the same locale: every band as it was.
    s.Input.CustomSizeInputInfo.Clear();
    chosen = QString::fromStdString(tree / "comma.INP");
    files.Action_LoadInputObject->trigger();
    QVERIFY(s.Prompts.Entries().empty());
    QCOMPARE(s.Input.CustomSizeInputInfo.Count(), size_t{3});
    // QCOMPARE allows doubles a tiny relative difference, about one part in 10^12. A reader that
    // stopped at the point would give 1000, which is far outside that.
    QCOMPARE(s.Input.CustomSizeInputInfo[0].MaxSize, 1000.5);
    QCOMPARE(s.Input.CustomSizeInputInfo[1].MaxSize, 1e15);
    QCOMPARE(s.Input.CustomSizeInputInfo[2].MaxSize, 1.7976931348623157e308);
  }
}

namespace {

// Answers the next text question (the root title) as a user would type it.
void AnswerNextTextQuestion(const QString& text) {
  // The question blocks its caller in a modal loop, so the answer has to be arranged before it is
  // asked. The timer looks every 20 ms until a text dialog is active, answers it once and removes
  // itself. It lives on the heap because this function returns long before that.
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, text] {
    if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
      dialog->setTextValue(text);
      dialog->accept();
      // deleteLater() and not delete, because the timer is still in the middle of sending its own
      // signal.
      timer->deleteLater();
    }
  });
  timer->start(20);
}

// Reads the first column of the details as the view shows them, in display order.
QStringList DetailNames(TForm_OutputTreeView& view) {
  QStringList names;
  const QAbstractItemModel* rows = view.DirDetails().model();
  for (int r = 0; r < rows->rowCount(); ++r) names << rows->index(r, 0).data().toString();
  return names;
}

}  // namespace

// A title given to the first node is no path: with a folder of that name in the working
// directory, the details, the question and the deletion all concern the sized directory.
void TGuiTest::DiskCommandsActOnTheSizedDirectoryNeverOnATitle() {
  TTempDir work;
  work.MakeFile("decoy/keep.txt", 10);
  work.MakeFile("decoy/sub/more.txt", 10);
  const QString previousDirectory = QDir::currentPath();
  // From here on the relative name "decoy" leads to a real folder, so a command that took the
  // title for a path would find something to list or delete.
  QVERIFY(QDir::setCurrent(QString::fromStdString(work.Path())));
  TSession s;
  TTempDir tree;
  tree.MakeFile("sized/top.txt", 100);
  tree.MakeFile("sized/a/f", 1000);
  // The directory sized lies inside the temporary tree, so it can be deleted whole while the tree
  // remains for the second part.
  s.Size(tree / "sized");
  s.Window->show();
  QVERIFY(QTest::qWaitForWindowExposed(s.Window.get()));

  // The user double-clicks the first row and names it like the decoy.
  QTreeView& view = s.View().TreeList();
  const QModelIndex first = s.Model().index(0, 0);
  // Arranged before the double click, because the title dialog keeps the click from returning.
  AnswerNextTextQuestion(QStringLiteral("decoy"));
  // visualRect() is in the viewport's coordinates, so the mouse events go to the viewport and not
  // to the view.
  const QPoint row = view.visualRect(first).center();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, row);  // a double click begins with a press
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, row);
  QTRY_COMPARE(first.data().toString(), QStringLiteral("decoy"));
  // The title replaces the node's own name and not just the text shown, so the name no longer
  // tells where the directory is.
  QCOMPARE(s.View().Tree().First()->Name(), std::string("decoy"));

  view.setCurrentIndex(first);
  s.View().Action_ToggleDirDetails->trigger();
  // The sized directory's own file; the decoy would have listed keep.txt.
  QCOMPARE(DetailNames(s.View()), QStringList{QStringLiteral("top.txt")});

  s.Prompts.QueueAnswer(true);
  s.View().Action_DeleteDirectory->trigger();
  QCOMPARE(s.Prompts.Entries().size(), size_t{1});
  // The question names the real path, so the user agrees to what is really deleted.
  QVERIFY(s.Prompts.Entries()[0].Text.find(tree / "sized") != std::string::npos);
  QVERIFY(!QFileInfo::exists(QString::fromStdString(tree / "sized")));
  // A relative path on purpose: it resolves in the working directory, just as a title mistaken for
  // a path would.
  QVERIFY(QFileInfo::exists(QStringLiteral("decoy/keep.txt")));
  QVERIFY(QFileInfo::exists(QStringLiteral("decoy/sub/more.txt")));

  // Saved with its title and loaded again, the first node stands for no directory: nothing
  // is listed, asked or deleted.
  tree.MakeFile("again/top.txt", 100);
  s.Size(tree / "again");
  AnswerNextTextQuestion(QStringLiteral("decoy"));
  // This time the title is asked for through the method itself; the way by mouse was covered
  // above.
  s.View().RenameRootNode();
  TMainFileCommands& files = s.Window->FileCommands();
  const QString saved = QString::fromStdString(tree / "titled.OUT");
  files.SetFileChooser([&](bool, const QString&, const QString&, const QString&) { return saved; });
  files.Action_SaveOutputXML->trigger();
  files.Action_LoadOutputXML->trigger();
  // Drops the earlier messages, so that the check below concerns only the loaded tree.
  s.Prompts.Clear();
  view.setCurrentIndex(s.Model().index(0, 0));
  s.View().FillDetails();
  QVERIFY(DetailNames(s.View()).isEmpty());
  // A yes lies ready for whichever command might ask; the empty list afterwards shows that neither
  // did.
  s.Prompts.QueueAnswer(true);
  s.View().Action_DeleteDirectory->trigger();
  s.View().Action_MoveToTrash->trigger();
  QVERIFY(s.Prompts.Entries().empty());
  QVERIFY(QFileInfo::exists(QStringLiteral("decoy/keep.txt")));
  QVERIFY(QFileInfo::exists(QString::fromStdString(tree / "again/top.txt")));
  QVERIFY(QDir::setCurrent(previousDirectory));
}

QTEST_MAIN(TGuiTest)
#include "GuiTest.moc"
