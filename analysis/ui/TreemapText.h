// The words of the treemap: tile names for labels, the text of a tile under the mouse (status
// bar and tooltip), the header line, and the kinds of files the tiles are coloured by.
#pragma once

#include <QString>

#include "analysis/treemap/TreemapPicture.h"

namespace orvalis {

class TOutputObject;

// The directory's path as the tree names it (a root node by its title).
QString TreemapNodePath(const TSizingNode& node);
QString TreemapTileName(const TTreemapRect& tile);
// Bytes in the largest unit that keeps a whole number in front, or a count of files.
QString TreemapValueText(double value, TTreemapValue kind);
// Lines: what the tile is, its value and share of the directory drawn, its files.
QString TreemapTileDescription(const TTreemapRect& tile, const TTreemapLayout& layout);
QString TreemapHeader(const TTreemapLayout& layout);

// The largest kind of each directory's files when the Sizing gathered it; else none (the
// tiles go by depth).
TTreemapKinds TreemapKinds(const TOutputObject& output);

}  // namespace orvalis
