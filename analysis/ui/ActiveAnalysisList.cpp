/*
 * Keeps the list of open analysis views. Entries hold guarded pointers, so a destroyed view reads
 * as null while its entry remains until removed.
 */
#include "analysis/ui/ActiveAnalysisList.h"

#include <algorithm>

#include "analysis/ui/AnalysisForm.h"
#include "engine/UserPrompts.h"

namespace orvalis {

void TKzActiveAnalysisFormList::AddAnalysis(TForm_BaseOutputAnalysis* form) {
  if (Contains(form)) Prompts.ShowMessage(TMessageKind::Information, "Form already in the list");
  // The class name is copied now, so ClassNameAt still works once the view is gone.
  Entries.push_back({form->AnalysisClassName(), form});
}

void TKzActiveAnalysisFormList::RemoveAnalysis(const TForm_BaseOutputAnalysis* form) {
  const auto it = std::find_if(Entries.begin(), Entries.end(), [&](const TEntry& e) { return e.Form == form; });
  if (it != Entries.end()) Entries.erase(it);
}

bool TKzActiveAnalysisFormList::Contains(const TForm_BaseOutputAnalysis* form) const {
  return std::any_of(Entries.begin(), Entries.end(), [&](const TEntry& e) { return e.Form == form; });
}

void TKzActiveAnalysisFormList::CloseAllAnalyses() {
  // Closing frees a view and may call back into the list; work on a copy.
  const std::vector<TEntry> entries = std::move(Entries);
  Entries.clear();
  for (const TEntry& entry : entries) {
    // Closing an earlier view may have destroyed this one.
    if (!entry.Form) continue;
    // Set before close() so that the view's close handling can already see it.
    entry.Form->ClosedByList = true;
    entry.Form->close();
  }
}

}  // namespace orvalis
