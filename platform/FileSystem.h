// File operations the program performs on the user's behalf.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvalis {

// Creates target (with parents) and copies each entry of source into it, never overwriting.
bool CopyDirectoryEntries(std::string_view source, std::string_view target);
// Bytes the file occupies on disk (blocks x 512), nullopt when it cannot be read.
std::optional<uint64_t> AllocatedSizeOf(std::string_view path);
std::string TempPath();
// Whether path names a regular file (a symbolic link counts as what it points to).
bool FileExists(std::string_view path);
// 0 when path names a directory (a symbolic link counts as what it points to), else the errno
// that says why it cannot be entered (ENOTDIR for anything else that is there).
int DirectoryError(std::string_view path);
bool IsExistingDirectory(std::string_view path);

}  // namespace orvalis
