// "Task is Running...": a small window with a title and details while a long database task
// runs; the other windows of its owner are disabled until it goes.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

namespace orvalis {

class TForm_SimpleActivity final : public QWidget {
  Q_OBJECT

 public:
  TForm_SimpleActivity(QWidget* owner, const QString& title, const QString& details);
  ~TForm_SimpleActivity() override;
  void SetTitle(const QString& title);

  QLabel* Label_Title = nullptr;
  QLabel* Label_Details = nullptr;

 private:
  QPointer<QWidget> Owner;
};

}  // namespace orvalis
