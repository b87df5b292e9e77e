// The tree view's permissions pane and the permissions report command, on the offscreen
// platform, after a real Sizing of a tree with real access lists and after loading results.
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include "platform/OwnerLookup.h"
#include "reports/ExcelGrid.h"
#include "reports/ui/PermissionReportOptions.h"
#include "reports/ui/ReportCommands.h"
#include "sizing/ui/NovellRightsModel.h"
#include "sizing/ui/NtfsPermissionsModel.h"
#include "sizing/ui/PermissionsPane.h"
#include "tests/gui/GuiSession.h"
#include "tests/support/AclFixture.h"
#include "xmlio/ResultsFile.h"

using namespace orvalis;
using orvalis::test::TSession;
using orvalis::test::TTempDir;

namespace {

// The checked columns of a grid row by caption, "-" for the others.
QString Checks(const QAbstractItemModel& model, int row, int from) {
  // Starts at column from to skip the text columns, and joins one piece per column, so a whole row
  // compares as one string: a trustee with only R and F of the eight rights reads "-R----F-".
  QString shown;
  for (int c = from; c < model.columnCount(); ++c)
    shown += model.index(row, c).data(Qt::CheckStateRole).toInt() == Qt::Checked
                 ? model.headerData(c, Qt::Horizontal).toString()
                 : QStringLiteral("-");
  return shown;
}

// Gives the first match, which matters when a trustee has several entries: the one higher in the
// list is found. -1 when there is none.
int RowOf(const QAbstractItemModel& model, const QString& trustee) {
  for (int r = 0; r < model.rowCount(); ++r)
    if (model.index(r, 0).data().toString() == trustee) return r;
  return -1;
}

// Loads a results file into the session's Sizing as the load command does.
void LoadResults(TSession& s, const std::string& file) {
  // The order counts: the old output is cleared before the file is read, the model is rebuilt once
  // the tree has its new nodes, and the focus comes last because it decides which directory's list
  // the pane shows.
  s.Window->ClearSizingOutput();
  LoadOutputXML(s.Output, s.View().Tree(), file, s.Prompts);
  s.View().Model().ResetFromTree();
  s.View().FocusNode(s.View().Tree().First());
}

}  // namespace

class TPermissionsGuiTest : public QObject {
  Q_OBJECT

 private slots:
  void ToggleShowsTheFocusedDirectorysEntries();
  void NetWareSizingShowsTheRightsGrid();
  void ErrorRowAndFtpNodes();
  void GridColumnsAreFoundByTheirNames();
  void PrintCommandOpensTheReportOfTheKind();
  void EscStopsReadingTheFilesLists();
};

void TPermissionsGuiTest::ToggleShowsTheFocusedDirectorysEntries() {
  TSession s;
  TTempDir dir;
  test::TAclTree acl(dir);
  // Set before Size(), since the access lists are gathered during the Sizing and the check below
  // expects them on the top directory.
  s.Window->Form_Input_Basic()->findChild<QCheckBox*>(QStringLiteral("CheckBox_FileAccessStats"))->setChecked(true);
  s.Size(acl.Top);
  QVERIFY(s.View().Tree().First()->Data().Permissions.Count() > 0);
  TPermissionsPane& pane = s.View().Permissions();
  QCOMPARE(pane.PermissionsModel().rowCount(), 0);  // hidden: nothing filled
  s.View().Action_ToggleNTPermissions->trigger();
  QVERIFY(s.View().PermissionsShown());
  QVERIFY(!pane.PermissionsGrid().isHidden());
  QVERIFY(pane.RightsGrid().isHidden());
  const TNtfsPermissionsModel& model = pane.PermissionsModel();
  // Trustee and type, then 19 check columns, which is why the strings compared below are 19
  // characters long.
  QCOMPARE(model.columnCount(), 21);
  QStringList captions;
  for (int c = 0; c < model.columnCount(); ++c) captions << model.headerData(c, Qt::Horizontal).toString();
  // Several captions repeat, such as the three D columns, so a caption alone doesn't identify a
  // column. The name under ColumnNameRole does.
  QCOMPARE(captions.join(u' '), QStringLiteral("User/Group Type A E D A E D X Ap D C F O R C C O I P N"));
  QCOMPARE(model.headerData(4, Qt::Horizontal, TNtfsPermissionsModel::ColumnNameRole).toString(),
           QStringLiteral("dxTreeList_PermissionsColumn_ReadData"));
  QCOMPARE(model.rowCount(), 8);
  // The named user: read and execute through the mask, then its inherited twin with the flags.
  const QString daemon = QString::fromStdString(UserTrustee(TrusteeNameOfUid(1)));
  // The user is listed twice. RowOf() stops at the first entry, the directory's own; the inherited
  // one is addressed as row 5 below.
  const int named = RowOf(model, daemon);
  QVERIFY(named >= 0);
  QCOMPARE(model.index(named, TNtfsPermissionsModel::TypeColumn).data().toString(), QStringLiteral("Allowed"));
  QCOMPARE(Checks(model, named, TNtfsPermissionsModel::FirstRightColumn), QStringLiteral("AED---X-----R------"));
  QCOMPARE(Checks(model, 5, TNtfsPermissionsModel::FirstRightColumn), QStringLiteral("AED---X-----R-COI--"));
  QCOMPARE(Checks(model, RowOf(model, QStringLiteral("Everyone")), 2), QStringLiteral("-------------------"));

  // Another directory focused: its own list. "dup" holds the group twice.
  const QModelIndex dup = s.ChildNamed(QStringLiteral("dup"));
  QVERIFY(dup.isValid());
  // Moving the current row is enough to refill the open pane; no toggle is needed.
  s.View().TreeList().setCurrentIndex(dup);
  QCOMPARE(model.rowCount(), 8);
  QCOMPARE(RowOf(model, daemon), 5);  // only among the inherited entries now
  // Toggled off and on again: filled anew.
  s.View().Action_ToggleNTPermissions->trigger();
  QVERIFY(pane.isHidden());
  // The tree is cleared while the pane is hidden, so showing it again must find no directory and
  // must not bring back the old rows.
  s.View().ClearTree();
  QCOMPARE(model.rowCount(), 0);
  s.View().Action_ToggleNTPermissions->trigger();
  QCOMPARE(model.rowCount(), 0);
}

void TPermissionsGuiTest::NetWareSizingShowsTheRightsGrid() {
  TSession s;
  TTempDir dir;
  const std::string file = dir / "netware.OUT";
  {
    TInputObject input;
    TOutputObject output(input);
    TSizingTree tree;
    // This flag is saved with the results and makes the pane choose the rights grid after loading.
    output.IsNovellShare = true;
    auto info = std::make_unique<TDirInfo>();
    info->Rights.Add("ADMIN [SRWECMFA]");
    // The letters are matched by what they are and not by position: F is the third character here
    // but is checked in the seventh rights column.
    info->Rights.Add("USER1 [R F]");
    tree.AddNamed(nullptr, "SYS:/DATA/", std::move(*info));
    tree.Renumber();
    SaveOutputXML(output, tree, file);
  }
  // The pane is opened before the file is loaded, so the change from one grid to the other has to
  // happen in a pane that is already showing.
  s.View().Action_ToggleNTPermissions->trigger();
  LoadResults(s, file);
  TPermissionsPane& pane = s.View().Permissions();
  QVERIFY(pane.PermissionsGrid().isHidden());
  QVERIFY(!pane.RightsGrid().isHidden());
  const TNovellRightsModel& rights = pane.RightsModel();
  QCOMPARE(rights.rowCount(), 2);
  QCOMPARE(rights.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Trustee"));
  QCOMPARE(rights.index(0, 0).data().toString(), QStringLiteral("ADMIN"));
  QCOMPARE(Checks(rights, 0, 1), QStringLiteral("SRWECMFA"));
  QCOMPARE(rights.index(1, 0).data().toString(), QStringLiteral("USER1"));
  QCOMPARE(Checks(rights, 1, 1), QStringLiteral("-R----F-"));
  // The grid not in use stays empty, not merely hidden.
  QCOMPARE(pane.PermissionsModel().rowCount(), 0);
}

// The layout files name the columns: each grid finds every column of its own by its component
// name, and none by a name of the other grid.
void TPermissionsGuiTest::GridColumnsAreFoundByTheirNames() {
  TNtfsPermissionsModel ntfs;
  TNovellRightsModel rights;
  // Ties a model to its own name lookup and name prefix, so that both grids go through the same
  // checks.
  struct TGrid {
    const QAbstractItemModel& Model;
    int (*Named)(const QString&);
    QString Prefix;
  };
  const TGrid grids[] = {{ntfs, &TNtfsPermissionsModel::ColumnNamed, QStringLiteral("dxTreeList_PermissionsColumn_")},
                         {rights, &TNovellRightsModel::ColumnNamed, QStringLiteral("dxTreeList_NovellRightsColumn_")}};
  for (const TGrid& grid : grids) {
    for (int c = 0; c < grid.Model.columnCount(); ++c) {
      const QString name = grid.Model.headerData(c, Qt::Horizontal, TPermissionGridModel::ColumnNameRole).toString();
      QVERIFY2(name.startsWith(grid.Prefix), qPrintable(name));
      // Takes the name back to its column. As each name must return its own index, no two columns
      // of a grid can share one.
      QCOMPARE(grid.Named(name), c);
      QVERIFY(!grid.Model.headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString().isEmpty());
    }
    // The column count is one past the last valid index, and asking there must give an empty
    // value.
    QCOMPARE(grid.Model.headerData(grid.Model.columnCount(), Qt::Horizontal, TPermissionGridModel::ColumnNameRole),
             QVariant());
  }
  QCOMPARE(TNtfsPermissionsModel::ColumnNamed(QStringLiteral("dxTreeList_NovellRightsColumn_Read")), -1);
  QCOMPARE(TNovellRightsModel::ColumnNamed(QStringLiteral("dxTreeList_PermissionsColumn_ReadData")), -1);
  // The trustee is column 0 and the rights follow in the order SRWECMFA, which puts F at 7.
  QCOMPARE(TNovellRightsModel::ColumnNamed(QStringLiteral("dxTreeList_NovellRightsColumn_FileScan")), 7);
  // The rights grid's tips are the rights' names; the permissions grid's say which right a letter means.
  QCOMPARE(rights.headerData(7, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("FileScan"));
  QCOMPARE(ntfs.headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Read data"));
}

void TPermissionsGuiTest::ErrorRowAndFtpNodes() {
  TSession s;
  TTempDir dir;
  const std::string file = dir / "ntfs.OUT";
  {
    TInputObject input;
    TOutputObject output(input);
    TSizingTree tree;
    auto info = std::make_unique<TDirInfo>();
    // The path doesn't exist, so gathering fails; the failure is kept with the directory and
    // survives saving and loading as the single error row checked below.
    info->Permissions.Gather(dir / "missing");
    TSizingNode& top = tree.AddNamed(nullptr, "/locked/", std::move(*info));
    auto ftp = std::make_unique<TDirInfo>();
    // The FTP node is given an entry on purpose: zero rows then come from the kind of node and not
    // from an empty list.
    ftp->Permissions.Add("someone", {"someone", 0x1F01FF, 0, 0});
    tree.AddNamed(&top, "FTP:ftp.example.com/pub/", std::move(*ftp));
    tree.Renumber();
    SaveOutputXML(output, tree, file);
  }
  LoadResults(s, file);
  s.View().Action_ToggleNTPermissions->trigger();
  const TNtfsPermissionsModel& model = s.View().Permissions().PermissionsModel();
  QCOMPARE(model.rowCount(), 1);
  QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Error Adding Permission Information"));
  QCOMPARE(Checks(model, 0, 2), QStringLiteral("-------------------"));
  QCOMPARE(model.index(0, TNtfsPermissionsModel::TypeColumn).data().toString(), QStringLiteral("Denied"));
  s.View().TreeList().setCurrentIndex(s.Model().index(0, 0, s.Model().index(0, 0)));
  // Makes sure the focus really moved to the FTP node before its empty grid is taken as the
  // result.
  QCOMPARE(s.View().FocusedNode()->Name(), std::string("FTP:ftp.example.com/pub/"));
  QCOMPARE(model.rowCount(), 0);  // FTP nodes show nothing
}

void TPermissionsGuiTest::PrintCommandOpensTheReportOfTheKind() {
  TSession s;
  TTempDir dir;
  QString opened;
  s.Window->ReportCommands().BeforeShow = [&](QDialog& dialog) {
    // Only the name is kept, as the dialog isn't used after the command returns. It stays empty if
    // no dialog was opened.
    opened = dialog.objectName();
    if (qobject_cast<TForm_RO_NTFSPermissionsReport*>(&dialog)) {
      // The export grid's size is shared state: it takes the permission report's height while that
      // dialog is open and must be back at the default afterwards.
      QCOMPARE(ExcelExportGrid().Height, s.Config->Report_NTFSPerm_GridHeight);
      QVERIFY(dialog.findChild<QLabel*>() != nullptr);
    }
    // Queued so that it runs in the dialog's own event loop and closes it; otherwise the trigger
    // would wait for a user.
    QTimer::singleShot(0, &dialog, &QDialog::reject);
  };
  // Nothing has been sized yet, so the command must give its message and open no dialog.
  s.View().Action_PrintNTPermissionssList->trigger();
  QVERIFY(opened.isEmpty());
  QCOMPARE(QString::fromStdString(s.Prompts.Entries().back().Text),
           QStringLiteral("No Report/Lines to Print - Perfrom sizing first!"));
  dir.MakeFile("t/a.txt", 10);
  s.Size(dir / "t");
  s.View().Action_PrintNTPermissionssList->trigger();
  QCOMPARE(opened, QStringLiteral("TForm_RO_NTFSPermissionsReport"));
  QCOMPARE(ExcelExportGrid().Height, s.Config->Report_Default_GridHeight);
  QCOMPARE(ExcelExportGrid().Width, s.Config->Report_Default_GridWidth);
  // Only the flag changes, while the tree stays the same, so the choice of report depends on the
  // flag alone.
  s.Output.IsNovellShare = true;
  s.View().Action_PrintNTPermissionssList->trigger();
  QCOMPARE(opened, QStringLiteral("TForm_RO_NovellRightsReport"));
}

void TPermissionsGuiTest::EscStopsReadingTheFilesLists() {
  TSession s;
  TTempDir dir;
  // Fifty files, each with a list to read, keep the reading going long enough for the key press to
  // arrive in the middle of it.
  for (int i = 0; i < 50; ++i) dir.MakeFile("many/f" + std::to_string(i), 0);
  s.Size(dir / "many");
  TForm_RO_NTFSPermissionsReport form({s.Output, s.View().Tree(), TProductIdentity{}, "", ""}, {}, s.Prompts, nullptr,
                                      {1000, 5000}, {4800, 16934});
  // Makes the report read the lists of the files too, which is the step that Esc is to stop.
  form.CheckBox_ShowFiles->setChecked(true);
  const QString target = QString::fromStdString(dir / "stopped.pdf");
  form.ChooseFile = [&](const QString&, const QString&) { return target; };
  form.show();
  form.RzRadioGroup_RepOutputSelection->button(2)->setChecked(true);  // PDF
  // Esc as soon as the progress window takes keys, while the lists are being read.
  bool pressed = false;
  QTimer esc;
  connect(&esc, &QTimer::timeout, &form, [&] {
    auto* progress = form.findChild<QProgressDialog*>();
    // The timer keeps firing until the progress window exists, and pressed makes sure the key is
    // sent only once.
    if (!progress || pressed) return;
    // A QProgressDialog normally appears only after a delay, so it is shown here at once to be
    // able to take the key.
    progress->show();
    QTest::keyClick(progress, Qt::Key_Escape);
    pressed = true;
  });
  // Started before the click, because the click returns only when the report has finished or
  // stopped. The timer fires whenever events are processed in between.
  esc.start(0);
  form.BitBtn_Accept->click();
  // Checked first: without a key press, a missing file would say nothing about stopping.
  QVERIFY(pressed);
  QVERIFY(!QFileInfo::exists(target));  // stopped: no report written
}

QTEST_MAIN(TPermissionsGuiTest)
#include "PermissionsGuiTest.moc"
