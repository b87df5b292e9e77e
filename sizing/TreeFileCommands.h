// The commands a user gives on the directories and files of a Sizing: delete or move to the
// trash, asking first and saying what failed; a file or directory opened by the desktop's opener;
// a terminal started in a directory. They work on the bytes of a path (TDiskCommands); the caller
// changes the tree only for what is gone.
#pragma once

#include <string>

#include "engine/DiskCommands.h"

namespace orvalis {

class TUserPrompts;

class TTreeFileCommands {
 public:
  // opener: the program given a path to open; empty for DesktopOpener() as it is at the time.
  explicit TTreeFileCommands(TUserPrompts& prompts, TDiskCommands disk = TDiskCommands(), std::string opener = {});

  // xdg-open, or the program $ORVALIS_OPENER names.
  static std::string DesktopOpener();

  // The directory and everything in it, after the user said yes; never the root. True when it
  // is gone, so that its node may go.
  bool RemoveDirectory(const std::string& directory, bool toTrash);
  // One file the details listed, after the user said yes; a directory found there since is
  // left alone. True when it is gone, so that its figures may leave the tree.
  bool RemoveFile(const std::string& file, bool toTrash);
  // The user's $TERMINAL first, then the system's registered terminal, then xterm.
  void OpenTerminalIn(const std::string& directory);
  // The path's bytes, as they are, are the opener's one argument; no shell reads them.
  void Open(const std::string& file);
  void OpenInFileManager(const std::string& directory);

 private:
  TUserPrompts& Prompts;
  TDiskCommands Disk;
  std::string Opener;
};

}  // namespace orvalis
