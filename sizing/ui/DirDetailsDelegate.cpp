/*
 * Overrides the highlight colours of a selected row after the base class has filled the option; a
 * row that is not selected keeps what the base class and the model gave it.
 */
#include "sizing/ui/DirDetailsDelegate.h"

#include "sizing/ui/DirDetailsModel.h"

namespace orvalis {

void TDirDetailsDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  if (!(option->state & QStyle::State_Selected)) return;
  const bool compressed = index.data(TDirDetailsModel::CompressedRole).toBool();
  option->palette.setColor(QPalette::Highlight, Qt::black);
  option->palette.setColor(QPalette::HighlightedText, compressed ? QColor(Qt::cyan) : QColor(Qt::white));
}

}  // namespace orvalis
