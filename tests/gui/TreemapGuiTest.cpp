// The treemap in the main window over real Sizings of small trees made by the tests, on the
// offscreen platform: the mouse and keys, the tree's selection, refreshes, the tree's commands
// in its popup, and the pictures it exports.
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QSvgRenderer>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "analysis/ui/AnalysisViews.h"
#include "analysis/ui/TreemapView.h"
#include "engine/PathRoutines.h"
#include "engine/SizingNode.h"
#include "shell/ui/FileCommands.h"
#include "shell/ui/MainWindow.h"
#include "sizing/SizingTree.h"
#include "sizing/ui/OutputTreeView.h"
#include "sizing/ui/SizingTreeModel.h"
#include "tests/gui/GuiSession.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;
using orvalis::test::TTempDir;

namespace {

// Drives the treemap with simulated mouse, key and menu input and compares its tiles, root and
// status text with the nodes of the tree view. Each test makes a session, sizes a temporary
// directory, opens the treemap and waits for a current picture before it asks for tiles, because
// tile positions come from the layout. Tiles are matched to nodes by pointer, so after another run
// or a load the nodes have to be looked up by name again. Tree and treemap share one selection:
// tests change it on one side and read it on the other.
struct TSession : test::TSession {
  TForm_OutputTreeView& Tree() { return View(); }
  TForm_OutputTreemapView& Treemap() { return Window->AnalysisViews().TreemapView(); }
  // Hides the base method of the same name; the qualified call keeps it from calling itself. The
  // input page is brought up first, so a second run starts from there even when an output view is
  // open.
  void Size(const std::string& directory) {
    Window->ShowInputSpec();
    test::TSession::Size(directory);
  }
  // Opens the view from the navigator as a click on "Graph" / "Treemap" does, and waits for its
  // first picture.
  TForm_OutputTreemapView& OpenTreemap() {
    QTreeWidget& nav = Window->OutputNavigator();
    QTreeWidgetItem* node = nullptr;
    // The search is recursive and may meet the text at several places, so the parent's text
    // decides which item is clicked.
    for (QTreeWidgetItem* item : nav.findItems(QStringLiteral("Treemap"), Qt::MatchExactly | Qt::MatchRecursive))
      if (item->parent() && item->parent()->text(0) == QStringLiteral("Graph")) node = item;
    // Without such an item the view is returned unopened, and the caller's wait for a picture has
    // to report it.
    if (!node) return Treemap();
    Window->resize(1200, 900);
    Window->show();
    emit nav.itemClicked(node, 0);
    return Treemap();
  }
  // Returns the first match in the tree's own order, or null. The pointer belongs to the tree and
  // ends with it.
  TSizingNode* Named(const std::string& name) {
    TSizingNode* found = nullptr;
    // The separator has to come off first: the filename of "a/b/" is empty, that of "a/b" is "b".
    Tree().Tree().ForEachNode([&](TSizingNode& n) {
      if (!found && std::filesystem::path(RemoveTrailingSeparator(n.DiskPath())).filename() == name) found = &n;
    });
    return found;
  }
};

// The tile of a directory (not its files), or -1.
int TileOf(const TForm_OutputTreemapView& view, const TSizingNode* node) {
  // A node can own more than one tile, so the kind is compared as well. Callers test for an index
  // above 0, which rules out both -1 and the first tile, the one that holds the whole.
  const TTreemapLayout* layout = view.Layout();
  if (!layout) return -1;
  for (size_t i = 0; i < layout->Rects.size(); ++i)
    if (layout->Rects[i].Node == node && layout->Rects[i].Kind == TTileKind::Directory) return static_cast<int>(i);
  return -1;
}

// Needs a node that has a directory tile in the present layout; otherwise -1 goes on to TileRect.
QPoint CentreOf(const TForm_OutputTreemapView& view, const TSizingNode* node) {
  return view.TileRect(TileOf(view, node)).center().toPoint();
}

// Whether the canvas shows an outline (pure black, which no shaded tile is) along the tile's left edge.
bool Outlined(TForm_OutputTreemapView& view, const TSizingNode* node) {
  const QRectF box = view.TileRect(TileOf(view, node));
  const QImage shot = view.Canvas().grab().toImage();
  // The tile's edge can lie between pixels and is cut to a whole one, so five pixels from there
  // inwards are tried, at half the tile's height.
  for (int dx = 0; dx <= 4; ++dx)
    if (shot.pixelColor(static_cast<int>(box.left()) + dx, static_cast<int>(box.center().y())) == Qt::black)
      return true;
  return false;
}

// On failure the Qt macro returns from the function it stands in, so it is used directly in the
// test bodies, which return void.
#define WAIT_FOR_PICTURE(view) QTRY_VERIFY_WITH_TIMEOUT((view).PictureCurrent(), 10000)

}  // namespace

// Qt Test runs the private slots in the order declared. Each makes its own session and
// directories, so none depends on what another left behind.
class TTreemapGuiTest : public QObject {
  Q_OBJECT

 private slots:
  void ClickSelectsZoomAndBackMoveTheRoot();
  void TheTreesSelectionIsOutlinedAndMovesTheRootWhenOutside();
  void ValueChoiceChangesTheAreas();
  void RefreshedAfterANewSizingAndDeafWhileItRuns();
  void RefreshedAfterALoadFromFile();
  void DeleteFromThePopupAsksAndSparesTheDecoy();
  void ExportsPngAndSvgAndPrints();
};

void TTreemapGuiTest::ClickSelectsZoomAndBackMoveTheRoot() {
  TSession s;
  TTempDir dir;
  // big holds 600000 bytes, leaf 150000 and the top directory 50000 of its own, 800000 together.
  // Only big has a sub-directory, which decides below where a double click may zoom.
  dir.MakeFile("big/inner/a.bin", 400000);
  dir.MakeFile("big/b.bin", 200000);
  dir.MakeFile("leaf/c.bin", 150000);
  dir.MakeFile("own.bin", 50000);
  s.Size(dir.Path());
  TForm_OutputTreemapView& view = s.OpenTreemap();
  WAIT_FOR_PICTURE(view);
  TSizingNode* first = s.Tree().Tree().First();
  TSizingNode* big = s.Named("big");
  TSizingNode* leaf = s.Named("leaf");
  QCOMPARE(view.Root(), first);
  QVERIFY(TileOf(view, big) > 0);
  QVERIFY(TileOf(view, s.Named("inner")) > 0);  // nested inside big

  QWidget& canvas = view.Canvas();
  QTest::mouseClick(&canvas, Qt::LeftButton, {}, CentreOf(view, leaf));
  QCOMPARE(s.Tree().FocusedNode(), leaf);
  QCOMPARE(view.Root(), first);  // a click selects, it does not zoom

  // Hover: the path and value in the status text (and the tooltip).
  QTest::mouseMove(&canvas, CentreOf(view, leaf));
  QTRY_VERIFY(view.StatusText().contains(QStringLiteral("/leaf")));
  // 150000 / 1024 is 146.5, shown as 146 KB, and 150000 of 800000 is 18.75 %, shown as 18.8.
  QVERIFY2(view.StatusText().endsWith(QStringLiteral("Directory Size: 146 KB  (18.8 % of ") +
                                      QFileInfo(QString::fromStdString(dir.Path())).fileName() +
                                      QStringLiteral(")\n1 file, 0 sub-directories")),
           qPrintable(view.StatusText()));

  // A double click on a directory without sub-directories says so and stays.
  QTest::mouseDClick(&canvas, Qt::LeftButton, {}, CentreOf(view, leaf));
  QCOMPARE(view.StatusText(), QStringLiteral("This Directory has No Sub-Directories!"));
  QCOMPARE(view.Root(), first);

  // A double click on a directory inside big zooms into big, which has them.
  QTest::mouseDClick(&canvas, Qt::LeftButton, {}, CentreOf(view, s.Named("inner")));
  // Root and selection change at once; the picture follows later, hence the wait before the layout
  // is read.
  QCOMPARE(view.Root(), big);
  QCOMPARE(s.Tree().FocusedNode(), big);
  WAIT_FOR_PICTURE(view);
  QCOMPARE(view.Layout()->Root, big);
  // leaf lies outside big, so the new layout has no tile for it.
  QCOMPARE(TileOf(view, leaf), -1);

  // Backspace goes up, and the directory left is the one selected.
  canvas.setFocus();
  QTest::keyClick(&canvas, Qt::Key_Backspace);
  QCOMPARE(view.Root(), first);
  QCOMPARE(s.Tree().FocusedNode(), big);
  WAIT_FOR_PICTURE(view);
  // Enter zooms into the selection, the mouse's back button goes up again.
  QTest::keyClick(&canvas, Qt::Key_Return);
  QCOMPARE(view.Root(), big);
  WAIT_FOR_PICTURE(view);
  // The press alone goes up; no release is sent.
  QTest::mousePress(&canvas, Qt::BackButton, {}, QPoint(20, 60));
  QCOMPARE(view.Root(), first);
  WAIT_FOR_PICTURE(view);
  // At the top the command changes nothing but the status text.
  view.Action_BackOneLevel->trigger();
  QCOMPARE(view.StatusText(), QStringLiteral("This is the Highest Node in the Tree - cannot go up one level"));
  QCOMPARE(view.Root(), first);
}

void TTreemapGuiTest::TheTreesSelectionIsOutlinedAndMovesTheRootWhenOutside() {
  TSession s;
  TTempDir dir;
  dir.MakeFile("one/x/a.bin", 300000);
  dir.MakeFile("one/y/b.bin", 200000);
  dir.MakeFile("two/c.bin", 250000);
  s.Size(dir.Path());
  TForm_OutputTreemapView& view = s.OpenTreemap();
  WAIT_FOR_PICTURE(view);
  TSizingNode* two = s.Named("two");
  // Checked before anything is selected, so that the next check can't pass on a dark pixel that
  // was there anyway.
  QVERIFY(!Outlined(view, two));
  s.Tree().FocusNode(two);  // as a click in the tree does
  // No wait here: the outline has to show in the very next grab, without a new layout.
  QVERIFY(Outlined(view, two));
  QCOMPARE(view.Root(), s.Tree().Tree().First());

  // Zoomed into "one", a selection elsewhere in the tree shows that directory instead.
  view.ZoomInto(s.Named("one"));
  WAIT_FOR_PICTURE(view);
  s.Tree().FocusNode(two);
  QCOMPARE(view.Root(), two);
  WAIT_FOR_PICTURE(view);
}

void TTreemapGuiTest::ValueChoiceChangesTheAreas() {
  TSession s;
  TTempDir dir;
  // 40 files of 10 bytes make 400 bytes against 1048576, about 1 to 2600 by size, but 40 to 1 by
  // number of files.
  for (int i = 0; i < 40; ++i) dir.MakeFile("many/f" + std::to_string(i), 10);
  dir.MakeFile("large/one.bin", 1 << 20);
  s.Size(dir.Path());
  TForm_OutputTreemapView& view = s.OpenTreemap();
  WAIT_FOR_PICTURE(view);
  // Looks up node and tile on each call, so the same lambda serves the layouts before and after
  // the change.
  const auto area = [&](const char* name) {
    const QRectF r = view.TileRect(TileOf(view, s.Named(name)));
    return r.width() * r.height();
  };
  QVERIFY(area("large") > 100 * area("many"));
  // Emits the signal that a user's choice sends; the box's own current index is not moved by it.
  view.ValueBox().activated(1);  // "Number of Files"
  QCOMPARE(view.Value(), TTreemapValue::Files);
  QVERIFY(view.Action_TreemapValue[1]->isChecked());
  WAIT_FOR_PICTURE(view);
  // The true ratio is 40; asking for 30 leaves room for borders and rounding.
  QVERIFY(area("many") > 30 * area("large"));
}

void TTreemapGuiTest::RefreshedAfterANewSizingAndDeafWhileItRuns() {
  TSession s;
  TTempDir first, second;
  first.MakeFile("old/a.bin", 100000);
  first.MakeFile("other/b.bin", 50000);
  second.MakeFile("new/c.bin", 70000);
  second.MakeFile("newer/d.bin", 30000);
  s.Size(first.Path());
  TForm_OutputTreemapView& view = s.OpenTreemap();
  WAIT_FOR_PICTURE(view);
  // Kept as a point on the canvas, since the tile can no longer be looked up once the layout is
  // dropped.
  const QPoint wasOld = CentreOf(view, s.Named("old"));
  // Used for comparing addresses, not for reading the node.
  const TSizingNode* focusBefore = s.Tree().FocusedNode();

  // When the run starts the old tree is about to go: the view no longer points into it.
  test::TLateObserver runStart(s.Core);
  bool checked = false;
  // A failed check in here leaves just the callback, though Qt still counts it against the test.
  // The flag shows that the callback ran at all.
  runStart.OnRunStarted = [&] {
    checked = true;
    QCOMPARE(view.Layout(), nullptr);
    QCOMPARE(view.TileAt(wasOld), -1);
    view.SelectAt(wasOld);
    QCOMPARE(s.Tree().FocusedNode(), focusBefore);
  };
  s.Size(second.Path());
  QVERIFY(checked);
  QCOMPARE(view.Root(), s.Tree().Tree().First());
  WAIT_FOR_PICTURE(view);
  // Names are resolved in the new tree; nodes of the first one must not be used any more.
  QVERIFY(TileOf(view, s.Named("new")) > 0);
  QVERIFY(TileOf(view, s.Named("newer")) > 0);
  QVERIFY(view.Canvas().grab().toImage().pixelColor(CentreOf(view, s.Named("new"))) != Qt::white);
}

void TTreemapGuiTest::RefreshedAfterALoadFromFile() {
  TSession s;
  TTempDir dir, files;
  dir.MakeFile("kept/a.bin", 100000);
  dir.MakeFile("gone/b.bin", 50000);
  s.Size(dir.Path());
  const std::string saved = files / "sizing.OUT";
  // Replaces the file dialog, which would wait for a user. The arguments are ignored, so saving
  // and loading both get the same path.
  s.Window->FileCommands().SetFileChooser(
      [&](bool, const QString&, const QString&, const QString&) { return QString::fromStdString(saved); });
  s.Window->FileCommands().SaveOutputToXml();
  TForm_OutputTreemapView& view = s.OpenTreemap();
  WAIT_FOR_PICTURE(view);
  s.Window->FileCommands().LoadOutputFromXml();
  // The root has to be the loaded tree's first node as soon as the load returns, before any new
  // picture.
  QCOMPARE(view.Root(), s.Tree().Tree().First());
  WAIT_FOR_PICTURE(view);
  QVERIFY(TileOf(view, s.Named("kept")) > 0);
  QVERIFY(TileOf(view, s.Named("gone")) > 0);
}

void TTreemapGuiTest::DeleteFromThePopupAsksAndSparesTheDecoy() {
  TSession s;
  TTempDir dir;
  dir.MakeFile("victim/a.bin", 300000);
  dir.MakeFile("victim-decoy/b.bin", 200000);
  dir.MakeFile("victim decoy/c.bin", 150000);
  dir.MakeFile("own.bin", 100000);
  // 300 directories of 10 bytes beside 750000 bytes are too small for tiles of their own, which
  // yields the collective tile looked for below.
  for (int i = 0; i < 300; ++i) dir.MakeFile("crumbs/c" + std::to_string(i) + "/x", 10);
  s.Size(dir.Path());
  TForm_OutputTreemapView& view = s.OpenTreemap();
  WAIT_FOR_PICTURE(view);
  TSizingNode* victim = s.Named("victim");

  // The tile of small directories stands for several: no delete of their parent there.
  int small = -1;
  for (size_t i = 0; i < view.Layout()->Rects.size(); ++i)
    if (view.Layout()->Rects[i].Kind == TTileKind::SmallDirectories) small = static_cast<int>(i);
  QVERIFY(small > 0);
  // The menu is built but not shown, so the test isn't held up by a popup waiting for input.
  std::unique_ptr<QMenu> smallMenu = view.BuildPopup(view.TileRect(small).center());
  QVERIFY(smallMenu->actions().contains(s.Tree().Action_CopyPath));
  QVERIFY(!smallMenu->actions().contains(s.Tree().Action_DeleteDirectory));
  smallMenu.reset();
  const double before = s.Tree().Tree().First()->Data().DirSize;

  // On the files' own tile: the commands of their directory, named at the top.
  const TTreemapLayout& layout = *view.Layout();
  int own = -1;
  for (size_t i = 0; i < layout.Rects.size(); ++i)
    if (layout.Rects[i].Kind == TTileKind::OwnFiles) own = static_cast<int>(i);
  QVERIFY(own > 0);
  std::unique_ptr<QMenu> filesMenu = view.BuildPopup(view.TileRect(own).center());
  QCOMPARE(filesMenu->actions().first()->text(), QString::fromStdString(dir.Path()));
  QVERIFY(filesMenu->actions().contains(s.Tree().Action_CopyPath));
  // Building the popup also moves the tree's selection to the tile's directory, and the tree's
  // commands work on that selection.
  QCOMPARE(s.Tree().FocusedNode(), s.Tree().Tree().First());
  filesMenu.reset();

  std::unique_ptr<QMenu> menu = view.BuildPopup(CentreOf(view, victim));
  QCOMPARE(s.Tree().FocusedNode(), victim);
  QCOMPARE(menu->actions().first()->text(), QString::fromStdString(dir / "victim"));
  QVERIFY(menu->actions().contains(s.Tree().Action_JumpToExplorer));
  QVERIFY(menu->actions().contains(s.Tree().Action_MoveToTrash));
  QVERIFY(menu->actions().contains(s.Tree().Action_DeleteDirectory));

  // No: nothing happens.
  s.Prompts.QueueAnswer(false);
  s.Tree().Action_DeleteDirectory->trigger();
  QVERIFY(QFileInfo::exists(QString::fromStdString(dir / "victim")));
  QVERIFY(view.Layout());

  s.Prompts.QueueAnswer(true);
  s.Tree().Action_DeleteDirectory->trigger();
  QCOMPARE(s.Prompts.Messages().back(),
           "Delete \"" + (dir / "victim") + "\" and everything in it?  This cannot be undone.");
  QVERIFY(!QFileInfo::exists(QString::fromStdString(dir / "victim")));
  // One neighbour shares the victim's prefix, the other continues it after a blank: a match by
  // prefix or a path split at the blank would hit them.
  QVERIFY(QFileInfo::exists(QString::fromStdString(dir / "victim-decoy/b.bin")));
  QVERIFY(QFileInfo::exists(QString::fromStdString(dir / "victim decoy/c.bin")));
  QVERIFY(QFileInfo::exists(QString::fromStdString(dir / "own.bin")));
  WAIT_FOR_PICTURE(view);
  // The files add up to 753000 bytes; without the victim's 300000 the first tile must stand for
  // 453000.
  QCOMPARE(view.Layout()->Rects.front().Value, before - 300000);
  QVERIFY(QFileInfo::exists(QString::fromStdString(dir / "crumbs/c0/x")));
  QVERIFY(TileOf(view, s.Named("victim-decoy")) > 0);
  // Searched by name, because the old pointer must not be followed after the delete.
  QCOMPARE(s.Named("victim"), nullptr);
}

void TTreemapGuiTest::ExportsPngAndSvgAndPrints() {
  TSession s;
  TTempDir dir, out;
  dir.MakeFile("a/x.bin", 100000);
  dir.MakeFile("b/y.bin", 60000);
  s.Size(dir.Path());
  TForm_OutputTreemapView& view = s.OpenTreemap();
  WAIT_FOR_PICTURE(view);
  // Captured by reference: each export writes to whatever path was set last before its trigger.
  QString next;
  view.ChooseSaveFile = [&](const QString&, const QString&, const QString&) { return next; };
  next = QString::fromStdString(out / "map.png");
  view.Action_ExportToPng->trigger();
  QImageReader png(next);
  QCOMPARE(png.format(), QByteArray("png"));
  const QImage picture = png.read();
  // Equal sizes let one point be compared in both pictures.
  QCOMPARE(picture.size(), view.Canvas().size());
  const QPoint centre = CentreOf(view, s.Named("a"));
  QCOMPARE(picture.pixelColor(centre), view.Canvas().grab().toImage().pixelColor(centre));

  next = QString::fromStdString(out / "map.svg");
  view.Action_ExportToSvg->trigger();
  QSvgRenderer svg(next);
  QVERIFY(svg.isValid());
  QCOMPARE(svg.viewBox().size(), view.Canvas().size());
  // Drawn at the size of the view box, one unit to a pixel, so the same point can be used again.
  QImage drawn(svg.viewBox().size(), QImage::Format_RGB32);
  drawn.fill(Qt::white);
  QPainter painter(&drawn);
  svg.render(&painter);
  painter.end();
  QCOMPARE(drawn.pixelColor(centre), picture.pixelColor(centre));

  QString pdf = QString::fromStdString(out / "map.pdf");
  // Stands in for the print dialog: it sends the output to a PDF file and returns true to go on.
  view.ConfirmPrinter = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  };
  view.Action_PrintTreemap->trigger();
  QFile printed(pdf);
  QVERIFY(printed.open(QIODevice::ReadOnly));
  QVERIFY(printed.read(5) == "%PDF-");
  QVERIFY(printed.size() > 5000);  // the picture, not an empty page

  // While a Sizing runs the commands refuse.
  view.SetSizingInProgress(true);
  QVERIFY(!view.Action_ExportToPng->isEnabled());
  QVERIFY(!view.ValueBox().isEnabled());
  view.SetSizingInProgress(false);
}

// Supplies main with a QApplication. The moc file is included below because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(TTreemapGuiTest)
#include "TreemapGuiTest.moc"
