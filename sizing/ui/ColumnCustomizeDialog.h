// Which columns of a view are shown: one box per column, each tick applied at once; the window
// stays open until the user closes it.
#pragma once

#include <QDialog>
#include <QStringList>

class QHeaderView;
class QListWidget;

namespace orvalis {

class TColumnCustomizeDialog final : public QDialog {
  Q_OBJECT

 public:
  // captions[i] names section i; sections listed in fixed are always shown and not offered.
  TColumnCustomizeDialog(const QString& title, QHeaderView& header, const QStringList& captions,
                         const QList<int>& fixed, QWidget* parent = nullptr);

  QListWidget& Columns() const { return *List; }

 signals:
  void ColumnsChanged();

 private:
  QListWidget* List = nullptr;
};

}  // namespace orvalis
