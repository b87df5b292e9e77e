// orvalis-analyze PATH: what the file managers' context-menu entry runs. Starts Orvalis with
// PATH as the directory to size; with no path or several it does nothing, as the entry is shown
// only for one. A failure to start is told on standard error and, where a desktop shows
// notifications, in one.
#include <spawn.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/ExecutablePath.h"
#include "shellext/ContextMenuLaunch.h"

extern char** environ;

namespace {

void Notify(const std::string& message) {
  std::string tool = "notify-send", app = "--app-name=Orvalis", icon = "--icon=dialog-error", title = "Error";
  std::string body = message;
  char* const argv[] = {tool.data(), app.data(), icon.data(), title.data(), body.data(), nullptr};
  pid_t child = 0;
  ::posix_spawnp(&child, tool.c_str(), nullptr, nullptr, argv, environ);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> selected(argv + 1, argv + argc);
  if (!orvalis::OffersContextMenuEntry(selected)) {
    std::fputs("orvalis-analyze: give exactly one file or folder\n", stderr);
    return 2;
  }
  const std::string program = orvalis::OrvalisProgramFor(orvalis::ExecutableDirectory());
  const std::string failure = orvalis::LaunchOrvalis(program, selected.front());
  if (failure.empty()) return 0;
  std::fprintf(stderr, "%s\n", failure.c_str());
  Notify(failure);
  return 1;
}
