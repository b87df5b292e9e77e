#include "sizing/TreeFileCommands.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

#include "engine/UserPrompts.h"

extern char** environ;

namespace orvalis {
namespace {

// Starts program (found on PATH) with one argument, in a session of its own and reading
// nothing; a thread of ours reaps it whenever it ends. False when it could not start.
bool StartWithArgument(const std::string& program, const std::string& argument) {
  posix_spawn_file_actions_t files;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  std::string first = program, second = argument;
  char* argv[] = {first.data(), second.data(), nullptr};
  pid_t child = 0;
  const int error = ::posix_spawnp(&child, program.c_str(), &files, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  if (error != 0) return false;
  std::thread([child] {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace

TTreeFileCommands::TTreeFileCommands(TUserPrompts& prompts, TDiskCommands disk, std::string opener)
    : Prompts(prompts), Disk(std::move(disk)), Opener(std::move(opener)) {}

std::string TTreeFileCommands::DesktopOpener() {
  const char* own = std::getenv("ORVALIS_OPENER");
  return own && *own ? own : "xdg-open";
}

void TTreeFileCommands::Open(const std::string& file) {
  if (file.empty()) return;
  if (!StartWithArgument(Opener.empty() ? DesktopOpener() : Opener, file))
    Prompts.ShowMessage(TMessageKind::Warning, "No program could be started to open " + file);
}

void TTreeFileCommands::OpenInFileManager(const std::string& directory) {
  if (directory.empty()) return;
  if (!StartWithArgument(Opener.empty() ? DesktopOpener() : Opener, directory))
    Prompts.ShowMessage(TMessageKind::Warning, "Error Trying to start the File Manager: " + directory);
}

bool TTreeFileCommands::RemoveDirectory(const std::string& directory, bool toTrash) {
  if (directory.empty() || directory == "/") return false;
  const std::string question = toTrash ? "Move \"" + directory + "\" and everything in it to the trash?"
                                       : "Delete \"" + directory + "\" and everything in it?  This cannot be undone.";
  if (!Prompts.AskYesNo(question)) return false;
  const TDiskResult done = toTrash ? Disk.MoveToTrash(directory) : Disk.DeleteDirectoryTree(directory);
  const bool gone = !Disk.Exists(directory);
  if (!done.Done || !gone)
    Prompts.ShowMessage(TMessageKind::Warning,
                        (toTrash ? "Could not move to the trash: " : "Could not delete all of: ") + directory + "\n\n" +
                            (done.Done ? std::string("It is still there.") : done.Reason));
  // Part of it may be gone even so: the node goes only when all of it is.
  return gone;
}

bool TTreeFileCommands::RemoveFile(const std::string& file, bool toTrash) {
  if (file.empty()) return false;
  const std::string question = toTrash ? "Move the file \"" + file + "\" to the trash?"
                                       : "Delete the file \"" + file + "\"?  This cannot be undone.";
  if (!Prompts.AskYesNo(question)) return false;
  if (Disk.IsDirectory(file)) {
    Prompts.ShowMessage(TMessageKind::Warning, "Not a file any more, left alone: " + file);
    return false;
  }
  const TDiskResult done = toTrash ? Disk.MoveToTrash(file) : Disk.DeleteFile(file);
  if (!done.Done || Disk.Exists(file)) {
    Prompts.ShowMessage(TMessageKind::Warning, (toTrash ? "Could not move to the trash: " : "Could not delete: ") +
                                                   file + "\n\n" +
                                                   (done.Done ? std::string("It is still there.") : done.Reason));
    return false;
  }
  return true;
}

void TTreeFileCommands::OpenTerminalIn(const std::string& directory) {
  if (directory.empty()) return;
  std::vector<std::string> candidates;
  if (const char* own = std::getenv("TERMINAL"); own && *own) candidates.emplace_back(own);
  candidates.insert(candidates.end(), {"x-terminal-emulator", "xterm"});
  std::string reasons;
  for (const std::string& program : candidates) {
    const TDiskResult started = Disk.StartProgramIn(directory, {program});
    if (started.Done) return;
    reasons += "\n" + started.Reason;
  }
  Prompts.ShowMessage(TMessageKind::Warning, "No terminal program could be started in " + directory + reasons);
}

}  // namespace orvalis
