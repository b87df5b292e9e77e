// The chart over several Sizings driven as a user would: the select window over a real SQLite
// database of four Sizings of a growing tree, the chart window, and its two reports written to
// PDF and read back.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QValueAxis>
#include <QtTest>
#include <map>

#include "analysis/ui/ChartExport.h"
#include "analysis/ui/ChartMultiGraph.h"
#include "analysis/ui/ChartMultiSelect.h"
#include "analysis/ui/MultiCategoryListModel.h"
#include "analysis/ui/MultiDirTreeModel.h"
#include "database/DbConnection.h"
#include "database/SizingSchema.h"
#include "database/ui/DatabaseCommands.h"
#include "database/ui/SelectDBForCharting.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportExport.h"
#include "reports/ui/MultiChartReportOptions.h"
#include "tests/analysis/GrowingHistory.h"
#include "tests/gui/GuiSession.h"
#include "tests/reports/ReportFiles.h"

using namespace orvalis;

namespace {

// Four months in one SQLite database, opened for the chart as "History".
struct TChartSession {
  // Members are built in this order and destroyed in reverse: the directory must exist before Db
  // opens its file in it, and Select must go before the Services it refers to, and Db before the
  // directory holding its file.
  test::TTempDir Files;
  test::TGrowingHistory History;
  std::unique_ptr<TDbConnection> Db = OpenConnection(Files / "history.sqlite", true);
  TRecordingPrompts Prompts;
  TInputObject Input;
  TOutputObject Output{Input};
  TSizingTree Tree;
  std::unique_ptr<TMultiChartServices> Services;
  std::unique_ptr<TForm_ChartMultiSelect> Select;
  // Key of the Sizing saved last, month 4 after the constructor, whose tree the select window
  // shows.
  int32_t LastKey = 0;

  // The order matters: the schema comes before the first SaveMonth(), the list of Sizings before
  // the Services that carry it, and the Services before the window that is given them.
  TChartSession() {
    CreateSchema(*Db);
    std::vector<TChartSizing> chosen;
    for (int month = 1; month <= 4; ++month) {
      LastKey = History.SaveMonth(month, *Db);
      chosen.push_back({"History", LastKey, test::TGrowingHistory::DateOf(month), "month"});
    }
    Input.ShowFullDirName = false;
    Input.ShowSizeIn = TSizeUnit::Bytes;
    // The lambda keeps this pointer, so the session has to stay where it was built. It lends Db
    // without giving it away, and answers nullptr for a database name other than "History".
    Services = std::make_unique<TMultiChartServices>(
        TMultiChartServices{chosen,
                            [this](const std::string& name) { return name == "History" ? Db.get() : nullptr; },
                            {Output, Tree, TProductIdentity{}, Files / "reports", Files / "share"},
                            Prompts});
    Select = std::make_unique<TForm_ChartMultiSelect>(*Services);
    // With nothing shown, ChartIt() comes straight back to the test, which then reads the chart
    // through Graph(). Tests that care about the showing put their own function here.
    Select->ShowGraph = [](QDialog&) {};
    Select->LoadChartTree("History", LastKey);
  }

  // Follows the select window's pointer at each call instead of keeping a copy.
  TForm_ChartMultiGraph& Graph() { return *Select->Form_ChartMultiGraph; }
  // Searches only the direct children of the first root. The match is exact, and the shown names
  // end in a blank, so callers pass "docs " and not "docs". A name that isn't there gives an
  // invalid index.
  QModelIndex ChildNamed(const QString& name) {
    const QModelIndex root = Select->TreeModel().index(0, 0);
    for (int r = 0; r < Select->TreeModel().rowCount(root); ++r)
      if (Select->TreeModel().index(r, 0, root).data().toString() == name) return Select->TreeModel().index(r, 0, root);
    return {};
  }
  // Names in the order of the rows as they stand, so that a test can compare the sort order
  // directly.
  QStringList ChildNames() {
    const QModelIndex root = Select->TreeModel().index(0, 0);
    QStringList names;
    for (int r = 0; r < Select->TreeModel().rowCount(root); ++r)
      names << Select->TreeModel().index(r, 0, root).data().toString();
    return names;
  }
  // Only the main line, one value per Sizing in month order. The lines of further selected
  // directories are in Series_More and don't appear here.
  std::vector<double> SeriesValues() {
    std::vector<double> values;
    for (const QPointF& p : Graph().Series_MultiLine->points()) values.push_back(p.y());
    return values;
  }
  // Looked up at each call, because drawing a chart may replace its axes. Gives nullptr when there
  // is no vertical axis or the first one isn't a value axis.
  QValueAxis* ValueAxis() {
    const auto axes = Graph().Chart_Multi->chart()->axes(Qt::Vertical);
    return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.front());
  }
  // Finds the column by its heading, so the checks don't depend on column order. An unknown
  // heading gives a text naming it, not an empty one, since an empty cell is a result that some
  // checks expect.
  QString GridCell(QTableView* grid, int row, const QString& head) {
    QAbstractItemModel* model = grid->model();
    for (int c = 0; c < model->columnCount(); ++c)
      if (model->headerData(c, Qt::Horizontal).toString() == head) return model->index(row, c).data().toString();
    return QStringLiteral("<no column %1>").arg(head);
  }
  // Clicks the middle of the section. The position is taken in viewport coordinates, which allow
  // for scrolling, and the event goes to the viewport because that is the widget that receives a
  // header's mouse events.
  void ClickHeader(int section, Qt::KeyboardModifiers modifiers) {
    QHeaderView* header = Select->dxTreeList_Tree->header();
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, at);
  }
  // Runs the report of the chart window to a PDF file; its text.
  std::string ReportPdf(const QString& file) {
    // Report() calls this hook with its options dialog before the dialog runs. The zero timer
    // queues the user's part until the dialog's event loop turns, and having the dialog as
    // context, it is dropped if the dialog goes first.
    Graph().BeforeReport = [&](QDialog& dialog) {
      auto& options = dynamic_cast<TForm_RO_MultiChartReport&>(dialog);
      QTimer::singleShot(0, &dialog, [&options, file] {
        // Answers the question for a file name with the given path, so no file dialog opens to
        // wait for a user.
        options.ChooseFile = [file](const QString&, const QString&) { return file; };
        // Button 2 is the PDF output. It has to be checked before Accept is clicked, because the
        // click starts the output.
        options.RzRadioGroup_RepOutputSelection->button(2)->setChecked(true);
        options.BitBtn_Accept->click();
        // Ends the dialog after the output, so that Report() returns and the PDF can be read.
        options.reject();
      });
    };
    Graph().Report();
    return test::PdfText(file.toStdString());
  }
};

// The share of a PDF page's pixels near a colour, rendered at 100 dpi.
double ShareOfColour(const QString& pdf, QColor colour) {
  // With -singlefile the tool writes one page, the first, to exactly base + ".png" without a page
  // number. The colour looked for must therefore be on the first page of the report.
  const QString base = pdf + QStringLiteral("-page");
  QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                                                 QStringLiteral("-singlefile"), pdf, base});
  const QImage page(base + QStringLiteral(".png"));
  // No picture gives -1, which is below any threshold, so a missing tool or PDF fails the check
  // instead of passing as "no such colour".
  if (page.isNull()) return -1;
  int near = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      // The three channel differences are added up and must stay under 90, which lets in the
      // softened edge of a line. For teal (0, 128, 128), a pixel (20, 150, 150) is 20 + 22 + 22 =
      // 64 away and counts; white is 255 + 127 + 127 = 509 away and doesn't.
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) <
          90)
        ++near;
    }
  return double(near) / (page.width() * page.height());
}

// The images embedded in a PDF, by pdfimages.
int ImagesIn(const QString& pdf) {
  // A PDF without images lists just its two headings, so 2 - 2 = 0. If the tool gives no output at
  // all, splitting the empty text still yields one part and the result is 1 - 2 = -1, which can't
  // be mistaken for "no images".
  QProcess list;
  list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
  list.waitForFinished();
  // Two heading lines, then one line per image.
  return static_cast<int>(QString::fromUtf8(list.readAllStandardOutput()).trimmed().split(u'\n').size()) - 2;
}

}  // namespace

// Qt Test runs each private slot as a test of its own. Each builds a fresh session, so no
// database, window or recorded message passes from one test to the next.
class TMultiChartGuiTest : public QObject {
  Q_OBJECT

 private slots:
  void TheSelectWindowOffersTheTreeAndTheTwelveKinds() {
    TChartSession s;
    s.Select->show();
    QCOMPARE(s.Select->windowTitle(), QStringLiteral("Orvalis - Select Item for Charting"));
    QCOMPARE(s.Select->PageControl->currentIndex(), 0);
    QCOMPARE(s.Select->Panel_TreeTitle->text(), QStringLiteral("Tree View"));
    QCOMPARE(s.Select->BitBtn_ChartIt->text(), QStringLiteral("Chart It"));
    // The root is the sized directory, shown by its last name, opened, its children below.
    const QModelIndex root = s.Select->TreeModel().index(0, 0);
    // The blank at the end belongs to the shown name; the lookups by name elsewhere in these tests
    // count on it.
    QCOMPARE(root.data().toString(), QStringLiteral("Projects "));
    QVERIFY(s.Select->dxTreeList_Tree->isExpanded(root));
    // Month 4 adds up from the children: 8,000 in docs and 3,200 in src make 11,200, and 3 files
    // in each make 6.
    QCOMPARE(root.siblingAtColumn(1).data().toString().trimmed(), QStringLiteral("11,200"));
    QCOMPARE(root.siblingAtColumn(2).data().toString().trimmed(), QStringLiteral("6"));

    // The navigator: "Time" entries end in a blank that tells them from the "Date" ones.
    QTreeWidget* nav = s.Select->dxTreeList_Navigator;
    QVERIFY(nav->topLevelItem(0)->text(0) == u"Tree" && nav->topLevelItem(1)->text(0) == u"Analysis");
    QVERIFY(nav->topLevelItem(1)->isExpanded());
    QStringList entries;
    // The iterator starts at "Analysis" itself and walks on depth first, so the joined text fixes
    // the order of the entries and their trailing blanks as well as their names.
    for (QTreeWidgetItemIterator it(nav->topLevelItem(1)); *it; ++it) entries << (*it)->text(0);
    QCOMPARE(entries.join(u'|'), QStringLiteral("Analysis|Size|Attribute|Date|Create|Modify|Access|Time|Create |"
                                                "Modify |Access |Type|Extension|Name Size|Owner"));
    // The blank in "Modify " is part of the name looked up. This entry and the "Modify" under
    // "Date" lead to different analyses, as the two titles show.
    s.Select->NavigatorClicked(s.Select->NavigatorEntry(QStringLiteral("Time"), QStringLiteral("Modify ")));
    QCOMPARE(s.Select->Panel_AnalysisTitle->text(), QStringLiteral("Analysis by Modify Time"));
    QCOMPARE(s.Select->PageControl->currentIndex(), 1);
    s.Select->NavigatorClicked(s.Select->NavigatorEntry(QStringLiteral("Date"), QStringLiteral("Modify")));
    QCOMPARE(s.Select->Panel_AnalysisTitle->text(), QStringLiteral("Analysis by Last Modified Date"));
    // The title was set by the click before, so finding it unchanged shows that the heading entry
    // started no analysis.
    s.Select->NavigatorClicked(nav->topLevelItem(1));  // "Analysis" itself does nothing
    QCOMPARE(s.Select->Panel_AnalysisTitle->text(), QStringLiteral("Analysis by Last Modified Date"));
    s.Select->NavigatorClicked(s.Select->NavigatorEntry({}, QStringLiteral("Extension")));
    QCOMPARE(s.Select->Panel_AnalysisTitle->text(), QStringLiteral("Analysis by File Extension"));
    QVERIFY(s.Select->CategoryModel().rowCount() >= 3);  // c, it's, txt
    s.Select->NavigatorClicked(nav->topLevelItem(0));
    QCOMPARE(s.Select->PageControl->currentIndex(), 0);
  }

  void TheTreeSortsOnSeveralColumnsByItsHeader() {
    TChartSession s;
    s.Select->show();
    // The clicks are aimed by the header's real geometry, so the window has to be on the screen
    // and laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(s.Select.get()));
    s.ClickHeader(1, Qt::NoModifier);  // Size ascending: src (3,200) before docs (8,000)
    QCOMPARE(s.ChildNames(), (QStringList{QStringLiteral("src "), QStringLiteral("docs ")}));
    // The same section clicked again without a modifier keeps its column as the only key and turns
    // the direction.
    s.ClickHeader(1, Qt::NoModifier);  // again: descending
    QCOMPARE(s.ChildNames(), (QStringList{QStringLiteral("docs "), QStringLiteral("src ")}));
    // Files are equal (3 and 3): the directory column, added with Shift, breaks the tie.
    s.ClickHeader(2, Qt::NoModifier);
    // Shift adds the column behind the keys already there. With Files equal, the ascending name
    // decides: docs before src.
    s.ClickHeader(0, Qt::ShiftModifier);
    QCOMPARE(s.ChildNames(), (QStringList{QStringLiteral("docs "), QStringLiteral("src ")}));
    s.ClickHeader(0, Qt::ShiftModifier);  // the tie-breaker turns
    QCOMPARE(s.ChildNames(), (QStringList{QStringLiteral("src "), QStringLiteral("docs ")}));
    // Two keys remain, Files and the directory. The plain click on Files dropped the earlier Size
    // key, and the second Shift click turned an existing key without adding a third.
    QCOMPARE(s.Select->TreeModel().SortKeys().size(), size_t{2});
    // The heading shows the key's rank and direction: second key, descending.
    QVERIFY(s.Select->TreeModel().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString().contains("(2-)"));
  }

  void ChartingADirectoryDrawsEverySizingAndMarksTheMissingOne() {
    TChartSession s;
    s.Select->dxTreeList_Tree->setCurrentIndex(s.ChildNamed(QStringLiteral("docs ")));
    bool shown = false;
    // Comparing addresses proves that the window handed over for showing is the same one that
    // Graph() reads afterwards.
    s.Select->ShowGraph = [&](QDialog& graph) { shown = &graph == &s.Graph(); };
    s.Select->BitBtn_ChartIt->click();
    QVERIFY(shown);
    TForm_ChartMultiGraph& g = s.Graph();
    QCOMPARE(g.windowTitle(), QStringLiteral("Multiple Sizing Graph"));
    QCOMPARE(g.PageControl->currentIndex(), 0);
    // One value for each of the four Sizings. docs is missing in month 3, which is drawn as 0 so
    // that the points still match the Sizings one to one.
    QCOMPARE(s.SeriesValues(), (std::vector<double>{1000, 4000, 0, 8000}));
    QCOMPARE(g.Series_MultiLine->color(), QColor(0x00, 0x80, 0x80));
    const QString title = g.Chart_Multi->chart()->title();
    QVERIFY2(title.startsWith(QStringLiteral("Orvalis - Chart: Directory  (By Size)<br>")), qPrintable(title));
    QVERIFY(title.endsWith(QString::fromStdString(s.History.PathOf("docs"))));
    auto* dates = qobject_cast<QCategoryAxis*>(g.Chart_Multi->chart()->axes(Qt::Horizontal).front());
    QCOMPARE(dates->categoriesLabels(), (QStringList{QStringLiteral("2026-08-01"), QStringLiteral("2026-09-01"),
                                                     QStringLiteral("2026-10-01"), QStringLiteral("2026-11-01")}));
    // Each point at its Sizing's time: August to September is 31 days, September to October 30.
    const QList<QPointF> points = g.Series_MultiLine->points();
    // The horizontal axis counts in days, so points lie apart by real time and not at even steps.
    QCOMPARE(points[1].x() - points[0].x(), 31.0);
    QCOMPARE(points[2].x() - points[1].x(), 30.0);
    QCOMPARE(s.ValueAxis()->titleText(), QStringLiteral("Size (Bytes)"));
    // The missing month pulls the minimum to 0; the maximum is 8,000 x 1.2.
    QCOMPARE(s.ValueAxis()->min(), 0.0);
    // 8,000 is the largest value, in month 4, and 8,000 x 1.2 = 9,600 leaves a fifth of room above
    // the line.
    QCOMPARE(s.ValueAxis()->max(), 9600.0);
    // The grid: every value, the missing Sizing greyed and named.
    QCOMPARE(s.GridCell(g.dxDBGrid_TreeGrid, 1, QStringLiteral("Size")), QLocale().toString(4000.0, 'f', 0));
    QCOMPARE(s.GridCell(g.dxDBGrid_TreeGrid, 2, QStringLiteral("Size")), QStringLiteral("0"));
    // The note tells a directory that is missing from one that is there with size 0, since both
    // show "0" in the Size column.
    QCOMPARE(s.GridCell(g.dxDBGrid_TreeGrid, 2, QStringLiteral("Note")),
             QStringLiteral("Directory not in this Sizing"));
    // A Sizing that has the directory gets an empty note. A missing Note column would not pass
    // here, because GridCell() then answers with a text.
    QCOMPARE(s.GridCell(g.dxDBGrid_TreeGrid, 3, QStringLiteral("Note")), QString());
    QCOMPARE(s.GridCell(g.dxDBGrid_TreeGrid, 3, QStringLiteral("Files")), QStringLiteral("3"));

    // Another value draws at once; the modifiers wait for "&Refresh".
    QCOMPARE(g.RzComboBox_TreeChartValue->count(), 11);
    // Choosing the text alone redraws the chart; no refresh is triggered between here and the next
    // check.
    g.RzComboBox_TreeChartValue->setCurrentText(QStringLiteral("Files"));
    QCOMPARE(s.SeriesValues(), (std::vector<double>{1, 2, 0, 3}));
    QVERIFY(g.Chart_Multi->chart()->title().startsWith(QStringLiteral("Orvalis - Chart: Directory  (By Files)")));
    // The new margin must not take effect yet: the axis still ends at 3 files x 1.2 = 3.6. After
    // the refresh, 50 percent gives 3 x 1.5 = 4.5.
    g.SpinEdit_TreeMaxMod->setValue(50);
    QCOMPARE(s.ValueAxis()->max(), 3.6);
    g.Action_Refresh->trigger();
    QCOMPARE(s.ValueAxis()->max(), 4.5);
  }

  // Charting again in the same select window draws the new chart alone: no axis labels or grid
  // lines of the one before, on the screen or in the report's picture.
  void ChartingAgainDrawsOnlyTheNewChart() {
    TChartSession s;
    // As the select window runs it: shown modally, closed, shown again for the next chart.
    s.Select->ShowGraph = [](QDialog& graph) {
      graph.show();
      // Waiting until the window is exposed makes sure each chart was really laid out and painted
      // before the next one is drawn, so that remains of the first would show in the second.
      QVERIFY(QTest::qWaitForWindowExposed(&graph));
      graph.hide();
    };
    for (const char* name : {"docs ", "src "}) {
      s.Select->dxTreeList_Tree->setCurrentIndex(s.ChildNamed(QString::fromLatin1(name)));
      s.Select->ChartIt();
    }
    // The node supplies the directory and name hash with which the second window charts src
    // directly, without the select window.
    const TMultiDirNode* src = s.Select->TreeModel().NodeOf(s.ChildNamed(QStringLiteral("src ")));
    QVERIFY(src);
    // The window to compare with: it has drawn nothing but src, while the session's window drew
    // docs before it.
    TForm_ChartMultiGraph fresh(*s.Services);
    fresh.ChartDirectory(src->Data().Directory, src->Data().NameHash);
    QImage pictures[2];
    int axes[2];
    TForm_ChartMultiGraph* graphs[2] = {&s.Graph(), &fresh};
    for (int g = 0; g < 2; ++g) {
      graphs[g]->show();
      QVERIFY(QTest::qWaitForWindowExposed(graphs[g]));
      // Both pictures are taken while their window is shown, so that layout and size come about in
      // the same way and the images can be compared pixel by pixel.
      pictures[g] = ChartImage(*graphs[g]->Chart_Multi);
      axes[g] = static_cast<int>(graphs[g]->Chart_Multi->chart()->axes().size());
      graphs[g]->hide();
    }
    // One date axis and one value axis. Axes left over from the docs chart would raise the count
    // for the reused window.
    QCOMPARE(axes[0], 2);
    QCOMPARE(axes[1], 2);
    // Checked before the pixels, so a difference in size is reported as such and not just as
    // unequal pictures.
    QCOMPARE(pictures[0].size(), pictures[1].size());
    QVERIFY(pictures[0] == pictures[1]);
  }

  // Several directories selected chart together: a line and a colour each, named in the legend;
  // a sixth is refused.
  void SeveralDirectoriesChartTogetherUpToFive() {
    TChartSession s;
    QItemSelectionModel* selection = s.Select->dxTreeList_Tree->selectionModel();
    const QModelIndex docs = s.ChildNamed(QStringLiteral("docs ")), src = s.ChildNamed(QStringLiteral("src "));
    const QModelIndex root = s.Select->TreeModel().index(0, 0);
    s.Select->dxTreeList_Tree->setCurrentIndex(docs);
    // Adds src to the selection without making it current. docs stays the current row, and the
    // current directory is the one that gets the main line.
    selection->select(src, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(root, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    s.Select->ChartIt();
    TForm_ChartMultiGraph& g = s.Graph();
    QCOMPARE(s.SeriesValues(), (std::vector<double>{1000, 4000, 0, 8000}));  // docs, the current one
    // Three directories take the main line and the first two further lines; the third further line
    // stays hidden.
    QVERIFY(g.Series_More[0]->isVisible() && g.Series_More[1]->isVisible() && !g.Series_More[2]->isVisible());
    QStringList names;
    std::vector<double> sums;
    // The test leaves open which directory gets which further line: the names are sorted before
    // the comparison, and only the larger sum is used.
    for (QLineSeries* series : {g.Series_More[0], g.Series_More[1]}) {
      names << series->name();
      double sum = 0;
      for (const QPointF& p : series->points()) sum += p.y();
      sums.push_back(sum);
    }
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("Projects"), QStringLiteral("src")}));
    QVERIFY(g.Chart_Multi->chart()->legend()->isVisible());
    QVERIFY(g.Series_More[0]->color() != g.Series_MultiLine->color());
    // The value axis reaches the largest line, the root's.
    const double largest = *std::max_element(sums.begin(), sums.end());
    // A sum over four Sizings is at most four times the highest value, so an axis that reaches the
    // highest value of this line passes. A maximum taken from a much smaller line could fall
    // short.
    QVERIFY(s.ValueAxis()->max() * 4 >= largest);
    // One directory again: one line, no legend.
    selection->clearSelection();
    s.Select->dxTreeList_Tree->setCurrentIndex(src);
    s.Select->ChartIt();
    // g is still the reference taken after the first chart, so the test relies on the select
    // window drawing into the same chart window again. The further lines must be hidden there, not
    // just left undrawn.
    QVERIFY(!g.Series_More[0]->isVisible());
    QVERIFY(!g.Chart_Multi->chart()->legend()->isVisible());
  }

  void ChartingACategoryAndTheMessagesWhenNothingIsSelected() {
    TChartSession s;
    // An invalid index leaves no current row, which is what the message about a missing item
    // depends on. The second ChartIt() meets the same case on the analysis page, hence two equal
    // messages.
    s.Select->dxTreeList_Tree->setCurrentIndex({});
    s.Select->ChartIt();
    s.Select->NavigatorClicked(s.Select->NavigatorEntry({}, QStringLiteral("Extension")));
    s.Select->ChartIt();
    QCOMPARE(s.Prompts.Messages(), (std::vector<std::string>{"A item must be selected before you can chart it",
                                                             "A item must be selected before you can chart it"}));
    // Finds the row by the apostrophe in its name, as the position depends on the sort order. A
    // name with a quote in it must chart like any other.
    int quoted = -1;
    for (int r = 0; r < s.Select->CategoryModel().rowCount(); ++r)
      if (s.Select->CategoryModel().CategoryAt(r)->Category.find('\'') != std::string::npos) quoted = r;
    QVERIFY(quoted >= 0);
    s.Select->dxTreeList_Analysis->selectRow(quoted);
    s.Select->ChartIt();
    TForm_ChartMultiGraph& g = s.Graph();
    QCOMPARE(g.PageControl->currentIndex(), 1);
    // This category first appears in month 3, with one file of 700 bytes. The two Sizings before
    // it count as 0 and carry the note checked below.
    QCOMPARE(s.SeriesValues(), (std::vector<double>{0, 0, 700, 700}));
    const QStringList title = g.Chart_Multi->chart()->title().split(QStringLiteral("<br>"));
    QCOMPARE(title.front(), QStringLiteral("Orvalis - Chart: Analysis By File Extension  (by Size)"));
    // The title is HTML, its lines parted by <br>, so the category name is expected in escaped
    // form.
    QCOMPARE(title.back(),
             QStringLiteral("Catagory: ") +
                 QString::fromStdString(s.Select->CategoryModel().CategoryAt(quoted)->Category).toHtmlEscaped());
    QCOMPARE(s.GridCell(g.dxDBGrid_AnalysisGrid, 0, QStringLiteral("Note")),
             QStringLiteral("Category not in this Sizing"));
    g.RzComboBox_AnalysisChartValue->setCurrentText(QStringLiteral("Files"));
    QCOMPARE(s.SeriesValues(), (std::vector<double>{0, 0, 1, 1}));

    // A Sizing that is gone from its database says so and leaves an empty tree.
    s.Prompts.Clear();
    // No Sizing was saved under key 999. The load must return false, drop the tree shown before,
    // and give exactly one message; the list was cleared above so that the earlier ones don't
    // count.
    QVERIFY(!s.Select->LoadChartTree("History", 999));
    QCOMPARE(s.Select->TreeModel().rowCount(), 0);
    QCOMPARE(s.Prompts.Messages(), (std::vector<std::string>{"Sizing 999 of History has no stored directories"}));
  }

  void BothReportsPrintTheGridAndTheChartPicture() {
    TChartSession s;
    s.Select->dxTreeList_Tree->setCurrentIndex(s.ChildNamed(QStringLiteral("docs ")));
    // The chart has to be drawn first, as the report takes its header, rows and picture from the
    // chart window.
    s.Select->ChartIt();
    const QString treePdf = QString::fromStdString(s.Files / "tree.pdf");
    const std::string tree = s.ReportPdf(treePdf);
    // The expected words are compared letter for letter with the printed title, so they have to
    // follow its spelling.
    QVERIFY2(tree.find("Orvalis Mutli Scan Chart Report") != std::string::npos, tree.c_str());
    QVERIFY(tree.find("By Size") != std::string::npos);
    QVERIFY(tree.find("Scan Date") != std::string::npos && tree.find("Modify Activity Files") != std::string::npos);
    QVERIFY(tree.find(s.History.PathOf("docs")) != std::string::npos);
    // The rows: each Sizing's date and size; the missing one says so.
    for (const QDate& day : {QDate(2026, 8, 1), QDate(2026, 9, 1), QDate(2026, 10, 1), QDate(2026, 11, 1)})
      QVERIFY2(tree.find(QLocale().toString(day, QLocale::ShortFormat).toStdString()) != std::string::npos,
               qPrintable(day.toString()));
    for (double size : {1000.0, 4000.0, 8000.0})
      QVERIFY(tree.find(QLocale().toString(size, 'f', 0).toStdString()) != std::string::npos);
    QVERIFY(tree.find("Directory not in this Sizing") != std::string::npos);
    // The chart picture: its teal line on the rendered page, drawn as vectors (no image inside).
    const double teal = ShareOfColour(treePdf, QColor(0x00, 0x80, 0x80));
    // 0.0002 is a small share because a line covers little of a page: on a page of 850 x 1,100
    // pixels it comes to 187 pixels. A failed rendering gives -1 and fails too.
    QVERIFY2(teal > 0.0002, qPrintable(QString::number(teal)));
    // Without an embedded image, the teal found on the page can only have been drawn as vectors.
    QCOMPARE(ImagesIn(treePdf), 0);

    // The second report comes from the same two windows, now on their analysis page, so it also
    // shows that nothing of the directory report carries over.
    s.Select->NavigatorClicked(s.Select->NavigatorEntry({}, QStringLiteral("Extension")));
    s.Select->dxTreeList_Analysis->selectRow(0);
    s.Select->ChartIt();
    // Changes the value before the report is made; the report must say "By Files", following the
    // chart window's current choice.
    s.Graph().RzComboBox_AnalysisChartValue->setCurrentText(QStringLiteral("Files"));
    const QString analysisPdf = QString::fromStdString(s.Files / "analysis.pdf");
    const std::string analysis = s.ReportPdf(analysisPdf);
    QVERIFY2(analysis.find("By Files") != std::string::npos, analysis.c_str());
    QVERIFY(analysis.find("Category:") != std::string::npos);
    QVERIFY(ShareOfColour(analysisPdf, QColor(0x00, 0x80, 0x80)) > 0.0002);
    // No export failed (a machine without printers is told so, as an information).
    for (const auto& entry : s.Prompts.Entries()) QVERIFY2(entry.Kind != TMessageKind::Warning, entry.Text.c_str());
  }

  // The HTML and RTF outputs of the chart report carry the chart as a picture, as the PDF does.
  void TheWordProcessorAndWebOutputsCarryTheChartPicture() {
    TChartSession s;
    s.Select->dxTreeList_Tree->setCurrentIndex(s.ChildNamed(QStringLiteral("docs ")));
    s.Select->ChartIt();
    // Built straight from the chart window's header and rows, without the options dialog, so that
    // one document can go through several export formats.
    const TReportDocument document = BuildMultiChartReport(TReportKind::MultiChartTree, s.Services->Reports,
                                                           s.Graph().ReportHeader(), s.Graph().ReportRows());
    const QString html = QString::fromStdString(s.Files / "chart.html");
    const QString rtf = QString::fromStdString(s.Files / "chart.rtf");
    ExportReport(document, TReportFormat::Html, html);
    ExportReport(document, TReportFormat::Rtf, rtf);
    // A file that can't be opened reads as empty. The searches then find nothing and the checks
    // fail.
    const auto read = [](const QString& name) {
      QFile file(name);
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray page = read(html);
    const qsizetype at = page.indexOf("data:image/png;base64,");
    QVERIFY(at > 0);
    const qsizetype end = page.indexOf('"', at);
    // The prefix "data:image/png;base64," is 22 characters long, so the encoded picture starts at
    // at + 22 and ends before the closing quote, which makes its length end - at - 22.
    const QImage picture = QImage::fromData(QByteArray::fromBase64(page.mid(at + 22, end - at - 22)), "PNG");
    // Data that doesn't decode gives a null image of width 0, so this also checks that the picture
    // is a valid PNG.
    QVERIFY(picture.width() > 400);
    int teal = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QColor c = picture.pixelColor(x, y);
        // The comparison adds 1 for each pixel within the same distance of teal that
        // ShareOfColour() uses.
        teal += std::abs(c.red()) + std::abs(c.green() - 0x80) + std::abs(c.blue() - 0x80) < 90;
      }
    QVERIFY2(teal > 50, qPrintable(QString::number(teal)));  // the line
    QVERIFY(page.indexOf("Scan Date") > at);                 // before the grid
    const QByteArray text = read(rtf);
    QVERIFY(text.contains("{\\pict\\pngblip\\picw"));
    // The picture must come before the grid here too, as in the HTML.
    QVERIFY(text.indexOf("\\pngblip") < text.indexOf("Scan Date"));
    // The spreadsheet holds it as an image part of its sheet.
    const QString xlsx = QString::fromStdString(s.Files / "chart.xlsx");
    ExportReport(document, TReportFormat::Excel, xlsx);
    QProcess list;
    // An .xlsx file is a ZIP archive, so listing its entries shows whether the picture and the
    // drawing that places it on the sheet were written.
    list.start(QStringLiteral("unzip"), {QStringLiteral("-l"), xlsx});
    QVERIFY(list.waitForFinished());
    const QString parts = QString::fromUtf8(list.readAllStandardOutput());
    QVERIFY2(parts.contains(QStringLiteral("xl/media/image1.png")) && parts.contains(QStringLiteral("xl/drawings/")),
             qPrintable(parts));
  }

  void TheMainWindowsCommandOpensTheSelectWindowOnTheChosenSizing() {
    test::TSession session;
    test::TGrowingHistory history;
    const std::string file = session.Config->DirectoryDatabase + "/DB1.sqlite";
    {
      auto db = OpenConnection(file, true);
      // The schema is made only when its main table isn't there yet, since the session may already
      // have set up this database.
      if (!db->TableExists("Sizing_Main")) CreateSchema(*db);
      // Saved inside a block so that this connection is closed again before the command under test
      // opens the same file.
      for (int month = 1; month <= 3; ++month) QVERIFY(history.SaveMonth(month, *db) > 0);
    }
    QString title;
    QStringList names;
    TMainDatabaseCommands& commands = session.Window->DatabaseCommands();
    commands.BeforeDialog = [&](QDialog& dialog) {
      // Runs once the dialog's event loop turns, that is, after SelectForCharting() has begun to
      // wait in it.
      QTimer::singleShot(0, &dialog, [&] {
        auto& d = dynamic_cast<TForm_SelectDBForCharting&>(dialog);
        d.AddAll();
        // Has to be queued before Continue(): that call opens the select window and waits in its
        // event loop, and this timer fires inside that loop. Queued afterwards, it would come too
        // late to close the window.
        QTimer::singleShot(0, &dialog, [&] {
          auto* select = qobject_cast<TForm_ChartMultiSelect*>(QApplication::activeModalWidget());
          if (select) {
            // Title and names are copied to variables outside, because they are compared only
            // after the command has returned and the window is closed.
            title = select->windowTitle();
            const QModelIndex root = select->TreeModel().index(0, 0);
            for (int r = 0; r < select->TreeModel().rowCount(root); ++r)
              names << select->TreeModel().index(r, 0, root).data().toString();
            // Closing the select window lets Continue() return, after which the outer dialog is
            // closed as well and the command ends.
            select->reject();
          }
        });
        d.Continue();
        d.reject();
      });
    };
    commands.SelectForCharting();
    // The hook refers to this test's local variables, so it is taken away as soon as the command
    // is done.
    commands.BeforeDialog = {};
    QCOMPARE(title, QStringLiteral("Orvalis - Select Item for Charting"));
    // The first chosen Sizing (month 1): docs and src.
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("docs "), QStringLiteral("src ")}));
  }
};

// Creates the application object and runs the slots. The .moc file is included after it because
// the Q_OBJECT class is defined in this source file and its generated code needs the full class.
QTEST_MAIN(TMultiChartGuiTest)
#include "MultiChartGuiTest.moc"
