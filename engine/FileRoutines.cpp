/*
 * Passes directory deletion and copying on to the lower layers; a deletion that is not done also
 * shows a warning, while copying just returns its result.
 */
#include "engine/FileRoutines.h"

#include "engine/DiskCommands.h"
#include "engine/UserPrompts.h"
#include "platform/FileSystem.h"

namespace orvalis {

bool DeleteDirectory(std::string_view path, TUserPrompts& prompts) {
  if (TDiskCommands().DeleteDirectoryTree(path).Done) return true;
  prompts.ShowMessage(TMessageKind::Warning, "Cannot Delete Directory");
  return false;
}

bool CopyDirectoryFiles(std::string_view source, std::string_view target) {
  return CopyDirectoryEntries(source, target);
}

}  // namespace orvalis
