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

constexpr const char* kUnknownOwner = "Unknown Owner";

// Name field of a user or group entry read with its reentrant getter; empty without one.
template <typename TEntry, typename TGetter>
std::string LookUpName(uint32_t id, TGetter getter, char* TEntry::*name) {
  std::vector<char> buffer(16384);
  TEntry entry{};
  TEntry* result = nullptr;
  if (getter(id, &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->*name) return result->*name;
  return {};
}

struct TIdNames {
  std::string Name;        // empty when the id has no entry
  std::string NameOrId;    // the name, or the id as text
  std::string NameOrText;  // the name, or the fall-back text of the kind of id
};

TIdNames UserNames(uint32_t uid) {
  std::string name = LookUpName<passwd>(uid, getpwuid_r, &passwd::pw_name);
  if (name.empty()) return {{}, std::to_string(uid), kUnknownOwner};
  return {name, name, name};
}

TIdNames GroupNames(uint32_t gid) {
  std::string name = LookUpName<group>(gid, getgrgid_r, &group::gr_name);
  if (name.empty()) return {{}, std::to_string(gid), std::to_string(gid)};
  return {name, name, name};
}

// One lookup per id for the life of the process.
class TNameCache {
 public:
  explicit TNameCache(TIdNames (*lookUp)(uint32_t)) : LookUp(lookUp) {}
  const TIdNames& NamesOf(uint32_t id) {
    std::lock_guard guard(Lock);
    auto it = Names.find(id);
    if (it == Names.end()) it = Names.emplace(id, LookUp(id)).first;
    return it->second;  // node-based map: the reference stays valid
  }

 private:
  TIdNames (*LookUp)(uint32_t);
  std::mutex Lock;
  std::unordered_map<uint32_t, TIdNames> Names;
};

const TIdNames& CachedUserNames(uint32_t uid) {
  static TNameCache users(UserNames);
  return users.NamesOf(uid);
}

}  // namespace

const std::string& OwnerNameOfUid(uint32_t uid) { return CachedUserNames(uid).NameOrText; }

const std::string& TrusteeNameOfUid(uint32_t uid) { return CachedUserNames(uid).NameOrId; }

const std::string& GroupNameOfGid(uint32_t gid) {
  static TNameCache groups(GroupNames);
  return groups.NamesOf(gid).NameOrId;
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
    // A file whose owner id has no user entry is reported like one whose owner cannot be read.
    if (::lstat(std::string(path).c_str(), &info) == 0 && !CachedUserNames(info.st_uid).Name.empty()) {
      result = {true, OwnerNameOfUid(info.st_uid), HostName()};
    } else {
      result = {false, kUnknownOwner, "Unknown Domain"};
    }
    return result;
  }
  std::string trimmed(path);
  if (!trimmed.empty() && trimmed.back() == '\\') trimmed.pop_back();
  if (auto owner = NetWareClient().OwnerOf(trimmed)) return {true, *owner, {}};
  return {false, "Unknown Netware Owner", {}};
}

}  // namespace orvalis
