/*
 * Resolves the target name to an open folder and a final name, creates a temporary file in that
 * folder and renames it over the final name. The constructor does the checking and the creating;
 * Write calls follow, then Commit, and the destructor unlinks the temporary name unless Commit got
 * through. These steps work relative to the folder's descriptor, so a directory swapped in along
 * the path after the check does not redirect them. Where the temporary file is not permitted, the
 * existing file is opened and written directly, and Commit has nothing to rename.
 */
#include "platform/SafeTarget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "platform/OutputNotice.h"
#include "platform/PhaseClock.h"

namespace orvalis {
namespace {

// A loop of links ends at this count with ELOOP.
constexpr int kMaxLinkHops = 40;

struct TSplitPath {
  std::string Folder;
  std::string Name;
};

// "report.txt" gives folder "." and "/report.txt" gives "/". A path ending in a slash gives an
// empty name, which the constructor rejects as a directory.
TSplitPath Split(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The kernel's protected_symlinks rule, applied to our own following of the final name.
bool MayFollow(const struct stat& folder, const struct stat& link) {
  const bool stickyShared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !stickyShared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

std::string ReadLinkAt(int folder, const std::string& name) {
  std::string text(4096, '\0');
  for (;;) {
    const ssize_t length = ::readlinkat(folder, name.c_str(), text.data(), text.size());
    if (length < 0) return {};
    // readlinkat cuts a long text without an error, so a result that fills the buffer may be
    // incomplete; it is read again with twice the room.
    if (static_cast<size_t>(length) < text.size()) {
      text.resize(static_cast<size_t>(length));
      return text;
    }
    text.resize(text.size() * 2);
  }
}

std::string RandomSuffix() {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string suffix(8, 'x');
  for (char& c : suffix) c = kLetters[random() % (sizeof kLetters - 1)];
  return suffix;
}

mode_t DefaultMode() {
  // The mask can be read only by setting it, so the old one is put back at once. A mask of 027
  // gives a new file the mode 0640.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return 0666 & ~mask;
}

// The errors that mean the folder itself forbids new files. Others, such as a full disk, must not
// lead to truncating the old file.
bool CannotCreateHere(int error) { return error == EACCES || error == EPERM || error == EROFS; }

}  // namespace

void TSafeTargetFile::Fail(std::string_view what, int error) const {
  throw ESafeTargetError(std::string(what) + " \"" + TargetPath + "\": " + std::strerror(error), std::strerror(error));
}

void TSafeTargetFile::Refuse(const std::string& reason) const {
  throw ESafeTargetError("\"" + TargetPath + "\" " + reason, reason);
}

TSafeTargetFile::TSafeTargetFile(const std::string& target) : TargetPath(target) {
  if (target.empty()) throw ESafeTargetError("No file name was given", "no file name was given");
  std::string path = target;
  struct stat existing {};
  bool exists = false;
  for (int hop = 0;; ++hop) {
    if (hop == kMaxLinkHops) Fail("Cannot create file", ELOOP);
    TSplitPath split = Split(path);
    if (split.Name.empty() || split.Name == "." || split.Name == "..") Fail("Cannot create file", EISDIR);
    // O_PATH asks for no read permission on the folder and is enough for the calls made relative
    // to it.
    Folder.Reset(::open(split.Folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!Folder.IsValid()) Fail("Cannot create file", errno);
    FinalName = std::move(split.Name);
    if (::fstatat(Folder.Get(), FinalName.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) Fail("Cannot create file", errno);
      break;
    }
    if (!S_ISLNK(existing.st_mode)) {
      exists = true;
      break;
    }
    struct stat folder {};
    if (::fstat(Folder.Get(), &folder) != 0) Fail("Cannot create file", errno);
    if (!MayFollow(folder, existing))
      Refuse("is a symbolic link of another user in a folder anyone may write to; it is not followed");
    const std::string link = ReadLinkAt(Folder.Get(), FinalName);
    if (link.empty()) Fail("Cannot create file", errno);
    // A relative link counts from the folder that holds it: "out/latest" pointing to "run7.txt"
    // leads on to "out/run7.txt".
    path = link.starts_with('/') ? link : split.Folder + "/" + link;
  }
  // Renaming over a device, a FIFO or a directory would put a plain file in its place.
  if (exists && !S_ISREG(existing.st_mode)) Refuse("exists and is not a regular file; it is not replaced");

  const mode_t mode = exists ? (existing.st_mode & 07777) : DefaultMode();
  int createError = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    // A short name, so that a long valid target name stays within the name limit.
    std::string name = ".orvalis-" + RandomSuffix();
    // Mode 0600 keeps other users out until the final owner and mode are set below. O_EXCL turns a
    // name already taken into EEXIST, the one error another random name can cure.
    File.Reset(::openat(Folder.Get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (File.IsValid()) {
      TempName = std::move(name);
      break;
    }
    createError = errno;
    if (createError != EEXIST) break;
  }
  if (!File.IsValid()) {
    if (!exists || !CannotCreateHere(createError)) Fail("Cannot create file", createError);
    // A read-only folder holding a writable report: truncate and write that file itself.
    File.Reset(::openat(Folder.Get(), FinalName.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
    if (!File.IsValid()) Fail("Cannot create file", createError);
    // TempName stays empty on this path, so the destructor unlinks nothing.
    WrittenInPlace = true;
    return;
  }
  // The owner and group first: a change of owner clears the set-id bits the mode may restore.
  if (exists && ::fchown(File.Get(), existing.st_uid, existing.st_gid) != 0)
    (void)::fchown(File.Get(), static_cast<uid_t>(-1), existing.st_gid);
  ::fchmod(File.Get(), mode);
}

TSafeTargetFile::~TSafeTargetFile() {
  File.Reset();
  if (!Committed && !TempName.empty()) ::unlinkat(Folder.Get(), TempName.c_str(), 0);
}

void TSafeTargetFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(File.Get(), bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write file", errno);
    }
    // write may take fewer bytes than asked; the rest goes out in the next round.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void TSafeTargetFile::Commit() {
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  if (::fsync(File.Get()) != 0) Fail("Cannot write file", errno);
  MarkPhase("results-fsync");
  File.Reset();
  if (WrittenInPlace) {
    Committed = true;
    OutputNotice("No temporary file could be made beside \"" + TargetPath + "\"; the file was written in place");
    return;
  }
  // A name swapped in since the check is replaced itself by the rename, never followed.
  if (::renameat(Folder.Get(), TempName.c_str(), Folder.Get(), FinalName.c_str()) != 0)
    Fail("Cannot replace file", errno);
  MarkPhase("results-rename");
  // Set only after the rename has succeeded, so that a failed one leaves the temporary file for
  // the destructor to remove.
  Committed = true;
}

}  // namespace orvalis
