#include "engine/stats/FileTypeStats.h"

#include "engine/CodeSection.h"
#include "engine/FileTypeNames.h"

namespace orvalis {

void TFileTypeStats::UpdateStats(const TKzSearchRec& rec) {
  EnterCodeSection("FileTypeStats - UpdateStats");
  // The description depends on the name only, so the directory is not joined in.
  CountFile(FileTypeName(rec.Name), static_cast<double>(rec.Size));
}

}  // namespace orvalis
