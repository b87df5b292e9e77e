#include "engine/FindFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wctype.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "engine/DateTime.h"
#include "engine/DirListing.h"
#include "engine/DirectoryOpener.h"
#include "engine/InputEnums.h"
#include "platform/UniqueFd.h"

namespace orvalis {

// An open enumeration: the directory fd, the mask of the pattern, and the getdents64 buffer.
class TFindHandle {
 public:
  static constexpr size_t kBufferSize = 32 * 1024;

  bool Open = false;       // between a successful FindFirst and FindClose
  bool Exhausted = false;  // no further platform entries (end of listing, or a single entry)
  bool MatchAll = false;   // the mask matches every name
  TUniqueFd DirFd;         // closed as soon as the listing is exhausted
  std::string Mask;
  // A mask without wildcards hands out its exact name first, without reading the directory;
  // FindNext then lists the directory (opened only then) for the other spellings of the name.
  std::string DeferredDir;
  std::string HandedOutName;
  uint32_t IncludeAttr = 0;  // recorded only; takes no part in the selection
  size_t Pos = 0;
  size_t End = 0;
  std::unique_ptr<char[]> Buffer;  // allocated on the first listing, kept while the handle lives
};

namespace {

// ---- Mask matching ------------------------------------------------------------------------

// A byte that does not start a valid UTF-8 sequence stands for itself, out of the code-point range.
constexpr char32_t kRawByteBase = 0x80000000u;

// Decodes one character at text[i]; returns its length in bytes (at least 1).
inline size_t DecodeChar(std::string_view text, size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  const size_t len = (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > text.size()) {
    cp = kRawByteBase | b0;
    return 1;
  }
  char32_t value = len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b >> 6) != 2) {
      cp = kRawByteBase | b0;
      return 1;
    }
    value = (value << 6) | (b & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kMin[len] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    cp = kRawByteBase | b0;
    return 1;
  }
  cp = value;
  return len;
}

locale_t Utf8Locale() {
  static const locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
  }();
  return loc;
}

inline char32_t FoldChar(char32_t cp) {
  if (cp < 0x80) return cp >= 'a' && cp <= 'z' ? cp - 32 : cp;
  if (cp & kRawByteBase) return cp;
  return static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), Utf8Locale()));
}

inline bool SameChar(char32_t a, char32_t b) { return a == b || FoldChar(a) == FoldChar(b); }

// Anchored wildcard match with "*" and "?"; linear backtracking to the last star.
bool MatchCore(std::string_view name, std::string_view mask) {
  size_t n = 0;
  size_t m = 0;
  size_t starMask = std::string_view::npos;
  size_t starName = 0;
  while (n < name.size()) {
    if (m < mask.size()) {
      const auto mb = static_cast<unsigned char>(mask[m]);
      if (mb == '*') {
        starMask = m++;
        starName = n;
        continue;
      }
      const auto nb = static_cast<unsigned char>(name[n]);
      if (mb < 0x80 && nb < 0x80) {  // ASCII fast path
        if (mb == '?' || mb == nb || (((mb | 0x20) == (nb | 0x20)) && (mb | 0x20) >= 'a' && (mb | 0x20) <= 'z')) {
          ++m;
          ++n;
          continue;
        }
      } else {
        char32_t mc = 0;
        char32_t nc = 0;
        const size_t ml = DecodeChar(mask, m, mc);
        const size_t nl = DecodeChar(name, n, nc);
        if (mc == U'?' || SameChar(mc, nc)) {
          m += ml;
          n += nl;
          continue;
        }
      }
    }
    if (starMask == std::string_view::npos) return false;
    char32_t skipped = 0;
    starName += DecodeChar(name, starName, skipped);
    n = starName;
    m = starMask + 1;
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

// ---- Entries ------------------------------------------------------------------------------

inline bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

inline bool HasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

constexpr unsigned kStatxMask = STATX_TYPE | STATX_MODE | STATX_UID | STATX_ATIME | STATX_MTIME | STATX_SIZE |
                                STATX_BLOCKS | STATX_BTIME | STATX_INO | STATX_NLINK;
constexpr int kStatxFlags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_SYNC_AS_STAT;

uint32_t AttributesOf(const struct statx& stx, const char* name) {
  const mode_t type = stx.stx_mode & S_IFMT;
  uint32_t attr = 0;
  if (!(stx.stx_mode & S_IWUSR)) attr |= FileAttr::ReadOnly;
  if (name[0] == '.') attr |= FileAttr::Hidden;
  if (type == S_IFDIR)
    attr |= FileAttr::Directory;
  else if (type != S_IFREG)
    attr |= FileAttr::System;
  if (!(stx.stx_attributes & STATX_ATTR_NODUMP)) attr |= FileAttr::Archive;
  if (stx.stx_attributes & STATX_ATTR_COMPRESSED) attr |= FileAttr::Compressed;
  return attr;
}

// What one statx tells about an entry, as the search record carries it.
void EntryFromStatx(const struct statx& stx, const char* name, TListedEntry& e) {
  // One stretch per kind of date: the dates of one kind of neighbouring files mostly share a day.
  thread_local TPackedStretch written, accessed, created;
  const uint32_t attr = AttributesOf(stx, name);
  e.Attr = attr == 0 ? FileAttr::Normal : attr;
  e.Size = static_cast<int64_t>(stx.stx_size);
  e.WriteTime = PackLocalDateTime(stx.stx_mtime.tv_sec, written);
  e.AccessTime = PackLocalDateTime(stx.stx_atime.tv_sec, accessed);
  e.CreateTime = (stx.stx_mask & STATX_BTIME) ? PackLocalDateTime(stx.stx_btime.tv_sec, created) : 0;
  TPlatformEntry& p = e.Platform;
  p.HasStat = true;
  p.Uid = stx.stx_uid;
  p.AllocatedBytes = static_cast<uint64_t>(stx.stx_blocks) * 512u;
  p.Inode = stx.stx_ino;
  p.Device = PackedDevice(stx.stx_dev_major, stx.stx_dev_minor);
  p.Links = stx.stx_nlink;
}

// FindMatching's attribute rule: directories are always selected.
inline bool Selected(uint32_t attr, uint32_t excludeMask, uint32_t mustHaveMask) {
  if (attr & FileAttr::Directory) return true;
  return (attr & excludeMask) == 0 && (mustHaveMask == 0 || (attr & mustHaveMask) == mustHaveMask);
}

void FillRecord(const TListedEntry& e, std::string_view name, TKzSearchRec& rec) {
  rec.Name.assign(name);
  rec.Attr = e.Attr;
  rec.Size = e.Size;
  rec.WriteTime = e.WriteTime;
  rec.AccessTime = e.AccessTime;
  rec.CreateTime = e.CreateTime;
  rec.Owner.clear();
  rec.Platform = e.Platform;
}

// FindMatching for one examined entry: the attribute rule and, when selected, the record.
bool SelectAndFill(const struct statx& stx, const char* name, size_t nameLength, TKzSearchRec& rec) {
  TListedEntry e;
  EntryFromStatx(stx, name, e);
  if (!Selected(e.Attr, rec.ExcludeAttr, rec.MustHaveAttr)) return false;
  FillRecord(e, std::string_view(name, nameLength), rec);
  return true;
}

// Whether the entry can be examined; false with error set when the directory itself cannot be
// searched (then nothing in it can). Any other failure concerns this entry only (it vanished, a
// security module hides it, ...): it is skipped.
bool StatEntry(int dirFd, const char* name, struct statx& stx, int& error) {
  error = 0;
  if (::statx(dirFd, name, kStatxFlags, kStatxMask, &stx) == 0) return true;
  const int failure = errno;
  if (failure == EACCES && ::faccessat(dirFd, ".", X_OK, AT_EACCESS) != 0) error = failure;
  return false;
}

void MarkExhausted(TFindHandle& handle) {
  handle.Exhausted = true;
  handle.Pos = handle.End = 0;
  handle.DirFd.Reset();
}

// Reads entries until one is selected. Returns 0, kFindNoMoreFiles, or an errno code.
int AdvanceToSelected(TFindHandle& handle, TKzSearchRec& rec) {
  if (!handle.Open) return EBADF;
  if (!handle.DeferredDir.empty()) {
    const int fd = OpenDirectoryBelow(AT_FDCWD, handle.DeferredDir);
    handle.DeferredDir.clear();
    if (fd < 0) {
      MarkExhausted(handle);
      return kFindNoMoreFiles;  // the named entry was handed out; nothing else can be listed
    }
    handle.DirFd.Reset(fd);
  }
  // Not value-initialised: getdents64 fills what is read.
  if (!handle.Buffer) handle.Buffer = std::make_unique_for_overwrite<char[]>(TFindHandle::kBufferSize);
  for (;;) {
    if (handle.Pos >= handle.End) {
      if (handle.Exhausted) return kFindNoMoreFiles;
      const ssize_t count = ::getdents64(handle.DirFd.Get(), handle.Buffer.get(), TFindHandle::kBufferSize);
      if (count < 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        MarkExhausted(handle);
        return error;
      }
      if (count == 0) {
        MarkExhausted(handle);
        return kFindNoMoreFiles;
      }
      handle.Pos = 0;
      handle.End = static_cast<size_t>(count);
    }
    const auto* entry = reinterpret_cast<const struct dirent64*>(handle.Buffer.get() + handle.Pos);
    handle.Pos += entry->d_reclen;
    const char* name = entry->d_name;
    if (IsDotOrDotDot(name)) continue;
    const size_t nameLength = std::strlen(name);
    if (!handle.MatchAll && !MatchesMask(std::string_view(name, nameLength), handle.Mask)) continue;
    if (!handle.HandedOutName.empty() && handle.HandedOutName == std::string_view(name, nameLength)) continue;
    struct statx stx {};
    int error = 0;
    if (!StatEntry(handle.DirFd.Get(), name, stx, error)) {
      if (error != 0) {
        MarkExhausted(handle);
        return error;
      }
      continue;
    }
    if (SelectAndFill(stx, name, nameLength, rec)) return 0;
  }
}

// Splits a pattern at its last "/" into the directory to open and the last component.
void SplitPattern(std::string_view pattern, std::string& directory, std::string_view& last) {
  const size_t slash = pattern.rfind('/');
  if (slash == std::string_view::npos) {
    directory = ".";
    last = pattern;
  } else {
    directory.assign(pattern.substr(0, slash == 0 ? 1 : slash));
    last = pattern.substr(slash + 1);
  }
}

void CloseHandle(TFindHandle& handle) {
  handle.DeferredDir.clear();
  handle.HandedOutName.clear();
  handle.Open = false;
  handle.Exhausted = false;
  handle.Pos = handle.End = 0;
  handle.DirFd.Reset();
}

// The record's handle, closed, reused (with its buffer) when no copy of the record shares it.
std::shared_ptr<TFindHandle> FreshHandle(TKzSearchRec& rec) {
  if (rec.FindHandle && rec.FindHandle.use_count() == 1) {
    auto handle = std::move(rec.FindHandle);
    CloseHandle(*handle);
    return handle;
  }
  FindClose(rec);
  return std::make_shared<TFindHandle>();
}

}  // namespace

bool MatchesMask(std::string_view name, std::string_view mask) {
  if (mask == "*" || mask == "*.*") return true;
  if (MatchCore(name, mask)) return true;
  // A ".*" tail (the dot followed by stars only) may also stand for nothing at all.
  size_t end = mask.size();
  while (end > 0 && mask[end - 1] == '*') --end;
  if (end == mask.size() || end == 0 || mask[end - 1] != '.') return false;
  return MatchCore(name, mask.substr(0, end - 1));
}

int FindFirst(std::string_view pattern, uint32_t includeMask, uint32_t excludeMask, TKzSearchRec& rec,
              uint32_t mustHaveMask) {
  auto handle = FreshHandle(rec);
  rec.ExcludeAttr = excludeMask;
  rec.MustHaveAttr = mustHaveMask;
  handle->IncludeAttr = includeMask;
  // The handle object stays with the record, closed or open, so that the next FindFirst can
  // reuse its buffer.
  const auto finish = [&](int result) {
    if (result != 0) CloseHandle(*handle);  // nothing selected: closed, as FindFirst does on failure
    rec.FindHandle = std::move(handle);
    return result == kFindNoMoreFiles ? ENOENT : result;
  };

  std::string directory;
  std::string_view last;
  SplitPattern(pattern, directory, last);
  handle->Mask.assign(last);

  if (last.empty() || last == "." || last == "..") return finish(ENOENT);
  if (!HasWildcard(last)) {
    // The exact name first, looked up directly: a path that names itself costs one statx.
    const std::string path(pattern);
    struct statx stx {};
    if (::statx(AT_FDCWD, path.c_str(), kStatxFlags, kStatxMask, &stx) == 0) {
      const char* name = path.c_str() + (path.size() - last.size());
      if (SelectAndFill(stx, name, last.size(), rec)) {
        handle->Open = true;
        handle->DeferredDir = directory;
        handle->HandedOutName.assign(last);
        return finish(0);
      }
    } else if (errno != ENOENT) {
      return finish(errno);
    }
    // Otherwise the name matches like any mask, regardless of case.
  }

  const int fd = OpenDirectoryBelow(AT_FDCWD, directory);
  if (fd < 0) return finish(errno);
  handle->DirFd.Reset(fd);
  handle->MatchAll = last == "*" || last == "*.*";
  handle->Open = true;
  return finish(AdvanceToSelected(*handle, rec));
}
int FindNext(TKzSearchRec& rec) {
  if (!rec.FindHandle) return EBADF;
  return AdvanceToSelected(*rec.FindHandle, rec);
}

void FindClose(TKzSearchRec& rec) {
  if (!rec.FindHandle) return;
  // Closing closes the enumeration for every copy of the record. The handle object (with its
  // buffer) stays for reuse by the next FindFirst unless copies share it.
  CloseHandle(*rec.FindHandle);
  if (rec.FindHandle.use_count() > 1) rec.FindHandle.reset();
}

bool FindIsOpen(const TKzSearchRec& rec) { return rec.FindHandle && rec.FindHandle->Open; }

// ---- Whole listings -------------------------------------------------------------------------

namespace {

constexpr size_t kListingBufferSize = 32 * 1024;

// The getdents64 buffer of the calling thread, kept for its life.
char* ThreadListingBuffer() {
  thread_local const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kListingBufferSize);
  return buffer.get();
}

// A directory to be listed, by path or by name relative to an open parent.
int OpenDirectoryAt(int parentFd, const char* path) {
  return ::openat(parentFd, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}

int OpenDirectory(std::string_view directory) {
  // The directory FindFirst opens for "<directory>/*": the path without its trailing separator.
  while (directory.size() > 1 && directory.back() == '/') directory.remove_suffix(1);
  return OpenDirectoryBelow(AT_FDCWD, directory.empty() ? std::string_view(".") : directory);
}

// Calls onEntry(dirent) for every entry but "." and ".." until it returns false or the listing
// ends. Returns 0 or the errno of the failed read.
template <typename TOnEntry>
int ForEachDirent(int fd, TOnEntry onEntry) {
  char* buffer = ThreadListingBuffer();
  for (;;) {
    const ssize_t count = ::getdents64(fd, buffer, kListingBufferSize);
    if (count < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (count == 0) return 0;
    for (size_t pos = 0; pos < static_cast<size_t>(count);) {
      const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + pos);
      pos += entry->d_reclen;
      if (IsDotOrDotDot(entry->d_name)) continue;
      if (!onEntry(*entry)) return 0;
    }
  }
}

}  // namespace

void TDirListing::Clear() {
  Directory.clear();
  Opened = false;
  Error = 0;
  Entries.clear();
  Names.clear();
}

void ReadDirListing(std::string_view directory, TDirListing& listing, const std::atomic<bool>* stop) {
  TUniqueFd fd;
  ReadDirListing(fd, directory, listing, stop);
}

int OpenListingSubdirectory(int parentFd, const char* name) { return OpenDirectoryAt(parentFd, name); }

void TListingStatWork::Clear() {
  Names.clear();
  Offsets.clear();
}

void TListingStatWork::Add(const char* name) {
  Offsets.push_back(static_cast<uint32_t>(Names.size()));
  Names.append(name, std::strlen(name) + 1);
}

void TListingStatWork::StatRange(size_t begin, size_t end) {
  for (size_t i = begin; i < end; ++i) {
    if (Stop && Stop->load(std::memory_order_relaxed)) {
      Outcomes[i] = kStopped;
      continue;
    }
    const char* name = Names.data() + Offsets[i];
    struct statx stx;  // filled whole by the kernel on success, not read otherwise
    int error = 0;
    if (!StatEntry(DirFd, name, stx, error)) {
      Outcomes[i] = error != 0 ? error : kSkipped;
      continue;
    }
    EntryFromStatx(stx, name, Entries[i]);
    Outcomes[i] = kKept;
  }
}

void ReadDirListing(TUniqueFd& fd, std::string_view directory, TDirListing& listing, const std::atomic<bool>* stop,
                    TStatSharing* sharing) {
  if (!fd.IsValid()) fd.Reset(OpenDirectory(directory));
  const int openError = fd.IsValid() ? 0 : errno;
  listing.Clear();
  listing.Directory.assign(directory);
  if (!fd.IsValid()) {
    listing.Error = openError;
    return;
  }
  listing.Opened = true;
  // Entries gather in storage of the thread's own and are copied at their exact size: a
  // read-ahead buffer holds many listings, and growing each vector step by step would touch
  // (and fault in) several times the memory it keeps.
  thread_local std::vector<TListedEntry> entries;
  thread_local std::string names;
  thread_local TListingStatWork rest;
  entries.clear();
  names.clear();
  rest.Clear();
  const size_t statAlone = sharing ? sharing->StatAlone() : SIZE_MAX;
  int statError = 0;
  const int readError = ForEachDirent(fd.Get(), [&](const struct dirent64& d) {
    if (stop && stop->load(std::memory_order_relaxed)) return false;
    // Past the first entries of a big directory only the names are gathered, to be examined
    // in shared ranges once the directory is listed.
    if (entries.size() >= statAlone) {
      rest.Add(d.d_name);
      return true;
    }
    struct statx stx;  // filled whole by the kernel on success, not read otherwise
    if (!StatEntry(fd.Get(), d.d_name, stx, statError)) return statError == 0;
    TListedEntry& e = entries.emplace_back();
    EntryFromStatx(stx, d.d_name, e);
    e.NameOffset = static_cast<uint32_t>(names.size());
    e.NameLength = static_cast<uint32_t>(std::strlen(d.d_name));
    names.append(d.d_name, e.NameLength);
    return true;
  });
  if (rest.Count() > 0) {
    rest.DirFd = fd.Get();
    rest.Stop = stop;
    rest.Entries.resize(rest.Count());
    rest.Outcomes.assign(rest.Count(), TListingStatWork::kSkipped);
    sharing->StatAll(rest);
    // In listing order, as examining them one by one would have kept them.
    for (size_t i = 0; i < rest.Count(); ++i) {
      const int outcome = rest.Outcomes[i];
      if (outcome == TListingStatWork::kSkipped) continue;
      if (outcome != TListingStatWork::kKept) {
        if (outcome > 0) statError = outcome;
        break;
      }
      const char* name = rest.Names.data() + rest.Offsets[i];
      TListedEntry& e = entries.emplace_back(rest.Entries[i]);
      e.NameOffset = static_cast<uint32_t>(names.size());
      e.NameLength = static_cast<uint32_t>(std::strlen(name));
      names.append(name, e.NameLength);
    }
  }
  listing.Entries.assign(entries.begin(), entries.end());
  listing.Names.assign(names);
  listing.Error = statError != 0 ? statError : readError;
}

bool ListingServesMask(std::string_view mask) {
  return !mask.empty() && mask != "." && mask != ".." && mask.find('/') == std::string_view::npos;
}

TListingCursor::TListingCursor(const TDirListing& listing, std::string_view mask, uint32_t excludeMask,
                               uint32_t mustHaveMask)
    : Listing(listing),
      Mask(mask),
      MatchAll(mask == "*" || mask == "*.*"),
      ExcludeMask(excludeMask),
      MustHaveMask(mustHaveMask) {}

int TListingCursor::Advance(TKzSearchRec& rec) {
  while (Pos < Listing.Entries.size()) {
    const TListedEntry& e = Listing.Entries[Pos++];
    const std::string_view name = Listing.NameOf(e);
    if (!MatchAll && !MatchesMask(name, Mask)) continue;
    if (!Selected(e.Attr, ExcludeMask, MustHaveMask)) continue;
    FillRecord(e, name, rec);
    return 0;
  }
  return Listing.Error != 0 ? Listing.Error : kFindNoMoreFiles;
}

int TListingCursor::First(TKzSearchRec& rec) {
  rec.ExcludeAttr = ExcludeMask;
  rec.MustHaveAttr = MustHaveMask;
  Pos = 0;
  const int result = Advance(rec);
  return result == kFindNoMoreFiles ? ENOENT : result;
}

int TListingCursor::Next(TKzSearchRec& rec) { return Advance(rec); }

int ReadEntryTypes(std::string_view directory, TTypedNames& out, TDirectoryOpener* opener) {
  out.Directories.clear();
  out.Files = 0;
  TUniqueFd fd = opener ? opener->Open(directory) : TUniqueFd(OpenDirectory(directory));
  if (!fd.IsValid()) return errno;
  struct TKeepAfterwards {
    TDirectoryOpener* Opener;
    std::string_view Directory;
    TUniqueFd& Fd;
    ~TKeepAfterwards() {
      if (Opener) Opener->Keep(Directory, std::move(Fd));
    }
  } keep{opener, directory, fd};
  bool searchChecked = false;
  int error = 0;
  const int readError = ForEachDirent(fd.Get(), [&](const struct dirent64& d) {
    if (!searchChecked) {
      // FindFirst examines each entry; without search permission the first one fails and the
      // directory counts as empty.
      searchChecked = true;
      if (::faccessat(fd.Get(), ".", X_OK, AT_EACCESS) != 0) {
        error = EACCES;
        return false;
      }
    }
    bool isDirectory = d.d_type == DT_DIR;
    if (d.d_type == DT_UNKNOWN) {
      struct statx stx {};
      int statError = 0;
      if (!StatEntry(fd.Get(), d.d_name, stx, statError)) {
        error = statError;
        return statError == 0;
      }
      isDirectory = (stx.stx_mode & S_IFMT) == S_IFDIR;
    }
    if (isDirectory)
      out.Directories.emplace_back(d.d_name);
    else
      ++out.Files;
    return true;
  });
  return error != 0 ? error : readError;
}

}  // namespace orvalis
