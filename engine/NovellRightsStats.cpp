#include "engine/NovellRightsStats.h"

#include "engine/CodeSection.h"
#include "engine/HandledException.h"
#include "platform/NetWareClient.h"

namespace orvalis {

void TNovellRightsStats::Gather(std::string_view path) {
  EnterCodeSection("Netware Rights - UpdateStats - FilePath: " + std::string(path));
  try {
    Lines = NetWareClient().TrusteeRights(path);
  } catch (...) {  // rights are an extra: a failing client never stops the Sizing
    NoteHandledException("Gathering NetWare rights");
    Lines.clear();
  }
}

}  // namespace orvalis
