/*
 * Turns a node's disk path into a directory path through a chain of checks, asking the disk only
 * once the text has passed.
 */
#include "sizing/NodeDirectory.h"

#include "engine/DiskCommands.h"
#include "engine/ListRoutines.h"
#include "engine/PathRoutines.h"
#include "engine/SizingNode.h"

namespace orvalis {
namespace {

bool HasDotSteps(const std::string& path) {
  for (const std::string& step : SplitList(path, '/'))
    if (step == "." || step == "..") return true;
  return false;
}

}  // namespace

std::string ExistingDirectoryOf(const TSizingNode& node) {
  const std::string diskPath = node.DiskPath();
  if (diskPath.empty() || diskPath.front() != '/') return {};
  const std::string path = RemoveTrailingSeparator(diskPath);
  // The inside test below compares text only: /a/b/../c starts with /a/b/ and yet lies outside it.
  if (HasDotSteps(path)) return {};
  if (const TSizingNode* parent = node.Parent()) {
    const std::string parentPath = parent->DiskPath();
    if (!parentPath.empty() && parentPath.front() == '/') {
      // The closing separator keeps /a/bc from counting as inside /a/b.
      const std::string inside = EnsureTrailingSeparator(RemoveTrailingSeparator(parentPath));
      if (path.size() <= inside.size() || !path.starts_with(inside)) return {};
    }
  }
  // Looked at relative to its parent, so that a path too long for the kernel still counts.
  if (!TDiskCommands().IsDirectory(path)) return {};
  return path;
}

}  // namespace orvalis
