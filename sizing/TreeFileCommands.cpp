#include "sizing/TreeFileCommands.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/UserPrompts.h"

namespace orvalis {

TTreeFileCommands::TTreeFileCommands(TUserPrompts& prompts, TDiskCommands disk)
    : Prompts(prompts), Disk(std::move(disk)) {}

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
