#include "engine/stats/FileTypeStats.h"

#include "engine/CodeSection.h"
#include "engine/FileTypeNames.h"

namespace orvalis {

void TFileTypeStats::UpdateStats(const TKzSearchRec& rec) {
  EnterCodeSection("FileTypeStats - UpdateStats");
  // The description depends on the name only, so the directory is not joined in.
  const std::string& description = FileTypeName(rec.Name);
  if (SlotsLayout != Layout()) {
    SlotByDescription.clear();
    SlotsLayout = Layout();
  }
  const auto [known, added] = SlotByDescription.try_emplace(&description, 0);
  if (added) known->second = SlotOf(description);
  CountFileAt(known->second, static_cast<double>(rec.Size));
}

}  // namespace orvalis
