/*
 * Answers questions about paths and copies directory entries through stat calls and the error_code
 * forms of std::filesystem. The type checks follow symbolic links, while the size query and the
 * copied entries take a link as itself.
 */
#include "platform/FileSystem.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace orvalis {
namespace fs = std::filesystem;

bool CopyDirectoryEntries(std::string_view source, std::string_view target) {
  std::error_code error;
  fs::create_directories(fs::path(std::string(target)), error);
  if (error) return false;
  for (fs::directory_iterator it(fs::path(std::string(source)), error), end; !error && it != end; it.increment(error)) {
    // Contents of subdirectories come along only because of recursive; links are recreated as
    // links, not followed.
    fs::copy(it->path(), fs::path(std::string(target)) / it->path().filename(),
             fs::copy_options::skip_existing | fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
  }
  return !error;
}

std::optional<uint64_t> AllocatedSizeOf(std::string_view path) {
  struct stat info {};
  if (::lstat(std::string(path).c_str(), &info) != 0) return std::nullopt;
  // st_blocks counts 512-byte units whatever the file system's block size: 8 blocks give 4096
  // bytes, even for a 1-byte file.
  return static_cast<uint64_t>(info.st_blocks) * 512u;
}

std::string TempPath() {
  std::error_code error;
  fs::path dir = fs::temp_directory_path(error);
  // The closing slash lets a file name be appended directly.
  return error ? std::string("/tmp/") : dir.string() + "/";
}

bool FileExists(std::string_view path) {
  struct stat info {};
  return !path.empty() && ::stat(std::string(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int DirectoryError(std::string_view path) {
  if (path.empty()) return ENOENT;
  struct stat info {};
  if (::stat(std::string(path).c_str(), &info) != 0) return errno;
  return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

bool IsExistingDirectory(std::string_view path) { return DirectoryError(path) == 0; }

}  // namespace orvalis
