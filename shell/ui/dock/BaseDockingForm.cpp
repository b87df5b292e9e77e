/*
 * Shared behaviour of the dockable windows: each remembers where it last began to float and emits
 * Closed once a close has gone through, which the dock area uses to update its list.
 */
#include "shell/ui/dock/BaseDockingForm.h"

#include <QCloseEvent>

namespace orvalis {

TForm_BaseDockingForm::TForm_BaseDockingForm(const QString& title, TDockKind kind, QWidget* parent)
    : QDockWidget(title, parent), DockKind(kind) {
  setObjectName(title);
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) {
    if (floating) FloatBounds = geometry();
  });
}

void TForm_BaseDockingForm::closeEvent(QCloseEvent* event) {
  QDockWidget::closeEvent(event);
  // A close that was refused leaves the window open, so it must not be reported.
  if (event->isAccepted()) emit Closed(this);
}

TForm_BaseOutputTempDock::TForm_BaseOutputTempDock(const QString& title, QWidget* parent)
    : TForm_BaseOutputDock(title, parent) {
  setAttribute(Qt::WA_DeleteOnClose);
}

}  // namespace orvalis
