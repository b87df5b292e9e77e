// The find-files routines, lower layer: enumerate one directory for one mask and fill
// a search record per selected entry.
//
// On Linux:
// - The directory is opened once (openat O_DIRECTORY) and read with getdents64; each entry whose
//   name matches the mask gets one statx relative to the directory fd, never following symbolic
//   links and never triggering an automount. No entry is ever opened, no file contents are read.
// - "." and ".." are never handed out; every other name is (hidden names included), as raw bytes
//   when it is not valid UTF-8.
// - Attribute bits: R owner has no write permission; H name begins with "."; S neither a regular
//   file nor a directory (device, socket, FIFO, symbolic link); A the nodump flag is not set;
//   C statx reports the file compressed; V, T and O never; 0x10 directory. An entry with no bit
//   set has attribute 0, which FindMatching takes as normal (0x80).
// - Times are statx UTC seconds packed as local date-times (PackLocalDateTime; 0 before 1980);
//   the creation time is the statx birth time where the file system gives one, else 0.
//
// Patterns: a pattern is a directory joined with one mask ("/home/x/*.txt"). A last component
// without wildcards ("*" or "?") matches by the same case-insensitive rule as any mask; the
// entry of exactly that name comes first and costs one statx, without reading the directory
// (FindFirst("/home/x", ...) hands out the entry "x" of /home), and FindNext then hands out the
// other spellings ("X"). A pattern whose last component is empty, ".", or ".." names nothing
// ("/" fails).
//
// Mask matching (MatchesMask): case-insensitive per code point (simple upper-case mapping),
// "*" any run of characters (also none), "?" exactly one character (a byte that is not valid
// UTF-8 counts as one character), every other character itself. As on Windows, a mask ending
// in ".*" also matches the names that the mask without that tail matches, so "*.*" matches every
// name, including names without a dot, and "readme.*" matches "readme". Matching is anchored at
// both ends ("*.txt" does not match "a.txt.bak").
//
// Results (errno-style):
//   0                   an entry was found
//   ENOENT (2)          FindFirst: nothing in the directory matches the pattern and masks, or a
//                       single-entry pattern names nothing (also for "/", "." and "..")
//   kFindNoMoreFiles    FindNext: the enumeration is exhausted (18, the Windows
//                       ERROR_NO_MORE_FILES; not used as an errno by these routines)
//   EBADF (9)           FindNext on a record without an open enumeration
//   other errno codes   the directory cannot be opened or read: EACCES (no read permission, or a
//                       directory without search permission, whose entries cannot be examined),
//                       ENOENT, ENOTDIR, ELOOP, ENAMETOOLONG, EIO, ...
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/SearchRec.h"

namespace orvalis {

inline constexpr int kFindNoMoreFiles = 18;

// Opens an enumeration of the entries matching pattern and advances to the first selected one.
// includeMask is recorded only; excludeMask and mustHaveMask select (FindMatching:
// directories are always selected). Any enumeration the record held before is closed.
int FindFirst(std::string_view pattern, uint32_t includeMask, uint32_t excludeMask, TKzSearchRec& rec,
              uint32_t mustHaveMask = 0);
// Advances by one entry and then to the next selected entry.
int FindNext(TKzSearchRec& rec);
// Closes the enumeration when one is open; safe to call any number of times.
void FindClose(TKzSearchRec& rec);
// True while the record holds an open enumeration (between a successful FindFirst and FindClose).
bool FindIsOpen(const TKzSearchRec& rec);

// Closes the enumeration a record holds on every way out of a scope.
class TFindGuard {
 public:
  explicit TFindGuard(TKzSearchRec& rec) : Rec(rec) {}
  ~TFindGuard() { FindClose(Rec); }
  TFindGuard(const TFindGuard&) = delete;
  TFindGuard& operator=(const TFindGuard&) = delete;

 private:
  TKzSearchRec& Rec;
};

// The wildcard rule of the find-files routines (see above). Allocates nothing.
bool MatchesMask(std::string_view name, std::string_view mask);

}  // namespace orvalis
