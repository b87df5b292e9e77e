/*
 * Decodes access masks, flag bytes and trustee lines into column values, compares two access
 * lists, and reads the lists of a directory's files. The rights test and the type text both pass
 * the mask through MapGenericRights first, so an entry written with generic rights answers like
 * one written with the file rights they grant. The bit and letter tables are indexed by enum
 * value, so a change to an enum's order must be made in its table too.
 */
#include "sizing/PermissionRows.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/ListRoutines.h"
#include "engine/PathRoutines.h"

namespace orvalis {
namespace {

constexpr uint32_t kGenericAll = 0x10000000;
// The file rights each generic right grants.
constexpr uint32_t kFileGenericRead = 0x120089;
constexpr uint32_t kFileGenericWrite = 0x120116;
constexpr uint32_t kFileGenericExecute = 0x1200A0;

constexpr uint32_t kExecuteMask = 0x1000A0;  // execute, read attributes and synchronize together

// The mask bit of each rights column, in TNtfsRight order; execute and full control need all
// of theirs.
constexpr std::array<uint32_t, kNtfsRightCount> kRightBits{
    0x80, 0x8, 0x1, 0x100, 0x10, 0x2, kExecuteMask, 0x4, 0x10000, 0x40, kFullControlMask, 0x80000, 0x20000, 0x40000};

constexpr std::array<uint8_t, kAceFlagColumnCount> kFlagBits{kAceContainerInherit, kAceObjectInherit, kAceInheritOnly,
                                                             kAceNoPropagate, kAceInherited};

// Every bit is needed: the read rights 0x120089 share 0x100080 with the execute mask 0x1000A0, so
// testing for any common bit would check Execute for a mere reader.
bool HoldsAll(uint32_t mask, uint32_t bits) { return (mask & bits) == bits; }

}  // namespace

uint32_t MapGenericRights(uint32_t mask) {
  uint32_t mapped = mask & ~(kGenericRead | kGenericWrite | kGenericExecute | kGenericAll);
  if (mask & kGenericRead) mapped |= kFileGenericRead;
  if (mask & kGenericWrite) mapped |= kFileGenericWrite;
  if (mask & kGenericExecute) mapped |= kFileGenericExecute;
  if (mask & kGenericAll) mapped |= kFullControlMask;
  return mapped;
}

bool HasNtfsRight(uint32_t mask, TNtfsRight right) {
  const uint32_t rights = MapGenericRights(mask);
  const bool full = HoldsAll(rights, kFullControlMask);
  if (right == TNtfsRight::FullControl) return full;
  return !full && HoldsAll(rights, kRightBits[static_cast<size_t>(right)]);
}

bool HasAceFlag(uint8_t flags, TAceFlagColumn column) { return (flags & kFlagBits[static_cast<size_t>(column)]) != 0; }

std::string_view AceTypeText(const TFileAccessInfo& info) {
  if (info.ACEType != 0) return "Denied";
  return MapGenericRights(info.AccessMask) == 0 ? "No rights" : "Allowed";
}

TNovellRightsLine ParseNovellRightsLine(std::string_view line) {
  TNovellRightsLine parsed;
  const size_t open = line.find('[');
  // Without a bracket, open is npos and substr takes the whole line as trustee; all rights stay
  // false.
  parsed.Trustee = Trim(line.substr(0, open));
  if (open == std::string_view::npos) return parsed;
  const size_t close = line.find(']', open + 1);
  // When the closing bracket is missing, the rest of the line counts as letters.
  const std::string_view letters =
      line.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
  // Position does not matter, case does: "[ RW  F ]" sets Read, Write and FileScan, "[rw]"
  // nothing.
  for (size_t i = 0; i < kNovellRightLetters.size(); ++i)
    parsed.Rights[i] = letters.find(kNovellRightLetters[i]) != std::string_view::npos;
  return parsed;
}

bool SamePermissions(const TFileAccessStats& a, const TFileAccessStats& b) {
  if (a.Count() == 0 || a.Count() != b.Count()) return false;
  using TKey = std::tuple<std::string_view, uint32_t, uint8_t, uint8_t>;
  // Sorting removes the order but keeps repeats: A, A, B differs from A, B, B though both count
  // three. The keys view the trustee text without copying it.
  const auto sortedKeys = [](const TFileAccessStats& list) {
    std::vector<TKey> keys;
    keys.reserve(list.Count());
    for (const auto& [trustee, info] : list.Items())
      keys.emplace_back(trustee, info.AccessMask, info.ACEFlag, info.ACEType);
    std::sort(keys.begin(), keys.end());
    return keys;
  };
  return sortedKeys(a) == sortedKeys(b);
}

std::optional<std::vector<TFilePermissions>> ListFilePermissions(
    const std::string& directory, const std::function<bool(const std::string& path)>& beforeFile) {
  std::vector<TFilePermissions> files;
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(directory.c_str()), ::closedir);
  if (!listing) return files;
  const std::string prefix = EnsureTrailingSeparator(directory);
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    // An entry whose stat fails is kept as a file, and so is a link to a directory, since links
    // are not followed.
    if (::fstatat(::dirfd(listing.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode))
      continue;
    const std::string path = prefix + entry->d_name;
    // A refusal drops the files gathered so far; nullopt tells it from an empty listing.
    if (beforeFile && !beforeFile(path)) return std::nullopt;
    TFilePermissions file{std::string(name), {}};
    file.Permissions.Gather(path);
    files.push_back(std::move(file));
  }
  return files;
}

}  // namespace orvalis
