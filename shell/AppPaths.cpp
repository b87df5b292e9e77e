/*
 * Works out the program's folders as plain strings, without creating any. ORVALIS_HOME takes
 * precedence over everything; without it the XDG variables are used, each with its own fallback
 * under the home directory. The variables are read through a lookup function, so the same rules
 * work on the real environment or on a substitute.
 */
#include "shell/AppPaths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/PathRoutines.h"

#ifndef ORVALIS_SHARE_DIR
#define ORVALIS_SHARE_DIR "/usr/local/share/orvalis"
#endif

namespace orvalis {
namespace {

constexpr std::string_view kAppFolder = "Orvalis";
constexpr std::string_view kRegistryFile = "Kestrune/Orvalis.conf";

// XDG folders must be absolute; a relative or empty value is ignored.
std::optional<std::string> AbsoluteVariable(const TEnvironmentLookup& lookup, std::string_view name) {
  std::optional<std::string> value = lookup(name);
  if (!value || !value->starts_with('/')) return std::nullopt;
  return RemoveTrailingSeparator(*value);
}

// Tries HOME, then the user database, then settles for /tmp.
std::string HomeDirectory(const TEnvironmentLookup& lookup) {
  if (auto home = AbsoluteVariable(lookup, "HOME")) return *home;
  // Holds the strings that entry points to, so it must live until pw_dir has been copied.
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  // A return of 0 with found still null means the user has no entry.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    return RemoveTrailingSeparator(found->pw_dir);
  return "/tmp";
}

}  // namespace

TAppPaths TAppPaths::UnderHome(std::string_view home, std::string_view shareDirectory) {
  const std::string root = RemoveTrailingSeparator(home);
  return {root, root, RemoveTrailingSeparator(shareDirectory), JoinPath(root, kRegistryFile)};
}

TAppPaths TAppPaths::FromEnvironment(const TEnvironmentLookup& lookup) {
  const std::string share = InstalledShareDirectory();
  if (auto home = AbsoluteVariable(lookup, "ORVALIS_HOME")) return UnderHome(*home, share);

  const std::string userHome = HomeDirectory(lookup);
  // With only HOME=/home/u set, settings go to /home/u/.config/Orvalis and data to
  // /home/u/.local/share/Orvalis.
  const std::string config = AbsoluteVariable(lookup, "XDG_CONFIG_HOME").value_or(JoinPath(userHome, ".config"));
  const std::string data = AbsoluteVariable(lookup, "XDG_DATA_HOME").value_or(JoinPath(userHome, ".local/share"));
  return {JoinPath(config, kAppFolder), JoinPath(data, kAppFolder), share, JoinPath(config, kRegistryFile)};
}

TAppPaths TAppPaths::FromProcessEnvironment() {
  return FromEnvironment([](std::string_view name) -> std::optional<std::string> {
    // getenv needs a null-terminated name, hence the copy.
    const char* value = std::getenv(std::string(name).c_str());
    if (!value) return std::nullopt;
    return std::string(value);
  });
}

std::string InstalledShareDirectory() {
  // Run from the build tree (./run), the program takes its files from the source tree.
  struct stat info {};
  // A plain file at this path does not count as the folder.
  if (::stat(ORVALIS_SHARE_DIR, &info) == 0 && S_ISDIR(info.st_mode)) return ORVALIS_SHARE_DIR;
  return ORVALIS_SOURCE_SHARE_DIR;
}

}  // namespace orvalis
