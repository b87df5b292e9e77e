#include "engine/DirAccumulation.h"

#include <algorithm>
#include <cmath>

#include "engine/DirFigures.h"
#include "engine/InputEnums.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "engine/PathRoutines.h"
#include "engine/SizingNode.h"
#include "platform/FileSystem.h"

namespace orvalis {
namespace {

TDateTime DateOrZero(uint32_t packed) { return UnpackDateTime(packed).value_or(kNoDate); }

// ActualSize for a power-of-two block: six of them per file. inRange: the caller has found
// the size from 0 to INT64_MAX - 65536, where no block of these overflows.
template <int64_t Block>
int64_t RoundedUpToBlocks(int64_t size, bool inRange) {
  // The mask below rounds correctly only for powers of two: for 512, a size of 513 becomes 1024
  // with the low nine bits cleared, and 512 stays 512.
  static_assert((Block & (Block - 1)) == 0);
  if (!inRange && (size < 0 || size > INT64_MAX - Block)) return ActualSize(Block, size);
  return (size + Block - 1) & ~(Block - 1);
}

// The six block roundings of a file, decided once whether its size is in range.
template <bool InRange>
void AddBlockRoundings(TDirInfo& dir, int64_t held, int64_t size) {
  const auto at = [&](int64_t rounded) { return static_cast<double>(std::max(rounded, size)); };
  dir.Act512DirSize += at(RoundedUpToBlocks<512>(held, InRange));
  dir.Act4KBDirSize += at(RoundedUpToBlocks<4096>(held, InRange));
  dir.Act8KBDirSize += at(RoundedUpToBlocks<8192>(held, InRange));
  dir.Act16KBDirSize += at(RoundedUpToBlocks<16384>(held, InRange));
  dir.Act32KBDirSize += at(RoundedUpToBlocks<32768>(held, InRange));
  dir.Act64KBDirSize += at(RoundedUpToBlocks<65536>(held, InRange));
}

bool InActivityWindow(TDateTime d, TDateTime now, const TInputObject& input) {
  if (d <= kNoDate) return false;  // a date that could not be converted is never active
  // By number of days, a date later than now gives a negative age and so counts as active.
  if (input.ActivityUseNumofDays) return input.ActivityNumofDays >= now - d;
  // The added 1 takes in the whole last day: with an end date of 45000, 45000.99 is inside and
  // 45001 is not.
  return input.ActivityStartDate <= d && d < input.ActivityEndDate + 1;
}

}  // namespace

int64_t ClusteredBytes(const TKzSearchRec& rec) {
  // A compressed file keeps the rule of its size: what compression saves shows as its compressed size.
  if (!rec.Platform.HasStat || (rec.Attr & FileAttr::Compressed)) return rec.Size;
  const auto held = static_cast<int64_t>(std::min<uint64_t>(rec.Platform.AllocatedBytes, INT64_MAX));
  return std::min(rec.Size, held);
}

// Rounds up to whole blocks: 4097 bytes in 4096-byte blocks give 8192, while 4096 and 0 stay as
// they are. A block size below 1 means unknown and leaves the size unrounded.
int64_t ActualSize(int64_t blockSize, int64_t size) {
  if (blockSize < 1) return size;
  const int64_t q = (size / blockSize) * blockSize;
  return q != size ? q + blockSize : q;
}

int64_t CompressedSize(std::string_view path, const TKzSearchRec& rec) {
  // What the file holds on disk, for every local file: sparse and compressed ones hold less
  // than their size, as du shows.
  if (rec.Platform.HasStat) return static_cast<int64_t>(rec.Platform.AllocatedBytes);
  if (!(rec.Attr & FileAttr::Compressed)) return rec.Size;
  const auto allocated = AllocatedSizeOf(JoinPath(path, rec.Name));
  return allocated ? static_cast<int64_t>(*allocated) : rec.Size;
}

void AddFile(TDirInfo& dir, const TKzSearchRec& rec, bool onlyModificationDate, int32_t blockSize,
             const TInputObject& input, std::string_view dirPath) {
  const auto s = static_cast<double>(rec.Size);
  const int64_t held = ClusteredBytes(rec);
  // A file never occupies less than its own bytes: holes, and a link kept in its inode, take
  // no cluster of their own (so they waste none), but the size they have is not taken off, or
  // Wasted Space (Actual Size - Size) would go below zero.
  const int64_t clustered = ActualSize(blockSize, held);
  const int64_t actual = std::max(clustered, rec.Size);
  const auto a = static_cast<double>(actual);
  const auto c = static_cast<double>(CompressedSize(dirPath, rec));
  const TDateTime m = DateOrZero(rec.WriteTime);
  const TDateTime cr = onlyModificationDate ? kNoDate : DateOrZero(rec.CreateTime);
  const TDateTime ac = onlyModificationDate ? kNoDate : DateOrZero(rec.AccessTime);

  dir.DirSize += s;
  dir.DirFiles += 1;
  dir.ActDirSize += a;
  dir.CompDirSize += c;
  dir.LastModDate = std::max(dir.LastModDate, m);
  if (!onlyModificationDate) {
    dir.LastCrtDate = std::max(dir.LastCrtDate, cr);
    dir.LastAccDate = std::max(dir.LastAccDate, ac);
  }
  dir.CurrDirSize += s;
  dir.CurrDirFiles += 1;
  dir.CurrActDirSize += a;
  dir.CurrCompDirSize += c;
  dir.CurrLastCrtDate = std::max(dir.CurrLastCrtDate, cr);
  dir.CurrLastModDate = std::max(dir.CurrLastModDate, m);
  dir.CurrLastAccDate = std::max(dir.CurrLastAccDate, ac);
  // Without a known block size there are no clusters to count. The actual size is a whole
  // number of blocks, so the division is exact.
  if (blockSize >= 1) dir.ClusterCount += static_cast<double>(clustered / blockSize);
  // Sizes that cannot overflow (all but the last 64 KB below the limit) take the roundings
  // without a check each.
  if (held >= 0 && held <= INT64_MAX - 65536)
    AddBlockRoundings<true>(dir, held, rec.Size);
  else
    AddBlockRoundings<false>(dir, held, rec.Size);

  if (input.DoUpdateActivityStats) {
    const TDateTime now = input.AgeReference();
    if (InActivityWindow(cr, now, input)) {
      dir.DirCrtActSize += s;
      dir.DirCrtActFiles += 1;
    }
    if (InActivityWindow(m, now, input)) {
      dir.DirModActSize += s;
      dir.DirModActFiles += 1;
    }
    if (InActivityWindow(ac, now, input)) {
      dir.DirAccActSize += s;
      dir.DirAccActFiles += 1;
    }
  }
}

void AddChild(TDirInfo& parent, const TDirInfo& child) {
  for (const TDirFigure& f : kDirFigures) {
    double& to = parent.*f.Member;
    const double from = child.*f.Member;
    switch (f.RollUp) {
      case TFigureRollUp::SubtreeSum:
      case TFigureRollUp::Activity: to += from; break;
      case TFigureRollUp::SubtreeLatest: to = std::max(to, from); break;
      // Counts the child itself, whatever its own value is, so the parent ends with the number of
      // its direct children.
      case TFigureRollUp::OwnDirCount: to += 1; break;
      case TFigureRollUp::OwnFiles: break;
    }
  }
}

void FinishDirectory(TDirInfo& dir) { dir.DirCount += 1; }

void UpdateRootTotals(TSizingNode& root) {
  TDirInfo& r = root.Data();
  if (!r.IsRoot()) return;
  for (const TDirFigure& f : kDirFigures) {
    // Must come before the reset below, which would otherwise wipe the root's activity figures.
    if (f.RollUp == TFigureRollUp::Activity) continue;
    double& total = r.*f.Member;
    // Starting from zero lets the totals be rebuilt repeatedly without counting children twice.
    // OwnFiles figures stay at zero, as the root takes none from its children.
    total = 0;
    for (const auto& childNode : root.Children()) {
      const double from = childNode->Data().*f.Member;
      switch (f.RollUp) {
        case TFigureRollUp::SubtreeSum:
        // Unlike in AddChild, the children's own directory counts are summed here rather than one
        // added for each child.
        case TFigureRollUp::OwnDirCount: total += from; break;
        case TFigureRollUp::SubtreeLatest: total = std::max(total, from); break;
        case TFigureRollUp::Activity:
        case TFigureRollUp::OwnFiles: break;
      }
    }
  }
}

// Covers direct children only and needs final sizes: 250 of 1000 gives 25. An empty parent gives 0
// instead of a division by zero.
void CalcPercentages(TSizingNode& node) {
  const double total = node.Data().DirSize;
  for (const auto& child : node.Children())
    child->Data().PercentOfParent = total != 0 ? child->Data().DirSize / total * 100.0 : 0.0;
}

// Starts at node itself and goes up to the top. Latest dates stay, since a maximum cannot be
// undone by subtraction. d must not be the data of a node on this path: the first subtraction
// would zero it, leaving nothing to take from the nodes above.
void SubtractFromAncestors(TSizingNode& node, const TDirInfo& d) {
  for (TSizingNode* n = &node; n; n = n->Parent()) {
    TDirInfo& info = n->Data();
    for (const TDirFigure& f : kDirFigures)
      if (f.RollUp == TFigureRollUp::SubtreeSum) info.*f.Member -= d.*f.Member;
  }
}

void SetSizingTotals(TOutputObject& output, const TDirInfo& first) {
  // The figures are summed as doubles, so they are rounded to the nearest whole number; a bare
  // cast would cut 2.9999 to 2.
  output.TotalSize = static_cast<int64_t>(std::nearbyint(first.DirSize));
  output.TotalFiles = static_cast<int64_t>(std::nearbyint(first.DirFiles));
  output.TotalDirectories = static_cast<int64_t>(std::nearbyint(first.DirCount));
}

}  // namespace orvalis
