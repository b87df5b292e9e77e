/*
 * Shows, for one directory, the cluster figures at its present cluster size beside those for a
 * size picked from a list, each with a pie of used against wasted space. Recompute fills the
 * current half and then calls ScenarioChanged for the other half, which also runs on its own when
 * the list changes. Both find the directory through Directory(), which prefers the focused node
 * and falls back to the first node of the session's tree. Both leave the display alone while a
 * Sizing is in progress, because the tree is not finished then.
 */
#include "analysis/ui/ClusterView.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QSplitter>
#include <QVBoxLayout>

#include "engine/NumberFormat.h"
#include "engine/OutputObject.h"
#include "engine/SizingNode.h"
#include "sizing/SizingTree.h"
#include "sizing/ui/OutputTreeView.h"

namespace orvalis {
namespace {

// The trim takes off padding at either end, so the width given to FormatNumber does not push the
// text about in its label.
QString Num(double value, int width) { return QString::fromStdString(FormatNumber(value, width)).trimmed(); }

// Adds a row and returns the value label, which the caller keeps for later updates; the hint goes
// on the caption. Both labels are made without a parent and get one from the form's widget when
// the row is added.
QLabel* Figure(QFormLayout* form, const QString& caption, const QString& name, const QString& hint = {}) {
  auto* value = new QLabel(QStringLiteral("0"));
  value->setObjectName(name);
  value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* label = new QLabel(caption);
  if (!hint.isEmpty()) label->setToolTip(hint);
  form->addRow(label, value);
  return value;
}

// Creating the view with the splitter as parent also inserts it there, so the order of calls sets
// the order from left to right. The view owns the chart, and the pointer returned is valid as long
// as the view lives.
QChart* PieChart(QSplitter* split, const QString& name, const QString& title) {
  auto* view = new QChartView(new QChart, split);
  view->setObjectName(name);
  view->setRenderHint(QPainter::Antialiasing);
  view->chart()->setTitle(title);
  view->chart()->legend()->setAlignment(Qt::AlignBottom);
  return view->chart();
}

// Rebuilds the pie from nothing: removeAllSeries deletes the old series and addSeries gives the
// new one to the chart. Shares are taken of size plus wasted, so 75 and 25 are labelled 75.0% and
// 25.0%. When both are zero the test on total avoids a division by zero and the labels read 0.0%.
void FillPie(QChart& chart, double size, double wasted) {
  chart.removeAllSeries();
  auto* series = new QPieSeries;
  const double total = size + wasted;
  const auto add = [&](const QString& name, double value, QColor color) {
    QPieSlice* slice = series->append(name, value);
    slice->setColor(color);
    slice->setLabel(name + QStringLiteral("  ") + QString::number(total > 0 ? value * 100 / total : 0, 'f', 1) +
                    QLatin1Char('%'));
    slice->setLabelVisible(true);
  };
  add(QStringLiteral("Directory Size"), size, QColor(0x00, 0x00, 0xFF));
  add(QStringLiteral("Wasted Space"), wasted, QColor(0xFF, 0x00, 0x00));
  series->setPieSize(0.55);
  chart.addSeries(series);
}

}  // namespace

// Base classes are initialised before members, so the observer base reads services.Session before
// services is moved into S. After that the body must use S and not the parameter.
TForm_OutputClusterView::TForm_OutputClusterView(TClusterViewServices services, QWidget* parent)
    : TForm_BaseOutputDock(QStringLiteral("Cluster Scenario View"), parent),
      TScopedSessionObserver(services.Session),
      S(std::move(services)) {
  setObjectName(QStringLiteral("TForm_OutputClusterView"));
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  auto* top = new QHBoxLayout;
  auto* current = new QGroupBox(QStringLiteral("Current"), body);
  auto* currentForm = new QFormLayout(current);
  Label_CurrentClusterSize =
      Figure(currentForm, QStringLiteral("Current Cluster Size :"), QStringLiteral("Label_CurrentClusterSize"),
             QStringLiteral("Cluster size of the directory being sized"));
  Label_CurrentDirectory =
      Figure(currentForm, QStringLiteral("Current Directory :"), QStringLiteral("Label_CurrentDirectory"),
             QStringLiteral("The directory that was sized."));
  Label_NumberofFiles = Figure(currentForm, QStringLiteral("Number of Files :"), QStringLiteral("Label_NumberofFiles"));
  Label_NumberofClusters =
      Figure(currentForm, QStringLiteral("Number of Clusters :"), QStringLiteral("Label_NumberofClusters"));
  Label_CurrScannedSize =
      Figure(currentForm, QStringLiteral("Scanned Size :"), QStringLiteral("Label_CurrScannedSize"));
  Label_CurrActualSize = Figure(currentForm, QStringLiteral("Actual Size :"), QStringLiteral("Label_CurrActualSize"));
  Label_CurrWastedSpace =
      Figure(currentForm, QStringLiteral("Wasted Space :"), QStringLiteral("Label_CurrWastedSpace"));
  Label_CurrentDirectory->setText(QStringLiteral("No Sizing Data"));

  auto* scenario = new QGroupBox(QStringLiteral("Scenario"), body);
  auto* scenarioForm = new QFormLayout(scenario);
  ComboBox_SenarioClusterSize = new QComboBox(scenario);
  ComboBox_SenarioClusterSize->setObjectName(QStringLiteral("ComboBox_SenarioClusterSize"));
  ComboBox_SenarioClusterSize->setToolTip(QStringLiteral("Select different cluster sizes for comparison"));
  // The item texts are more than captions: ScenarioChanged passes the current text to
  // ScenarioClusterFigures to name the cluster size.
  for (std::string_view name : kScenarioClusterSizes)
    ComboBox_SenarioClusterSize->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  ComboBox_SenarioClusterSize->setCurrentIndex(1);  // "4 KB"
  scenarioForm->addRow(QStringLiteral("Scenario Cluster Size :"), ComboBox_SenarioClusterSize);
  Label_ScenarioNumberofClusters =
      Figure(scenarioForm, QStringLiteral("Number of Clusters :"), QStringLiteral("Label_ScenarioNumberofClusters"));
  Label_ScenarioScannedSize =
      Figure(scenarioForm, QStringLiteral("Scanned Size :"), QStringLiteral("Label_ScenarioScannedSize"));
  Label_ScenarioActualSize =
      Figure(scenarioForm, QStringLiteral("Actual Size :"), QStringLiteral("Label_ScenarioActualSize"));
  Label_ScenarioWastedSpace =
      Figure(scenarioForm, QStringLiteral("Wasted Space :"), QStringLiteral("Label_ScenarioWastedSpace"));
  top->addWidget(current, 1);
  top->addWidget(scenario, 1);
  layout->addLayout(top);

  auto* split = new QSplitter(Qt::Horizontal, body);
  Chart_CurrentScenario =
      PieChart(split, QStringLiteral("Chart_CurrentScenario"), QStringLiteral("Actual Cluster Size"));
  Chart_ChangedScenario =
      PieChart(split, QStringLiteral("Chart_ChangedScenario"), QStringLiteral("Scenario Cluster Size"));
  layout->addWidget(split, 1);
  setWidget(body);

  // Connected last, because filling the list and setting its index already emit this signal, and
  // ScenarioChanged needs the scenario labels and chart to exist.
  connect(ComboBox_SenarioClusterSize, &QComboBox::currentIndexChanged, this, [this] { ScenarioChanged(); });
}

const TSizingNode* TForm_OutputClusterView::DirectoryNode() const {
  const TSizingNode* node = S.TreeView.FocusedNode();
  return node ? node : S.Session.Tree.First();
}

// The result points into the node's own data, so it is fetched anew for each update and not kept.
// Null means there is no node to show.
const TDirInfo* TForm_OutputClusterView::Directory() const {
  const TSizingNode* node = DirectoryNode();
  return node ? &node->Data() : nullptr;
}

// Puts the labels back to their starting texts and empties both pies. The chosen scenario size is
// left as it is and applies again to the next Sizing.
void TForm_OutputClusterView::ShowNoSizing() {
  Label_CurrentDirectory->setText(QStringLiteral("No Sizing Data"));
  for (QLabel* l : {Label_CurrentClusterSize, Label_NumberofFiles, Label_NumberofClusters, Label_CurrScannedSize,
                    Label_CurrActualSize, Label_CurrWastedSpace, Label_ScenarioNumberofClusters,
                    Label_ScenarioScannedSize, Label_ScenarioActualSize, Label_ScenarioWastedSpace})
    l->setText(QStringLiteral("0"));
  Chart_CurrentScenario->removeAllSeries();
  Chart_ChangedScenario->removeAllSeries();
}

// SizingInProgress may be unset, which counts as not busy. During a run the figures already on
// display stay.
void TForm_OutputClusterView::Recompute() {
  // Whenever no run is busy the tree holds a finished Sizing (or none): show it.
  if (S.SizingInProgress && S.SizingInProgress()) return;
  const TDirInfo* dir = Directory();
  if (!dir) return ShowNoSizing();
  const TClusterFigures now = CurrentClusterFigures(*dir, S.Output.BlockSize);
  // Directory() returned non-null, so DirectoryNode() has a node here and can be dereferenced.
  Label_CurrentDirectory->setText(QString::fromStdString(DirectoryNode()->Name()));
  Label_CurrentClusterSize->setText(Num(now.ClusterSize, 8));
  Label_NumberofClusters->setText(Num(now.Clusters, 15));
  Label_NumberofFiles->setText(Num(now.Files, 10));
  Label_CurrScannedSize->setText(Num(now.ScannedSize, 15));
  Label_CurrActualSize->setText(Num(now.ActualSize, 15));
  Label_CurrWastedSpace->setText(Num(now.WastedSpace, 15));
  // The slice called Directory Size is the scanned size; the actual size appears in its label but
  // not in the pie.
  FillPie(*Chart_CurrentScenario, now.ScannedSize, now.WastedSpace);
  // The scenario the user chose stays chosen.
  ScenarioChanged();
}

// Repeats the busy test because the list can call it directly, without going through Recompute. A
// size picked during a run therefore stays selected, and its figures appear at the next Recompute.
// With no directory it returns at once, as Recompute has its own handling for that case.
void TForm_OutputClusterView::ScenarioChanged() {
  if (S.SizingInProgress && S.SizingInProgress()) return;
  const TDirInfo* dir = Directory();
  if (!dir) return;
  const TClusterFigures s = ScenarioClusterFigures(*dir, ComboBox_SenarioClusterSize->currentText().toStdString());
  Label_ScenarioNumberofClusters->setText(Num(s.Clusters, 15));
  Label_ScenarioScannedSize->setText(Num(s.ScannedSize, 15));
  Label_ScenarioActualSize->setText(Num(s.ActualSize, 15));
  Label_ScenarioWastedSpace->setText(Num(s.WastedSpace, 15));
  FillPie(*Chart_ChangedScenario, s.ScannedSize, s.WastedSpace);
}

// Figures are worked out again on each showing, so a change of focused directory made while the
// dock was hidden is picked up.
void TForm_OutputClusterView::showEvent(QShowEvent* event) {
  TForm_BaseOutputDock::showEvent(event);
  Recompute();
}

}  // namespace orvalis
