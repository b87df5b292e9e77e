// Whole-file reads and atomic replacement for small text files the user may also edit.
#pragma once

#include <string>
#include <string_view>

namespace orvalis {

struct TTextFileRead {
  bool Exists = false;  // false with an empty Error: no such file, which callers treat as empty
  std::string Text;
  std::string Error;  // set when the file exists but could not be read
};

// Files larger than this are refused rather than read into memory.
inline constexpr size_t kMaxTextFileSize = 16 * 1024 * 1024;

TTextFileRead ReadTextFile(const std::string& path);

// Writes content to a temporary file beside path and renames it over path, so a crash or a
// full disk leaves either the old file or the new one, never half of one. Creates missing
// parent folders and goes through the safe-target routine (platform/SafeTarget.h). Returns an
// empty string on success, else the reason.
std::string WriteTextFileAtomically(const std::string& path, std::string_view content);

}  // namespace orvalis
