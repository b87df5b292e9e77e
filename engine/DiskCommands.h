// The commands a user gives on the files and directories of a Sizing: delete, move to the
// trash, open, copy the path, start a terminal. They work on the bytes of a path: the parent
// directory is opened (a stretch at a time where the path is longer than the kernel takes) and
// the last name is acted on relative to it. A name that is no valid text names that entry and
// no look-alike, whatever a window makes of it for showing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvalis {

struct TDiskResult {
  bool Done = false;
  // When not done: what failed and the system's reason ("name: Permission denied").
  std::string Reason;
};

class TDiskCommands {
 public:
  // trashHome: the user's trash folder; empty for $XDG_DATA_HOME/Trash (or ~/.local/share/Trash).
  explicit TDiskCommands(std::string trashHome = {});

  // The directory and everything in it, without following symbolic links and at any depth.
  TDiskResult DeleteDirectoryTree(std::string_view directory) const;
  // One entry that is not a directory (a file, a link, a device...); a directory is refused.
  TDiskResult DeleteFile(std::string_view file) const;
  // Into the trash of the entry's file system, with the information to restore it.
  TDiskResult MoveToTrash(std::string_view path) const;
  // Whether anything (a dangling link too) is there.
  bool Exists(std::string_view path) const;
  bool IsDirectory(std::string_view path) const;  // a link to one is none
  // Starts program (found on PATH) with the directory as its working directory, detached: the
  // program outlives the caller and leaves no zombie.
  TDiskResult StartProgramIn(std::string_view directory, const std::vector<std::string>& argv) const;

 private:
  std::string TrashHome;
};

// "file://" and the path with every byte but the unreserved ones and "/" percent-encoded: a
// file URL that names exactly those bytes.
std::string FileUrlOf(std::string_view path);
// The path as it is when it is valid UTF-8 without control characters; otherwise quoted so
// that a shell reads exactly its bytes back ($'...' with \xHH escapes).
std::string ShellTextOf(std::string_view path);

}  // namespace orvalis
