/*
 * Filters the whole application's events for as long as the object lives, so it is created just
 * before a wait and destroyed right after it. Returning true drops an event; painting, timers and
 * the like pass through.
 */
#include "sizing/ui/EscapeWhileWaiting.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <utility>

namespace orvalis {

TEscapeWhileWaiting::TEscapeWhileWaiting(std::function<void()> onEscape)
    : OnEscape(std::move(onEscape)), ModalAtStart(QApplication::activeModalWidget()) {
  QCoreApplication::instance()->installEventFilter(this);
}

TEscapeWhileWaiting::~TEscapeWhileWaiting() { QCoreApplication::instance()->removeEventFilter(this); }

bool TEscapeWhileWaiting::eventFilter(QObject*, QEvent* event) {
  // Compared on each event, so input flows again while another modal window is on top and is held
  // back once that closes.
  if (QApplication::activeModalWidget() != ModalAtStart) return false;
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Taken as a key, so that no command with Esc as its short-cut gets it first.
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) event->accept();
      return true;
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && OnEscape) OnEscape();
      return true;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Shortcut: return true;
    default: return false;
  }
}

}  // namespace orvalis
