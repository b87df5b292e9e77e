#include "engine/DirAccumulation.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/InputEnums.h"
#include "engine/InputObject.h"
#include "engine/OutputObject.h"
#include "engine/PathRoutines.h"
#include "engine/SizingNode.h"
#include "platform/FileSystem.h"

namespace orvalis {
namespace {

TDateTime DateOrZero(uint32_t packed) { return UnpackDateTime(packed).value_or(kNoDate); }

bool InActivityWindow(TDateTime d, TDateTime now, const TInputObject& input) {
  if (d <= kNoDate) return false;  // a date that could not be converted is never active
  if (input.ActivityUseNumofDays) return input.ActivityNumofDays >= now - d;
  return input.ActivityStartDate <= d && d < input.ActivityEndDate + 1;
}

}  // namespace

int64_t ActualSize(int64_t blockSize, int64_t size) {
  if (blockSize < 1) return size;
  const int64_t q = (size / blockSize) * blockSize;
  return q != size ? q + blockSize : q;
}

int64_t CompressedSize(std::string_view path, const TKzSearchRec& rec) {
  if (!(rec.Attr & FileAttr::Compressed)) return rec.Size;
  if (rec.Platform.HasStat) return static_cast<int64_t>(rec.Platform.AllocatedBytes);
  const auto allocated = AllocatedSizeOf(JoinPath(path, rec.Name));
  return allocated ? static_cast<int64_t>(*allocated) : rec.Size;
}

void AddFile(TDirInfo& dir, const TKzSearchRec& rec, bool onlyModificationDate, int32_t blockSize,
             const TInputObject& input, std::string_view dirPath) {
  const auto s = static_cast<double>(rec.Size);
  const auto a = static_cast<double>(ActualSize(blockSize, rec.Size));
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
  // Without a known block size there are no clusters to count.
  if (blockSize >= 1) dir.ClusterCount += std::nearbyint(a / blockSize);
  dir.Act512DirSize += static_cast<double>(ActualSize(512, rec.Size));
  dir.Act4KBDirSize += static_cast<double>(ActualSize(4096, rec.Size));
  dir.Act8KBDirSize += static_cast<double>(ActualSize(8192, rec.Size));
  dir.Act16KBDirSize += static_cast<double>(ActualSize(16384, rec.Size));
  dir.Act32KBDirSize += static_cast<double>(ActualSize(32768, rec.Size));
  dir.Act64KBDirSize += static_cast<double>(ActualSize(65536, rec.Size));

  if (input.DoUpdateActivityStats) {
    const TDateTime now = TClock::Now();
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
  parent.DirSize += child.DirSize;
  parent.DirFiles += child.DirFiles;
  parent.ActDirSize += child.ActDirSize;
  parent.CompDirSize += child.CompDirSize;
  parent.DirCount += child.DirCount;
  parent.ClusterCount += child.ClusterCount;
  parent.Act512DirSize += child.Act512DirSize;
  parent.Act4KBDirSize += child.Act4KBDirSize;
  parent.Act8KBDirSize += child.Act8KBDirSize;
  parent.Act16KBDirSize += child.Act16KBDirSize;
  parent.Act32KBDirSize += child.Act32KBDirSize;
  parent.Act64KBDirSize += child.Act64KBDirSize;
  parent.CurrDirCount += 1;
  parent.LastCrtDate = std::max(parent.LastCrtDate, child.LastCrtDate);
  parent.LastModDate = std::max(parent.LastModDate, child.LastModDate);
  parent.LastAccDate = std::max(parent.LastAccDate, child.LastAccDate);
  parent.DirCrtActSize += child.DirCrtActSize;
  parent.DirCrtActFiles += child.DirCrtActFiles;
  parent.DirModActSize += child.DirModActSize;
  parent.DirModActFiles += child.DirModActFiles;
  parent.DirAccActSize += child.DirAccActSize;
  parent.DirAccActFiles += child.DirAccActFiles;
}

void FinishDirectory(TDirInfo& dir) { dir.DirCount += 1; }

void UpdateRootTotals(TSizingNode& root) {
  TDirInfo& r = root.Data();
  if (!r.IsRoot()) return;
  r.DirSize = r.DirFiles = r.ActDirSize = r.CompDirSize = r.DirCount = 0;
  r.CurrDirFiles = r.CurrDirSize = r.CurrActDirSize = r.CurrDirCount = r.CurrCompDirSize = 0;
  r.CurrLastCrtDate = r.CurrLastModDate = r.CurrLastAccDate = 0;
  r.ClusterCount = 0;
  r.Act512DirSize = r.Act4KBDirSize = r.Act8KBDirSize = r.Act16KBDirSize = r.Act32KBDirSize = r.Act64KBDirSize = 0;
  r.LastCrtDate = r.LastModDate = r.LastAccDate = 0;
  for (const auto& childNode : root.Children()) {
    const TDirInfo& c = childNode->Data();
    r.DirSize += c.DirSize;
    r.DirFiles += c.DirFiles;
    r.ActDirSize += c.ActDirSize;
    r.CompDirSize += c.CompDirSize;
    r.DirCount += c.DirCount;
    r.CurrDirCount += c.CurrDirCount;
    r.ClusterCount += c.ClusterCount;
    r.Act512DirSize += c.Act512DirSize;
    r.Act4KBDirSize += c.Act4KBDirSize;
    r.Act8KBDirSize += c.Act8KBDirSize;
    r.Act16KBDirSize += c.Act16KBDirSize;
    r.Act32KBDirSize += c.Act32KBDirSize;
    r.Act64KBDirSize += c.Act64KBDirSize;
    r.LastCrtDate = std::max(r.LastCrtDate, c.LastCrtDate);
    r.LastModDate = std::max(r.LastModDate, c.LastModDate);
    r.LastAccDate = std::max(r.LastAccDate, c.LastAccDate);
  }
}

void CalcPercentages(TSizingNode& node) {
  const double total = node.Data().DirSize;
  for (const auto& child : node.Children())
    child->Data().PercentOfParent = total != 0 ? child->Data().DirSize / total * 100.0 : 0.0;
}

void SubtractFromAncestors(TSizingNode& node, const TDirInfo& d) {
  for (TSizingNode* n = &node; n; n = n->Parent()) {
    TDirInfo& info = n->Data();
    info.DirSize -= d.DirSize;
    info.DirFiles -= d.DirFiles;
    info.DirCount -= d.DirCount;
    info.ActDirSize -= d.ActDirSize;
    info.CompDirSize -= d.CompDirSize;
    info.ClusterCount -= d.ClusterCount;
    info.Act512DirSize -= d.Act512DirSize;
    info.Act4KBDirSize -= d.Act4KBDirSize;
    info.Act8KBDirSize -= d.Act8KBDirSize;
    info.Act16KBDirSize -= d.Act16KBDirSize;
    info.Act32KBDirSize -= d.Act32KBDirSize;
    info.Act64KBDirSize -= d.Act64KBDirSize;
  }
}

void SetSizingTotals(TOutputObject& output, const TDirInfo& first) {
  output.TotalSize = static_cast<int64_t>(std::nearbyint(first.DirSize));
  output.TotalFiles = static_cast<int64_t>(std::nearbyint(first.DirFiles));
  output.TotalDirectories = static_cast<int64_t>(std::nearbyint(first.DirCount));
}

}  // namespace orvalis
