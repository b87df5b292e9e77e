/*
 * Holds the client in use as a plain process-wide pointer: it is not owned, so a client set here
 * must live until another replaces it.
 */
#include "platform/NetWareClient.h"

#include <stdexcept>

namespace orvalis {
namespace {
const TNetWareNotPresent absentClient;
const TNetWareClient* currentClient = &absentClient;
}  // namespace

std::vector<std::string> TNetWareNotPresent::TrusteeRights(std::string_view) const {
  throw std::runtime_error("NetWare client not present");
}

const TNetWareClient& NetWareClient() { return *currentClient; }

void SetNetWareClient(const TNetWareClient* client) { currentClient = client ? client : &absentClient; }

}  // namespace orvalis
