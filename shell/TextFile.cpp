/*
 * Reads small files whole and replaces them through a temporary file. Both functions hand ordinary
 * failures back as text: the reader in its result's Error, the writer as its return value.
 */
#include "shell/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/HandledException.h"
#include "platform/SafeTarget.h"
#include "platform/UniqueFd.h"

namespace orvalis {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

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
  // The checks ask the open descriptor, not the path, so they concern the very file that is read
  // even if the path is replaced meanwhile.
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) {
    result.Error = ErrnoText(errno);
    return result;
  }
  // Opening a directory read-only succeeds, so it has to be turned away here.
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
    // The size from fstat is only a first check: a file can grow while it is read, and some
    // special files report 0. Exactly 16 MiB (16777216 bytes) is still accepted; one byte more is
    // refused. Text is cleared so that no caller takes a part for the whole.
    if (result.Text.size() > kMaxTextFileSize) {
      result.Error = "file is larger than " + std::to_string(kMaxTextFileSize / (1024 * 1024)) + " MiB";
      result.Text.clear();
      return result;
    }
  }
  return result;
}

std::string WriteTextFileAtomically(const std::string& path, std::string_view content) {
  const fs::path parent = fs::path(path).parent_path();
  std::error_code error;
  // A bare file name such as "notes.txt" has no parent, so there is no folder to create.
  if (!parent.empty()) {
    fs::create_directories(parent, error);
    if (error) return "cannot create folder " + parent.string() + ": " + error.message();
  }
  try {
    TSafeTargetFile file(path);
    file.Write(content);
    file.Commit();
  } catch (const ESafeTargetError& failure) {
    NoteHandledException("Writing a text file", failure);
    return failure.what();
  }
  return {};
}

}  // namespace orvalis
