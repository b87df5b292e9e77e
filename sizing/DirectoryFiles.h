// The files of one sized directory as the details pane lists them, selected the way the Sizing
// selects them (the same listing and masks, the same file tests), and the removal of one
// listed file's figures from the tree once the file is gone.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/FileInfo.h"

namespace orvalis {

class TInputObject;
class TSizingNode;

struct TDirectoryFiles {
  std::vector<TFileInfo> Files;  // dates are kNoDate where the file system gives none
  double Bytes = 0;
  int Error = 0;  // errno of a directory that could not be read; what was read stays listed
};

// withOwner: look each file's owner up (costly; only when the owner is shown).
TDirectoryFiles ListDirectoryFiles(const std::string& directory, TInputObject& input, bool isNovellShare,
                                   bool withOwner);

struct TFileListOptions {
  bool IncludeSubDirs = false;
  bool IncludeOwner = false;
  bool IncludeCompressed = false;
};

// The list flags of batch mode: character 1 "1" takes the sub-directories' files, character 3
// "1" the owners; missing characters count as 0.
TFileListOptions ParseFileListFlags(const std::string& flags);

// The files of directory and, with includeSubDirs, of every directory below it that a Sizing
// would enter, breadth-first in listing order: visit gets each directory, its files and the
// errno of a listing that failed (0 when read). False when aborted (polled before each
// directory).
bool WalkDirectoryFiles(const std::string& directory, TInputObject& input, bool includeSubDirs, bool withOwner,
                        const std::function<bool()>& aborted,
                        const std::function<void(const std::string& dir, TDirectoryFiles& files, int error)>& visit);

// A listed file was deleted: its size, count, allocated and compressed bytes and cluster figures
// leave node and its ancestors, and node's own (Curr) figures lose it too.
void RemoveFileFigures(TSizingNode& node, const TFileInfo& file, int32_t blockSize);

}  // namespace orvalis
