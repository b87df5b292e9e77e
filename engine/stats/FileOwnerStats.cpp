/*
 * Finds an owner name for each file, trying the cheapest source first: the record's own text, then
 * its numeric id, then a query by full path. Whatever remains unnamed shares one entry.
 */
#include "engine/stats/FileOwnerStats.h"

#include "engine/CodeSection.h"
#include "engine/PathRoutines.h"
#include "platform/OwnerLookup.h"

namespace orvalis {

const std::string& TFileOwnerStats::UnknownOwnerKey() {
  static const std::string key = "Unknown Owner";
  return key;
}

void TFileOwnerStats::UpdateStats(const TKzSearchRec& rec, std::string_view dirPath, bool isNovellShare) {
  const auto size = static_cast<double>(rec.Size);
  if (!rec.Owner.empty()) {
    CountFile(rec.Owner, size);
    return;
  }
  if (isNovellShare) {
    EnterCodeSection("FileOwnerStats - UpdateStats - DriveType: NOVELL");
  } else {
    EnterCodeSection("FileOwnerStats - UpdateStats - DriveType: WINDOWS");
    // A local listing already carries the owner id: no second look at the file.
    if (rec.Platform.HasStat) {
      // Slots move when the list is cleared or sorted, so the same id is trusted only under the
      // same layout. The initial layout value forces a lookup for the first file.
      if (LastUidLayout != Layout() || LastUid != rec.Platform.Uid) {
        LastUidSlot = SlotOf(OwnerNameOfUid(rec.Platform.Uid));
        LastUid = rec.Platform.Uid;
        LastUidLayout = Layout();
      }
      CountFileAt(LastUidSlot, size);
      return;
    }
  }
  // Reached for NetWare shares and for records without an id.
  const TOwnerResult owner = OwnerOf(JoinPath(dirPath, rec.Name), isNovellShare ? "NOVELL" : "WINDOWS");
  CountFile(owner.Found ? owner.Owner : UnknownOwnerKey(), size);
}

}  // namespace orvalis
