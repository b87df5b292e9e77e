// The commands a user gives on the directories and files of a Sizing: delete or move to the
// trash, asking first and saying what failed, and a terminal started in a directory. They work
// on the bytes of a path (TDiskCommands); the caller changes the tree only for what is gone.
#pragma once

#include <string>

#include "engine/DiskCommands.h"

namespace orvalis {

class TUserPrompts;

class TTreeFileCommands {
 public:
  explicit TTreeFileCommands(TUserPrompts& prompts, TDiskCommands disk = TDiskCommands());

  // The directory and everything in it, after the user said yes; never the root. True when it
  // is gone, so that its node may go.
  bool RemoveDirectory(const std::string& directory, bool toTrash);
  // One file the details listed, after the user said yes; a directory found there since is
  // left alone. True when it is gone, so that its figures may leave the tree.
  bool RemoveFile(const std::string& file, bool toTrash);
  // The user's $TERMINAL first, then the system's registered terminal, then xterm.
  void OpenTerminalIn(const std::string& directory);

 private:
  TUserPrompts& Prompts;
  TDiskCommands Disk;
};

}  // namespace orvalis
