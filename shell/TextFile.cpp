/*
 * Reads small text files whole and replaces them in one step. ReadTextFile tells a missing file
 * from an unreadable one, so a caller that rewrites a file can avoid destroying content it never
 * saw. WriteTextFileAtomically fills a temporary file and renames it over the target; a failure
 * after the temporary file is created removes it and returns the reason.
 */
#include "shell/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/UniqueFd.h"

namespace orvalis {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

// The file the rename must replace: the target of a symbolic link, so that a linked
// configuration stays linked.
std::string RenameTarget(const std::string& path) {
  std::error_code error;
  // A rename over the link itself would put a regular file in its place. If the target cannot be
  // resolved, path is used as given.
  if (fs::is_symlink(fs::symlink_status(path, error))) {
    const fs::path target = fs::weakly_canonical(path, error);
    if (!error) return target.string();
  }
  return path;
}

bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take only part of the content: of 10 bytes with 4 taken, 6 remain for the next
    // round.
    content.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

TTextFileRead ReadTextFile(const std::string& path) {
  TTextFileRead result;
  TUniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.IsValid()) {
    // A file standing where a folder should be also means there is no such file.
    if (errno != ENOENT && errno != ENOTDIR) {
      result.Exists = true;
      result.Error = ErrnoText(errno);
    }
    return result;
  }
  result.Exists = true;
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) {
    result.Error = ErrnoText(errno);
    return result;
  }
  if (S_ISDIR(info.st_mode)) {
    result.Error = ErrnoText(EISDIR);
    return result;
  }
  if (static_cast<uint64_t>(info.st_size) > kMaxTextFileSize) {
    result.Error = "file is larger than " + std::to_string(kMaxTextFileSize / (1024 * 1024)) + " MiB";
    return result;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      result.Error = ErrnoText(errno);
      result.Text.clear();
      return result;
    }
    if (got == 0) break;
    result.Text.append(buffer, static_cast<size_t>(got));
    // Checked again while reading, because the file can grow after fstat.
    if (result.Text.size() > kMaxTextFileSize) {
      result.Error = "file is larger than " + std::to_string(kMaxTextFileSize / (1024 * 1024)) + " MiB";
      result.Text.clear();
      return result;
    }
  }
  return result;
}

std::string WriteTextFileAtomically(const std::string& path, std::string_view content) {
  const std::string target = RenameTarget(path);
  const fs::path parent = fs::path(target).parent_path();
  std::error_code error;
  if (!parent.empty()) {
    fs::create_directories(parent, error);
    if (error) return "cannot create folder " + parent.string() + ": " + error.message();
  }

  mode_t mode = 0644;
  struct stat existing {};
  // The mask drops the file type bits and keeps the permissions; a new file gets 0644.
  if (::stat(target.c_str(), &existing) == 0) mode = existing.st_mode & 07777;

  // Placed beside the target so that the rename stays within one folder; mkstemp fills in the X's
  // in this string.
  std::string temp = target + ".XXXXXX";
  TUniqueFd fd(::mkstemp(temp.data()));
  if (!fd.IsValid()) return "cannot create a file in " + parent.string() + ": " + ErrnoText(errno);

  const auto fail = [&](const std::string& what) {
    // Closing and unlinking may change errno, so the cause is saved first.
    const int saved = errno;
    fd.Reset();
    ::unlink(temp.c_str());
    return what + ": " + ErrnoText(saved);
  };
  if (!WriteAll(fd.Get(), content)) return fail("cannot write " + temp);
  // mkstemp gives access to the owner only, so the wanted mode is set here.
  if (::fchmod(fd.Get(), mode) != 0) return fail("cannot set permissions of " + temp);
  // The data must reach the disk before the rename makes it the current file.
  if (::fsync(fd.Get()) != 0) return fail("cannot flush " + temp);
  fd.Reset();
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temp.c_str());
    return "cannot replace " + target + ": " + ErrnoText(saved);
  }
  return {};
}

}  // namespace orvalis
