#include "platform/OwnerLookup.h"

#include <grp.h>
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

// Name field of a user or group entry read with its reentrant getter; the id as text without one.
template <typename TEntry, typename TGetter>
std::string LookUpName(uint32_t id, TGetter getter, char* TEntry::*name) {
  std::vector<char> buffer(16384);
  TEntry entry{};
  TEntry* result = nullptr;
  if (getter(id, &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->*name) return result->*name;
  return std::to_string(id);
}

std::string LookUpUserName(uint32_t uid) { return LookUpName<passwd>(uid, getpwuid_r, &passwd::pw_name); }
std::string LookUpGroupName(uint32_t gid) { return LookUpName<group>(gid, getgrgid_r, &group::gr_name); }

// One lookup per id for the life of the process.
class TNameCache {
 public:
  explicit TNameCache(std::string (*lookUp)(uint32_t)) : LookUp(lookUp) {}
  const std::string& NameOf(uint32_t id) {
    std::lock_guard guard(Lock);
    auto it = Names.find(id);
    if (it == Names.end()) it = Names.emplace(id, LookUp(id)).first;
    return it->second;  // node-based map: the reference stays valid
  }

 private:
  std::string (*LookUp)(uint32_t);
  std::mutex Lock;
  std::unordered_map<uint32_t, std::string> Names;
};

}  // namespace

const std::string& OwnerNameOfUid(uint32_t uid) {
  static TNameCache users(LookUpUserName);
  return users.NameOf(uid);
}

const std::string& GroupNameOfGid(uint32_t gid) {
  static TNameCache groups(LookUpGroupName);
  return groups.NameOf(gid);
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
