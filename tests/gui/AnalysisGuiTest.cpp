// The analysis, graph, cluster and drives views in the main window, over real Sizings of small
// trees made by the tests, on the offscreen platform.
#include <sys/statvfs.h>

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHorizontalStackedBarSeries>
#include <QImageReader>
#include <QLabel>
#include <QLineSeries>
#include <QMimeData>
#include <QPieSeries>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>
#include <functional>
#include <memory>
#include <numeric>
#include <set>

#include "analysis/ui/AnalysisChartForms.h"
#include "analysis/ui/AnalysisListForm.h"
#include "analysis/ui/AnalysisViews.h"
#include "analysis/ui/ClusterView.h"
#include "analysis/ui/DrivesView.h"
#include "analysis/ui/GraphView.h"
#include "engine/DisplayUnits.h"
#include "engine/InputObject.h"
#include "engine/NumberFormat.h"
#include "engine/OutputObject.h"
#include "engine/UserPrompts.h"
#include "reports/ui/BaseReportOptions.h"
#include "reports/ui/ReportCommands.h"
#include "shell/KzAppConfig.h"
#include "shell/LogToFile.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/dock/DockArea.h"
#include "shell/ui/input/InputBasicForm.h"
#include "sizing/SizingTree.h"
#include "sizing/ui/OutputTreeView.h"
#include "sizing/ui/SizingTreeModel.h"
#include "tests/gui/GuiSession.h"
#include "tests/reports/ReportFiles.h"
#include "tests/support/TestSupport.h"

using namespace orvalis;
using orvalis::test::TTempDir;

namespace {

// The shared window session with every optional statistic gathered.
struct TSession : test::TSession {
  TSession() {
    // The views under test read these statistics, so the flags must be on before a Sizing starts;
    // Size() passes them on through the editors.
    for (bool* on : {&Input.DoUpdateFileTypeStats, &Input.DoUpdateFileExtentStats, &Input.DoUpdateFileOwnerStats,
                     &Input.DoUpdateTop10SizeStats, &Input.DoUpdateTop10OldDateStats, &Input.DoUpdateFileNameSizeStats,
                     &Input.DoUpdateFileAccessStats})
      *on = true;
  }
  TAnalysisViews& Views() { return Window->AnalysisViews(); }
  TForm_OutputTreeView& Tree() { return *Window->Form_OutputTreeView(); }
  // The input specification as the test set it goes into the editors, which the run reads.
  void Size(const std::string& directory) {
    // The order matters: ShowInputSpec fills the editors from Input, so the directory is set after
    // it and would otherwise be overwritten. Tests that change Input before calling Size() depend
    // on this step as well.
    Window->ShowInputSpec();
    Window->Form_Input_Basic()->SetDirectory(QString::fromStdString(directory));
    Window->RunSizing(false);
  }
  // Finds a node by its visible text. An empty entry asks for the group's own top-level node, and
  // null means that the group or the entry is not there.
  QTreeWidgetItem* NavigatorNode(const QString& group, const QString& entry) {
    QTreeWidget& nav = Window->OutputNavigator();
    for (int i = 0; i < nav.topLevelItemCount(); ++i) {
      QTreeWidgetItem* top = nav.topLevelItem(i);
      if (top->text(0) != group) continue;
      if (entry.isEmpty()) return top;
      for (int k = 0; k < top->childCount(); ++k)
        if (top->child(k)->text(0) == entry) return top->child(k);
    }
    return nullptr;
  }
  // Opens a view as a click on its navigator node does.
  TForm_BaseDockingForm* Open(const QString& group, const QString& entry = {}) {
    QTreeWidgetItem* node = NavigatorNode(group, entry);
    if (!node) return nullptr;
    // The signal is emitted directly, so the window need not be on screen; the view is then looked
    // up by the same node.
    emit Window->OutputNavigator().itemClicked(node, 0);
    return Views().ViewOfNode(*node);
  }
  TForm_BaseOutputAnalysis& Member(std::string_view group, std::string_view entry) {
    // The views are passed on with their lengths because a string_view need not end in a NUL.
    TForm_BaseDockingForm* form =
        Open(QString::fromUtf8(group.data(), group.size()), QString::fromUtf8(entry.data(), entry.size()));
    // Group and entry must name a node whose view is an analysis form, since the result of the
    // cast is dereferenced at once.
    return *qobject_cast<TForm_BaseOutputAnalysis*>(form);
  }
};

// The fixture: four files of known sizes, two extensions sharing a name length, one sub-directory.
void MakeFixture(const TTempDir& dir) {
  // The sums used by the tests follow from here: 4 files, 77100 bytes, and 2100 bytes in the two
  // "txt" files. The 70000 bytes of d.log make it the largest file, and "log" the largest
  // extension although it has a single file.
  dir.MakeFile("a.txt", 100);
  dir.MakeFile("b.txt", 2000);
  dir.MakeFile("c.bin", 5000);
  dir.MakeFile("sub/d.log", 70000);
}

// Adds up one column over the displayed rows. The order of the rows does not matter, so it can be
// used on a sorted list too.
double ColumnSum(const TAnalysisTable& table, size_t column) {
  double sum = 0;
  for (size_t r = 0; r < table.RowCount(); ++r) sum += table.DisplayedCell(r, column).Number;
  return sum;
}

double PointSum(const std::vector<TChartPoint>& points) {
  // The start value is 0.0 and not 0, since its type is the type in which the sum is kept.
  return std::accumulate(points.begin(), points.end(), 0.0, [](double s, const TChartPoint& p) { return s + p.Value; });
}

// The pointer leads into the given vector and lasts only as long as that does; null means that no
// point has the label.
const TChartPoint* PointNamed(const std::vector<TChartPoint>& points, const std::string& name) {
  for (const TChartPoint& p : points)
    if (p.Label == name) return &p;
  return nullptr;
}

// The index counts rows as displayed, so it also fits the list's model and changes when the list
// is sorted. Column 0 holds the name; -1 means not found.
int RowIndex(const TAnalysisTable& table, const std::string& name) {
  for (size_t r = 0; r < table.RowCount(); ++r)
    if (table.DisplayedCell(r, 0).Text == name) return static_cast<int>(r);
  return -1;
}

// Returns the row itself, or null if no row has the name.
const TAnalysisRow* RowNamed(const TAnalysisTable& table, const std::string& name) {
  const int r = RowIndex(table, name);
  return r < 0 ? nullptr : &table.DisplayedRow(static_cast<size_t>(r));
}

// Looks at every fourth pixel in both directions and asks for more than three colours, so a
// background with a plain frame still counts as blank. An image that could not be loaded has no
// pixels and gives false.
bool NotBlank(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 4)
    for (int x = 0; x < image.width(); x += 4) colours.insert(image.pixel(x, y));
  return colours.size() > 3;
}

// Runs a report command whose dialog opens preset to the spreadsheet, writes file and closes.
void ExportThroughDialog(TSession& s, const std::string& file, const std::function<void()>& command) {
  // Set by the timer below, so the final check fails if the command never brought up its dialog.
  bool ran = false;
  s.Window->ReportCommands().BeforeShow = [&](QDialog& shown) {
    // The cast is unchecked, so the command passed in must open a report options dialog.
    auto& dialog = static_cast<TForm_BaseReportOptions&>(shown);
    // The dialog is not running yet at this point. A zero timer fires once its event loop turns,
    // and clicks the buttons while command() is still waiting for the dialog to close.
    QTimer::singleShot(0, &dialog, [&] {
      // Takes the place of the file dialog, which would otherwise wait for a user.
      dialog.ChooseFile = [&](const QString&, const QString&) { return QString::fromStdString(file); };
      dialog.BitBtn_Accept->click();
      // Accepting writes the file but leaves the dialog open, so it is closed here to let
      // command() return.
      dialog.BitBtn_Cancel->click();
      ran = true;
    });
  };
  command();
  // The callback refers to local variables of this function and must not outlive it.
  s.Window->ReportCommands().BeforeShow = nullptr;
  QVERIFY(ran);
}

}  // namespace

// Qt Test runs the private slots one by one in the order of declaration. Each builds its own
// session, so no slot depends on what another left behind.
class TAnalysisGuiTest : public QObject {
  Q_OBJECT

 private slots:
  void NavigatorListsEveryViewAndOpensIt();
  void EveryMemberShowsTheFixtureAndIsEmptiedByAnEmptySizing();
  void ListSortingKeepsNumbersAndRestoresTheStatisticOrder();
  void PieKeepsAtMostMaxElemSlicesAndGroupsTheRest();
  void HourChartFollowsTheDateTypeBoxes();
  void ChartsExportPrintAndCopy();
  void ActiveAnalysisListRegistersOnceAndForgetsClosedViews();
  void GraphDrillsIntoTheRightOfEqualSiblings();
  void ClusterViewShowsEveryScenarioAndKeepsTheChoice();
  void DrivesViewShowsTheRootFileSystem();
  void ListReportPrintsTheRowsInTheOrderTheListShows();
};

void TAnalysisGuiTest::NavigatorListsEveryViewAndOpensIt() {
  TSession s;
  for (const char* node : {"Tree", "Graph", "Drive Info", "Cluster Scenarios"}) QVERIFY(s.NavigatorNode(node, {}));
  for (std::string_view group : AnalysisGroups()) {
    QTreeWidgetItem* top = s.NavigatorNode(QString::fromUtf8(group.data(), group.size()), {});
    QVERIFY(top);
    // The "Top '10'" group has two entries, while each of the others has three.
    QCOMPARE(top->childCount(), group == "Top '10'" ? 2 : 3);
  }
  QCOMPARE(s.NavigatorNode("Size", {})->child(0)->text(0), QStringLiteral("By Size"));
  QCOMPARE(s.NavigatorNode("Size", {})->child(2)->text(0), QStringLiteral("List"));
  // A real click on the node docks the view.
  s.Window->show();
  // The click below needs real positions on the screen, which the tree widget has only once the
  // window is laid out and shown.
  QVERIFY(QTest::qWaitForWindowExposed(s.Window.get()));
  QTreeWidget& nav = s.Window->OutputNavigator();
  // An item under a collapsed parent has no rectangle to click in, and one scrolled out of sight
  // lies outside the viewport; hence the expanding and the scrolling before the click.
  nav.expandAll();
  QTreeWidgetItem* node = s.NavigatorNode("Extension", "By Files");
  nav.scrollToItem(node);
  QTest::mouseClick(nav.viewport(), Qt::LeftButton, {}, nav.visualItemRect(node).center());
  // Looked up in the window by object name, because asking Views() for it might create the view
  // that the click was meant to create.
  auto* view = s.Window->findChild<TForm_BaseOutputAnalysis*>(QStringLiteral("TForm_OutputAnalysis_ExtbyFiles"));
  QVERIFY(view);
  QVERIFY(view->isVisible());
  QCOMPARE(view->windowTitle(), QStringLiteral("Analysis: Extension by Files"));
  // The title does not tell the kind of chart, so the type is checked as well: "By Files" of the
  // extensions must be a pie.
  QVERIFY(dynamic_cast<TForm_BaseOutputAnalysisGraphPie*>(view));
  QCOMPARE(s.Open("Graph"), static_cast<TForm_BaseDockingForm*>(&s.Views().GraphView()));
  QCOMPARE(s.Views().GraphView().windowTitle(), QStringLiteral("Graph View"));
  QCOMPARE(s.Open("Cluster Scenarios")->windowTitle(), QStringLiteral("Cluster Scenario View"));
  QCOMPARE(s.Open("Drive Info")->windowTitle(), QStringLiteral("Drives View"));
}

void TAnalysisGuiTest::EveryMemberShowsTheFixtureAndIsEmptiedByAnEmptySizing() {
  TSession s;
  s.Config->OutputDockLimitSize = 0;  // every view stays open across the Sizings
  TTempDir tree;
  MakeFixture(tree);
  s.Size(tree.Path());
  // No message may have come up while sizing; one would mean that the figures below rest on a
  // disturbed run.
  QVERIFY(s.Prompts.Entries().empty());
  constexpr double kFiles = 4, kBytes = 77100;

  // Takes each entry of the member table through the navigator, then checks it as a list or as a
  // chart. A new member is covered without any change here, apart from the count after the loop.
  for (const TAnalysisMember& m : AnalysisMembers()) {
    const QByteArray name(m.ClassName.data(), static_cast<qsizetype>(m.ClassName.size()));
    TForm_BaseOutputAnalysis& view = s.Member(m.Group, m.Entry);
    QVERIFY2(!view.isHidden(), name);
    QCOMPARE(view.windowTitle().toStdString(), std::string(m.Caption));
    if (auto* list = dynamic_cast<TForm_BaseOutputAnalysisList*>(&view)) {
      const TAnalysisTable& rows = list->Rows();
      QCOMPARE(static_cast<size_t>(list->ListModel().rowCount()), rows.RowCount());
      switch (m.Stat) {
        case TAnalysisStat::Time:
          // One row for each hour of the day and a last one, at index 24, for files whose hour is
          // not known.
          QCOMPARE(rows.RowCount(), size_t{25});
          QCOMPARE(rows.DisplayedCell(24, 0).Text, std::string("Unknown"));
          QCOMPARE(ColumnSum(rows, 3), kFiles);  // files by modification hour
          QCOMPARE(ColumnSum(rows, 4), kBytes);
          break;
        // There are only four files, so the list is shorter than ten. The largest comes first,
        // with its directory in the last column checked.
        case TAnalysisStat::TopLargest:
          QCOMPARE(rows.RowCount(), size_t{4});
          QCOMPARE(rows.DisplayedCell(0, 0).Text, std::string("d.log"));
          QCOMPARE(rows.DisplayedCell(0, 1).Number, 70000.0);
          QCOMPARE(rows.DisplayedCell(0, 3).Text, tree.Path() + "/sub/");
          // rfind with position 0 tests the beginning of the text only: two spaces and a year
          // starting with "20". The exact time depends on when the fixture was made.
          QVERIFY(rows.DisplayedCell(0, 2).Text.rfind("  20", 0) == 0);  // "  yyyy/mm/dd hh:mm:ss"
          break;
        case TAnalysisStat::TopOldest: QCOMPARE(rows.RowCount(), size_t{4}); break;
        case TAnalysisStat::Attribute:
          QCOMPARE(rows.RowCount(), size_t{9});
          QCOMPARE(rows.DisplayedCell(0, 0).Text, std::string("Normal"));
          // The "Archive" row is looked up by name and must hold all four files; the column is not
          // summed as in the default case.
          QCOMPARE(RowNamed(rows, "Archive")->at(1).Number, kFiles);  // no file carries the nodump flag
          break;
        case TAnalysisStat::Extension:
          QCOMPARE(rows.RowCount(), size_t{3});
          // The two "txt" files have 100 and 2000 bytes, which gives the 2100 of the next line.
          QCOMPARE(RowNamed(rows, "txt")->at(1).Number, 2.0);
          QCOMPARE(RowNamed(rows, "txt")->at(2).Number, 2100.0);
          QCOMPARE(RowNamed(rows, "log")->at(2).Number, 70000.0);
          // Checks the text the model hands to the view as well as the number in the table: the
          // same 2100, formatted to a width of 15.
          QCOMPARE(list->ListModel().index(RowIndex(rows, "txt"), 2).data(TAnalysisListModel::CellTextRole).toString(),
                   QString::fromStdString(FormatNumber(2100, 15)));
          break;
        default:
          // The remaining statistics put each file in exactly one row, so their columns must add
          // up to the whole fixture, whatever the bands are.
          QVERIFY2(rows.RowCount() > 0, name);
          QCOMPARE(ColumnSum(rows, 1), kFiles);
          QCOMPARE(ColumnSum(rows, 2), kBytes);
      }
    } else {
      // A cast to a reference throws if the view is neither a list nor a chart, so an unexpected
      // kind of view cannot slip through.
      auto& chart = dynamic_cast<TForm_BaseOutputAnalysisGraph&>(view);
      const double expected = m.Value == TChartValue::Files ? kFiles : kBytes;
      QCOMPARE(chart.Chart().title().toStdString(), std::string(m.ChartTitle));
      if (m.Kind == TAnalysisKind::HourLines) {
        // Three kinds of date times 25 rows give 75 points in three series. A file is counted once
        // in each series, so the sum is three times the fixture: 12 files or 231300 bytes.
        QCOMPARE(chart.Points().size(), size_t{75});
        QCOMPARE(chart.Chart().series().size(), 3);
        QCOMPARE(PointSum(chart.Points()), 3 * expected);
      } else if (m.Stat == TAnalysisStat::Attribute) {
        QCOMPARE(chart.Points().size(), size_t{9});
        QCOMPARE(PointNamed(chart.Points(), "Archive")->Value, expected);
        QCOMPARE(PointNamed(chart.Points(), "Archive")->Color, TRgb{0x0000FF});
      } else {
        QCOMPARE(PointSum(chart.Points()), expected);
        QVERIFY2(!chart.Chart().series().isEmpty(), name);
      }
      if (m.Kind == TAnalysisKind::Pie && m.Stat == TAnalysisStat::Extension) {
        const std::vector<TChartPoint>& points = chart.Points();
        QCOMPARE(points.size(), size_t{3});
        // The largest slice comes first, and which one that is depends on the value: "txt" leads
        // with 2 files, "log" with 70000 bytes.
        QCOMPARE(points[0].Label, std::string(m.Value == TChartValue::Files ? "txt" : "log"));
        QCOMPARE(points[0].Color, SeriesColors()[0]);
        auto* pie = qobject_cast<QPieSeries*>(chart.Chart().series().at(0));
        QCOMPARE(pie->count(), 3);
        QCOMPARE(pie->sum(), expected);
      }
      if (m.Kind == TAnalysisKind::Bar && m.Stat != TAnalysisStat::Attribute) {
        auto* bars = qobject_cast<QHorizontalStackedBarSeries*>(chart.Chart().series().at(0));
        QVERIFY(bars);
        // count() gives the number of bar sets, so this asks for one set per point; that is what
        // lets every bar have a colour of its own.
        QCOMPARE(static_cast<size_t>(bars->count()), chart.Points().size());
        // rgb() also carries the alpha byte, which is masked off before the comparison with the
        // plain colour.
        QCOMPARE(bars->barSets().at(1)->color().rgb() & 0xFFFFFF, SeriesColors()[1]);
      }
    }
  }
  // Opening a view registers it once, so this is the number of members opened by the loop.
  QCOMPARE(s.Views().ActiveAnalysisList().Count(), 32);

  // A Sizing of an empty directory: no row or point of the old Sizing stays on show.
  TTempDir empty;
  s.Size(empty.Path());
  for (const TAnalysisMember& m : AnalysisMembers()) {
    const QByteArray name(m.ClassName.data(), static_cast<qsizetype>(m.ClassName.size()));
    // Fetched from the window and not reopened through the navigator, so the test shows that an
    // open view empties itself after the new Sizing.
    auto* view = s.Window->findChild<TForm_BaseOutputAnalysis*>(QString::fromLatin1(name));
    QVERIFY2(view && !view->isHidden(), name);
    if (auto* list = dynamic_cast<TForm_BaseOutputAnalysisList*>(view)) {
      // Column 0 holds the row's name, so the sums start at 1, and columns of another kind than
      // Number are passed over.
      for (size_t c = 1; c < list->Rows().ColumnCount(); ++c)
        if (list->Rows().Columns()[c].Kind == TCellKind::Number) QVERIFY2(ColumnSum(list->Rows(), c) == 0, name);
      // These lists get their rows from the files found and so have none left. Others, such as the
      // hours, may keep their rows and show zeros.
      if (m.Stat == TAnalysisStat::Extension || m.Stat == TAnalysisStat::TopLargest)
        QVERIFY2(list->Rows().IsEmpty(), name);
    } else {
      auto& chart = dynamic_cast<TForm_BaseOutputAnalysisGraph&>(*view);
      QVERIFY2(PointSum(chart.Points()) == 0, name);
      // A pie has no slice to draw from zeros, so it must drop its series altogether; for the
      // other charts a sum of zero is enough.
      if (m.Kind == TAnalysisKind::Pie) QVERIFY2(chart.Chart().series().isEmpty(), name);
    }
  }
}

void TAnalysisGuiTest::ListSortingKeepsNumbersAndRestoresTheStatisticOrder() {
  TSession s;
  TTempDir tree;
  MakeFixture(tree);
  // A second "log" file puts "log" level with "txt" at two files each, ahead of "bin" with one.
  tree.MakeFile("e.log", 9);
  s.Size(tree.Path());
  auto& sizes = dynamic_cast<TForm_BaseOutputAnalysisList&>(s.Member("Size", "List"));
  // Remembered before any sorting, since the bands' own order can only be checked against what the
  // list showed at first.
  const std::string firstBand = sizes.Rows().DisplayedCell(0, 0).Text;
  sizes.HeaderClicked(2);  // Total Size, largest first, by the number
  for (size_t r = 1; r < sizes.Rows().RowCount(); ++r)
    QVERIFY(sizes.Rows().DisplayedCell(r - 1, 2).Number >= sizes.Rows().DisplayedCell(r, 2).Number);
  // The table and the model must show the same row in first place, otherwise the view would still
  // paint the old order.
  QCOMPARE(sizes.ListModel().index(0, 2).data(TAnalysisListModel::NumberRole).toDouble(),
           sizes.Rows().DisplayedCell(0, 2).Number);
  sizes.HeaderClicked(0);  // "Breakdown": the bands' own order again
  QCOMPARE(sizes.Rows().SortColumn(), TAnalysisTable::kNoSort);
  QCOMPARE(sizes.Rows().DisplayedCell(0, 0).Text, firstBand);

  auto& ext = dynamic_cast<TForm_BaseOutputAnalysisList&>(s.Member("Extension", "List"));
  ext.HeaderClicked(0);  // the extension list sorts by name instead
  QCOMPARE(ext.Rows().DisplayedCell(0, 0).Text, std::string("bin"));
  QCOMPARE(ext.Rows().DisplayedCell(2, 0).Text, std::string("txt"));
  ext.HeaderClicked(1);  // files, largest first; then kept across a new Sizing
  s.Size(tree.Path());
  QCOMPARE(ext.Rows().SortColumn(), 1);
  // Two extensions have two files each, so only the number in the first row is checked and not
  // which of them stands there.
  QCOMPARE(ext.Rows().DisplayedCell(0, 1).Number, 2.0);
  // In the main window the popup's report commands are connected to the reports.
  QVERIFY(ext.Action_PrintAnalysisReport->isEnabled());
  QVERIFY(ext.Action_ExportAnalysisList->isEnabled());
}

void TAnalysisGuiTest::PieKeepsAtMostMaxElemSlicesAndGroupsTheRest() {
  TSession s;
  TTempDir tree;
  // Forty extensions with one file each, from 1000 bytes for "e0" to 1039 for "e39". All sizes
  // differ, so the order of the slices is unambiguous.
  for (int i = 0; i < 40; ++i) tree.MakeFile("f" + std::to_string(i) + ".e" + std::to_string(i), 1000 + i);
  s.Size(tree.Path());
  auto& pie = dynamic_cast<TForm_BaseOutputAnalysisGraphPie&>(s.Member("Extension", "By Size"));
  // Default 20: 19 extensions of their own and the Other slice with the 21 smallest.
  QCOMPARE(pie.Points().size(), size_t{20});
  QCOMPARE(pie.Points().front().Label, std::string("e39"));
  // The grouped slice stands last although its 21 files hold 21210 bytes, far more than "e39" in
  // front.
  QCOMPARE(pie.Points().back().Label, std::string("Other"));
  // Grouping must not lose anything: 40000 and 780 make 40780 bytes, before and after the rule is
  // changed.
  QCOMPARE(PointSum(pie.Points()), 40 * 1000.0 + 39 * 40 / 2);
  // Changes the rule from a number of slices to a smallest value: what has at least 1030 bytes
  // keeps its slice, the rest is grouped.
  s.Input.AnalysisPieGraphOtherSliceType = TSliceRule::Number;
  s.Input.AnalysisPieGraphOtherSliceValue = 1030;
  s.Input.AnalysisPieGraphOtherSliceText = "Small ones";
  s.Input.AnalysisGraphExplodeLargestPie = true;
  // The settings were changed directly, so the view has to be told; the statistics of the last
  // Sizing are used again.
  pie.RefreshAnalysis();
  QCOMPARE(pie.Points().size(), size_t{11});  // 1030 ... 1039, then the rest
  QCOMPARE(pie.Points().back().Label, std::string("Small ones"));
  QCOMPARE(PointSum(pie.Points()), 40 * 1000.0 + 39 * 40 / 2);
  // The grouped slice holds "e0" to "e29", 30435 bytes, against 1039 for the largest single one.
  // It is the last of 11 points, hence index 10.
  QCOMPARE(pie.ExplodedSlice(), 10);  // the Other slice is the largest now
  auto* series = qobject_cast<QPieSeries*>(pie.Chart().series().at(0));
  QVERIFY(series->slices().at(10)->isExploded());
}

void TAnalysisGuiTest::HourChartFollowsTheDateTypeBoxes() {
  TSession s;
  TTempDir tree;
  MakeFixture(tree);
  s.Size(tree.Path());
  auto& hours = dynamic_cast<TForm_BaseOutputAnalysisGraphBarTime&>(s.Member("Times", "By Files"));
  QVERIFY(!hours.TopPanel().isHidden());
  // Switching off two of the three dates must take their series out of the chart, leaving the
  // modification times alone.
  hours.CheckBox_UseCreateDate->setChecked(false);
  hours.CheckBox_UseAccessDate->setChecked(false);
  QCOMPARE(hours.Chart().series().size(), 1);
  QCOMPARE(hours.Chart().series().at(0)->objectName(), QStringLiteral("Series_WrtTime"));
  // The suffix makes the literal unsigned like the masked colour, because QCOMPARE wants both
  // sides to have the same type.
  QCOMPARE(qobject_cast<QLineSeries*>(hours.Chart().series().at(0))->color().rgb() & 0xFFFFFF, 0x008000u);
  hours.CheckBox_UseModifyDate->setChecked(false);
  // With no date chosen the chart has no series at all, not one made of zeros.
  QVERIFY(hours.Chart().series().isEmpty());
  QVERIFY(hours.DateTypesShown().empty());
}

void TAnalysisGuiTest::ChartsExportPrintAndCopy() {
  TSession s;
  TTempDir tree, out;
  MakeFixture(tree);
  s.Size(tree.Path());
  auto& bars = dynamic_cast<TForm_BaseOutputAnalysisGraph&>(s.Member("Size", "By Files"));
  // Gives the chart a known area to draw in, since this test does not show the window.
  bars.resize(640, 480);
  QString chosen;
  QStringList titles;
  // Stands in for the save dialog. It refers to "chosen", so each export below writes to whatever
  // path was set just before it, and an empty path acts as a cancelled dialog.
  bars.ChooseSaveFile = [&](const QString& title, const QString&, const QString&) {
    titles << title;
    return chosen;
  };
  for (const char* name : {"chart.bmp", "chart.png"}) {
    chosen = QString::fromStdString(out / name);
    bars.ExportGraphToBitmap();
    QImageReader reader(chosen);
    // The name's extension decides the format: the same command has to write a BMP and then a PNG.
    QCOMPARE(reader.format(), QByteArray(QString::fromLatin1(name).endsWith(".png") ? "png" : "bmp"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), name);
    QVERIFY2(NotBlank(image), name);
  }
  chosen = QString::fromStdString(out / "chart.svg");
  // The caption speaks of a metafile, but what is written is SVG, which the renderer below reads
  // back.
  bars.ExportGraphToMetafile();
  QCOMPARE(titles.first(), QStringLiteral("Export Analysis Graph to Windows Bitmap"));
  QCOMPARE(titles.last(), QStringLiteral("Export Analysis Graph to Windows MetaFile"));
  QSvgRenderer svg(chosen);
  QVERIFY(svg.isValid());
  // A new QImage has undefined contents, so it is filled first; otherwise leftover memory could
  // pass for a drawing.
  QImage drawn(svg.defaultSize(), QImage::Format_RGB32);
  drawn.fill(Qt::white);
  QPainter painter(&drawn);
  svg.render(&painter);
  // Painting must be finished before the image is read.
  painter.end();
  QVERIFY(NotBlank(drawn));
  chosen.clear();  // a cancelled dialog writes nothing
  bars.ExportGraphToBitmap();
  // The bitmap, the PNG and the SVG: the cancelled export added no fourth file.
  QCOMPARE(QDir(QString::fromStdString(out.Path())).entryList(QDir::Files).size(), 3);

  bars.CopyGraphAsMetafile();
  const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
  // The chart is put on the clipboard in two forms, as an image and as SVG, so that a program can
  // take the one it understands.
  QVERIFY(copied->hasImage());
  QVERIFY(copied->data(QStringLiteral("image/svg+xml")).startsWith("<?xml"));

  // Print to a PDF file: one landscape page with the chart drawn on it.
  const QString pdf = QString::fromStdString(out / "chart.pdf");
  // Takes the place of the print dialog: it directs the printer to a PDF file, and returning true
  // lets the printing go ahead.
  bars.ConfirmPrinter = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  };
  bars.PrintGraphFullPage();
  QVERIFY(!bars.PrintsProportionally());
  QProcess info;
  // pdfinfo and pdftoppm are separate programs that must be installed where the tests run; if one
  // cannot be started, the wait returns false and the test fails.
  info.start(QStringLiteral("pdfinfo"), {pdf});
  QVERIFY(info.waitForFinished(20000));
  const QString pages = QString::fromUtf8(info.readAllStandardOutput());
  QVERIFY2(pages.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(pages));
  const QRegularExpressionMatch size =
      QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(pages);
  QVERIFY(size.hasMatch());
  // The page size is given as width x height, so landscape means that the first number is the
  // larger.
  QVERIFY(size.captured(1).toDouble() > size.captured(2).toDouble());
  // A path without an extension, because pdftoppm appends ".png" itself; with -singlefile it adds
  // no page number either.
  const QString page = QString::fromStdString(out / "page");
  QProcess raster;
  raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"),
                                            QStringLiteral("-singlefile"), pdf, page});
  QVERIFY(raster.waitForFinished(20000));
  QVERIFY(NotBlank(QImage(page + QStringLiteral(".png"))));
}

void TAnalysisGuiTest::ActiveAnalysisListRegistersOnceAndForgetsClosedViews() {
  TSession s;
  TKzActiveAnalysisFormList& list = s.Views().ActiveAnalysisList();
  // Creating the view is enough to register it; neither a Sizing nor the navigator is needed.
  TForm_BaseOutputAnalysis& view = s.Views().AnalysisView(*FindAnalysisMember("Owner", "List"));
  QCOMPARE(list.Count(), 1);
  QCOMPARE(list.ClassNameAt(0), QStringLiteral("TForm_OutputAnalysis_OwnerList"));
  // Adding the same view again is refused with a message and must not raise the count.
  list.AddAnalysis(&view);
  QCOMPARE(s.Prompts.Messages(), std::vector<std::string>{"Form already in the list"});
  // While the view is open this call leaves it in the list; the count falls to 0 only with the
  // close below.
  list.RemoveAnalysis(&view);
  QCOMPARE(list.Count(), 1);
  view.close();  // a temporary view: freed, and gone from the list
  QCOMPARE(list.Count(), 0);
  // The list forgets the view at once, but the widget itself may be deleted later from the event
  // loop, so the check is repeated until it is gone.
  QTRY_VERIFY(!s.Window->findChild<TForm_BaseOutputAnalysis*>(QStringLiteral("TForm_OutputAnalysis_OwnerList")));
}

void TAnalysisGuiTest::GraphDrillsIntoTheRightOfEqualSiblings() {
  TSession s;
  TTempDir tree;
  // "same1" and "same2" both hold 4096 bytes and have two sub-directories each. A search by value
  // could therefore open the wrong one, and the names inside tell which was opened.
  tree.MakeFile("same1/x/f", 4096);
  tree.MakeFile("same1/w/f", 0);
  tree.MakeFile("same2/y/f", 4096);
  tree.MakeFile("same2/z/f", 0);
  tree.MakeFile("leaf/f", 100);
  // Adds a slice for the files lying directly in the drawn directory. It takes the first place, so
  // sub-directories start at index 1.
  s.Input.GraphIncCurrDir = true;
  s.Size(tree.Path());
  TForm_OutputGraphView& graph = s.Views().GraphView();
  s.Open("Graph");
  QCOMPARE(graph.DrawnDirectory(), s.Tree().Tree().First());
  const auto& slices = graph.Slices();
  // The directory's own slice, the two equal ones and "leaf".
  QCOMPARE(slices.size(), size_t{4});
  QVERIFY(slices[0].IsOwn);
  QCOMPARE(slices[1].Value, slices[2].Value);
  const QStringList title = graph.Chart().title().split(QStringLiteral("<br>"));
  QCOMPARE(title.size(), 3);
  QCOMPARE(title[0], QStringLiteral("Orvalis Directory Sizing Chart"));
  QCOMPARE(title[2], QStringLiteral("(Directory Size)"));

  // Kept before the click, because "slices" refers to the graph's own list, which is replaced when
  // another directory is drawn.
  const TSizingNode* second = slices[2].Node;
  graph.ClickSlice(2);  // the second of two equal slices opens its own directory
  QCOMPARE(s.Tree().FocusedNode(), second);
  QCOMPARE(graph.DrawnDirectory(), second);
  QCOMPARE(graph.Slices().size(), size_t{3});  // its own and its two sub-directories
  // Index 0 is the directory's own slice, which leads nowhere and gives the first message. Index 1
  // is "y", the larger of the two sub-directories, and gives the second. Neither click changes the
  // directory drawn.
  graph.ClickSlice(0);
  graph.ClickSlice(1);  // y has no sub-directories
  QCOMPARE(s.Prompts.Messages(), (std::vector<std::string>{"Error Selecting Pie Slice - Please Try Again!",
                                                           "This Directory has No Sub-Directories!"}));
  // A click beside the pie goes up one level, here from "same2" back to the root.
  graph.ClickBackground();
  QCOMPARE(s.Tree().FocusedNode(), s.Tree().Tree().First());
  s.Prompts.Clear();
  graph.BackOneLevel();
  QCOMPARE(s.Prompts.Messages(),
           std::vector<std::string>{"This is the Highest Node in the Tree - cannot go up one level"});

  // Another value re-sorts the pie's slices, not the user's tree.
  const auto keys = [&] {
    // Turns the tree's sort columns and their marks into short texts, so that the order before and
    // after can be compared as a whole.
    QStringList text;
    for (const TSortColumn& k : s.Tree().Model().SortOrder().SortedColumns())
      text << QString::number(static_cast<int>(k.Column)) + QString::number(static_cast<int>(k.Mark));
    return text;
  };
  const QStringList treeOrder = keys();
  graph.SetGraphValue(TGraphValue::Files);
  QCOMPARE(graph.GraphValueBox().currentIndex(), 1);
  QVERIFY(graph.Action_GraphValue[1]->isChecked());
  // The box and the menu actions show the same choice, so selecting one value must also clear the
  // mark of the former one.
  QVERIFY(!graph.Action_GraphValue[0]->isChecked());
  QCOMPARE(keys(), treeOrder);
  QCOMPARE(graph.Chart().title().split(QStringLiteral("<br>")).last(), QStringLiteral("(Number of Files)"));

  // The mouse: a press on a slice drills down like ClickSlice.
  s.Window->show();
  QVERIFY(QTest::qWaitForWindowExposed(s.Window.get()));
  graph.SetGraphValue(TGraphValue::DirSize);
  QChartView& view = graph.ChartView();
  auto* pie = qobject_cast<QPieSeries*>(graph.Chart().series().at(0));
  QVERIFY(pie);
  // The centre is known in the chart's coordinates, while the click wants viewport pixels, hence
  // the way through the scene. Ten pixels above the centre avoids the point where the slices meet.
  const QPointF centre = graph.Chart().plotArea().center();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                    view.mapFromScene(graph.Chart().mapToScene(centre)) + QPoint(0, -10));
  QVERIFY(s.Tree().FocusedNode() != s.Tree().Tree().First() || !s.Prompts.Messages().empty());
}

void TAnalysisGuiTest::ClusterViewShowsEveryScenarioAndKeepsTheChoice() {
  TSession s;
  TTempDir tree;
  // One file is smaller than every cluster size and the other needs several of the small clusters,
  // so rounding up is tested both ways.
  tree.MakeFile("one", 100);
  tree.MakeFile("two", 5000);
  s.Size(tree.Path());
  auto& cluster = dynamic_cast<TForm_OutputClusterView&>(*s.Open("Cluster Scenarios"));
  QCOMPARE(cluster.Label_CurrentDirectory->text().toStdString(), s.Tree().Tree().First()->Name());
  QCOMPARE(cluster.Label_NumberofFiles->text(), QStringLiteral("2"));
  QCOMPARE(cluster.Label_CurrScannedSize->text(), QString::fromStdString(FormatNumber(5100, 15)).trimmed());
  // Each file takes whole clusters: 100 and 5000 bytes.
  const double expected[6] = {512 + 5120, 4096 + 8192, 8192 * 2, 16384 * 2, 32768 * 2, 65536 * 2};
  const double sizes[6] = {512, 4096, 8192, 16384, 32768, 65536};
  for (int i = 0; i < 6; ++i) {
    cluster.ComboBox_SenarioClusterSize->setCurrentIndex(i);
    QCOMPARE(cluster.Label_ScenarioActualSize->text(), QString::fromStdString(FormatNumber(expected[i], 0)));
    QCOMPARE(cluster.Label_ScenarioWastedSpace->text(), QString::fromStdString(FormatNumber(expected[i] - 5100, 0)));
    QCOMPARE(cluster.Label_ScenarioNumberofClusters->text(),
             QString::fromStdString(FormatNumber(expected[i] / sizes[i], 0)));
    QCOMPARE(cluster.Label_ScenarioScannedSize->text(), QString::fromStdString(FormatNumber(5100, 0)));
  }
  cluster.ComboBox_SenarioClusterSize->setCurrentIndex(2);
  s.Config->AbortSizing = true;  // an Esc while idle does not freeze the view
  s.Window->RefreshViewsAfterSizing();
  // The refresh must keep the size picked by the user and not fall back to the first entry of the
  // box.
  QCOMPARE(cluster.ComboBox_SenarioClusterSize->currentText(), QStringLiteral("8 KB"));
  QCOMPARE(cluster.Label_ScenarioActualSize->text(), QString::fromStdString(FormatNumber(16384, 0)));
  // The refreshed chart has one series, so the new one replaced the old one and was not drawn over
  // it.
  QCOMPARE(cluster.Chart_ChangedScenario->series().size(), 1);
  s.Window->Action_ClearSizing->trigger();
  QCOMPARE(cluster.Label_CurrentDirectory->text(), QStringLiteral("No Sizing Data"));
  QCOMPARE(cluster.Label_ScenarioActualSize->text(), QStringLiteral("0"));
}

void TAnalysisGuiTest::DrivesViewShowsTheRootFileSystem() {
  TSession s;
  s.Input.ShowSizeIn = TSizeUnit::KB;
  s.Window->ShowInputSpec();  // the refresh reads the unit from the editors
  auto& drives = dynamic_cast<TForm_OutputDrivesView&>(*s.Open("Drive Info"));
  // The file systems are read in the background: the action returns with the refresh pending, and
  // the list may be read only once that has ended.
  drives.Action_RefreshDriveInfo->trigger();
  QVERIFY(drives.RefreshPending());
  QTRY_VERIFY_WITH_TIMEOUT(!drives.RefreshPending(), 10000);
  QTreeWidgetItem* root = test::ItemNamed(drives.DriveList(), QStringLiteral("/"));
  QVERIFY(root);
  struct statvfs fs {};
  QCOMPARE(::statvfs("/", &fs), 0);
  // statvfs counts f_blocks in units of f_frsize, so this is the factor that turns blocks into
  // bytes.
  const double unit = static_cast<double>(fs.f_frsize);
  QCOMPARE(root->text(3), QString::fromStdString(FormatNumber(unit, 9)));
  // The total size is compared and not the free space, which could change between the view's
  // reading and this one.
  QCOMPARE(root->text(4), QString::fromStdString(FormatNumber(ToDisplayUnit(fs.f_blocks * unit, TSizeUnit::KB), 15)) +
                              QStringLiteral(" KB"));
  // What holds the root file system depends on the machine, so either kind is accepted.
  QVERIFY(root->text(1) == QStringLiteral("Fixed") || root->text(1) == QStringLiteral("Removable"));
  QCOMPARE(drives.DriveList().headerItem()->text(2), QStringLiteral("UNC Path"));
  // The drive report prints the list as shown, its figures as numbers in the display unit.
  QVERIFY(drives.Action_ExporttoExcel->isEnabled());
  TTempDir out;
  const std::string file = out / "drives.xlsx";
  ExportThroughDialog(s, file, [&] { drives.Action_ExporttoExcel->trigger(); });
  const test::TSheet sheet = test::ReadXlsx(file);
  const int heads = test::FindRow(sheet, "Drive");
  QVERIFY(heads > 0);
  // The first drive stands directly beneath the headings, in the same order as in the list.
  QCOMPARE(sheet.at(heads + 1).at("A").Text, drives.DriveList().topLevelItem(0)->text(0).toStdString());
  int rootRow = 0;
  // Walks down to the first missing row, looking for the root by name because its place depends on
  // the mounted drives.
  for (int r = heads + 1; sheet.count(r); ++r)
    if (sheet.at(r).at("A").Text == "/") rootRow = r;
  QVERIFY(rootRow > 0);
  // The cell must be stored as a number and not as formatted text, so that a spreadsheet can
  // calculate with it.
  QVERIFY(sheet.at(rootRow).at("E").Number);
  QCOMPARE(sheet.at(rootRow).at("E").Value, ToDisplayUnit(fs.f_blocks * unit, TSizeUnit::KB));
}

void TAnalysisGuiTest::ListReportPrintsTheRowsInTheOrderTheListShows() {
  TSession s;
  TTempDir tree;
  MakeFixture(tree);
  s.Size(tree.Path());
  auto& ext = dynamic_cast<TForm_BaseOutputAnalysisList&>(s.Member("Extension", "List"));
  ext.HeaderClicked(0);  // by name: bin, log, txt (the statistic's own order is by size)
  TTempDir out;
  const std::string file = out / "ext.xlsx";
  ExportThroughDialog(s, file, [&] { ext.Action_ExportAnalysisList->trigger(); });
  const test::TSheet sheet = test::ReadXlsx(file);
  const int heads = test::FindRow(sheet, "Category");
  QVERIFY(heads > 0);
  // By size the order would be log, bin, txt, so the names in the sheet show that it was the
  // list's sorting that was printed.
  const std::vector<std::pair<std::string, double>> expected{{"bin", 5000}, {"log", 70000}, {"txt", 2100}};
  // The rows must follow the headings without a gap; both the name and the numeric size are
  // checked.
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& row = sheet.at(heads + 1 + static_cast<int>(i));
    QCOMPARE(row.at("A").Text, expected[i].first);
    QVERIFY(row.at("B").Number);
    QCOMPARE(row.at("B").Value, expected[i].second);
  }
  QVERIFY(!sheet.count(heads + 4) || !sheet.at(heads + 4).count("B"));  // then only the footer
}

// Supplies main() with a QApplication and runs the slots. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TAnalysisGuiTest)
#include "AnalysisGuiTest.moc"
