// The results file (".OUT"): the totals of a Sizing, its statistics and its directory tree with
// every directory's permissions and trustee rights.
#pragma once

#include <cstddef>
#include <string>

#include "xmlio/XmlReader.h"

namespace orvalis {

class TErrorLog;
class TOutputObject;
class TSizingTree;
class TUserPrompts;

struct TResultsWriteOptions {
  // Threads that put the directories' elements together; those beside the writing thread work
  // ahead of it on pieces of the tree (the bytes are the same with one). 0: one per usable
  // processor, 2 to 4.
  int Threads = 0;
  size_t PieceNodes = 0;  // directories per piece at most; 0 to choose by the tree's size
};

// Writes the first top-level node of the tree and everything below it; the file appears only
// when complete. Throws TXmlFileError, also when the tree is empty (there is nothing to save).
void SaveOutputXML(const TOutputObject& output, const TSizingTree& tree, const std::string& fileName,
                   const TResultsWriteOptions& options = {});

// Replaces the Sizing: throws TXmlFileError, changing nothing, when the file cannot be opened;
// otherwise resets `output` (its category lists take the input's bands, which the file's entries
// fill by name), clears `tree` and rebuilds both from the file, then renumbers the tree and
// recomputes the percentages as a run would have left them. A file that is not read completely
// is reported through `prompts` and, with its parser error, in `errorLog`; the part read before
// the fault stays, consistent.
TXmlReadOutcome LoadOutputXML(TOutputObject& output, TSizingTree& tree, const std::string& fileName,
                              TUserPrompts& prompts, const TXmlReadLimits& limits = {}, TErrorLog* errorLog = nullptr);

}  // namespace orvalis
