// The tree view's commands on files and directories (delete, trash, open, copy the path, open a
// terminal) against real trees with names that are no valid text and paths longer than the
// kernel takes at once, on the offscreen platform.
#include <sys/stat.h>

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QTreeView>
#include <QUrl>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/DiskCommands.h"
#include "sizing/ui/DirDetailsModel.h"
#include "tests/gui/GuiSession.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/ImmutableFile.h"
#include "tests/support/LookAlikeNames.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;
using orvalis::test::TDirectoryChain;
using orvalis::test::TSession;
using orvalis::test::TTempDir;
using namespace orvalis::test;

namespace {

namespace fs = std::filesystem;

// The desktop's opener, replaced for as long as it lives by one that records what it was given.
struct TRecordingOpener : TFakeOpener {
  // The opener is named through the environment, so an instance must exist before the command that
  // starts the opener. The destructor removes the variable without putting back an earlier value,
  // so two instances must not overlap.
  TRecordingOpener() { qputenv("ORVALIS_OPENER", QByteArray::fromStdString(Path())); }
  ~TRecordingOpener() { qunsetenv("ORVALIS_OPENER"); }
};

// A Sizing of a tree that holds the badly named directory and file, with their look-alikes
// beside them and in the working directory; the trash under a home of its own.
struct TLookAlikeSizing {
  TTempDir Data;
  TTempDir Tree;
  TTempDir Cwd;
  // Member initialisers run before the constructor body, so this is read before the body changes
  // the working directory.
  QString PreviousCwd = QDir::currentPath();
  // A pointer, because the session has to be built after the constructor body has set
  // XDG_DATA_HOME; a plain member would be built before it.
  std::unique_ptr<TSession> Session;
  std::string Real;

  TLookAlikeSizing() {
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(Data.Path()));
    // Kept without a trailing slash, while a node's DiskPath() ends in one; RealNode() adds it for
    // the comparison.
    Real = Tree.MakeDir(kBadName);
    // The badly named directory holds 1000 + 300 + 30 = 1330 bytes in three files; with the
    // look-alike's 100 the whole tree comes to 1430.
    Tree.MakeFile(kBadName + "/inner", 1000);
    Tree.MakeFile(kBadName + "/" + kBadName + ".txt", 300);
    Tree.MakeFile(kBadName + "/" + kLookAlike + ".txt", 30);
    Tree.MakeFile(kLookAlike + "/keep", 100);
    Cwd.MakeFile(kLookAlike + "/keep", 100);
    Cwd.MakeFile(kLookAlike + ".txt", 10);
    QDir::setCurrent(QString::fromStdString(Cwd.Path()));
    Session = std::make_unique<TSession>();
    Session->Size(Tree.Path());
  }
  ~TLookAlikeSizing() {
    // The destructor body runs before the members are destroyed, so the process has left Cwd by
    // the time that directory goes.
    QDir::setCurrent(PreviousCwd);
    qunsetenv("XDG_DATA_HOME");
  }
  TSession& S() { return *Session; }
  // Finds the node by its path on disk, not by its shown name, which need not tell the two
  // look-alikes apart. A nullptr after a command means that the row has gone.
  TSizingNode* RealNode() {
    for (const auto& child : S().View().Tree().First()->Children())
      if (child->DiskPath() == Real + "/") return child.get();
    return nullptr;
  }
  // A failing QVERIFY here records the failure but returns only from this helper; the calling test
  // goes on.
  void ExpectLookAlikesKept() const {
    QVERIFY(PathExists(Tree / (kLookAlike + "/keep")));
    QVERIFY(PathExists(Cwd / (kLookAlike + "/keep")));
    QVERIFY(PathExists(Cwd / (kLookAlike + ".txt")));
  }
};

}  // namespace

class TFileCommandsGuiTest : public QObject {
  Q_OBJECT

 private slots:
  void DeleteAndTrashRemoveTheDirectoryOfTheRow();
  void PathCommandsNameTheDirectoryOfTheRow();
  void DetailsCommandsRemoveTheFileOfTheRow();
  void DeepTreeIsListedAndDeleted();
  void FailedDeleteKeepsTheRowAndSaysWhy();
};

void TFileCommandsGuiTest::DeleteAndTrashRemoveTheDirectoryOfTheRow() {
  for (const bool toTrash : {false, true}) {
    TLookAlikeSizing t;
    TSession& s = t.S();
    TSizingNode* node = t.RealNode();
    QVERIFY(node);
    // Both sizes are read first, because the node must not be used once the command has removed
    // its row.
    const double before = s.View().Tree().First()->Data().DirSize;
    const double removed = node->Data().DirSize;
    s.View().FocusNode(node);
    // The answer has to wait in the queue before the trigger, since the command asks and acts
    // before trigger() returns.
    s.Prompts.QueueAnswer(true);
    (toTrash ? s.View().Action_MoveToTrash : s.View().Action_DeleteDirectory)->trigger();
    QVERIFY2(!PathExists(t.Real), toTrash ? "trash" : "delete");
    t.ExpectLookAlikesKept();
    QVERIFY(!t.RealNode());
    // The root falls from 1430 to 100 bytes, which is what the look-alike holds.
    QCOMPARE(s.View().Tree().First()->Data().DirSize, before - removed);
    QCOMPARE(s.Prompts.Entries().size(), size_t{1});  // the question, no warning
    // The original still lies in the trash under its exact name, so the directory was moved there
    // and not deleted outright.
    if (toTrash) QVERIFY(PathExists(t.Data / ("Trash/files/" + kBadName + "/inner")));
  }
}

void TFileCommandsGuiTest::PathCommandsNameTheDirectoryOfTheRow() {
  TLookAlikeSizing t;
  TSession& s = t.S();
  s.View().FocusNode(t.RealNode());

  s.View().Action_CopyPath->trigger();
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  QVERIFY(copied);
  QCOMPARE(copied->text().toStdString(), ShellTextOf(t.Real));
  QCOMPARE(copied->urls().size(), 1);
  // Compared in percent-encoded form, because bytes that are no valid text would not survive a
  // decoded QString.
  QCOMPARE(copied->urls().front().toEncoded().toStdString(), FileUrlOf(t.Real));

  TRecordingOpener desktop;
  s.View().Action_JumpToExplorer->trigger();
  // The opener is a separate process that may still be starting when trigger() returns, so its
  // record is polled for.
  QTRY_VERIFY(desktop.Ran());
  QCOMPARE(desktop.Arguments(), std::vector<std::string>{t.Real});

  // The terminal starts in the directory itself: it writes where it was started.
  const std::string script = t.Data / "terminal.sh";
  const std::string out = t.Data / "terminal.out";
  // The script writes to a ".part" file and renames it, so the polled file appears only once its
  // line is complete. The temporary stream closes at the end of this statement, before the script
  // is run.
  std::ofstream(script) << "#!/bin/sh\npwd -P > '" << out << ".part' && mv '" << out << ".part' '" << out << "'\n";
  // A file made by a stream carries no execute permission, and the script could not be started
  // without it.
  fs::permissions(script, fs::perms::owner_all);
  qputenv("TERMINAL", QByteArray::fromStdString(script));
  s.View().Action_OpenTerminal->trigger();
  qunsetenv("TERMINAL");
  QTRY_VERIFY(PathExists(out));
  // "pwd -P" prints the path with symbolic links resolved, so the expected path is made canonical
  // as well; the newline comes from pwd.
  QCOMPARE(FileBytes(out), fs::canonical(t.Real).string() + "\n");
  QVERIFY(s.Prompts.Entries().empty());
}

void TFileCommandsGuiTest::DetailsCommandsRemoveTheFileOfTheRow() {
  for (const bool toTrash : {false, true}) {
    TLookAlikeSizing t;
    TSession& s = t.S();
    TSizingNode* node = t.RealNode();
    s.View().FocusNode(node);
    s.View().Action_ToggleDirDetails->trigger();
    QAbstractItemModel* rows = s.View().DirDetails().model();
    // The three files lying directly in the directory: "inner" and the two ".txt" look-alikes.
    QCOMPARE(rows->rowCount(), 3);
    int row = -1;
    // Matches the file name held by the model and not the cell's text, as a name that is no valid
    // text cannot be shown faithfully.
    for (int r = 0; r < rows->rowCount(); ++r)
      if (s.View().DetailsModel().FileAt(rows->index(r, 0))->FileName == kBadName + ".txt") row = r;
    QVERIFY(row >= 0);
    const double before = node->Data().DirSize;
    s.View().DirDetails().setCurrentIndex(rows->index(row, 0));

    s.View().Action_DirDetails_CopyPath->trigger();
    QCOMPARE(QApplication::clipboard()->mimeData()->urls().front().toEncoded().toStdString(),
             FileUrlOf(t.Real + "/" + kBadName + ".txt"));
    TRecordingOpener desktop;
    s.View().Action_DirDetails_Open->trigger();
    QTRY_VERIFY(desktop.Ran());
    QCOMPARE(desktop.Arguments(), std::vector<std::string>{t.Real + "/" + kBadName + ".txt"});
    // Without this the next wait would end at once on the first run's record, and the old
    // arguments would be compared.
    desktop.Forget();
    s.View().Action_DirDetails_OpenFolder->trigger();
    QTRY_VERIFY(desktop.Ran());
    QCOMPARE(desktop.Arguments(), std::vector<std::string>{t.Real});

    s.Prompts.QueueAnswer(true);
    (toTrash ? s.View().Action_DirDetails_MoveToTrash : s.View().Action_DirDetails_Delete)->trigger();
    QVERIFY(!PathExists(t.Real + "/" + kBadName + ".txt"));
    QVERIFY(PathExists(t.Real + "/" + kLookAlike + ".txt"));
    t.ExpectLookAlikesKept();
    // 1330 - 300 = 1030 bytes; the directory's own node stays, so the pointer is still good here.
    QCOMPARE(node->Data().DirSize, before - 300);
    QCOMPARE(rows->rowCount(), 2);
    QCOMPARE(s.Prompts.Entries().size(), size_t{1});
  }
}

void TFileCommandsGuiTest::DeepTreeIsListedAndDeleted() {
  TTempDir tree;
  TSession s;
  TDirectoryChain chain(tree.MakeDir("deep"), 5000, 4321);
  QVERIFY(chain.Made());
  s.Size(tree.Path());
  TSizingNode* deepest = s.View().Tree().First();
  while (deepest->ChildCount() > 0) deepest = &deepest->Child(0);
  // Linux takes at most 4096 bytes of path in one call, so this directory cannot be reached by
  // handing over its full path.
  QVERIFY(deepest->DiskPath().size() > 10000);

  s.View().FocusNode(deepest);
  s.View().Action_ToggleDirDetails->trigger();
  QCOMPARE(s.View().DirDetails().model()->rowCount(), 1);
  // simplified() folds runs of blanks, so the padding of the status text plays no part.
  QCOMPARE(s.View().DetailsStatusText().simplified(), QStringLiteral("Files : 1|Size : 4,321 Bytes"));

  TSizingNode* top = &s.View().Tree().First()->Child(0);
  s.View().FocusNode(top);
  s.Prompts.QueueAnswer(true);
  s.View().Action_DeleteDirectory->trigger();
  QVERIFY(!PathExists(tree / "deep"));
  QCOMPARE(s.View().Tree().First()->ChildCount(), size_t{0});
  QCOMPARE(s.Prompts.Entries().size(), size_t{1});
}

void TFileCommandsGuiTest::FailedDeleteKeepsTheRowAndSaysWhy() {
  TTempDir tree;
  TSession s;
  tree.MakeFile("gone/f", 10);
  s.Size(tree.Path());
  // Gone since the Sizing: the row is left (it is no longer a directory) ...
  TSizingNode* node = &s.View().Tree().First()->Child(0);
  fs::remove_all(tree / "gone");
  tree.MakeFile("gone", 5);
  s.View().FocusNode(node);
  // A command that went ahead after all would find its yes here and delete the new file, which the
  // checks below would show.
  s.Prompts.QueueAnswer(true);
  s.View().Action_DeleteDirectory->trigger();
  QVERIFY(s.Prompts.Entries().empty());  // nothing is asked for a directory that is no more
  QVERIFY(PathExists(tree / "gone"));

  // ... and a directory that stays names the system's reason.
  fs::remove(tree / "gone");
  tree.MakeFile("gone/f", 10);
  tree.MakeFile("gone/sub/g", 10);
  s.Size(tree.Path());
  // Fetched again, because the earlier pointer belongs to the tree that the new Sizing replaced.
  node = &s.View().Tree().First()->Child(0);
  std::string reason = "gone/sub/g: Permission denied";
  std::unique_ptr<orvalis::test::TImmutableFile> stuck;
  // Permission bits do not stop root, so root needs the immutable flag, which fails with EPERM.
  // For other users a directory without write permission refuses to drop its entries, with EACCES.
  // Hence the two reasons.
  if (::geteuid() == 0) {
    stuck = std::make_unique<orvalis::test::TImmutableFile>(tree / "gone/sub/g");
    if (!stuck->IsSet()) QSKIP("the file system takes no immutable flag");
    reason = "gone/sub/g: Operation not permitted";
  } else {
    ::chmod((tree / "gone/sub").c_str(), 0555);
  }
  s.View().FocusNode(node);
  s.Prompts.Clear();
  s.Prompts.QueueAnswer(true);
  s.View().Action_DeleteDirectory->trigger();
  // The flag and the mode are undone before the checks, since a failing check returns at once and
  // the temporary tree could then not be removed.
  stuck.reset();
  ::chmod((tree / "gone/sub").c_str(), 0755);
  // First the question, then the warning compared below.
  QCOMPARE(s.Prompts.Entries().size(), size_t{2});
  QCOMPARE(QString::fromStdString(s.Prompts.Entries()[1].Text),
           QString::fromStdString("Could not delete all of: " + (tree / "gone") + "\n\n" + reason));
  QCOMPARE(s.View().Tree().First()->ChildCount(), size_t{1});
  QVERIFY(PathExists(tree / "gone/sub/g"));
}

QTEST_MAIN(TFileCommandsGuiTest)
#include "FileCommandsGuiTest.moc"
