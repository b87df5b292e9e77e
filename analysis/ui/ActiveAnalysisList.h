// The analysis views that exist, in registration order, keyed by their class name. The main
// window refreshes every listed view after a Sizing.
#pragma once

#include <QPointer>
#include <QString>
#include <vector>

namespace orvalis {

class TForm_BaseOutputAnalysis;
class TUserPrompts;

class TKzActiveAnalysisFormList {
 public:
  explicit TKzActiveAnalysisFormList(TUserPrompts& prompts) : Prompts(prompts) {}

  // A view registers once, when it is created; a second registration is reported and kept.
  void AddAnalysis(TForm_BaseOutputAnalysis* form);
  // Drops the first entry of the view; nothing when it is not listed.
  void RemoveAnalysis(const TForm_BaseOutputAnalysis* form);
  // Closes every view on behalf of the list, then empties it.
  void CloseAllAnalyses();

  int Count() const { return static_cast<int>(Entries.size()); }
  TForm_BaseOutputAnalysis* At(int i) const { return Entries[static_cast<size_t>(i)].Form; }
  QString ClassNameAt(int i) const { return Entries[static_cast<size_t>(i)].ClassName; }
  bool Contains(const TForm_BaseOutputAnalysis* form) const;

 private:
  struct TEntry {
    QString ClassName;
    QPointer<TForm_BaseOutputAnalysis> Form;
  };
  TUserPrompts& Prompts;
  std::vector<TEntry> Entries;
};

}  // namespace orvalis
