// What the file managers' "Analyze Directory with Orvalis..." entry does, in one place: every
// extension (GNOME Files, Dolphin, Thunar) hands its selection to orvalis-analyze as an argument
// list, and this decides and starts.
#pragma once

#include <string>
#include <vector>

namespace orvalis {

inline constexpr const char* kContextMenuText = "Analyze Directory with Orvalis...";
inline constexpr const char* kContextMenuHelp = "Launch Orvalis";

// The entry is offered only when exactly one file or folder is selected.
bool OffersContextMenuEntry(const std::vector<std::string>& selected);

// The argument that names the chosen path to the program: /D="path". A file's path is passed as
// it is; the quotes keep a path with blanks one value wherever a command line is parsed again.
std::string DirectoryArgument(const std::string& selected);

// The user's program, found from where the launcher lies: bin/orvalis of the same prefix when
// the launcher is in libexec/orvalis/, else orvalis (or Orvalis, in the build tree) beside it;
// the installed path when none is there, so that the failure names it.
std::string OrvalisProgramFor(const std::string& launcherDirectory);

// Starts program with the directory argument and does not wait for it. Empty when it started;
// otherwise the message for the user: "Failed to execute Orvalis:", two line breaks and the
// system's reason.
std::string LaunchOrvalis(const std::string& program, const std::string& selected);

}  // namespace orvalis
