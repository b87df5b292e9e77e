// The Reports menu's graph exports: the directory graph, the treemap, and every analysis chart by
// size and by files, as a bitmap or a metafile (SVG). Each view exports itself; this only
// reaches it.
#pragma once

#include <functional>

class QMenu;
class QWidget;

namespace orvalis {

class TAnalysisViews;

// sizingInProgress: while it is true the commands are unavailable.
QMenu* CreateGraphExportMenu(TAnalysisViews& views, std::function<bool()> sizingInProgress, QWidget* parent);

}  // namespace orvalis
