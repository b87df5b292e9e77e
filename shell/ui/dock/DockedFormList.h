// The windows docked in one area, oldest first. Entries are keyed by the window's class name;
// the list does not own the windows (the main window does).
#pragma once

#include <QPointer>
#include <vector>

#include "shell/ui/dock/BaseDockingForm.h"

namespace orvalis {

class TUserPrompts;

class TKzDockedFormList {
 public:
  explicit TKzDockedFormList(TUserPrompts& prompts) : Prompts(prompts) {}

  // Appends; a window already listed is reported and appended again.
  void AddDocked(TForm_BaseDockingForm* form);
  void RemoveDocked(const TForm_BaseDockingForm* form);
  // Closes the oldest window on behalf of the list and drops its entry.
  void CloseOldest();
  void CloseAll();
  // True when the list holds exactly one entry and it is form.
  bool IsOnlyDocked(const TForm_BaseDockingForm* form) const;

  bool Contains(const TForm_BaseDockingForm* form) const;
  int Count() const { return static_cast<int>(Entries.size()); }
  TForm_BaseDockingForm* At(int i) const { return Entries[static_cast<size_t>(i)].Form; }
  QString ClassNameAt(int i) const { return Entries[static_cast<size_t>(i)].ClassName; }

 private:
  struct TKzDockedFormObject {
    QString ClassName;
    QPointer<TForm_BaseDockingForm> Form;  // a temporary view may already be gone
  };
  void CloseEntry(size_t i);

  TUserPrompts& Prompts;
  std::vector<TKzDockedFormObject> Entries;
};

}  // namespace orvalis
