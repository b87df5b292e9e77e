// The arithmetic that fills directory records: allocated size by cluster, per-file and
// per-child accumulation, root totals, percentages and the subtraction of a deleted subtree.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/DateTime.h"
#include "engine/DirInfo.h"
#include "engine/SearchRec.h"

namespace orvalis {

class TInputObject;
class TOutputObject;
class TSizingNode;

// Size rounded up to whole blocks; the size itself when blockSize < 1.
int64_t ActualSize(int64_t blockSize, int64_t size);
// Compressed bytes of a file that carries the compressed attribute, else its size.
int64_t CompressedSize(std::string_view path, const TKzSearchRec& rec);
// The bytes the cluster rule rounds up: the size, or what the file holds on disk where that is
// less. A sparse file's holes take no cluster, nor does a symbolic link whose target is kept in
// its inode (no block at all); an ordinary file holds at least its size. A file marked
// compressed keeps its size, as its savings are what its compressed size tells.
int64_t ClusteredBytes(const TKzSearchRec& rec);

// Per-file accumulation. dirPath is the directory holding the file (for the compressed size).
// onlyModificationDate is set for entries that carry no creation or access date (FTP).
void AddFile(TDirInfo& dir, const TKzSearchRec& rec, bool onlyModificationDate, int32_t blockSize,
             const TInputObject& input, std::string_view dirPath);
void AddChild(TDirInfo& parent, const TDirInfo& child);
void FinishDirectory(TDirInfo& dir);
void UpdateRootTotals(TSizingNode& root);
void CalcPercentages(TSizingNode& node);
void SubtractFromAncestors(TSizingNode& node, const TDirInfo& removed);
// TotalSize, TotalFiles and TotalDirectories from the first top-level node.
void SetSizingTotals(TOutputObject& output, const TDirInfo& firstTopLevel);

}  // namespace orvalis
