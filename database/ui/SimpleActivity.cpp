/*
 * Shows a busy window and keeps its owner disabled for as long as the object lives, so it is made
 * just before a long task and destroyed right after it.
 */
#include "database/ui/SimpleActivity.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace orvalis {

TForm_SimpleActivity::TForm_SimpleActivity(QWidget* owner, const QString& title, const QString& details)
    : QWidget(owner, Qt::Dialog), Owner(owner) {
  setWindowTitle(QStringLiteral("Task is Running..."));
  auto* layout = new QVBoxLayout(this);
  Label_Title = new QLabel(title, this);
  QFont bold = Label_Title->font();
  bold.setBold(true);
  Label_Title->setFont(bold);
  Label_Details = new QLabel(details, this);
  auto* running = new QProgressBar(this);
  running->setRange(0, 0);
  layout->addWidget(Label_Title);
  layout->addWidget(Label_Details);
  layout->addWidget(running);
  if (Owner) Owner->setEnabled(false);
  // Disabling the owner reaches this child window too, so it is enabled again afterwards.
  setEnabled(true);
  show();
  // The task that follows holds up the event loop; the window gets painted here.
  QApplication::processEvents();
}

TForm_SimpleActivity::~TForm_SimpleActivity() {
  if (Owner) Owner->setEnabled(true);
}

void TForm_SimpleActivity::SetTitle(const QString& title) {
  Label_Title->setText(title);
  QApplication::processEvents();
}

}  // namespace orvalis
