/*
 * Fills a list with one tick box per section that is not fixed and passes each tick straight on to
 * the header, then announces it through ColumnsChanged. The header must outlive the dialog, which
 * keeps a plain pointer to it.
 */
#include "sizing/ui/ColumnCustomizeDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QListWidget>
#include <QVBoxLayout>

namespace orvalis {

TColumnCustomizeDialog::TColumnCustomizeDialog(const QString& title, QHeaderView& header, const QStringList& captions,
                                               const QList<int>& fixed, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(title);
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  List = new QListWidget(this);
  List->setObjectName(QStringLiteral("ColumnList"));
  for (int section = 0; section < captions.size(); ++section) {
    if (fixed.contains(section)) continue;
    auto* item = new QListWidgetItem(captions[section], List);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(header.isSectionHidden(section) ? Qt::Unchecked : Qt::Checked);
    // Fixed sections are skipped, so a list row is not a section number; the item carries its
    // section itself.
    item->setData(Qt::UserRole, section);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  layout->addWidget(List);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  QHeaderView* target = &header;
  // Connected only after the list is filled, so that setting the first check states hides nothing
  // and emits nothing.
  connect(List, &QListWidget::itemChanged, this, [this, target](QListWidgetItem* item) {
    target->setSectionHidden(item->data(Qt::UserRole).toInt(), item->checkState() != Qt::Checked);
    emit ColumnsChanged();
  });
  resize(280, 420);
}

}  // namespace orvalis
