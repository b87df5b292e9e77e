// The program started as a user starts it: the interactive start with its real log,
// configuration under a temporary home, splash and main window, on the offscreen platform.
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <fstream>
#include <memory>

#include "app/CommandLine.h"
#include "app/InteractiveSession.h"
#include "engine/UserPrompts.h"
#include "shell/KzAppConfig.h"
#include "shell/LogToFile.h"
#include "shell/ui/FileCommands.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/SplashScreen.h"
#include "shell/ui/TipsWindow.h"
#include "shell/ui/input/InputBasicForm.h"
#include "sizing/SizingTree.h"
#include "sizing/ui/ColumnCustomizeDialog.h"
#include "sizing/ui/DirDetailsModel.h"
#include "sizing/ui/OutputTreeView.h"
#include "sizing/ui/SizingTreeModel.h"
#include "sizing/ui/TreeCells.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;
using orvalis::test::TTempDir;

namespace {

// Settings of a machine that has started the program before, without tips or splash.
const char* const kQuietIni = "[STARTUP]\nShowTipsAtStart=0\nShowSplashScreen=0\n[MISC]\nFirstRun=0\n";

// The temporary stream is destroyed at the end of the statement, so the text is flushed and the
// file closed before the next line reads it. Existing content is replaced.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// contains() check in the calling test.
QString ReadText(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// One start of the program in a home of its own; ini == nullptr is a fresh installation.
struct TStart {
  // Members are destroyed in reverse order: Session goes first, while Prompts and the folder
  // behind Home still exist. Keep Session last when adding members that it uses.
  TTempDir Home;
  TRecordingPrompts Prompts;
  std::unique_ptr<TInteractiveSession> Session;

  // The settings file is written before Open() builds the session, so it is in place whenever the
  // session reads it. With ini == nullptr the home starts without an Orvalis.ini.
  explicit TStart(const std::vector<std::string>& arguments, const char* ini = kQuietIni) {
    if (ini) WriteText(Home / "Orvalis.ini", ini);
    Open(arguments);
  }
  // Another start in the same home (the window of the first is closed first).
  void Open(const std::vector<std::string>& arguments) {
    // Closing comes before the reset because Window() reaches through Session. What the first
    // window leaves in the home on the way, such as its size, is what the next start finds.
    if (Session) Window().close();
    // Without this reset the old session would still be alive while the new one is built, since
    // assigning to the pointer destroys the old object only after make_unique has returned. Two
    // sessions would then share one home.
    Session.reset();
    Session = std::make_unique<TInteractiveSession>(TAppPaths::UnderHome(Home.Path(), InstalledShareDirectory()),
                                                    ParseCommandLine(arguments), Prompts);
  }
  // The created callback is handed the main window before a /RN run begins, which lets a test
  // queue work that fires while Start() is still busy.
  bool Start(const std::function<void(TForm_Main&)>& created = {}) { return Session->Start(created); }
  TForm_Main& Window() { return Session->Window(); }
  TForm_OutputTreeView& View() { return *Window().Form_OutputTreeView(); }
  TSizingTreeModel& Model() { return View().Model(); }
  // Compares the display text of column 0 exactly and returns the first match. An unknown name
  // gives an invalid index, so callers that depend on a row check isValid().
  QModelIndex Child(const QString& name, const QModelIndex& parent) {
    for (int r = 0; r < Model().rowCount(parent); ++r)
      if (Model().index(r, 0, parent).data().toString() == name) return Model().index(r, 0, parent);
    return {};
  }
  // Searches directly below the first top-level row, which is the sized directory itself; deeper
  // directories need the overload that takes a parent.
  QModelIndex Child(const QString& name) { return Child(name, Model().index(0, 0)); }
  QString Pane(TStatusPane pane) { return Window().StatusPaneText(pane); }
  // Reads CellTextRole and not the display role. The text can carry padding, which is why the
  // numeric comparison below trims it.
  QString Cell(const QModelIndex& row, TTreeColumn column) {
    return row.siblingAtColumn(static_cast<int>(column)).data(TSizingTreeModel::CellTextRole).toString();
  }
  // Names come in the order of the model's rows, so the result shows the current sort order as
  // well as the content.
  QStringList DetailNames() {
    QStringList names;
    const TDirDetailsModel& model = View().DetailsModel();
    for (int r = 0; r < model.rowCount(); ++r) names << model.index(r, 0).data().toString();
    return names;
  }
};

// Replaces every digit by "9" and every letter by "a": the shape of a formatted date.
QString Shape(QString text) {
  // For example "28/11/2024 19:38" becomes "99/99/9999 99:99". Two different dates therefore
  // compare equal when they share separators, field order and padding, while "1/2/2024" gives the
  // different shape "9/9/9999".
  text.replace(QRegularExpression(QStringLiteral("\\d")), QStringLiteral("9"));
  text.replace(QRegularExpression(QStringLiteral("[A-Za-z]")), QStringLiteral("a"));
  return text.trimmed();
}

}  // namespace

// Qt Test calls each private slot as one test. The slots share no members: each builds its own
// TStart with its own home, so settings saved by one cannot reach another.
class TInteractiveStartTest : public QObject {
  Q_OBJECT

 private slots:
  void FreshInstallationStartsWithLogFoldersFirstTipAndRoomyWindow();
  void BadOptionIsShownInTheWindow();
  void MistypedDirectoryIsReportedAndNothingSized();
  void RunNowKeepsTheSplashWithProgressAndEsc();
  void StatusPanesFollowTheCellsAfterRunLoadRefreshAndDeletion();
  void DetailsPaneSortsDrawsSelectionBlackAndKeepsCustomizeOpen();
  void SortArrowShowsAtStartAndSaysWhenOutOfView();
  void ScanDumpIsReadableDuringTheSession();
  void NewEstimateDoesNotShowThePreviousTotals();
  void DatesShareOneFormatAndFitTheirColumns();
  void TreeDockKeepsTheLastViewAndCommandsSayFileManager();
};

void TInteractiveStartTest::FreshInstallationStartsWithLogFoldersFirstTipAndRoomyWindow() {
  TStart start({}, nullptr);
  QVERIFY(start.Start());
  TKzAppConfig& config = start.Session->Config();
  QVERIFY(config.IsFirstStart);

  // The program log is the one batch mode writes, archived (its lines: see the dump test).
  QCOMPARE(QString::fromStdString(start.Session->Log().LogFileName),
           QString::fromStdString(start.Home / "LogLogFile.Txt"));
  QCOMPARE(start.Session->Log().MaxSize, int64_t{5000000});
  QCOMPARE(start.Session->Log().MaxHistory, 5);

  // The data folders exist, and the save dialog opens inside the results folder.
  for (const std::string* folder :
       {&config.DirectoryDatabase, &config.DirectoryInputSpecs, &config.DirectoryOutputXML, &config.DirectoryReports})
    QVERIFY2(QFileInfo(QString::fromStdString(*folder)).isDir(), folder->c_str());
  QString dialogFolder;
  // The chooser takes the place of the file dialog: it records the folder it was offered and
  // returns an empty name, so no target file is given to the save. It has to be set before the
  // action is triggered.
  start.Window().FileCommands().SetFileChooser([&](bool, const QString&, const QString& folder, const QString&) {
    dialogFolder = folder;
    return QString();
  });
  start.Window().FileCommands().Action_SaveOutputXML->trigger();
  QCOMPARE(dialogFolder, QString::fromStdString(config.DirectoryOutputXML));

  // The tips open at the first tip, once the window is on screen.
  QVERIFY(QTest::qWaitForWindowExposed(&start.Window()));
  TForm_Tips* tips = nullptr;
  // The condition assigns tips each time it is polled, so the loop ends with the pointer set to a
  // visible window that the next lines can use.
  QTRY_VERIFY((tips = start.Window().findChild<TForm_Tips*>()) != nullptr && tips->isVisible());
  QCOMPARE(tips->CurrentTip(), 0);
  tips->close();

  // A good share of the screen, and room for directory names.
  const QRect available = start.Window().screen()->availableGeometry();
  // Eighty percent of the screen with a lower limit on each side. An available area of 1000 by 700
  // gives 800 by 560, raised to 800 by 577; one of 640 by 480 gives 792 by 577, which boundedTo()
  // cuts back to 640 by 480.
  const QSize wanted(std::max(792, available.width() * 8 / 10), std::max(577, available.height() * 8 / 10));
  QCOMPARE(start.Window().size(), wanted.boundedTo(available.size()));
  QVERIFY(start.View().TreeList().columnWidth(0) >= 320);

  // The next start opens at the next tip and where the window was left.
  start.Window().setGeometry(40, 50, 700, 520);
  start.Open({});
  QVERIFY(start.Start());
  QVERIFY(QTest::qWaitForWindowExposed(&start.Window()));
  QCOMPARE(start.Window().geometry().size(), QSize(700, 520));
  QTRY_VERIFY((tips = start.Window().findChild<TForm_Tips*>()) != nullptr && tips->isVisible());
  // The first start showed tip 0 and the second shows tip 1, so the position among the tips is
  // kept in the home between starts.
  QCOMPARE(tips->CurrentTip(), 1);

  // Settings of an older start that never saved a window size: roomy too.
  TStart older({});
  QVERIFY(older.Start());
  QCOMPARE(older.Window().size(), wanted.boundedTo(available.size()));
}

void TInteractiveStartTest::BadOptionIsShownInTheWindow() {
  // Open() already parses the arguments inside this constructor, and it still completes. The bad
  // integer is reported by Start(), which returns false and leaves its message both in the prompts
  // and in the log.
  TStart start({"/TREELEVEL=abc"}, "[STARTUP]\nShowTipsAtStart=0\n[MISC]\nFirstRun=0\n[DEBUG]\nLoggingActive=1\n");
  QVERIFY(!start.Start());
  QCOMPARE(start.Prompts.Messages(),
           std::vector<std::string>{"Orvalis cannot start: 'abc' is not a valid integer value"});
  QVERIFY(ReadText(start.Home / "LogLogFile.Txt").contains(QStringLiteral("'abc' is not a valid integer value")));
}

void TInteractiveStartTest::MistypedDirectoryIsReportedAndNothingSized() {
  TTempDir tree;
  // The path lies inside a new, empty temporary folder, so it cannot exist on the machine by
  // chance.
  const std::string missing = tree / "no-such-folder";
  TStart start({"/D=" + missing, "/RN"});
  // Unlike the bad option above, a missing directory does not stop the program: Start() returns
  // true, the message is shown and the tree stays empty.
  QVERIFY(start.Start());
  QCOMPARE(start.Prompts.Messages(), std::vector<std::string>{"The Directory to be Sized does not exist: " + missing +
                                                              "\n\r\n\rSizing/Analysis has been aborted"});
  QVERIFY(start.View().Tree().IsEmpty());
  QCOMPARE(start.Pane(TStatusPane::BlockSize), QStringLiteral("Block Size : "));
}

void TInteractiveStartTest::RunNowKeepsTheSplashWithProgressAndEsc() {
  TTempDir tree;
  // This makes 40 x 40 = 1,600 files, each in a directory of its own, so that the run still has
  // work left when Esc arrives.
  for (int i = 0; i < 40; ++i)
    for (int j = 0; j < 40; ++j) tree.MakeFile("d" + std::to_string(i) + "/e" + std::to_string(j) + "/f", 10);
  // These settings leave out ShowSplashScreen=0, which the default settings of TStart contain;
  // with that line there would be no splash to look at.
  TStart start({"/D=" + tree.Path(), "/RN"}, "[STARTUP]\nShowTipsAtStart=0\n[MISC]\nFirstRun=0\n");
  bool splashUp = false, timerStopped = false;
  QString line;
  // Runs at the run's first look at the event queue.
  const bool started = start.Start([&](TForm_Main& window) {
    // A zero timer waits in the event queue until something processes events, here the run inside
    // Start(). Its results go into locals that are checked after Start() returns, because a
    // QVERIFY in the lambda would leave only the lambda.
    QTimer::singleShot(0, &window, [&] {
      TForm_KzSplashScreen* splash = start.Session->Splash();
      splashUp = splash && splash->isVisible() && !start.Window().isVisible();
      timerStopped = splash && !splash->CloseTimer.isActive();
      line = splash ? splash->ProgressLine() : QString();
      // Esc comes last: the splash's visibility, timer and text are read first, while the run is
      // still undisturbed. The key then interrupts the run, which produces the message compared
      // below.
      if (splash) QTest::keyClick(splash, Qt::Key_Escape);
    });
  });
  QVERIFY(started);
  QVERIFY(splashUp);
  QVERIFY(timerStopped);  // no black screen after ten seconds: the splash waits for the run
  QVERIFY2(line.contains(QStringLiteral("Esc")), qPrintable(line));
  QVERIFY2(line.contains(QStringLiteral("please wait")), qPrintable(line));
  QCOMPARE(
      start.Prompts.Messages(),
      std::vector<std::string>{
          "Sizing has been Interrupted before completing!\n\rSizing Data is not accurate... and will be deleted!"});
  QVERIFY(start.View().Tree().IsEmpty());
  QVERIFY(start.Window().isVisible());
  QTRY_VERIFY(start.Session->Splash() == nullptr);  // closed by the window's first show
}

void TInteractiveStartTest::StatusPanesFollowTheCellsAfterRunLoadRefreshAndDeletion() {
  TTempDir tree;
  // The decoy holds a file with the same relative name, other/h, outside the sized tree. A
  // deletion that resolved the name against the wrong folder could hit it.
  TTempDir decoy;
  decoy.MakeFile("other/h", 77);
  // The sizes give every step its own total: 500 in the root, 1,000 + 3,000 below top and 4,000 +
  // 100 in other, together 8,600 bytes in 5 files. Changing one of them changes the expected texts
  // below.
  tree.MakeFile("rootfile", 500);
  tree.MakeFile("top/f", 1000);
  tree.MakeFile("top/sub/g", 3000);
  tree.MakeFile("other/h", 4000);
  tree.MakeFile("other/k", 100);
  TStart start({"/D=" + tree.Path(), "/RN"});
  // Set between the constructor and Start(), because /RN already runs the Sizing inside Start()
  // and the panes are filled by then.
  start.Session->Input.ShowSizeIn = TSizeUnit::Bytes;
  start.Session->Input.ShowAccumulated = false;  // the directory's own files
  QVERIFY(start.Start());
  QVERIFY(start.Prompts.Entries().empty());

  // After the run: the first node's own figures, as its cells show them.
  QCOMPARE(start.Pane(TStatusPane::Files), QStringLiteral("Files :   1"));
  QCOMPARE(start.Pane(TStatusPane::Size), QStringLiteral("Size :   500  Bytes"));
  const QString dirsAfterRun = start.Pane(TStatusPane::Dirs);
  QCOMPARE(dirsAfterRun, QStringLiteral("Dirs :   2"));  // top and other, not top/sub

  // A load shows the same.
  TMainFileCommands& files = start.Window().FileCommands();
  const QString saved = QString::fromStdString(start.Home / "saved.OUT");
  // The same chooser serves the save and the load, so both actions use one path and the load reads
  // back exactly what was saved.
  files.SetFileChooser([&](bool, const QString&, const QString&, const QString&) { return saved; });
  files.Action_SaveOutputXML->trigger();
  // Clearing empties the panes first. Otherwise the figures left from the run would satisfy the
  // comparisons after the load even if the load did not set them.
  start.Window().Action_ClearSizing->trigger();
  QCOMPARE(start.Pane(TStatusPane::Files), QStringLiteral("Files :   "));
  files.Action_LoadOutputXML->trigger();
  QCOMPARE(start.Pane(TStatusPane::Files), QStringLiteral("Files :   1"));
  QCOMPARE(start.Pane(TStatusPane::Size), QStringLiteral("Size :   500  Bytes"));
  QCOMPARE(start.Pane(TStatusPane::Dirs), dirsAfterRun);

  // Refresh with the subtree figures.
  start.Session->Input.ShowAccumulated = true;
  start.Window().ShowInputSpec();  // the editors hold what a refresh collects
  start.Window().Action_RefreshSizing->trigger();
  QCOMPARE(start.Pane(TStatusPane::Files), QStringLiteral("Files :   5"));
  QCOMPARE(start.Pane(TStatusPane::Size), QStringLiteral("Size :   8,600  Bytes"));

  // A directory deleted: the panes and the shares of the parent follow.
  const QModelIndex top = start.Child(QStringLiteral("top"));
  QVERIFY(top.isValid());
  start.View().TreeList().setCurrentIndex(top);
  // The answer has to be queued before the trigger, because the question is asked and answered
  // while the action runs.
  start.Prompts.QueueAnswer(true);
  start.View().Action_DeleteDirectory->trigger();
  QVERIFY(!QFileInfo::exists(QString::fromStdString(tree / "top")));
  // top took 2 files and 4,000 bytes with it: 5 - 2 = 3 files and 8,600 - 4,000 = 4,600 bytes. The
  // root must be updated although only its child was deleted.
  QCOMPARE(start.Pane(TStatusPane::Files), QStringLiteral("Files :   3"));
  QCOMPARE(start.Pane(TStatusPane::Size), QStringLiteral("Size :   4,600  Bytes"));
  // Looked up after the deletion, since removing a sibling row can move this one. Its share is now
  // 4,100 of 4,600, about 89.13 percent; with the old total of 8,600 it would be about 47.67.
  const QModelIndex other = start.Child(QStringLiteral("other"));
  QCOMPARE(start.Cell(other, TTreeColumn::DirPercentofParent).trimmed(),
           FormatLocaleNumber(4100.0 / 4600 * 100, 3, 2).trimmed());

  // A file deleted from the details pane, the decoy beside it untouched.
  start.View().TreeList().setCurrentIndex(other);
  start.View().Action_ToggleDirDetails->trigger();
  QCOMPARE(start.DetailNames().size(), 2);
  // The row is found by name because the order of the details rows is not fixed by this test.
  const int row = start.DetailNames().indexOf(QStringLiteral("h"));
  start.View().DirDetails().setCurrentIndex(start.View().DetailsModel().index(row, 0));
  start.Prompts.QueueAnswer(false);  // No: nothing happens
  start.View().Action_DirDetails_Delete->trigger();
  QVERIFY(QFileInfo::exists(QString::fromStdString(tree / "other/h")));
  start.Prompts.QueueAnswer(true);
  start.View().Action_DirDetails_Delete->trigger();
  QVERIFY(!QFileInfo::exists(QString::fromStdString(tree / "other/h")));
  QVERIFY(QFileInfo::exists(QString::fromStdString(decoy / "other/h")));
  QCOMPARE(start.DetailNames(), QStringList{QStringLiteral("k")});
  // Removing h leaves rootfile and k: 500 + 100 = 600 bytes in 2 files. The next checks look at
  // the node of other itself, which keeps 100 bytes and one file.
  QCOMPARE(start.Pane(TStatusPane::Files), QStringLiteral("Files :   2"));
  QCOMPARE(start.Pane(TStatusPane::Size), QStringLiteral("Size :   600  Bytes"));
  const TSizingNode* otherNode = start.Model().NodeOf(other);
  QCOMPARE(otherNode->Data().CurrDirSize, 100.0);
  QCOMPARE(otherNode->Data().CurrDirFiles, 1.0);
  QCOMPARE(start.View().DetailsStatusText().simplified(), QStringLiteral("Files : 1|Size : 100 Bytes"));

  // Adding the same directory again, answered No: the Sizing stays, and so do its panes.
  start.Prompts.QueueAnswer(false);
  start.Window().RunSizing(true);
  // Shows that a question was asked at all; unchanged panes alone would also result from a run
  // that did nothing.
  QVERIFY(start.Prompts.Entries().back().IsQuestion);
  QCOMPARE(start.Pane(TStatusPane::Files), QStringLiteral("Files :   2"));
  QCOMPARE(start.Pane(TStatusPane::Size), QStringLiteral("Size :   600  Bytes"));
}

void TInteractiveStartTest::DetailsPaneSortsDrawsSelectionBlackAndKeepsCustomizeOpen() {
  TTempDir tree;
  // Order by size is a, c, b while order by name is a, b, c, so a sort by the wrong column cannot
  // pass in either direction.
  tree.MakeFile("b.txt", 300);
  tree.MakeFile("a.txt", 100);
  tree.MakeFile("c.txt", 200);
  TStart start({"/D=" + tree.Path(), "/RN"});
  QVERIFY(start.Start());
  QVERIFY(QTest::qWaitForWindowExposed(&start.Window()));
  start.View().Action_ToggleDirDetails->trigger();
  QTreeView& details = start.View().DirDetails();
  QTRY_VERIFY(details.isVisible());
  QCOMPARE(start.DetailNames().size(), 3);

  // A click on a header sorts by it; the second reverses.
  QHeaderView* header = details.header();
  // Clicks the middle of the section, away from its edges, where a press would start resizing the
  // column. The section must be laid out and in view, hence the wait for visibility above.
  const auto clickHeader = [&](int column) {
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
  };
  clickHeader(TDirDetailsModel::Size);
  const QStringList ascending{"a.txt", "c.txt", "b.txt"};
  const QStringList descending{"b.txt", "c.txt", "a.txt"};
  // The first click may sort either way, depending on the order before it. Only the second result
  // is fixed, as the reverse of the first.
  const QStringList first = start.DetailNames();
  QVERIFY2(first == ascending || first == descending, qPrintable(first.join(',')));
  clickHeader(TDirDetailsModel::Size);
  QCOMPARE(start.DetailNames(), first == ascending ? descending : ascending);

  // The selected row: black, as in the tree (the size is drawn on the right of its cell).
  QImage image(120, 20, QImage::Format_RGB32);
  // Green is neither the expected background nor the text colour, so a pixel the delegate leaves
  // unpainted cannot pass for black.
  image.fill(Qt::green);
  {
    // The enclosing block ends the painter before the pixels of the image are read.
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(&details);
    option.widget = &details;
    option.rect = image.rect();
    option.state |= QStyle::State_Selected | QStyle::State_Active | QStyle::State_Enabled;
    details.itemDelegate()->paint(&painter, option, start.View().DetailsModel().index(0, TDirDetailsModel::Size));
  }
  // The middle of the 120-pixel cell lies left of the short right-aligned figure, so this pixel
  // shows the background alone.
  QCOMPARE(QColor(image.pixel(60, 10)), QColor(Qt::black));
  // Smoothed glyphs need not contain pure white, so the brightest pixel in the right quarter of
  // the cell is taken and only has to exceed 200 of 255.
  int lightest = 0;  // the figure itself, in white
  for (int x = 90; x < 120; ++x)
    for (int y = 0; y < 20; ++y) lightest = std::max(lightest, QColor(image.pixel(x, y)).lightness());
  QVERIFY(lightest > 200);

  // Customize Directory Details stays open while boxes are ticked.
  start.View().Action_CustomizeDirDetailsTreeList->trigger();
  // Both customize dialogs have the same class, so the object name is what tells them apart here
  // and below.
  auto* dialog = start.View().findChild<TColumnCustomizeDialog*>(QStringLiteral("CustomizeDirectoryDetails"));
  QVERIFY(dialog && dialog->isVisible());
  QListWidget& boxes = dialog->Columns();
  // A failed comparison leaves only this lambda, which keeps front() from being called on an empty
  // list; the test is still recorded as failed.
  const auto untick = [&](const QString& caption) {
    const QList<QListWidgetItem*> found = boxes.findItems(caption, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    found.front()->setCheckState(Qt::Unchecked);
  };
  untick(QStringLiteral("Owner"));
  untick(QStringLiteral("Attr"));
  QVERIFY(dialog->isVisible());
  QVERIFY(details.isColumnHidden(TDirDetailsModel::Owner));
  QVERIFY(details.isColumnHidden(TDirDetailsModel::Attr));
  dialog->close();

  // So does Customize Tree Columns.
  start.View().Action_CustomizeColumns->trigger();
  auto* columns = start.View().findChild<TColumnCustomizeDialog*>(QStringLiteral("CustomizeTreeColumns"));
  QVERIFY(columns && columns->isVisible());
  // Visibility is checked after each box, so a dialog that closed on any one tick is noticed at
  // that tick.
  for (const char* caption : {"Owner", "Compressed", "Wasted Space"}) {
    const QList<QListWidgetItem*> found = columns->Columns().findItems(QString::fromLatin1(caption), Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    found.front()->setCheckState(Qt::Unchecked);
    QVERIFY(columns->isVisible());
  }
  QVERIFY(start.View().TreeList().isColumnHidden(static_cast<int>(TTreeColumn::DirOwner)));
  QVERIFY(start.View().TreeList().isColumnHidden(static_cast<int>(TTreeColumn::DirWastedSpace)));
  // The file is read while the window is still open, so the hidden column must have been saved
  // when its box was unticked and not at exit.
  QVERIFY(
      ReadText(start.Home / "FrameSettings.ini").contains(QStringLiteral("dxTreeList_MainColumn_DirOwner.Visible=0")));
}

void TInteractiveStartTest::SortArrowShowsAtStartAndSaysWhenOutOfView() {
  TStart start({});
  QVERIFY(start.Start());
  QVERIFY(QTest::qWaitForWindowExposed(&start.Window()));
  QHeaderView* header = start.View().TreeList().header();
  QVERIFY(header->isSortIndicatorShown());
  QCOMPARE(header->sortIndicatorSection(), static_cast<int>(TTreeColumn::DirSize));
  QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
  QVERIFY2(!header->toolTip().contains(QStringLiteral("not in view")), qPrintable(header->toolTip()));

  // Restored keys: the activity column is far to the right, off the screen.
  TStart restart({});
  // Written after the constructor but before Start(), which is early enough for the keys to take
  // effect. The checks below show the reading: 12D gives an ascending sort, smallest first, and 0U
  // a descending one, largest first.
  WriteText(restart.Home / "FrameSettings.ini", "[dxTreeList_Main]\nSortKeys=12D,0U\n");
  QVERIFY(restart.Start());
  QVERIFY(QTest::qWaitForWindowExposed(&restart.Window()));
  header = restart.View().TreeList().header();
  QVERIFY(header->isSortIndicatorShown());
  QCOMPARE(header->sortIndicatorSection(), static_cast<int>(TTreeColumn::DirLastCrtSize));
  QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
  QVERIFY2(header->toolTip().contains(QStringLiteral("Sorted by Created Activitiy Size (smallest first), then "
                                                     "Directory Name (largest first)")),
           qPrintable(header->toolTip()));
  QVERIFY2(header->toolTip().contains(QStringLiteral("is not in view")), qPrintable(header->toolTip()));
}

void TInteractiveStartTest::ScanDumpIsReadableDuringTheSession() {
  TTempDir tree;
  tree.MakeFile("dumped/file.bin", 10);
  TStart start({"/D=" + tree.Path(), "/RN"},
               "[STARTUP]\nShowTipsAtStart=0\nShowSplashScreen=0\n[MISC]\nFirstRun=0\n"
               "[DEBUG]\nLoggingActive=1\nLoggingTags=DUMP\n");
  QVERIFY(start.Start());
  // The program is still running: the dump is on disk already.
  const QString dump = ReadText(start.Home / "ScanDump.txt");
  QVERIFY2(dump.contains(QStringLiteral("file.bin")), qPrintable(dump));
  // The program log holds the start-up lines; there is no other log file.
  const QString log = ReadText(start.Home / "LogLogFile.Txt");
  for (const char* line : {"Start of Orvalis!", "Start of New Log :  ", "After Splash Screen", "Before App Run"})
    QVERIFY2(log.contains(QString::fromLatin1(line)), line);
  QVERIFY(!QFile::exists(QString::fromStdString(start.Home / "LogFile.Txt")));
}

void TInteractiveStartTest::NewEstimateDoesNotShowThePreviousTotals() {
  TTempDir first;
  first.MakeFile("x/y", 10);
  TTempDir second;
  // The second tree has 30 x 30 = 900 files in as many leaf directories, far from the single file
  // of the first, so old and new totals cannot be confused.
  for (int i = 0; i < 30; ++i)
    for (int j = 0; j < 30; ++j) second.MakeFile("d" + std::to_string(i) + "/e" + std::to_string(j) + "/f", 10);
  TStart start({"/D=" + first.Path(), "/RN"});
  QVERIFY(start.Start());
  QVERIFY(start.Window().Label_TotalDirs->text().startsWith(QStringLiteral("Total Directories :  ")));
  QTest::qWait(50);  // the run lets events through at most every 20 ms

  QString task, totals;
  // Fires when the second run first processes events, and samples both labels at that moment. The
  // task text proves that the sample was taken during the estimate and not after it.
  QTimer::singleShot(0, &start.Window(), [&] {
    task = start.Window().Label_CurrentTask->text();
    totals = start.Window().Label_TotalDirs->text();
  });
  start.Window().Form_Input_Basic()->SetDirectory(QString::fromStdString(second.Path()));
  start.Window().RunSizing(false);
  // RunSizing() has finished by now, so only the sampled copies can tell what the labels showed
  // during the estimate; the last check below reads the finished label directly.
  QCOMPARE(task, QStringLiteral("Gathering Sizing Estimation Information - please wait..."));
  QCOMPARE(totals, QString());
  QVERIFY(start.Window().Label_TotalDirs->text().contains(QStringLiteral("900")));
}

void TInteractiveStartTest::DatesShareOneFormatAndFitTheirColumns() {
  TTempDir tree;
  tree.MakeFile("dated/file", 10);
  // Fixed times keep the cell apart from the start time of the run, so only the shapes of the two
  // dates can be compared, not their values.
  TTempDir::SetTimes(tree / "dated/file", EncodeDateTime(2024, 11, 28, 19, 38, 6),
                     EncodeDateTime(2024, 11, 28, 19, 38, 6));
  TStart start({"/D=" + tree.Path(), "/RN"});
  QVERIFY(start.Start());
  QVERIFY(QTest::qWaitForWindowExposed(&start.Window()));
  const QString started = start.Window().Label_StartDateTime->text();
  QVERIFY(started.startsWith(QStringLiteral("Sizing Started at :  ")));
  // Cuts off the label's prefix by its own length, leaving the bare date as the pattern for the
  // tree and the details pane.
  const QString startedDate = started.mid(QStringLiteral("Sizing Started at :  ").size());
  const QModelIndex dated = start.Child(QStringLiteral("dated"));
  QTreeView& view = start.View().TreeList();
  for (TTreeColumn column : {TTreeColumn::DirLastModDate, TTreeColumn::DirLastAccDate}) {
    const QString cell = start.Cell(dated, column);
    // An empty cell would fit any column, so it is ruled out before the width is measured.
    QVERIFY(!cell.isEmpty());
    QCOMPARE(Shape(cell), Shape(startedDate));
    // The whole text fits its column.
    QVERIFY2(view.fontMetrics().horizontalAdvance(cell) + 8 <= view.columnWidth(static_cast<int>(column)),
             qPrintable(cell));
  }
  // The details pane writes dates the same way.
  start.View().TreeList().setCurrentIndex(dated);
  start.View().Action_ToggleDirDetails->trigger();
  const QString detailDate = start.View().DetailsModel().index(0, TDirDetailsModel::ModDate).data().toString();
  QCOMPARE(Shape(detailDate), Shape(startedDate));
}

void TInteractiveStartTest::TreeDockKeepsTheLastViewAndCommandsSayFileManager() {
  TStart start({});
  QVERIFY(start.Start());
  QVERIFY(QTest::qWaitForWindowExposed(&start.Window()));
  TForm_OutputTreeView& view = start.View();
  QVERIFY(view.isVisible());
  // The dock's own close button, and a close from anywhere else.
  auto* closeButton = view.findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton"));
  QVERIFY(closeButton);
  closeButton->click();
  QVERIFY(view.isVisible());
  // close() goes to the widget without the button, so hiding the button alone would not be enough
  // to pass: the dock must refuse the close itself.
  view.close();
  QVERIFY(view.isVisible());

  QCOMPARE(view.Action_JumpToExplorer->text(), QStringLiteral("Open in File Manager"));
  QCOMPARE(view.Action_DirDetails_OpenFolder->text(), QStringLiteral("Open in File Manager"));
  // The installed tips are read from the share folder, so renaming the command also means changing
  // its name in Tips.dat.
  QFile tips(QString::fromStdString(InstalledShareDirectory() + "/Tips.dat"));
  QVERIFY(tips.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(tips.readAll());
  QVERIFY(text.contains(QStringLiteral("Open in File Manager")));
  QVERIFY(!text.contains(QStringLiteral("Explorer")));
}

// Supplies main() with a QApplication and runs the slots in the order of their declaration. The
// moc include after it is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TInteractiveStartTest)
#include "InteractiveStartTest.moc"
