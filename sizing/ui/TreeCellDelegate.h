// Paints the tree's cells: black selection with a white (aqua when compressed) or highlight
// font, the open or closed folder image of each directory, and the grid lines when the input
// specs ask for them (TreeShowGrid).
#pragma once

#include <QStyledItemDelegate>

class QTreeView;

namespace orvalis {

class TInputObject;

class TTreeCellDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  TTreeCellDelegate(QTreeView& view, const TInputObject& input);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  QTreeView& View;
  const TInputObject& Input;
  QIcon ClosedFolder;
  QIcon OpenFolder;
};

}  // namespace orvalis
