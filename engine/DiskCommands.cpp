/*
 * Deletes entries, moves them to the trash, looks them up and starts programs in directories.
 * OpenParent splits a path into an open parent and a last name; the lookups, deletions and the
 * trash then act on that name without following a link there. A tree is removed with an explicit
 * stack of TFrame records, and a move to the trash writes the restore note before it renames the
 * entry. Failures come back as a TDiskResult made from errno, which has to be read before another
 * call can change it.
 */
#include "engine/DiskCommands.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/DateTime.h"
#include "engine/DirectoryOpener.h"
#include "platform/UniqueFd.h"
#include "platform/VolumeInfo.h"

namespace orvalis {
namespace {

// O_NOFOLLOW and O_DIRECTORY make the open fail on a link or file, so the deletion walk cannot be
// led out of its tree.
constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// With an empty what, the text is the system's reason alone, without the colon.
std::string Reason(std::string_view what, int error) {
  std::string text(what);
  if (!text.empty()) text += ": ";
  return text + std::strerror(error);
}

TDiskResult Failed(std::string_view what, int error) { return {false, Reason(what, error)}; }

// The parent of a path opened, and the last name in it.
struct TParent {
  TUniqueFd Fd;
  std::string Name;
  // Set when Fd is invalid: EINVAL for a path without a usable last name, else the errno of the
  // open.
  int Error = 0;
};

// "/a/b/" gives directory "/a" and Name "b"; a bare "b" gives "." and "b"; "/" leaves Name empty
// and is refused.
TParent OpenParent(std::string_view path) {
  TParent parent;
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const size_t cut = path.rfind('/');
  std::string_view directory = cut == std::string_view::npos ? std::string_view(".") : path.substr(0, cut);
  // For "/x" the cut is at 0 and the part before it is empty, so the root has to be put in.
  if (cut == 0) directory = "/";
  parent.Name.assign(cut == std::string_view::npos ? path : path.substr(cut + 1));
  // "." and ".." name no entry of their parent that could be removed or renamed.
  if (parent.Name.empty() || parent.Name == "." || parent.Name == "..") {
    parent.Error = EINVAL;
    return parent;
  }
  parent.Fd.Reset(OpenDirectoryBelow(AT_FDCWD, directory));
  if (!parent.Fd.IsValid()) parent.Error = errno;
  return parent;
}

bool StatAt(int dirFd, const std::string& name, struct stat& info) {
  return ::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

// The entries of an open directory (the descriptor stays open).
struct TEntry {
  std::string Name;
  // False for a link to a directory, so that the link itself is unlinked and its target left
  // alone.
  bool Directory = false;
};

// Returns 0 or an errno; entries read before an error stay in the vector.
int ReadEntries(int dirFd, std::vector<TEntry>& entries) {
  // A fresh open of "." has its own read position, and closedir can close it without touching the
  // caller's descriptor.
  const int copy = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (copy < 0) return errno;
  DIR* dir = ::fdopendir(copy);
  if (!dir) {
    // fdopendir takes the descriptor over only on success, so it is closed here, after errno has
    // been saved.
    const int error = errno;
    ::close(copy);
    return error;
  }
  // readdir returns null both at the end and on an error; only errno, zeroed beforehand, tells
  // them apart.
  errno = 0;
  while (const dirent* e = ::readdir(dir)) {
    const char* n = e->d_name;
    if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
    TEntry entry{n, e->d_type == DT_DIR};
    // Some file systems give no type in the listing, so the entry itself has to be asked.
    if (e->d_type == DT_UNKNOWN) {
      struct stat info {};
      entry.Directory = StatAt(dirFd, entry.Name, info) && S_ISDIR(info.st_mode);
    }
    entries.push_back(std::move(entry));
    // The stat above may have left an errno that would pass for a read error at the end of the
    // listing.
    errno = 0;
  }
  const int error = errno;
  ::closedir(dir);
  return error;
}

// A directory of the deletion walk. Deep chains keep only the nearest descriptors open; a
// closed one is opened again through ".." and must still be the same directory.
struct TFrame {
  // Invalid while the frame is among the closed ones of a deep chain; the top frame's is open.
  TUniqueFd Fd;
  // Device and inode together identify the directory when it is reopened.
  dev_t Device = 0;
  ino_t Inode = 0;
  std::string Name;  // in its parent
  // Entries still to be removed, taken from the back; once empty, the directory itself can go.
  std::vector<TEntry> Pending;
};
constexpr size_t kOpenFrames = 128;

// Frame 0 is the unnamed parent and is skipped: deleting "/a/b" with a failure at "/a/b/c/d" shows
// "b/c/d".
std::string ShownPath(const std::vector<TFrame>& frames, std::string_view last) {
  std::string path;
  for (size_t i = 1; i < frames.size(); ++i) path.append(frames[i].Name).push_back('/');
  path.append(last);
  // A name on a deep path: its end tells where.
  if (path.size() > 240) path = ".../" + path.substr(path.size() - 200);
  return path;
}

// Makes a directory that may already be there; false when it is something else.
bool EnsureDirectory(const std::string& path, mode_t mode) {
  if (::mkdir(path.c_str(), mode) == 0) return true;
  struct stat info {};
  // errno is tested first because lstat may overwrite it. lstat does not follow links, so a link
  // to a directory does not count as one.
  return errno == EEXIST && ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool EnsureDirectories(const std::string& path, mode_t mode) {
  // The search starts at 1 to pass over a leading slash: "/h/u/Trash" makes "/h", then "/h/u", and
  // the whole path last.
  for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
    if (!EnsureDirectory(path.substr(0, at), mode)) return false;
  return EnsureDirectory(path, mode);
}

std::string PercentEncoded(std::string_view bytes) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    // A plain char may be negative from 0x80 up, which would spoil the comparisons and the index
    // into kHex.
    const auto b = static_cast<unsigned char>(c);
    const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' ||
                       b == '.' || b == '_' || b == '~' || b == '/';
    if (plain) {
      out += c;
    } else {
      // A space (0x20) becomes "%20"; the bytes C3 A9 become "%C3%A9".
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

// Whether text is valid UTF-8 (shortest forms, no surrogates) without control characters.
bool IsPlainText(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x20 || b == 0x7f) return false;
    if (b < 0x80) {
      ++i;
      continue;
    }
    int more = 0;
    uint32_t code = 0;
    // The lead byte gives the number of continuation bytes and the top bits of the code. For C3
    // A9, more is 1 and code starts at 3; the loop makes it (3 << 6) | 0x29 = 0xE9.
    if ((b & 0xe0) == 0xc0) {
      more = 1;
      code = b & 0x1f;
    } else if ((b & 0xf0) == 0xe0) {
      more = 2;
      code = b & 0x0f;
    } else if ((b & 0xf8) == 0xf0) {
      more = 3;
      code = b & 0x07;
    } else {
      // A continuation byte without a lead, or a lead of F8 and above.
      return false;
    }
    // The text ends inside the sequence; this check also keeps the loop below within bounds.
    if (i + static_cast<size_t>(more) >= text.size()) return false;
    for (int k = 1; k <= more; ++k) {
      const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((c & 0xc0) != 0x80) return false;
      code = (code << 6) | (c & 0x3f);
    }
    // The least code that needs each length, indexed by more. C0 80 decodes to 0, below 0x80, and
    // is refused as an overlong form; 0x80 to 0x9F are control characters.
    static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (code < kLeast[more] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) || (code >= 0x80 && code < 0xa0))
      return false;
    i += static_cast<size_t>(more) + 1;
  }
  return true;
}

// The trash folder of a file system that holds no home trash: $topdir/.Trash/$uid when an
// administrator made $topdir/.Trash (sticky, no link), else $topdir/.Trash-$uid.
std::string TopDirectoryTrash(const std::string& topDir) {
  const std::string uid = std::to_string(::getuid());
  // Left empty for the root, so that the paths built on it do not start with two slashes.
  const std::string base = topDir == "/" ? std::string() : topDir;
  struct stat info {};
  const std::string shared = base + "/.Trash";
  if (::lstat(shared.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX)) {
    const std::string own = shared + "/" + uid;
    // When the folder in the shared trash cannot be made, the user's own one below is tried.
    if (EnsureDirectory(own, 0700)) return own;
  }
  const std::string own = base + "/.Trash-" + uid;
  // A folder of that name owned by another user is not used; the empty result tells the caller
  // there is no trash here.
  if (!EnsureDirectory(own, 0700) || ::lstat(own.c_str(), &info) != 0 || info.st_uid != ::getuid()) return {};
  return own;
}

}  // namespace

TDiskCommands::TDiskCommands(std::string trashHome) : TrashHome(std::move(trashHome)) {
  if (!TrashHome.empty()) return;
  // A relative value is passed over. With neither variable usable TrashHome stays empty, and
  // MoveToTrash goes to the trash of the entry's file system.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
    TrashHome = std::string(data) + "/Trash";
  else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    TrashHome = std::string(home) + "/.local/share/Trash";
}

bool TDiskCommands::Exists(std::string_view path) const {
  const TParent parent = OpenParent(path);
  struct stat info {};
  return parent.Fd.IsValid() && StatAt(parent.Fd.Get(), parent.Name, info);
}

bool TDiskCommands::IsDirectory(std::string_view path) const {
  const TParent parent = OpenParent(path);
  struct stat info {};
  return parent.Fd.IsValid() && StatAt(parent.Fd.Get(), parent.Name, info) && S_ISDIR(info.st_mode);
}

TDiskResult TDiskCommands::DeleteFile(std::string_view file) const {
  const TParent parent = OpenParent(file);
  if (!parent.Fd.IsValid()) return Failed("", parent.Error);
  struct stat info {};
  if (!StatAt(parent.Fd.Get(), parent.Name, info)) return Failed(parent.Name, errno);
  // Checked beforehand so that a directory is reported as EISDIR.
  if (S_ISDIR(info.st_mode)) return Failed(parent.Name, EISDIR);
  if (::unlinkat(parent.Fd.Get(), parent.Name.c_str(), 0) != 0) return Failed(parent.Name, errno);
  return {true, {}};
}

// Works depth first without recursion: the top frame's entries are removed one by one,
// sub-directories become new frames, and an emptied frame is removed through the one below it. A
// failure does not stop the walk, except when the way back up is lost; the first one is reported.
TDiskResult TDiskCommands::DeleteDirectoryTree(std::string_view directory) const {
  TParent parent = OpenParent(directory);
  if (!parent.Fd.IsValid()) return Failed("", parent.Error);
  std::vector<TFrame> frames;
  // The first frame is the parent: it is never listed, only asked to remove the directory.
  struct stat self {};
  if (!StatAt(parent.Fd.Get(), parent.Name, self)) return Failed(parent.Name, errno);
  if (!S_ISDIR(self.st_mode)) return Failed(parent.Name, ENOTDIR);
  // Reuses self for the parent's own identity, which frame 0 carries from here on.
  if (::fstat(parent.Fd.Get(), &self) != 0) return Failed("", errno);
  frames.push_back({std::move(parent.Fd), self.st_dev, self.st_ino, {}, {}});
  frames.back().Pending.push_back({parent.Name, true});
  TDiskResult result{true, {}};
  // Keeps the first failure only; later ones, such as a directory not empty because of it, would
  // hide the cause. The path is built from the frames as they stand, so name must not be on the
  // stack itself.
  const auto fail = [&](std::string_view name, int error) {
    if (result.Done) result = Failed(ShownPath(frames, name), error);
  };
  while (!frames.empty()) {
    TFrame& top = frames.back();
    if (top.Pending.empty()) {
      // Moved out before the pop destroys it: its descriptor is still needed for ".." and its name
      // for the removal.
      TFrame done = std::move(top);
      frames.pop_back();
      // The popped frame was the parent of the tree, which is not to be removed.
      if (frames.empty()) break;
      TFrame& above = frames.back();
      if (!above.Fd.IsValid()) {
        // Back up through "..", which must lead to the directory the walk came down from.
        above.Fd.Reset(::openat(done.Fd.Get(), "..", kDirFlags));
        struct stat info {};
        if (!above.Fd.IsValid() || ::fstat(above.Fd.Get(), &info) != 0 || info.st_dev != above.Device ||
            info.st_ino != above.Inode) {
          fail(done.Name, above.Fd.IsValid() ? ESTALE : errno);
          return result;  // the tree moved meanwhile: nothing above is touched
        }
      }
      done.Fd.Reset();
      if (::unlinkat(above.Fd.Get(), done.Name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) fail(done.Name, errno);
      continue;
    }
    // Taken out before any push, since growing frames may move them and leave top dangling.
    TEntry entry = std::move(top.Pending.back());
    top.Pending.pop_back();
    if (!entry.Directory) {
      // An entry that is already gone counts as removed.
      if (::unlinkat(top.Fd.Get(), entry.Name.c_str(), 0) == 0 || errno == ENOENT) continue;
      // EISDIR means that a directory now stands where something else was listed; it goes on to be
      // opened as one.
      if (errno != EISDIR) {
        fail(entry.Name, errno);
        continue;
      }
    }
    TFrame child;
    child.Fd.Reset(::openat(top.Fd.Get(), entry.Name.c_str(), kDirFlags));
    if (!child.Fd.IsValid()) {
      const int error = errno;
      // A link or file where a directory was listed is removed as what it is.
      if ((error == ENOTDIR || error == ELOOP) && ::unlinkat(top.Fd.Get(), entry.Name.c_str(), 0) == 0) continue;
      if (error != ENOENT) fail(entry.Name, error);
      continue;
    }
    struct stat info {};
    if (::fstat(child.Fd.Get(), &info) != 0) {
      fail(entry.Name, errno);
      continue;
    }
    child.Device = info.st_dev;
    child.Inode = info.st_ino;
    child.Name = std::move(entry.Name);
    // A partly read directory is still walked, so what was listed gets removed.
    if (const int error = ReadEntries(child.Fd.Get(), child.Pending); error != 0) fail(child.Name, error);
    frames.push_back(std::move(child));
    // At 129 frames this closes frame 1, at 130 frame 2. Frame 0 is never reached and stays open,
    // leaving 128 descriptors at most.
    if (frames.size() > kOpenFrames) frames[frames.size() - kOpenFrames].Fd.Reset();
  }
  return result;
}

TDiskResult TDiskCommands::MoveToTrash(std::string_view path) const {
  const TParent parent = OpenParent(path);
  if (!parent.Fd.IsValid()) return Failed("", parent.Error);
  struct stat entry {};
  if (!StatAt(parent.Fd.Get(), parent.Name, entry)) return Failed(parent.Name, errno);
  std::string absolute(path);
  while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();

  // The home trash when it is on the entry's file system, else the trash at the top of that.
  std::string trash;
  // What the note records: the full path for the home trash, a path relative to the mount point
  // for the trash of another file system.
  std::string shownPath = absolute;
  struct stat info {};
  // The move is a rename, which cannot cross file systems, so the devices must match.
  if (!TrashHome.empty() && EnsureDirectories(TrashHome, 0700) && ::stat(TrashHome.c_str(), &info) == 0 &&
      info.st_dev == entry.st_dev) {
    trash = TrashHome;
  } else {
    const std::string top = MountOf(absolute.substr(0, absolute.size() - parent.Name.size())).MountPoint;
    if (!top.empty() && ::stat(top.c_str(), &info) == 0 && info.st_dev == entry.st_dev) {
      trash = TopDirectoryTrash(top);
      // With top "/mnt/d", "/mnt/d/a/b" is recorded as "a/b".
      if (top != "/" && absolute.starts_with(top + "/")) shownPath = absolute.substr(top.size() + 1);
    }
    if (trash.empty()) return Failed("no trash folder on its file system", EXDEV);
  }
  if (!EnsureDirectory(trash + "/files", 0700) || !EnsureDirectory(trash + "/info", 0700))
    return Failed(trash, errno ? errno : ENOTDIR);
  const TUniqueFd files(::open((trash + "/files").c_str(), kDirFlags));
  const TUniqueFd infos(::open((trash + "/info").c_str(), kDirFlags));
  if (!files.IsValid() || !infos.IsValid()) return Failed(trash, errno);

  const std::string text =
      "[Trash Info]\nPath=" + PercentEncoded(shownPath) + "\nDeletionDate=" + LocalNowText("%Y-%m-%dT%H:%M:%S") + "\n";
  // A long name leaves room for the numbering and ".trashinfo".
  const std::string base = parent.Name.size() > 200 ? parent.Name.substr(0, 200) : parent.Name;
  // Tries "a", then "a.2", "a.3" and so on up to "a.9999".
  for (int n = 1; n < 10000; ++n) {
    const std::string name = n == 1 ? base : base + "." + std::to_string(n);
    const std::string infoName = name + ".trashinfo";
    // O_EXCL claims the name: of two movers at once only one can create the note, the other takes
    // the next number.
    const TUniqueFd note(::openat(infos.Get(), infoName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!note.IsValid()) {
      if (errno == EEXIST) continue;
      return Failed(trash, errno);
    }
    if (::write(note.Get(), text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      const int error = errno ? errno : EIO;
      ::unlinkat(infos.Get(), infoName.c_str(), 0);
      return Failed(trash, error);
    }
    // RENAME_NOREPLACE keeps an earlier trashed entry that has this name but no note; the new note
    // is then withdrawn and the next number tried.
    if (::renameat2(parent.Fd.Get(), parent.Name.c_str(), files.Get(), name.c_str(), RENAME_NOREPLACE) == 0)
      return {true, {}};
    const int error = errno;
    ::unlinkat(infos.Get(), infoName.c_str(), 0);
    if (error == EEXIST) continue;
    return Failed(parent.Name, error);
  }
  return Failed(trash, EEXIST);
}

// The program's errno comes back through a pipe that closes on exec: a started program leaves it
// empty, a failed start writes the error.
TDiskResult TDiskCommands::StartProgramIn(std::string_view directory, const std::vector<std::string>& argv) const {
  if (argv.empty()) return Failed("", EINVAL);
  std::string_view path = directory;
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const TUniqueFd dir(OpenDirectoryBelow(AT_FDCWD, path));
  if (!dir.IsValid()) return Failed("", errno);
  // Built before the fork, so the new process need not allocate. The pointers borrow the strings
  // of argv, and execvp needs the closing null.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return Failed(argv[0], errno);
  // The program runs in a grandchild, so that it belongs to no one once the child is gone.
  const pid_t child = ::fork();
  if (child < 0) {
    const int error = errno;
    ::close(report[0]);
    ::close(report[1]);
    return Failed(argv[0], error);
  }
  if (child == 0) {
    ::setsid();
    const pid_t program = ::fork();
    if (program == 0) {
      int error = 0;
      // Changing by descriptor works for a directory whose path is too long for chdir.
      if (::fchdir(dir.Get()) != 0) error = errno;
      if (error == 0) {
        ::execvp(args[0], args.data());
        error = errno;
      }
      [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
      ::_exit(127);
    }
    if (program < 0) {
      // The second fork failed; the child reports it in the same way.
      const int error = errno;
      [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
    }
    ::_exit(0);
  }
  ::close(report[1]);
  int status = 0;
  // The child exits at once, so this wait is short and leaves no zombie; the orphaned program is
  // reaped by the system.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got = 0;
  // Ends when the write ends are closed: the caller's above, the child's by its exit, the
  // program's by exec or exit.
  while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  // Nothing read means that exec succeeded.
  if (got == static_cast<ssize_t>(sizeof error) && error != 0) return Failed(argv[0], error);
  return {true, {}};
}

std::string FileUrlOf(std::string_view path) { return "file://" + PercentEncoded(path); }

std::string ShellTextOf(std::string_view path) {
  if (IsPlainText(path)) return std::string(path);
  static const char* const kHex = "0123456789abcdef";
  // "a", a newline and "b" come out as $'a\x0ab'.
  std::string out = "$'";
  for (const char c : path) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\'' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20 || b >= 0x7f) {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out + "'";
}

}  // namespace orvalis
