// The files of one sized directory as the details pane lists them, selected the way the Sizing
// selects them (the same listing and masks, the same file tests), and the removal of one
// listed file's figures from the tree once the file is gone.
#pragma once

#include <cstdint>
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

// A listed file was deleted: its size, count, allocated and compressed bytes and cluster figures
// leave node and its ancestors, and node's own (Curr) figures lose it too.
void RemoveFileFigures(TSizingNode& node, const TFileInfo& file, int32_t blockSize);

}  // namespace orvalis
