/*
 * Draws a tree cell in two stages: the base painter gets icon and selection colours from
 * initStyleOption and paints the cell, then paint adds the grid edges on top. Indexes must come
 * straight from TSizingTreeModel, because the node is read from their internal pointer; a proxy
 * model in between would break that cast.
 */
#include "sizing/ui/TreeCellDelegate.h"

#include <QPainter>
#include <QStyle>
#include <QTreeView>

#include "engine/InputObject.h"
#include "engine/SizingNode.h"
#include "sizing/ui/SizingTreeModel.h"
#include "sizing/ui/TreeCells.h"

namespace orvalis {

// The view becomes the parent and deletes the delegate with itself. Both icons are taken from its
// style once, here.
TTreeCellDelegate::TTreeCellDelegate(QTreeView& view, const TInputObject& input)
    : QStyledItemDelegate(&view),
      View(view),
      Input(input),
      ClosedFolder(view.style()->standardIcon(QStyle::SP_DirClosedIcon)),
      OpenFolder(view.style()->standardIcon(QStyle::SP_DirOpenIcon)) {}

void TTreeCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  if (!Input.TreeShowGrid) return;
  // A QTreeView has no grid of its own: each cell draws its right and bottom edge.
  painter->save();
  painter->setPen(option.palette.color(QPalette::Mid));
  const QRect& r = option.rect;
  painter->drawLine(r.topRight(), r.bottomRight());
  painter->drawLine(r.bottomLeft(), r.bottomRight());
  painter->restore();
}

void TTreeCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const auto* node = static_cast<const TSizingNode*>(index.internalPointer());
  if (!node) return;
  if (index.column() == 0) {
    option->icon = View.isExpanded(index) ? OpenFolder : ClosedFolder;
    option->features |= QStyleOptionViewItem::HasDecoration;
  }
  if (option->state & QStyle::State_Selected) {
    // Selected text is drawn with the palette's highlight colours, not the model's foreground
    // role, so the row's font colour has to be set again here.
    option->palette.setColor(QPalette::Highlight, Qt::black);
    option->palette.setColor(QPalette::HighlightedText, SelectedCellForeground(node->Data(), Input));
  }
}

}  // namespace orvalis
