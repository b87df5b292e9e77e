/*
 * Charts one value of several Sizings over their dates, as lines above a grid of figures. The
 * Chart calls set the mode, directory and category, gather the figures and end in ShowFigures,
 * which keeps them in Gathered, fills the grid of the mode's page and calls Draw. Draw rebuilds
 * title, points, legend and axes from that state and from the page's controls, so figures must be
 * gathered before it runs. The report takes its rows from the same Gathered and its picture from
 * the chart as last drawn.
 */
#include "analysis/ui/ChartMultiGraph.h"

#include <QAction>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "analysis/ui/ChartExport.h"
#include "engine/DisplayUnits.h"
#include "engine/InputObject.h"
#include "engine/UserPrompts.h"
#include "reports/ui/MultiChartReportOptions.h"

namespace orvalis {
namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

constexpr int kDefaultAxisMod = 20;

}  // namespace

TForm_ChartMultiGraph::TForm_ChartMultiGraph(TMultiChartServices& services, QWidget* parent)
    : QDialog(parent), S(services) {
  setObjectName(QStringLiteral("TForm_ChartMultiGraph"));
  setWindowTitle(QStringLiteral("Multiple Sizing Graph"));
  resize(900, 640);
  auto* layout = new QVBoxLayout(this);
  auto* split = new QSplitter(Qt::Vertical, this);
  layout->addWidget(split);

  auto* chart = new QChart;
  chart->legend()->hide();
  chart->setLocalizeNumbers(true);  // the value axis in the user's digit grouping
  Series_MultiLine = new QLineSeries(chart);
  Series_MultiLine->setPointsVisible(false);
  Series_MultiLine->setPointLabelsVisible(false);
  Series_MultiLine->setColor(QColor(0x00, 0x80, 0x80));
  chart->addSeries(Series_MultiLine);
  DateAxis = new QCategoryAxis(chart);
  DateAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  DateAxis->setTitleText(QStringLiteral("Sizing Date"));
  ValueAxis = new QValueAxis(chart);
  chart->addAxis(DateAxis, Qt::AlignBottom);
  chart->addAxis(ValueAxis, Qt::AlignLeft);
  // A series can be attached only to an axis that already belongs to its chart, so the adds come
  // first.
  Series_MultiLine->attachAxis(DateAxis);
  Series_MultiLine->attachAxis(ValueAxis);
  // Four more lines for directories charted together, told apart by colour and the legend.
  const QColor more[] = {QColor(0xC0, 0x39, 0x2B), QColor(0x2E, 0x6D, 0xB4), QColor(0x8E, 0x44, 0xAD),
                         QColor(0xD6, 0x89, 0x10)};
  for (const QColor& colour : more) {
    auto* series = new QLineSeries(chart);
    series->setColor(colour);
    chart->addSeries(series);
    series->attachAxis(DateAxis);
    series->attachAxis(ValueAxis);
    // Hidden until Draw finds figures for this line in MoreFigures; Series_More and MoreFigures
    // are matched by index.
    series->setVisible(false);
    Series_More.push_back(series);
  }
  chart->legend()->setAlignment(Qt::AlignBottom);
  Chart_Multi = new QChartView(chart, split);
  Chart_Multi->setObjectName(QStringLiteral("Chart_Multi"));
  Chart_Multi->setRenderHint(QPainter::Antialiasing);
  Chart_Multi->setMinimumHeight(300);
  Chart_Multi->setContextMenuPolicy(Qt::ActionsContextMenu);
  Action_Refresh = new QAction(QStringLiteral("&Refresh"), this);
  Chart_Multi->addAction(Action_Refresh);
  connect(Action_Refresh, &QAction::triggered, this, &TForm_ChartMultiGraph::Draw);
  split->addWidget(Chart_Multi);

  PageControl = new QStackedWidget(split);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  TreeGridModel = new TMultiChartGridModel(TMultiChartMode::Tree, this);
  AnalysisGridModel = new TMultiChartGridModel(TMultiChartMode::Analysis, this);
  // The tree page is added first and so gets index 0, the analysis page 1; ShowFigures selects by
  // these numbers. MakePage needs PageControl and the model to exist already.
  TreePage = MakePage(TMultiChartMode::Tree, TreeGridModel);
  AnalysisPage = MakePage(TMultiChartMode::Analysis, AnalysisGridModel);
  dxDBGrid_TreeGrid = TreePage.Grid;
  dxDBGrid_AnalysisGrid = AnalysisPage.Grid;
  RzComboBox_TreeChartValue = TreePage.Value;
  RzComboBox_AnalysisChartValue = AnalysisPage.Value;
  SpinEdit_TreeMaxMod = TreePage.MaxMod;
  SpinEdit_TreeMinMod = TreePage.MinMod;
  SpinEdit_AnalysisMaxMod = AnalysisPage.MaxMod;
  SpinEdit_AnalysisMinMod = AnalysisPage.MinMod;
  split->addWidget(PageControl);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
}

// Builds the controls for one mode. Both pages are wired to the same slots, which work out the
// page in use from ChartMode through CurrentPage.
TForm_ChartMultiGraph::TPage TForm_ChartMultiGraph::MakePage(TMultiChartMode mode, TMultiChartGridModel* model) {
  auto* page = new QWidget(PageControl);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  TPage p{};
  p.Value = new QComboBox(page);
  for (const TMultiChartValue& value : MultiChartValues(mode)) p.Value->addItem(Q(value.Choice));
  // The box is filled and set before its signal is connected, since adding the first item already
  // changes the index and would run Draw with no figures gathered.
  p.Value->setCurrentIndex(0);
  // A new value draws at once; the modifiers wait for "&Refresh".
  connect(p.Value, &QComboBox::currentIndexChanged, this, &TForm_ChartMultiGraph::Draw);
  const auto modifier = [page] {
    auto* spin = new QSpinBox(page);
    spin->setRange(0, 100);
    spin->setValue(kDefaultAxisMod);
    spin->setGroupSeparatorShown(true);
    return spin;
  };
  p.MaxMod = modifier();
  p.MinMod = modifier();
  auto* report = new QPushButton(QStringLiteral("Report"), page);
  auto* refresh = new QPushButton(QStringLiteral("&Refresh"), page);
  auto* close = new QPushButton(QStringLiteral("&Close"), page);
  connect(report, &QPushButton::clicked, this, &TForm_ChartMultiGraph::Report);
  connect(refresh, &QPushButton::clicked, this, &TForm_ChartMultiGraph::Draw);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  bar->addWidget(new QLabel(QStringLiteral("Chart Value:"), page));
  bar->addWidget(p.Value);
  bar->addSpacing(12);
  bar->addWidget(new QLabel(QStringLiteral("Max Axis Mod:"), page));
  bar->addWidget(p.MaxMod);
  bar->addWidget(new QLabel(QStringLiteral("Min Axis Mod:"), page));
  bar->addWidget(p.MinMod);
  bar->addWidget(refresh);
  bar->addStretch();
  bar->addWidget(report);
  bar->addWidget(close);
  column->addLayout(bar);
  p.Grid = new QTableView(page);
  p.Grid->setModel(model);
  p.Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  p.Grid->verticalHeader()->hide();
  p.Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  p.Grid->horizontalHeader()->setStretchLastSection(true);
  column->addWidget(p.Grid);
  const bool tree = mode == TMultiChartMode::Tree;
  page->setObjectName(tree ? QStringLiteral("Tree") : QStringLiteral("Analysis"));
  p.Grid->setObjectName(tree ? QStringLiteral("dxDBGrid_TreeGrid") : QStringLiteral("dxDBGrid_AnalysisGrid"));
  p.Value->setObjectName(tree ? QStringLiteral("RzComboBox_TreeChartValue")
                              : QStringLiteral("RzComboBox_AnalysisChartValue"));
  PageControl->addWidget(page);
  return p;
}

const TForm_ChartMultiGraph::TPage& TForm_ChartMultiGraph::CurrentPage() const {
  // Follows ChartMode, not the page on view, so ChartMode must be set before Draw or ReportHeader
  // is used.
  return ChartMode == TMultiChartMode::Tree ? TreePage : AnalysisPage;
}

// The first directory becomes the main line and fills the grid; the others, up to kMaxSeries in
// all, become extra lines, and those beyond that are left out. An empty list changes nothing and
// the previous chart stays.
void TForm_ChartMultiGraph::ChartDirectories(const std::vector<std::pair<std::string, std::string>>& directories) {
  if (directories.empty()) return;
  MoreFigures.clear();
  for (size_t i = 1; i < std::min(directories.size(), kMaxSeries); ++i)
    MoreFigures.emplace_back(directories[i].first,
                             GatherDirectoryFigures(S.Chosen, S.Open, directories[i].first, directories[i].second));
  ChartMode = TMultiChartMode::Tree;
  Directory = directories.front().first;
  NameHash = directories.front().second;
  Category.clear();
  ShowFigures(GatherDirectoryFigures(S.Chosen, S.Open, Directory, NameHash));
}

void TForm_ChartMultiGraph::ChartDirectory(const std::string& directory, const std::string& nameHash) {
  // Without this the extra lines of an earlier ChartDirectories call would be drawn beside the new
  // one.
  MoreFigures.clear();
  ChartMode = TMultiChartMode::Tree;
  Directory = directory;
  NameHash = nameHash;
  Category.clear();
  ShowFigures(GatherDirectoryFigures(S.Chosen, S.Open, Directory, NameHash));
}

void TForm_ChartMultiGraph::ChartCategory(TStoredCategoryKind kind, const std::string& directory,
                                          const std::string& category) {
  MoreFigures.clear();
  ChartMode = TMultiChartMode::Analysis;
  Kind = kind;
  Directory = directory;
  NameHash.clear();
  Category = category;
  ShowFigures(GatherCategoryFigures(S.Chosen, S.Open, Kind, Category));
}

// Takes figures that are already gathered, so no Sizing is read here. The mode and names are still
// set first, because ShowFigures and Draw read them.
void TForm_ChartMultiGraph::ShowGathered(TMultiChartMode mode, TStoredCategoryKind kind, const std::string& directory,
                                         const std::string& category, TMultiChartFigures figures) {
  ChartMode = mode;
  Kind = kind;
  Directory = directory;
  Category = category;
  NameHash.clear();
  ShowFigures(std::move(figures));
}

void TForm_ChartMultiGraph::ShowFigures(TMultiChartFigures figures) {
  // The problems are shown before figures is moved from; the chart is drawn all the same.
  if (!figures.Problems.empty()) {
    std::string text = "Some Sizings could not be read and are charted as 0:";
    for (const std::string& problem : figures.Problems) text += "\n" + problem;
    S.Prompts.ShowMessage(TMessageKind::Warning, text);
  }
  // Held as a shared const object: the grid rows and a report are given the same figures, and a
  // later call puts a new object here instead of changing the one they were given.
  Gathered = std::make_shared<const TMultiChartFigures>(std::move(figures));
  auto rows = std::make_shared<const TMultiChartRows>(Gathered, ChartMode);
  (ChartMode == TMultiChartMode::Tree ? TreeGridModel : AnalysisGridModel)->SetRows(rows);
  PageControl->setCurrentIndex(ChartMode == TMultiChartMode::Tree ? 0 : 1);
  Draw();
}

void TForm_ChartMultiGraph::Draw() {
  const TPage& page = CurrentPage();
  // A box with no selection has index -1, which is taken as the first value.
  const size_t value = static_cast<size_t>(std::max(0, page.Value->currentIndex()));
  QChart& chart = *Chart_Multi->chart();
  Series_MultiLine->clear();
  QFont font = chart.titleFont();
  font.setPointSize(10);
  font.setBold(true);
  chart.setTitleFont(font);
  const std::vector<std::string> lines =
      MultiChartTitle(S.Reports.Product.ProductName, ChartMode, Kind, value, Directory, Category);
  QStringList shown;
  // Paths may hold characters that count as markup, so each line is escaped before the break tags
  // join them.
  for (const std::string& line : lines) shown << QString::fromStdString(line).toHtmlEscaped();
  chart.setTitle(shown.join(QStringLiteral("<br>")));

  // The points stand at their Sizings' times, each date under its point. The axes stay the
  // same objects from chart to chart: axes replaced while the window was hidden left their
  // labels and grid lines behind on the next showing.
  for (const QString& label : DateAxis->categoriesLabels()) DateAxis->remove(label);
  const TSizeUnit unit = S.Reports.Output.Input().ShowSizeIn;
  const bool size = IsSizeValue(ChartMode, value);
  std::vector<double> plotted;
  std::vector<TDateTime> times;
  const auto plot = [&](QLineSeries& series, const TMultiChartFigures& figures) {
    series.clear();
    for (const TMultiChartPoint& point : figures.Points) {
      // A point that lacks this value counts as 0 instead of being read past its end.
      const double raw = value < point.Values.size() ? point.Values[value] : 0;
      const double y = size ? InSizeUnit(raw, unit) : raw;
      series.append(point.Date, y);
      // Each drawn line adds its values, already in the display unit, so that the value axis is
      // worked out over all of them; the dates are taken from the first directory alone.
      plotted.push_back(y);
    }
  };
  plot(*Series_MultiLine, *Gathered);
  for (const TMultiChartPoint& point : Gathered->Points) times.push_back(point.Date);
  const auto shortName = [](const std::string& path) {
    // "/srv/data/" becomes "data"; "/" stays as it is, since nothing would be left after its
    // slash.
    std::string name = path;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    const size_t slash = name.rfind('/');
    return QString::fromStdString(slash == std::string::npos || name.size() == 1 ? name : name.substr(slash + 1));
  };
  for (size_t i = 0; i < Series_More.size(); ++i) {
    const bool used = i < MoreFigures.size();
    Series_More[i]->setVisible(used);
    if (!used) continue;
    plot(*Series_More[i], MoreFigures[i].second);
    Series_More[i]->setName(shortName(MoreFigures[i].first));
  }
  Series_MultiLine->setName(shortName(Directory));
  chart.legend()->setVisible(!MoreFigures.empty());
  // Each marker follows its series, so that unused lines leave no entry in the legend. This has to
  // come after the loop above has settled which series are visible.
  for (QLegendMarker* marker : chart.legend()->markers()) marker->setVisible(marker->series()->isVisible());
  const auto [first, last] = std::minmax_element(times.begin(), times.end());
  const double from = times.empty() ? 0 : *first;
  const double span = times.empty() ? 0 : *last - *first;
  // A span of 100 gets a margin of 6 on each side. A single date has span 0, and the floor of 0.5
  // keeps the axis range from being empty.
  const double margin = std::max(span * 0.06, 0.5);
  DateAxis->setRange(from - margin, from + span + margin);
  // Points closer than a label's width keep their date in the grid only.
  const std::vector<std::string> labels = MultiChartDateLabels(times);
  double lastLabelled = -1e300;
  for (size_t i = 0; i < times.size(); ++i) {
    // With a span of 100 and margins of 6 the gap is 112 / 12, about 9.3: points at 0, 5 and 10
    // get labels at 0 and 10. The far negative start of lastLabelled lets the first one through.
    if (times[i] - lastLabelled < (span + 2 * margin) / 12) continue;
    DateAxis->append(QString::fromStdString(labels[i]), times[i]);
    lastLabelled = times[i];
  }
  const TMultiChartAxis axis = MultiChartAxis(plotted, page.MaxMod->value(), page.MinMod->value());
  if (axis.Manual) {
    ValueAxis->setRange(axis.Min, axis.Max);
  } else {
    // Automatic: a range around the one value that Qt rounds to even steps.
    const double only = plotted.empty() ? 0 : plotted.front();
    // A value of 50 gives 0 to 55 before rounding. A value of 0 gives 0 to 1, because both ends
    // would otherwise be 0. A negative value becomes the lower end and leaves 0 as the upper.
    ValueAxis->setRange(std::min(0.0, only), only == 0 ? 1 : std::max(0.0, only) * 1.1);
    ValueAxis->applyNiceNumbers();
  }
  // Counts and bytes are shown whole; sizes in the other units get one decimal.
  ValueAxis->setLabelFormat(size && unit != TSizeUnit::Bytes ? QStringLiteral("%.1f") : QStringLiteral("%.0f"));
  ValueAxis->setTitleText(QString::fromStdString(MultiChartValueAxisTitle(ChartMode, value, unit)));
  // A hidden chart lays its title out only when asked: otherwise the next showing keeps the old one.
  if (QGraphicsLayout* layout = chart.layout()) layout->activate();
}

// Paints the chart as Draw last left it; a modifier changed without a refresh is not in the
// picture.
QByteArray TForm_ChartMultiGraph::ChartPicture() const {
  // A chart never shown is drawn at a page's proportions.
  if (!Chart_Multi->isVisible()) Chart_Multi->resize(900, 420);
  // The SVG title is plain text: the lines of the chart's title joined.
  const QString title = Chart_Multi->chart()->title().split(QStringLiteral("<br>")).join(QStringLiteral(" - "));
  // The chart's title holds escaped HTML, so it is turned back into plain text and then escaped
  // once more for ChartSvg.
  return ChartSvg(*Chart_Multi, QTextDocumentFragment::fromHtml(title).toPlainText().toHtmlEscaped());
}

TMultiChartReportHeader TForm_ChartMultiGraph::ReportHeader() const {
  TMultiChartReportHeader header;
  header.Directory = QString::fromStdString(Directory);
  header.Category = QString::fromStdString(Category);
  header.ChartValue = CurrentPage().Value->currentText();
  // Drawn in memory at the report's start; the clipboard is left alone.
  header.Picture = ChartPicture();
  return header;
}

std::shared_ptr<const TReportRowSource> TForm_ChartMultiGraph::ReportRows() const {
  return std::make_shared<const TMultiChartRows>(Gathered, ChartMode);
}

void TForm_ChartMultiGraph::Report() {
  const bool tree = ChartMode == TMultiChartMode::Tree;
  TForm_RO_MultiChartReport dialog(tree ? TReportKind::MultiChartTree : TReportKind::MultiChartAnalysis, S.Reports,
                                   S.Prompts, ReportHeader(), ReportRows(), this);
  // Runs after the dialog is built and before exec blocks, so a caller can still reach the dialog;
  // an empty BeforeReport is skipped.
  if (BeforeReport) BeforeReport(dialog);
  dialog.exec();
}

}  // namespace orvalis
