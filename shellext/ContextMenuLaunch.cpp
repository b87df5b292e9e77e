/*
 * Checks a file manager's selection, finds the program to run and spawns it with the selected path
 * as its one argument. The functions share no state; a failure comes back as text, and an empty
 * string means success.
 */
#include "shellext/ContextMenuLaunch.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace orvalis {

bool OffersContextMenuEntry(const std::vector<std::string>& selected) { return selected.size() == 1; }

// No shell runs in between, so the quotes reach the program literally: /tmp/a b gives /D="/tmp/a
// b".
std::string DirectoryArgument(const std::string& selected) { return "/D=\"" + selected + "\""; }

std::string OrvalisProgramFor(const std::string& launcherDirectory) {
  if (launcherDirectory.empty()) return "orvalis";
  // From /usr/libexec/orvalis, two levels up lead to /usr/bin/orvalis.
  const std::string installed = launcherDirectory + "/../../bin/orvalis";
  // The build tree keeps the program's own spelling.
  for (const std::string& candidate : {installed, launcherDirectory + "/orvalis", launcherDirectory + "/Orvalis"})
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  return installed;
}

std::string LaunchOrvalis(const std::string& program, const std::string& selected) {
  std::string argument = DirectoryArgument(selected);
  // argv needs writable characters, hence these local copies, which must outlive the spawn call.
  std::string name = program;
  char* const argv[] = {name.data(), argument.data(), nullptr};
  // The program is the user's new window: it reads nothing from the file manager.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t child = 0;
  // The error number is the return value; errno is not used.
  const int error = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error == 0) return {};
  return std::string("Failed to execute Orvalis:\n\n") + std::strerror(error);
}

}  // namespace orvalis
