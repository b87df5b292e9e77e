/*
 * Opens directories for a depth-first walk relative to descriptors already held. Open first drops
 * the kept directories that do not lead to the wanted one, then opens the rest of the path below
 * the last one left; Keep takes over a descriptor so deeper levels can start from it. Open and
 * DirectoryIdentity both go through OpenDirectoryBelow, which splits a path too long for one call.
 */
#include "engine/DirectoryOpener.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>

#include <cerrno>

#include "engine/SearchRec.h"

namespace orvalis {
namespace {

constexpr int kListFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
// Directories on the way need only be searched, not read.
constexpr int kPassFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

}  // namespace

int OpenDirectoryBelow(int dirFd, std::string_view path) {
  // PATH_MAX counts the terminating null, hence the strict comparison.
  if (path.size() < PATH_MAX) return ::openat(dirFd, std::string(path).c_str(), kListFlags);
  TUniqueFd base;
  int at = dirFd;
  while (path.size() >= PATH_MAX) {
    // The longest stretch the kernel takes, ending between two names.
    const size_t cut = path.rfind('/', PATH_MAX - 1);
    if (cut == std::string_view::npos || cut == 0) {
      errno = ENAMETOOLONG;
      return -1;
    }
    TUniqueFd next(::openat(at, std::string(path.substr(0, cut)).c_str(), kPassFlags));
    if (!next.IsValid()) return -1;
    // The previous stretch is closed only here, after the next one was opened relative to it.
    base = std::move(next);
    at = base.Get();
    // Without its leading separators the rest is resolved from at, not from the root.
    path.remove_prefix(cut + 1);
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  }
  return ::openat(at, path.empty() ? "." : std::string(path).c_str(), kListFlags);
}

bool DirectoryIdentity(std::string_view path, uint32_t& device, uint64_t& inode) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const TUniqueFd fd(OpenDirectoryBelow(AT_FDCWD, path.empty() ? std::string_view(".") : path));
  struct statx stx {};
  if (!fd.IsValid() || ::statx(fd.Get(), "", AT_EMPTY_PATH, STATX_INO, &stx) != 0) return false;
  device = PackedDevice(stx.stx_dev_major, stx.stx_dev_minor);
  inode = stx.stx_ino;
  return true;
}

TUniqueFd TDirectoryOpener::Open(std::string_view directory) {
  Wanted.assign(directory);
  if (Wanted.empty() || Wanted.back() != '/') Wanted += '/';
  // The trailing separators make this a comparison of whole names: with /a/ and /a/b/ kept, /a/bc
  // drops /a/b/ and opens bc below /a/.
  while (!Held.empty() && !(Wanted.size() > Held.back().Path.size() && Wanted.starts_with(Held.back().Path)))
    Held.pop_back();
  if (Held.empty()) {
    std::string_view path = directory;
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return TUniqueFd(OpenDirectoryBelow(AT_FDCWD, path.empty() ? std::string_view(".") : path));
  }
  std::string_view relative = std::string_view(Wanted).substr(Held.back().Path.size());
  while (!relative.empty() && relative.back() == '/') relative.remove_suffix(1);
  return TUniqueFd(OpenDirectoryBelow(Held.back().Fd.Get(), relative));
}

void TDirectoryOpener::Keep(std::string_view directory, TUniqueFd fd) {
  if (!fd.IsValid()) return;
  THeld& held = Held.emplace_back();
  held.Path.assign(directory);
  if (held.Path.empty() || held.Path.back() != '/') held.Path += '/';
  held.Fd = std::move(fd);
  // The front entry is the one nearest the root; dropping it leaves the closest parents usable.
  if (Held.size() > kMaxHeld) Held.pop_front();
}

}  // namespace orvalis
