/*
 * Reads the POSIX access control lists of a path and translates them into entries with generic
 * rights and inheritance flags. Gather collects through ReadEntries, which runs AppendEntries over
 * the access list and, for a directory, over the default list. The results reach the member list
 * only when everything was read; otherwise a single error entry is added. Entries pile up over
 * several Gather calls until Clear.
 */
#include "engine/FileAccessStats.h"

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "engine/CodeSection.h"
#include "engine/PathRoutines.h"
#include "platform/OwnerLookup.h"

namespace orvalis {
namespace {

// acl_free releases whole lists as well as the qualifiers of single entries, so one deleter serves
// both.
struct TAclFree {
  void operator()(void* p) const { acl_free(p); }
};
using TAcl = std::unique_ptr<std::remove_pointer_t<acl_t>, TAclFree>;

// Who an entry speaks for. Entries of a default list name the future owner and group of new
// files, as inherited entries do elsewhere.
std::string TrusteeOf(acl_entry_t entry, acl_tag_t tag, const struct stat& info, bool inherited) {
  switch (tag) {
    case ACL_USER_OBJ: return inherited ? "CREATOR OWNER" : UserTrustee(TrusteeNameOfUid(info.st_uid));
    case ACL_GROUP_OBJ: return inherited ? "CREATOR GROUP" : GroupTrustee(GroupNameOfGid(info.st_gid));
    case ACL_OTHER: return "Everyone";
    case ACL_USER:
    case ACL_GROUP: {
      std::unique_ptr<void, TAclFree> qualifier(acl_get_qualifier(entry));
      // The qualifier holds the uid or gid of a named entry; without it the entry is still listed,
      // under a placeholder name.
      if (!qualifier) return "Unknown";
      const auto id = static_cast<uint32_t>(*static_cast<id_t*>(qualifier.get()));
      return tag == ACL_USER ? UserTrustee(TrusteeNameOfUid(id)) : GroupTrustee(GroupNameOfGid(id));
    }
    default: return {};
  }
}

uint32_t GenericRights(acl_permset_t perms) {
  uint32_t mask = 0;
  // acl_get_perm answers 1 for set, 0 for not set and -1 for an error, so a failed query counts as
  // a right not granted.
  if (acl_get_perm(perms, ACL_READ) == 1) mask |= kGenericRead;
  if (acl_get_perm(perms, ACL_WRITE) == 1) mask |= kGenericWrite;
  if (acl_get_perm(perms, ACL_EXECUTE) == 1) mask |= kGenericExecute;
  return mask;
}

// Appends the entries of one list. Named entries and the owning group get only what the mask
// lets through, so the rights shown are the rights that apply; the mask is not listed itself.
bool AppendEntries(acl_t acl, const struct stat& info, uint8_t flags, std::vector<TFileAccessStats::TEntry>& out) {
  // A list without a mask entry limits nothing, so the limit starts with all three rights.
  uint32_t limit = kGenericRead | kGenericWrite | kGenericExecute;
  acl_entry_t entry;
  // The mask is looked up in a pass of its own, because the entries it limits may come before it
  // in the list.
  for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
    acl_tag_t tag;
    acl_permset_t perms;
    if (acl_get_tag_type(entry, &tag) == 0 && tag == ACL_MASK && acl_get_permset(entry, &perms) == 0)
      limit = GenericRights(perms);
  }
  for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
    acl_tag_t tag;
    acl_permset_t perms;
    if (acl_get_tag_type(entry, &tag) != 0 || acl_get_permset(entry, &perms) != 0) return false;
    if (tag == ACL_MASK) continue;
    uint32_t mask = GenericRights(perms);
    // A named user with rwx under a mask of r-x ends up with read and execute. The owner and
    // "other" entries are not subject to the mask.
    if (tag == ACL_USER || tag == ACL_GROUP || tag == ACL_GROUP_OBJ) mask &= limit;
    // Nonzero flags are also what tells TrusteeOf that the entry belongs to a default list.
    const std::string name = TrusteeOf(entry, tag, info, flags != 0);
    if (name.empty()) continue;
    out.push_back({name, {name, mask, flags, 0}});
  }
  return true;
}

// On failure out may already hold part of the entries, so the caller must discard it.
bool ReadEntries(const std::string& path, std::vector<TFileAccessStats::TEntry>& out) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  const TAcl access(acl_get_file(path.c_str(), ACL_TYPE_ACCESS));
  if (!access || !AppendEntries(access.get(), info, 0, out)) return false;
  if (!S_ISDIR(info.st_mode)) return true;
  // A directory without a default list yields an empty list, not null, so null here means that the
  // call failed.
  const TAcl inherited(acl_get_file(path.c_str(), ACL_TYPE_DEFAULT));
  if (!inherited) return errno == ENOTSUP;  // a file system without lists has no default one
  return AppendEntries(inherited.get(), info, kAceObjectInherit | kAceContainerInherit | kAceInheritOnly, out);
}

}  // namespace

const std::string& TFileAccessStats::ErrorKey() {
  static const std::string key = "Error Adding Permission Information";
  return key;
}

void TFileAccessStats::Gather(std::string_view path) {
  EnterCodeSection("NTFS Permissions - UpdateStats - FilePath: " + std::string(path));
  std::vector<TEntry> found;
  if (ReadEntries(RemoveTrailingSeparator(path), found)) {
    for (auto& entry : found) Entries.Grow().push_back(std::move(entry));
  } else {
    // The error entry grants no rights and has type 1, denied.
    Add(ErrorKey(), {"Exception", 0, 0, 1});
  }
}

}  // namespace orvalis
