/*
 * Joins, trims and compares paths purely as text: the file system is not asked, so links and ".."
 * stay unresolved. RebasedPath builds on IsBelow for the whole-component test and on
 * RemoveTrailingSeparator for the new prefix.
 */
#include "engine/PathRoutines.h"

#include <cctype>

namespace orvalis {

std::string JoinPath(std::string_view directory, std::string_view name, char separator) {
  if (directory.empty()) return std::string(name);
  // Sized once: a sub-directory's path is made per directory of a Sizing.
  std::string joined;
  joined.reserve(directory.size() + 1 + name.size());
  joined += directory;
  if (joined.back() != separator) joined += separator;
  joined += name;
  return joined;
}

std::string RemoveTrailingSeparator(std::string_view path, char separator) {
  if (path.empty() || path.back() != separator) return std::string(path);
  // A drive root such as C:\ keeps its separator; so does the file-system root "/".
  if (separator == '\\' && path.size() < 4) return std::string(path);
  if (separator == '/' && path.size() == 1) return std::string(path);
  // One separator comes off per call: /a// becomes /a/.
  return std::string(path.substr(0, path.size() - 1));
}

std::string EnsureTrailingSeparator(std::string_view path, char separator) {
  std::string result(path);
  if (!result.empty() && result.back() != separator) result += separator;
  return result;
}

std::string LastPathComponent(std::string_view path) {
  // A single forward slash anywhere makes it the separator; backslashes then count as part of the
  // names.
  const char separator = path.find('/') != std::string_view::npos ? '/' : '\\';
  std::string text(path);
  if (!text.empty() && text.back() == separator) text.back() = ' ';
  const size_t last = text.rfind(separator);
  return last == std::string::npos ? text : text.substr(last + 1);
}

std::string UncRoot(std::string_view path) {
  if (path.size() < 3 || path[0] != '\\' || path[1] != '\\') return {};
  const size_t serverEnd = path.find('\\', 2);
  // Needed before the next search: npos + 1 wraps to 0, which would find the leading backslash and
  // return an empty root.
  if (serverEnd == std::string_view::npos) return std::string(path);
  const size_t shareEnd = path.find('\\', serverEnd + 1);
  // With no backslash after the share, shareEnd is npos and the whole path is returned.
  return std::string(path.substr(0, shareEnd));
}

bool IsFtpEntry(std::string_view entry) {
  static constexpr std::string_view kPrefix = "FTP:";
  if (entry.size() < kPrefix.size()) return false;
  for (size_t i = 0; i < kPrefix.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(entry[i])) != kPrefix[i]) return false;
  return true;
}

bool IsBelow(std::string_view path, std::string_view folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  if (!path.starts_with(folder)) return false;
  // The character after the folder must be a slash, so /data/older is not below /data/old. The
  // root is let through separately because its own slash is already matched.
  return path.size() == folder.size() || folder == "/" || path[folder.size()] == '/';
}

std::string RebasedPath(std::string_view path, std::string_view from, std::string_view to) {
  while (from.size() > 1 && from.back() == '/') from.remove_suffix(1);
  if (from.empty() || from == "/" || !IsBelow(path, from)) return std::string(path);
  // The remainder brings its own leading slash, hence the trimmed prefix: /a/b/c moved from /a/b
  // to /x/ gives /x/c.
  return RemoveTrailingSeparator(to) + std::string(path.substr(from.size()));
}

}  // namespace orvalis
