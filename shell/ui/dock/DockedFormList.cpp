/*
 * Tracks which windows are docked, oldest at the front, and closes them on the area's behalf. Both
 * closing methods go through CloseEntry, which removes the entry before it closes the window, so
 * CloseAll comes to an end even if a window refuses to close.
 */
#include "shell/ui/dock/DockedFormList.h"

#include <algorithm>

#include "engine/UserPrompts.h"

namespace orvalis {

void TKzDockedFormList::AddDocked(TForm_BaseDockingForm* form) {
  if (Contains(form)) Prompts.ShowMessage(TMessageKind::Information, "Form already in the list");
  Entries.push_back({form->ClassName(), form});
}

void TKzDockedFormList::RemoveDocked(const TForm_BaseDockingForm* form) {
  const auto it = std::find_if(Entries.begin(), Entries.end(), [&](const auto& e) { return e.Form == form; });
  if (it != Entries.end()) Entries.erase(it);
}

void TKzDockedFormList::CloseEntry(size_t i) {
  // Drop the entry first: closing a temporary view frees it.
  QPointer<TForm_BaseDockingForm> form = Entries[i].Form;
  Entries.erase(Entries.begin() + static_cast<std::ptrdiff_t>(i));
  if (!form) return;
  // The flag gets the close past the area's guard of its last window and keeps the area's Closed
  // handler from touching the list.
  form->ClosedByList = true;
  form->close();
  // The pointer reads null if the close has already destroyed the window.
  if (form) form->ClosedByList = false;
}

void TKzDockedFormList::CloseOldest() {
  if (!Entries.empty()) CloseEntry(0);
}

void TKzDockedFormList::CloseAll() {
  while (!Entries.empty()) CloseEntry(0);
}

bool TKzDockedFormList::IsOnlyDocked(const TForm_BaseDockingForm* form) const {
  return Entries.size() == 1 && Entries.front().Form == form;
}

bool TKzDockedFormList::Contains(const TForm_BaseDockingForm* form) const {
  return std::any_of(Entries.begin(), Entries.end(), [&](const auto& e) { return e.Form == form; });
}

}  // namespace orvalis
