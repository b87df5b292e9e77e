// One dock site of the main window (input or output). Windows of the area's kind dock here,
// float from here and come back here; the area keeps its dock list and its limit.
#pragma once

#include <QMainWindow>
#include <functional>

#include "shell/ui/dock/BaseDockingForm.h"
#include "shell/ui/dock/DockedFormList.h"

namespace orvalis {

class TDockArea final : public QMainWindow {
  Q_OBJECT

 public:
  // limit: how many windows may be docked at once; 0 or less means any number.
  TDockArea(TDockKind kind, std::function<int()> limit, TUserPrompts& prompts, QWidget* parent = nullptr);

  // Docks and shows the window, closing the oldest docked one first when the area is full.
  void DockForm(TForm_BaseDockingForm* form);
  // A navigator click: shows a hidden window, closes a shown one unless it is the area's last.
  void ToggleForm(TForm_BaseDockingForm* form);

  TKzDockedFormList& DockList() { return List; }
  TDockKind Kind() const { return AreaKind; }

 protected:
  // The last window docked in the area keeps it: its own close button cannot close it either.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MakeRoomFor(const TForm_BaseDockingForm* form);
  void Watch(TForm_BaseDockingForm* form);

  TDockKind AreaKind;
  std::function<int()> Limit;
  TKzDockedFormList List;
};

}  // namespace orvalis
