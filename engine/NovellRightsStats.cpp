#include "engine/NovellRightsStats.h"

#include "engine/CodeSection.h"
#include "engine/HandledException.h"
#include "platform/NetWareClient.h"

namespace orvalis {

void TNovellRightsStats::Gather(std::string_view path) {
  EnterCodeSection("Netware Rights - UpdateStats - FilePath: " + std::string(path));
  try {
    std::vector<std::string> lines = NetWareClient().TrusteeRights(path);
    Lines.Clear();
    if (!lines.empty()) Lines.Grow() = std::move(lines);
  } catch (...) {  // rights are an extra: a failing client never stops the Sizing
    NoteHandledException("Gathering NetWare rights");
    Lines.Clear();
  }
}

}  // namespace orvalis
