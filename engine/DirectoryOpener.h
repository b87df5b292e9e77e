// Opens the directories of a depth-first walk relative to their open parents. The kernel looks
// up one name instead of the whole path, and paths longer than the kernel takes (deep trees)
// open all the same.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/UniqueFd.h"

namespace orvalis {

class TDirectoryOpener {
 public:
  // The directory (a path; a trailing separator is allowed) opened for listing, relative to the
  // nearest kept ancestor when there is one; invalid with errno set on failure.
  TUniqueFd Open(std::string_view directory);
  // Keeps an open directory of the walk, for its sub-directories to be opened relative to it.
  // Kept directories that are not ancestors of a later one are closed when it is opened.
  void Keep(std::string_view directory, TUniqueFd fd);

 private:
  struct THeld {
    std::string Path;  // with its trailing separator
    TUniqueFd Fd;
  };
  // The deepest ancestors of the current directory; a deep chain keeps only the nearest.
  static constexpr size_t kMaxHeld = 64;
  std::deque<THeld> Held;
  std::string Wanted;
};

// The identity of a directory (following a symbolic link, as opening it does); false when it
// cannot be opened.
bool DirectoryIdentity(std::string_view path, uint32_t& device, uint64_t& inode);

// Opens a directory (relative to dirFd, or AT_FDCWD) for listing whatever the length of its
// path: a path the kernel would refuse as too long is opened a stretch at a time.
int OpenDirectoryBelow(int dirFd, std::string_view path);

}  // namespace orvalis
