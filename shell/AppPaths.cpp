/*
 * Works out the folders for settings, data, state and shared files. ORVALIS_HOME puts all but the
 * shared files under one folder; otherwise the XDG variables decide, with the usual folders under
 * the home directory as fallback. Variables come through a lookup function, but the shared folder
 * is searched for from the executable and the process's own XDG_DATA_DIRS, once per process.
 */
#include "shell/AppPaths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/PathRoutines.h"
#include "platform/ExecutablePath.h"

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

// HOME comes first, then the user's entry in the password database, then /tmp, so the result is
// never empty.
std::string HomeDirectory(const TEnvironmentLookup& lookup) {
  if (auto home = AbsoluteVariable(lookup, "HOME")) return *home;
  // The entry's strings point into this buffer, so it must live until pw_dir has been copied into
  // the result.
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    return RemoveTrailingSeparator(found->pw_dir);
  return "/tmp";
}

}  // namespace

// For /srv/app the settings file is /srv/app/Kestrune/Orvalis.conf and the state folder
// /srv/app/State.
TAppPaths TAppPaths::UnderHome(std::string_view home, std::string_view shareDirectory) {
  const std::string root = RemoveTrailingSeparator(home);
  return {root, root, RemoveTrailingSeparator(shareDirectory), JoinPath(root, kRegistryFile), JoinPath(root, "State"),
          root};
}

TAppPaths TAppPaths::FromEnvironment(const TEnvironmentLookup& lookup) {
  const std::string share = InstalledShareDirectory();
  if (auto home = AbsoluteVariable(lookup, "ORVALIS_HOME")) return UnderHome(*home, share);

  const std::string userHome = HomeDirectory(lookup);
  const std::string config = AbsoluteVariable(lookup, "XDG_CONFIG_HOME").value_or(JoinPath(userHome, ".config"));
  const std::string data = AbsoluteVariable(lookup, "XDG_DATA_HOME").value_or(JoinPath(userHome, ".local/share"));
  const std::string state = AbsoluteVariable(lookup, "XDG_STATE_HOME").value_or(JoinPath(userHome, ".local/state"));
  // The settings file lies beside the application's folder, not in it: by default
  // .config/Kestrune/Orvalis.conf next to .config/Orvalis.
  return {JoinPath(config, kAppFolder), JoinPath(data, kAppFolder), share, JoinPath(config, kRegistryFile),
          JoinPath(state, kAppFolder)};
}

TAppPaths TAppPaths::FromProcessEnvironment() {
  return FromEnvironment([](std::string_view name) -> std::optional<std::string> {
    // getenv needs a null at the end, which a string_view does not promise, hence the copy.
    const char* value = std::getenv(std::string(name).c_str());
    if (!value) return std::nullopt;
    return std::string(value);
  });
}

std::string InstalledShareDirectory() {
  static const std::string found = FindShareDirectory(ExecutableDirectory(), std::getenv("XDG_DATA_DIRS"));
  return found;
}

std::string FindShareDirectory(const std::string& executableDirectory, const char* xdgDataDirs) {
  // bin/ and libexec/orvalis/ of one prefix; the build tree links its share/orvalis to the sources.
  std::vector<std::string> candidates;
  if (!executableDirectory.empty()) {
    candidates.push_back(JoinPath(executableDirectory, "../share/orvalis"));
    candidates.push_back(JoinPath(executableDirectory, "../../share/orvalis"));
  }
  const std::string dataDirs = xdgDataDirs && *xdgDataDirs ? xdgDataDirs : "/usr/local/share:/usr/share";
  // Empty and relative entries are skipped: "/a::b:/c/" adds /a/orvalis and /c/orvalis. After the
  // last entry start is size + 1, which ends the loop.
  for (size_t start = 0; start <= dataDirs.size();) {
    size_t end = dataDirs.find(':', start);
    if (end == std::string::npos) end = dataDirs.size();
    const std::string folder = dataDirs.substr(start, end - start);
    if (folder.starts_with('/')) candidates.push_back(JoinPath(RemoveTrailingSeparator(folder), "orvalis"));
    start = end + 1;
  }
  for (const std::string& candidate : candidates) {
    struct stat info {};
    // A candidate counts only if it holds a Reports folder; the first such one wins.
    const std::string reports = JoinPath(candidate, "Reports");
    if (::stat(reports.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
      return std::filesystem::path(candidate).lexically_normal().string();
  }
  if (candidates.empty()) return "/usr/share/orvalis";
  // With no match the first candidate is returned all the same, its ".." folded:
  // /opt/x/bin/../share/orvalis becomes /opt/x/share/orvalis.
  return std::filesystem::path(candidates.front()).lexically_normal().string();
}

}  // namespace orvalis
