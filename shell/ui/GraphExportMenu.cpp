/*
 * Builds the Export Graphs submenu: the directory graph's own actions, two for the treemap, and a
 * bitmap and metafile pair for each analysis member that is not a list, grouped in submenus.
 * Triggering an entry looks up the view at that moment and lets it export itself. The lambdas keep
 * a reference to the views, which must outlive the menu.
 */
#include "shell/ui/GraphExportMenu.h"

#include <QAction>
#include <QMap>
#include <QMenu>

#include "analysis/AnalysisMembers.h"
#include "analysis/ui/AnalysisGraphForm.h"
#include "analysis/ui/AnalysisViews.h"
#include "analysis/ui/GraphView.h"
#include "analysis/ui/TreemapView.h"

namespace orvalis {
namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

QMenu* CreateGraphExportMenu(TAnalysisViews& views, std::function<bool()> sizingInProgress, QWidget* parent) {
  auto* menu = new QMenu(QStringLiteral("Export &Graphs"), parent);
  menu->setObjectName(QStringLiteral("MenuItem_ExportGraphs"));
  menu->addAction(views.GraphView().Action_ExportToBitmap);
  menu->addAction(views.GraphView().Action_ExportToMetaFile);
  QList<QAction*> analysisActions;
  // The treemap view is made on first use: these reach it whether it was ever shown or not.
  for (const bool bitmap : {true, false}) {
    QAction* action =
        menu->addAction(bitmap ? QStringLiteral("&Treemap as BitMap") : QStringLiteral("T&reemap as MetaFile"));
    action->setObjectName(bitmap ? QStringLiteral("Action_ExportTreemap_Bitmap")
                                 : QStringLiteral("Action_ExportTreemap_Metafile"));
    action->setStatusTip(bitmap ? QStringLiteral("Export the Treemap to a Bitmap or PNG file")
                                : QStringLiteral("Export the Treemap to an SVG file"));
    // Export takes the opposite flag: false for the bitmap entry, true for the other.
    QObject::connect(action, &QAction::triggered, menu, [&views, bitmap] { views.TreemapView().Export(!bitmap); });
    analysisActions << action;
  }
  menu->addSeparator();
  QMap<QString, QMenu*> groups;
  for (const TAnalysisMember& member : AnalysisMembers()) {
    if (member.Kind == TAnalysisKind::List) continue;
    const QString group = Q(member.Group);
    // A group's submenu is made at its first member, so the submenus follow the order of the
    // member table, not the sorted order of the map.
    if (!groups.contains(group)) groups[group] = menu->addMenu(QStringLiteral("Analysis Graph: ") + group);
    for (const bool bitmap : {true, false}) {
      QAction* action = groups[group]->addAction(
          Q(member.Entry) + (bitmap ? QStringLiteral(" as Bitmap") : QStringLiteral(" as Metafile")));
      action->setObjectName(QStringLiteral("Action_ExportAnalysisGraph_") + Q(member.ClassName) +
                            (bitmap ? QStringLiteral("_Bitmap") : QStringLiteral("_Metafile")));
      // The lambda keeps the member's address, so the table behind AnalysisMembers must last as
      // long as the menu.
      QObject::connect(action, &QAction::triggered, menu, [&views, &member, bitmap] {
        auto* chart = dynamic_cast<TForm_BaseOutputAnalysisGraph*>(&views.AnalysisView(member));
        if (!chart) return;
        if (bitmap)
          chart->ExportGraphToBitmap();
        else
          chart->ExportGraphToMetafile();
      });
      analysisActions << action;
    }
  }
  // Asked anew each time the menu opens. The directory graph's two actions are not in the list, so
  // their state is left to their view.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [analysisActions, sizingInProgress] {
    for (QAction* action : analysisActions) action->setEnabled(!sizingInProgress());
  });
  return menu;
}

}  // namespace orvalis
