// One directory read in full: every entry with what one statx told about it, in the order the
// find-files routines hand entries out. A Sizing reads each directory once this way and then
// selects from memory per mask, so the listing can be read on another thread ahead of time.
//
// Reading follows FindFirst/FindNext exactly: "." and ".." left out, a statx per entry relative
// to the directory fd (no link following, no automount), an entry whose statx fails skipped,
// and the listing ends (with Error set) where the directory cannot be read further, including
// the first entry of a directory without search permission.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DirectoryOpener.h"
#include "engine/SearchRec.h"
#include "platform/UniqueFd.h"

namespace orvalis {

struct TListedEntry {
  uint32_t NameOffset = 0;
  uint32_t NameLength = 0;
  uint32_t Attr = 0;  // as a search record carries it: never 0 (Normal stands in)
  uint32_t CreateTime = 0;
  uint32_t AccessTime = 0;
  uint32_t WriteTime = 0;
  int64_t Size = 0;
  TPlatformEntry Platform;
};

class TDirListing {
 public:
  std::string Directory;  // as it was asked for
  bool Opened = false;    // the directory itself could be opened
  int Error = 0;          // errno of the open or of the read that ended the listing; 0 when complete
  std::vector<TListedEntry> Entries;
  std::string Names;  // every name, back to back

  std::string_view NameOf(const TListedEntry& entry) const {
    return std::string_view(Names).substr(entry.NameOffset, entry.NameLength);
  }
  // Empties the listing, keeping its storage for the next directory.
  void Clear();
};

class TStatSharing;

// Reads directory (a path; a trailing separator is allowed) into listing. A set stop flag ends
// the reading early, leaving the listing incomplete.
void ReadDirListing(std::string_view directory, TDirListing& listing, const std::atomic<bool>* stop = nullptr);

// The same for readers that keep directories open: reads through fd, opening directory by path
// first when fd holds none (fd stays empty when that fails); fd is left open. A sub-directory
// can be opened by name relative to its open parent (-1 with errno set on failure), which
// spares the kernel looking the whole path up again. With sharing, the entries beyond its
// StatAlone are examined through it; the listing is the same.
void ReadDirListing(TUniqueFd& fd, std::string_view directory, TDirListing& listing,
                    const std::atomic<bool>* stop = nullptr, TStatSharing* sharing = nullptr);
int OpenListingSubdirectory(int parentFd, const char* name);

// The statx of a big directory's remaining entries, named but not yet examined, to be shared
// out in ranges: one thread statting twenty thousand entries keeps the walk waiting for it
// while other threads could take a part each.
class TListingStatWork {
 public:
  size_t Count() const { return Offsets.size(); }
  // Examines entries [begin, end). Several threads may do so at once for ranges that do not
  // overlap, in any order.
  void StatRange(size_t begin, size_t end);

 private:
  friend void ReadDirListing(TUniqueFd&, std::string_view, TDirListing&, const std::atomic<bool>*, TStatSharing*);
  // What examining an entry found: kept, skipped (it vanished, say), or the end of the listing.
  static constexpr int kKept = 0;
  static constexpr int kSkipped = -1;
  static constexpr int kStopped = -2;  // the stop flag was set; a positive value is an errno
  void Clear();
  void Add(const char* name);

  int DirFd = -1;
  const std::atomic<bool>* Stop = nullptr;
  std::string Names;              // each with its terminating NUL, for statx
  std::vector<uint32_t> Offsets;  // of each name in Names
  std::vector<TListedEntry> Entries;
  std::vector<int> Outcomes;
};

// Who shares the statx of a big directory out among threads.
class TStatSharing {
 public:
  virtual ~TStatSharing() = default;
  // Entries a thread examines itself, as it lists them, before it shares the rest out.
  virtual size_t StatAlone() const = 0;
  // Examines every entry of work, in ranges on this thread and others; returns once all are.
  virtual void StatAll(TListingStatWork& work) = 0;
};

// Whether a mask can be served from a listing: it names entries of the directory itself (no
// separator, not "." or ".."). Masks without wildcards match there like any other.
bool ListingServesMask(std::string_view mask);

// FindFirst/FindNext over a listing for one mask and the exclude and must-have masks
// (directories are always selected). Results as FindFirst/FindNext: 0 when rec holds an entry.
class TListingCursor {
 public:
  TListingCursor(const TDirListing& listing, std::string_view mask, uint32_t excludeMask, uint32_t mustHaveMask);
  int First(TKzSearchRec& rec);
  int Next(TKzSearchRec& rec);

 private:
  int Advance(TKzSearchRec& rec);

  const TDirListing& Listing;
  std::string_view Mask;
  bool MatchAll;
  uint32_t ExcludeMask;
  uint32_t MustHaveMask;
  size_t Pos = 0;
};

// The estimate's view of a directory: the names and whether each is a directory, from the
// listing's entry types alone (a statx only where the file system gives no type). Counts as
// FindFirst would: nothing for a directory that cannot be listed or searched. Returns 0 or the
// errno that ended the listing.
struct TTypedNames {
  std::vector<std::string> Directories;  // names of the sub-directories, in listing order
  int64_t Files = 0;                     // entries that are not directories
};
// opener, when given, opens directory relative to the walk's kept ancestors and keeps it.
int ReadEntryTypes(std::string_view directory, TTypedNames& out, TDirectoryOpener* opener = nullptr);

// Adds the files and directories below directory, depth first, by ReadEntryTypes. interrupted
// is asked after each entry; when it answers true the count stops and false is returned.
template <typename TInterrupted>
bool CountEntryTypes(const std::string& directory, double& files, double& directories, TInterrupted interrupted);

template <typename TInterrupted>
bool CountEntryTypes(const std::string& directory, double& files, double& directories, TInterrupted interrupted) {
  // An explicit stack: deep trees must not exhaust the call stack.
  std::vector<std::string> pending{directory};
  TTypedNames names;
  TDirectoryOpener opener;
  while (!pending.empty()) {
    const std::string current = std::move(pending.back());
    pending.pop_back();
    ReadEntryTypes(current, names, &opener);
    for (int64_t i = 0; i < names.Files; ++i) {
      files += 1;
      if (interrupted()) return false;
    }
    const size_t firstNew = pending.size();
    for (const std::string& name : names.Directories) {
      directories += 1;
      std::string child = current;
      if (child.empty() || child.back() != '/') child += '/';
      pending.push_back(child + name);
      if (interrupted()) return false;
    }
    // Keep the walk order of a recursive listing: the first sub-directory is taken next.
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(firstNew), pending.end());
  }
  return true;
}

}  // namespace orvalis
