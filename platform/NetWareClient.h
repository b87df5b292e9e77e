// The NetWare client. Linux has none, so the program runs with TNetWareNotPresent; tests put a
// fake in its place to exercise the NetWare branches.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvalis {

class TNetWareClient {
 public:
  virtual ~TNetWareClient() = default;
  virtual bool IsPresent() const = 0;
  virtual bool IsNetWareVolume(char driveLetter) const = 0;
  // nullopt when the client cannot answer for the path.
  virtual std::optional<std::string> OwnerOf(std::string_view path) const = 0;
  // Trustee lines of the path; throws on failure.
  virtual std::vector<std::string> TrusteeRights(std::string_view path) const = 0;
};

class TNetWareNotPresent final : public TNetWareClient {
 public:
  bool IsPresent() const override { return false; }
  bool IsNetWareVolume(char) const override { return false; }
  std::optional<std::string> OwnerOf(std::string_view) const override { return std::nullopt; }
  std::vector<std::string> TrusteeRights(std::string_view) const override;
};

// The client the program uses; never null. Set by tests to a fake and restored afterwards.
const TNetWareClient& NetWareClient();
void SetNetWareClient(const TNetWareClient* client);  // nullptr restores the absent client

}  // namespace orvalis
