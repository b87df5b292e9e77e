#include "platform/OwnerLookup.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/NetWareClient.h"

namespace orvalis {
namespace {

bool IsLocalPlatform(std::string_view name) {
  if (name.size() != 7) return false;
  static constexpr std::string_view kWindows = "WINDOWS";
  for (size_t i = 0; i < name.size(); ++i)
    if ((name[i] & ~0x20) != kWindows[i]) return false;
  return true;
}

std::string LookUpUserName(uint32_t uid) {
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* result = nullptr;
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_name)
    return result->pw_name;
  return std::to_string(uid);
}

}  // namespace

const std::string& OwnerNameOfUid(uint32_t uid) {
  static std::mutex lock;
  static std::unordered_map<uint32_t, std::string> names;
  std::lock_guard guard(lock);
  auto it = names.find(uid);
  if (it == names.end()) it = names.emplace(uid, LookUpUserName(uid)).first;
  return it->second;  // node-based map: the reference stays valid
}

const std::string& HostName() {
  static const std::string name = [] {
    char buffer[256] = {};
    return gethostname(buffer, sizeof buffer - 1) == 0 ? std::string(buffer) : std::string();
  }();
  return name;
}

TOwnerResult OwnerOf(std::string_view path, std::string_view platformName) {
  TOwnerResult result;
  if (IsLocalPlatform(platformName)) {
    struct stat info {};
    if (::lstat(std::string(path).c_str(), &info) == 0) {
      result = {true, OwnerNameOfUid(info.st_uid), HostName()};
    } else {
      result = {false, "Unknown Owner", "Unknown Domain"};
    }
    return result;
  }
  std::string trimmed(path);
  if (!trimmed.empty() && trimmed.back() == '\\') trimmed.pop_back();
  if (auto owner = NetWareClient().OwnerOf(trimmed)) return {true, *owner, {}};
  return {false, "Unknown Netware Owner", {}};
}

}  // namespace orvalis
