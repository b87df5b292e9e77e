// Faults found by using the window as its users do: a new Sizing under the views' feet, figures
// in the wrong unit or hidden by rounding, names that look alike, errors nobody sees. Real trees,
// the real run, the offscreen platform.
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLegend>
#include <QPieSeries>
#include <QRadioButton>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>
#include <cmath>
#include <cstdio>
#include <functional>

#include "analysis/ui/AnalysisGraphForm.h"
#include "analysis/ui/AnalysisListForm.h"
#include "analysis/ui/AnalysisViews.h"
#include "analysis/ui/ChartFigures.h"
#include "analysis/ui/ClusterView.h"
#include "analysis/ui/DrivesView.h"
#include "analysis/ui/GraphView.h"
#include "compare/ui/CompareSizingsCommand.h"
#include "database/ui/DatabaseCommands.h"
#include "platform/OwnerLookup.h"
#include "shell/ui/FileCommands.h"
#include "shell/ui/input/InputBasicForm.h"
#include "sizing/ui/DirDetailsModel.h"
#include "sizing/ui/NtfsPermissionsModel.h"
#include "sizing/ui/PermissionsPane.h"
#include "tests/gui/GuiSession.h"
#include "tests/support/AclFixture.h"
#include "tests/support/LookAlikeNames.h"

using namespace orvalis;
using orvalis::test::TTempDir;

namespace {

// Runs real Sizings through the window's input form and checks what views, status bar and commands
// show before, during and after them. The session helper opens views by emitting the navigator's
// click signal and can slip a check into the middle of a run through a timer. Such a check can't
// end the test by itself, so tests set a flag in it and afterwards ask whether something failed.
// Two scope-bound helpers change state outside the session, the thread's capabilities and the
// process's standard error, and put it back in their destructors.
struct TSession : test::TSession {
  TAnalysisViews& Views() { return Window->AnalysisViews(); }
  // Goes through the basic form, as a user would. The run has ended when this returns, so callers
  // read the results straight after it.
  void Size(const std::string& directory) {
    Window->ShowInputSpec();
    Window->Form_Input_Basic()->SetDirectory(QString::fromStdString(directory));
    Window->RunSizing(false);
  }
  // Opens an output view as a click on its navigator node does.
  TForm_BaseDockingForm* Open(const QString& group, const QString& entry = {}) {
    // Groups are searched at the top level and an entry among the group's children. An entry that
    // isn't found leaves the group's own node to be clicked; an unknown group gives null, which
    // callers here don't expect.
    QTreeWidget& nav = Window->OutputNavigator();
    for (int i = 0; i < nav.topLevelItemCount(); ++i) {
      QTreeWidgetItem* node = nav.topLevelItem(i);
      if (node->text(0) != group) continue;
      // Once node is the entry, the loop condition counts the entry's own children; with none, the
      // loop ends there.
      for (int k = 0; !entry.isEmpty() && k < node->childCount(); ++k)
        if (node->child(k)->text(0) == entry) node = node->child(k);
      emit nav.itemClicked(node, 0);
      return Views().ViewOfNode(*node);
    }
    return nullptr;
  }
  // Runs check once inside the next run, at its first pass through the event loop (the tree of
  // the Sizing before is freed by then).
  void DuringNextRun(std::function<void()> check) {
    // Shared, because the lambda is copied into the connection and all copies must see the same
    // flag.
    auto done = std::make_shared<bool>(false);
    auto* timer = new QTimer(Window.get());
    // An interval of 0 fires on every pass through the event loop, so the check comes at the first
    // pass made while a run is on.
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, Window.get(), [this, timer, done, check] {
      // Before the run starts this just waits for the next pass. The flag is set before check is
      // called, because check may process events itself and must not be entered again.
      if (*done || !Window->SizingInProgress()) return;
      *done = true;
      timer->stop();
      check();
    });
    timer->start();
  }
};

// Enough directories that the walk lets the window breathe while it sizes them.
void MakeWideTree(const TTempDir& dir) {
  // 30 times 30 directories with one file each, and their 30 parents: 930 directories below the
  // top, with files of 100 to 129 bytes.
  for (int i = 0; i < 30; ++i)
    for (int j = 0; j < 30; ++j) dir.MakeFile("d" + std::to_string(i) + "/e" + std::to_string(j) + "/f.dat", 100 + i);
}

// Root reads every directory whatever its mode: the thread that runs the walk gives up the
// override for a while (the read-ahead's threads would keep it, so the run goes without them).
class TWithoutReadOverride {
 public:
  // Only the effective set is lowered. The permitted set keeps both capabilities, which is what
  // lets the destructor raise them again.
  TWithoutReadOverride() {
    Active = ::syscall(SYS_capget, &Header, Saved) == 0;
    if (!Active) return;
    __user_cap_data_struct lowered[2] = {Saved[0], Saved[1]};
    // Both capabilities have numbers below 32, so their bits are in the first of the two words.
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    // If the call fails nothing was changed, and the destructor must not restore anything.
    Active = ::syscall(SYS_capset, &Header, lowered) == 0;
  }
  ~TWithoutReadOverride() {
    if (Active) ::syscall(SYS_capset, &Header, Saved);
  }

 private:
  // Process id 0 means the calling thread, so the object has to be made and destroyed on the
  // thread that runs the walk. This header version works with two data words, hence the arrays of
  // two.
  __user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct Saved[2]{};
  bool Active = false;
};

// What the program writes to standard error meanwhile.
class TCapturedStandardError {
 public:
  // The temporary file vanishes when it is closed. Flushing first sends text buffered earlier to
  // the old target. Replacing the descriptor, not the stream, catches everything written to
  // descriptor 2, by whatever library.
  TCapturedStandardError() : File(std::tmpfile()) {
    std::fflush(stderr);
    Saved = ::dup(STDERR_FILENO);
    ::dup2(::fileno(File), STDERR_FILENO);
  }
  // Covers a test that leaves early, without having called Text.
  ~TCapturedStandardError() {
    Restore();
    std::fclose(File);
  }
  // Ends the capture: what is written later goes to the real standard error. A second call reads
  // the same text again.
  std::string Text() {
    Restore();
    std::string text;
    // The duplicated descriptor shares its offset with File, which therefore stands at the end of
    // what was written.
    std::rewind(File);
    // The character is held as an int so that a byte 0xff isn't taken for the end of the file.
    for (int c; (c = std::fgetc(File)) != EOF;) text += static_cast<char>(c);
    return text;
  }

 private:
  void Restore() {
    // Makes a second call harmless: Text and the destructor both come through here, and the saved
    // descriptor may be closed just once.
    if (Saved < 0) return;
    std::fflush(stderr);
    ::dup2(Saved, STDERR_FILENO);
    ::close(Saved);
    Saved = -1;
  }
  std::FILE* File;
  int Saved = -1;
};

}  // namespace

// One session per test; the locale that the last test changes is shared by the process and is
// reset there.
class TWindowTrustTest : public QObject {
  Q_OBJECT

 private slots:
  void NewSizingDropsEveryViewsNodesAndDisablesTreeCommands();
  void DeletedDirectoryLeavesEveryViewBeforeItIsFreed();
  void DriveInfoFillsItselfAndFreeIsWhatTheUserMayWrite();
  void ErrorsOfARunReachTheStatusBarAndStandardError();
  void UnitButtonsRedrawAtOnceWithDecimalsWhereWholeUnitsHide();
  void PermissionsTellUsersFromGroupsAndEntriesWithoutRights();
  void NamesThatLookAlikeAreShownApart();
  void ChartsSpeakTheUnitAndTheLocale();
};

void TWindowTrustTest::NewSizingDropsEveryViewsNodesAndDisablesTreeCommands() {
  TSession s;
  TTempDir first;
  first.MakeFile("big/x/f.dat", 5000);
  first.MakeFile("small/y/f.log", 100);
  TTempDir second;
  // The second run needs many directories, since the check below gets its turn only when the run
  // passes through the event loop.
  MakeWideTree(second);
  s.Config->OutputDockLimitSize = 0;  // every view stays docked
  s.Window->show();
  QVERIFY(QTest::qWaitForWindowExposed(s.Window.get()));
  // Without these two statistics the permissions pane and the extension list would have no rows to
  // lose.
  s.Input.DoUpdateFileAccessStats = true;
  s.Input.DoUpdateFileExtentStats = true;
  s.Size(first.Path());
  TForm_OutputGraphView& graph = s.Views().GraphView();
  s.Open(QStringLiteral("Graph"));
  auto& cluster = static_cast<TForm_OutputClusterView&>(*s.Open(QStringLiteral("Cluster Scenarios")));
  auto& list = static_cast<TForm_BaseOutputAnalysisList&>(*s.Open(QStringLiteral("Extension"), QStringLiteral("List")));
  s.View().Action_ToggleDirDetails->trigger();
  s.View().Action_ToggleNTPermissions->trigger();
  s.View().FocusNode(s.View().Tree().First());
  // Everything must be filled before the run; otherwise finding it empty during the run would
  // prove nothing.
  QVERIFY(!graph.Slices().empty());
  QVERIFY(graph.DrawnDirectory() != nullptr);
  QVERIFY(list.ListModel().rowCount() > 0);
  QVERIFY(s.View().Permissions().PermissionsModel().rowCount() > 0);
  QCOMPARE(cluster.Label_CurrentDirectory->text(), QString::fromStdString(s.View().Tree().First()->Name()));

  bool checked = false;
  s.DuringNextRun([&] {
    checked = true;
    // The old tree is gone: nothing on screen may still reach it.
    QVERIFY(graph.Slices().empty());
    QCOMPARE(graph.DrawnDirectory(), nullptr);
    QVERIFY(graph.Chart().series().isEmpty());
    QCOMPARE(cluster.Label_CurrentDirectory->text(), QStringLiteral("No Sizing Data"));
    QCOMPARE(list.ListModel().rowCount(), 0);
    QCOMPARE(s.View().Permissions().PermissionsModel().rowCount(), 0);
    QCOMPARE(s.View().DetailsModel().rowCount(), 0);
    // A click where the pie was, and a hover, reach nothing.
    const QPoint centre = graph.ChartView().rect().center();
    // A chart view is a scroll area, whose mouse events arrive at its viewport, so they are sent
    // there.
    QTest::mouseMove(graph.ChartView().viewport(), centre);
    QTest::mouseClick(graph.ChartView().viewport(), Qt::LeftButton, {}, centre);
    // The slice list is empty by now, so index 0 is already out of range and must be ignored.
    graph.ClickSlice(0);
    graph.ClickBackground();
    // None of the clicks may have led to a message or a question.
    QVERIFY(s.Prompts.Messages().empty());
    // Commands that read the tree wait for the run.
    for (QAction* a : {s.Window->DatabaseCommands().Action_LoadFromDB, s.Window->DatabaseCommands().Action_SaveToDB,
                       s.Window->DatabaseCommands().Action_SelectForCharting, s.View().Action_ToggleNTPermissions,
                       s.View().Action_CopyPath, s.Window->FileCommands().Action_LoadOutputXML,
                       s.Window->CompareCommand().Action_CompareSizings, graph.Action_GraphValue[1]})
      QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
    QVERIFY(!graph.GraphValueBox().isEnabled());
  });
  s.Size(second.Path());
  // The flag shows that the check ran, the next line that nothing in it failed: a failed QVERIFY
  // in the lambda returns from the lambda alone.
  QVERIFY(checked);
  QVERIFY(!QTest::currentTestFailed());

  // After the run every view shows the new Sizing and the commands are back.
  QCOMPARE(graph.DrawnDirectory(), s.View().Tree().First());
  QVERIFY(!graph.Slices().empty());
  QVERIFY(list.ListModel().rowCount() > 0);
  QCOMPARE(cluster.Label_CurrentDirectory->text(), QString::fromStdString(s.View().Tree().First()->Name()));
  QVERIFY(s.View().Permissions().PermissionsModel().rowCount() > 0);
  for (QAction* a :
       {s.Window->DatabaseCommands().Action_LoadFromDB, s.Window->DatabaseCommands().Action_SelectForCharting,
        s.View().Action_ToggleNTPermissions, graph.Action_GraphValue[1]})
    QVERIFY2(a->isEnabled(), qPrintable(a->text()));
  QVERIFY(graph.GraphValueBox().isEnabled());
  // The command's caption and hint; its window keeps the title "Select Sizings for Charting".
  QCOMPARE(s.Window->DatabaseCommands().Action_SelectForCharting->text(), QStringLiteral("Chart Multiple Sizings"));
  // The button text and the hint differ by one word, so both are compared.
  QCOMPARE(s.Window->DatabaseCommands().Action_SelectForCharting->toolTip(),
           QStringLiteral("Chart Multiple Saved Sizings"));
}

void TWindowTrustTest::DeletedDirectoryLeavesEveryViewBeforeItIsFreed() {
  TSession s;
  TTempDir tree;
  tree.MakeFile("victim/x/f.dat", 5000);
  tree.MakeFile("keep/f.dat", 100);
  // The same names one level deeper: a delete that went by name instead of by full path would take
  // this one too.
  const std::string decoy = tree.MakeFile("decoy/victim/x/f.dat", 10);
  s.Config->OutputDockLimitSize = 0;
  s.Window->show();
  QVERIFY(QTest::qWaitForWindowExposed(s.Window.get()));
  s.Size(tree.Path());
  TForm_OutputGraphView& graph = s.Views().GraphView();
  s.Open(QStringLiteral("Graph"));
  auto& cluster = static_cast<TForm_OutputClusterView&>(*s.Open(QStringLiteral("Cluster Scenarios")));
  TSizingNode* victim = nullptr;
  // Compared by full path, which ends in a separator for a directory. Only the first level is
  // searched, so the decoy's own "victim" can't be picked.
  for (const auto& child : s.View().Tree().First()->Children())
    if (child->DiskPath() == tree / "victim/") victim = child.get();
  QVERIFY(victim);
  // Makes graph and cluster view show the very branch that is about to go.
  s.View().FocusNode(victim);
  QCOMPARE(graph.DrawnDirectory(), victim);
  QVERIFY(!graph.Slices().empty());

  // Told after the window's views: by then none of them may still hold the branch.
  test::TLateObserver last(s.Core);
  bool checked = false;
  // Runs inside the delete command, before the branch is freed, so the comparisons with null come
  // in time.
  last.OnNodeRemoving = [&] {
    checked = true;
    QCOMPARE(graph.DrawnDirectory(), nullptr);
    QVERIFY(graph.Slices().empty());
    QCOMPARE(cluster.Label_CurrentDirectory->text(), QStringLiteral("No Sizing Data"));
  };
  s.Prompts.QueueAnswer(true);
  s.View().Action_DeleteDirectory->trigger();
  QVERIFY(checked);
  QVERIFY(!QTest::currentTestFailed());
  QVERIFY(!test::PathExists(tree / "victim"));
  // The decoy's file must have outlived the delete.
  QVERIFY(test::PathExists(decoy));
  // Drawn again from what is left.
  QVERIFY(graph.DrawnDirectory() != nullptr);
  // No label may still name the deleted branch.
  for (const TGraphSlice& slice : graph.Slices()) QVERIFY(slice.Label.find("victim") == std::string::npos);
  // The label follows the selection and falls back to the first node when nothing is selected.
  QCOMPARE(cluster.Label_CurrentDirectory->text(),
           QString::fromStdString(s.View().FocusedNode() ? s.View().FocusedNode()->Name()
                                                         : s.View().Tree().First()->Name()));
}

void TWindowTrustTest::DriveInfoFillsItselfAndFreeIsWhatTheUserMayWrite() {
  TSession s;
  s.Window->show();
  QVERIFY(QTest::qWaitForWindowExposed(s.Window.get()));
  // In bytes the cells hold whole figures, so they can be compared with the system's own without
  // rounding to a unit.
  s.Input.ShowSizeIn = TSizeUnit::Bytes;
  s.Window->ShowInputSpec();
  auto& drives = static_cast<TForm_OutputDrivesView&>(*s.Open(QStringLiteral("Drive Info")));
  // No Refresh needed: opening the view measures the drives.
  QTRY_VERIFY_WITH_TIMEOUT(drives.DriveList().topLevelItemCount() > 0, 10000);
  QTreeWidgetItem* root = test::ItemNamed(drives.DriveList(), QStringLiteral("/"));
  QVERIFY(root);
  struct statvfs fs {};
  QCOMPARE(::statvfs("/", &fs), 0);
  // The block counts of statvfs are in units of f_frsize.
  const double unit = static_cast<double>(fs.f_frsize);
  // The English locale accepts the commas between groups of digits; text that isn't a number would
  // give 0.
  const auto shown = [&](int column) { return QLocale(QLocale::English).toDouble(root->text(column).trimmed()); };
  // Other tests write to the volume meanwhile: a gigabyte apart still tells the blocks kept
  // for root from what the user may write.
  constexpr double slack = 1024.0 * 1024 * 1024;
  // Free is f_bavail and used is f_blocks less f_bfree. With 1000 blocks, 300 free and 250 of them
  // open to the user, the view shows 250 free and 700 used; the 50 kept for root are in neither.
  QVERIFY(std::fabs(shown(6) - static_cast<double>(fs.f_bavail) * unit) < slack);
  QVERIFY(std::fabs(shown(5) - static_cast<double>(fs.f_blocks - fs.f_bfree) * unit) < slack);
}

void TWindowTrustTest::ErrorsOfARunReachTheStatusBarAndStandardError() {
  TSession s;
  TTempDir tree;
  tree.MakeFile("open/one", 1000);
  tree.MakeFile("locked/hidden", 1000);
  // With mode 0 the directory can be listed by nobody who lacks the override, which the run gives
  // up below.
  QCOMPARE(::chmod((tree / "locked").c_str(), 0), 0);
  s.Config->UseReadAhead = false;
  QVERIFY(s.Log.WouldWrite(kLogTagAll) == false);  // the log is off, as it is by default
  // isVisible is true only if the parents are shown too, so the check of the error label needs an
  // open window.
  s.Window->show();
  QVERIFY(QTest::qWaitForWindowExposed(s.Window.get()));
  // Made before the run and read after it, so that it holds what the run itself reports.
  TCapturedStandardError standardError;
  {
    // The block ends right after the run, which gives the capabilities back before the rest of the
    // test touches the files.
    TWithoutReadOverride reader;
    s.Size(tree.Path());
  }
  ::chmod((tree / "locked").c_str(), 0755);
  // Read before the first check, so that the messages of failed checks go to the real standard
  // error.
  const std::string written = standardError.Text();
  const QString expected = QString::fromStdString("Directories that could not be read: 1\n  " + tree / "locked/");
  // Exactly one entry: a line with the count, then the path, indented on a line of its own.
  QCOMPARE(s.Window->RunErrorTexts(), QStringList{expected});
  QVERIFY2(written.find("Orvalis: " + expected.toStdString() + "\n") != std::string::npos, written.c_str());
  QVERIFY(s.Window->Label_RunErrors->isVisible());
  // The label has room for the first line only; the path is in the tooltip.
  QCOMPARE(s.Window->Label_RunErrors->text(), QStringLiteral("Directories that could not be read: 1"));
  QCOMPARE(s.Window->Label_RunErrors->toolTip(), expected);
  // A clean run clears them.
  s.Size((tree / "open").c_str());
  QVERIFY(s.Window->RunErrorTexts().isEmpty());
  QVERIFY(!s.Window->Label_RunErrors->isVisible());
}

void TWindowTrustTest::UnitButtonsRedrawAtOnceWithDecimalsWhereWholeUnitsHide() {
  TSession s;
  TTempDir tree;
  // Sizes picked so that each unit meets a figure that is too small, a fraction and a large
  // number. The last one is 26843545600 bytes, too large for 32 bits, hence the LL.
  tree.MakeFile("mb/f", 1572864);                     // 1.5 MB
  tree.MakeFile("tenth/f", 107374183);                // 0.1 GB, 102.4 MB
  tree.MakeFile("kb/f", 3000);                        // 2.93 KB
  tree.MakeFile("big/f", 25LL * 1024 * 1024 * 1024);  // sparse: 25 GB
  // A true zero, to be told from a size that merely rounds to nothing.
  tree.MakeDir("empty");
  s.Window->show();
  QVERIFY(QTest::qWaitForWindowExposed(s.Window.get()));
  s.Input.ShowSizeIn = TSizeUnit::Bytes;
  s.Size(tree.Path());
  auto& drives = static_cast<TForm_OutputDrivesView&>(*s.Open(QStringLiteral("Drive Info")));
  QTRY_VERIFY_WITH_TIMEOUT(drives.DriveList().topLevelItemCount() > 0, 10000);
  // Kept to compare with the cell after all four buttons have been clicked.
  const QString bytesShown = drives.DriveList().topLevelItem(0)->text(4);
  QVERIFY(!bytesShown.contains(QStringLiteral("GB")));

  struct TCase {
    QRadioButton* Button;
    const char* Unit;
    const char* Mb;
    const char* Tenth;
    const char* Kb;
    const char* Big;
  };
  TForm_Input_Basic& basic = *s.Window->Form_Input_Basic();
  // The bytes divided by 1024 once, twice or three times: 107374183 is 104857.6 KB, shown as
  // 104,858, then 102.4 MB, shown as 102, then 0.10 GB. The 3000 bytes are 2.93 KB, but 0.003 MB
  // and so "<0.01". Bytes come last, which the final check relies on.
  const TCase cases[] = {
      {basic.RadioButton_SSGB, "GB", "<0.01", "0.10", "<0.01", "25"},
      {basic.RadioButton_SSMB, "MB", "1.50", "102", "<0.01", "25,600"},
      {basic.RadioButton_SSKB, "KB", "1,536", "104,858", "2.93", "26,214,400"},
      {basic.RadioButton_SSBytes, "Bytes", "1,572,864", "107,374,183", "3,000", "26,843,545,600"},
  };
  for (const TCase& c : cases) {
    // A click on the button, no Refresh: the cells are drawn anew from the bytes.
    c.Button->click();
    QVERIFY(c.Button->isChecked());
    const QString unit = QString::fromLatin1(c.Unit);
    // Finds the row by name on each call and reads the cell's present text, so nothing is carried
    // over from the unit before.
    const auto cell = [&](const char* name) {
      return s.Cell(s.ChildNamed(QString::fromLatin1(name)), TTreeColumn::DirSize).trimmed();
    };
    QCOMPARE(cell("mb"), QString::fromLatin1(c.Mb) + QStringLiteral("  ") + unit);
    QCOMPARE(cell("tenth"), QString::fromLatin1(c.Tenth) + QStringLiteral("  ") + unit);
    QCOMPARE(cell("kb"), QString::fromLatin1(c.Kb) + QStringLiteral("  ") + unit);
    QCOMPARE(cell("big"), QString::fromLatin1(c.Big) + QStringLiteral("  ") + unit);
    // Zero stays "0" in each unit and is not written as "<0.01".
    QCOMPARE(cell("empty"), QStringLiteral("0  ") + unit);
    // The size in the status bar must change together with the first row's cell.
    QCOMPARE(s.Window->StatusPaneText(TStatusPane::Size),
             QStringLiteral("Size :   ") + s.Cell(s.Model().index(0, 0), TTreeColumn::DirSize).trimmed());
    // The drives view too, from the figures it measured.
    QCOMPARE(drives.DriveList().topLevelItem(0)->text(4).endsWith(QLatin1Char(' ') + unit),
             c.Unit != std::string("Bytes"));
  }
  // After GB, MB and KB the cell reads as it did at the start, so no rounding was carried along
  // between units.
  QCOMPARE(drives.DriveList().topLevelItem(0)->text(4), bytesShown);
}

void TWindowTrustTest::PermissionsTellUsersFromGroupsAndEntriesWithoutRights() {
  TSession s;
  TTempDir dir;
  // uid 1 and gid 1 are both "daemon" on Debian: one name, two trustees, different rights.
  const std::string top = dir.MakeDir("t");
  // The mask is rwx, so it takes nothing from the named entries: user 1 keeps r-x and group 1 rwx.
  // The others get an entry without rights.
  test::SetAcl(top, ACL_TYPE_ACCESS, "u::rwx,u:1:r-x,g::r-x,g:1:rwx,m::rwx,o::---");
  s.Window->show();
  QVERIFY(QTest::qWaitForWindowExposed(s.Window.get()));
  s.Size(top);  // without File Permission Stats first
  s.View().Action_ToggleNTPermissions->trigger();
  TPermissionsPane& pane = s.View().Permissions();
  // The pane is open but the run gathered no permissions; the note has to explain why there are no
  // rows.
  QCOMPARE(pane.PermissionsModel().rowCount(), 0);
  QVERIFY(pane.Note().isVisible());
  QVERIFY(pane.Note().text().contains(QStringLiteral("File Permission Stats were not gathered")));

  s.Input.DoUpdateFileAccessStats = true;
  // The same directory again, now with the statistics; the open pane must fill and drop its note.
  s.Size(top);
  QVERIFY(!pane.Note().isVisible());
  const TNtfsPermissionsModel& model = pane.PermissionsModel();
  const QString daemonUser = QString::fromStdString(UserTrustee(TrusteeNameOfUid(1)));
  const QString daemonGroup = QString::fromStdString(GroupTrustee(GroupNameOfGid(1)));
  // The marks are 5 characters long for a user and 6 for a group; what follows them must be equal,
  // or the test would not have its clash of names.
  QCOMPARE(daemonUser.mid(5), daemonGroup.mid(6));  // the same name behind the marks
  struct TRow {
    QString Trustee;
    const char* Type;
    Qt::CheckState WriteData;
  };
  // Follows from the list above: r-x has no write right, rwx has, and "---" must still appear as a
  // row of its own.
  const TRow rows[] = {{daemonUser, "Allowed", Qt::Unchecked},
                       {daemonGroup, "Allowed", Qt::Checked},
                       {QStringLiteral("Everyone"), "No rights", Qt::Unchecked}};
  // Found by name, so the test doesn't depend on the column's position.
  const int writeData = TNtfsPermissionsModel::ColumnNamed(QStringLiteral("dxTreeList_PermissionsColumn_WriteData"));
  for (const TRow& row : rows) {
    int found = -1;
    for (int r = 0; r < model.rowCount(); ++r)
      if (model.index(r, TNtfsPermissionsModel::UserColumn).data().toString() == row.Trustee) found = r;
    // The row's trustee is the failure message, since the loop alone wouldn't tell which one is
    // missing.
    QVERIFY2(found >= 0, qPrintable(row.Trustee));
    QCOMPARE(model.index(found, TNtfsPermissionsModel::TypeColumn).data().toString(), QString::fromLatin1(row.Type));
    QCOMPARE(model.index(found, writeData).data(Qt::CheckStateRole).toInt(), static_cast<int>(row.WriteData));
  }
}

void TWindowTrustTest::NamesThatLookAlikeAreShownApart() {
  TSession s;
  TTempDir tree;
  // Each pair would read the same on screen.
  tree.MakeFile("victim/a.txt", 10);
  tree.MakeFile("victim /b.txt", 20);
  // Neither 0xff nor 0xfe can occur in valid UTF-8, so plain decoding would turn both names into
  // the same replacement character. The slash ends the hex escape in the literal.
  tree.MakeFile("bad\xff/c.txt", 30);
  tree.MakeFile("bad\xfe/d.txt", 40);
  tree.MakeFile("two\nlines/e.txt", 50);
  tree.MakeFile("files/README", 60);
  tree.MakeFile("files/name\x01", 70);
  s.Window->show();
  QVERIFY(QTest::qWaitForWindowExposed(s.Window.get()));
  s.Input.DoUpdateFileExtentStats = true;
  s.Size(tree.Path());
  QStringList names = s.ChildNames();
  // Trimming can't hide the blank in "victim ": it is shown as \x20, which is no white space.
  for (QString& name : names) name = name.trimmed();  // the separator's blank
  names.sort();
  // The doubled backslashes stand for one each: the cell holds a backslash, an x and two hex
  // digits as plain text.
  QCOMPARE(names,
           (QStringList{QStringLiteral("bad\\xfe"), QStringLiteral("bad\\xff"), QStringLiteral("files"),
                        QStringLiteral("two\\nlines"), QStringLiteral("victim"), QStringLiteral("victim\\x20")}));
  // The details of a directory show its files the same way.
  s.View().Action_ToggleDirDetails->trigger();
  const QModelIndex first = s.Model().index(0, 0);
  // Selecting "files" is what fills the details with its two files.
  for (int r = 0; r < s.Model().rowCount(first); ++r)
    if (s.Model().index(r, 0, first).data().toString().trimmed() == QStringLiteral("files"))
      s.View().FocusNode(s.Model().NodeOf(s.Model().index(r, 0, first)));
  QStringList files;
  for (int r = 0; r < s.View().DetailsModel().rowCount(); ++r)
    files << s.View().DetailsModel().index(r, TDirDetailsModel::FileName).data().toString();
  files.sort();
  QCOMPARE(files, (QStringList{QStringLiteral("README"), QStringLiteral("name\\x01")}));
  // Files without an extension get a row that says so.
  auto& extensions =
      static_cast<TForm_BaseOutputAnalysisList&>(*s.Open(QStringLiteral("Extension"), QStringLiteral("List")));
  // README and the name ending in a control character both lack an extension and must share a row
  // with a text, not one with a blank key.
  QStringList keys;
  for (int r = 0; r < extensions.ListModel().rowCount(); ++r)
    keys << extensions.ListModel().index(r, 0).data().toString().trimmed();
  QVERIFY2(keys.contains(QStringLiteral("(without extension)")), qPrintable(keys.join(u'|')));
  QVERIFY(!keys.contains(QString()));
}

namespace {

// The title comes first and the tick labels after it, in the axis's order. A chart without a
// category axis on that side gives an empty list, which callers check or read with value().
QStringList AxisLabels(const QChart& chart, Qt::Orientation orientation) {
  for (QAbstractAxis* axis : chart.axes(orientation))
    if (auto* values = qobject_cast<QCategoryAxis*>(axis)) {
      QStringList labels = values->categoriesLabels();
      labels.prepend(values->titleText());
      return labels;
    }
  return {};
}

}  // namespace

void TWindowTrustTest::ChartsSpeakTheUnitAndTheLocale() {
  TSession s;
  TTempDir tree;
  // 8955430022 bytes are about 8540 MB, enough for labels in the thousands; the literal needs more
  // than 32 bits.
  tree.MakeFile("big.iso", 8955430022LL);  // sparse
  s.Config->OutputDockLimitSize = 0;       // the charts stay open side by side
  // Letter and number together give 30 different extensions, a0 to d29, with about 1 KB each: 31
  // slices along with iso, 30 of them hardly visible.
  for (int i = 0; i < 30; ++i)
    tree.MakeFile("small/f." + std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i), 1000 + i);
  s.Window->show();
  QVERIFY(QTest::qWaitForWindowExposed(s.Window.get()));
  s.Input.ShowSizeIn = TSizeUnit::MB;
  s.Input.DoUpdateFileExtentStats = true;
  s.Size(tree.Path());

  // The size bars: the axis in megabytes, named, with the user's separators.
  auto& bars = static_cast<TForm_BaseOutputAnalysisGraph&>(*s.Open(QStringLiteral("Size"), QStringLiteral("By Size")));
  const QStringList sizeAxis = AxisLabels(bars.Chart(), Qt::Horizontal);
  QVERIFY2(!sizeAxis.isEmpty(), "no value axis");
  QCOMPARE(sizeAxis.first(), QStringLiteral("Size (MB)"));
  QVERIFY2(sizeAxis.contains(QStringLiteral("2,000")) || sizeAxis.contains(QStringLiteral("5,000")),
           qPrintable(sizeAxis.join(u'|')));
  // The title is skipped because "Size" itself contains an e.
  for (const QString& label : sizeAxis.mid(1)) QVERIFY2(!label.contains(u'e'), qPrintable(label));  // no "2e+09"

  // The hour lines in bytes: every digit grouped.
  s.Window->Form_Input_Basic()->RadioButton_SSBytes->click();
  auto& hours =
      static_cast<TForm_BaseOutputAnalysisGraph&>(*s.Open(QStringLiteral("Times"), QStringLiteral("By Size")));
  const QStringList hourAxis = AxisLabels(hours.Chart(), Qt::Vertical);
  QCOMPARE(hourAxis.value(0), QStringLiteral("Size (Bytes)"));
  // 8,955,430,022 has 13 characters, so the highest label must be at least that long, with every
  // digit written out.
  QVERIFY2(hourAxis.last().contains(u',') && hourAxis.last().size() >= 13, qPrintable(hourAxis.join(u'|')));

  // The extension pie: thin slices leave their names to the legend, which gets room for all.
  auto& pie =
      static_cast<TForm_BaseOutputAnalysisGraph&>(*s.Open(QStringLiteral("Extension"), QStringLiteral("By Size")));
  // value(0) is null for a chart without series, and the cast then gives null too.
  auto* series = qobject_cast<QPieSeries*>(pie.Chart().series().value(0));
  QVERIFY(series);
  int labelled = 0;
  for (const QPieSlice* slice : series->slices()) {
    // Label and share are compared for each slice in both directions: a thin slice with a label
    // fails just as a thick one without.
    QCOMPARE(slice->isLabelVisible(), slice->percentage() >= kLabelledSliceShare);
    labelled += slice->isLabelVisible() ? 1 : 0;
  }
  // At least one slice must be without a label, or the rule would not have been tried.
  QVERIFY(labelled < series->count());
  const int line = QFontMetrics(pie.Chart().legend()->font()).height();
  // One line of the legend's font for each slice, so that no name has to be left out.
  QVERIFY(pie.ChartView().minimumHeight() >= series->count() * line);

  // In a comma locale the charts write the locale's decimals and separators.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // The click makes the charts draw anew, now under the German default locale.
  s.Window->Form_Input_Basic()->RadioButton_SSKB->click();
  const QStringList kilobytes = AxisLabels(bars.Chart(), Qt::Horizontal);
  // Fetched again, because drawing anew may have replaced the series read above.
  auto* redrawn = qobject_cast<QPieSeries*>(pie.Chart().series().value(0));
  const QString largest = redrawn ? redrawn->slices().value(0)->label() : QString();
  // Reset before the first check: a failed check returns at once and would leave the German locale
  // to whatever runs next.
  QLocale::setDefault(QLocale::c());
  QCOMPARE(kilobytes.value(0), QStringLiteral("Size (KB)"));
  // German groups digits with dots, and whole figures in the millions of KB have no decimals, so a
  // comma would be a leftover of the other notation.
  QVERIFY2(kilobytes.last().contains(u'.') && !kilobytes.last().contains(u','), qPrintable(kilobytes.join(u'|')));
  // iso takes 99.9997 % of the bytes, with one decimal "100,0%": a digit, the German decimal comma
  // and a digit before the sign.
  QVERIFY2(QRegularExpression(QStringLiteral("\\d,\\d%$")).match(largest).hasMatch(), qPrintable(largest));
}

// Supplies main and the QApplication that the widgets need; the moc output follows because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TWindowTrustTest)
#include "WindowTrustTest.moc"
