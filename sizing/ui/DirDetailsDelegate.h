// Draws the selected row of the directory details as the tree draws its own: black, with white
// text, or aqua for a compressed file.
#pragma once

#include <QStyledItemDelegate>

namespace orvalis {

class TDirDetailsDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace orvalis
