/*
 * Builds the window shared by the chart views and carries out their commands. The constructor sets
 * up an optional top panel, a toolbar and the chart, then the actions, which the toolbar and the
 * popup menu share. A subclass's Rebuild calls StartChart to strip the chart, then adds series and
 * axes and records the points in Drawn. Printing, export and copying work on the chart view as it
 * stands, with the file and printer questions going through two replaceable functions.
 */
#include "analysis/ui/AnalysisGraphForm.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QMenu>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "analysis/ui/ChartExport.h"
#include "analysis/ui/ChartFigures.h"
#include "engine/InputObject.h"
#include "engine/UserPrompts.h"

namespace orvalis {

// QRgb keeps alpha in its top byte, so 0x0000FF becomes 0xFF0000FF, an opaque blue.
QColor RgbColor(TRgb rgb) { return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | rgb)); }

TForm_BaseOutputAnalysisGraph::TForm_BaseOutputAnalysisGraph(const TAnalysisMember& member,
                                                             const TAnalysisServices& services, QWidget* parent)
    : TForm_BaseOutputAnalysis(member, services, parent) {
  auto* body = new QWidget(this);
  body->setObjectName(QStringLiteral("Panel_Body"));
  auto* outer = new QVBoxLayout(body);
  outer->setContentsMargins(0, 0, 0, 0);
  Panel_Top = new QWidget(body);
  TopPanelLayout = new QVBoxLayout(Panel_Top);
  TopPanelLayout->setContentsMargins(4, 2, 4, 2);
  // Stays hidden, and takes no room, until a subclass fills TopPanelLayout and shows the panel, as
  // the hour chart does with its date boxes.
  Panel_Top->hide();
  outer->addWidget(Panel_Top);

  auto* row = new QHBoxLayout;
  auto* toolbar = new QToolBar(body);
  toolbar->setObjectName(QStringLiteral("TeeCommander_Analysis"));
  toolbar->setOrientation(Qt::Vertical);
  row->addWidget(toolbar);
  // The view owns the chart it is given. It has to exist before CreateActions, which hangs the
  // popup menu on it.
  View = new QChartView(new QChart, body);
  View->setRenderHint(QPainter::Antialiasing);
  View->setToolTip(QStringLiteral("Graph of Analysis Information.  Right click to see popup menu"));
  row->addWidget(ScrollingChart(View, body), 1);
  outer->addLayout(row, 1);
  setWidget(body);

  // Both defaults open dialogs. They read the form's members when called, so the form must outlive
  // any copy of them.
  ChooseSaveFile = [this](const QString& title, const QString& filter, const QString& suffix) {
    return AskChartSaveFile(this, QString::fromStdString(S.ProgramDirectory), title, filter, suffix);
  };
  ConfirmPrinter = [this](QPrinter& printer) { return AskChartPrinter(this, printer); };
  // Has to come before the icons and the toolbar below, which use the action pointers it sets.
  CreateActions();

  const QStyle* style = this->style();
  Action_PrintGraph->setIcon(style->standardIcon(QStyle::SP_FileDialogDetailedView));
  Action_ExportToBitmap->setIcon(style->standardIcon(QStyle::SP_DialogSaveButton));
  Action_ClipboardasBitmap->setIcon(style->standardIcon(QStyle::SP_FileDialogContentsView));
  toolbar->addAction(Action_PrintGraph);
  toolbar->addAction(Action_ExportToBitmap);
  toolbar->addAction(Action_ClipboardasBitmap);
  toolbar->addSeparator();
  toolbar->addAction(QStringLiteral("+"), this, [this] { Chart().zoomIn(); })->setToolTip(QStringLiteral("Zoom in"));
  toolbar->addAction(QStringLiteral("-"), this, [this] { Chart().zoomOut(); })->setToolTip(QStringLiteral("Zoom out"));
  toolbar->addAction(QStringLiteral("1:1"), this, [this] { Chart().zoomReset(); })
      ->setToolTip(QStringLiteral("Original size"));
}

QChart& TForm_BaseOutputAnalysisGraph::Chart() const { return *View->chart(); }

QString TForm_BaseOutputAnalysisGraph::Title() const {
  // The length is passed along, so the title's text need not end in a null character.
  return QString::fromUtf8(Def.ChartTitle.data(), static_cast<qsizetype>(Def.ChartTitle.size()));
}

void TForm_BaseOutputAnalysisGraph::CreateActions() {
  // The form is parent to each action and context of its connection, so both go when the form
  // does.
  const auto make = [this](const QString& text, auto slot) {
    auto* action = new QAction(text, this);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  Action_PrintGraph = make(QStringLiteral("&Print Graph"), [this] { PrintGraph(); });
  Action_PrintGraphFullPage = make(QStringLiteral("Print Graph - Full Page"), [this] { PrintGraphFullPage(); });
  Action_ExportToBitmap = make(QStringLiteral("Export to Bitmap"), [this] { ExportGraphToBitmap(); });
  Action_ExportToMetafile = make(QStringLiteral("Export To Metafile"), [this] { ExportGraphToMetafile(); });
  Action_ClipboardasBitmap = make(QStringLiteral("Clipboard as Bitmap"), [this] { CopyGraphAsBitmap(); });
  Action_ClipboardasMetafile = make(QStringLiteral("Clipboard as Metafile"), [this] { CopyGraphAsMetafile(); });
  auto* popup = new QMenu(this);
  popup->setObjectName(QStringLiteral("PopupMenu_BaseAnalysisGraph"));
  for (QAction* a : {Action_PrintGraph, Action_PrintGraphFullPage, Action_ExportToBitmap, Action_ExportToMetafile,
                     Action_ClipboardasBitmap, Action_ClipboardasMetafile})
    popup->addAction(a);
  // With this policy the view emits a signal in place of handling the menu event itself. The
  // position arrives in the view's coordinates and is mapped to the screen for the popup.
  View->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(View, &QWidget::customContextMenuRequested, this,
          [this, popup](const QPoint& at) { popup->popup(View->mapToGlobal(at)); });
}

void TForm_BaseOutputAnalysisGraph::DropSizing() {
  StartChart();
  Drawn.clear();
}

// Rebuild in the subclasses starts here, and may return right after it when there is no data,
// which leaves a titled, empty chart.
void TForm_BaseOutputAnalysisGraph::StartChart() {
  QChart& chart = Chart();
  chart.removeAllSeries();
  for (QAbstractAxis* axis : chart.axes()) chart.removeAxis(axis);
  chart.setTitle(Title());
  // Qt Charts draws flat charts only; AnalysisGraphView3D has nothing to switch.
  chart.legend()->setVisible(S.Input.AnalysisGraphShowLegend);
  // Set back each time, because the bar and pie charts move the legend to the right.
  chart.legend()->setAlignment(Qt::AlignBottom);
  chart.setMargins(QMargins(4, 4, 4, 4));
  // The pie and hour charts append to Drawn, so points left from the last build would show up
  // twice in Points().
  Drawn.clear();
}

// Both print commands end here and differ only in Proportional.
void TForm_BaseOutputAnalysisGraph::Print() { PrintChartConfirmed(*View, Proportional, ConfirmPrinter); }

void TForm_BaseOutputAnalysisGraph::PrintGraph() { Print(); }

void TForm_BaseOutputAnalysisGraph::PrintGraphFullPage() {
  // Stays off for later prints of this view.
  Proportional = false;
  Print();
}

void TForm_BaseOutputAnalysisGraph::ExportGraphToBitmap() {
  // The flag is false for pixel formats and true for the scalable one, both here and in
  // CopyChartToClipboard.
  ExportChartFile(*View, false,
                  {QStringLiteral("Export Analysis Graph to Windows Bitmap"),
                   QStringLiteral("BitMap (*.BMP *.bmp);;PNG (*.PNG *.png)"), QStringLiteral("BMP")},
                  Title(), ChooseSaveFile, S.Prompts);
}

void TForm_BaseOutputAnalysisGraph::ExportGraphToMetafile() {
  // The metafile command writes SVG, as its filter and suffix say.
  ExportChartFile(*View, true,
                  {QStringLiteral("Export Analysis Graph to Windows MetaFile"),
                   QStringLiteral("Scalable Vector Graphics (*.SVG *.svg)"), QStringLiteral("SVG")},
                  Title(), ChooseSaveFile, S.Prompts);
}

void TForm_BaseOutputAnalysisGraph::CopyGraphAsBitmap() { CopyChartToClipboard(*View, false, Title()); }
void TForm_BaseOutputAnalysisGraph::CopyGraphAsMetafile() { CopyChartToClipboard(*View, true, Title()); }

}  // namespace orvalis
