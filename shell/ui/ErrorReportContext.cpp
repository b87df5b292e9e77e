/*
 * Feeds the exception handler the primary screen's size and the visible window titles, once at
 * construction and again after a top-level window shows, hides or is renamed. An application-wide
 * event filter notices the change and Update passes on the new state. The handler is held by
 * reference and must outlive this object.
 */
#include "shell/ui/ErrorReportContext.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "shell/support/KzExceptionHanlder.h"

namespace orvalis {

TErrorReportContext::TErrorReportContext(TKzExceptionHanlder& handler, QObject* parent)
    : QObject(parent), Handler(handler) {
  qApp->installEventFilter(this);
  Update();
}

std::vector<std::string> TErrorReportContext::VisibleWindowTitles() {
  std::vector<std::string> titles;
  for (const QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && !widget->windowTitle().isEmpty()) titles.push_back(widget->windowTitle().toStdString());
  return titles;
}

bool TErrorReportContext::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::Show || type == QEvent::Hide || type == QEvent::WindowTitleChange) && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->isWindow() && !Pending) {
    Pending = true;
    // Pending folds a burst of events into one update, which runs from the event loop once the
    // windows have handled them.
    QTimer::singleShot(0, this, [this] { Update(); });
  }
  return QObject::eventFilter(watched, event);
}

void TErrorReportContext::Update() {
  Pending = false;
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    Handler.SetScreen({screen->size().width(), screen->size().height()});
  Handler.SetWindowTitles(VisibleWindowTitles());
}

}  // namespace orvalis
