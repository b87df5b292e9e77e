// The directory on disk that a command of the tree (open, terminal, details, delete) may act
// on. A node's title is never taken for a path.
#pragma once

#include <string>

namespace orvalis {

class TSizingNode;

// The node's real directory without a trailing separator, when it is absolute, has no "." or
// ".." steps, lies inside the parent node's directory (when the parent stands for one) and
// exists as a directory, not as a symbolic link. Empty otherwise: a root, an FTP entry, a
// title read back from a file, a directory that is gone.
std::string ExistingDirectoryOf(const TSizingNode& node);

}  // namespace orvalis
