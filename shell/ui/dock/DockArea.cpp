/*
 * Keeps the windows docked in one site in step with the site's dock list. A window enters through
 * DockForm, which makes room, watches it and lists it; from then on its own signals update the
 * list when it floats, comes back or closes. The event filter refuses to close the last listed
 * window unless the list itself asks for it.
 */
#include "shell/ui/dock/DockArea.h"

#include <QEvent>

namespace orvalis {

TDockArea::TDockArea(TDockKind kind, std::function<int()> limit, TUserPrompts& prompts, QWidget* parent)
    : QMainWindow(parent), AreaKind(kind), Limit(std::move(limit)), List(prompts) {
  // QMainWindow makes itself a top-level window; this flag lets it sit inside another widget.
  setWindowFlags(Qt::Widget);
  setObjectName(kind == TDockKind::Input ? QStringLiteral("RzPanel_InputDockSite")
                                         : QStringLiteral("RzPanel_OutputDockSite"));
  setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);
  // Docked windows share the whole site; no central widget takes space from them.
  setCentralWidget(nullptr);
}

void TDockArea::MakeRoomFor(const TForm_BaseDockingForm* form) {
  const int limit = Limit();
  // The limit is asked for anew at each docking. With a limit of 3 and three windows listed, a
  // fourth closes the oldest first, so three remain.
  if (limit > 0 && List.Count() >= limit && !List.Contains(form)) List.CloseOldest();
}

void TDockArea::Watch(TForm_BaseDockingForm* form) {
  if (form->property("orvalisWatched").toBool()) return;
  form->setProperty("orvalisWatched", true);
  form->installEventFilter(this);
  connect(form, &TForm_BaseDockingForm::Closed, this, [this](TForm_BaseDockingForm* closed) {
    if (!closed->ClosedByList) List.RemoveDocked(closed);
  });
  connect(form, &QDockWidget::topLevelChanged, this, [this, form](bool floating) {
    if (floating) {
      // A floating window leaves the list, so it does not count towards the limit.
      List.RemoveDocked(form);
    } else if (!List.Contains(form)) {
      // Dropped back onto this site: the same limit as a docking from the program.
      MakeRoomFor(form);
      List.AddDocked(form);
    }
  });
}

void TDockArea::DockForm(TForm_BaseDockingForm* form) {
  if (!form || form->Kind() != AreaKind) return;
  MakeRoomFor(form);
  Watch(form);
  if (form->parentWidget() != this || dockWidgetArea(form) == Qt::NoDockWidgetArea)
    addDockWidget(Qt::TopDockWidgetArea, form);
  form->setFloating(false);
  form->show();
  // For a window that was floating, setFloating has already listed it through topLevelChanged; a
  // second AddDocked would raise a message and list it twice.
  if (!List.Contains(form)) List.AddDocked(form);
}

void TDockArea::ToggleForm(TForm_BaseDockingForm* form) {
  if (!form) return;
  if (form->isHidden()) {
    DockForm(form);
  } else if (!List.IsOnlyDocked(form)) {
    form->close();
  }
}

bool TDockArea::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close) {
    auto* form = qobject_cast<TForm_BaseDockingForm*>(watched);
    if (form && !form->ClosedByList && List.IsOnlyDocked(form)) {
      event->ignore();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace orvalis
