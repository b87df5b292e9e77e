// Joining and trimming of paths. Local paths use the native "/"; FTP paths also use "/"; the
// "\" rules stay for paths that carry drive letters or UNC names.
#pragma once

#include <string>
#include <string_view>

namespace orvalis {

inline constexpr char kPathSeparator = '/';

std::string JoinPath(std::string_view directory, std::string_view name, char separator = kPathSeparator);
std::string RemoveTrailingSeparator(std::string_view path, char separator = kPathSeparator);
std::string EnsureTrailingSeparator(std::string_view path, char separator = kPathSeparator);
std::string LastPathComponent(std::string_view path);
std::string UncRoot(std::string_view path);
// Whether path is folder itself or lies below it, comparing whole components.
bool IsBelow(std::string_view path, std::string_view folder);
// path with the folder from at its start replaced by to; path itself when it is not below from.
std::string RebasedPath(std::string_view path, std::string_view from, std::string_view to);
// Whether a directory entry of a Sizing names an FTP site: it starts with "FTP:" in any case.
bool IsFtpEntry(std::string_view entry);

}  // namespace orvalis
