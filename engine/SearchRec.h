// One directory entry as the find-files routines hand it out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace orvalis {

class TFindHandle;  // an open enumeration; defined by the find-files routines

// What the platform told about the entry beyond the portable fields.
// Kept small on purpose: a read-ahead buffer holds one per entry of up to a quarter of a million.
struct TPlatformEntry {
  bool HasStat = false;  // false for entries that did not come from a local listing (FTP)
  uint32_t Uid = 0;
  uint64_t AllocatedBytes = 0;  // blocks x 512
  // Identity, so that a file with several links and a directory reached twice count once.
  uint64_t Inode = 0;
  uint32_t Device = 0;  // major and minor packed as the kernel packs them
  uint32_t Links = 0;
};

// The kernel's own 32-bit packing of a device number (major below 4096, minor below 2^20).
inline uint32_t PackedDevice(uint32_t major, uint32_t minor) {
  return (minor & 0xffu) | ((major & 0xfffu) << 8) | ((minor & ~0xffu) << 12);
}

struct TKzSearchRec {
  std::string Name;
  std::string Path;
  uint32_t CreateTime = 0;  // packed local date-times, 0 when unknown
  uint32_t AccessTime = 0;
  uint32_t WriteTime = 0;
  int64_t Size = 0;
  uint32_t Attr = 0;
  uint32_t ExcludeAttr = 0;
  uint32_t MustHaveAttr = 0;
  std::shared_ptr<TFindHandle> FindHandle;
  std::string Owner;  // filled for FTP entries when the listing gives one
  TPlatformEntry Platform;
};

}  // namespace orvalis
